<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="nb_NO">
<context>
    <name>ComparisonMap</name>
    <message>
        <source>Median d (dB), B mot A</source>
        <translation>Median d (dB), B against A</translation>
    </message>
    <message>
        <source>%1 og mer</source>
        <translation>%1 and more</translation>
    </message>
    <message>
        <source>%1 og mindre</source>
        <translation>%1 and less</translation>
    </message>
    <message>
        <source>Blå: B sterkere
Rød: B svakere</source>
        <translation>Blue: B stronger
Red: B weaker</translation>
    </message>
    <message numerus="yes">
        <source>%n mottaker(e) utenfor kartet</source>
        <translation>
            <numerusform>%n receiver beyond the map</numerusform>
            <numerusform>%n receivers beyond the map</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FetchFollower</name>
    <message>
        <source>Følger · neste %1</source>
        <translation>Following · next %1</translation>
    </message>
    <message numerus="yes">
        <source>Følger · %n nye spot kl. %1 · neste %2</source>
        <translation>
            <numerusform>Following · %n new spot at %1 · next %2</numerusform>
            <numerusform>Following · %n new spots at %1 · next %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Henting feilet kl. %1: %2; prøver igjen %3</source>
        <translation>Fetch failed at %1: %2; trying again %3</translation>
    </message>
</context>
<context>
    <name>MapCanvas</name>
    <message>
        <source>%1
%2 i %3
SNR %4 dB, %5 dBm
%6 km, %7°</source>
        <translation>%1
%2 in %3
SNR %4 dB, %5 dBm
%6 km, %7°</translation>
    </message>
    <message>
        <source>Hele jorden</source>
        <translation>Whole earth</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message numerus="yes">
        <source>%n spot utenfor %1</source>
        <translation>
            <numerusform>%n spot beyond %1</numerusform>
            <numerusform>%n spots beyond %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Kartbildet %1 finnes ikke: høyreklikk og velg «Lag kart for %2»</source>
        <translation>The map picture %1 does not exist: right-click and choose “Make map for %2”</translation>
    </message>
    <message>
        <source>Kartbildet %1 finnes ikke</source>
        <translation>The map picture %1 does not exist</translation>
    </message>
    <message>
        <source>Kartbildet er %1 × %2, ikke %3 × %4</source>
        <translation>The map picture is %1 × %2, not %3 × %4</translation>
    </message>
    <message>
        <source>Kartbildet er laget for %1, ikke %2: høyreklikk og velg «Lag kart for %2»</source>
        <translation>The map picture is made for %1, not %2: right-click and choose “Make map for %2”</translation>
    </message>
    <message>
        <source>Kartbildet er laget for %1, ikke %2: høyreklikk og velg «Lag kart for %3»</source>
        <translation>The map picture is made for %1, not %2: right-click and choose “Make map for %3”</translation>
    </message>
    <message>
        <source>SNR over terskelen</source>
        <translation>SNR above the threshold</translation>
    </message>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
    <message>
        <source>Bånd</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>ukjent</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Alder</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>nyest %1</source>
        <translation>newest %1</translation>
    </message>
    <message>
        <source>eldst %1</source>
        <translation>oldest %1</translation>
    </message>
    <message numerus="yes">
        <source>%n spot vist som tetthet (mørkere: flere)</source>
        <translation>
            <numerusform>%n spot shown as density (darker: more)</numerusform>
            <numerusform>%n spots shown as density (darker: more)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReporterComparisonModel</name>
    <message>
        <source>Mottaker</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>Lokator</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>km</source>
        <translation>km</translation>
    </message>
    <message>
        <source>Retning (°)</source>
        <translation>Bearing (°)</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Median d (dB)</source>
        <translation>Median d (dB)</translation>
    </message>
    <message>
        <source>Bare A</source>
        <translation>A only</translation>
    </message>
    <message>
        <source>Bare B</source>
        <translation>B only</translation>
    </message>
