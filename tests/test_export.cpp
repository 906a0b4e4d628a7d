// SPDX-License-Identifier: GPL-3.0-or-later
// The export core of src/core/export, called directly as the window's export calls it.

#include "core/catalogue/CatalogueText.h"
#include "core/export/ExportFiles.h"
#include "core/export/SvgCover.h"

#include "CoverReplacement.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>

namespace
{

QStringList entriesOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

} // namespace

Q_DECLARE_METATYPE(CoverCopyMethod)

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void writeReplacesWholeAndKeepsMode();
    void writeRefusesFolderAndNamesReason();
    void stagedFileIsRemovedUnlessCommitted();
    void copyReportsProgressAndCancels();
    void copyMethodsGiveTheSameBytes_data();
    void copyMethodsGiveTheSameBytes();
    void copyReusesOnlyUnchangedCovers_data();
    void copyReusesOnlyUnchangedCovers();
    void coverChangingWhileCopied_data();
    void coverChangingWhileCopied();
    void onlyInertDrawingsAreCopied();
    void copyRefusesDestinationInsideSource();
    void makeFolderPathNamesReason();
    void destinationCheck();
    void liesWithin_data();
    void liesWithin();
    void catalogueReachedThroughLinksOrMounts_data();
    void catalogueReachedThroughLinksOrMounts();
    void missingCovers();
    void coverFoundBelowTheFolderOnly_data();
    void coverFoundBelowTheFolderOnly();
    void inertDrawings_data();
    void inertDrawings();
};

// Checks that WriteTextFile replaces the whole content of an existing file, writes the text as
// UTF-8, keeps the permission bits of the file it replaces, and leaves no other entry in the
// folder.
void TestExport::writeReplacesWholeAndKeepsMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("index.html");
    QVERIFY(writeFile(path, "old"));
    // The mode 0640 is set on purpose, so that the later check shows the bits of the replaced file
    // were carried over.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString error;
    QVERIFY(WriteTextFile(path, QStringLiteral("nouvelle page é"), &error));
    // The accented letter comes out as two UTF-8 bytes, so the text was encoded as UTF-8.
    QCOMPARE(readFile(path), QByteArray("nouvelle page \xc3\xa9"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0640);
    // Only the target is left, so the temporary file used for the write was renamed or removed.
    QCOMPARE(entriesOf(dir.path()), QStringList{"index.html"});
}

// A folder at the target path fails with IsFolder and a fixed message. A missing parent folder
// fails as System, keeps errno ENOENT, and puts the system's text after the path.
void TestExport::writeRefusesFolderAndNamesReason()
{
    QTemporaryDir dir;
    // mkpath makes a folder that carries the file's name, so the write meets a folder where it
    // expects a file.
    QVERIFY(QDir().mkpath(dir.filePath("index.html")));
    ExportError error;
    QVERIFY(!WriteBytesFile(dir.filePath("index.html"), "x", &error));
    QCOMPARE(error.kind, ExportError::IsFolder);
    QCOMPARE(error.text(), dir.filePath("index.html") + ": is a folder");
    QVERIFY(!WriteBytesFile(dir.filePath("missing/index.html"), "x", &error));
    QCOMPARE(error.kind, ExportError::System);
    QCOMPARE(error.errorNumber, ENOENT);
    QCOMPARE(error.text(), dir.filePath("missing/index.html") + ": No such file or directory");
    // Neither failed write leaves a new entry behind.
    QCOMPARE(entriesOf(dir.path()), QStringList{"index.html"});
}

// A StagedFile writes into a hidden file beside its target. Destroying it without commit removes
// that file and leaves the target alone. commit puts the new bytes in place of the target.
void TestExport::stagedFileIsRemovedUnlessCommitted()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mef_films.css");
    QVERIFY(writeFile(path, "old"));
    ExportError error;
    {
        StagedFile staged;
        QVERIFY(staged.write(path, "new", &error));
        QCOMPARE(entriesOf(dir.path()).size(), 2); // the hidden temporary file beside it
        // Until commit, the target still holds its old bytes.
        QCOMPARE(readFile(path), QByteArray("old"));
    }
    // Leaving the scope destroyed the uncommitted StagedFile, and with it the hidden file.
    QCOMPARE(entriesOf(dir.path()), QStringList{"mef_films.css"});
    StagedFile staged;
    QVERIFY(staged.write(path, "new", &error));
    QVERIFY(staged.commit(&error));
    QCOMPARE(readFile(path), QByteArray("new"));
    QCOMPARE(entriesOf(dir.path()), QStringList{"mef_films.css"});
}

