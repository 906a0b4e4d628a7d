// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's gallery: its option, its messages and its publication.

#include "cli/GalleryCli.h"

#include "cli/CliOptions.h"
#include "cli/DestinationPath.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "core/common/ToolLanguage.h"
#include "core/export/DestinationRules.h"
#include "core/export/MissingCovers.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryPublish.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace
{

// How many unreadable covers are named one by one; the others are counted in one line, so
// that a run every night does not mail a page of warnings of one kind.
constexpr int NamedUnreadable = 5;

// The page speaks the language of the pages' own texts: English for English-speaking users.
QString pageLanguage()
{
    return Localisation::translationLanguage(QLocale().uiLanguages()) == QLatin1String("en")
               ? QStringLiteral("en")
               : QStringLiteral("fr");
}

void warnOfUnusableCovers(const GalleryPublishResult& result, const QString& package)
{
    const qsizetype named = std::min<qsizetype>(result.unreadable.size(), NamedUnreadable);
    for (qsizetype i = 0; i < named; ++i)
        printWarning(result.unreadable.at(i) + ToolLanguage::text("; its film is shown without a cover",
                                                                  " ; son film est montré sans jaquette"),
                     false);
    if (result.unreadable.size() > named)
        printWarning(ToolLanguage::text("and %1 more covers could not be made into thumbnails",
                                        "et %1 autres jaquettes n'ont pas pu être réduites en vignettes")
                         .arg(result.unreadable.size() - named),
                     false);
    MissingCovers missing = result.missing;
    for (QString& title : missing.firstTitles)
        title = TitleAsRead(title);
    printWarning(GalleryMissingCoversWarning(missing, QDir(package).filePath(CoversFolderName)), false);
}

// What the user can do about a folder the gallery refused.
QString refusalHint(GalleryRefusal refusal)
{
    switch (refusal) {
    case GalleryRefusal::None:
        break;
    case GalleryRefusal::ForeignThumbs:
        return ToolLanguage::text(" (--replace-foreign replaces it, deleting what it holds)",
                                  " (--replace-foreign le remplace, en supprimant ce qu'il contient)");
    case GalleryRefusal::ClassicPages:
        return ToolLanguage::text(" (--gallery needs a folder of its own)",
                                  " (--gallery demande un dossier à elle)");
    }
    return QString();
}

} // namespace

int readGalleryOption(const QCommandLineParser& parser, QString* folder)
{
    folder->clear();
    if (!parser.isSet(QStringLiteral("gallery")))
        return -1;
    *folder = parser.value(QStringLiteral("gallery"));
    if (folder->isEmpty())
        return usageError(ToolLanguage::text("--gallery needs a folder", "--gallery demande un dossier"));
    if (parser.isSet(QStringLiteral("page")))
        return usageError(ToolLanguage::text("--page and --gallery do not go together",
                                             "--page et --gallery ne vont pas ensemble"));
    const QString output = parser.value(QStringLiteral("output"));
    // Both have an index.html: one folder cannot hold the two, whatever links or mounts lead
    // to it (the second export would also wait for the first one's lock in vain).
    if (!output.isEmpty() && (QDir::cleanPath(QFileInfo(output).absoluteFilePath()) ==
                                  QDir::cleanPath(QFileInfo(*folder).absoluteFilePath()) ||
                              (LiesWithin(output, *folder) && LiesWithin(*folder, output))))
        return usageError(ToolLanguage::text("--gallery and --output need two different folders",
                                             "--gallery et --output demandent deux dossiers différents"));
    // Each export replaces its own folder of pictures whole: the other's files must not lie in it.
    if (!output.isEmpty() && (LiesWithin(output, QDir(*folder).filePath(GalleryThumbsFolderName)) ||
                              (!parser.isSet(QStringLiteral("no-covers")) &&
                               LiesWithin(*folder, QDir(output).filePath(CoversFolderName)))))
        return usageError(
            ToolLanguage::text(
                "--output may not lie in the gallery's %1 folder, nor --gallery in the "
                "pages' %2 folder",
                "--output ne peut pas se trouver dans le dossier %1 de la galerie, ni --gallery "
                "dans le dossier %2 des pages")
                .arg(GalleryThumbsFolderName, CoversFolderName));
    return -1;
}

int publishGalleryFromTool(const FilmList& films, const QString& package, const QString& folder,
                           const Options& toolOptions, const std::function<int()>& classicExport,
                           RunSummary& summary)
{
    GallerySettings gallerySettings;
    gallerySettings.page = toolOptions.settings;
    gallerySettings.language = pageLanguage();
    // Visitors without JavaScript are offered the list page published in the same run.
    if (!toolOptions.outputDir.isEmpty())
        gallerySettings.classicListLink = GalleryClassicListLink(folder, toolOptions.outputDir);
    GalleryPublishOptions options;
    options.waitSeconds = toolOptions.waitSeconds;
    options.refresh = toolOptions.refresh;
    options.replaceForeign = toolOptions.replaceForeign;
    options.progress = [line = toolOptions.progressLine](qint64 done, qint64 total) {
        if (line && total > 0)
            line->show(ProgressLine::Step::MakingThumbnails, done, total, double(done) / double(total));
        return !StopSignals::caught();
    };
    options.waitWakeUps = WakeUps::AtDeadlineOnly; // a stop signal wakes the wait itself
    options.onWait = [&folder, quiet = toolOptions.quiet] {
        if (!quiet)
            printError(ToolLanguage::text("waiting for another publication into %1 to end",
                                          "attente de la fin d'une autre publication dans %1")
                           .arg(QDir::toNativeSeparators(folder)));
    };
    DestinationParents parents;
    if (ExportError failure; !parents.make(folder, &failure)) {
        printError(failure.text());
        return OutputUnwritable;
    }
    StagedGallery gallery;
    // An interrupt or a termination while the gallery is staged removes what was staged, then
    // ends the tool by the signal; one that comes during the final renames (the classic pages'
    // or the gallery's) lets them finish, as the classic export does.
    const StopSignals stopSignals;
    const GalleryPublishResult result = gallery.prepare(films, package, folder, gallerySettings, options);
    if (toolOptions.progressLine)
        toolOptions.progressLine->clear();
    if (result.cancelled || StopSignals::caught()) {
        gallery.discard();
        StopSignals::endBySignal();
    }
    if (!result.ok) {
        printError(result.error + refusalHint(result.refusal));
        return result.failure.kind == ExportError::Locked ? int(FolderBusy) : int(OutputUnwritable);
    }
    const int classic = classicExport ? classicExport() : 0;
    if (classic == StoppedBySignal) {
        gallery.discard();
        StopSignals::endBySignal();
    }
    if (classic != 0)
        return classic; // the staged gallery goes with the object
    QString error;
    if (!gallery.commit(&error)) {
        printError(error);
        return OutputUnwritable;
    }
    parents.keep();
    summary.gallery = true;
    summary.thumbnailsMade = result.made;
    summary.thumbnailsReused = result.reused;
    summary.coversMissing = std::max(summary.coversMissing, result.missing.count);
    printWarning(gallery.warning(), toolOptions.quiet);
    if (!toolOptions.quiet)
        warnOfUnusableCovers(result, package);
    return 0;
}
