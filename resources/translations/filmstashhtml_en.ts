<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<!-- The program's English texts, edited with Qt Linguist. Each source is the key of a text of
     src/common/LocalisationEntries.h, whose French text shows as the comment; lupdate cannot find
     these keys, so a new text is added here by hand. Line breaks inside a text are carriage
     returns, written &#xd;. -->
<!-- What the reader found wrong in a catalogue, told at the end of an import and asked before
     an export (src/catalogue/CatalogueFindingsWindow.cpp): the sources are the French texts. -->
<context>
    <name>CatalogueFindings</name>
    <message>
        <source>Le fichier DVD.plist est vide : ce n&apos;est pas un catalogue.</source>
        <translation>The file DVD.plist is empty: it is not a catalogue.</translation>
    </message>
    <message>
        <source>Le fichier DVD.plist est une liste de propriétés binaire, et non la liste XML attendue.</source>
        <translation>The file DVD.plist is a binary property list, not the XML list expected.</translation>
    </message>
    <message>
        <source>Le fichier DVD.plist est un texte UTF-16, et non la liste de propriétés XML en UTF-8 attendue.</source>
        <translation>The file DVD.plist is UTF-16 text, not the UTF-8 XML property list expected.</translation>
    </message>
    <message>
        <source>Le fichier DVD.plist ne ressemble pas à une liste de propriétés XML.</source>
        <translation>The file DVD.plist does not look like an XML property list.</translation>
    </message>
    <message>
        <source>Le fichier DVD.plist s&apos;arrête avant sa fin, comme pendant un enregistrement de Cinetrove : des films peuvent manquer ou être vides.</source>
        <translation>The file DVD.plist stops before its end, as while Cinetrove saves it: films may be missing or empty.</translation>
    </message>
    <message>
        <source>Publier quand même les pages de ce catalogue ?</source>
        <translation>Publish the pages of this catalogue all the same?</translation>
    </message>
    <message>
        <source>Publier</source>
        <translation>Publish</translation>
    </message>