// CopyCoversFolder calls its callback with (bytes done, bytes in all). Returning false cancels the
// copy and keeps the older out/Jaquettes. A full copy replaces that folder whole.
void TestExport::copyReportsProgressAndCancels()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source + "/sub"));
    // A 300000-byte cover makes sure the count passes 1000 before the copy ends, so the cancelling
    // callback below does stop it.
    QVERIFY(writeFile(source + "/a.jpg", QByteArray(300000, 'a')));
    QVERIFY(writeFile(source + "/sub/b.jpg", QByteArray(100, 'b')));
    // A symbolic link is not copied. It is reported in skipped instead.
    QVERIFY(QFile::link(source + "/a.jpg", source + "/link.jpg"));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    // old.jpg shows whether the older copy survives a cancel and is gone after a full copy.
    QVERIFY(writeFile(out + "/Jaquettes/old.jpg", "old"));

    // Cancelled half-way: the older copy stays and nothing hidden is left.
    const CoversCopyResult cancelled =
        CopyCoversFolder(source, out, [](qint64 done, qint64) { return done < 1000; });
    QVERIFY(!cancelled.ok);
    QVERIFY(cancelled.cancelled);
    // After the cancel, out holds exactly what it held before.
    QCOMPARE(entriesOf(out), (QStringList{"Jaquettes", "Jaquettes/old.jpg"}));

    QList<QPair<qint64, qint64>> calls;
    const CoversCopyResult copied = CopyCoversFolder(source, out, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    });
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    // Two files and 300000 + 100 = 300100 bytes are counted. The link adds to neither count.
    QCOMPARE(copied.files, 2);
    QCOMPARE(copied.bytes, 300100);
    QCOMPARE(copied.skipped, QStringList{"link.jpg"});
    QVERIFY(!calls.isEmpty());
    // The first call reports 0 of the full 300100, and the last reports 300100 of 300100.
    QCOMPARE(calls.first(), (QPair<qint64, qint64>(0, 300100)));
    QCOMPARE(calls.last(), (QPair<qint64, qint64>(300100, 300100)));
    // old.jpg is gone because the whole folder was replaced. The .filmstash-published record now
    // sits beside it.
    QCOMPARE(entriesOf(out), (QStringList{".filmstash-published", "Jaquettes", "Jaquettes/a.jpg",
                                          "Jaquettes/sub", "Jaquettes/sub/b.jpg"}));
    // The warning gives the count, the covers folder, and each skipped name in quotes.
    QCOMPARE(SkippedEntriesWarning(copied.skipped, source),
             "1 link or special file in " + source + " was not copied: \"link.jpg\"");
}

// The kernel's copy (a clone, or copy_file_range in chunks) and the reading and writing it falls
// back to give the same files, and both stop when asked to, even inside a large cover.
void TestExport::copyMethodsGiveTheSameBytes_data()
{
    // Q_DECLARE_METATYPE above is what lets CoverCopyMethod be a test column.
    QTest::addColumn<CoverCopyMethod>("method");
    QTest::newRow("kernel") << CoverCopyMethod::Kernel;
    QTest::newRow("read and write") << CoverCopyMethod::ReadWrite;
}

