// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export: publishes a catalogue as web pages without the window, for scripts.

#include "catalogue/CatalogueParser.h"
#include "catalogue/CatalogueText.h"
#include "cli/CatalogueFindingsCli.h"
#include "common/Localisation.h"
#include "export/ExportFiles.h"
#include "pages/PageGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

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
    bool force = false;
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
    parser.addOption(ForceOption());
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
    if (options.catalogue.isEmpty())
        return usageError(QStringLiteral("the catalogue path is empty"));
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
    options.force = parser.isSet(ForceOption().names().constFirst());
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

void printWarning(const QString& text)
{
    if (!text.isEmpty())
        printError(QStringLiteral("warning: ") + text);
}

// Films whose cover file is missing from the package's covers folder, told in one line.
void warnOfMissingCovers(const FilmList& films, const QString& package)
{
    const QString covers = QDir(package).filePath(CoversFolderName);
    printWarning(MissingCoversWarning(CountMissingCovers(films, covers), covers));
}

int writeToStandardOutput(const FilmList& films, const Options& options, const QString& package)
{
    const qint16 selector = options.page == QLatin1String("list")  ? PageList
                            : options.page == QLatin1String("css") ? PageStyleSheet
                                                                   : PageTable;
    int writeError = 0;
    const bool written = WritePage(films, options.settings, selector, printError,
                                   [&writeError](const char* data, qsizetype size) {
                                       errno = 0;
                                       if (std::fwrite(data, 1, size_t(size), stdout) == size_t(size))
                                           return true;
                                       writeError = errno;
                                       return false;
                                   });
    errno = 0;
    if (!written || std::fflush(stdout) != 0) {
        const int e = writeError ? writeError : errno;
        printError(QStringLiteral("cannot write to standard output: %1")
                       .arg(e ? QString::fromLocal8Bit(std::strerror(e)) : QStringLiteral("write error")));
        return OutputUnwritable;
    }
    if (selector != PageStyleSheet)
        warnOfMissingCovers(films, package);
    return Success;
}

// An interrupt or a termination during the export stops it at the next check: what was staged is
// removed, then the signal ends the program as it would have.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onStopSignal(int signalNumber)
{
    caughtSignal = signalNumber;
}

class StopSignals
{
public:
    StopSignals()
    {
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &action, &m_previous[i]);
    }
    ~StopSignals()
    {
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &m_previous[i], nullptr);
    }
    static bool caught() { return caughtSignal != 0; }
    // Ends the program by the signal caught, once the staged files are gone.
    [[noreturn]] static void endBySignal()
    {
        const int signalNumber = caughtSignal;
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        std::_Exit(128 + signalNumber);
    }

private:
    static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[3];
};

int writeToFolder(const FilmList& films, const Options& options, const QString& package)
{
    const QString folder = options.outputDir;
    QString error;
    if (!CheckExportDestination(folder, package, options.covers, &error) || !MakeFolderPath(folder, &error)) {
        printError(error);
        return OutputUnwritable;
    }
    if (!RemoveExportLeftovers(folder, &error))
        printWarning(error);
    const QDir dir(folder);
    const QString covers = QDir(package).filePath(CoversFolderName);

    const StopSignals stopSignals;
    bool interrupted = false;
    {
        // Everything is staged first, then put in place: a failure leaves every older file and
        // the older covers as they were.
        const struct {
            QString name;
            qint16 selector;
        } files[] = {{StyleSheetFileName, PageStyleSheet},
                     {TablePageFileName, PageTable},
                     {ListPageFileName, PageList}};
        // The three files are built and written at once, the two pages each on its own core,
        // streamed in chunks so that no page lies whole in memory.
        StagedFile staged[3];
        QString errors[3];
        bool written[3] = {};
        const auto writeOne = [&](int i) {
            QString& failure = errors[i];
            StagedFile& file = staged[i];
            written[i] = file.begin(dir.filePath(files[i].name), &failure) &&
                         WritePage(films, options.settings, files[i].selector, printError,
                                   [&](const char* data, qsizetype size) {
                                       return !StopSignals::caught() && file.append(data, size, &failure);
                                   }) &&
                         file.finish(&failure);
        };
        {
            std::thread table(writeOne, 1);
            writeOne(2);
            writeOne(0);
            table.join();
        }
        for (int i = 0; i < 3; ++i) {
            if (!written[i] && !StopSignals::caught()) {
                printError(errors[i]);
                return OutputUnwritable;
            }
        }
        StagedCovers stagedCovers;
        CoversCopyResult copy;
        const bool withCovers = options.covers && QFileInfo(covers).isDir();
        if (options.covers && !withCovers)
            printWarning(QStringLiteral("%1: no covers folder; the pages were written without covers")
                             .arg(QDir::toNativeSeparators(covers)));
        if (withCovers && !StopSignals::caught()) {
            copy =
                stagedCovers.prepare(covers, folder, [](qint64, qint64) { return !StopSignals::caught(); });
            if (!copy.ok && !copy.cancelled) {
                printError(copy.error);
                return OutputUnwritable;
            }
        }
        interrupted = StopSignals::caught();
        if (!interrupted) {
            if (withCovers && !stagedCovers.commit(&error)) {
                printError(error);
                return OutputUnwritable;
            }
            for (StagedFile& file : staged) {
                if (!file.commit(&error)) {
                    printError(error);
                    return OutputUnwritable;
                }
            }
            printWarning(SkippedEntriesWarning(copy.skipped, covers));
        }
    }
    if (interrupted)
        StopSignals::endBySignal();
    warnOfMissingCovers(films, package);
    return Success;
}

