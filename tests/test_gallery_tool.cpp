// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export --gallery run as a separate process: with and without --output, wrong
// uses, refused folders, a termination during the work and a folder held by another run.

#include "CatalogueFixture.h"
#include "CliRun.h"
#include "GalleryImages.h"
#include "GalleryPageFixture.h"
#include "TestFiles.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryThumbnails.h"

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Each test starts the export tool as a process of its own through QProcess, so exit codes,
// signals, resource limits and environment are those of a real run. QtTest runs each private slot
// as a test, and each _data slot supplies the rows that its namesake runs once per row.
class TestGalleryTool : public QObject
{
    Q_OBJECT

private slots:
    void tool_data();
    void tool();
    void toolInterrupted_data();
    void toolInterrupted();
    void toolWaitsForTheFolder();
    void failureNamesThePublishedPath();
    void olderThumbnailsNotRemovedAreTold();
    void toolOutOfMemory();
    void pageSpeaksTheUsersLanguage_data();
    void pageSpeaksTheUsersLanguage();
};

// Across these rows, status 0 goes with success, 2 with a wrong use of the options, 3 with a
// refused folder or a failed publication, and 1 with an unreadable catalogue.
void TestGalleryTool::tool_data()
{
    // In the arguments, CAT is the catalogue, GAL the gallery folder, LINK a link to it, OUT the
    // classic pages' folder and COVERS the catalogue's covers folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("gallery");    // a new gallery is in GAL
    QTest::addColumn<bool>("classic");    // the classic pages are in OUT
    QTest::addColumn<QString>("message"); // in standard error
    QTest::addColumn<QStringList>(
        "before"); // files of the user's in GAL before the run, kept unless replaced
    // The split happens on single spaces before tool() puts in the real paths, so a temporary path
    // that holds a space still stays one argument.
    const auto args = [](const char* text) { return QString::fromLatin1(text).split(u' '); };
    // Only the first film's cover decodes; the second film's file holds text. The run still
    // succeeds and names that film, whose title is written with &amp; in the catalogue and appears
    // as a plain & in the message.
    QTest::newRow("gallery alone")
        << args("--gallery GAL CAT") << 0 << true << false
        << QStringLiteral("1 film of the gallery has no usable cover in COVERS: \"Broken & co\"")
        << QStringList();
    // With --output, the classic export reports the same bad cover by its path under Jaquettes, in
    // its own wording.
    QTest::newRow("with the classic pages")
        << args("--output OUT --gallery GAL CAT") << 0 << true << true
        << QStringLiteral("Jaquettes/bad.jpg: Unsupported image format; its film is shown without a cover")
        << QStringList();
    QTest::newRow("one folder for both") << args("--output GAL --gallery GAL CAT") << 2 << false << false
                                         << QStringLiteral("two different folders") << QStringList();
    // LINK is a symbolic link to GAL, so the two folders are refused as one even though the
    // strings given differ.
    QTest::newRow("one folder through a link")
        << args("--output LINK --gallery GAL CAT") << 2 << false << false
        << QStringLiteral("two different folders") << QStringList();
    QTest::newRow("pages in the thumbnails")
        << args("--output GAL/thumbs/site --gallery GAL CAT") << 2 << false << false
        << QStringLiteral("may not lie in the gallery's thumbs") << QStringList();
    QTest::newRow("gallery in the covers copy")
        << args("--output OUT --gallery OUT/Jaquettes/g CAT") << 2 << false << false
        << QStringLiteral("pages' Jaquettes folder") << QStringList();
    QTest::newRow("with --page") << args("--page list --gallery GAL CAT") << 2 << false << false
                                 << QStringLiteral("--page and --gallery") << QStringList();
    // The = with nothing after it gives an empty folder, which is a wrong use (status 2) rather
    // than a refused folder (status 3).
    QTest::newRow("no folder") << QStringList{QStringLiteral("--gallery="), QStringLiteral("CAT")} << 2
                               << false << false << QStringLiteral("--gallery needs a folder")
                               << QStringList();
    QTest::newRow("inside the covers") << args("--gallery COVERS/g CAT") << 3 << false << false
                                       << QStringLiteral("covers folder") << QStringList();
    QTest::newRow("classic pages fail") << args("--output COVERS/site --gallery GAL CAT") << 3 << false
                                        << false << QStringLiteral("covers folder") << QStringList();
    QTest::newRow("no catalogue") << args("--gallery GAL CAT/nothing") << 1 << false << false
                                  << QStringLiteral("cannot read the catalogue") << QStringList();
    // What the folder holds and no publication of the gallery made is never replaced unasked.
    QTest::newRow("the user's thumbs folder")
        << args("--gallery GAL CAT") << 3 << false << false
        << QStringLiteral("GAL/thumbs: a folder that no publication of the gallery made; it is left as it is "
                          "(--replace-foreign replaces it")
        << QStringList{QStringLiteral("thumbs/photo.jpg")};
    // With --replace-foreign the same foreign thumbs folder gives way. The empty message asks for
    // nothing in standard error, and tool() then expects thumbs/photo.jpg to be gone.
    QTest::newRow("the user's thumbs folder replaced")
        << args("--replace-foreign --gallery GAL CAT") << 0 << true << false << QString()
        << QStringList{QStringLiteral("thumbs/photo.jpg")};
    // These two files, beside the older index.html that tool() writes, make GAL look like a
    // classic export's folder, so the run is refused with status 3.
    QTest::newRow("the classic pages in the folder")
        << args("--gallery GAL CAT") << 3 << false << false
        << QStringLiteral("GAL/index.html: the classic export's table page; the gallery would replace it "
                          "(--gallery needs a folder of its own)")
        << QStringList{QStringLiteral("indexL.html"), QStringLiteral("mef_films.css")};
}