void TestExport::copyMethodsGiveTheSameBytes()
{
    QFETCH(CoverCopyMethod, method);
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source + "/sub"));
    // 9 MiB and 7 bytes spans several 4 MiB pieces and ends in a partial one.
    QByteArray large(9 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The byte pattern changes with position, so a piece written at the wrong offset would fail
    // the comparison.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919) >> 5);
    const QMap<QString, QByteArray> covers{
        {"empty.jpg", QByteArray()}, {"small.jpg", "a small cover"}, {"sub/large.jpg", large}};
    for (auto it = covers.cbegin(); it != covers.cend(); ++it)
        QVERIFY(writeFile(source + "/" + it.key(), it.value()));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));

    // StagedCovers::prepare stages the copy without publishing it. It is cancelled here through
    // the same kind of callback.
    StagedCovers stopped;
    stopped.setCopyMethod(method);
    const CoversCopyResult cancelled =
        stopped.prepare(source, out, [](qint64 done, qint64) { return done < 1000; });
    QVERIFY(cancelled.cancelled);
    // discard removes what the cancelled prepare staged, so out must then be empty.
    stopped.discard();
    QCOMPARE(entriesOf(out), QStringList());

    StagedCovers staged;
    staged.setCopyMethod(method);
    // The same tag is given to prepare and to ExportCommit, which ties the staged covers to this
    // commit.
    const QString tag = NewExportTag();
    const CoversCopyResult copied = staged.prepare(source, out, {}, tag);
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    ExportError error;
    ExportCommit commit(out, tag);
    // Run with no pages, the commit moves only the staged covers into out/Jaquettes.
    QVERIFY2(commit.run(&staged, {}, &error), qPrintable(error.text()));
    // All three covers count as files, the empty one included.
    QCOMPARE(copied.files, 3);
    for (auto it = covers.cbegin(); it != covers.cend(); ++it)
        QVERIFY2(readFile(out + "/Jaquettes/" + it.key()) == it.value(), qPrintable(it.key()));
}

// Each row gives whether b.jpg is rewritten with the same size, how, whether its time is kept,
// whether the second copy is a refresh, and how many of the two covers it should reuse.
void TestExport::copyReusesOnlyUnchangedCovers_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("keepTime");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<int>("reused");
    // Even with b.jpg keeping its size and time, the copy sees the change and reuses only a.jpg.
    QTest::newRow("same size and time, in place") << true << int(Replacement::InPlace) << true << false << 1;
    QTest::newRow("same size and time, renamed over")
        << true << int(Replacement::RenamedOver) << true << false << 1;
    QTest::newRow("same size, another time") << true << int(Replacement::InPlace) << false << false << 1;
    // With nothing changed both covers are reused, unless the refresh flag below makes the copy
    // rewrite every cover.
    QTest::newRow("nothing changed") << false << 0 << false << false << 2;
    QTest::newRow("nothing changed, refreshed") << false << 0 << false << true << 0;
}

void TestExport::copyReusesOnlyUnchangedCovers()
{
    QFETCH(bool, replaced);
    QFETCH(int, how);
    QFETCH(bool, keepTime);
    QFETCH(bool, refresh);
    QFETCH(int, reused);
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(writeFile(source + "/a.jpg", "first a") && writeFile(source + "/b.jpg", "first b"));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    // The first copy makes the older copy that the second copy compares against.
    CoversCopyResult copied = CopyCoversFolder(source, out);
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    if (replaced)
        QVERIFY(replaceKeepingSize(source + "/b.jpg", "other b", Replacement(how), keepTime));
    // The fourth argument is the refresh flag of the row.
    copied = CopyCoversFolder(source, out, {}, refresh);
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    QCOMPARE(copied.reused, reused);
    // Whatever the row, b.jpg must hold the source's current bytes, reused or not.
    QCOMPARE(readFile(out + "/Jaquettes/b.jpg"), replaced ? QByteArray("other b") : QByteArray("first b"));
    QCOMPARE(readFile(out + "/Jaquettes/a.jpg"), QByteArray("first a"));
}

// A cover rewritten (here: grown) while it is copied is copied again from its start; one that
// changes at every copy fails the copy, which leaves the older copy as it was.
void TestExport::coverChangingWhileCopied_data()
{
    // rewrites is how many copy attempts see the second half of the cover rewritten.
    QTest::addColumn<int>("rewrites");
    QTest::addColumn<bool>("ok");
    QTest::newRow("changed once") << 1 << true;
    QTest::newRow("changed twice") << 2 << true;
    // Three rewrites make every attempt see a change, so the copy gives up and says so.
    QTest::newRow("changed at every copy") << 3 << false;
}

