// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's command line: its options, their reading and checks.

#include "cli/CliOptions.h"

#include "cli/HelpText.h"
#include "core/common/ToolLanguage.h"

#include "core/pages/PageGenerator.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstdio>

// A function so that the option's text and names live in one place; readOptions asks the parser by
// this option's first name.
QCommandLineOption ForceOption()
{
    return QCommandLineOption(
        QStringLiteral("force"),
        ToolLanguage::text(
            "With --output, publish the catalogue even when it is not an XML property list or "
            "ends before its closing </plist> (as when it is caught half-written).",
            "Avec --output, publier le catalogue même s'il n'est pas une liste de propriétés XML "
            "ou se termine avant son </plist> final (comme quand il est pris à moitié écrit)."));
}

QCommandLineOption GalleryOption()
{
    return {QStringLiteral("gallery"),
            ToolLanguage::text("Publish the gallery into DIR (created when missing): index.html with its "
                               "style, script and data, and the covers' thumbnails in DIR/thumbs, made "
                               "again only for covers that changed. Goes with --output.",
                               "Publier la galerie dans DIR (créé s'il manque) : index.html avec son style, "
                               "son script et ses données, et les vignettes des jaquettes dans DIR/thumbs, "
                               "refaites seulement pour les jaquettes qui ont changé. Va avec --output."),
            QStringLiteral("DIR")};
}

// Prints the message, then the usage line and a pointer to --help. It returns WrongUsage (2) for
// the caller to end with.
int usageError(const QString& text)
{
    printError(text);
    std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(UsageLine()),
                 qUtf8Printable(ToolLanguage::text("Try 'filmstashhtml-export --help'.",
                                                   "Essayez « filmstashhtml-export --help ».")));
    return WrongUsage;
}

// Builds the list afresh on every call: once for the parser and again by readOptions for the help
// text.
QList<QCommandLineOption> ToolOptions()
{
    QCommandLineOption helpAll(QStringLiteral("help-all"),
                               ToolLanguage::text("The same as --help.", "Comme --help."));
    // --help-all is accepted but left out of the help it shows.
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    return {
        {QStringLiteral("page"),
         ToolLanguage::text(
             "Write this text to standard output: table, list or css (default: table).",
             "Écrire ce texte sur la sortie standard : table, list ou css (par défaut : table)."),
         QStringLiteral("table|list|css")},
        {QStringLiteral("output"),
         ToolLanguage::text(
             "Write index.html, indexL.html and mef_films.css into DIR (created when missing, "
             "as mkdir -p does) and copy the covers folder Jaquettes beside them.",
             "Écrire index.html, indexL.html et mef_films.css dans DIR (créé s'il manque, comme "
             "le fait mkdir -p) et copier le dossier des jaquettes Jaquettes à côté."),
         QStringLiteral("DIR")},
        GalleryOption(),
        {QStringLiteral("no-covers"),
         ToolLanguage::text("With --output, do not copy the covers folder.",
                            "Avec --output, ne pas copier le dossier des jaquettes.")},
        {QStringLiteral("refresh"),
         ToolLanguage::text("With --output or --gallery, copy every cover and make every thumbnail again, "
                            "reusing nothing of an earlier publication.",
                            "Avec --output ou --gallery, copier toutes les jaquettes et refaire toutes les "
                            "vignettes, sans rien reprendre d'une publication antérieure.")},
        {QStringLiteral("replace-foreign"),
         ToolLanguage::text("Replace a Jaquettes (with --output) or thumbs (with --gallery) folder that no "
                            "earlier publication made, deleting what it holds.",
                            "Remplacer un dossier Jaquettes (avec --output) ou thumbs (avec --gallery) "
                            "qu'aucune publication antérieure n'a créé, en supprimant ce qu'il contient.")},
        {QStringLiteral("wait"),
         ToolLanguage::text(
             "With --output or --gallery, wait up to SECONDS for another export into DIR to end "
             "(default: 60), then end with status 75.",
             "Avec --output ou --gallery, attendre jusqu'à SECONDS secondes la fin d'un autre "
             "export dans DIR (par défaut : 60), puis finir avec le code 75."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("title"),
         ToolLanguage::text("The page title (default: \"%1\").", "Le titre de la page (par défaut : « %1 »).")
             .arg(DefaultPageTitle),
         QStringLiteral("TEXT")},
        {QStringLiteral("search-prefix"),
         ToolLanguage::text("The start of every cover link (default: \"%1\").",
                            "Le début de chaque lien de jaquette (par défaut : « %1 »).")
             .arg(DefaultSearchPrefix),
         QStringLiteral("TEXT")},
        {QStringLiteral("replace"),
         ToolLanguage::text(
             "Replaces each space of a title in the table page's links (default: \"%1\").",
             "Remplace chaque espace d'un titre dans les liens de la page du tableau (par défaut : "
             "« %1 »).")
             .arg(DefaultReplacement),
         QStringLiteral("TEXT")},
        ForceOption(),
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         ToolLanguage::text("Tell errors only: no warning, no notice of waiting for another export, and no "
                            "progress line.",
                            "Ne dire que les erreurs : aucun avertissement, aucun avis d'attente d'un autre "
                            "export, et aucune ligne de progression.")},
        {{QStringLiteral("v"), QStringLiteral("verbose")},
         ToolLanguage::text(
             "End with a one-line summary on standard error: the films, the covers copied and "
             "reused, the thumbnails made and reused, the covers missing and the time taken.",
             "Finir par un résumé d'une ligne sur la sortie d'erreur : les films, les jaquettes "
             "copiées et reprises, les vignettes faites et reprises, les jaquettes manquantes et "
             "le temps pris.")},
        {QStringLiteral("language"),
         ToolLanguage::text(
             "The language of the run: its pages' texts and every message (default: English "
             "when the locale's language is English, else French).",
             "La langue de l'exécution : les textes de ses pages et tous ses messages (par "
             "défaut : l'anglais quand la langue de la locale est l'anglais, sinon le français)."),
         QStringLiteral("fr|en")},
        {{QStringLiteral("h"), QStringLiteral("help")},
         ToolLanguage::text("Show this help and end.", "Afficher cette aide et finir.")},
        helpAll,
        {{QStringLiteral("V"), QStringLiteral("version")},
         ToolLanguage::text("Show the version, the copyright and the licence, and end.",
                            "Afficher la version, le copyright et la licence, et finir.")},
    };
}

