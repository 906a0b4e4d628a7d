// SPDX-License-Identifier: GPL-3.0-or-later
// The export's commit, its mending of a folder after a kill, the folder lock and the reuse of
// unchanged covers, called directly as the export tool calls them.

#include "core/catalogue/CatalogueText.h"
#include "core/export/ExportFiles.h"
#include "core/export/ExportPosix.h"

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const QStringList CoverNames{"1.jpg", "2.jpg", "3.jpg"};
const QStringList PageNames{StyleSheetFileName, TablePageFileName, ListPageFileName};

// A covers folder whose every cover says which catalogue it belongs to.
QString makeCovers(const QTemporaryDir& dir, const QString& catalogue)
{
    const QString covers = dir.filePath(catalogue + "/Jaquettes");
    QDir().mkpath(covers);
    // Covers of the same size are told apart by their time, as an export tells them.
    const struct timeval times[2] = {{0, 0}, {1000000000 + catalogue.at(0).unicode() * 1000, 0}};
    for (const QString& name : CoverNames) {
        writeFile(covers + "/" + name, (catalogue + " cover " + name).toUtf8());
        ::utimes(QFile::encodeName(covers + "/" + name).constData(), times);
    }
    return covers;
}

// Stages catalogue's pages and covers into folder as the tool does (the pages in the folder
// held open as folderFd, when given).
bool stage(const QString& folder, const QString& covers, const QString& catalogue, const QString& tag,
           StagedFile (&pages)[3], StagedCovers& staged, int folderFd = -1)
{
    ExportError error;
    for (int i = 0; i < 3; ++i) {
        if (!pages[i].begin(QDir(folder).filePath(PageNames[i]), &error, tag, folderFd))
            return false;
        const QByteArray text = (catalogue + " page " + PageNames[i]).toUtf8();
        if (!pages[i].append(text.constData(), text.size(), &error) || !pages[i].finish(&error))
            return false;
    }
    return staged.prepare(covers, folder, {}, tag).ok;
}

// Publishes catalogue's pages and covers into folder as the tool does: mend, stage, commit.
bool publish(const QString& folder, const QString& covers, const QString& catalogue,
             QString* warning = nullptr)
{
    ExportError error;
    if (!RecoverExportFolder(folder, nullptr, &error))
        return false;
    const QString tag = NewExportTag();
    StagedFile pages[3];
    StagedCovers staged;
    if (!stage(folder, covers, catalogue, tag, pages, staged))
        return false;
    ExportCommit commit(folder, tag);
    const bool ok = commit.run(&staged, {&pages[0], &pages[1], &pages[2]}, &error);
    if (warning)
        *warning = commit.warning();
    return ok;
}

// Which catalogue each published item comes from ("A", "B"), "-" when missing, "?" when mixed.
QString originOf(const QString& path, bool folder)
{
    QSet<QString> origins;
    const QStringList files = folder ? CoverNames : QStringList{QString()};
    for (const QString& name : files) {
        const QByteArray content = readFile(folder ? path + "/" + name : path);
        origins << (content == "<unreadable>" ? QStringLiteral("-")
                                              : QString::fromUtf8(content).section(' ', 0, 0));
    }
    return origins.size() == 1 ? *origins.begin() : QStringLiteral("?");
}

// The folder in one line: covers, then the three pages, then the hidden entries left (the
// record of the covers folder it published stays for good).
QString stateOf(const QString& folder)
{
    QStringList parts{originOf(folder + "/Jaquettes", true)};
    for (const QString& name : PageNames)
        parts << originOf(QDir(folder).filePath(name), false);
    QStringList hidden = QDir(folder).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    hidden = hidden.filter(QRegularExpression("^\\.(?!filmstash-published$)"));
    return parts.join(' ') + (hidden.isEmpty() ? QString() : " +" + QString::number(hidden.size()));
}

int stopAtStep = 0;

bool stopProcessAt(int step)
{
    if (step == stopAtStep)
        ::_exit(0); // as a kill would: no clean-up at all
    return true;
}

bool failAt(int step)
{
    return step != stopAtStep;
}

qint64 inodeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

} // namespace

Q_DECLARE_METATYPE(ExportFolderLock::LockPlace)

