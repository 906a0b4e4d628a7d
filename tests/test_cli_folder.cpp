// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export publishing into a folder as scripts meet it: two exports at once, a
// folder held by another export, a run killed half-way, arguments the tool must refuse.

#include "CliRun.h"
#include "core/export/ExportLock.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace cli;

namespace
{

// A package of two films whose titles and covers all name the catalogue (label).
QString makePackage(const QTemporaryDir& dir, const QString& label)
{
    const QString package = dir.filePath(label + "/Filmstash.fsdb");
    QDir().mkpath(package + "/Jaquettes");
    QByteArray plist = "<plist><array>\n";
    for (int i = 1; i <= 2; ++i) {
        plist += "<dict><key>Titre</key><string>" + label.toUtf8() +
                 " film</string><key>Jaquette</key>"
                 "<string>A000" +
                 QByteArray::number(i) + ".jpg</string></dict>\n";
        writeFile(package + QStringLiteral("/Jaquettes/000%1.jpg").arg(i), (label + " cover").toUtf8());
    }
    writeFile(package + "/DVD.plist", plist + "</array></plist>\n");
    return package;
}

// Which catalogue the folder's pages and covers come from, one word each.
QString originsOf(const QString& out, const QStringList& labels)
{
    QStringList origins;
    for (const char* name : {"index.html", "indexL.html"}) {
        const QByteArray page = readFile(out + "/" + QLatin1String(name));
        QString found = "-";
        for (const QString& label : labels) {
            if (page.contains((label + " film").toUtf8()))
                found = label;
        }
        origins << found;
    }
    for (const char* name : {"0001.jpg", "0002.jpg"})
        origins << QString::fromUtf8(readFile(out + "/Jaquettes/" + QLatin1String(name))).section(' ', 0, 0);
    return origins.join(' ');
}

// What a run of the tool cost the system, as its parent sees it once it ended.
struct MeasuredRun {
    int exitCode = -1;
    long voluntarySwitches = 0; // each time it went to sleep: a loop of short sleeps shows here
    double cpuSeconds = 0;
};

MeasuredRun runMeasured(const QStringList& arguments)
{
    ToolArgv argv(arguments);
    MeasuredRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv.data()[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    run.voluntarySwitches = usage.ru_nvcsw;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

} // namespace

class TestCliFolder : public QObject
{
    Q_OBJECT

private slots:
    void simultaneousExportsTakeTurns();
    void heldFolderIsWaitedFor();
    void waitingDoesNotSpin();
    void earlierLockFileIsRemoved();
    void killedExportIsMendedByTheNext_data();
    void killedExportIsMendedByTheNext();
    void failedExportRemovesTheFolderItMade();
    void destinationIsMadeAsWritten_data();
    void destinationIsMadeAsWritten();
    void quietTellsErrorsOnly_data();
    void quietTellsErrorsOnly();
    void warningsOfOneKindAreCounted();
    void verboseEndsWithASummary_data();
    void verboseEndsWithASummary();
    void packageWithoutCovers();
    void catalogueLinkedIntoTheCoversIsKept();
    void otherKindOfSiteIsKept_data();
    void otherKindOfSiteIsKept();
    void argumentsAreRefused_data();
    void argumentsAreRefused();
};

void TestCliFolder::simultaneousExportsTakeTurns()
{
    QTemporaryDir dir;
    const QString a = makePackage(dir, "Alpha");
    const QString b = makePackage(dir, "Beta");
    for (int pair = 0; pair < 20; ++pair) {
        const QString out = dir.filePath(QStringLiteral("site%1").arg(pair));
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, a});
        second.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, b});
        QVERIFY(first.waitForFinished(20000) && second.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(first.exitCode() == 0 && second.exitCode() == 0,
                 first.readAllStandardError() + second.readAllStandardError());
        const QString origins = originsOf(out, {"Alpha", "Beta"});
        QVERIFY2(origins == "Alpha Alpha Alpha Alpha" || origins == "Beta Beta Beta Beta",
                 qPrintable(origins));
        QCOMPARE(entriesOf(out), ExpectedExport);
    }
}

