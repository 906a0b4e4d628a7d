// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export: publishes a catalogue as web pages without the window, for scripts.

#include "cli/CatalogueFindingsCli.h"
#include "cli/CliOptions.h"
#include "cli/DestinationPath.h"
#include "cli/FolderExport.h"
#include "cli/GalleryCli.h"
#include "cli/HelpText.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "core/catalogue/CatalogueParser.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"

#include "core/common/ToolLanguage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{

void fillPopupItemTexts(PageSettings& settings)
{
    const QStringList items = Localisation::PopMenuTextTL().split(QLatin1Char('\r'));
    settings.tableItemText = items.value(0);
    settings.listItemText = items.value(1);
}

int writeToStandardOutput(const FilmList& films, const Options& options, const QString& package,
                          RunSummary& summary)
{
    if (options.standardOutputClosed) {
        printError(
            ToolLanguage::text("cannot write to standard output: standard output is closed",
                               "impossible d'écrire sur la sortie standard : la sortie standard est fermée"));
        return OutputUnwritable;
    }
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
        printError(ToolLanguage::text("cannot write to standard output: %1",
                                      "impossible d'écrire sur la sortie standard : %1")
                       .arg(e ? ToolLanguage::systemReason(e)
                              : ToolLanguage::text("write error", "erreur d'écriture")));
        return OutputUnwritable;
    }
    if (selector != PageStyleSheet)
        summary.coversMissing = warnOfMissingCovers(films, package, options);
    return Success;
}

// The publication asked for, once the catalogue is read and checked.
int publish(const FilmList& films, const Options& options, const QString& package, const QString& gallery,
            RunSummary& summary)
{
    if (!gallery.isEmpty())
        return publishGalleryFromTool(
            films, package, gallery, options,
            [&] {
                return options.outputDir.isEmpty() ? int(Success)
                                                   : writeToFolder(films, options, package, summary);
            },
            summary);
    return options.outputDir.isEmpty() ? writeToStandardOutput(films, options, package, summary)
                                       : writeToFolder(films, options, package, summary);
}

// The tool's work, from the command line to the exit status (StoppedBySignal included).
int run(int argc, char* argv[], bool standardOutputClosed)
{
    QElapsedTimer clock;
    clock.start();
    // Chosen before anything is said, so that every message is in the run's language; the texts
    // that go into the pages follow it, as in the window.
    const int languageCode = chooseRunLanguage(argc, argv);
    QTranslator translator;
    Localisation::installTranslation(translator);
    if (languageCode >= 0)
        return languageCode;

    if (const int code = checkArgumentBytes(argc, argv); code >= 0)
        return code;
    QCommandLineParser parser;
    addOptions(parser);
    Options options;
    if (const int code = readOptions(parser, QCoreApplication::arguments(), options); code >= 0)
        return code;
    if (!options.information.isEmpty())
        return WriteInformation(options.information, standardOutputClosed);
    options.standardOutputClosed = standardOutputClosed;
    QString gallery;
    if (const int code = readGalleryOption(parser, &gallery); code >= 0)
        return code;
    fillPopupItemTexts(options.settings);
    printWarning(UnexpandedHomeWarning(QStringLiteral("--output"), options.outputDir), options.quiet);
    printWarning(UnexpandedHomeWarning(QStringLiteral("--gallery"), gallery), options.quiet);

    const QString package = CataloguePackageOf(options.catalogue);
    // The catalogue is mapped, not copied, and what the parser has passed is given back at once.
    CatalogueReadError readError;
    FilmList films;
    {
        const CatalogueShrinkGuard shrinkGuard(package);
        MappedCatalogue catalogue;
        if (!catalogue.mapCatalogue(package, readError)) {
            printError(
                ToolLanguage::text("cannot read the catalogue %1", "impossible de lire le catalogue %1")
                    .arg(readError.message));
            return CatalogueUnreadable;
        }
        ParseCatalogueText(catalogue.contents(), films, nullptr, nullptr,
                           [&catalogue](qsizetype upTo) { catalogue.releaseUpTo(upTo); });
    }
    // A catalogue that is not one, or was cut short, is not published into a folder unless forced.
    const bool publishesToFolder = !options.outputDir.isEmpty() || !gallery.isEmpty();
    if (const int code =
            CheckCatalogueFindings(films.findings, package, publishesToFolder, options.force, options.quiet);
        code >= 0)
        return code;
    RunSummary summary;
    summary.films = films.titles.size();
    ProgressLine progressLine(options.quiet);
    options.progressLine = &progressLine;
    const int code = publish(films, options, package, gallery, summary);
    progressLine.clear();
    if (code == Success && options.verbose && !options.quiet)
        printError(RunSummaryLine(summary, clock.elapsed()));
    return code;
}

// Whether the command line asks for the gallery, before the options are read.
bool asksForGallery(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--gallery") == 0 || std::strncmp(argv[i], "--gallery=", 10) == 0)
            return true;
    }
    return false;
}

// Qt's own log, as Qt would print it, but for the notes of a graphical application started where
// no desktop session runs (no runtime folder, as under cron), which concern nothing the tool does:
// a nightly run would mail them every time.
void logOfQt(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

// Drawn covers (SVG) are rendered with fonts, which only a graphical application has: the
// gallery runs as one on Qt's offscreen platform, which needs no display. Without that plugin
// (Debian's qt6-qpa-plugins) the tool runs as before and tells which covers it could not draw.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    const QString offscreen =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    if (asksForGallery(argc, argv) && QFileInfo::exists(offscreen)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(logOfQt);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool standardOutputClosed = guardStandardStreams();
    // Over a file-size limit a write then fails with "File too large", which is reported and
    // cleaned up, instead of the signal ending the tool halfway with its staged files left.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("filmstashhtml-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FILMSTASH_VERSION));
    int code = OutputUnwritable;
    try {
        code = run(argc, argv, standardOutputClosed);
    } catch (const std::bad_alloc&) {
        // Everything staged was removed as the work unwound; nothing older was touched.
        printError(ToolLanguage::text("out of memory; nothing was published",
                                      "mémoire épuisée ; rien n'a été publié"));
        return OutputUnwritable;
    }
    if (code == StoppedBySignal)
        StopSignals::endBySignal();
    return code;
}