void TestGalleryTool::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, gallery);
    QFETCH(bool, classic);
    QFETCH(QString, message);
    QFETCH(QStringList, before);
    QTemporaryDir dir;
    // Each cover file is found under Jaquettes by the catalogue name without its first character:
    // A0042.jpg is 0042.jpg and Abad.jpg is bad.jpg, written just below.
    const QList<FixtureFilm> films = {
        {QStringLiteral("Le Cercle rouge"), QStringLiteral("A0042.jpg"), QStringLiteral("DVD"),
         QStringLiteral("140")},
        {QStringLiteral("Broken &amp; co"), QStringLiteral("Abad.jpg"), QStringLiteral("DVD"),
         QStringLiteral("90")},
    };
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    // For a 600×850 cover, GalleryThumbSize gives 198×280 (the "large portrait" row of
    // forms_data), and the size of the published thumbnail is checked against that below.
    QVERIFY(
        writeFile(package + QStringLiteral("/Jaquettes/0042.jpg"), encoded(halves(QSize(600, 850)), "JPEG")));
    QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/bad.jpg"), "no picture"));
    // An older gallery, which a failed run leaves as it was.
    const QString galleryFolder = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(galleryFolder));
    // This older page shows each row whether the gallery was published: it still reads "older"
    // after the run exactly when nothing was published.
    QVERIFY(writeFile(galleryFolder + QStringLiteral("/index.html"), "older"));
    for (const QString& file : before) {
        QVERIFY(QDir(galleryFolder).mkpath(QFileInfo(file).path()));
        QVERIFY(writeFile(QDir(galleryFolder).filePath(file), "the user's"));
    }
    QVERIFY(QFile::link(galleryFolder, dir.filePath(QStringLiteral("link"))));
    // Only COVERS and GAL occur in the rows' messages, so only these two are put in here.
    message.replace(QStringLiteral("COVERS"), package + QStringLiteral("/Jaquettes"));
    message.replace(QStringLiteral("GAL"), galleryFolder);
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("LINK"), dir.filePath(QStringLiteral("link")));
        argument.replace(QStringLiteral("COVERS"), package + QStringLiteral("/Jaquettes"));
        argument.replace(QStringLiteral("CAT"), package);
        argument.replace(QStringLiteral("GAL"), galleryFolder);
        argument.replace(QStringLiteral("OUT"), dir.filePath(QStringLiteral("site")));
    }
    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), arguments);
    // The run is bounded at 30 s; on a timeout waitForFinished returns false and the test fails
    // instead of hanging.
    QVERIFY(tool.waitForFinished(30000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // A crash also leaves an exit code, so the normal exit is checked first to keep a crash from
    // passing as the expected status.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == status, qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // In every row, messages are expected in standard error only.
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    const QByteArray page = readFile(galleryFolder + QStringLiteral("/index.html"));
    QCOMPARE(page != "older", gallery);
    if (gallery) {
        QVERIFY(page.contains("<html"));
        // value(0) yields an empty name when nothing was published, so the reader then fails and
        // gives an invalid size instead of the test crashing on an empty list.
        QCOMPARE(QImageReader(galleryFolder + QStringLiteral("/thumbs/") +
                              GalleryFixture::publishedThumbs(galleryFolder).value(0))
                     .size(),
                 QSize(198, 280));
    }
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("site/indexL.html"))), classic);
    // Without JavaScript, the gallery leads to the list page published with it.
    QCOMPARE(page.contains("href=\"../site/indexL.html\""), classic);
    // The user's files under thumbs/ are gone only when a gallery was published (the
    // --replace-foreign row); the others, such as indexL.html in the refused row, stay.
    for (const QString& file : before)
        QCOMPARE(QFile::exists(QDir(galleryFolder).filePath(file)), !gallery || !file.startsWith("thumbs/"));
    // The covers folder ends with only its two covers, even in the rows that point the output or
    // the gallery into it: no staged or hidden entry is left behind.
    QCOMPARE(QDir(package + QStringLiteral("/Jaquettes"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("0042.jpg"), QStringLiteral("bad.jpg")}));
}