void TestCliFolder::heldFolderIsWaitedFor()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    ExportFolderLock held;
    ExportError error;
    QVERIFY(held.tryAcquire(out, &error));
    // Held for longer than the wait: status 75 (worth retrying) naming the folder, nothing written.
    const Run run = runTool({"--output", out, "--wait", "0.3", f.package});
    QCOMPARE(run.exitCode, 75);
    const QByteArray waiting =
        "filmstashhtml-export: waiting for another export into " + QFile::encodeName(out) + " to end\n";
    QCOMPARE(run.err.count(waiting), 1);
    QVERIFY2(run.err.contains(QFile::encodeName(out) + ": another export into this folder is still running"),
             run.err.constData());
    QCOMPARE(entriesOf(out), QStringList());
    // Released while the tool waits: it goes on.
    QProcess process;
    process.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, f.package});
    QVERIFY(process.waitForStarted());
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += process.readAllStandardError()).contains("waiting"), 10000);
    held.release();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(entriesOf(out), ExpectedExport);

    // Stopped while it waits: it ends at once, by the signal, having written nothing.
    const QMap<QString, QByteArray> before = contentsOf(out);
    QVERIFY(held.tryAcquire(out, &error));
    QProcess stopped;
    stopped.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, "--title", "Autre", f.package});
    QVERIFY(stopped.waitForStarted());
    err.clear();
    QTRY_VERIFY_WITH_TIMEOUT((err += stopped.readAllStandardError()).contains("waiting"), 10000);
    ::kill(pid_t(stopped.processId()), SIGTERM);
    QVERIFY(stopped.waitForFinished(5000));
    QCOMPARE(stopped.exitStatus(), QProcess::CrashExit);
    QCOMPARE(contentsOf(out), before);
}

// The wait sleeps in the kernel until the lock is free or the time is out: against a run that
// does not wait at all, it costs neither CPU time nor a wake-up every few milliseconds.
void TestCliFolder::waitingDoesNotSpin()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    const MeasuredRun free = runMeasured({"--output", out, f.package});
    QCOMPARE(free.exitCode, 0);
    ExportFolderLock held;
    ExportError error;
    QVERIFY(held.tryAcquire(out, &error));
    const MeasuredRun waiting = runMeasured({"--output", out, "--wait", "3", f.package});
    QCOMPARE(waiting.exitCode, 75);
    QVERIFY2(waiting.voluntarySwitches - free.voluntarySwitches < 30,
             qPrintable(QStringLiteral("%1 sleeps while waiting, %2 without")
                            .arg(waiting.voluntarySwitches)
                            .arg(free.voluntarySwitches)));
    QVERIFY2(waiting.cpuSeconds - free.cpuSeconds < 0.5, qPrintable(QString::number(waiting.cpuSeconds)));
}

// The lock file that earlier versions left in the folder goes, unless one of them still holds it.
void TestCliFolder::earlierLockFileIsRemoved()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QString lockFile = QDir(out).filePath(".filmstash-export.lock");
    writeFile(lockFile, "");
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    QStringList withEarlierLock = ExpectedExport;
    withEarlierLock << ".filmstash-export.lock";
    withEarlierLock.sort();
    QCOMPARE(entriesOf(out), withEarlierLock);
    ::close(fd);
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    QCOMPARE(entriesOf(out), ExpectedExport);
}

void TestCliFolder::killedExportIsMendedByTheNext_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("kill") << int(SIGKILL);
    QTest::newRow("terminate") << int(SIGTERM);
}

// Killed while it copies big covers, the tool leaves its own staged entries; the next export
// removes them, whatever names they have.
void TestCliFolder::killedExportIsMendedByTheNext()
{
    QFETCH(int, signalNumber);
    Fixture f;
    const QString out = f.dir.filePath("out");
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    const QMap<QString, QByteArray> older = contentsOf(out);
    QFile big(f.cover("big.jpg"));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(64 * 1024 * 1024));
    big.close();
    QProcess process;
    process.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {"--output", out, f.package});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(out).entryList({".Jaquettes.new-*"}, QDir::AllEntries | QDir::Hidden).isEmpty(), 20000);
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(contentsOf(out).value("index.html"), older.value("index.html"));
    QCOMPARE(contentsOf(out).value("Jaquettes/0001.jpg"), older.value("Jaquettes/0001.jpg"));
    const QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (signalNumber == SIGKILL)
        QVERIFY2(
            left.filter(QRegularExpression("^\\.(index|indexL|mef_films|Jaquettes).*\\.new-[0-9a-f]{8}$"))
                    .size() >= 2,
            qPrintable(left.join(' ')));
    QFile::remove(f.cover("big.jpg"));
    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    QCOMPARE(entriesOf(out), ExpectedExport);
}

