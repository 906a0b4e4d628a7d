<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AboutBoxes</name>
    <message>
        <source>À propos de FilmstashHTML</source>
        <translation>About FilmstashHTML</translation>
    </message>
    <message>
        <source>À propos de Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>Publie le catalogue de films de Cinetrove en pages web.</source>
        <translation>Publishes the Cinetrove film catalogue as web pages.</translation>
    </message>
    <message>
        <source>Logiciel libre, sous la licence publique générale GNU, version 3 ou ultérieure (&lt;a href=&quot;%1&quot;&gt;GPL-3.0-or-later&lt;/a&gt;).</source>
        <translation>Free software, under the GNU General Public License, version 3 or later (&lt;a href=&quot;%1&quot;&gt;GPL-3.0-or-later&lt;/a&gt;).</translation>
    </message>
    <message>
        <source>Compilation : %1</source>
        <translation>Build: %1</translation>
    </message>
</context>
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Catalogue lu</source>
        <translation>Catalogue read</translation>
    </message>
    <message>
        <source>Texte de la page</source>
        <translation>Page text</translation>
    </message>
    <message>
        <source>La page choisie, telle que « Copier le texte » et « Enregistrer sous… » la prennent</source>
        <translation>The chosen page, as “Copy Text” and “Save As…” take it</translation>
    </message>
    <message>
        <source>Reconstruit la page affichée avec le titre, le lien de recherche et le remplacement des espaces (%1, F5)</source>
        <translation>Rebuilds the page shown with the title, the search link and the space replacement (%1, F5)</translation>
    </message>
    <message>
        <source>Le début de l&apos;adresse de recherche de chaque film</source>
        <translation>The start of every film’s search address</translation>
    </message>
    <message>
        <source>Remplacement des espaces</source>
        <translation>Space replacement</translation>
    </message>
    <message>
        <source>Lecture du catalogue en cours</source>
        <translation>Reading the catalogue</translation>
    </message>
</context>
<context>
    <name>CatalogueDrop</name>
    <message>
        <source>« %1 » n&apos;est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist</source>
        <translation>“%1” is not a catalogue: choose the Filmstash.fsdb package or its DVD.plist</translation>
    </message>
    <message>
        <source>%1 fichiers ont été déposés : déposez un seul catalogue, le paquet Filmstash.fsdb ou son DVD.plist</source>
        <translation>%1 files were dropped: drop a single catalogue, the Filmstash.fsdb package or its DVD.plist</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Aucun catalogue lu récemment</source>
        <translation>No catalogue read recently</translation>
    </message>
</context>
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
    <name>CoversCopyProgress</name>
    <message>
        <source>Copie du dossier “Jaquettes”…</source>
        <translation>Copying the folder “Jaquettes”…</translation>
    </message>
    <message>
        <source>Copie des jaquettes</source>
        <translation>Copying the covers</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Avancement : %1</source>
        <translation>Progress: %1</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>Il n&apos;y a pas de dossier “Jaquettes” à copier : choisissez d&apos;abord le fichier Filmstash qui le contient.</source>
        <translation>There is no folder “Jaquettes” to copy: first choose the Filmstash file that holds it.</translation>
    </message>
    <message>
        <source>Ce catalogue n&apos;a pas de dossier “Jaquettes” : il n&apos;y a pas de jaquettes à copier.</source>
        <translation>This catalogue has no covers folder “Jaquettes”: there are no covers to copy.</translation>
    </message>
    <message>
        <source>Le dossier “Jaquettes” est déjà en place : c&apos;est celui du fichier Filmstash.</source>
        <translation>The folder “Jaquettes” is already in place: it is the Filmstash file&apos;s own.</translation>
    </message>
    <message>
        <source>Le dossier “Jaquettes” de ce dossier contient le fichier Filmstash : il n&apos;a pas été remplacé.</source>
        <translation>The folder “Jaquettes” in this folder holds the Filmstash file: it has not been replaced.</translation>
    </message>
    <message>
        <source>Le dossier “Jaquettes” n&apos;a pas pu être copié ; l&apos;ancien dossier a été laissé tel quel.</source>
        <translation>The folder “Jaquettes” could not be copied; the older folder has been left as it was.</translation>
    </message>
    <message>
        <source>Des liens ou fichiers spéciaux du dossier “Jaquettes” n&apos;ont pas été copiés.</source>
        <translation>Some links or special files of the folder “Jaquettes” have not been copied.</translation>
    </message>
