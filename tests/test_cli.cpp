// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export run as a separate process on a small catalogue.

#include "CliRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace cli;

// Each slot runs the export tool as a child process, mostly through runTool, and checks its exit
// status, standard output, standard error and the files it leaves behind. Each _data slot supplies
// the QtTest rows for the slot of the same name.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void pagesOnStandardOutput();
    void optionsReachThePages();
    void exportToFolder();
    void exportReplacesAnOlderCopyOfTheCovers();
    void siteOfAnEarlierVersionIsRepublished();
    void refreshCopiesEveryCoverAgain();
    void exportIntoThePackageKeepsItsCovers();
    void exportNeverRemovesTheCatalogue();
    void exitCodes_data();
    void exitCodes();
    void helpAndVersion();
    void failedWriteKeepsOlderFiles_data();
    void failedWriteKeepsOlderFiles();
    void unreadableCoversKeepOlderCopy_data();
    void unreadableCoversKeepOlderCopy();
    void linksInsideCoversAreSkipped();
    void linkedCoversFolderIsFollowed();
    void catalogueMustBeRegularFile_data();
    void catalogueMustBeRegularFile();
    void leftoversOfEarlierExportsAreRemoved();
    void exportIntoCoversIsRefused_data();
    void exportIntoCoversIsRefused();
    void missingCoversAreTold();
    void catalogueShrunkWhileRead();
    void interruptedExportLeavesNothingBehind();
};

// The table page is printed when no --page is given. Its lines end with a bare carriage return, so
// the whole output holds no newline.
void TestCli::pagesOnStandardOutput()
{
    Fixture f;
    const Run table = runTool({f.package});
    QCOMPARE(table.exitCode, 0);
    QVERIFY(table.out.startsWith("<!DOCTYPE html PUBLIC"));
    QVERIFY(!table.out.contains('\n'));
    QVERIFY(table.out.contains("<title>My Movies list</title>\r"));
    QVERIFY(table.out.contains("<a href=\"indexL.html\" target=\"_top\">Tableau &rarr; Liste</a>"));
    QVERIFY(table.out.contains("Nombres de films : 2&nbsp;"));
    QVERIFY(table.out.contains(
        "<a href=\"http://www.google.com/search?q=Le+Cercle+rouge\" title=\"Le Cercle rouge "
        "(DVD, 140 mn)\" target=\"_blank\"><img src=\"Jaquettes/0001.jpg\" alt=\"Jaquet\" /></a>\r"));
    // Naming DVD.plist inside the package, instead of the package folder, must give the very same
    // table page.
    QCOMPARE(runTool({"--page", "table", QDir(f.package).filePath("DVD.plist")}).out, table.out);

    const Run list = runTool({"--page", "list", f.package});
    QCOMPARE(list.exitCode, 0);
    QVERIFY(list.out.contains(
        "<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;Tom \"&amp;\" Jerry</td>\r"));

    const Run css = runTool({"--page", "css", f.package});
    QCOMPARE(css.exitCode, 0);
    // Unlike the pages, the style sheet uses newlines and ends with a newline and a tab. The exact
    // count of 53 newlines pins its layout.
    QVERIFY(css.out.endsWith("}\n\t"));
    QCOMPARE(css.out.count('\n'), 53);
}

// --replace is seen through its effect: the spaces of "Le Cercle rouge" become "%20" in the search
// link, where the default output in pagesOnStandardOutput shows "+".
void TestCli::optionsReachThePages()
{
    Fixture f;
    const Run run = runTool({"--title", "Ma vidéothèque", "--search-prefix",
                             "https://x.test/?q=", "--replace", "%20", f.package});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("<title>Ma vidéothèque</title>\r"));
    QVERIFY(run.out.contains("<a href=\"https://x.test/?q=Le%20Cercle%20rouge\""));
}