void TestExport::coverChangingWhileCopied()
{
    QFETCH(int, rewrites);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source));
    const QString cover = source + "/a.jpg";
    // Larger than one piece of the kernel's copy (4 MiB), so that it is copied in several.
    constexpr int Half = 5000000;
    QVERIFY(writeFile(cover, QByteArray(2 * Half, '0')));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(writeFile(out + "/Jaquettes/a.jpg", "older"));
    int done = 0;
    // Called as each piece of the cover is written: after the first, the rest is rewritten.
    const CoversCopyResult copied = CopyCoversFolder(source, out, [&](qint64 bytes, qint64) {
        // Progress in (0, Half] is only reported after the first piece of an attempt. Seeing it
        // again means the copy restarted from the start. done caps the rewrites at the row's
        // count.
        if (bytes > 0 && bytes <= Half && done < rewrites) {
            ++done;
            QFile file(cover);
            // Each rewrite writes Half + done bytes from offset Half, so the file grows by one
            // byte per rewrite and its last half changes its digit.
            if (!file.open(QIODevice::ReadWrite) || !file.seek(Half) ||
                file.write(QByteArray(Half + done, char('0' + done))) != Half + done)
                return false;
        }
        return true;
    });
    // done reaching rewrites shows that each rewrite was followed by a new attempt from the start.
    QCOMPARE(done, rewrites);
    QCOMPARE(copied.ok, ok);
    if (ok) {
        // The copy that succeeds matches the cover as it was after the last rewrite.
        QCOMPARE(readFile(out + "/Jaquettes/a.jpg"), readFile(cover));
    } else {
        QCOMPARE(copied.error.text(), cover + ": the file changed each of the 3 times it was copied");
        QCOMPARE(readFile(out + "/Jaquettes/a.jpg"), QByteArray("older"));
        // The failed copy leaves no hidden staged entry and no record in out.
        QCOMPARE(entriesOf(out), (QStringList{"Jaquettes", "Jaquettes/a.jpg"}));
    }
}

// A drawing holding a script is refused, whatever the case of its .svg extension. Files not named
// as drawings are copied without being looked at.
void TestExport::onlyInertDrawingsAreCopied()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source));
    const QByteArray open = "<svg xmlns='http://www.w3.org/2000/svg'>";
    QVERIFY(writeFile(source + "/plain.svg", open + "<rect width='9' height='9'/></svg>"));
    // The extension is matched without regard to case, so .SVG is checked like .svg.
    QVERIFY(writeFile(source + "/script.SVG", open + "<script>alert(1)</script></svg>"));
    // Not named a drawing, so no browser runs it as one.
    QVERIFY(writeFile(source + "/script.jpg", open + "<script>alert(1)</script></svg>"));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const CoversCopyResult copied = CopyCoversFolder(source, out);
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    // refused lists names relative to the covers folder.
    QCOMPARE(copied.refused, QStringList{"script.SVG"});
    // The refused drawing is absent from the copy, while the same bytes under a .jpg name are
    // present.
    QCOMPARE(entriesOf(out + "/Jaquettes"), (QStringList{"plain.svg", "script.jpg"}));
    QCOMPARE(RefusedDrawingsWarning(copied.refused, source),
             "1 drawing in " + source +
                 " was not copied, as it holds a script, an event attribute, an external reference or a "
                 "foreignObject: \"script.SVG\"");
    // Its film counts among those without a cover.
    FilmList films;
    // Each of the four lists gets one entry per film, matching filmCount.
    films.titles << "A"
                 << "B";
    films.coverNames << "plain.svg"
                     << "script.SVG";
    films.media << QString() << QString();
    films.durations << QString() << QString();
    films.filmCount = 2;
    // Only B is counted as lacking a cover, because its drawing is the one refused.
    QCOMPARE(CountMissingCovers(films, source).firstTitles, QStringList{"B"});
}