</context>
<context>
    <name>ExportErrorText</name>
    <message>
        <source>« %1 » est un dossier, pas un fichier.</source>
        <translation>“%1” is a folder, not a file.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;a pas été écrit en entier.</source>
        <translation>“%1” was not written whole.</translation>
    </message>
    <message>
        <source>« %1 » se trouve dans le dossier des jaquettes du catalogue, « %2 » : choisissez un autre dossier.</source>
        <translation>“%1” lies inside the catalogue&apos;s covers folder, “%2”: choose another folder.</translation>
    </message>
    <message>
        <source>L&apos;export remplacerait ou supprimerait « %1 », et avec lui le catalogue « %2 » : choisissez un autre dossier.</source>
        <translation>The export would replace or remove “%1”, and the catalogue “%2” with it: choose another folder.</translation>
    </message>
    <message>
        <source>Un autre export dans le dossier « %1 » est toujours en cours (attendu %2 s).</source>
        <translation>Another export into the folder “%1” is still under way (waited %2 s).</translation>
    </message>
</context>
<context>
    <name>ExportFlow</name>
    <message>
        <source>Pages et jaquettes exportées</source>
        <translation>Pages and covers exported</translation>
    </message>
    <message>
        <source>La copie des jaquettes a échoué</source>
        <translation>The covers copy failed</translation>
    </message>
</context>
<context>
    <name>ExportLockPrompt</name>
    <message>
        <source>Un autre export est en cours dans le dossier “%1”.</source>
        <translation>Another export is under way in the folder “%1”.</translation>
    </message>
    <message>
        <source>Attendez qu&apos;il se termine, ou annulez cet export.</source>
        <translation>Wait for it to end, or cancel this export.</translation>
    </message>
    <message>
        <source>Attendre</source>
        <translation>Wait</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>opération non permise</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>aucun fichier ou dossier de ce nom</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>c&apos;est un dossier, pas un fichier</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>disque en lecture seule</source>
        <translation>read-only disk</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>« %1 » : %2.</source>
        <translation>“%1”: %2.</translation>
    </message>
</context>
<context>
    <name>FooterLinks</name>
    <message>
        <source>Rechercher une nouvelle version</source>
        <translation>Check for a new version</translation>
    </message>
    <message>
        <source>Questions fréquentes (FAQ)</source>
        <translation>Frequently asked questions (FAQ)</translation>
    </message>
    <message>
        <source>Site web de l&apos;auteur</source>
        <translation>The maker’s web site</translation>
    </message>
    <message>
        <source>FilmstashHTML ; avec Ctrl ou Alt, écrit un e-mail à l&apos;auteur</source>
        <translation>FilmstashHTML; with Ctrl or Alt, writes an email to the maker</translation>
    </message>
    <message>
        <source>Cinetrove sur un site de téléchargement</source>
        <translation>Cinetrove on a download site</translation>
    </message>
    <message>
        <source>Logo de Cinetrove</source>
        <translation>Cinetrove logo</translation>
    </message>
</context>
<context>
    <name>GalleryFlow</name>
    <message>
        <source>Publier la galerie…</source>
        <translation>Publish gallery…</translation>
    </message>
    <message>
        <source>Dossier de la galerie</source>
        <translation>Gallery folder</translation>
    </message>
    <message>
        <source>Publication de la galerie…</source>
        <translation>Publishing the gallery…</translation>
    </message>
    <message>
        <source>En attente de la fin d&apos;une autre publication dans ce dossier…</source>
        <translation>Waiting for another publication into this folder to end…</translation>
    </message>
    <message>
        <source>La galerie n&apos;a pas pu être publiée ; l&apos;ancienne galerie a été laissée telle quelle.</source>
        <translation>The gallery could not be published; the older gallery was left as it was.</translation>
    </message>
    <message>
        <source>Une jaquette n&apos;est pas une image lisible : son film est montré sans image.</source>
        <translation>One cover is not a readable image: its film is shown without a picture.</translation>
    </message>
    <message>
        <source>%1 jaquettes ne sont pas des images lisibles : leurs films sont montrés sans image.</source>
        <translation>%1 covers are not readable images: their films are shown without a picture.</translation>
    </message>
    <message>
        <source>Galerie publiée</source>
        <translation>Gallery published</translation>
    </message>
    <message>
        <source>La galerie n&apos;a pas pu être publiée</source>
        <translation>The gallery could not be published</translation>
    </message>
    <message>
        <source>Dossier de la galerie : la galerie qu&apos;il contient sera mise à jour</source>
        <translation>Gallery folder: the gallery it holds will be updated</translation>
    </message>
    <message>
        <source>Dossier de la galerie : une nouvelle galerie y sera publiée</source>
        <translation>Gallery folder: a new gallery will be published there</translation>
    </message>
    <message>
        <source>Publication de la galerie</source>
        <translation>Publishing the gallery</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Utilisation du programme</source>
        <translation>Using the program</translation>
    </message>
    <message>
        <source>L&apos;aide n&apos;est pas installée avec le programme.</source>
        <translation>The help is not installed with the program.</translation>
    </message>