// Each written page must be byte for byte what --page prints. Comparing entriesOf with
// ExpectedExport also proves that no staged or extra file stays in the folder.
void TestCli::exportToFolder()
{
    Fixture f;
    const QString out = f.dir.filePath("site/new");
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out + "/index.html"), runTool({f.package}).out);
    QCOMPARE(readFile(out + "/indexL.html"), runTool({"--page", "list", f.package}).out);
    QCOMPARE(readFile(out + "/mef_films.css"), runTool({"--page", "css", f.package}).out);
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QCOMPARE(readFile(out + "/Jaquettes/0002.jpg"), QByteArray("second cover"));
    QCOMPARE(entriesOf(out), ExpectedExport);

    // With --no-covers only the three pages are written, and no Jaquettes entry appears.
    const QString bare = f.dir.filePath("bare");
    QCOMPARE(runTool({"--output", bare, "--no-covers", f.package}).exitCode, 0);
    QVERIFY(QFile::exists(bare + "/index.html"));
    QCOMPARE(entriesOf(bare), (QStringList{"index.html", "indexL.html", "mef_films.css"}));
}

void TestCli::exportReplacesAnOlderCopyOfTheCovers()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(writeFile(out + "/Jaquettes/stale.jpg", "old"));
    // A link where a cover will be written must not lead the copy outside the folder.
    const QString outside = f.dir.filePath("precious.txt");
    QVERIFY(writeFile(outside, "keep me"));
    // index.html is made a symbolic link to a file outside the folder. After the allowed export it
    // must be a plain file while its old target still reads "keep me", so the page replaces the
    // link instead of writing through it.
    QVERIFY(QFile::link(outside, out + "/index.html"));

    // A covers folder that no export made is the user's: kept, unless replacing it is asked for.
    const Run refused = runTool({"--output", out, f.package});
    // Status 3, with the link and stale.jpg still in place, shows that the refusal comes before
    // any page is written.
    QCOMPARE(refused.exitCode, 3);
    QVERIFY2(refused.err.contains(
                 (out + "/Jaquettes: a folder that no export made; it is left as it is").toUtf8()),
             refused.err.constData());
    QCOMPARE(readFile(out + "/Jaquettes/stale.jpg"), QByteArray("old"));
    QVERIFY(QFileInfo(out + "/index.html").isSymLink());
    // --replace-foreign lifts the refusal: stale.jpg goes with the old covers folder, and the
    // package's covers take its place.
    QCOMPARE(runTool({"--output", out, "--replace-foreign", f.package}).exitCode, 0);
    QVERIFY(!QFile::exists(out + "/Jaquettes/stale.jpg"));
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QCOMPARE(readFile(outside), QByteArray("keep me"));
    QVERIFY(!QFileInfo(out + "/index.html").isSymLink());
}

// A site exported before the record existed holds the three pages and the covers, no record.
void TestCli::siteOfAnEarlierVersionIsRepublished()
{
    // All three page names are present, whatever their content ("older page"), so the folder
    // counts as made by an export and its covers folder is replaced without --replace-foreign.
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(writeFile(out + "/Jaquettes/stale.jpg", "old"));
    for (const char* page : {"/index.html", "/indexL.html", "/mef_films.css"})
        QVERIFY(writeFile(out + page, "older page"));
    const Run run = runTool({"--output", out, f.package});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(!QFile::exists(out + "/Jaquettes/stale.jpg"));
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));

    // Without the list page and the style sheet, the same covers folder is the user's.
    const QString other = f.dir.filePath("other");
    QVERIFY(QDir().mkpath(other + "/Jaquettes"));
    QVERIFY(writeFile(other + "/Jaquettes/stale.jpg", "old"));
    QVERIFY(writeFile(other + "/indexL.html", "older page"));
    // Only indexL.html sits beside this covers folder, which is not enough: status 3, and
    // stale.jpg is untouched.
    QCOMPARE(runTool({"--output", other, f.package}).exitCode, 3);
    QCOMPARE(readFile(other + "/Jaquettes/stale.jpg"), QByteArray("old"));
}