// A destination inside the covers folder is refused before anything is written. A destination that
// already holds the covers folder as its Jaquettes needs no copy.
void TestExport::copyRefusesDestinationInsideSource()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Jaquettes");
    QVERIFY(QDir().mkpath(source + "/site"));
    QVERIFY(writeFile(source + "/a.jpg", "a"));
    // Copying into source/site would place the copy inside the folder being copied.
    const CoversCopyResult result = CopyCoversFolder(source, source + "/site");
    QVERIFY(!result.ok);
    QCOMPARE(result.error.kind, ExportError::DestinationInsideCovers);
    QCOMPARE(entriesOf(source), (QStringList{"a.jpg", "site"}));
    // Into the folder that holds it: nothing to do.
    const CoversCopyResult same = CopyCoversFolder(source, dir.path());
    QVERIFY(same.ok);
    QCOMPARE(entriesOf(source), (QStringList{"a.jpg", "site"}));
}

// MakeFolderPath makes every missing folder on the way. When a part of the path is a file, the
// error names that part, not the whole path.
void TestExport::makeFolderPathNamesReason()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("file"), "x"));
    ExportError error;
    QVERIFY(MakeFolderPath(dir.filePath("a/b/c"), &error));
    QVERIFY(QFileInfo(dir.filePath("a/b/c")).isDir());
    QVERIFY(!MakeFolderPath(dir.filePath("file/site"), &error));
    QCOMPARE(error.text(), dir.filePath("file") + ": Not a directory");
}

// CheckExportDestination(destination, catalogue package, covers copied?, error). The package
// itself and a folder beside it are allowed. Anywhere inside its Jaquettes is refused, existing or
// not, even when covers are not copied.
void TestExport::destinationCheck()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package + "/Jaquettes"));
    ExportError error;
    QVERIFY(CheckExportDestination(package, package, true, &error));
    QVERIFY(CheckExportDestination(dir.filePath("site"), package, true, &error));
    QVERIFY(!CheckExportDestination(package + "/Jaquettes", package, false, &error));
    QVERIFY(!CheckExportDestination(package + "/Jaquettes/new/deeper", package, true, &error));
    // The last refusal, into a folder not yet made, is DestinationInsideCovers.
    QCOMPARE(error.kind, ExportError::DestinationInsideCovers);
    // The catalogue lies inside the covers folder that the copy would replace.
    const QString outer = dir.filePath("out");
    QVERIFY(QDir().mkpath(outer + "/Jaquettes"));
    // With the package moved into out/Jaquettes, copying covers into out would replace the folder
    // that holds the catalogue.
    QVERIFY(QDir().rename(package, outer + "/Jaquettes/Filmstash.fsdb"));
    QVERIFY(!CheckExportDestination(outer, outer + "/Jaquettes/Filmstash.fsdb", true, &error));
    // Without a covers copy, out/Jaquettes is left alone, so the same destination is allowed.
    QVERIFY(CheckExportDestination(outer, outer + "/Jaquettes/Filmstash.fsdb", false, &error));
}

// An empty name, a missing file, a folder, a link and any name without a file all count as
// missing. A real file counts as present, even when two films share it.
void TestExport::missingCovers()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.jpg"), "a"));
    QVERIFY(QDir().mkpath(dir.filePath("folder.jpg")));
    // A link is skipped by the copy, so the site would miss that cover.
    QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));
    FilmList films;
    const QStringList titles{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    // Only A and G name a regular file, so 7 of the 9 films are missing.
    const QStringList covers{"a.jpg", "", "missing.jpg", "folder.jpg", "x", "y", "a.jpg", "z", "link.jpg"};
    for (int i = 0; i < titles.size(); ++i) {
        films.titles << titles[i];
        films.coverNames << covers[i];
        films.media << QString();
        films.durations << QString();
    }
    films.filmCount = qint32(titles.size());
    const MissingCovers missing = CountMissingCovers(films, dir.path());
    QCOMPARE(missing.count, 7);
    // firstTitles keeps only the first five missing titles, in film order.
    QCOMPARE(missing.firstTitles, (QStringList{"B", "C", "D", "E", "F"}));
    QCOMPARE(MissingCoversWarning(missing, dir.path()),
             "7 films have no cover file in " + dir.path() + ": \"B\", \"C\", \"D\", \"E\", \"F\", …");
    // An empty MissingCovers gives no warning at all.
    QCOMPARE(MissingCoversWarning({}, dir.path()), QString());
}