class TestExportCommit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void faultAtEveryStep_data();
    void faultAtEveryStep();
    void commitSyncsFolderAfterRenames_data();
    void commitSyncsFolderAfterRenames();
    void hiddenOlderCopyIsPutBack_data();
    void hiddenOlderCopyIsPutBack();
    void olderCopyNotRemovedIsTold();
    void folderSwitchedDuringTheExport_data();
    void folderSwitchedDuringTheExport();
    void republishReusesUnchangedCovers();
    void lockMakesExportsTakeTurns_data();
    void lockMakesExportsTakeTurns();
};

void TestExportCommit::cleanup()
{
    SetCommitFaultHook(nullptr);
    SetCoversExchangeAllowed(true);
}

void TestExportCommit::faultAtEveryStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("exchange");
    // What a mended folder holds: the older export (A) when the journal was not yet written or
    // a failure before the last rename put everything older back, else the interrupted one (B),
    // finished.
    QTest::addColumn<QString>("mended");
    const int steps[] = {1, 2, 3, 4, 5, 6, 20, 21, 22};
    for (const bool exchange : {true, false}) {
        for (const bool kill : {true, false}) {
            for (const int step : steps) {
                const bool older = step == 1 || (!kill && step <= 6);
                QTest::addRow("%s %s step %d", exchange ? "swap" : "renames", kill ? "kill" : "fail", step)
                    << step << kill << exchange << (older ? "A" : "B");
            }
        }
    }
}

void TestExportCommit::faultAtEveryStep()
{
    QFETCH(int, step);
    QFETCH(bool, kill);
    QFETCH(bool, exchange);
    QFETCH(QString, mended);
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site));
    QVERIFY(publish(site, makeCovers(dir, "A"), "A"));
    QCOMPARE(stateOf(site), "A A A A");

    SetCoversExchangeAllowed(exchange);
    stopAtStep = step;
    const QString coversB = makeCovers(dir, "B");
    if (kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            SetCommitFaultHook(stopProcessAt);
            publish(site, coversB, "B");
            ::_exit(1); // the step was never reached
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        const bool reached = WEXITSTATUS(status) == 0;
        QVERIFY(reached || (exchange && step == 3)); // a swap needs no second rename
    } else {
        SetCommitFaultHook(failAt);
        QString warning;
        const bool ok = publish(site, coversB, "B", &warning);
        // A failure after the last rename (the flush included) leaves everything new in place.
        QCOMPARE(ok, step >= 20 || (exchange && step == 3));
        if (step <= 6 &&
            !(exchange && step == 3)) // undone: the folder is as it was, with nothing left behind
            QCOMPARE(stateOf(site), "A A A A");
        if (step == 20)
            QVERIFY2(warning.startsWith(
                         site + ": Input/output error; the published files may not survive a power cut"),
                     qPrintable(warning));
        if (step == 22)
            QVERIFY2(warning.startsWith("the older copy of the covers could not be removed"),
                     qPrintable(warning));
    }
    SetCommitFaultHook(nullptr);
    // Every page and the covers come from one export or the other, each whole.
    const QStringList items = stateOf(site).split(' ');
    for (const QString& item : items.mid(0, 4))
        QVERIFY2(item == "A" || item == "B" || (item == "-" && !exchange), qPrintable(stateOf(site)));

    // The next export mends first: the interrupted commit is finished or undone, nothing hidden stays.
    ExportError error;
    QStringList warnings;
    QVERIFY2(RecoverExportFolder(site, &warnings, &error), qPrintable(error.text()));
    const QString expected = QStringList(4, mended).join(' ');
    QCOMPARE(stateOf(site), (exchange && step == 3 && !kill) ? "B B B B" : expected);
    QVERIFY(publish(site, makeCovers(dir, "C"), "C"));
    QCOMPARE(stateOf(site), "C C C C");
}

void TestExportCommit::commitSyncsFolderAfterRenames_data()
{
    QTest::addColumn<int>("extraCovers");
    QTest::addColumn<int>("fileSystemSyncs");
    QTest::addColumn<int>("folderSyncs");
    // A few covers are flushed one by one with their folder; many at once with the file system.
    // The site's folder is flushed once for the journal, once after the renames.
    QTest::newRow("few covers") << 0 << 0 << 3;
    QTest::newRow("many covers") << 100 << 1 << 2;
}

