// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export --gallery run as a separate process: with and without --output, wrong
// uses, refused folders, a termination during the work and a folder held by another run.

#include "CatalogueFixture.h"
#include "GalleryImages.h"
#include "TestFiles.h"
#include "gallery/GalleryThumbnails.h"

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestGalleryTool : public QObject
{
    Q_OBJECT

private slots:
    void tool_data();
    void tool();
    void toolInterrupted();
    void toolWaitsForTheFolder();
    void pageSpeaksTheUsersLanguage_data();
    void pageSpeaksTheUsersLanguage();
    void drawnCoverGetsAThumbnail();
};

void TestGalleryTool::tool_data()
{
    // In the arguments, CAT is the catalogue, GAL the gallery folder, LINK a link to it, OUT the
    // classic pages' folder and COVERS the catalogue's covers folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("gallery");    // a new gallery is in GAL
    QTest::addColumn<bool>("classic");    // the classic pages are in OUT
    QTest::addColumn<QString>("message"); // in standard error
    const auto args = [](const char* text) { return QString::fromLatin1(text).split(u' '); };
    QTest::newRow("gallery alone") << args("--gallery GAL CAT") << 0 << true << false
                                   << QStringLiteral("1 film of the gallery has no usable cover");
    QTest::newRow("with the classic pages")
        << args("--output OUT --gallery GAL CAT") << 0 << true << true
        << QStringLiteral("Jaquettes/bad.jpg: Unsupported image format; its film is shown without a cover");
    QTest::newRow("one folder for both") << args("--output GAL --gallery GAL CAT") << 2 << false << false
                                         << QStringLiteral("two different folders");
    QTest::newRow("one folder through a link") << args("--output LINK --gallery GAL CAT") << 2 << false
                                               << false << QStringLiteral("two different folders");
    QTest::newRow("pages in the thumbnails")
        << args("--output GAL/thumbs/site --gallery GAL CAT") << 2 << false << false
        << QStringLiteral("may not lie in the gallery's thumbs");
    QTest::newRow("gallery in the covers copy")
        << args("--output OUT --gallery OUT/Jaquettes/g CAT") << 2 << false << false
        << QStringLiteral("pages' Jaquettes folder");
    QTest::newRow("with --page") << args("--page list --gallery GAL CAT") << 2 << false << false
                                 << QStringLiteral("--page and --gallery");
    QTest::newRow("no folder") << QStringList{QStringLiteral("--gallery="), QStringLiteral("CAT")} << 2
                               << false << false << QStringLiteral("--gallery needs a folder");
    QTest::newRow("inside the covers")
        << args("--gallery COVERS/g CAT") << 3 << false << false << QStringLiteral("covers folder");
    QTest::newRow("classic pages fail") << args("--output COVERS/site --gallery GAL CAT") << 3 << false
                                        << false << QStringLiteral("covers folder");
    QTest::newRow("no catalogue") << args("--gallery GAL CAT/nothing") << 1 << false << false
                                  << QStringLiteral("cannot read the catalogue");
}

void TestGalleryTool::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, gallery);
    QFETCH(bool, classic);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QList<FixtureFilm> films = {
        {QStringLiteral("Le Cercle rouge"), QStringLiteral("A0042.jpg"), QStringLiteral("DVD"),
         QStringLiteral("140")},
        {QStringLiteral("Broken"), QStringLiteral("Abad.jpg"), QStringLiteral("DVD"), QStringLiteral("90")},
    };
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    QVERIFY(
        writeFile(package + QStringLiteral("/Jaquettes/0042.jpg"), encoded(halves(QSize(600, 850)), "JPEG")));
    QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/bad.jpg"), "no picture"));
    // An older gallery, which a failed run leaves as it was.
    const QString galleryFolder = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(galleryFolder));
    QVERIFY(writeFile(galleryFolder + QStringLiteral("/index.html"), "older"));
    QVERIFY(QFile::link(galleryFolder, dir.filePath(QStringLiteral("link"))));
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("LINK"), dir.filePath(QStringLiteral("link")));
        argument.replace(QStringLiteral("COVERS"), package + QStringLiteral("/Jaquettes"));
        argument.replace(QStringLiteral("CAT"), package);
        argument.replace(QStringLiteral("GAL"), galleryFolder);
        argument.replace(QStringLiteral("OUT"), dir.filePath(QStringLiteral("site")));
    }
    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), arguments);
    QVERIFY(tool.waitForFinished(30000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == status, qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    const QByteArray page = readFile(galleryFolder + QStringLiteral("/index.html"));
    QCOMPARE(page != "older", gallery);
    if (gallery) {
        QVERIFY(page.contains("<html"));
        QCOMPARE(QImageReader(galleryFolder + QStringLiteral("/thumbs/") +
                              GalleryThumbName(QStringLiteral("0042.jpg")))
                     .size(),
                 QSize(395, 560));
    }
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("site/indexL.html"))), classic);
    QCOMPARE(QDir(package + QStringLiteral("/Jaquettes"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("0042.jpg"), QStringLiteral("bad.jpg")}));
}