// A cover counts as present only where the copy takes it: a regular file reached through real
// folders below the covers folder. The pictures outside it are real files, so that only the way
// to them is refused.
void TestExport::coverFoundBelowTheFolderOnly_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("present");
    QTest::newRow("plain file") << "a.jpg" << true;
    QTest::newRow("in a real folder") << "sub/b.jpg" << true;
    // Dot parts and doubled slashes are ignored, so this names sub/b.jpg.
    QTest::newRow("dot and empty parts") << "./sub//b.jpg" << true;
    // ".." that stays below the covers folder is accepted.
    QTest::newRow(".. staying inside") << "sub/../a.jpg" << true;
    QTest::newRow(".. out to a real picture") << "../outside.jpg" << false;
    QTest::newRow(".. out from a sub-folder") << "sub/../../outside.jpg" << false;
    // pics is a link to a real folder outside, and the path is refused because of the link.
    QTest::newRow("through a folder link") << "pics/secret.jpg" << false;
    QTest::newRow("through a folder link deeper") << "sub/up/outside.jpg" << false;
    QTest::newRow("absolute path of a real picture") << "ROOT/outside.jpg" << false;
    QTest::newRow("a folder") << "sub" << false;
    // "sub/.." is the covers folder itself, which is a folder, not a file.
    QTest::newRow("the folder itself") << "sub/.." << false;
    // A trailing slash asks for a folder, and a.jpg is a file.
    QTest::newRow("a file asked for as a folder") << "a.jpg/" << false;
}

void TestExport::coverFoundBelowTheFolderOnly()
{
    QFETCH(QString, cover);
    QFETCH(bool, present);
    QTemporaryDir root;
    const QString covers = root.filePath("Jaquettes");
    // The tree has a real sub-folder inside the covers folder, and real pictures outside it that
    // links point to.
    QVERIFY(QDir().mkpath(covers + "/sub") && QDir().mkpath(root.filePath("Pictures")));
    QVERIFY(writeFile(covers + "/a.jpg", "a") && writeFile(covers + "/sub/b.jpg", "b"));
    QVERIFY(writeFile(root.filePath("outside.jpg"), "o") &&
            writeFile(root.filePath("Pictures/secret.jpg"), "s"));
    QVERIFY(QFile::link(root.filePath("Pictures"), covers + "/pics"));
    // sub/up leads back to the temporary root, outside the covers folder.
    QVERIFY(QFile::link(root.path(), covers + "/sub/up"));
    // ROOT is replaced here because the temporary path is only known once the folder exists.
    cover.replace("ROOT", root.path());
    FilmList films;
    films.titles << "F";
    films.coverNames << cover;
    films.media << QString();
    films.durations << QString();
    films.filmCount = 1;
    QCOMPARE(CountMissingCovers(films, covers).count, present ? 0 : 1);
}