void TestGalleryTool::toolInterrupted_data()
{
    QTest::addColumn<bool>("withPages"); // with --output, stopped while the pages' covers are copied
    QTest::addColumn<int>("signalNumber");
    // The two rows also differ in signal: SIGTERM while only the gallery runs, and SIGINT during
    // the classic export.
    QTest::newRow("terminated while the thumbnails are made") << false << int(SIGTERM);
    QTest::newRow("interrupted during the classic export") << true << int(SIGINT);
}

// A termination or an interrupt during the work: the tool ends by the signal, the older gallery
// stays whole and nothing hidden is left, also when the gallery was staged already.
void TestGalleryTool::toolInterrupted()
{
    QFETCH(bool, withPages);
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    QList<FixtureFilm> films;
    // 160 films, each with a 1200×1700 cover, make the thumbnail work long enough for the signal
    // to land while it runs. Ac%1.jpg is found as c%1.jpg.
    for (int i = 0; i < 160; ++i)
        films << FixtureFilm{QStringLiteral("Film %1").arg(i), QStringLiteral("Ac%1.jpg").arg(i), QString(),
                             QString()};
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    const QByteArray cover = encoded(halves(QSize(1200, 1700)), "JPEG");
    for (int i = 0; i < films.size(); ++i)
        QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/c%1.jpg").arg(i), cover));
    // A big file among the covers keeps the pages' covers copy busy.
    QFile big(package + QStringLiteral("/Jaquettes/big.bin"));
    // The short-circuit opens and sizes the 256 MiB file only with pages; close() is then called
    // either way.
    QVERIFY(!withPages || (big.open(QIODevice::WriteOnly) && big.resize(256 * 1024 * 1024)));
    big.close();
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    const QString site = dir.filePath(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(gallery + QStringLiteral("/thumbs")));
    QVERIFY(writeFile(gallery + QStringLiteral("/index.html"), "older"));
    QVERIFY(writeFile(gallery + QStringLiteral("/thumbs/old.jpg"), "older thumbnail"));
    // The empty manifest and old.jpg sit in thumbs, and both must still be there, unchanged in
    // number, after the signal.
    QVERIFY(writeFile(gallery + QStringLiteral("/thumbs/") + GalleryManifestName, ""));

    QProcess tool;
    QStringList arguments{QStringLiteral("--gallery"), gallery, package};
    // --output is put in front of the gallery options and the catalogue.
    if (withPages)
        arguments = QStringList{QStringLiteral("--output"), site} + arguments;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), arguments);
    // processId() is valid only once the process has started, and kill needs it.
    QVERIFY(tool.waitForStarted());
    // Once the staged thumbnails folder (or the pages' covers copy) is there, the work is under way.
    const QString watched = withPages ? site : gallery;
    // The staged folders' names begin with a dot, so listing them needs QDir::Hidden.
    const QString staged = withPages ? QStringLiteral(".Jaquettes.new-*") : QStringLiteral(".thumbs.new-*");
    // The watch polls for up to 60 s until a staged folder appears, then sends the signal at once.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(watched).entryList({staged}, QDir::Dirs | QDir::Hidden).isEmpty(), 60000);
    ::kill(pid_t(tool.processId()), signalNumber);
    QVERIFY(tool.waitForFinished(20000));
    // QProcess reports a process ended by an uncaught signal as CrashExit. A tool that cleaned up
    // and then called exit() would fail here.
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit); // ended by the signal
    QCOMPARE(readFile(gallery + QStringLiteral("/index.html")), QByteArray("older"));
    QCOMPARE(QDir(gallery + QStringLiteral("/thumbs")).entryList(QDir::Files),
             (QStringList{GalleryManifestName, QStringLiteral("old.jpg")}));
    // Without QDir::Hidden this listing skips dot entries; hiddenIn covers those separately below.
    QCOMPARE(QDir(gallery).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("index.html"), QStringLiteral("thumbs")}));
    QCOMPARE(hiddenIn(gallery), QStringList());
    // In the row without pages, nothing is ever made at site.
    QCOMPARE(hiddenIn(site), QStringList());
}

