// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "LoopbackHttpServer.h"
#include "ScriptedDialogHost.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/update/FooterLinks.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/MainWindow.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

// The update check and the footer links in the running window, against a server of the
// test's own on 127.0.0.1.
class TestUpdate : public QObject
{
    Q_OBJECT

public slots:
    // Registered in init as the handler for http, https and mailto, so every address the window
    // asks the desktop to open lands here in fully encoded form instead of reaching a browser or
    // mail client; tests then compare this list with what a row expects.
    void openUrl(const QUrl& url) { openedUrls << url.toString(QUrl::FullyEncoded); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void check_data();
    void check();
    void noAnswerEndsCheck();
    void checkLeftOut();
    void replyWaitsWhileBusy();
    void replyWaitsForAPageBeingBuilt();
    void clickOpens_data();
    void clickOpens();
    void release_data();
    void release();
    void cursor();

private:
    // Finds a footer control by its object name among the window's children; a misspelled name in
    // a data row gives null rather than a failure here.
    QWidget* control(const QString& name) const { return window->findChild<QWidget*>(name); }
    // The address a row expects opened, or none.
    QStringList expectedOpened(QString address) const
    {
        // The {site} placeholder stands for the loopback server's base address, known only once it
        // has started: "{site}/prg/Tessel/FilmstashHTML_FAQ.html" becomes that address plus the
        // FAQ path. An empty address gives an empty list, not a list holding one empty string, so
        // it matches the case where nothing was opened.
        return address.isEmpty() ? QStringList() : QStringList{address.replace("{site}", server.site())};
    }
    void clickVersion();

    // Started once in initTestCase and cleared in init, so its requests list counts only what the
    // current test asked for.
    LoopbackHttpServer server;
    // Made anew in init and reset in cleanup after the window is gone, so scripted answers,
    // recorded boxes and events never carry over between tests.
    std::unique_ptr<ScriptedDialogHost> host;
    // Owned by the test from StartUp in init until the delete in cleanup; checkLeftOut replaces it
    // with a second window partway through.
    MainWindow* window = nullptr;
    QStringList openedUrls;
};

namespace
{

// Path the version file is served at; with the site in front it is also the address the history
// button is expected to open.
const QString VersionPath = QStringLiteral("/prg/Tessel/FilmstashHTML_V.txt");
// The running build's own version, so a file naming it on its third line reads as up to date.
const QString OwnVersion = QStringLiteral("v." FILMSTASH_VERSION);
const QString CannotCheck = QStringLiteral("Impossible de vérifier les mises à jour pour le moment, veuillez "
                                           "vérifier votre connexion internet ou réessayer plus tard.");
const QString UpToDate = QStringLiteral("Cette version est à jour.");
const QString NewVersion = QStringLiteral("Une nouvelle mise à jour est disponible.");

// Lays out a version file: a marker line, the new version's page, the version on line three, notes
// whose "--" markers become bullets, then an "Older versions" section; in check_data the
// explanation keeps only the version and "• Faster", "• Smaller".
QByteArray versionFile(const QString& version)
{
    return "Release Notes FilmstashHTML\r\nhttp://www.example.org/new.html\r\n" + version.toUtf8() +
           "\r\n-- Faster -- Smaller\r\n\r\nOlder versions\r\nv.0.1 -- first\r\n";
}

// A port where nothing listens: a server is started there and closed again.
quint16 closedPort()
{
    // The system picks a free port, and the server is closed straight away, so a connection there
    // is expected to be refused; another process could still take the port in between.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

void TestUpdate::initTestCase()
{
    // The server runs for the whole case; the prefs file is written once, before any StartUp, so
    // every window starts from the same saved setting.
    QVERIFY(server.start());
    QDir().mkpath(testConfigFolder());
    QFile prefs(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"));
    QVERIFY(prefs.open(QIODevice::WriteOnly));
    prefs.write("Nom Titre Page :@: Mes films\n");
}

void TestUpdate::init()
{
    // Drops the previous test's routes and logged requests so request counts start from zero.
    server.clear();
    // Points the check at the loopback server and sets the contact and download addresses that the
    // mail and logo links are built from.
    UpdateCheck::setSettings({server.site(), QStringLiteral("contact@example.org"),
                              QStringLiteral("http://dl.example.net"), 15000, 5});
    openedUrls.clear();
    // Handlers go in before StartUp so no click during a test reaches a real browser or mail
    // client.
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
    host = std::make_unique<ScriptedDialogHost>();
    // Each test gets a fresh window; mouse events sent before it is exposed could miss their
    // target.
    testApp().StartUp();
    window = testApp().mainWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestUpdate::cleanup()
{
    // The window goes first, and events it posted while going are delivered, before the host they
    // might reach is destroyed.
    delete window;
    window = nullptr;
    QCoreApplication::sendPostedEvents();
    host.reset();
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // Resets the shared program state, since replyWaitsWhileBusy and cursor mark the program busy
    // and that must not leak into the next test.
    testApp().programState().holdIdle(true);
}

void TestUpdate::clickVersion()
{
    // Clicking the version label starts an update check when the build offers one.
    QTest::mouseClick(controlsOf(window).StaticTextVersion, Qt::LeftButton);
}

void TestUpdate::check_data()
{
    // Answer picks the button the host presses, counted in the order of the buttons column (act,
    // cancel, alt): in "up to date, history", answer 2 is "Historique".
    QTest::addColumn<QByteArray>("reply"); // at the version file's path
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("requests");

    const QStringList ok{"OK", "", ""};
    const QStringList upToDate{"OK", "Historique", ""};
    const QStringList newVersion{"Site Web", "Fermer", "Historique"};
    const QString notes = QStringLiteral("\r• Faster\r• Smaller");
    // The history address is the version file's own address; {site} is filled in by
    // expectedOpened.
    const QString history = "{site}" + VersionPath;
    const QByteArray good = LoopbackHttpServer::response(200, versionFile(OwnVersion));
    const QByteArray newer = LoopbackHttpServer::response(200, versionFile("v.9.0.0"));
    // Sends the check on to /moved.txt, which serves a newer version, so two requests reach the
    // server, yet history still names the path first asked.
    const QByteArray toMoved = LoopbackHttpServer::response(302, "", "Location: /moved.txt\r\n");
    // Redirects to the very path just asked for, so the check loops until it gives up: six
    // requests and Server Error 10 in the "endless redirects" row.
    const QByteArray toItself =
        LoopbackHttpServer::response(302, "", "Location: " + VersionPath.toUtf8() + "\r\n");
    // 1536 × 1024 bytes of padding make 1.5 MB, over the 1 MB limit named by the row even though
    // the length is announced in the header.
    const QByteArray huge =
        LoopbackHttpServer::response(200, versionFile("v.9.0.0") + QByteArray(1536 * 1024, 'x'));
    // Without a length the reply runs until the server closes: only the bytes received tell.
    const QByteArray hugeUnannounced =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + versionFile("v.9.0.0") +
        QByteArray(3 * 1024 * 1024, 'x');

    // clang-format off
    QTest::newRow("up to date, Ok")         << good    << false << 1 << UpToDate   << OwnVersion << upToDate   << false << "" << 1;
    QTest::newRow("up to date, history")    << good    << false << 2 << UpToDate   << OwnVersion << upToDate   << false << history << 1;
    QTest::newRow("newer, web site")        << newer   << false << 1 << NewVersion << "v.9.0.0" + notes << newVersion << false << "http://www.example.org/new.html" << 1;
    QTest::newRow("newer, close")           << newer   << false << 2 << NewVersion << "v.9.0.0" + notes << newVersion << false << "" << 1;
    QTest::newRow("newer, history")         << newer   << false << 3 << NewVersion << "v.9.0.0" + notes << newVersion << false << history << 1;
    // An empty reply leaves the path without a route; the row expects one request and a failure
    // box that beeps.
    QTest::newRow("404 page")               << QByteArray() << false << 1 << CannotCheck << "" << ok << true << "" << 1;
    // The connection is refused, so no request is logged and the explanation carries Server Error
    // 1.
    QTest::newRow("refused connection")     << QByteArray() << true  << 1 << CannotCheck << "Server Error 1" << ok << true << "" << 0;
    QTest::newRow("reply over 1 MB")        << huge    << false << 1 << CannotCheck << "" << ok << true << "" << 1;
    QTest::newRow("over 1 MB, no length")   << hugeUnannounced << false << 1 << CannotCheck << "" << ok << true << "" << 1;
    QTest::newRow("redirect, history is the address asked") << toMoved << false << 3 << NewVersion << "v.9.0.0" + notes << newVersion << false << history << 2;
    QTest::newRow("endless redirects")      << toItself << false << 1 << CannotCheck << "Server Error 10" << ok << true << "" << 6;
    // clang-format on
}

void TestUpdate::check()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, refused);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QStringList, buttons);
    QFETCH(bool, beep);
    QFETCH(QString, opened);
    QFETCH(int, requests);

    // /moved.txt is always routed so the redirect row has a target; other rows never ask for it.
    if (!reply.isEmpty())
        server.route(VersionPath, reply);
    server.route(QStringLiteral("/moved.txt"), LoopbackHttpServer::response(200, versionFile("v.9.0.0")));
    // For the refused row only, the site moves to a port where nothing listens; init restores the
    // settings before the next test.
    if (refused) {
        UpdateCheck::Settings closed = UpdateCheck::settings();
        closed.siteUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        UpdateCheck::setSettings(closed);
    }
    // Scripted before the click, since the box can open as soon as the reply arrives.
    host->answerBox(answer);

    clickVersion();
    // The box comes asynchronously after the network round trip, so it is polled for up to five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(host->boxes.size(), 1, 5000);
    const MessageBoxRequest& box = host->boxes.first();
    QCOMPARE(box.message, message);
    QCOMPARE(box.explanation, explanation);
    QCOMPARE((QStringList{box.btnAct, box.btnCancel, box.btnAlt}), buttons);
    // Only the cannot-check message uses icon 1; both success boxes use 0.
    QCOMPARE(box.icon, qint16(message == CannotCheck ? 1 : 0));
    // The first recorded event shows whether a beep came before the box.
    QCOMPARE(host->events.first(), beep ? QStringLiteral("beep") : QStringLiteral("box"));
    QCOMPARE(openedUrls, expectedOpened(opened));
    // Counts every request the check made, redirects included.
    QCOMPARE(server.requests.size(), requests);

    // The check ends idle, with nothing kept.
    QVERIFY(testApp().programState().idle());
    // After the box, no reply stays pending, and the TimerVerMaJ timer is stopped with its
    // interval back at 1; replyWaitsWhileBusy shows it at 1000 while a reply waits.
    QVERIFY(window->findChild<UpdateCheck*>()->pendingReply().isEmpty());
    QVERIFY(!window->findChild<QTimer*>("TimerVerMaJ")->isActive());
    QCOMPARE(window->findChild<QTimer*>("TimerVerMaJ")->interval(), 1);
}

// A server that takes the request and never answers: the check gives up after its limit,
// and a second click meanwhile asks nothing more.
void TestUpdate::noAnswerEndsCheck()
{
    UpdateCheck::Settings impatient = UpdateCheck::settings();
    // Cuts the time limit to 500 ms so the test is quick; the empty route stands for a server that
    // takes the request and never answers.
    impatient.noAnswerLimitMs = 500;
    UpdateCheck::setSettings(impatient);
    server.route(VersionPath, QByteArray());
    host->answerBox(1);
    QElapsedTimer clock;
    clock.start();

    clickVersion();
    // The second click comes only once the first request is seen, so it lands while the check is
    // still waiting.
    QTRY_COMPARE(server.requests.size(), 1);
    clickVersion();
    QTRY_COMPARE_WITH_TIMEOUT(host->boxes.size(), 1, 5000);
    // The box must not appear before the 500 ms limit has passed.
    QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(host->boxes.first().message, CannotCheck);
    // A timeout is reported as Server Error 4.
    QCOMPARE(host->boxes.first().explanation, QStringLiteral("Server Error 4"));
    QCOMPARE(server.requests.size(), 1);
    // Waits a little longer to make sure the second click does not bring a second box.
    QTest::qWait(100);
    QCOMPARE(host->boxes.size(), 1);
}

// A build without the update check shows the version as a plain text: no help offering the
// check, no focus, no hand, and a click asks nothing from the network.
void TestUpdate::checkLeftOut()
{
    // The first window is replaced by one started with the check not offered; cleanup deletes the
    // new one, and init restores the settings.
    delete window;
    UpdateCheck::Settings withoutCheck = UpdateCheck::settings();
    withoutCheck.offered = false;
    UpdateCheck::setSettings(withoutCheck);
    testApp().StartUp();
    window = testApp().mainWindow();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    // A route is ready, so any request would be answered and counted; zero requests shows that
    // none was made.
    server.route(VersionPath, LoopbackHttpServer::response(200, versionFile("v.9.0.0")));
    QLabel* version = controlsOf(window).StaticTextVersion;

    QCOMPARE(version->text(), OwnVersion);
    QVERIFY(version->toolTip().isEmpty());
    QVERIFY(version->accessibleDescription().isEmpty());
    QCOMPARE(version->focusPolicy(), Qt::NoFocus);
    QTest::mouseMove(version);
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    clickVersion();
    // The Return key is tried as well, since a label that offers the check could also be reached
    // from the keyboard.
    QTest::keyClick(version, Qt::Key_Return);
    QCoreApplication::processEvents();
    // No checker object and no network manager exist in this window at all.
    QVERIFY(!window->findChild<UpdateCheck*>());
    QVERIFY(!window->findChild<QNetworkAccessManager*>());
    QCOMPARE(server.requests.size(), 0);
    QVERIFY(host->boxes.isEmpty());
}

// A reply that arrives while an import runs waits, and is shown within about a second after
// the program is idle again.
void TestUpdate::replyWaitsWhileBusy()
{
    server.route(VersionPath, LoopbackHttpServer::response(200, versionFile(OwnVersion)));
    // Holding makes the server keep the request unanswered until release.
    server.holding = true;
    host->answerBox(1);

    clickVersion();
    QTRY_COMPARE(server.requests.size(), 1);
    // The program turns busy after the request has arrived but before the reply, so the reply
    // lands during the busy spell.
    testApp().programState().setIdle(false);
    server.release();
    // The reply is kept as pending instead of being shown.
    QTRY_VERIFY(!window->findChild<UpdateCheck*>()->pendingReply().isEmpty());
    // 1.5 s is longer than one 1000 ms timer period, so at least one retry has come and gone with
    // no box while busy.
    QTest::qWait(1500);
    QCOMPARE(host->boxes.size(), 0);
    QVERIFY(window->findChild<QTimer*>("TimerVerMaJ")->isActive());
    QCOMPARE(window->findChild<QTimer*>("TimerVerMaJ")->interval(), 1000);

    QElapsedTimer clock;
    clock.start();
    testApp().programState().setIdle(true);
    QTRY_COMPARE_WITH_TIMEOUT(host->boxes.size(), 1, 3000);
    // Once idle, the next one-second tick shows the box; 2500 ms allows that tick plus scheduling
    // delay.
    QVERIFY2(clock.elapsed() <= 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(host->boxes.first().message, UpToDate);
    QVERIFY(!window->findChild<QTimer*>("TimerVerMaJ")->isActive());
    QCOMPARE(window->findChild<QTimer*>("TimerVerMaJ")->interval(), 1);
    QVERIFY(window->findChild<UpdateCheck*>()->pendingReply().isEmpty());
}

// A reply that comes while the window builds a long page waits for the page: its box never
// opens in the middle of the popup's change (or of an export's copy).
void TestUpdate::replyWaitsForAPageBeingBuilt()
{
    // 5000 films make building the page long enough that the reply is handled while it is being
    // built.
    for (int i = 0; i < 5000; ++i) {
        window->catalogue().films.titles << QStringLiteral("Film %1").arg(i);
        window->catalogue().films.coverNames << QStringLiteral("A%1.jpg").arg(i);
        window->catalogue().films.media << QStringLiteral("DVD");
        window->catalogue().films.durations << QStringLiteral("90");
    }
    window->catalogue().films.filmCount = 5000;
    host->answerBox(1);
    // Feeds the reply straight to the checker, without the network, just before a page build
    // starts.
    window->findChild<UpdateCheck*>()->pageReceived(server.site() + VersionPath, versionFile(OwnVersion));
    // Changing the popup builds the page; the next checks show the whole page, down to "Film
    // 4999", is built before any box opens.
    controlsOf(window).PopupMenuTextTL->setCurrentIndex(1);
    QCOMPARE(host->boxes.size(), 0);
    QVERIFY(controlsOf(window).TextAreaResult->toPlainText().contains(QStringLiteral("Film 4999")));
    QTRY_COMPARE_WITH_TIMEOUT(host->boxes.size(), 1, 5000);
    QCOMPARE(host->boxes.first().message, UpToDate);
}

void TestUpdate::clickOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QString>("opened"); // {site}: the local server
    QTest::addColumn<int>("requests");

    // The contact's @ becomes %40 and spaces become %20; the build description is percent-encoded,
    // so its punctuation stays in the address.
    const QString mail = "mailto:contact%40example.org?Subject=A%20propos%20de%20FilmstashHTML%20" +
                         OwnVersion + "%20" +
                         QString::fromLatin1(QUrl::toPercentEncoding(Desktop::buildDescription()));
    // clang-format off
    QTest::newRow("version label checks")    << "StaticTextVersion" << Qt::KeyboardModifiers() << "" << 1;
    QTest::newRow("build label: FAQ")        << "StaticTextBuild"   << Qt::KeyboardModifiers() << "{site}/prg/Tessel/FilmstashHTML_FAQ.html" << 0;
    QTest::newRow("name label: site")        << "StaticTextNomProg" << Qt::KeyboardModifiers() << "{site}" << 0;
    // The same label opens the mail link instead of the site when Alt is held.
    QTest::newRow("name label with Alt: mail") << "StaticTextNomProg" << Qt::KeyboardModifiers(Qt::AltModifier) << mail << 0;
    QTest::newRow("logo: download page")     << "CanCinetrove"      << Qt::KeyboardModifiers() << "http://dl.example.net/find/mac/cinetrove" << 0;
    // clang-format on
}

void TestUpdate::clickOpens()
{
    QFETCH(QString, name);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QString, opened);
    QFETCH(int, requests);

