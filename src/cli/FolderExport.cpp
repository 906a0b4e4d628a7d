// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's publishing into a folder. Exports into one folder take turns on its lock;
// everything is staged first and put in place by one commit, so that a failure leaves every
// older file and the older covers as they were.

#include "cli/FolderExport.h"

#include "cli/DestinationPath.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/ToolLanguage.h"
#include "core/export/ExportFiles.h"
#include "core/pages/PageGenerator.h"
#include "gallery/GalleryStaleFiles.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <new>
#include <thread>

namespace
{

// Creates the folder when missing and takes its lock, waiting for another export as long as
// the options allow. createdFrom receives the highest folder this run made, if any.
bool lockFolder(const Options& options, ExportFolderLock& lock, QString& createdFrom, ExportError& error)
{
    const QString& folder = options.outputDir;
    bool told = false;
    const auto tellWaiting = [&] {
        if (!told && !options.quiet)
            printError(ToolLanguage::text("waiting for another export into %1 to end",
                                          "attente de la fin d'un autre export dans %1")
                           .arg(QDir::toNativeSeparators(folder)));
        told = true;
    };
    // A run that created the folder and failed removes it while this one waits: it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QString madeNow;
        if (!MakeFolderPath(folder, &error, &madeNow))
            return false;
        if (createdFrom.isEmpty())
            createdFrom = madeNow;
        if (lock.acquire(folder, options.waitSeconds, &error, tellWaiting, &StopSignals::caught,
                         WakeUps::AtDeadlineOnly))
            return true;
        if (error.kind != ExportError::System || error.errorNumber != ENOENT)
            return false;
    }
    return false;
}

// The three files, built and written at once (the two pages each on its own core), streamed in
// chunks so that no page lies whole in memory.
bool stagePages(const FilmList& films, const Options& options, const QString& tag, int folderFd,
                StagedFile (&staged)[3])
{
    const QDir dir(options.outputDir);
    const struct {
        QString name;
        qint16 selector;
    } files[] = {
        {StyleSheetFileName, PageStyleSheet}, {TablePageFileName, PageTable}, {ListPageFileName, PageList}};
    ExportError errors[3];
    bool written[3] = {};
    std::atomic<bool> outOfMemory{false};
    const auto writeOne = [&](int i) {
        ExportError& failure = errors[i];
        StagedFile& file = staged[i];
        // Out of memory on the table's thread is told on the main one, which ends the tool cleanly.
        try {
            written[i] = file.begin(dir.filePath(files[i].name), &failure, tag, folderFd) &&
                         WritePage(films, options.settings, files[i].selector, printError,
                                   [&](const char* data, qsizetype size) {
                                       return !StopSignals::caught() && file.append(data, size, &failure);
                                   }) &&
                         file.finish(&failure);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    };
    {
        std::thread table(writeOne, 1);
        writeOne(2);
        writeOne(0);
        table.join();
    }
    if (outOfMemory)
        throw std::bad_alloc();
    for (int i = 0; i < 3; ++i) {
        if (!written[i] && !StopSignals::caught()) {
            printError(errors[i].text());
            return false;
        }
    }
    return true;
}

} // namespace

qint64 warnOfMissingCovers(const FilmList& films, const QString& package, const Options& options)
{
    // The count reads every cover's entry: not worth it when nothing is told.
    if (options.quiet)
        return 0;
    const QString covers = QDir(package).filePath(CoversFolderName);
    const MissingCovers missing = CountMissingCovers(films, covers);
    printWarning(MissingCoversWarning(missing, covers), false);
    return missing.count;
}