// The inode lambda returns 0 when stat fails, so first != 0 also proves that the cover was
// written. A second plain export keeps the same inode, so an unchanged cover is left in place.
// --refresh must give it a new inode, that is a new file, with the same bytes.
void TestCli::refreshCopiesEveryCoverAgain()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    const auto inode = [](const QString& path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    const ino_t first = inode(out + "/Jaquettes/0001.jpg");
    QVERIFY(first != 0);
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    QCOMPARE(inode(out + "/Jaquettes/0001.jpg"), first); // unchanged: kept
    const Run refreshed = runTool({"--output", out, "--refresh", f.package});
    QCOMPARE(refreshed.exitCode, 0);
    QVERIFY(inode(out + "/Jaquettes/0001.jpg") != first);
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
}

// The package is both source and destination. index.html lands beside DVD.plist, and the package's
// own Jaquettes, the source of the copy, must keep both covers.
void TestCli::exportIntoThePackageKeepsItsCovers()
{
    Fixture f;
    QCOMPARE(runTool({"--output", f.package, f.package}).exitCode, 0);
    QCOMPARE(readFile(f.cover("0001.jpg")), QByteArray("first cover"));
    QCOMPARE(readFile(f.cover("0002.jpg")), QByteArray("second cover"));
    QVERIFY(QFile::exists(f.package + "/index.html"));
    QVERIFY(QFile::exists(f.package + "/DVD.plist"));
}

void TestCli::exportNeverRemovesTheCatalogue()
{
    // The catalogue lies inside the folder that an export would replace.
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    // The whole package is moved into out/Jaquettes, so replacing that folder would delete the
    // catalogue being read. The tool must stop with status 3, name Jaquettes, and leave DVD.plist
    // and the covers in place.
    const QString package = out + "/Jaquettes/Filmstash.fsdb";
    QVERIFY(QDir().rename(f.package, package));
    const Run run = runTool({"--output", out, package});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("Jaquettes"), run.err.constData());
    QCOMPARE(readFile(package + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QVERIFY(QFile::exists(package + "/DVD.plist"));
}

// Columns: the tool's arguments, the expected status, and text that standard error must hold when
// the status is not 0. exitCodes rewrites placeholders: "PACKAGE" becomes the fixture's package,
// and any other argument starting with an upper-case letter becomes a path in the fixture folder.
// A last argument starting with '>' names a file that becomes standard output. The rows give 2 for
// misuse of the command line, 1 for a catalogue that cannot be read and 3 for output that cannot
// be written.
void TestCli::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "";
    QTest::newRow("short version") << QStringList{"-V"} << 0 << "";
    QTest::newRow("verbose") << QStringList{"-v", "--page", "css", "PACKAGE"} << 0 << "";
    // Every write to /dev/full fails with "No space left on device". Even --help must then report
    // the failed write and end with 3 instead of 0.
    QTest::newRow("help to a full output") << QStringList{"--help", ">/dev/full"} << 3
                                           << "cannot write to standard output: No space left on device";
    QTest::newRow("version to a full output")
        << QStringList{"-V", ">/dev/full"} << 3 << "cannot write to standard output: No space left on device";
    QTest::newRow("no catalogue") << QStringList{} << 2 << "no catalogue";
    QTest::newRow("two catalogues") << QStringList{"PACKAGE", "PACKAGE"} << 2 << "one catalogue";
    QTest::newRow("unknown page") << QStringList{"--page", "pdf", "PACKAGE"} << 2 << "pdf";
    QTest::newRow("unknown option") << QStringList{"--colour", "PACKAGE"} << 2 << "colour";
    QTest::newRow("unknown short option")
        << QStringList{"-x", "PACKAGE"} << 2
        << "\nUsage: filmstashhtml-export [options] CATALOGUE\nTry 'filmstashhtml-export --help'.\n";
    QTest::newRow("page and output") << QStringList{"--page", "css", "--output", "OUT", "PACKAGE"} << 2
                                     << "--page";
    QTest::newRow("missing catalogue") << QStringList{"NOWHERE"} << 1 << "NOWHERE";
    // In exitCodes, PLISTDIR/DVD.plist is created as a folder, so this package has no readable
    // catalogue file.
    QTest::newRow("catalogue file is a folder") << QStringList{"PLISTDIR"} << 1 << "DVD.plist";
    QTest::newRow("output is a file") << QStringList{"--output", "FILE", "PACKAGE"} << 3 << "FILE";
    QTest::newRow("output under a file")
        << QStringList{"--output", "FILE/site", "PACKAGE"} << 3 << "FILE: Not a directory";
    // The empty argument has no first letter, so exitCodes passes it on unchanged.
    QTest::newRow("empty catalogue") << QStringList{""} << 2 << "empty";
    QTest::newRow("no-covers without output") << QStringList{"--no-covers", "PACKAGE"} << 2 << "--no-covers";
    QTest::newRow("refresh without output") << QStringList{"--refresh", "PACKAGE"} << 2 << "--refresh";
    QTest::newRow("catalogue file given is a folder")
        << QStringList{"PLISTDIR/DVD.plist"} << 1 << "PLISTDIR/DVD.plist: is a folder";
    QTest::newRow("standard output full")
        << QStringList{"--page", "list", "PACKAGE", ">/dev/full"} << 3 << "No space left on device";
}