void addOptions(QCommandLineParser& parser)
{
    parser.addOptions(ToolOptions());
}

namespace
{

// --wait takes a number of seconds from 0 up to a day.
bool readWait(const QString& text, double& seconds)
{
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds >= 0 && seconds <= 86400;
}

// The parser's complaint in the run's language: Qt's own text is English (or in the language of
// Qt's translations, which the tool does not load).
QString parserError(const QCommandLineParser& parser)
{
    // Unknown options are named from the parser's own list, so they need no matching of its
    // English text.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return ToolLanguage::text("unknown option '%1'", "option inconnue « %1 »").arg(unknown.first());
    if (!unknown.isEmpty())
        return ToolLanguage::text("unknown options: %1", "options inconnues : %1")
            .arg(unknown.join(QStringLiteral(", ")));
    // These match Qt's English error wording. Any other text, such as a translated one, falls
    // through and is returned unchanged. The patterns are static, so each is compiled once.
    static const QRegularExpression missingValue(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpectedValue(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch match = missingValue.match(text); match.hasMatch())
        return ToolLanguage::text("'%1' needs a value", "« %1 » demande une valeur").arg(match.captured(1));
    if (const QRegularExpressionMatch match = unexpectedValue.match(text); match.hasMatch())
        return ToolLanguage::text("'%1' takes no value", "« %1 » ne prend pas de valeur")
            .arg(match.captured(1));
    return text;
}

} // namespace

int readOptions(QCommandLineParser& parser, const QStringList& arguments, Options& options)
{
    // parse rather than process: errors come back here instead of Qt printing them and ending the
    // program.
    if (!parser.parse(arguments))
        return usageError(parserError(parser));
    // The tool has no options beyond its own, so the long help is the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // Help and version fill information and return -1 before any other check, so --help still
        // works alongside arguments that would otherwise be refused.
        options.information = HelpText(ToolOptions());
        return -1;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        options.information = VersionText();
        return -1;
    }
    // Read early so they are set before any later check can refuse the run.
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    const QStringList positional = parser.positionalArguments();
    // Exactly one catalogue: none and two or more get different messages.
    if (positional.size() != 1)
        return usageError(positional.isEmpty()
                              ? ToolLanguage::text("no catalogue given", "aucun catalogue donné")
                              : ToolLanguage::text("give one catalogue only", "donnez un seul catalogue"));
    options.catalogue = positional.first();
    // An empty argument ("") passes the count check, hence its own test.
    if (options.catalogue.isEmpty())
        return usageError(
            ToolLanguage::text("the catalogue path is empty", "le chemin du catalogue est vide"));
    if (parser.isSet(QStringLiteral("page")))
        options.page = parser.value(QStringLiteral("page"));
    // options.page keeps the value it came with unless --page is given, and that value is checked
    // too.
    if (!QStringList{QStringLiteral("table"), QStringLiteral("list"), QStringLiteral("css")}.contains(
            options.page))
        return usageError(ToolLanguage::text("--page takes table, list or css, not \"%1\"",
                                             "--page prend table, list ou css, pas « %1 »")
                              .arg(options.page));
    // value() is empty when --output is absent, so an empty outputDir from here on means no
    // --output.
    options.outputDir = parser.value(QStringLiteral("output"));
    // "--output=" is set yet empty, which is refused rather than read as absent.
    if (parser.isSet(QStringLiteral("output")) && options.outputDir.isEmpty())
        return usageError(ToolLanguage::text("--output needs a folder", "--output demande un dossier"));
    // Any --page clashes with --output, even --page=table.
    if (!options.outputDir.isEmpty() && parser.isSet(QStringLiteral("page")))
        return usageError(ToolLanguage::text("--page and --output do not go together",
                                             "--page et --output ne vont pas ensemble"));
    if (options.outputDir.isEmpty() && parser.isSet(QStringLiteral("no-covers")))
        return usageError(
            ToolLanguage::text("--no-covers goes with --output", "--no-covers va avec --output"));
    if (parser.isSet(QStringLiteral("wait"))) {
        // --gallery alone is enough for --wait, although it leaves outputDir empty.
        if (options.outputDir.isEmpty() && !parser.isSet(QStringLiteral("gallery")))
            return usageError(ToolLanguage::text("--wait goes with --output or --gallery",
                                                 "--wait va avec --output ou --gallery"));
        // readWait writes waitSeconds even when it refuses the value, but the run then ends here.
        if (!readWait(parser.value(QStringLiteral("wait")), options.waitSeconds))
            return usageError(
                ToolLanguage::text("--wait takes a number of seconds from 0 to 86400, not \"%1\"",
                                   "--wait prend un nombre de secondes de 0 à 86400, pas « %1 »")
                    .arg(parser.value(QStringLiteral("wait"))));
    }
    options.refresh = parser.isSet(QStringLiteral("refresh"));
    // Like --wait, --refresh needs a folder to publish into: --output or --gallery.
    if (options.refresh && options.outputDir.isEmpty() && !parser.isSet(QStringLiteral("gallery")))
        return usageError(ToolLanguage::text("--refresh goes with --output or --gallery",
                                             "--refresh va avec --output ou --gallery"));
    // Covers are copied by default; --no-covers was already checked to come with --output.
    options.covers = !parser.isSet(QStringLiteral("no-covers"));
    options.force = parser.isSet(ForceOption().names().constFirst());
    options.replaceForeign = parser.isSet(QStringLiteral("replace-foreign"));
    // Title, search prefix and replacement keep the defaults they came with unless given.
    if (parser.isSet(QStringLiteral("title")))
        options.settings.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("search-prefix")))
        options.settings.searchPrefix = parser.value(QStringLiteral("search-prefix"));
    if (parser.isSet(QStringLiteral("replace")))
        options.settings.replacement = parser.value(QStringLiteral("replace"));
    // -1 means every check passed and the run goes on.
    return -1;
}