</context>
<context>
    <name>ImportRun</name>
    <message>
        <source>Aucun catalogue n&apos;a encore été lu : lire d&apos;abord le dernier catalogue choisi ?</source>
        <translation>No catalogue has been read yet: read the last chosen catalogue first?</translation>
    </message>
    <message>
        <source>Lire le catalogue</source>
        <translation>Read the catalogue</translation>
    </message>
    <message>
        <source>Aucun catalogue n&apos;a encore été lu : choisir d&apos;abord le fichier Filmstash ?</source>
        <translation>No catalogue has been read yet: choose the Filmstash file first?</translation>
    </message>
    <message>
        <source>Choisir…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist</source>
        <translation>%1 is not a catalogue: choose the Filmstash.fsdb package or its DVD.plist</translation>
    </message>
</context>
<context>
    <name>Localisation</name>
    <message>
        <source>Ce programme exporte la base de données de Cinetrove en HTML. Sélectionner le fichier “Filmstash.fsdb”, attendre, puis cliquer le bouton “Enregistrer”. Il est également possible de copier le résultat (en UTF-8) dans le &quot;Presse-papiers&quot;.</source>
        <comment>Localisation.StTxtInfos</comment>
        <translation>This program exports the Cinetrove database as HTML. Select the file “Filmstash.fsdb”, wait, then click the button “Save As…”. The result (in UTF-8) can also be copied to the &quot;Clipboard&quot;.</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>Localisation.Btn_Ok</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <comment>Localisation.Btn_Annuler</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>…</source>
        <comment>Localisation.Txt_Attente</comment>
        <translation>…</translation>
    </message>
    <message>
        <source>Couper</source>
        <comment>Localisation.Menu_EditCut</comment>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Coller</source>
        <comment>Localisation.Menu_EditPaste</comment>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Préférences…</source>
        <comment>Localisation.Menu_Preferences</comment>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>Fermer</source>
        <comment>Localisation.Btn_Fermer</comment>
        <translation>Close</translation>
    </message>
    <message>
        <source>Effacer</source>
        <comment>Localisation.Menu_EditClear</comment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tout sélectionner</source>
        <comment>Localisation.Menu_EditSelectAll</comment>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Ne pas quitter</source>
        <comment>Localisation.Btn_NePasQuit</comment>
        <translation>Don&apos;t Quit</translation>
    </message>
    <message>
        <source>Stopper et quitter</source>
        <comment>Localisation.Btn_StopEtQuit</comment>
        <translation>Stop and Quit</translation>
    </message>
    <message>
        <source>Ouvrir Fichier</source>
        <comment>Localisation.Btn_OuvFich</comment>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Copier</source>
        <comment>Localisation.Menu_EditCopy</comment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Il y a eu une erreur pendant la lecture du fichier.</source>
        <comment>Localisation.Txt_ErreurLectFich</comment>
        <translation>An error occurred while reading the file.</translation>
    </message>
    <message>
        <source>Impossible d&apos;accéder au fichier.</source>
        <comment>Localisation.Txt_ErreurFichExistPas</comment>
        <translation>The file cannot be reached.</translation>
    </message>
    <message>
        <source>Le processus est en cours, souhaitez-vous le stopper ?</source>
        <comment>Localisation.Txt_ProcessEnCours</comment>
        <translation>The process is running. Do you want to stop it?</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <comment>Localisation.Btn_Arreter</comment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Sélectionnez le Fichier Filmstash :</source>
        <comment>Localisation.Txt_SelectFichierFilmstash</comment>
        <translation>Select the Filmstash file:</translation>
    </message>
    <message>
        <source>Texte copié dans le presse-papiers.<byte value="xd"/>Ne pas oublier de copier le dossier “Jaquettes” dans le même dossier que le fichier html.<byte value="xd"/> <byte value="xd"/>Ce dossier va s&apos;ouvrir dans le gestionnaire de fichiers.</source>
        <comment>Localisation.Txt_PressPapCopie</comment>
        <translation>Text copied to the clipboard.<byte value="xd"/>Do not forget to copy the folder “Jaquettes” into the same folder as the HTML file.<byte value="xd"/> <byte value="xd"/>That folder will now open in the file manager.</translation>
    </message>
    <message>
        <source>Terminé.</source>
        <comment>Localisation.Txt_Termine</comment>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Il y a eu une erreur pendant l&apos;écriture du fichier.</source>
        <comment>Localisation.Txt_ErreurEcritFich</comment>
        <translation>An error occurred while writing the file.</translation>
    </message>
    <message>
        <source>Sélectionnez le dossier&#xa0;de sauvegarde :</source>
        <comment>Localisation.Txt_SelectDossier</comment>
        <translation>Select the folder to save into:</translation>
    </message>
    <message>
        <source>Enregistrer sous…</source>
        <comment>Localisation.Btn_EnregSs</comment>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Copier le texte</source>
        <comment>Localisation.Btn_PressPap</comment>
        <translation>Copy Text</translation>
    </message>
    <message>
        <source>Continuer</source>
        <comment>Localisation.Btn_Cont</comment>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Les deux fichiers ne sont pas dans le même dossier, et/ou vous avez modifié les noms de fichiers, les liens ne fonctionneront pas.</source>
        <comment>Localisation.Txt_LiensMarchPas</comment>
        <translation>The two files are not in the same folder, and/or you changed the file names: the links will not work.</translation>
    </message>
    <message>
        <source>Copier le dossier “Jaquettes” dans le même dossier que les fichiers html ?</source>
        <comment>Localisation.Txt_CopieDossJaquet</comment>
        <translation>Copy the folder “Jaquettes” into the same folder as the HTML files?</translation>
    </message>
    <message>
        <source>Copier</source>
        <comment>Localisation.Btn_Copier</comment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Tableau<byte value="xd"/>Liste<byte value="xd"/>CSS</source>
        <comment>Localisation.PopMenuTextTL</comment>
        <translation>Table<byte value="xd"/>List<byte value="xd"/>CSS</translation>
    </message>
    <message>
        <source>Nombres de films : </source>
        <comment>Localisation.Txt_NbFilms</comment>
        <translation>Number of films: </translation>
    </message>
    <message>
        <source>Survoler une image (Jaquette) avec la souris pour faire apparaître une info-bulle : &lt;span class=&quot;code_src&quot;&gt;Titre (Type de Média, Durée)&lt;/span&gt;, et cliquer pour rechercher le film sur internet.</source>
        <comment>Localisation.Txt_AidePageT</comment>
        <translation>Hover over a picture (cover) with the mouse to show a tooltip: &lt;span class=&quot;code_src&quot;&gt;Title (Media Type, Duration)&lt;/span&gt;, and click to search for the film on the internet.</translation>
    </message>
    <message>
        <source>Survoler une image (Jaquette) avec la souris pour l&apos;agrandir, et cliquer pour rechercher le film sur internet.</source>
        <comment>Localisation.Txt_AidePageL</comment>
        <translation>Hover over a picture (cover) with the mouse to enlarge it, and click to search for the film on the internet.</translation>
    </message>
    <message>
        <source>Rafraîchir</source>
        <comment>Localisation.Btn_Rafraich_HT</comment>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion internet ou réessayer plus tard.</source>
        <comment>Localisation.Txt_Ver_MaJ_impo</comment>
        <translation>The updates cannot be checked at the moment; please check your internet connection or try again later.</translation>
    </message>
    <message>
        <source>Une nouvelle mise à jour est disponible.</source>
        <comment>Localisation.Txt_Ver_Nouv</comment>
        <translation>A new update is available.</translation>
    </message>
    <message>
        <source>Cette version est à jour.</source>
        <comment>Localisation.Txt_Ver_a_jour</comment>
        <translation>This version is up to date.</translation>
    </message>
    <message>
        <source>Historique</source>
        <comment>Localisation.Btn_Historic</comment>
        <translation>History</translation>
    </message>
    <message>
        <source>Site Web</source>
        <comment>Localisation.Btn_SiteWeb</comment>
        <translation>Web Site</translation>
    </message>
    <message>
        <source>Cliquer pour vérifier les mises à jour…</source>
        <comment>Localisation.StTextVersion_HT</comment>
        <translation>Click to check for updates…</translation>
    </message>
    <message>
        <source>Cliquer pour afficher la FAQ (Aide)</source>
        <comment>Localisation.StTextBuild_HT</comment>
        <translation>Click to show the FAQ (Help)</translation>
    </message>
    <message>
        <source>Cliquer pour aller sur le Site Web<byte value="xd"/>Alt - clic pour envoyer un email</source>
        <comment>Localisation.StTextNomProg_HT</comment>
        <translation>Click to go to the Web Site<byte value="xd"/>Alt-click to send an email</translation>
    </message>
    <message>
        <source>Utilisez les bulles d&apos;aide et lisez ma page internet et la FAQ pour en savoir un peu plus sur ce petit logiciel.</source>
        <comment>Localisation.Txt_NotesInfos</comment>
        <translation>Use the help tags, and read my web page and the FAQ to learn a little more about this small program.</translation>
    </message>
    <message>
        <source>FAQ</source>
        <comment>Localisation.Btn_FAQ</comment>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Titre</source>
        <comment>Localisation.Txt_TabTitre</comment>
        <translation>Title</translation>
    </message>
    <message>
        <source>Durée</source>
        <comment>Localisation.Txt_TabDuree</comment>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Type de Média</source>
        <comment>Localisation.Txt_TabTypMedia</comment>
        <translation>Media Type</translation>
    </message>
    <message>
        <source>Lien de recherche :</source>
        <comment>Localisation.StTextLienRech</comment>
        <translation>Search link:</translation>
    </message>
    <message>
        <source>Titre page :</source>
        <comment>Localisation.StTextTitrePg</comment>
        <translation>Page title:</translation>
    </message>
    <message>
        <source>Remplacer les caractères “ ” (espace) par ce caractère (habituellement “+”)</source>
        <comment>Localisation.TxtFieldRempl_HT</comment>
        <translation>Replace the “ ” (space) characters with this character (usually “+”)</translation>
    </message>
    <message>
        <source>Exemples :</source>
        <comment>Localisation.TxtFieldRech_HT</comment>
        <translation>Examples:</translation>
    </message>
    <message>
        <source>Fichier</source>
        <comment>Localisation.Menu_Fichier</comment>
        <translation>File</translation>
    </message>
    <message>
        <source>Fermer</source>
        <comment>Localisation.Menu_FichierCloseWin</comment>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>Ouvrir…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Enregistrer sous…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Copier la page</source>
        <translation>Copy Page</translation>
    </message>
    <message>
        <source>Aperçu dans le navigateur</source>
        <translation>Preview in Browser</translation>
    </message>
    <message>
        <source>Rafraîchir</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Ouvrir un catalogue récent</source>
        <translation>Open Recent Catalogue</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Édition</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>À propos de FilmstashHTML</source>
        <translation>About FilmstashHTML</translation>
    </message>
    <message>
        <source>À propos de Qt</source>
        <translation>About Qt</translation>
    </message>
</context>
<context>
    <name>PageChoiceLabel</name>
    <message>
        <source>Page :</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>Prefs</name>
    <message>
        <source>Les réglages n&apos;ont pas pu être enregistrés dans « %1 ».</source>
        <translation>The settings could not be saved in “%1”.</translation>
    </message>
    <message>
        <source>Les réglages n&apos;ont pas pu être enregistrés dans « %1 » : %2.</source>
        <translation>The settings could not be saved in “%1”: %2.</translation>
    </message>
    <message>
        <source>un dossier porte ce nom</source>
        <translation>a folder has that name</translation>
    </message>
    <message>
        <source>le fichier n&apos;a pas été écrit en entier</source>
        <translation>the file was not written whole</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un dossier</source>
        <translation>it is not a folder</translation>
    </message>
    <message>
        <source>Le dossier des réglages n&apos;a pas pu être créé : les réglages de cette session ne seront pas enregistrés.</source>
        <translation>The settings folder could not be made: the settings of this session will not be saved.</translation>
    </message>
</context>
<context>
    <name>PreviewInBrowser</name>
    <message>
        <source>L&apos;aperçu n&apos;a pas pu être écrit.</source>
        <translation>The preview could not be written.</translation>
    </message>
</context>
</TS>