// Publications and exports into one folder take turns: while another one holds the folder, the
// tool says it waits, then gives up with status 75 (worth retrying) and the older gallery as it was.
void TestGalleryTool::toolWaitsForTheFolder()
{
    QTemporaryDir dir;
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(Films2));
    QVERIFY(!package.isEmpty());
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(gallery));
    QVERIFY(writeFile(gallery + QStringLiteral("/index.html"), "older"));
    // The lock is held by this test's own process while the tool runs as another, so the lock has
    // to work across processes.
    ExportFolderLock other;
    ExportError error;
    QVERIFY(other.tryAcquire(gallery, &error));

    QProcess tool;
    // --wait with 0.3 keeps the tool's wait short, so it gives up well within the 20 s bound.
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--wait"), QStringLiteral("0.3"),
                                                       QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(20000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // 75 is EX_TEMPFAIL in sysexits.h, a temporary failure that is worth retrying.
    QCOMPARE(tool.exitCode(), 75);
    QVERIFY2(err.contains(QStringLiteral("waiting for another publication into ")), qPrintable(err));
    QVERIFY2(err.contains(gallery + QStringLiteral(": another export")), qPrintable(err));
    QCOMPARE(readFile(gallery + QStringLiteral("/index.html")), QByteArray("older"));
    QCOMPARE(hiddenIn(gallery), QStringList());
}