void TestCliFolder::failedExportRemovesTheFolderItMade()
{
    Fixture f;
    const QString out = f.dir.filePath("new/site");
    QVERIFY(::chmod(QFile::encodeName(f.cover("0002.jpg")).constData(), 0) == 0);
    const Run run = runTool({"--output", out, f.package}, withoutOverridingPermissions);
    QCOMPARE(run.exitCode, 3);
    QVERIFY(!QFileInfo::exists(f.dir.filePath("new")));
    // A folder that was there before stays.
    QVERIFY(QDir().mkpath(out));
    QCOMPARE(runTool({"--output", out, f.package}, withoutOverridingPermissions).exitCode, 3);
    QVERIFY(QFileInfo(out).isDir());
    // The folders a ".." part steps out of go too.
    const QString stepped = f.dir.filePath("fresh/inner/../../other");
    QCOMPARE(runTool({"--output", stepped, f.package}, withoutOverridingPermissions).exitCode, 3);
    QVERIFY(!QFileInfo::exists(f.dir.filePath("fresh")));
    QVERIFY(!QFileInfo::exists(f.dir.filePath("other")));
}

void TestCliFolder::destinationIsMadeAsWritten_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("destination"); // as given, from the current folder
    QTest::addColumn<QString>("published");   // the folder that holds the site
    QTest::addColumn<QString>("stepped");     // a folder made only because ".." leaves it, or ""
    QTest::addColumn<bool>("homeWarning");
    QTest::newRow("pages through a missing folder") << "--output"
                                                    << "new/../x"
                                                    << "x"
                                                    << "new" << false;
    QTest::newRow("gallery through missing folders") << "--gallery"
                                                     << "./a/b/../../g"
                                                     << "g"
                                                     << "a/b" << false;
    QTest::newRow("pages under an unexpanded home") << "--output"
                                                    << "~/site"
                                                    << "~/site"
                                                    << "" << true;
    QTest::newRow("gallery under an unexpanded home") << "--gallery"
                                                      << "~/g"
                                                      << "~/g"
                                                      << "" << true;
    QTest::newRow("a folder named after the home") << "--output"
                                                   << "x/~/site"
                                                   << "x/~/site"
                                                   << "" << false;
}

// Missing folders are made as mkdir -p makes them, the ones a ".." part steps out of included;
// a "~" the shell did not expand is told, as the site then lands in a folder named "~".
void TestCliFolder::destinationIsMadeAsWritten()
{
    QFETCH(QString, option);
    QFETCH(QString, destination);
    QFETCH(QString, published);
    QFETCH(QString, stepped);
    QFETCH(bool, homeWarning);
    Fixture f;
    const QByteArray from = QFile::encodeName(f.dir.path());
    const Run run = runTool({option, destination, f.package}, [from] {
        if (::chdir(from.constData()) != 0)
            ::_exit(99);
    });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(QFileInfo::exists(f.dir.filePath(published + "/index.html")));
    if (!stepped.isEmpty())
        QVERIFY(QFileInfo(f.dir.filePath(stepped)).isDir());
    const QByteArray warning = "filmstashhtml-export: warning: " + option.toUtf8() + " " +
                               destination.toUtf8() + ": the shell did not expand \"~\"";
    QCOMPARE(run.err.contains(warning), homeWarning);
}

void TestCliFolder::packageWithoutCovers()
{
    Fixture f;
    QVERIFY(QDir(f.package + "/Jaquettes").removeRecursively());
    const QString out = f.dir.filePath("out");
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("no covers folder; the pages were written without covers"),
             run.err.constData());
    QCOMPARE(entriesOf(out), (QStringList{"index.html", "indexL.html", "mef_films.css"}));
}

