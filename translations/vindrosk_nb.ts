<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="nb_NO">
<context>
    <name>FetchFollower</name>
    <message numerus="yes">
        <source>Følger · %n nye spot kl. %1 · neste %2</source>
        <translation>
            <numerusform>Følger · %n nye spot kl. %1 · neste %2</numerusform>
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
</context>
</TS>