void TestExportCommit::commitSyncsFolderAfterRenames()
{
    QFETCH(int, extraCovers);
    QFETCH(int, fileSystemSyncs);
    QFETCH(int, folderSyncs);
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site));
    const QString covers = makeCovers(dir, "A");
    for (int i = 0; i < extraCovers; ++i)
        QVERIFY(writeFile(covers + QStringLiteral("/x%1.jpg").arg(i), "A"));
    const exportfs::SyncCounts before = exportfs::syncCounts();
    QVERIFY(publish(site, covers, "A"));
    const exportfs::SyncCounts after = exportfs::syncCounts();
    QCOMPARE(after.fileSystems - before.fileSystems, fileSystemSyncs);
    QCOMPARE(after.folders - before.folders, folderSyncs);
}

void TestExportCommit::hiddenOlderCopyIsPutBack_data()
{
    QTest::addColumn<QString>("pictures");
    // What stays besides the folder put back: the record that it is ours, for the covers.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("covers") << "Jaquettes" << QStringList{".filmstash-published", "Jaquettes"};
    QTest::newRow("gallery's thumbnails") << "thumbs" << QStringList{"thumbs"};
}

void TestExportCommit::hiddenOlderCopyIsPutBack()
{
    QFETCH(QString, pictures);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site + "/." + pictures + ".old-0123abcd"));
    QVERIFY(writeFile(site + "/." + pictures + ".old-0123abcd/1.jpg", "older"));
    QVERIFY(QDir().mkpath(site + "/." + pictures + ".new-89abcdef")); // a copy never committed
    QStringList warnings;
    ExportError error;
    QVERIFY(RecoverExportFolder(site, &warnings, &error));
    QCOMPARE(readFile(site + "/" + pictures + "/1.jpg"), QByteArray("older"));
    QCOMPARE(QDir(site).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot), kept);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains("put back"), qPrintable(warnings.first()));
    // The covers put back are an export's own: the next export may replace them.
    const int fd = ::open(QFile::encodeName(site).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(!IsForeignCoversFolder(fd));
    ::close(fd);
    // With the folder in place, a hidden older copy is a leftover.
    QVERIFY(QDir().mkpath(site + "/." + pictures + ".old-0123abcd"));
    QVERIFY(RecoverExportFolder(site, &warnings, &error));
    QCOMPARE(QDir(site).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot), kept);
}

void TestExportCommit::olderCopyNotRemovedIsTold()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site));
    QVERIFY(publish(site, makeCovers(dir, "A"), "A"));
    stopAtStep = int(CommitStep::RemoveOlderCopy);
    SetCommitFaultHook(failAt);
    QString warning;
    QVERIFY(publish(site, makeCovers(dir, "B"), "B", &warning));
    QCOMPARE(warning.count("could not be removed"), 1);
    QVERIFY(warning.contains(site + "/.Jaquettes."));
    QCOMPARE(stateOf(site), "B B B B +1");
}

void TestExportCommit::folderSwitchedDuringTheExport_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("looked up by its path") << false;
    QTest::newRow("held open") << true;
}