// A termination while the thumbnails are made: the tool ends by the signal, the older gallery
// stays whole and nothing hidden is left.
void TestGalleryTool::toolInterrupted()
{
    QTemporaryDir dir;
    QList<FixtureFilm> films;
    for (int i = 0; i < 160; ++i)
        films << FixtureFilm{QStringLiteral("Film %1").arg(i), QStringLiteral("Ac%1.jpg").arg(i), QString(),
                             QString()};
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    const QByteArray cover = encoded(halves(QSize(1200, 1700)), "JPEG");
    for (int i = 0; i < films.size(); ++i)
        QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/c%1.jpg").arg(i), cover));
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(gallery + QStringLiteral("/thumbs")));
    QVERIFY(writeFile(gallery + QStringLiteral("/index.html"), "older"));
    QVERIFY(writeFile(gallery + QStringLiteral("/thumbs/old.jpg"), "older thumbnail"));

    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForStarted());
    // Once the staged thumbnails folder is there, the work is under way.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(gallery).entryList({QStringLiteral(".thumbs.new-*")}, QDir::Dirs | QDir::Hidden).isEmpty(),
        20000);
    ::kill(pid_t(tool.processId()), SIGTERM);
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit); // ended by the signal
    QCOMPARE(readFile(gallery + QStringLiteral("/index.html")), QByteArray("older"));
    QCOMPARE(QDir(gallery + QStringLiteral("/thumbs")).entryList(QDir::Files),
             QStringList(QStringLiteral("old.jpg")));
    QCOMPARE(QDir(gallery).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("index.html"), QStringLiteral("thumbs")}));
    QCOMPARE(hiddenIn(gallery), QStringList());
}

// Publications and exports into one folder take turns: while another one holds the folder, the
// tool says it waits, then gives up with status 3 and the older gallery as it was.
void TestGalleryTool::toolWaitsForTheFolder()
{
    QTemporaryDir dir;
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(Films2));
    QVERIFY(!package.isEmpty());
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(gallery));
    QVERIFY(writeFile(gallery + QStringLiteral("/index.html"), "older"));
    ExportFolderLock other;
    ExportError error;
    QVERIFY(other.tryAcquire(gallery, &error));

    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--wait"), QStringLiteral("0.3"),
                                                       QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(20000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 3);
    QVERIFY2(err.contains(QStringLiteral("waiting for another publication into ")), qPrintable(err));
    QVERIFY2(err.contains(gallery + QStringLiteral(": another export")), qPrintable(err));
    QCOMPARE(readFile(gallery + QStringLiteral("/index.html")), QByteArray("older"));
    QCOMPARE(hiddenIn(gallery), QStringList());
}

void TestGalleryTool::pageSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "en_GB.UTF-8"
                             << "en"
                             << "en";
    QTest::newRow("French") << "fr_FR.UTF-8"
                            << "fr"
                            << "fr";
    QTest::newRow("no language, as under cron") << "C"
                                                << ""
                                                << "fr";
    QTest::newRow("German first, then English") << "de_DE.UTF-8"
                                                << "de:en"
                                                << "fr";
}

// The page's language is the program's: English for English-speaking users, French otherwise.
void TestGalleryTool::pageSpeaksTheUsersLanguage()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QTemporaryDir dir;
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(Films2));
    QVERIFY(!package.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), lcAll);
    environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray page = readFile(gallery + QStringLiteral("/index.html"));
    QVERIFY2(page.contains("<html lang=\"" + lang.toLatin1() + "\""), page.left(300).constData());
}

// A cover drawn as SVG (text included, which needs the desktop's fonts) becomes a thumbnail of
// its drawn size, as the window makes it, wherever Qt's SVG plugin is installed.
void TestGalleryTool::drawnCoverGetsAThumbnail()
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("Qt's SVG image plugin (libqt6svg6) is not installed");
    QTemporaryDir dir;
    const QList<FixtureFilm> films = {{QStringLiteral("Le Samouraï"), QStringLiteral("A0007.svg"),
                                       QStringLiteral("DVD"), QStringLiteral("105")}};
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    QVERIFY(
        writeFile(package + QStringLiteral("/Jaquettes/0007.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"425\">"
                  "<rect width=\"300\" height=\"425\" fill=\"#203040\"/>"
                  "<text x=\"20\" y=\"60\" font-size=\"32\" fill=\"white\">Le Samoura\xc3\xaf</text></svg>"));
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(20000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == 0, qPrintable(err));
    // The tool turns drawings away when it has no graphical application to draw their text with;
    // lifting that needs the tool to run one (offscreen), which its own code does not do yet.
    QEXPECT_FAIL("", "the export tool does not make thumbnails of drawings yet", Abort);
    QVERIFY2(!err.contains(QStringLiteral("no usable cover")), qPrintable(err));
    QImageReader thumbnail(gallery + QStringLiteral("/thumbs/") +
                           GalleryThumbName(QStringLiteral("0007.svg")));
    QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
    QCOMPARE(thumbnail.size(), QSize(300, 425));
}

QTEST_GUILESS_MAIN(TestGalleryTool)
#include "test_gallery_tool.moc"