void TestCli::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, inMessage);
    Fixture f;
    QVERIFY(writeFile(f.dir.filePath("FILE"), "x"));
    QVERIFY(QDir().mkpath(f.dir.filePath("PLISTDIR/DVD.plist")));
    QString outputFile;
    // A trailing ">path" argument is taken off the list so the tool never sees it.
    if (!arguments.isEmpty() && arguments.last().startsWith('>'))
        outputFile = arguments.takeLast().mid(1);
    // Options start with '-' and page names such as "css" are lower-case, so they stay as they
    // are. "FILE/site" becomes a path under the regular file that was just written.
    for (QString& argument : arguments) {
        if (argument == "PACKAGE")
            argument = f.package;
        else if (!argument.isEmpty() && argument.at(0).isUpper())
            argument = f.dir.filePath(argument);
    }
    // Only with a redirect does the setup open the named file for writing and put it on descriptor
    // 1, the tool's standard output.
    const Run run = runTool(arguments, outputFile.isEmpty() ? ChildSetup() : ChildSetup([outputFile] {
                                const int fd = ::open(qPrintable(outputFile), O_WRONLY);
                                ::dup2(fd, 1);
                            }));
    QCOMPARE(run.exitCode, exitCode);
    // A success is only required to print something. The message column is checked for failures
    // alone.
    if (exitCode == 0)
        QVERIFY(!run.out.isEmpty());
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(inMessage), run.err.constData());
}

// The help fits a terminal of 80 columns, tells the statuses a script meets and where the
// manual page is; the version carries the copyright and the licence.
void TestCli::helpAndVersion()
{
    const Run help = runTool({"--help"});
    QCOMPARE(help.exitCode, 0);
    const QStringList lines = QString::fromUtf8(help.out).split('\n');
    // Each help line has at most 79 characters, so it fits 80 columns without wrapping.
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 79, qPrintable(line));
    QCOMPARE(lines.first(), "Usage: filmstashhtml-export [options] CATALOGUE");
    QVERIFY(lines.contains("Exit status:"));
    // Each status, 75 included, must open some line after two spaces, as in a status table.
    for (const char* status : {"  0 ", "  1 ", "  2 ", "  3 ", "  75 "})
        QVERIFY2(
            std::any_of(lines.cbegin(), lines.cend(),
                        [status](const QString& line) { return line.startsWith(QLatin1String(status)); }),
            status);
    for (const char* option : {"  -V, --version", "  -v, --verbose", "  -h, --help", "      --gallery=DIR"})
        QVERIFY2(help.out.contains(option), option);
    QVERIFY(help.out.contains("man filmstashhtml-export"));
    QVERIFY(!help.out.contains("Qt"));
    // --help-all prints exactly the same text as --help.
    QCOMPARE(runTool({"--help-all"}).out, help.out);

    const Run version = runTool({"--version"});
    QCOMPARE(version.exitCode, 0);
    const QStringList versionLines = QString::fromUtf8(version.out).split('\n');
    // FILMSTASH_VERSION is joined to the literal at compile time, so the first line is the tool
    // name, one space and the version.
    QCOMPARE(versionLines.value(0), "filmstashhtml-export " FILMSTASH_VERSION);
    QVERIFY(versionLines.value(1).startsWith("Copyright (C) "));
    QVERIFY(version.out.contains("GNU GPL version 3 or later"));
    QVERIFY(version.out.contains("NO WARRANTY"));
    QCOMPARE(runTool({"-V"}).out, version.out);
}

