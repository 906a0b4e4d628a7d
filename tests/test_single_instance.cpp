// SPDX-License-Identifier: GPL-3.0-or-later
// One window for the session: a second start of the real program hands its catalogue to the
// first over a session bus of the test's own, and ends; the first reads it, and a signal then
// ends it as Quit does, its settings saved.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The case starts one private session bus in initTestCase and ends it in cleanupTestCase.
// programEnvironment gives each program started from the test that bus's address, an offscreen
// platform, and a home and config folder inside the temporary directory.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondStartHandsOverItsCatalogue();

private:
    QProcessEnvironment programEnvironment() const;

    QTemporaryDir m_home;
    QProcess m_bus;
    QString m_address;
};

namespace
{
const QString Service = QStringLiteral(FILMSTASH_APP_ID);
} // namespace

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_home.isValid());
    // With --nofork the daemon stays this child process, so terminate reaches it.
    // --print-address=1 writes its address on standard output, where the next lines read it. The
    // socket lies inside m_home and goes away with it.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                 QStringLiteral("--address=unix:path=") + m_home.filePath(QStringLiteral("bus"))});
    // Without a dbus-daemon to start, the case is skipped instead of failed.
    if (!m_bus.waitForStarted(20000))
        QSKIP("no dbus-daemon to run a session bus");
    // Waits for a whole line, because a read before the line ends could return only part of the
    // address.
    QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 20000));
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestSingleInstance::cleanupTestCase()
{
    // Drops the connection that the test opened under the name "test" before the bus itself is
    // terminated.
    QDBusConnection::disconnectFromBus(QStringLiteral("test"));
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(20000);
    }
}

QProcessEnvironment TestSingleInstance::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    // Both starts join the test's bus, so the service name they compete for exists only there.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return environment;
}

void TestSingleInstance::secondStartHandsOverItsCatalogue()
{
    // The package is a folder ending in .fsdb that holds DVD.plist, and mkpath creates the whole
    // chain of folders.
    const QString package = m_home.filePath(QStringLiteral("Mes films/Filmstash.fsdb"));
    QVERIFY(QDir().mkpath(package));
    QFile plist(package + QStringLiteral("/DVD.plist"));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.write(
        "<plist version=\"1.0\">\n<array>\n\t<dict>\n\t\t<key>Titre</key>\n\t\t<string>Nosferatu</string>\n"
        "\t</dict>\n</array>\n</plist>\n");
    plist.close();
    const QString prefsPath = m_home.filePath(QStringLiteral("config/FilmstashHTML Prefs.txt"));
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("config"))));
    QFile prefs(prefsPath);
    QVERIFY(prefs.open(QIODevice::WriteOnly));
    prefs.write("Nom Titre Page :@: Mes films\n"); // no notes of a first start
    prefs.close();

    // A named connection, so cleanupTestCase can close it by that name.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("test"));
    QVERIFY(bus.isConnected());
    QProcess first;
    first.setProcessEnvironment(programEnvironment());
    first.start(QStringLiteral(FILMSTASH_WINDOW_PROGRAM), {});
    QVERIFY(first.waitForStarted(20000));
    // The second start comes only once the first holds the service name, so the second finds the
    // name already taken.
    QVERIFY(QTest::qWaitFor([&bus] { return bus.interface()->isServiceRegistered(Service).value(); }, 30000));

    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.setWorkingDirectory(m_home.filePath(QStringLiteral("Mes films")));
    // A relative path: the second start names it for the first, which runs elsewhere.
    second.start(QStringLiteral(FILMSTASH_WINDOW_PROGRAM), {QStringLiteral("Filmstash.fsdb/DVD.plist")});
    // The second start has to end on its own, cleanly and with code 0, while the first keeps
    // running.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.state() == QProcess::Running);

    // Waits until the first reports the package folder as an absolute path. From the working
    // folder "Mes films", the argument "Filmstash.fsdb/DVD.plist" becomes m_home/Mes
    // films/Filmstash.fsdb, the folder and not the plist inside it.
    QDBusInterface window(Service, QStringLiteral("/"), QStringLiteral("org.filmstash.FilmstashHTML"), bus);
    QVERIFY(QTest::qWaitFor(
        [&window, &package] { return window.property("Catalogue").toString() == package; }, 30000));

    ::kill(first.processId(), SIGTERM);
    // A process killed by the default action of SIGTERM would show up as CrashExit. NormalExit
    // with code 0 therefore shows that the signal was handled.
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    // The settings written on the way out name the catalogue that was handed over.
    QVERIFY(prefs.readAll().contains(("Fich Filmstash :@: " + package).toUtf8()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
