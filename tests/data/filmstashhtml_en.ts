<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localisation</name>
    <message>
        <source>Localisation.Btn_Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localisation.Txt_NbFilms</source>
        <translation>Number of films: </translation>
    </message>
</context>
</TS>