// Each row names the file whose write should fail and the file-size limit in bytes handed to the
// child through fileSizeLimit. Each row pushes only its own file past the limit: a style sheet
// over 1000 bytes, a page carrying a 10000-character title against 8192, and a 65536-byte cover
// against 32768.
void TestCli::failedWriteKeepsOlderFiles_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("limit");
    QTest::newRow("style sheet") << "mef_films.css" << 1000;
    QTest::newRow("page") << "index.html" << 8192;
    QTest::newRow("cover") << "Jaquettes/0002.jpg" << 32768;
}

void TestCli::failedWriteKeepsOlderFiles()
{
    QFETCH(QString, failing);
    QFETCH(int, limit);
    Fixture f;
    const QString out = f.dir.filePath("out");
    // The first export runs without a limit and with the title "Older", so older holds a complete,
    // known site.
    QCOMPARE(runTool({"--title", "Older", "--output", out, f.package}).exitCode, 0);
    const QMap<QString, QByteArray> older = contentsOf(out);
    QCOMPARE(entriesOf(out), ExpectedExport);

    // New content for every file, one of which grows past the limit.
    QVERIFY(writeFile(f.cover("0001.jpg"), "first cover, new"));
    // Only in the cover row does 0002.jpg grow to 65536 bytes, twice its limit. In the other rows
    // it holds just "new".
    QVERIFY(writeFile(f.cover("0002.jpg"), failing.startsWith("Jaquettes") ? QByteArray(65536, 'c') : "new"));
    QString title = "Newer";
    if (failing == "index.html")
        title = QString(10000, 'T');
    const Run run = runTool({"--title", title, "--output", out, f.package}, fileSizeLimit(rlim_t(limit)));
    QCOMPARE(run.exitCode, 3);
    // The failure must be reported with its system message, "File too large", and name the failing
    // file, not fall back to a generic "Unknown error".
    QVERIFY2(run.err.contains("File too large"), run.err.constData());
    QVERIFY2(run.err.contains(QFile::encodeName(failing)), run.err.constData());
    QVERIFY2(!run.err.contains("Unknown error"), run.err.constData());
    // After the failure the folder must still hold the older site, with no new name and no changed
    // byte.
    QCOMPARE(entriesOf(out), ExpectedExport);
    QCOMPARE(contentsOf(out), older);
}

void TestCli::unreadableCoversKeepOlderCopy_data()
{
    // An empty item stands for the covers folder itself. Mode 0311 leaves that folder searchable
    // but not listable, while 0000 also stops searching.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("mode");
    QTest::newRow("covers folder 000") << "" << 0000;
    QTest::newRow("covers folder 311") << "" << 0311;
    QTest::newRow("sub-folder 000") << "sub" << 0000;
    QTest::newRow("cover 000") << "0002.jpg" << 0000;
}