    server.route(VersionPath, LoopbackHttpServer::response(200, versionFile(OwnVersion)));
    // An answer is scripted only when a box is expected; for the other rows no box should open.
    if (requests)
        host->answerBox(1);
    QTest::mouseClick(control(name), Qt::LeftButton, keys);
    if (requests)
        QTRY_COMPARE(host->boxes.size(), 1);
    QCOMPARE(server.requests.size(), requests);
    QCOMPARE(openedUrls, expectedOpened(opened));
}

void TestUpdate::release_data()
{
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<QPoint>("releaseAt"); // in the build label; -1: its width or height
    QTest::addColumn<bool>("opens");
    // clang-format off
    QTest::newRow("inside")                     << "StaticTextBuild" << QPoint(5, 5)    << true;
    QTest::newRow("on the right edge")          << "StaticTextBuild" << QPoint(-1, 5)   << true;
    QTest::newRow("on the bottom edge")         << "StaticTextBuild" << QPoint(5, -1)   << true;
    QTest::newRow("on the top left corner")     << "StaticTextBuild" << QPoint(0, 0)    << true;
    QTest::newRow("dragged out to the right")   << "StaticTextBuild" << QPoint(400, 5)  << false;
    QTest::newRow("dragged out above")          << "StaticTextBuild" << QPoint(5, -30)  << false;
    // Pressed on LabelInfo and released on the build label, so the press never belonged to that
    // label.
    QTest::newRow("pressed elsewhere")          << "LabelInfo"       << QPoint(5, 5)    << false;
    // clang-format on
}

// Press, then release: only a release within the control that had the press opens the page.
void TestUpdate::release()
{
    QFETCH(QString, pressOn);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, opens);