namespace
{

enum class Published { Done, Failed, Interrupted };

// Stages the pages and the covers, then commits them. What was staged is gone when it returns.
Published stageAndCommit(const FilmList& films, const Options& options, const QString& package, int folderFd,
                         RunSummary& summary)
{
    const QString& folder = options.outputDir;
    const QString covers = QDir(package).filePath(CoversFolderName);
    const QString tag = NewExportTag();
    StagedFile staged[3];
    if (!stagePages(films, options, tag, folderFd, staged))
        return StopSignals::caught() ? Published::Interrupted : Published::Failed;
    StagedCovers stagedCovers;
    CoversCopyResult copy;
    const bool withCovers = options.covers && QFileInfo(covers).isDir();
    if (options.covers && !withCovers)
        printWarning(
            ToolLanguage::text("%1: no covers folder; the pages were written without covers",
                               "%1 : pas de dossier de jaquettes ; les pages ont été écrites sans jaquettes")
                .arg(QDir::toNativeSeparators(covers)),
            options.quiet);
    if (withCovers && !StopSignals::caught()) {
        ProgressLine* const line = options.progressLine;
        copy = stagedCovers.prepare(
            covers, folder,
            [line, &stagedCovers](qint64 done, qint64 total) {
                if (line)
                    line->show(ProgressLine::Step::CopyingCovers, stagedCovers.coversDone(),
                               stagedCovers.coversTotal(), total > 0 ? double(done) / double(total) : 1);
                return !StopSignals::caught();
            },
            tag, options.refresh);
        if (line)
            line->clear();
        if (!copy.ok && !copy.cancelled) {
            printError(copy.error.text());
            return Published::Failed;
        }
    }
    if (StopSignals::caught())
        return Published::Interrupted;
    // From here on a signal no longer stops the export: it finishes the renames.
    ExportCommit commit(folderFd, folder, tag);
    ExportError error;
    if (!commit.run(withCovers ? &stagedCovers : nullptr, {&staged[0], &staged[1], &staged[2]}, &error)) {
        printError(error.text());
        return Published::Failed;
    }
    summary.coversCopied = withCovers;
    summary.covers = copy.files;
    summary.coversReused = copy.reused;
    printWarning(commit.warning(), options.quiet);
    printWarning(SkippedEntriesWarning(copy.skipped, covers), options.quiet);
    printWarning(RefusedDrawingsWarning(copy.refused, covers), options.quiet);
    return Published::Done;
}

// What the folder holds that this export must not replace: a "Jaquettes" that no publication of
// ours made (unless told to replace it), or the gallery's page under the name of the table page.
QString refusal(const Options& options, const QString& package, int folderFd)
{
    const QDir folder(options.outputDir);
    const QString covers = QDir(package).filePath(CoversFolderName);
    const bool coversThere = exportfs::idAt(folderFd, exportfs::native(CoversFolderName)).valid &&
                             exportfs::idAt(folderFd, exportfs::native(CoversFolderName)) ==
                                 exportfs::idOfPath(exportfs::native(covers), true);
    if (options.covers && !options.replaceForeign && !coversThere && IsForeignCoversFolder(folderFd))
        return ToolLanguage::text("%1: a folder that no export made; it is left as it is (--replace-foreign "
                                  "replaces it, deleting what it holds)",
                                  "%1 : un dossier qu'aucun export n'a créé ; il est laissé tel quel "
                                  "(--replace-foreign le remplace, en supprimant ce qu'il contient)")
            .arg(QDir::toNativeSeparators(folder.filePath(CoversFolderName)));
    const auto has = [folderFd](const char* name) { return exportfs::idAt(folderFd, name).valid; };
    if (has("index.html") && (has("films.js") || HoldsGalleryScript(options.outputDir)))
        return ToolLanguage::text(
                   "%1: the gallery's page; --output would replace it with the table page "
                   "(publish the pages into another folder)",
                   "%1 : la page de la galerie ; --output la remplacerait par la page du tableau "
                   "(publiez les pages dans un autre dossier)")
            .arg(QDir::toNativeSeparators(folder.filePath(TablePageFileName)));
    return QString();
}

} // namespace

int writeToFolder(const FilmList& films, const Options& options, const QString& package, RunSummary& summary)
{
    const QString& folder = options.outputDir;
    ExportError error;
    // Checked before the folder is made, and again once the folder is this run's alone.
    if (!CheckExportDestination(folder, package, options.covers, &error)) {
        printError(error.text());
        return OutputUnwritable;
    }
    DestinationParents parents;
    if (!parents.make(folder, &error)) {
        printError(error.text());
        return OutputUnwritable;
    }
    const StopSignals stopSignals;
    ExportFolderLock lock;
    QString createdFrom;
    // A failed or interrupted run leaves no empty folder of its own making behind.
    const auto failed = [&](const QString& text) {
        if (!text.isEmpty())
            printError(text);
        if (!createdFrom.isEmpty())
            lock.removeFolderIfEmpty(createdFrom);
        return StopSignals::caught() ? StoppedBySignal : int(OutputUnwritable);
    };
    if (!lockFolder(options, lock, createdFrom, error)) {
        const int code = failed(StopSignals::caught() ? QString() : error.text());
        return code == OutputUnwritable && error.kind == ExportError::Locked ? int(FolderBusy) : code;
    }
    if (!CheckExportDestination(folder, package, options.covers, &error))
        return failed(error.text());
    QStringList mended;
    const bool recovered = RecoverExportFolder(lock.folderFd(), folder, &mended, &error);
    for (const QString& line : mended)
        printWarning(line, options.quiet);
    if (!recovered)
        return failed(error.text());
    if (const QString refused = refusal(options, package, lock.folderFd()); !refused.isEmpty())
        return failed(refused);
    switch (stageAndCommit(films, options, package, lock.folderFd(), summary)) {
    case Published::Failed:
        return failed(QString());
    case Published::Interrupted:
        failed(QString());
        return StoppedBySignal;
    case Published::Done:
        break;
    }
    parents.keep();
    summary.coversMissing = warnOfMissingCovers(films, package, options);
    return Success;
}
