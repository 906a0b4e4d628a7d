// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: what it asks for, whether a display is there, which
// package a path names, and the program's own answers when run without a display.

#include "core/common/StartArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using StartArguments::Action;

// These tests call StartArguments' parse, hasDisplay and packageFor directly, then start the
// window program itself with every display variable removed.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void hasDisplay_data();
    void hasDisplay();
    void packageFor();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("platform");

    // The actions are kept as ints so the data columns can hold them; parse compares them with
    // int(request.action).
    const int run = int(Action::Run), help = int(Action::Help), version = int(Action::Version),
              usage = int(Action::UsageError);
    // clang-format off
    QTest::newRow("nothing") << QStringList{} << run << "" << "";
    // A word not starting with a dash is the catalogue.
    QTest::newRow("a package") << QStringList{"/f/Filmstash.fsdb"} << run << "/f/Filmstash.fsdb" << "";
    QTest::newRow("--help") << QStringList{"--help"} << help << "" << "";
    // -h gives Help even after a path, and the catalogue is then left empty.
    QTest::newRow("-h after a path") << QStringList{"/f/x", "-h"} << help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << version << "" << "";
    QTest::newRow("-v") << QStringList{"-v"} << version << "" << "";
    // Qt's -style takes the next word as its value, so "fusion" is not taken for the catalogue;
    // only a platform value is reported back.
    QTest::newRow("Qt's option and its value")
        << QStringList{"-style", "fusion", "/f/Filmstash.fsdb"} << run << "/f/Filmstash.fsdb" << "";
    QTest::newRow("the platform is kept")
        << QStringList{"-platform", "offscreen", "/f/a"} << run << "/f/a" << "offscreen";
    // The joined form --platform=minimal is read as well.
    QTest::newRow("platform with =") << QStringList{"--platform=minimal"} << run << "" << "minimal";
    // -reverse takes no value, so /f/a after it is still the catalogue.
    QTest::newRow("a flag of Qt's") << QStringList{"-reverse", "/f/a"} << run << "/f/a" << "";
    // After "--", a word starting with dashes is a path.
    QTest::newRow("-- ends the options") << QStringList{"--", "--help"} << run << "--help" << "";
    QTest::newRow("a lone dash is a path") << QStringList{"-"} << run << "-" << "";
    // A second path is a usage error, yet the first one stays in request.catalogue.
    QTest::newRow("two catalogues") << QStringList{"/f/a", "/f/b"} << usage << "/f/a" << "";
    // An empty path is a usage error, not the same as giving no catalogue.
    QTest::newRow("an empty path") << QStringList{""} << usage << "" << "";
    QTest::newRow("an unknown option") << QStringList{"--verbose", "/f/a"} << usage << "" << "";
    QTest::newRow("a mistyped option") << QStringList{"-hlep"} << usage << "" << "";
    // The = form does not make an unknown option known.
    QTest::newRow("an unknown option with =") << QStringList{"--output=/f"} << usage << "" << "";
    // clang-format on
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, catalogue);
    QFETCH(QString, platform);

    const StartArguments::Request request = StartArguments::parse(arguments);
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.catalogue, catalogue);
    QCOMPARE(request.platform, platform);
    // The error text is set exactly when the action is UsageError, and empty for every other
    // action.
    QCOMPARE(request.error.isEmpty(), action != int(Action::UsageError));
}