</context>
<context>
    <name>Localisation</name>
    <message>
        <source>Localisation.StTxtInfos</source>
        <extracomment>Ce programme exporte la base de données de Cinetrove en HTML. Sélectionner le fichier “Filmstash.fsdb”, attendre, puis cliquer le bouton “Enregistrer”. Il est également possible de copier le résultat (en UTF-8) dans le "Presse-papiers".</extracomment>
        <translation>This program exports the Cinetrove database as HTML. Select the file “Filmstash.fsdb”, wait, then click the button “Save As…”. The result (in UTF-8) can also be copied to the "Clipboard".</translation>
    </message>
    <message>
        <source>Localisation.Btn_Ok</source>
        <extracomment>Ok</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Localisation.Btn_Annuler</source>
        <extracomment>Annuler</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localisation.Txt_Attente</source>
        <extracomment>…</extracomment>
        <translation>…</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditCut</source>
        <extracomment>Couper</extracomment>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditPaste</source>
        <extracomment>Coller</extracomment>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Localisation.Menu_Preferences</source>
        <extracomment>Préférences…</extracomment>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>Localisation.Btn_Fermer</source>
        <extracomment>Fermer</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditClear</source>
        <extracomment>Effacer</extracomment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditSelectAll</source>
        <extracomment>Tout sélectionner</extracomment>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Localisation.Btn_NePasQuit</source>
        <extracomment>Ne pas quitter</extracomment>
        <translation>Don't Quit</translation>
    </message>
    <message>
        <source>Localisation.Btn_StopEtQuit</source>
        <extracomment>Stopper et quitter</extracomment>
        <translation>Stop and Quit</translation>
    </message>
    <message>
        <source>Localisation.Btn_OuvFich</source>
        <extracomment>Ouvrir Fichier</extracomment>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditCopy</source>
        <extracomment>Copier</extracomment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Localisation.Txt_ErreurLectFich</source>
        <extracomment>Il y a eu une erreur pendant la lecture du fichier.</extracomment>
        <translation>An error occurred while reading the file.</translation>
    </message>
    <message>
        <source>Localisation.Txt_ErreurFichExistPas</source>
        <extracomment>Impossible d'accéder au fichier.</extracomment>
        <translation>The file cannot be reached.</translation>
    </message>
    <message>
        <source>Localisation.Txt_ProcessEnCours</source>
        <extracomment>Le processus est en cours, souhaitez-vous le stopper ?</extracomment>
        <translation>The process is running. Do you want to stop it?</translation>
    </message>
    <message>
        <source>Localisation.Btn_Arreter</source>
        <extracomment>Arrêter</extracomment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Localisation.Txt_SelectFichierFilmstash</source>
        <extracomment>Sélectionnez le Fichier Filmstash :</extracomment>
        <translation>Select the Filmstash file:</translation>
    </message>
    <message>
        <source>Localisation.Txt_PressPapCopie</source>
        <extracomment>Texte copiée dans le presse-papiers.&#xd;Ne pas oublier de copier le dossier “Jaquettes” dans le même dossier que le ficher html.&#xd; &#xd;Ce dossier va s'ouvrir dans le Finder.</extracomment>
        <translation>Text copied to the clipboard.&#xd;Do not forget to copy the folder “Jaquettes” into the same folder as the HTML file.&#xd; &#xd;That folder will now open in the file manager.</translation>
    </message>
    <message>
        <source>Localisation.Txt_Termine</source>
        <extracomment>Terminé.</extracomment>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Localisation.Txt_ErreurEcritFich</source>
        <extracomment>Il y a eu une erreur pendant l'écriture du fichier.</extracomment>
        <translation>An error occurred while writing the file.</translation>
    </message>
    <message>
        <source>Localisation.Txt_SelectDossier</source>
        <extracomment>Sélectionnez le dossier&#xa0;de sauvegarde :</extracomment>
        <translation>Select the folder to save into:</translation>
    </message>
    <message>
        <source>Localisation.Btn_EnregSs</source>
        <extracomment>Enregistrer sous…</extracomment>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Localisation.Btn_PressPap</source>
        <extracomment>Copier le texte</extracomment>
        <translation>Copy Text</translation>
    </message>
    <message>
        <source>Localisation.Btn_Cont</source>
        <extracomment>Continuer</extracomment>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Localisation.Txt_LiensMarchPas</source>
        <extracomment>Les deux fichiers ne sont pas dans le même dossier, et/ou vous avez modifié les noms de fichiers, les liens ne fonctionneront pas.</extracomment>
        <translation>The two files are not in the same folder, and/or you changed the file names: the links will not work.</translation>
    </message>
    <message>
        <source>Localisation.Txt_CopieDossJaquet</source>
        <extracomment>Copier le dossier “Jaquettes” dans le même dossier que les fichers html ?</extracomment>
        <translation>Copy the folder “Jaquettes” into the same folder as the HTML files?</translation>
    </message>
    <message>
        <source>Localisation.Btn_Copier</source>
        <extracomment>Copier</extracomment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Localisation.PopMenuTextTL</source>
        <extracomment>Tableau&#xd;Liste&#xd;CSS</extracomment>
        <translation>Table&#xd;List&#xd;CSS</translation>
    </message>
    <message>
        <source>Localisation.Txt_NbFilms</source>
        <extracomment>Nombres de films : </extracomment>
        <translation>Number of films: </translation>
    </message>
    <message>
        <source>Localisation.Txt_AidePageT</source>
        <extracomment>Survoler une image (Jaquette) avec la souris pour faire apparaître une info-bulle : &lt;span class="code_src"&gt;Titre (Type de Média, Durée)&lt;/span&gt;, et cliquer pour rechercher le film sur internet.</extracomment>
        <translation>Hover over a picture (cover) with the mouse to show a tooltip: &lt;span class="code_src"&gt;Title (Media Type, Duration)&lt;/span&gt;, and click to search for the film on the internet.</translation>
    </message>
    <message>
        <source>Localisation.Txt_AidePageL</source>
        <extracomment>Survoler une image (Jaquette) avec la souris pour l'agrandir, et cliquer pour rechercher le film sur internet.</extracomment>
        <translation>Hover over a picture (cover) with the mouse to enlarge it, and click to search for the film on the internet.</translation>
    </message>
    <message>
        <source>Localisation.Btn_Rafraich_HT</source>
        <extracomment>Rafraîchir</extracomment>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_MaJ_impo</source>
        <extracomment>Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion internet ou réessayer plus tard.</extracomment>
        <translation>The updates cannot be checked at the moment; please check your internet connection or try again later.</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_Nouv</source>
        <extracomment>Une nouvelle mise à jour est disponible.</extracomment>
        <translation>A new update is available.</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_a_jour</source>
        <extracomment>Cette version est à jour.</extracomment>
        <translation>This version is up to date.</translation>
    </message>
    <message>
        <source>Localisation.Btn_Historic</source>
        <extracomment>Historique</extracomment>
        <translation>History</translation>
    </message>
    <message>
        <source>Localisation.Btn_SiteWeb</source>
        <extracomment>Site Web</extracomment>
        <translation>Web Site</translation>
    </message>
    <message>
        <source>Localisation.StTextVersion_HT</source>
        <extracomment>Cliquer pour vérifier les mises à jour…</extracomment>
        <translation>Click to check for updates…</translation>
    </message>
    <message>
        <source>Localisation.StTextBuild_HT</source>
        <extracomment>Cliquer pour afficher la FAQ (Aide)</extracomment>
        <translation>Click to show the FAQ (Help)</translation>
    </message>
    <message>
        <source>Localisation.StTextNomProg_HT</source>
        <extracomment>Cliquer pour aller sur le Site Web&#xd;⌥ - clic pour envoyer un email</extracomment>
        <translation>Click to go to the Web Site&#xd;Alt-click to send an email</translation>
    </message>
    <message>
        <source>Localisation.Txt_NotesInfos</source>
        <extracomment>Utilisez les bulles d'aide et lisez ma page internet et la FAQ pour en savoir un peu plus sur ce petit logiciel.</extracomment>
        <translation>Use the help tags, and read my web page and the FAQ to learn a little more about this small program.</translation>
    </message>
    <message>
        <source>Localisation.Btn_FAQ</source>
        <extracomment>FAQ</extracomment>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Localisation.Txt_TabTitre</source>
        <extracomment>Titre</extracomment>
        <translation>Title</translation>
    </message>
    <message>
        <source>Localisation.Txt_TabDuree</source>
        <extracomment>Durée</extracomment>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Localisation.Txt_TabTypMedia</source>
        <extracomment>Type de Média</extracomment>
        <translation>Media Type</translation>
    </message>
    <message>
        <source>Localisation.StTextLienRech</source>
        <extracomment>Lien de recherche :</extracomment>
        <translation>Search link:</translation>
    </message>
    <message>
        <source>Localisation.StTextTitrePg</source>
        <extracomment>Titre page :</extracomment>
        <translation>Page title:</translation>
    </message>
    <message>
        <source>Localisation.TxtFieldRempl_HT</source>
        <extracomment>Remplacer les caractères “ ” (espace) par ce caractère (habituellement “+”)</extracomment>
        <translation>Replace the “ ” (space) characters with this character (usually “+”)</translation>
    </message>
    <message>
        <source>Localisation.TxtFieldRech_HT</source>
        <extracomment>Exemples :</extracomment>
        <translation>Examples:</translation>
    </message>
    <message>
        <source>Localisation.Menu_Fichier</source>
        <extracomment>Fichier</extracomment>
        <translation>File</translation>
    </message>
    <message>
        <source>Localisation.Menu_FichierCloseWin</source>
        <extracomment>Fermer</extracomment>
        <translation>Close</translation>
    </message>
</context>
</TS>