void installTranslation(QCoreApplication& app, QTranslator& translator)
{
    // The texts that go into the pages follow the user's language, as in the window.
    Localisation::installTranslation(translator);
    // The tool speaks English; Qt's part of its help follows the user's language.
    Localisation::installQtTranslation(app, QLocale());
}

// The catalogue is read through a map of its file. Should the catalogue application shorten the
// file in place while it is read, the pages past its new end are gone and reading them raises
// SIGBUS: the tool then says so and ends as for an unreadable catalogue. Nothing is written
// before the catalogue is read, so nothing is left behind.
QByteArray busMessage;

extern "C" void onCatalogueShrunk(int)
{
    const ssize_t written = ::write(STDERR_FILENO, busMessage.constData(), size_t(busMessage.size()));
    (void)written;
    std::_Exit(CatalogueUnreadable);
}

class CatalogueShrinkGuard
{
public:
    explicit CatalogueShrinkGuard(const QString& package)
    {
        busMessage = "filmstashhtml-export: cannot read the catalogue " +
                     QDir(package).filePath(CatalogueFileName).toUtf8() + ": it changed while it was read\n";
        struct sigaction action = {};
        action.sa_handler = onCatalogueShrunk;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &m_previous);
    }
    ~CatalogueShrinkGuard() { sigaction(SIGBUS, &m_previous, nullptr); }
    CatalogueShrinkGuard(const CatalogueShrinkGuard&) = delete;
    CatalogueShrinkGuard& operator=(const CatalogueShrinkGuard&) = delete;

private:
    struct sigaction m_previous;
};

} // namespace

int main(int argc, char* argv[])
{
    // Over a file-size limit a write then fails with "File too large", which is reported and
    // cleaned up, instead of the signal ending the tool halfway with its staged files left.
    std::signal(SIGXFSZ, SIG_IGN);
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
    // The catalogue is mapped, not copied, and what the parser has passed is given back at once.
    CatalogueReadError readError;
    FilmList films;
    {
        const CatalogueShrinkGuard shrinkGuard(package);
        MappedCatalogue catalogue;
        if (!catalogue.open(package, readError)) {
            printError(QStringLiteral("cannot read the catalogue %1").arg(readError.message));
            return CatalogueUnreadable;
        }
        MoulineTxt(catalogue.text(), films, nullptr, nullptr,
                   [&catalogue](qsizetype upTo) { catalogue.release(upTo); });
    }
    if (const int code = CheckCatalogueFindings(films.findings, QDir(package).filePath(CatalogueFileName),
                                                !options.outputDir.isEmpty(), options.force);
        code >= 0)
        return code;
    return options.outputDir.isEmpty() ? writeToStandardOutput(films, options, package)
                                       : writeToFolder(films, options, package);
}
