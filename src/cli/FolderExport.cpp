// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's publishing into a folder. Exports into one folder take turns on its lock;
// everything is staged first and put in place by one commit, so that a failure leaves every
// older file and the older covers as they were.

#include "cli/FolderExport.h"

#include "catalogue/CatalogueText.h"
#include "cli/StopSignals.h"
#include "export/ExportFiles.h"
#include "pages/PageGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <thread>

namespace
{

// Creates the folder when missing and takes its lock, waiting for another export as long as
// the options allow. created tells whether this run made the folder.
bool lockFolder(const Options& options, ExportFolderLock& lock, bool& created, ExportError& error)
{
    const QString& folder = options.outputDir;
    bool told = false;
    const auto tellWaiting = [&] {
        if (!told)
            printError(QStringLiteral("waiting for another export into %1 to end")
                           .arg(QDir::toNativeSeparators(folder)));
        told = true;
    };
    // A run that created the folder and failed removes it while this one waits: it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool madeNow = false;
        if (!MakeFolderPath(folder, &error, &madeNow))
            return false;
        created = created || madeNow;
        if (lock.acquire(folder, options.waitSeconds, &error, tellWaiting, &StopSignals::caught))
            return true;
        if (error.kind != ExportError::System || error.errorNumber != ENOENT)
            return false;
    }
    return false;
}

// The three files, built and written at once (the two pages each on its own core), streamed in
// chunks so that no page lies whole in memory.
bool stagePages(const FilmList& films, const Options& options, const QString& tag, StagedFile (&staged)[3])
{
    const QDir dir(options.outputDir);
    const struct {
        QString name;
        qint16 selector;
    } files[] = {
        {StyleSheetFileName, PageStyleSheet}, {TablePageFileName, PageTable}, {ListPageFileName, PageList}};
    ExportError errors[3];
    bool written[3] = {};
    const auto writeOne = [&](int i) {
        ExportError& failure = errors[i];
        StagedFile& file = staged[i];
        written[i] = file.begin(dir.filePath(files[i].name), &failure, tag) &&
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
            printError(errors[i].text());
            return false;
        }
    }
    return true;
}

} // namespace

void warnOfMissingCovers(const FilmList& films, const QString& package)
{
    const QString covers = QDir(package).filePath(CoversFolderName);
    printWarning(MissingCoversWarning(CountMissingCovers(films, covers), covers));
}

int writeToFolder(const FilmList& films, const Options& options, const QString& package)
{
    const QString folder = options.outputDir;
    const QString covers = QDir(package).filePath(CoversFolderName);
    ExportError error;
    // Checked before the folder is made, and again once the folder is this run's alone.
    if (!CheckExportDestination(folder, package, options.covers, &error)) {
        printError(error.text());
        return OutputUnwritable;
    }
    const StopSignals stopSignals;
    ExportFolderLock lock;
    bool created = false;
    const auto failed = [&](const QString& text) {
        if (!text.isEmpty())
            printError(text);
        if (created)
            lock.removeFolderIfEmpty();
        return OutputUnwritable;
    };
    if (!lockFolder(options, lock, created, error)) {
        if (StopSignals::caught()) {
            failed(QString());
            StopSignals::endBySignal();
        }
        return failed(error.text());
    }
    if (!CheckExportDestination(folder, package, options.covers, &error))
        return failed(error.text());
    QStringList mended;
    const bool recovered = RecoverExportFolder(folder, &mended, &error);
    for (const QString& line : mended)
        printWarning(line);
    if (!recovered)
        return failed(error.text());

    const QString tag = NewExportTag();
    bool interrupted = false;
    {
        StagedFile staged[3];
        if (!stagePages(films, options, tag, staged))
            return failed(QString());
        StagedCovers stagedCovers;
        CoversCopyResult copy;
        const bool withCovers = options.covers && QFileInfo(covers).isDir();
        if (options.covers && !withCovers)
            printWarning(QStringLiteral("%1: no covers folder; the pages were written without covers")
                             .arg(QDir::toNativeSeparators(covers)));
        if (withCovers && !StopSignals::caught()) {
            copy = stagedCovers.prepare(
                covers, folder, [](qint64, qint64) { return !StopSignals::caught(); }, tag);
            if (!copy.ok && !copy.cancelled)
                return failed(copy.error.text());
        }
        interrupted = StopSignals::caught();
        if (!interrupted) {
            // From here on a signal no longer stops the export: it finishes the renames.
            ExportCommit commit(folder, tag);
            if (!commit.run(withCovers ? &stagedCovers : nullptr, {&staged[0], &staged[1], &staged[2]},
                            &error))
                return failed(error.text());
            printWarning(commit.warning());
            printWarning(SkippedEntriesWarning(copy.skipped, covers));
        }
    }
    if (interrupted) {
        failed(QString());
        StopSignals::endBySignal();
    }
    warnOfMissingCovers(films, package);
    return Success;
}