// Checks the raw bytes before Qt turns them into strings. Returns WrongUsage for the first
// argument that is not valid UTF-8, else -1.
int checkArgumentBytes(int argc, char* argv[])
{
    // Starts at 1: the program's own name is not checked.
    for (int i = 1; i < argc; ++i) {
        // A new stateless decoder for each argument, so a broken sequence at the end of one
        // argument never runs into the next. The bad bytes show in the message as replacement
        // characters.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(argv[i]));
        if (decoder.hasError())
            return usageError(
                ToolLanguage::text("the argument \"%1\" is not valid UTF-8; give paths whose names "
                                   "are UTF-8 text",
                                   "l'argument « %1 » n'est pas de l'UTF-8 valide ; donnez des chemins "
                                   "dont les noms sont du texte UTF-8")
                    .arg(text));
    }
    return -1;
}

// Scans the raw arguments before any parser exists, so the default locale is already chosen when
// the option texts and messages are built. Scanning stops at "--", after which arguments are
// positional. When --language appears more than once, the last one wins.
int chooseRunLanguage(int argc, char* argv[])
{
    bool given = false;
    QString asked;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "--language") {
            given = true;
            // "--language" as the last argument gives an empty value, which is then reported as
            // neither fr nor en.
            asked = i + 1 < argc ? QString::fromUtf8(argv[++i]) : QString();
        } else if (argument.startsWith("--language=")) {
            given = true;
            // sliced(11) skips the 11 bytes of "--language=": "--language=en" gives "en".
            asked = QString::fromUtf8(argument.sliced(11));
        }
    }
    if (given && asked == QLatin1String("en")) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return -1;
    }
    if (given && asked == QLatin1String("fr")) {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        return -1;
    }
    // Without a valid choice, an English, C or French locale stays as it is, and any other
    // language, German for example, becomes French.
    const QLocale::Language language = QLocale().language();
    if (language != QLocale::English && language != QLocale::C && language != QLocale::French)
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); // the pages have no other
    // The fallback is set before the complaint is built, so a wrong value is reported in the
    // language the run falls back to.
    if (given)
        return usageError(ToolLanguage::text("--language takes fr or en, not \"%1\"",
                                             "--language prend fr ou en, pas « %1 »")
                              .arg(asked));
    return -1;
}
