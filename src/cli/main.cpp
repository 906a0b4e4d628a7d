// filmstashhtml-export: publishes a catalogue as web pages without the window, for scripts.

#include "catalogue/CatalogueParser.h"
#include "catalogue/CatalogueText.h"
#include "common/Localisation.h"
#include "export/ExportFiles.h"
#include "pages/PageGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <cstdio>

namespace
{

enum ExitCode { Success = 0, CatalogueUnreadable = 1, WrongUsage = 2, OutputUnwritable = 3 };

void printError(const QString& text)
{
    std::fprintf(stderr, "filmstashhtml-export: %s\n", qUtf8Printable(text));
}

int usageError(const QString& text)
{
    printError(text);
    std::fprintf(stderr, "Try 'filmstashhtml-export --help'.\n");
    return WrongUsage;
}

struct Options {
    QString catalogue;
    QString page = QStringLiteral("table");
    QString outputDir;
    bool covers = true;
    PageSettings settings;
};

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Publishes a Cinetrove catalogue as web pages: a table page of covers (index.html), "
                       "a list page (indexL.html) and their style sheet (mef_films.css)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("CATALOGUE"),
        QStringLiteral("The catalogue package Filmstash.fsdb, or the DVD.plist inside it."));
    parser.addOptions({
        {QStringLiteral("page"),
         QStringLiteral("Write this text to standard output: table, list or css (default: table)."),
         QStringLiteral("table|list|css")},
        {QStringLiteral("output"),
         QStringLiteral(
             "Write index.html, indexL.html and mef_films.css into DIR (created when missing) and copy "
             "the covers folder Jaquettes beside them."),
         QStringLiteral("DIR")},
        {QStringLiteral("no-covers"), QStringLiteral("With --output, do not copy the covers folder.")},
        {QStringLiteral("title"), QStringLiteral("The page title (default: \"%1\").").arg(DefaultPageTitle),
         QStringLiteral("TEXT")},
        {QStringLiteral("search-prefix"),
         QStringLiteral("The start of every cover link (default: \"%1\").").arg(DefaultSearchPrefix),
         QStringLiteral("TEXT")},
        {QStringLiteral("replace"),
         QStringLiteral("Replaces each space of a title in the table page's links (default: \"%1\").")
             .arg(DefaultReplacement),
         QStringLiteral("TEXT")},
    });
}

// Reads the command line into options; returns -1 to go on, or the exit code to end with.
int readOptions(QCommandLineParser& parser, const QStringList& arguments, Options& options)
{
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("filmstashhtml-export %s\n", FILMSTASH_VERSION);
        return Success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? QStringLiteral("no catalogue given")
                                               : QStringLiteral("give one catalogue only"));
    options.catalogue = positional.first();
    if (parser.isSet(QStringLiteral("page")))
        options.page = parser.value(QStringLiteral("page"));
    if (!QStringList{QStringLiteral("table"), QStringLiteral("list"), QStringLiteral("css")}.contains(
            options.page))
        return usageError(QStringLiteral("--page takes table, list or css, not \"%1\"").arg(options.page));
    options.outputDir = parser.value(QStringLiteral("output"));
    if (parser.isSet(QStringLiteral("output")) && options.outputDir.isEmpty())
        return usageError(QStringLiteral("--output needs a folder"));
    if (!options.outputDir.isEmpty() && parser.isSet(QStringLiteral("page")))
        return usageError(QStringLiteral("--page and --output do not go together"));
    if (options.outputDir.isEmpty() && parser.isSet(QStringLiteral("no-covers")))
        return usageError(QStringLiteral("--no-covers goes with --output"));
    options.covers = !parser.isSet(QStringLiteral("no-covers"));
    if (parser.isSet(QStringLiteral("title")))
        options.settings.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("search-prefix")))
        options.settings.searchPrefix = parser.value(QStringLiteral("search-prefix"));
    if (parser.isSet(QStringLiteral("replace")))
        options.settings.replacement = parser.value(QStringLiteral("replace"));
    return -1;
}

void fillPopupItemTexts(PageSettings& settings)
{
    const QStringList items = Localisation::PopMenuTextTL().split(QLatin1Char('\r'));
    settings.tableItemText = items.value(0);
    settings.listItemText = items.value(1);
}

int writeToStandardOutput(const FilmList& films, const Options& options)
{
    const qint16 selector = options.page == QLatin1String("list")  ? PageList
                            : options.page == QLatin1String("css") ? PageStyleSheet
                                                                   : PageTable;
    const QByteArray bytes = RetTextResultTL(films, options.settings, selector, printError).toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        printError(QStringLiteral("cannot write to standard output"));
        return OutputUnwritable;
    }
    return Success;
}

int writeToFolder(const FilmList& films, const Options& options, const QString& package)
{
    const QDir dir(options.outputDir);
    if (!QDir().mkpath(dir.path())) {
        printError(QStringLiteral("%1: cannot create the folder").arg(QDir::toNativeSeparators(dir.path())));
        return OutputUnwritable;
    }
    const struct {
        QString name;
        qint16 selector;
    } files[] = {
        {StyleSheetFileName, PageStyleSheet}, {TablePageFileName, PageTable}, {ListPageFileName, PageList}};
    QString error;
    for (const auto& file : files) {
        if (!WriteTextFile(dir.filePath(file.name),
                           RetTextResultTL(films, options.settings, file.selector, printError), &error)) {
            printError(error);
            return OutputUnwritable;
        }
    }
    if (!options.covers)
        return Success;
    const QString covers = QDir(package).filePath(CoversFolderName);
    if (!QFileInfo(covers).isDir()) {
        printError(QStringLiteral("%1: no covers folder; the pages were written without covers")
                       .arg(QDir::toNativeSeparators(covers)));
        return Success;
    }
    if (!CopyCoversFolder(covers, dir.path(), &error)) {
        printError(error);
        return OutputUnwritable;
    }
    return Success;
}

void installTranslation(QCoreApplication& app, QTranslator& translator)
{
    if (translator.load(QLocale(), QStringLiteral("filmstashhtml"), QStringLiteral("_"),
                        Localisation::translationFolder()))
        app.installTranslator(&translator);
    // The tool speaks English; Qt's part of its help follows the user's language.
    Localisation::installQtTranslation(app, QLocale());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("filmstashhtml-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FILMSTASH_VERSION));
    QTranslator translator;
    installTranslation(app, translator);

    QCommandLineParser parser;
    addOptions(parser);
    Options options;
    if (const int code = readOptions(parser, QCoreApplication::arguments(), options); code >= 0)
        return code;
    fillPopupItemTexts(options.settings);

    const QString package = CataloguePackageOf(options.catalogue);
    QByteArray text;
    CatalogueReadError readError;
    FilmList films;
    if (!LoadCatalogueText(package, films, text, readError)) {
        printError(QStringLiteral("cannot read the catalogue %1").arg(readError.message));
        return CatalogueUnreadable;
    }
    MoulineTxt(text, films);
    text.clear();
    return options.outputDir.isEmpty() ? writeToStandardOutput(films, options)
                                       : writeToFolder(films, options, package);
}
