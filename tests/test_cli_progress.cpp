// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export's progress line: drawn in place on a terminal once a publication has
// lasted a while, cleared at its end, and never written anywhere else.

#include "CliRun.h"

#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace cli;

namespace
{

// The tool with its standard error on a pseudo-terminal (its standard output thrown away): its
// exit status and what the terminal received. delayMs lowers the delay before the line is
// drawn, when given.
Run runOnTerminal(const QStringList& arguments, const QByteArray& delayMs)
{
    ToolArgv argv(arguments);
    QByteArray delay = "FILMSTASHHTML_PROGRESS_DELAY_MS=" + delayMs;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    if (!delayMs.isEmpty())
        environment.push_back(delay.data());
    environment.push_back(nullptr);

    Run run;
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(master);
        ::execve(argv.data()[0], argv.data(), environment.data());
        ::_exit(127);
    }
    ::close(slave);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EIO once the tool has ended and closed the terminal
        run.err.append(buffer, n);
    }
    ::close(master);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

// Whether the text ends with the line drawn last wiped out (at least width spaces) and the cursor
// back at the start of the line.
bool endsCleared(const QByteArray& err, qsizetype width)
{
    static const QRegularExpression wipe(QStringLiteral("\r( +)\r$"));
    const QRegularExpressionMatch match = wipe.match(QString::fromUtf8(err));
    return match.hasMatch() && match.capturedLength(1) >= width;
}

} // namespace

class TestCliProgress : public QObject
{
    Q_OBJECT

private slots:
    void lineOnATerminalOnly_data();
    void lineOnATerminalOnly();
};

void TestCliProgress::lineOnATerminalOnly_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("quiet");
    QTest::addColumn<QByteArray>("delayMs");
    QTest::addColumn<QByteArray>("lastLine"); // "" when nothing may be drawn
    QTest::newRow("covers") << "--output"
                            << "" << QByteArray("0") << QByteArray("\rcovers copied: 2 of 2");
    QTest::newRow("thumbnails") << "--gallery"
                                << "" << QByteArray("0") << QByteArray("\rthumbnails: 2 of 2 covers");
    QTest::newRow("quiet") << "--output"
                           << "--quiet" << QByteArray("0") << QByteArray();
    // A publication of a moment is not worth a line.
    QTest::newRow("short") << "--output"
                           << "" << QByteArray() << QByteArray();
}

void TestCliProgress::lineOnATerminalOnly()
{
    QFETCH(QString, option);
    QFETCH(QString, quiet);
    QFETCH(QByteArray, delayMs);
    QFETCH(QByteArray, lastLine);
    Fixture f;
    QStringList arguments{option, f.dir.filePath("out"), f.package};
    if (!quiet.isEmpty())
        arguments.prepend(quiet);
    const Run run = runOnTerminal(arguments, delayMs);
    QCOMPARE(run.exitCode, 0);
    if (lastLine.isEmpty()) {
        QVERIFY2(!run.err.contains('\r') || !run.err.contains("of 2"), run.err.constData());
    } else {
        QVERIFY2(run.err.contains(lastLine), run.err.constData());
        // The warnings come after the line is wiped out, each on a clean line.
        const QByteArray beforeWarnings = run.err.left(run.err.indexOf("filmstashhtml-export:"));
        QVERIFY2(endsCleared(run.err.contains("filmstashhtml-export:") ? beforeWarnings : run.err,
                             lastLine.size() - 1),
                 run.err.constData());
    }

    // Standard error on a pipe: never a progress line, whatever the delay.
    QProcess piped;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FILMSTASHHTML_PROGRESS_DELAY_MS", "0");
    piped.setProcessEnvironment(environment);
    piped.start(FILMSTASH_EXPORT_TOOL, {"--output", f.dir.filePath("piped"), f.package});
    QVERIFY(piped.waitForFinished(60000));
    QCOMPARE(piped.exitCode(), 0);
    const QByteArray err = piped.readAllStandardError();
    QVERIFY2(!err.contains('\r'), err.constData());
}

QTEST_GUILESS_MAIN(TestCliProgress)
#include "test_cli_progress.moc"
