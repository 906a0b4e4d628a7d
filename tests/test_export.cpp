// SPDX-License-Identifier: GPL-3.0-or-later
// The export core of src/core/export, called directly as the window's export calls it.

#include "core/catalogue/CatalogueText.h"
#include "core/export/ExportFiles.h"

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
    void liesWithin_data();
    void liesWithin();
    void catalogueReachedThroughLinksOrMounts_data();
    void catalogueReachedThroughLinksOrMounts();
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
    QCOMPARE(entriesOf(out), (QStringList{".filmstash-published", "Jaquettes", "Jaquettes/a.jpg",
                                          "Jaquettes/sub", "Jaquettes/sub/b.jpg"}));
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

void TestExport::liesWithin_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("within");
    QTest::newRow("the folder itself") << "pkg/Jaquettes"
                                       << "pkg/Jaquettes" << true;
    QTest::newRow("inside") << "pkg/Jaquettes/a.jpg"
                            << "pkg/Jaquettes" << true;
    QTest::newRow("not yet made, inside") << "pkg/Jaquettes/new/deeper"
                                          << "pkg/Jaquettes" << true;
    QTest::newRow("sibling sharing a prefix") << "pkg/Jaquettes2"
                                              << "pkg/Jaquettes" << false;
    QTest::newRow("package sharing a prefix") << "Filmstash.fsdb2/DVD.plist"
                                              << "Filmstash.fsdb" << false;
    QTest::newRow("through a link") << "link/a.jpg"
                                    << "pkg/Jaquettes" << true;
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

void TestExport::catalogueReachedThroughLinksOrMounts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("withCovers");
    QTest::addColumn<int>("kind");
    QTest::newRow("catalogue file a link into site/Jaquettes")
        << "plist link" << true << int(ExportError::ReplacesCatalogue);
    QTest::newRow("the same, covers not copied") << "plist link" << false << int(ExportError::None);
    QTest::newRow("catalogue file a link to site/index.html")
        << "page link" << false << int(ExportError::ReplacesCatalogue);
    QTest::newRow("covers folder a bind mount of the site")
        << "bind" << true << int(ExportError::DestinationInsideCovers);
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
        QVERIFY(QFile::link(target, package + "/DVD.plist"));
    } else {
        QVERIFY(writeFile(package + "/DVD.plist", "<plist/>"));
        const QString from = setup == "bind" ? site : package;
        mounted = setup == "bind" ? package + "/Jaquettes" : site + "/Jaquettes";
        if (::mount(QFile::encodeName(from).constData(), QFile::encodeName(mounted).constData(), nullptr,
                    MS_BIND, nullptr) != 0)
            QSKIP("bind mounts need privileges this run does not have");
    }
    ExportError error;
    const bool allowed = CheckExportDestination(site, package, withCovers, &error);
    if (!mounted.isEmpty())
        ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    QCOMPARE(allowed, kind == ExportError::None);
    QCOMPARE(int(error.kind), kind);
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