void TestExport::inertDrawings_data()
{
    QTest::addColumn<QByteArray>("content"); // inside <svg xmlns="http://www.w3.org/2000/svg" …>
    QTest::addColumn<bool>("inert");
    // References by # to ids inside the drawing are allowed, even in a style's url() with spaces
    // and quotes.
    QTest::newRow("shapes, a gradient and a local use")
        << QByteArray("<defs><linearGradient id='g'/></defs><rect fill='url(#g)' width='9' height='9'/>"
                      "<use xlink:href='#g'/><style>rect { fill: url( '#g' ) }</style>")
        << true;
    // A raster picture held in a data: address is allowed.
    QTest::newRow("a raster picture held inside")
        << QByteArray("<image href='data:image/png;base64,iVBO'/>") << true;
    // A namespace address is only a name, not a reference, so this metadata is allowed.
    QTest::newRow("Inkscape's metadata") << QByteArray("<metadata><rdf:RDF xmlns:rdf='http://www.w3.org/1999/"
                                                       "02/22-rdf-syntax-ns#'/></metadata>")
                                         << true;
    QTest::newRow("script") << QByteArray("<script>alert(1)</script>") << false;
    QTest::newRow("script in capitals") << QByteArray("<SCRIPT>alert(1)</SCRIPT>") << false;
    QTest::newRow("event attribute") << QByteArray("<rect onload='alert(1)'/>") << false;
    // Event attributes are found whatever their case.
    QTest::newRow("event attribute in capitals") << QByteArray("<rect ONclick='alert(1)'/>") << false;
    QTest::newRow("foreignObject") << QByteArray("<foreignObject><p>page</p></foreignObject>") << false;
    QTest::newRow("web page element") << QByteArray("<h:iframe xmlns:h='http://www.w3.org/1999/xhtml' "
                                                    "src='page.html'/>")
                                      << false;
    QTest::newRow("picture on the disk") << QByteArray("<image href='/home/ana/secret.jpg'/>") << false;
    QTest::newRow("picture on the web") << QByteArray("<image xlink:href='https://x.test/p.png'/>") << false;
    // A drawing held inside a data: address is refused, not checked in turn.
    QTest::newRow("drawing held inside") << QByteArray("<image href='data:image/svg+xml,<svg/>'/>") << false;
    QTest::newRow("link to a script")
        << QByteArray("<a xlink:href='java\tscript:alert(1)'><rect width='9' height='9'/></a>") << false;
    QTest::newRow("animation setting a link")
        << QByteArray("<a><set attributeName='href' to='javascript:alert(1)'/></a>") << false;
    QTest::newRow("style fetching") << QByteArray("<style>@import 'https://x.test/a.css';</style>") << false;
    QTest::newRow("style attribute fetching")
        << QByteArray("<rect style='fill:url(https://x.test/f#a)'/>") << false;
    // A drawing that is not well-formed XML is refused.
    QTest::newRow("not well-formed") << QByteArray("<rect>") << false;
}

void TestExport::inertDrawings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, inert);
    // Both namespaces are declared so that the xlink: prefixes in the rows resolve.
    const QByteArray svg = "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' "
                           "xmlns:xlink='http://www.w3.org/1999/xlink'>" +
                           content + "</svg>\n";
    QString why;
    QCOMPARE(IsInertDrawing(svg, &why), inert);
    // why is filled exactly when the drawing is refused.
    QCOMPARE(why.isEmpty(), inert);
    // What comes before the drawing may change it too: entities, a transforming style sheet, or
    // a compressed text that cannot be read here.
    const QByteArray body = svg.mid(svg.indexOf("<svg"));
    QVERIFY(!IsInertDrawing("<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + body));
    QVERIFY(!IsInertDrawing("<?xml-stylesheet type='text/xsl' href='x.xsl'?>" + body));
    // The length is given because the bytes hold a zero, which would end a C string early.
    QVERIFY(!IsInertDrawing(QByteArray("\x1f\x8b\x08\0", 4) + body));
}

// Paths in the rows are relative to the temporary folder, and liesWithin joins them to it.
void TestExport::liesWithin_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("within");
    QTest::newRow("the folder itself") << "pkg/Jaquettes"
                                       << "pkg/Jaquettes" << true;
    QTest::newRow("inside") << "pkg/Jaquettes/a.jpg"
                            << "pkg/Jaquettes" << true;
    // A path not yet made still counts as inside when its existing part lies within the folder.
    QTest::newRow("not yet made, inside") << "pkg/Jaquettes/new/deeper"
                                          << "pkg/Jaquettes" << true;
    // Sharing the text Jaquettes as a prefix does not make Jaquettes2 lie within Jaquettes.
    QTest::newRow("sibling sharing a prefix") << "pkg/Jaquettes2"
                                              << "pkg/Jaquettes" << false;
    QTest::newRow("package sharing a prefix") << "Filmstash.fsdb2/DVD.plist"
                                              << "Filmstash.fsdb" << false;
    // link points to pkg/Jaquettes, so a path through it counts as inside.
    QTest::newRow("through a link") << "link/a.jpg"
                                    << "pkg/Jaquettes" << true;
    // A parent does not lie within its own child.
    QTest::newRow("the parent") << "pkg"
                                << "pkg/Jaquettes" << false;
}