// The export's folder is a link switched to another folder between the staging and the commit,
// as sites deployed through a "current" link are: a commit that holds the folder publishes into
// it; one that looks the path up finds nothing staged there and fails, never calling it done.
void TestExportCommit::folderSwitchedDuringTheExport()
{
    QFETCH(bool, held);
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    const QString site = dir.filePath("current");
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    const QString coversA = makeCovers(dir, "A");
    QVERIFY(publish(first, coversA, "A"));
    QVERIFY(publish(second, coversA, "A"));
    QVERIFY(QFile::link(first, site));
    const int firstFd = ::open(QFile::encodeName(first).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(firstFd >= 0);
    const QString tag = NewExportTag();
    StagedFile pages[3];
    StagedCovers staged;
    QVERIFY(stage(site, makeCovers(dir, "B"), "B", tag, pages, staged, held ? firstFd : -1));
    QVERIFY(QFile::remove(site) && QFile::link(second, site));
    ExportError error;
    const bool ok =
        held ? ExportCommit(firstFd, site, tag).run(&staged, {&pages[0], &pages[1], &pages[2]}, &error)
             : ExportCommit(site, tag).run(&staged, {&pages[0], &pages[1], &pages[2]}, &error);
    ::close(firstFd);
    QCOMPARE(ok, held);
    QCOMPARE(stateOf(first), held ? "B B B B" : "A A A A +4"); // the staged entries, until the next export
    QCOMPARE(stateOf(second), "A A A A");
    if (!held)
        QVERIFY2(error.text().startsWith(site + ": the folder changed while the export ran"),
                 qPrintable(error.text()));
}

void TestExportCommit::republishReusesUnchangedCovers()
{
    QTemporaryDir dir;
    const QString covers = makeCovers(dir, "A");
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site));
    CoversCopyResult first = CopyCoversFolder(covers, site);
    QVERIFY2(first.ok, qPrintable(first.error.text()));
    QCOMPARE(first.reused, 0);
    QMap<QString, qint64> inodes;
    for (const QString& name : CoverNames) {
        inodes[name] = inodeOf(site + "/Jaquettes/" + name);
        QCOMPARE(QFileInfo(site + "/Jaquettes/" + name).lastModified(),
                 QFileInfo(covers + "/" + name).lastModified());
    }
    const qint64 folderInode = inodeOf(site + "/Jaquettes");
    // Nothing changed: the older copy stays as it is.
    const CoversCopyResult same = CopyCoversFolder(covers, site);
    QVERIFY2(same.ok, qPrintable(same.error.text()));
    QCOMPARE(same.reused, 3);
    QCOMPARE(inodeOf(site + "/Jaquettes"), folderInode);
    for (const QString& name : CoverNames)
        QCOMPARE(inodeOf(site + "/Jaquettes/" + name), inodes[name]);
    // One cover changes (same size, new time): only it is written.
    QVERIFY(writeFile(covers + "/2.jpg", "A cover 9.jpg"));
    const CoversCopyResult second = CopyCoversFolder(covers, site);
    QVERIFY2(second.ok, qPrintable(second.error.text()));
    QCOMPARE(second.files, 3);
    QCOMPARE(second.reused, 2);
    QCOMPARE(inodeOf(site + "/Jaquettes/1.jpg"), inodes["1.jpg"]);
    QCOMPARE(inodeOf(site + "/Jaquettes/3.jpg"), inodes["3.jpg"]);
    QVERIFY(inodeOf(site + "/Jaquettes/2.jpg") != inodes["2.jpg"]);
    QCOMPARE(readFile(site + "/Jaquettes/2.jpg"), QByteArray("A cover 9.jpg"));
    QCOMPARE(QDir(site).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{".filmstash-published", "Jaquettes"}));
}

// The folder itself is locked, so that nothing is left in it; where a file system cannot lock a
// folder, a lock file in it is locked instead, and stays.
void TestExportCommit::lockMakesExportsTakeTurns_data()
{
    QTest::addColumn<ExportFolderLock::LockPlace>("place");
    QTest::addColumn<QStringList>("leftInTheFolder");
    QTest::newRow("folder") << ExportFolderLock::LockPlace::Folder << QStringList();
    QTest::newRow("lock file") << ExportFolderLock::LockPlace::LockFile << QStringList{ExportLockFileName};
}

void TestExportCommit::lockMakesExportsTakeTurns()
{
    QFETCH(ExportFolderLock::LockPlace, place);
    QFETCH(QStringList, leftInTheFolder);
    QTemporaryDir dir;
    ExportFolderLock first(place);
    ExportError error;
    QVERIFY(first.tryAcquire(dir.path(), &error));
    ExportFolderLock second(place);
    int told = 0;
    QVERIFY(!second.acquire(dir.path(), 0.2, &error, [&] { ++told; }));
    QCOMPARE(error.kind, ExportError::Locked);
    QCOMPARE(error.path, dir.path());
    QCOMPARE(told, 1);
    QVERIFY(error.text().startsWith(dir.path() + ": another export into this folder is still running"));
    first.release();
    QVERIFY(second.tryAcquire(dir.path(), &error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             leftInTheFolder);
    // A folder that holds nothing else counts as empty.
    QVERIFY(second.removeFolderIfEmpty());
    QVERIFY(!QFileInfo::exists(dir.path()));
}

QTEST_GUILESS_MAIN(TestExportCommit)
#include "test_export_commit.moc"