void TestCli::unreadableCoversKeepOlderCopy()
{
    QFETCH(QString, item);
    QFETCH(int, mode);
    Fixture f;
    QVERIFY(QDir().mkpath(f.cover("sub")));
    QVERIFY(writeFile(f.cover("sub/0003.jpg"), "third cover"));
    const QString out = f.dir.filePath("out");
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    const QMap<QString, QByteArray> older = contentsOf(out);
    QCOMPARE(older.value("Jaquettes/sub/0003.jpg"), QByteArray("third cover"));

    const QString unreadable = item.isEmpty() ? QDir(f.package).filePath("Jaquettes") : f.cover(item);
    // A cover that did not change is taken from the older copy without reading it: this one changed.
    if (!item.isEmpty())
        QVERIFY(::utimes(QFile::encodeName(unreadable).constData(), nullptr) == 0);
    QVERIFY(::chmod(QFile::encodeName(unreadable).constData(), mode_t(mode)) == 0);
    // The mode is set back to 0755 straight after the run, before any check. A failing check
    // returns from the slot at once and would otherwise leave the fixture unreadable.
    const Run run = runTool({"--output", out, f.package}, withoutOverridingPermissions);
    ::chmod(QFile::encodeName(unreadable).constData(), 0755);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(QFile::encodeName(unreadable) + ": Permission denied"), run.err.constData());
    QCOMPARE(contentsOf(out), older);
    // The older site also holds the sub-folder, which entriesOf lists with a trailing slash, and
    // its cover.
    QStringList expected = ExpectedExport + QStringList{"Jaquettes/sub/", "Jaquettes/sub/0003.jpg"};
    expected.sort();
    QCOMPARE(entriesOf(out), expected);
}

void TestCli::linksInsideCoversAreSkipped()
{
    Fixture f;
    const QString secret = f.dir.filePath("secret.txt");
    QVERIFY(writeFile(secret, "not for the web"));
    // The covers gain a link to a file outside the package, a link to a folder and a named pipe.
    // Opening the pipe for reading would block with no writer, which the 20-second bound on the
    // run would catch.
    QVERIFY(QFile::link(secret, f.cover("0003.jpg")));
    QVERIFY(QFile::link(f.dir.path(), f.cover("elsewhere")));
    QVERIFY(::mkfifo(QFile::encodeName(f.cover("pipe.jpg")).constData(), 0644) == 0);
    // 04755 adds set-user-id and execute bits to a regular cover, to check the modes given to its
    // copy.
    QVERIFY(::chmod(QFile::encodeName(f.cover("0002.jpg")).constData(), 04755) == 0);
    const QString out = f.dir.filePath("out");
    QElapsedTimer clock;
    clock.start();
    const Run run = runTool({"--output", out, f.package});
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entriesOf(out), ExpectedExport);
    QCOMPARE(readFile(out + "/Jaquettes/0002.jpg"), QByteArray("second cover"));
    // Copied with ordinary permissions: no set-user-id bit, no execution.
    QCOMPARE(QFileInfo(out + "/Jaquettes/0002.jpg").permissions() & (QFile::ExeOwner | QFile::ExeOther),
             QFileDevice::Permissions());
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(out + "/Jaquettes/0002.jpg").constData(), &st) == 0);
    // 07000 masks the set-user-id, set-group-id and sticky bits, none of which may reach the copy.
    QCOMPARE(int(st.st_mode & 07000), 0);
    // One warning line names the three.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("3 links or special files"), run.err.constData());
    for (const char* name : {"\"0003.jpg\"", "\"elsewhere\"", "\"pipe.jpg\""})
        QVERIFY2(lines.first().contains(name), run.err.constData());
}

void TestCli::linkedCoversFolderIsFollowed()
{
    // A user who keeps the covers on another disk: the covers folder is a link to a folder.
    Fixture f;
    const QString elsewhere = f.dir.filePath("disk/covers");
    QVERIFY(QDir().mkpath(f.dir.filePath("disk")));
    QVERIFY(QDir().rename(QDir(f.package).filePath("Jaquettes"), elsewhere));
    QVERIFY(QFile::link(elsewhere, QDir(f.package).filePath("Jaquettes")));
    const QString out = f.dir.filePath("out");
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 0);
    // A covers folder that is itself a link is followed silently: no warning, unlike links inside
    // it.
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(entriesOf(out), ExpectedExport);
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
}

void TestCli::catalogueMustBeRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a device") << "device";
    QTest::newRow("dangling link") << "dangling";
}