void TestExport::liesWithin()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, within);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("pkg/Jaquettes")));
    QVERIFY(QDir().mkpath(dir.filePath("pkg/Jaquettes2")));
    QVERIFY(QDir().mkpath(dir.filePath("Filmstash.fsdb")));
    QVERIFY(QDir().mkpath(dir.filePath("Filmstash.fsdb2")));
    QVERIFY(writeFile(dir.filePath("pkg/Jaquettes/a.jpg"), "a"));
    QVERIFY(QFile::link(dir.filePath("pkg/Jaquettes"), dir.filePath("link")));
    QCOMPARE(LiesWithin(dir.filePath(path), dir.filePath(folder)), within);
}

// Each row gives how the catalogue is made to reach the site, whether covers are copied, and the
// ExportError kind expected, or None when allowed.
void TestExport::catalogueReachedThroughLinksOrMounts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("withCovers");
    QTest::addColumn<int>("kind");
    QTest::newRow("catalogue file a link into site/Jaquettes")
        << "plist link" << true << int(ExportError::ReplacesCatalogue);
    // When no covers are copied, site/Jaquettes is kept, so the linked catalogue file is not
    // replaced.
    QTest::newRow("the same, covers not copied") << "plist link" << false << int(ExportError::None);
    // The site's page would be written over the file the catalogue's link leads to.
    QTest::newRow("catalogue file a link to site/index.html")
        << "page link" << false << int(ExportError::ReplacesCatalogue);
    // Mounting the site onto the package's covers folder makes the site reachable inside the
    // covers folder.
    QTest::newRow("covers folder a bind mount of the site")
        << "bind" << true << int(ExportError::DestinationInsideCovers);
    // Mounting the package onto site/Jaquettes puts the catalogue inside the folder a covers copy
    // replaces.
    QTest::newRow("package bind-mounted inside site/Jaquettes")
        << "bind package" << true << int(ExportError::ReplacesCatalogue);
}

// The catalogue is compared as files, whatever path leads to them.
void TestExport::catalogueReachedThroughLinksOrMounts()
{
    QFETCH(QString, setup);
    QFETCH(bool, withCovers);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(package + "/Jaquettes"));
    QVERIFY(QDir().mkpath(site + "/Jaquettes"));
    QString mounted;
    if (setup == "plist link" || setup == "page link") {
        const QString target = setup == "plist link" ? site + "/Jaquettes/DVD.plist" : site + "/index.html";
        QVERIFY(writeFile(target, "<plist/>"));
        // The package's DVD.plist becomes a link to the file inside the site.
        QVERIFY(QFile::link(target, package + "/DVD.plist"));
    } else {
        QVERIFY(writeFile(package + "/DVD.plist", "<plist/>"));
        const QString from = setup == "bind" ? site : package;
        mounted = setup == "bind" ? package + "/Jaquettes" : site + "/Jaquettes";
        // A bind mount needs privileges, so the row is skipped when the call fails.
        if (::mount(QFile::encodeName(from).constData(), QFile::encodeName(mounted).constData(), nullptr,
                    MS_BIND, nullptr) != 0)
            QSKIP("bind mounts need privileges this run does not have");
    }
    ExportError error;
    // The check runs while the mount is in place.
    const bool allowed = CheckExportDestination(site, package, withCovers, &error);
    // The mount is removed before the QCOMPARE lines, since a failed QCOMPARE returns from the
    // test early. MNT_DETACH removes it even if it is still in use.
    if (!mounted.isEmpty())
        ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    // allowed is expected exactly when the kind is None.
    QCOMPARE(allowed, kind == ExportError::None);
    QCOMPARE(int(error.kind), kind);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