// The catalogue file is a link into the folder's "Jaquettes", which an export would replace.
void TestCliFolder::catalogueLinkedIntoTheCoversIsKept()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(QFile::rename(f.package + "/DVD.plist", out + "/Jaquettes/catalogue.plist"));
    QVERIFY(QFile::link(out + "/Jaquettes/catalogue.plist", f.package + "/DVD.plist"));
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("holds the catalogue"), run.err.constData());
    QVERIFY(QFile::exists(out + "/Jaquettes/catalogue.plist"));
    QVERIFY(!QFile::exists(out + "/index.html"));
    QCOMPARE(runTool({"--output", out, "--no-covers", f.package}).exitCode, 0);
    QVERIFY(QFile::exists(out + "/Jaquettes/catalogue.plist"));
}

void TestCliFolder::otherKindOfSiteIsKept_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("gallery over the pages")
        << "--output"
        << "--gallery"
        << "/index.html: the classic export's table page; the gallery would replace it";
    QTest::newRow("pages over the gallery") << "--gallery"
                                            << "--output"
                                            << "/index.html: the gallery's page; --output would replace it";
}

// The pages and the gallery share the name index.html: published in turn into one folder, the
// second is refused and the first stays as it was.
void TestCliFolder::otherKindOfSiteIsKept()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    Fixture f;
    const QString out = f.dir.filePath("out");
    QCOMPARE(runTool({first, out, f.package}).exitCode, 0);
    const QMap<QString, QByteArray> published = contentsOf(out);
    const Run run = runTool({second, out, f.package});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains((out + message).toUtf8()), run.err.constData());
    QCOMPARE(contentsOf(out), published);
}

void TestCliFolder::quietTellsErrorsOnly_data()
{
    // OUT is the destination, PACKAGE the catalogue; the second cover is missing, the first is
    // no picture.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // the whole of standard error
    QTest::newRow("pages") << "-q --output OUT PACKAGE" << 0 << "";
    QTest::newRow("page on standard output") << "--quiet --page list PACKAGE" << 0 << "";
    QTest::newRow("gallery") << "-q --gallery OUT PACKAGE" << 0 << "";
    QTest::newRow("unexpanded home") << "-q --output ~/site PACKAGE" << 0 << "";
    QTest::newRow("folder held")
        << "-q --wait 0.2 --output OUT PACKAGE" << 75
        << "filmstashhtml-export: OUT: another export into this folder is still running (waited 0 s)\n";
    QTest::newRow("gallery's folder held")
        << "-q --wait 0.2 --gallery OUT PACKAGE" << 75
        << "filmstashhtml-export: OUT: another export into this folder is still running (waited 0 s)\n";
}

// --quiet leaves the errors alone: no warning and no notice of waiting, whatever is published.
void TestCliFolder::quietTellsErrorsOnly()
{
    QFETCH(QString, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    Fixture f;
    QVERIFY(QFile::remove(f.cover("0002.jpg")));
    const QString out = f.dir.filePath("out");
    ExportFolderLock held;
    if (exitCode == 75) {
        QVERIFY(QDir().mkpath(out));
        ExportError lockError;
        QVERIFY(held.tryAcquire(out, &lockError));
    }
    QStringList list = arguments.split(' ');
    for (QString& argument : list)
        argument = argument == "OUT" ? out : argument == "PACKAGE" ? f.package : argument;
    const QByteArray from = QFile::encodeName(f.dir.path());
    const Run run = runTool(list, [from] {
        if (::chdir(from.constData()) != 0)
            ::_exit(99);
    });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), QString(error).replace("OUT", out));
}

