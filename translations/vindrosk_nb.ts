<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="nb_NO">
<context>
    <name>ComparisonMap</name>
    <message numerus="yes">
        <source>%n mottaker(e) utenfor kartet</source>
        <translation>
            <numerusform>%n mottaker(e) utenfor kartet</numerusform>
            <numerusform>%n mottaker(e) utenfor kartet</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FetchFollower</name>
    <message numerus="yes">
        <source>Følger · %n nye spot kl. %1 · neste %2</source>
        <translation>
            <numerusform>Følger · %n ny spot kl. %1 · neste %2</numerusform>
            <numerusform>Følger · %n nye spot kl. %1 · neste %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MapCanvas</name>
    <message numerus="yes">
        <source>%n spot utenfor %1</source>
        <translation>
            <numerusform>%n spot utenfor %1</numerusform>
            <numerusform>%n spot utenfor %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot vist som tetthet (mørkere: flere)</source>
        <translation>
            <numerusform>%n spot vist som tetthet (mørkere: flere)</numerusform>
            <numerusform>%n spot vist som tetthet (mørkere: flere)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmCompare</name>
    <message numerus="yes">
        <source>%n spot uten klokkeslett eller hel effekt er utelatt.</source>
        <translation>
            <numerusform>%n spot uten klokkeslett eller hel effekt er utelatt.</numerusform>
            <numerusform>%n spot uten klokkeslett eller hel effekt er utelatt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot på odde minutter, i ingen av signalenes vinduer, er utelatt.</source>
        <translation>
            <numerusform>%n spot på odde minutter, i ingen av signalenes vinduer, er utelatt.</numerusform>
            <numerusform>%n spot på odde minutter, i ingen av signalenes vinduer, er utelatt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n gjentatt rapport i samme vindu er telt én gang, med høyeste SNR.</source>
        <translation>
            <numerusform>%n gjentatt rapport i samme vindu er telt én gang, med høyeste SNR.</numerusform>
            <numerusform>%n gjentatt rapport i samme vindu er telt én gang, med høyeste SNR.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB sterkere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B er %1 dB sterkere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
            <numerusform>B er %1 dB sterkere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB svakere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B er %1 dB svakere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
            <numerusform>B er %1 dB svakere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er like sterk som A, %1 dB (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</source>
        <translation>
            <numerusform>B er like sterk som A, %1 dB (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
            <numerusform>B er like sterk som A, %1 dB (95 %: %2 til %3 dB) · %4 par fra %n mottakere · bare A: %5 · bare B: %6</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB sterkere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B er %1 dB sterkere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
            <numerusform>B er %1 dB sterkere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er %1 dB svakere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B er %1 dB svakere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
            <numerusform>B er %1 dB svakere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>B er like sterk som A, %1 dB · %2 par fra %n mottakere · bare A: %3 · bare B: %4</source>
        <translation>
            <numerusform>B er like sterk som A, %1 dB · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
            <numerusform>B er like sterk som A, %1 dB · %2 par fra %n mottakere · bare A: %3 · bare B: %4</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message numerus="yes">
        <source>%1 av %n spot: dagen før %2 er ikke med</source>
        <translation>
            <numerusform>%1 av %n spot: dagen før %2 er ikke med</numerusform>
            <numerusform>%1 av %n spot: dagen før %2 er ikke med</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n nyeste spot: dagen før %1 er ikke med</source>
        <translation>
            <numerusform>%n nyeste spot: dagen før %1 er ikke med</numerusform>
            <numerusform>%n nyeste spot: dagen før %1 er ikke med</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>De %n nyeste spot når bare tilbake til %1: velg wspr.live for eldre datoer</source>
        <translation>
            <numerusform>De %n nyeste spot når bare tilbake til %1: velg wspr.live for eldre datoer</numerusform>
            <numerusform>De %n nyeste spot når bare tilbake til %1: velg wspr.live for eldre datoer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmStat</name>
    <message numerus="yes">
        <source>   %n linje(r) kunne ikke leses</source>
        <translation>
            <numerusform>   %n linje kunne ikke leses</numerusform>
            <numerusform>   %n linjer kunne ikke leses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot ved egen lokator (uten retning)</source>
        <translation>
            <numerusform>%n spot ved egen lokator (uten retning)</numerusform>
            <numerusform>%n spot ved egen lokator (uten retning)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot uten avstand</source>
        <translation>
            <numerusform>%n spot uten avstand</numerusform>
            <numerusform>%n spot uten avstand</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n spot vist som tetthet per 2 minutter (sterkere farge: flere)</source>
        <translation>
            <numerusform>%n spot vist som tetthet per 2 minutter (sterkere farge: flere)</numerusform>
            <numerusform>%n spot vist som tetthet per 2 minutter (sterkere farge: flere)</numerusform>
        </translation>
    </message>
</context>
</TS>