// A thumbnail that cannot be written is told by the name it would be published under, never by
// the hidden name it is staged under.
void TestGalleryTool::failureNamesThePublishedPath()
{
    QTemporaryDir dir;
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(Films2));
    QVERIFY(!package.isEmpty());
    // Each cover is written under the catalogue name without its first character, as in tool().
    for (const FixtureFilm& film : Films2)
        QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/") + film.cover.mid(1),
                          encoded(halves(QSize(600, 850)), "JPEG")));
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QProcess tool;
    // The modifier runs in the child between fork and exec. With a 512-byte file-size limit,
    // writing any thumbnail larger than that fails with "File too large".
    tool.setChildProcessModifier([] {
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(20000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 3);
    QVERIFY2(err.contains(gallery + QStringLiteral("/thumbs/")) &&
                 err.contains(QStringLiteral("File too large")),
             qPrintable(err));
    // The staged path begins with .thumbs.new, and that name must not reach the message.
    QVERIFY2(!err.contains(QStringLiteral(".thumbs.new")), qPrintable(err));
}

// The older thumbnails are removed last; should that fail, the new gallery stands and one warning
// says so, as for the pages' older covers.
void TestGalleryTool::olderThumbnailsNotRemovedAreTold()
{
    QTemporaryDir dir;
    const QString package = writeFixturePackage(dir.path(), fixtureCatalogue(Films2));
    QVERIFY(!package.isEmpty());
    for (const FixtureFilm& film : Films2)
        QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/") + film.cover.mid(1),
                          encoded(halves(QSize(600, 850)), "JPEG")));
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QProcess first;
    first.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(first.waitForFinished(20000));
    // The first run publishes, so the second has older thumbnails to replace.
    QCOMPARE(first.exitCode(), 0);
    // Nothing in the older thumbnails folder can be removed.
    QVERIFY(::chmod(QFile::encodeName(gallery + QStringLiteral("/thumbs")).constData(), 0555) == 0);
    QProcess second;
    second.setChildProcessModifier(cli::withoutOverridingPermissions);
    second.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--title"), QStringLiteral("Second"),
                                                         QStringLiteral("--gallery"), gallery, package});
    QVERIFY(second.waitForFinished(20000));
    const QString err = QString::fromUtf8(second.readAllStandardError());
    QCOMPARE(second.exitCode(), 0);
    // Exactly one warning, however many older thumbnails stay.
    QCOMPARE(err.count(QStringLiteral("could not be removed")), 1);
    QVERIFY2(err.contains(QStringLiteral("warning: the older copy of the thumbnails could not be removed: ") +
                          gallery + QStringLiteral("/.thumbs.")),
             qPrintable(err));
    // The new title on the page shows that the second gallery stands despite the warning.
    QVERIFY(readFile(gallery + QStringLiteral("/index.html")).contains("Second"));
}

// Out of memory, the tool ends with status 3 and a message, and removes what it staged.
void TestGalleryTool::toolOutOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("a sanitizer's shadow memory does not fit under an address-space limit");
#endif
    QTemporaryDir dir;
    // 100000 entries with long titles make the catalogue large; the covers A0 to A49 repeat, and
    // no cover file is written.
    QByteArray catalogue = "<plist><array>\n";
    for (int i = 0; i < 100000; ++i)
        catalogue += "<dict><key>Titre</key><string>Film number " + QByteArray::number(i) +
                     " with a long title</string><key>Jaquette</key><string>A" + QByteArray::number(i % 50) +
                     ".jpg</string></dict>\n";
    const QString package = writeFixturePackage(dir.path(), catalogue + "</array></plist>\n");
    QVERIFY(!package.isEmpty());
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    QVERIFY(QDir().mkpath(gallery));
    QVERIFY(writeFile(gallery + QStringLiteral("/index.html"), "older"));
    QProcess tool;
    tool.setChildProcessModifier([] {
        // Enough to read the catalogue and begin the gallery, not to finish it.
        const rlimit limit{150 * 1024 * 1024, 150 * 1024 * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
        // With no core size allowed, a crash under the limit would leave no core file in the
        // working folder.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--gallery"), gallery, package});
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // The tool must catch the failure and exit with status 3 by itself; being killed would give
    // CrashExit.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 3);
    QVERIFY2(err.contains(QStringLiteral("out of memory; nothing was published")), qPrintable(err));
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
    // With LC_ALL=C and LANGUAGE empty, as under cron, the page is French.
    QTest::newRow("no language, as under cron") << "C"
                                                << ""
                                                << "fr";
    // German comes first with English as a fallback, yet the page is French: only English as the
    // chosen language gives English.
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
    // Starting from the system environment keeps PATH and the rest. LC_ALL overrides the other
    // locale variables, and LANGUAGE is gettext's list of languages by preference.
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
    // On failure, the first 300 bytes of the page show which lang was written.
    QVERIFY2(page.contains("<html lang=\"" + lang.toLatin1() + "\""), page.left(300).constData());
}

// QTEST_GUILESS_MAIN builds main on a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGalleryTool)
#include "test_gallery_tool.moc"