// The argument column is the -platform value; qpa stands for QT_QPA_PLATFORM, display for DISPLAY
// and wayland for WAYLAND_DISPLAY.
void TestCommandLine::hasDisplay_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("qpa");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("expected");

    // clang-format off
    QTest::newRow("nothing at all") << "" << "" << "" << "" << false;
    QTest::newRow("X11") << "" << "" << ":0" << "" << true;
    QTest::newRow("Wayland") << "" << "" << "" << "wayland-0" << true;
    QTest::newRow("offscreen") << "" << "offscreen" << "" << "" << true;
    // Only the name before the colon counts; settings after it are ignored.
    QTest::newRow("offscreen with settings") << "" << "offscreen:configfile=/x.json" << "" << "" << true;
    QTest::newRow("minimal") << "" << "minimal" << "" << "" << true;
    // xcb needs DISPLAY, and a Wayland display does not stand in for it; the wayland row checks
    // the reverse.
    QTest::newRow("xcb without DISPLAY") << "" << "xcb" << "" << "wayland-0" << false;
    QTest::newRow("wayland without its display") << "" << "wayland" << ":0" << "" << false;
    // In a semicolon list one usable entry is enough: wayland fails without WAYLAND_DISPLAY, but
    // xcb finds ":0".
    QTest::newRow("a list, the second fits") << "" << "wayland;xcb" << ":0" << "" << true;
    // The -platform argument replaces the variable in both directions, whether that gains or loses
    // a display.
    QTest::newRow("the argument wins") << "offscreen" << "xcb" << "" << "" << true;
    QTest::newRow("the argument needs X11") << "xcb" << "offscreen" << "" << "" << false;
    // clang-format on
}

void TestCommandLine::hasDisplay()
{
    QFETCH(QString, argument);
    QFETCH(QString, qpa);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, expected);
    QCOMPARE(StartArguments::hasDisplay(argument, {qpa, display, wayland}), expected);
}

void TestCommandLine::packageFor()
{
    // A folder holding an empty DVD.plist is enough for packageFor to take it as a package.
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package));
    QFile plist(package + QStringLiteral("/DVD.plist"));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.close();

    // The package path and the path of its DVD.plist both lead to the same package path.
    QCOMPARE(StartArguments::packageFor(package), package);
    QCOMPARE(StartArguments::packageFor(package + QStringLiteral("/DVD.plist")), package);
    // Relative paths are taken from the current folder, as a shell user means them.
    QVERIFY(QDir::setCurrent(dir.path()));
    // The relative path is resolved against the current folder set just above, and dvd.PLIST
    // matches the catalogue file's name regardless of case.
    QCOMPARE(StartArguments::packageFor(QStringLiteral("Filmstash.fsdb/dvd.PLIST")), package);
    QCOMPARE(StartArguments::packageFor(QStringLiteral("Filmstash.fsdb")), package);
    // A folder of that name is no catalogue file: it is taken as the package.
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/odd/DVD.plist")));
    // The path is returned as it stands, since a folder named DVD.plist is not a catalogue file.
    QCOMPARE(StartArguments::packageFor(dir.path() + QStringLiteral("/odd/DVD.plist")),
             dir.path() + QStringLiteral("/odd/DVD.plist"));
}

// out and err are expected prefixes of standard output and standard error; an empty value means
// that stream must stay empty.
void TestCommandLine::programWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // clang-format off
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "filmstashhtml 1.0.0\n" << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: filmstashhtml [options] [CATALOGUE]" << "";
    // With no display the program exits with 1 and its own message, even though the path does not
    // exist.
    QTest::newRow("no display") << QStringList{"/nowhere/Filmstash.fsdb"} << 1 << ""
                                << "filmstashhtml: no display to open the window on";
    // Usage errors exit with 2 and write the reason, the usage line and a hint to standard error,
    // with nothing on standard output.
    QTest::newRow("two catalogues") << QStringList{"a", "b"} << 2 << ""
                                    << "filmstashhtml: give one catalogue only\nUsage: filmstashhtml [options] "
                                       "[CATALOGUE]\nTry 'filmstashhtml --help'.\n";
    QTest::newRow("an unknown option") << QStringList{"--verbose"} << 2 << ""
                                       << "filmstashhtml: unknown option --verbose\nUsage: filmstashhtml "
                                          "[options] [CATALOGUE]\nTry 'filmstashhtml --help'.\n";
    // clang-format on
}

// The program itself, with neither a display nor a platform given: it answers and ends, where
// the toolkit alone would abort.
void TestCommandLine::programWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Removing these three variables leaves hasDisplay with nothing, as in the "nothing at all"
    // row, so the program must answer by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FILMSTASH_WINDOW_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20000));
    // A normal exit is required, so an abort by the toolkit fails here before the exit code is
    // read.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    // Prefixes are compared because the help text runs on past its usage line.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