</context>
<context>
    <name>ReporterTableModel</name>
    <message>
        <source>Kallesignal</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <source>Lokator</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>Spots</translation>
    </message>
    <message>
        <source>Beste SNR (dB)</source>
        <translation>Best SNR (dB)</translation>
    </message>
    <message>
        <source>Dårligste SNR (dB)</source>
        <translation>Worst SNR (dB)</translation>
    </message>
    <message>
        <source>Avstand (km)</source>
        <translation>Distance (km)</translation>
    </message>
    <message>
        <source>Retning (°)</source>
        <translation>Bearing (°)</translation>
    </message>
</context>
<context>
    <name>TfrmCompare</name>
    <message>
        <source>Kartbildet er laget for %1 ved %2, ikke for %3: lag kart for %3 i hovedvinduet</source>
        <translation>The map picture was made for %1 at %2, not for %3: make a map for %3 in the main window</translation>
    </message>
    <message>
        <source>d (dB), B mot A</source>
        <translation>d (dB), B against A</translation>
    </message>
    <message>
        <source>Skriv inn A og B og trykk «Hent begge».</source>
        <translation>Enter A and B and press “Fetch both”.</translation>
    </message>
    <message>
        <source>Hent</source>
        <translation>Fetch</translation>
    </message>
    <message>
        <source>Hent begge</source>
        <translation>Fetch both</translation>
    </message>
    <message>
        <source>Skriv inn kallesignalene til A og B.</source>
        <translation>Enter the callsigns of A and B.</translation>
    </message>
    <message>
        <source>Skriv inn kallesignalet til A.</source>
        <translation>Enter the callsign of A.</translation>
    </message>
    <message>
        <source>Spot for %1: %2</source>
        <translation>Spots of %1: %2</translation>
    </message>
    <message>
        <source>Henter …</source>
        <translation>Fetching …</translation>
    </message>
    <message>
        <source>Ett av svarene fra wspr.live nådde grensen; sammenligningen dekker bare tiden begge svarene spenner over, fra %1 til %2.</source>
        <translation>One of wspr.live&apos;s answers reached the limit; the comparison covers only the time both answers span, from %1 to %2.</translation>
    </message>
    <message>
        <source>Spørresiden gir de nyeste spottene; sammenligningen dekker bare tiden begge svarene spenner over, fra %1 til %2.</source>
        <translation>The query page gives the newest spots; the comparison covers only the time both answers span, from %1 to %2.</translation>
    </message>
    <message>
        <source>Svarene overlapper ikke i tid; sammenligningen dekker ingen spot.</source>
        <translation>The answers do not overlap in time; the comparison covers no spot.</translation>
    </message>
    <message numerus="yes">
        <source>%n spot uten klokkeslett eller hel effekt er utelatt.</source>
        <translation>
            <numerusform>%n spot without a time of day or a whole power is left out.</numerusform>
            <numerusform>%n spots without a time of day or a whole power are left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot på odde minutter, i ingen av signalenes vinduer, er utelatt.</source>
        <translation>
            <numerusform>%n spot at an odd minute, in neither signal&apos;s slots, is left out.</numerusform>
            <numerusform>%n spots at odd minutes, in neither signal&apos;s slots, are left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n gjentatt rapport i samme vindu er telt én gang, med høyeste SNR.</source>
        <translation>
            <numerusform>%n repeated report in one slot is counted once, with its highest SNR.</numerusform>
            <numerusform>%n repeated reports in one slot are counted once, with their highest SNR.</numerusform>
        </translation>
    </message>
    <message>
        <source>Ingen par: A og B ble ikke hørt av samme mottaker i samme vindu.</source>
        <translation>No pairs: A and B were not heard by the same receiver in the same slot.</translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB sterkere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B is %1 dB stronger than A (95 %: %2 to %3 dB) · %4 pairs from %n receiver · A only: %5 · B only: %6</numerusform>
            <numerusform>B is %1 dB stronger than A (95 %: %2 to %3 dB) · %4 pairs from %n receivers · A only: %5 · B only: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB svakere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B is %1 dB weaker than A (95 %: %2 to %3 dB) · %4 pairs from %n receiver · A only: %5 · B only: %6</numerusform>
            <numerusform>B is %1 dB weaker than A (95 %: %2 to %3 dB) · %4 pairs from %n receivers · A only: %5 · B only: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er like sterk som A, %1 dB (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B is as strong as A, %1 dB (95 %: %2 to %3 dB) · %4 pairs from %n receiver · A only: %5 · B only: %6</numerusform>
            <numerusform>B is as strong as A, %1 dB (95 %: %2 to %3 dB) · %4 pairs from %n receivers · A only: %5 · B only: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB sterkere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B is %1 dB stronger than A · %2 pairs from %n receiver · A only: %3 · B only: %4</numerusform>
            <numerusform>B is %1 dB stronger than A · %2 pairs from %n receivers · A only: %3 · B only: %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB svakere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B is %1 dB weaker than A · %2 pairs from %n receiver · A only: %3 · B only: %4</numerusform>
            <numerusform>B is %1 dB weaker than A · %2 pairs from %n receivers · A only: %3 · B only: %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er like sterk som A, %1 dB · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B is as strong as A, %1 dB · %2 pairs from %n receiver · A only: %3 · B only: %4</numerusform>
            <numerusform>B is as strong as A, %1 dB · %2 pairs from %n receivers · A only: %3 · B only: %4</numerusform>
        </translation>
    </message>
    <message>
        <source>Median d etter retning fra A (dB, B mot A; strek: 95 %-intervall)</source>
        <translation>Median d by bearing from A (dB, B against A; line: 95 % interval)</translation>
    </message>
    <message>
        <source>d mot avstand fra A</source>
        <translation>d against distance from A</translation>
    </message>
    <message>
        <source>Avstand fra A (km)</source>
        <translation>Distance from A (km)</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Median per avstandsbånd</source>
        <translation>Median per distance band</translation>
    </message>
    <message>
        <source>d over døgnet (UTC)</source>
        <translation>d over the day (UTC)</translation>
    </message>
    <message>
        <source>Klokkeslett (UTC)</source>
        <translation>Time of day (UTC)</translation>
    </message>
    <message>
        <source>Median per time</source>
        <translation>Median per hour</translation>
    </message>
    <message>
        <source>CSV-filer (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Kunne ikke lagre &quot;%1&quot;: %2</source>
        <translation>Could not save &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Lagre par som CSV</source>
        <translation>Save pairs as CSV</translation>
    </message>
    <message>
        <source>Lagre sammendrag som CSV</source>
        <translation>Save summary as CSV</translation>
    </message>
    <message>
        <source>Lagre som PNG</source>
        <translation>Save as PNG</translation>
    </message>
    <message>
        <source>PNG-bilder (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>skrivefeil</source>
        <translation>write error</translation>
    </message>
</context>
<context>
    <name>TfrmKalk</name>
    <message>
        <source>Kalkulert SNR: %1dB</source>
        <translation>Calculated SNR: %1dB</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>skrivefeil</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>Kunne ikke lagre &quot;%1&quot;: %2</source>
        <translation>Could not save &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Siden har ingen spot-tabell</source>
        <translation>The page has no spot table</translation>
    </message>
    <message>
        <source>%1km</source>
        <translation>%1km</translation>
    </message>
    <message>
        <source>%1 °</source>
        <translation>%1 °</translation>
    </message>
    <message>
        <source>Lag kart for %1</source>
        <translation>Make map for %1</translation>
    </message>
    <message>
        <source>Kartradius</source>
        <translation>Map radius</translation>
    </message>
    <message>
        <source>Kart følger senderen</source>
        <translation>Map follows the sender</translation>
    </message>
    <message>
        <source>Lagre kart som PNG…</source>
        <translation>Save map as PNG…</translation>
    </message>
    <message>
        <source>Farge</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Rød</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>SNR-margin</source>
        <translation>SNR margin</translation>
    </message>
    <message>
        <source>Bånd</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Alder</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Etiketter</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Linjenummer</source>
        <translation>Line number</translation>
    </message>
    <message>
        <source>Kallesignal</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <source>Ingen</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Unngå overlapp</source>
        <translation>Avoid overlap</translation>
    </message>
    <message>
        <source>Lagre liste som CSV…</source>
        <translation>Save list as CSV…</translation>
    </message>
    <message>
        <source>Lagre liste som CSV</source>
        <translation>Save list as CSV</translation>
    </message>
    <message>
        <source>CSV-filer (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>ingen dato</source>
        <translation>no date</translation>
    </message>
    <message>
        <source>Sender %1 · QRA %2 · bånd %3 · %4</source>
        <translation>Sender %1 · QRA %2 · band %3 · %4</translation>
    </message>
    <message>
        <source>Kilde %1 · hentet %2 UTC</source>
        <translation>Source %1 · fetched %2 UTC</translation>
    </message>
    <message>
        <source>Kilde %1 · ikke hentet</source>
        <translation>Source %1 · not fetched</translation>
    </message>
    <message>
        <source>Lagre kart som PNG</source>
        <translation>Save map as PNG</translation>
    </message>
    <message>
        <source>PNG-bilder (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message numerus="yes">
        <source>%1 av %n spot: dagen før %2 er ikke med</source>
        <translation>
            <numerusform>%1 of %n spot: the day before %2 is not listed</numerusform>
            <numerusform>%1 of %n spots: the day before %2 is not listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n nyeste spot: dagen før %1 er ikke med</source>
        <translation>
            <numerusform>The %n newest spot: the day before %1 is not listed</numerusform>
            <numerusform>The %n newest spots: the day before %1 is not listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>De %n nyeste spot når bare tilbake til %1: velg wspr.live for eldre datoer</source>
        <translation>
            <numerusform>The %n newest spot reaches back only to %1: choose wspr.live for earlier dates</numerusform>
            <numerusform>The %n newest spots reach back only to %1: choose wspr.live for earlier dates</numerusform>
        </translation>
    </message>
    <message>
        <source>Henter … %1 kB (Esc avbryter)</source>
        <translation>Fetching … %1 kB (Esc cancels)</translation>
    </message>
    <message>
        <source>Følg</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>Hele dagen</source>
        <translation>Whole day</translation>
    </message>
</context>
<context>
    <name>TfrmStat</name>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>NNØ</source>
        <translation>NNE</translation>
    </message>
    <message>
        <source>NØ</source>
        <translation>NE</translation>
    </message>
    <message>
        <source>ØNØ</source>
        <translation>ENE</translation>
    </message>
    <message>
        <source>Ø</source>
        <translation>E</translation>
    </message>
    <message>
        <source>ØSØ</source>
        <translation>ESE</translation>
    </message>
    <message>
        <source>SØ</source>
        <translation>SE</translation>
    </message>
    <message>
        <source>SSØ</source>
        <translation>SSE</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>SSV</source>
        <translation>SSW</translation>
    </message>
    <message>
        <source>SV</source>
        <translation>SW</translation>
    </message>
    <message>
        <source>VSV</source>
        <translation>WSW</translation>
    </message>
    <message>
        <source>V</source>
        <translation>W</translation>
    </message>
    <message>
        <source>VNV</source>
        <translation>WNW</translation>
    </message>
    <message>
        <source>NV</source>
        <translation>NW</translation>
    </message>
    <message>
        <source>NNV</source>
        <translation>NNW</translation>
    </message>
    <message>
        <source>over %1 km</source>
        <translation>over %1 km</translation>
    </message>
    <message>
        <source>%1–%2 km</source>
        <translation>%1–%2 km</translation>
    </message>
    <message>
        <source>Spot: %1   Mottakere: %2</source>
        <translation>Spots: %1   Receivers: %2</translation>
    </message>
    <message>
        <source>   Lengste avstand: %1</source>
        <translation>   Longest distance: %1</translation>
    </message>
    <message>
        <source>%1 km (%2)</source>
        <translation>%1 km (%2)</translation>
    </message>
    <message>
        <source>   Beste SNR: %1</source>
        <translation>   Best SNR: %1</translation>
    </message>
    <message>
        <source>%1 dB (%2)</source>
        <translation>%1 dB (%2)</translation>
    </message>
    <message numerus="yes">
        <source>   %n linje(r) kunne ikke leses</source>
        <translation>
            <numerusform>   %n line could not be read</numerusform>
            <numerusform>   %n lines could not be read</numerusform>
        </translation>
    </message>
    <message>
        <source>Spot etter retning og avstand</source>
        <translation>Spots by bearing and distance</translation>
    </message>
    <message numerus="yes">
        <source>%n spot ved egen lokator (uten retning)</source>
        <translation>
            <numerusform>%n spot at the own locator (no bearing)</numerusform>
            <numerusform>%n spots at the own locator (no bearing)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot uten avstand</source>
        <translation>
            <numerusform>%n spot without distance</numerusform>
            <numerusform>%n spots without distance</numerusform>
        </translation>
    </message>
    <message>
        <source>Spot per time (UTC)</source>
        <translation>Spots per hour (UTC)</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>Spots</translation>
    </message>
    <message>
        <source>SNR og avstand over døgnet (UTC)</source>
        <translation>SNR and distance over the day (UTC)</translation>
    </message>
    <message>
        <source>SNR (dB)</source>
        <translation>SNR (dB)</translation>
    </message>
    <message>
        <source>Avstand (km)</source>
        <translation>Distance (km)</translation>
    </message>
    <message>
        <source>Klokkeslett (UTC)</source>
        <translation>Time of day (UTC)</translation>
    </message>
    <message>
        <source>Sendere</source>
        <translation>Transmitters</translation>
    </message>
    <message>
        <source>Mottakere</source>
        <translation>Receivers</translation>
    </message>
    <message>
        <source>Spot: %1   Sendere: %2</source>
        <translation>Spots: %1   Transmitters: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n spot vist som tetthet per 2 minutter (sterkere farge: flere)</source>
        <translation>
            <numerusform>%n spot shown as density per 2 minutes (stronger colour: more)</numerusform>
            <numerusform>%n spots shown as density per 2 minutes (stronger colour: more)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmCompare</name>
    <message>
        <source>Sammenlign</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Paring</source>
        <translation>Pairing</translation>
    </message>
    <message>
        <source>Samtidig</source>
        <translation>Simultaneous</translation>
    </message>
    <message>
        <source>Vekslende, A i minutt 0, 4, 8 …</source>
        <translation>Alternate, A in minutes 0, 4, 8 …</translation>
    </message>
    <message>
        <source>Vekslende, A i minutt 2, 6, 10 …</source>
        <translation>Alternate, A in minutes 2, 6, 10 …</translation>
    </message>
    <message>
        <source>Hent begge</source>
        <translation>Fetch both</translation>
    </message>
    <message>
        <source>Lagre par som CSV…</source>
        <translation>Save pairs as CSV…</translation>
    </message>
    <message>
        <source>Lagre sammendrag som CSV…</source>
        <translation>Save summary as CSV…</translation>
    </message>
    <message>
        <source>Lagre som PNG…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message>
        <source>Retning</source>
        <translation>Bearing</translation>
    </message>
    <message>
        <source>Avstand</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>Hour (UTC)</translation>
    </message>
    <message>
        <source>Mottakere</source>
        <translation>Receivers</translation>
    </message>
    <message>
        <source>Kart</source>
        <translation>Map</translation>
    </message>
</context>
<context>
    <name>frmKalk</name>
    <message>
        <source>Kommunikasjonskalkulator</source>
        <translation>Communication calculator</translation>
    </message>
    <message>
        <source>Velg kommunikasjonsmodus</source>
        <translation>Communication mode</translation>
    </message>
    <message>
        <source>WSPR (-27dB)</source>
        <translation>WSPR (-27dB)</translation>
    </message>
    <message>
        <source>JT65 (-24 dB)</source>
        <translation>JT65 (-24 dB)</translation>
    </message>
    <message>
        <source>Olivia (-17 dB)</source>
        <translation>Olivia (-17 dB)</translation>
    </message>
    <message>
        <source>PSK31 (-7 dB)</source>
        <translation>PSK31 (-7 dB)</translation>
    </message>
    <message>
        <source>CW (-1 dB)</source>
        <translation>CW (-1 dB)</translation>
    </message>
    <message>
        <source>RTTY (+5 dB)</source>
        <translation>RTTY (+5 dB)</translation>
    </message>
    <message>
        <source>SSB (+10 dB)</source>
        <translation>SSB (+10 dB)</translation>
    </message>
    <message>
        <source>Spotter Callsign</source>
        <translation>Spotter Callsign</translation>
    </message>
    <message>
        <source>QRA</source>
        <translation>QRA</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>0 km</source>
        <translation>0 km</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>0 °</source>
        <translation>0 °</translation>
    </message>
    <message>
        <source>Rapportert SNR</source>
        <translation>Reported SNR</translation>
    </message>
    <message>
        <source>WSPR sendereffekt</source>
        <translation>WSPR TX power</translation>
    </message>
    <message>
        <source>Kalkulert SNR:</source>
        <translation>Calculated SNR:</translation>
    </message>
    <message>
        <source>Beregn SNR</source>
        <translation>Calculate SNR</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Vindrosk v.0.5</source>
        <translation>Vindrosk v.0.5</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>QX9ZZQ</source>
        <translation>QX9ZZQ</translation>
    </message>
    <message>
        <source>Bånd</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>LF</source>
        <translation>LF</translation>
    </message>
    <message>
        <source>MF</source>
        <translation>MF</translation>
    </message>
    <message>
        <source>160m</source>
        <translation>160m</translation>
    </message>
    <message>
        <source>80m</source>
        <translation>80m</translation>
    </message>
    <message>
        <source>60m</source>
        <translation>60m</translation>
    </message>
    <message>
        <source>40m</source>
        <translation>40m</translation>
    </message>
    <message>
        <source>30m</source>
        <translation>30m</translation>
    </message>
    <message>
        <source>20m</source>
        <translation>20m</translation>
    </message>
    <message>
        <source>17m</source>
        <translation>17m</translation>
    </message>
    <message>
        <source>15m</source>
        <translation>15m</translation>
    </message>
    <message>
        <source>12m</source>
        <translation>12m</translation>
    </message>
    <message>
        <source>10m</source>
        <translation>10m</translation>
    </message>
    <message>
        <source>6m</source>
        <translation>6m</translation>
    </message>
    <message>
        <source>4m</source>
        <translation>4m</translation>
    </message>
    <message>
        <source>Log linjer</source>
        <translation>Log lines</translation>
    </message>
    <message>
        <source>25</source>
        <translation>25</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>75</source>
        <translation>75</translation>
    </message>
    <message>
        <source>100</source>
        <translation>100</translation>
    </message>
    <message>
        <source>150</source>
        <translation>150</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>250</source>
        <translation>250</translation>
    </message>
    <message>
        <source>500</source>
        <translation>500</translation>
    </message>
    <message>
        <source>Hent logg</source>
        <translation>Fetch log</translation>
    </message>
    <message>
        <source>Dato</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Datoen som spottene listes for. Tomt felt (NULL): ingen datofilter, alle spot-radene på siden tas med.</source>
        <translation>The date the spots are listed for. Empty field (NULL): no date filter, every spot row of the page is taken.</translation>
    </message>
    <message>
        <source>QRA</source>
        <translation>QRA</translation>
    </message>
    <message>
        <source>Kommunikasjon</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Kilde</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>WSPRnet</source>
        <translation>WSPRnet</translation>
    </message>
    <message>
        <source>wspr.live</source>
        <translation>wspr.live</translation>
    </message>
    <message>
        <source>Spotter Callsign</source>
        <translation>Spotter Callsign</translation>
    </message>
    <message>
        <source>Finn SNR</source>
        <translation>Find SNR</translation>
    </message>
    <message>
        <source>Statistikk</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Sammenlign</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Som mottaker</source>
        <translation>As receiver</translation>
    </message>
    <message>
        <source>Kallesignalet i «Sender» er mottakeren: listen viser senderne den hørte, med avstand og retning fra mottakerens lokator.</source>
        <translation>The callsign in “Sender” is the receiver: the list shows the transmitters it heard, with distance and bearing from the receiver&apos;s locator.</translation>
    </message>
</context>
<context>
    <name>frmStat</name>
    <message>
        <source>Statistikk</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Vindrose</source>
        <translation>Wind rose</translation>
    </message>
    <message>
        <source>Døgnet</source>
        <translation>The day</translation>
    </message>
    <message>
        <source>Mottakere</source>
        <translation>Receivers</translation>
    </message>
</context>
</TS>