void TestCli::catalogueMustBeRegularFile()
{
    QFETCH(QString, kind);
    Fixture f;
    const QString plist = QDir(f.package).filePath("DVD.plist");
    QVERIFY(QFile::remove(plist));
    // The catalogue becomes a named pipe, a link to /dev/zero, or a link to nothing. Reading the
    // first would block and the second never ends, hence the 20-second bound.
    if (kind == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(plist).constData(), 0644) == 0);
    else
        QVERIFY(QFile::link(kind == "device" ? "/dev/zero" : f.dir.filePath("nowhere"), plist));
    QElapsedTimer clock;
    clock.start();
    const Run run = runTool({"--output", f.dir.filePath("out"), f.package});
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QFile::encodeName(plist)), run.err.constData());
    // The dangling link fails with the system's "No such file or directory". The other two kinds
    // are refused by their file type.
    QVERIFY2(run.err.contains(kind == "dangling" ? "No such file or directory" : "not a regular file"),
             run.err.constData());
    // The output folder must not even be created when the catalogue is refused.
    QVERIFY(!QFile::exists(f.dir.filePath("out")));
}

void TestCli::leftoversOfEarlierExportsAreRemoved()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    // Leftovers carry a dot, an entry name, ".new-" or ".old-" and eight hex digits, as the staged
    // copy watched for in interruptedExportLeavesNothingBehind does. They are removed even when
    // they are non-empty folders.
    QVERIFY(QDir().mkpath(out + "/.Jaquettes.new-0123abcd/deep"));
    QVERIFY(writeFile(out + "/.Jaquettes.new-0123abcd/deep/big.jpg", QByteArray(1000, 'x')));
    QVERIFY(QDir().mkpath(out + "/.Jaquettes.old-89abcdef"));
    QVERIFY(writeFile(out + "/.index.html.new-00ff00ff", "half a page"));
    // Not of our naming: kept.
    QVERIFY(writeFile(out + "/.Jaquettes.new-mine", "the user's"));
    QVERIFY(writeFile(out + "/.htaccess", "Options -Indexes"));
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    // ".Jaquettes.new-mine" lacks the eight hex digits, and .htaccess has no such suffix, so both
    // must survive beside the export.
    QStringList expected = ExpectedExport + QStringList{".Jaquettes.new-mine", ".htaccess"};
    expected.sort();
    QCOMPARE(entriesOf(out), expected);
}

void TestCli::exportIntoCoversIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("the covers folder") << "Jaquettes";
    QTest::newRow("a folder inside it") << "Jaquettes/site";
    QTest::newRow("a new folder deep inside it") << "Jaquettes/a/b";
    // "LINK" becomes a symbolic link outside the package that leads to Jaquettes/site, so the
    // check must resolve links before comparing paths.
    QTest::newRow("through a link") << "LINK";
}

void TestCli::exportIntoCoversIsRefused()
{
    QFETCH(QString, output);
    Fixture f;
    QVERIFY(QDir().mkpath(f.cover("site")));
    QVERIFY(QFile::link(f.cover("site"), f.dir.filePath("link")));
    const QString out = output == "LINK" ? f.dir.filePath("link") : QDir(f.package).filePath(output);
    // Taken before the run, this snapshot lets the test demand an unchanged package, so even the
    // refused Jaquettes/a/b must not be created.
    const QStringList before = entriesOf(f.package);
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("covers folder"), run.err.constData());
    QCOMPARE(entriesOf(f.package), before);
    // The package itself is still an allowed destination.
    QCOMPARE(runTool({"--output", f.package, f.package}).exitCode, 0);
}

void TestCli::missingCoversAreTold()
{
    Fixture f;
    QVERIFY(QFile::remove(f.cover("0002.jpg")));
    const QString out = f.dir.filePath("out");
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 0);
    // The warning counts the films, in the singular for one, names the covers folder and quotes
    // the title raw, inner quotes and ampersand included, where the page escapes it as &amp;.
    QCOMPARE(run.err, QByteArray("filmstashhtml-export: warning: 1 film has no cover file in " +
                                 QFile::encodeName(QDir(f.package).filePath("Jaquettes")) +
                                 ": \"Tom \"&\" Jerry\"\n"));
    const Run page = runTool({"--page", "list", f.package});
    QCOMPARE(page.exitCode, 0);
    // Printing the list page alone gives the same warning, and its output still equals the
    // exported page. Printing the style sheet gives none.
    QCOMPARE(page.err, run.err);
    QCOMPARE(runTool({"--page", "list", f.package}).out, readFile(out + "/indexL.html"));
    QVERIFY(runTool({"--page", "css", f.package}).err.isEmpty());
}

