<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localisation</name>
    <message>
        <source>Annuler</source>
        <comment>Localisation.Btn_Annuler</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nombres de films : </source>
        <comment>Localisation.Txt_NbFilms</comment>
        <translation>Number of films: </translation>
    </message>
</context>
</TS>