    QLabel* label = controlsOf(window).StaticTextBuild;
    // The -1 marker becomes the label's width or height, read only now that the window has been
    // laid out.
    if (releaseAt.x() == -1)
        releaseAt.setX(label->width());
    if (releaseAt.y() == -1)
        releaseAt.setY(label->height());
    // Hovering first gives the hand cursor before the press.
    QTest::mouseMove(label, QPoint(5, 5));
    QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(control(pressOn), Qt::LeftButton, {}, QPoint(5, 5));
    // FooterLinks records a press only for the label it happened on.
    QCOMPARE(window->findChild<FooterLinks*>()->isPressed(label), pressOn == label->objectName());
    QTest::mouseRelease(label, Qt::LeftButton, {}, releaseAt);
    // A release clears the recorded press whether or not it opened anything.
    QVERIFY(!window->findChild<FooterLinks*>()->isPressed(label));
    QCOMPARE(openedUrls.size(), opens ? 1 : 0);
    // After a press and release on the label, the cursor falls back to the arrow.
    if (pressOn == label->objectName())
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

// The pointing hand shows over enabled controls only; after a click it gives way to the arrow
// until the pointer leaves and comes back.
void TestUpdate::cursor()
{
    QWidget* outside = controlsOf(window).LabelInfo;
    // LabelInfo is the neutral spot; going there before each link makes the pointer enter that
    // link afresh.
    for (QWidget* link : {control("StaticTextVersion"), control("StaticTextBuild"),
                          control("StaticTextNomProg"), control("CanCinetrove")}) {
        QTest::mouseMove(outside, QPoint(5, 5));
        QTest::mouseMove(link, QPoint(3, 3));
        QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(outside, QPoint(5, 5));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    QLabel* build = controlsOf(window).StaticTextBuild;
    QTest::mouseMove(build, QPoint(3, 3));
    QTest::mouseClick(build, Qt::LeftButton, {}, QPoint(3, 3));
    // The arrow stays even when the pointer moves within the label; only leaving and coming back
    // brings the hand.
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(build, QPoint(6, 3));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(outside, QPoint(5, 5));
    QTest::mouseMove(build, QPoint(3, 3));
    QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
    // Clears the FAQ address opened by the click above, so only the logo's address is expected at
    // the end.
    openedUrls.clear();

    // During an import the labels are off and keep the arrow; the logo still points. A label
    // turned off under the pointer gives the arrow back when the pointer leaves.
    testApp().programState().setIdle(false);
    // The program turns busy while the pointer is still over the build label: the hand stays until
    // the pointer leaves.
    QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(outside, QPoint(5, 5));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    for (const char* name : {"StaticTextVersion", "StaticTextBuild", "StaticTextNomProg"}) {
        QTest::mouseMove(control(QLatin1String(name)), QPoint(3, 3));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(outside, QPoint(5, 5));
    }
    QTest::mouseMove(controlsOf(window).CanCinetrove, QPoint(3, 3));
    QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(controlsOf(window).CanCinetrove, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(openedUrls, QStringList{"http://dl.example.net/find/mac/cinetrove"});
}

FILMSTASH_APP_TEST_MAIN(TestUpdate)
#include "test_update.moc"