void TestCli::interruptedExportLeavesNothingBehind()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    const QMap<QString, QByteArray> older = contentsOf(out);
    // Large covers (sparse, so quick to make), so that the copy lasts long enough to be caught
    // in its middle: the tool is frozen as soon as its staged copy appears, the signal is sent,
    // and only then does the tool go on, so the signal always lands during the copy.
    for (int i = 0; i < 2; ++i) {
        QFile big(f.cover(QStringLiteral("big%1.jpg").arg(i)));
        // resize on a new, empty file extends it without writing data, so two 32 MiB covers cost
        // almost nothing to make.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(32 * 1024 * 1024));
    }
    QProcess process;
    process.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, f.package});
    QVERIFY(process.waitForStarted());
    const pid_t pid = pid_t(process.processId());
    QElapsedTimer clock;
    clock.start();
    bool copying = false;
    while (!copying && process.state() == QProcess::Running && clock.elapsed() < 20000) {
        // The poll looks every 100 microseconds for a hidden entry named .Jaquettes.new-*. It
        // stops when the tool exits or after 20 seconds.
        copying = !QDir(out).entryList({".Jaquettes.new-*"}, QDir::AllEntries | QDir::Hidden).isEmpty();
        if (!copying)
            QThread::usleep(100);
    }
    // Once the staged copy is seen, SIGSTOP freezes the tool, SIGTERM stays pending, and SIGCONT
    // resumes it so that the pending signal arrives at once, still in the middle of the copy.
    QVERIFY2(copying, "the copy was not seen under way");
    ::kill(pid, SIGSTOP);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit); // ended by the signal, as without the tool's handler
    // The staged copy must be gone and the older site untouched.
    QCOMPARE(entriesOf(out), ExpectedExport);
    QCOMPARE(contentsOf(out), older);
}

// The catalogue application may rewrite "DVD.plist" in place while the tool reads it. Once the
// tool has the file mapped, the test shortens it: the tool must say so and end with status 1,
// not die of a bus error.
void TestCli::catalogueShrunkWhileRead()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package));
    const QString plist = package + "/DVD.plist";
    {
        QByteArray records;
        // Each block holds 4000 records. It is written again and again, each write checked to be
        // complete, until the file reaches 160 MiB, so reading it lasts long enough to be caught.
        for (int i = 0; i < 4000; ++i)
            records += "<dict><key>Titre</key><string>Film " + QByteArray::number(i) +
                       "</string><key>Jaquette</key><string>A" + QByteArray::number(i) +
                       ".jpg</string><key>Media</key><string>DVD</string></dict>\n";
        QFile file(plist);
        QVERIFY(file.open(QIODevice::WriteOnly));
        while (file.size() < 160 * 1024 * 1024)
            QCOMPARE(file.write(records), records.size());
        QVERIFY(file.flush());
    }
    QProcess tool;
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--page", "css", package});
    QVERIFY(tool.waitForStarted());
    // /proc/PID/maps lists the files mapped into the tool. The loop waits until the catalogue path
    // shows there, or until 20 seconds have passed.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(tool.processId());
    QElapsedTimer clock;
    clock.start();
    while (!readFile(maps).contains(plist.toUtf8()) && clock.elapsed() < 20000)
        QThread::usleep(200);
    // Once the file is cut to zero bytes, touching mapped pages past the new end raises SIGBUS. A
    // normal exit with status 1 shows that the tool turned this into a message.
    QVERIFY2(::truncate(QFile::encodeName(plist).constData(), 0) == 0, std::strerror(errno));
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().contains("changed while it was read"));
}

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication. The moc file is included because this
// .cpp defines a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
