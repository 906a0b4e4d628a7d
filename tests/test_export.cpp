// SPDX-License-Identifier: GPL-3.0-or-later
// The export core of src/export, called directly as the window's export calls it.

#include "catalogue/CatalogueText.h"
#include "export/ExportFiles.h"

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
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

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void writeReplacesWholeAndKeepsMode();
    void writeRefusesFolderAndNamesReason();
    void stagedFileIsRemovedUnlessCommitted();
    void copyReportsProgressAndCancels();
    void copyRefusesDestinationInsideSource();
    void makeFolderPathNamesReason();
    void destinationCheck();
    void missingCovers();
};

void TestExport::writeReplacesWholeAndKeepsMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("index.html");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString error;
    QVERIFY(WriteTextFile(path, QStringLiteral("nouvelle page é"), &error));
    QCOMPARE(readFile(path), QByteArray("nouvelle page \xc3\xa9"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0640);
    QCOMPARE(entriesOf(dir.path()), QStringList{"index.html"});
}

void TestExport::writeRefusesFolderAndNamesReason()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("index.html")));
    ExportError error;
    QVERIFY(!WriteBytesFile(dir.filePath("index.html"), "x", &error));
    QCOMPARE(error.kind, ExportError::IsFolder);
    QCOMPARE(error.text(), dir.filePath("index.html") + ": is a folder");
    QVERIFY(!WriteBytesFile(dir.filePath("missing/index.html"), "x", &error));
    QCOMPARE(error.kind, ExportError::System);
    QCOMPARE(error.errorNumber, ENOENT);
    QCOMPARE(error.text(), dir.filePath("missing/index.html") + ": No such file or directory");
    QCOMPARE(entriesOf(dir.path()), QStringList{"index.html"});
}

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
        QCOMPARE(readFile(path), QByteArray("old"));
    }
    QCOMPARE(entriesOf(dir.path()), QStringList{"mef_films.css"});
    StagedFile staged;
    QVERIFY(staged.write(path, "new", &error));
    QVERIFY(staged.commit(&error));
    QCOMPARE(readFile(path), QByteArray("new"));
    QCOMPARE(entriesOf(dir.path()), QStringList{"mef_films.css"});
}

void TestExport::copyReportsProgressAndCancels()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Filmstash.fsdb/Jaquettes");
    QVERIFY(QDir().mkpath(source + "/sub"));
    QVERIFY(writeFile(source + "/a.jpg", QByteArray(300000, 'a')));
    QVERIFY(writeFile(source + "/sub/b.jpg", QByteArray(100, 'b')));
    QVERIFY(QFile::link(source + "/a.jpg", source + "/link.jpg"));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(writeFile(out + "/Jaquettes/old.jpg", "old"));

    // Cancelled half-way: the older copy stays and nothing hidden is left.
    const CoversCopyResult cancelled =
        CopyCoversFolder(source, out, [](qint64 done, qint64) { return done < 1000; });
    QVERIFY(!cancelled.ok);
    QVERIFY(cancelled.cancelled);
    QCOMPARE(entriesOf(out), (QStringList{"Jaquettes", "Jaquettes/old.jpg"}));

    QList<QPair<qint64, qint64>> calls;
    const CoversCopyResult copied = CopyCoversFolder(source, out, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    });
    QVERIFY2(copied.ok, qPrintable(copied.error.text()));
    QCOMPARE(copied.files, 2);
    QCOMPARE(copied.bytes, 300100);
    QCOMPARE(copied.skipped, QStringList{"link.jpg"});
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.first(), (QPair<qint64, qint64>(0, 300100)));
    QCOMPARE(calls.last(), (QPair<qint64, qint64>(300100, 300100)));
    QCOMPARE(entriesOf(out),
             (QStringList{"Jaquettes", "Jaquettes/a.jpg", "Jaquettes/sub", "Jaquettes/sub/b.jpg"}));
    QCOMPARE(SkippedEntriesWarning(copied.skipped, source),
             "1 link or special file in " + source + " was not copied: \"link.jpg\"");
}

void TestExport::copyRefusesDestinationInsideSource()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Jaquettes");
    QVERIFY(QDir().mkpath(source + "/site"));
    QVERIFY(writeFile(source + "/a.jpg", "a"));
    const CoversCopyResult result = CopyCoversFolder(source, source + "/site");
    QVERIFY(!result.ok);
    QCOMPARE(result.error.kind, ExportError::DestinationInsideCovers);
    QCOMPARE(entriesOf(source), (QStringList{"a.jpg", "site"}));
    // Into the folder that holds it: nothing to do.
    const CoversCopyResult same = CopyCoversFolder(source, dir.path());
    QVERIFY(same.ok);
    QCOMPARE(entriesOf(source), (QStringList{"a.jpg", "site"}));
}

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
    QCOMPARE(error.kind, ExportError::DestinationInsideCovers);
    // The catalogue lies inside the covers folder that the copy would replace.
    const QString outer = dir.filePath("out");
    QVERIFY(QDir().mkpath(outer + "/Jaquettes"));
    QVERIFY(QDir().rename(package, outer + "/Jaquettes/Filmstash.fsdb"));
    QVERIFY(!CheckExportDestination(outer, outer + "/Jaquettes/Filmstash.fsdb", true, &error));
    QVERIFY(CheckExportDestination(outer, outer + "/Jaquettes/Filmstash.fsdb", false, &error));
}

void TestExport::missingCovers()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.jpg"), "a"));
    QVERIFY(QDir().mkpath(dir.filePath("folder.jpg")));
    // A link is skipped by the copy, so the site would miss that cover.
    QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));
    FilmList films;
    const QStringList titles{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    const QStringList covers{"a.jpg", "", "missing.jpg", "folder.jpg", "x", "y", "a.jpg", "z", "link.jpg"};
    for (int i = 0; i < titles.size(); ++i) {
        films.NomFilm << titles[i];
        films.NoJacquet << covers[i];
        films.MediaFilm << QString();
        films.DureeFilm << QString();
    }
    films.NbFilms = qint32(titles.size());
    const MissingCovers missing = CountMissingCovers(films, dir.path());
    QCOMPARE(missing.count, 7);
    QCOMPARE(missing.firstTitles, (QStringList{"B", "C", "D", "E", "F"}));
    QCOMPARE(MissingCoversWarning(missing, dir.path()),
             "7 films have no cover file in " + dir.path() + ": \"B\", \"C\", \"D\", \"E\", \"F\", …");
    QCOMPARE(MissingCoversWarning({}, dir.path()), QString());
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