// Covers that cannot be made into thumbnails are named five at most; the others are counted.
void TestCliFolder::warningsOfOneKindAreCounted()
{
    Fixture f;
    QByteArray plist = "<plist><array>\n";
    for (int i = 1; i <= 8; ++i) {
        plist += "<dict><key>Titre</key><string>Film " + QByteArray::number(i) +
                 "</string><key>Jaquette</key><string>A" + QByteArray::number(i) + ".jpg</string></dict>\n";
        QVERIFY(writeFile(f.package + QStringLiteral("/Jaquettes/%1.jpg").arg(i), "no picture"));
    }
    QVERIFY(writeFile(f.package + "/DVD.plist", plist + "</array></plist>\n"));
    const Run run = runTool({"--gallery", f.dir.filePath("gallery"), f.package});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count("; its film is shown without a cover\n"), 5);
    QVERIFY2(run.err.contains("filmstashhtml-export: warning: and 3 more covers could not be made into "
                              "thumbnails\n"),
             run.err.constData());
}

void TestCliFolder::verboseEndsWithASummary_data()
{
    // The second cover is missing, the first is no picture; each line is the summary of one of
    // two runs one after the other, up to its time.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("page") << "-v --page list PACKAGE"
                          << "2 films, 1 cover missing"
                          << "2 films, 1 cover missing";
    QTest::newRow("pages") << "--verbose --output OUT PACKAGE"
                           << "2 films, 1 cover copied, 0 reused, 1 cover missing"
                           << "2 films, 1 cover copied, 1 reused, 1 cover missing";
    QTest::newRow("gallery") << "-v --gallery OUT PACKAGE"
                             << "2 films, 0 thumbnails made, 0 reused, 2 covers missing"
                             << "2 films, 0 thumbnails made, 0 reused, 2 covers missing";
    QTest::newRow("quiet wins") << "-v -q --output OUT PACKAGE"
                                << ""
                                << "";
}

void TestCliFolder::verboseEndsWithASummary()
{
    QFETCH(QString, arguments);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Fixture f;
    QVERIFY(QFile::remove(f.cover("0002.jpg")));
    QStringList list = arguments.split(' ');
    for (QString& argument : list)
        argument = argument == "OUT" ? f.dir.filePath("out") : argument == "PACKAGE" ? f.package : argument;
    for (const QString& expected : {first, second}) {
        const Run run = runTool(list);
        QCOMPARE(run.exitCode, 0);
        const QString last = QString::fromUtf8(run.err).section('\n', -2, -2);
        if (expected.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            continue;
        }
        const QRegularExpression summary("^filmstashhtml-export: " + QRegularExpression::escape(expected) +
                                         ", in [0-9]+\\.[0-9] s$");
        QVERIFY2(summary.match(last).hasMatch(), qPrintable(last));
    }
}

void TestCliFolder::argumentsAreRefused_data()
{
    QTest::addColumn<QString>("shellArguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("help-all") << "--help-all" << 0 << "";
    QTest::newRow("wait without output") << "--wait 5 \"$PACKAGE\"" << 2 << "--wait goes with --output";
    QTest::newRow("wait not a number") << "--output \"$OUT\" --wait soon \"$PACKAGE\"" << 2 << "soon";
    QTest::newRow("output not UTF-8")
        << "--output \"$OUT$(printf '\\377')\" \"$PACKAGE\"" << 2 << "not valid UTF-8";
    QTest::newRow("standard output closed")
        << "--page list \"$PACKAGE\" >&-" << 3 << "standard output is closed";
    QTest::newRow("help to a closed output") << "--help >&-" << 3 << "standard output is closed";
    QTest::newRow("version to a closed output") << "-V >&-" << 3 << "standard output is closed";
}

void TestCliFolder::argumentsAreRefused()
{
    QFETCH(QString, shellArguments);
    QFETCH(int, exitCode);
    QFETCH(QString, inMessage);
    Fixture f;
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PACKAGE", f.package);
    environment.insert("OUT", f.dir.filePath("out"));
    shell.setProcessEnvironment(environment);
    shell.start("/bin/sh", {"-c", QStringLiteral("exec '%1' %2").arg(FILMSTASH_EXPORT_TOOL, shellArguments)});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(shell.exitCode(), exitCode);
    const QByteArray err = shell.readAllStandardError();
    QVERIFY2(err.contains(inMessage.toUtf8()), err.constData());
    if (exitCode == 0)
        QVERIFY(shell.readAllStandardOutput().contains("--output"));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"Filmstash.fsdb"});
}

QTEST_GUILESS_MAIN(TestCliFolder)
#include "test_cli_folder.moc"
