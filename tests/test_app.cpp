// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/import/ImportRun.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/preview/PreviewFolderLock.h"
#include "desktop/preview/PreviewInBrowser.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The program's start, its menus, the busy flag and every way it ends.
class TestApp : public QObject
{
    Q_OBJECT

public slots:
    // init() makes this slot the handler for http and https, so any page the program opens lands
    // in openedUrls and no browser starts; the tests then compare that list.
    void openUrl(const QUrl& url) { openedUrls << url; }

private slots:
    // QtTest runs init() before each test function and each data row, and cleanup() after it, so
    // every row starts from the same folders and handlers.
    void init();
    void cleanup();
    void startUp_data();
    void startUp();
    void missingConfigFolderIsMade();
    void noPreferencesFolder_data();
    void noPreferencesFolder();
    void qtTextsFollowTheProgramsLanguage();
    void busyFlag_data();
    void busyFlag();
    void fileMenuFollowsFlagWhenOpened();
    void menuBar();
    void editCommands();
    void quitWhileBusy_data();
    void quitWhileBusy();
    void quitCommandWhileBusy();
    void quitDuringRunStopsItAtOnce();
    void quitPaths_data();
    void quitPaths();
    void endingSignalQuits_data();
    void endingSignalQuits();
    void abandonedPreviewFoldersRemoved();
    void openRecentMenu();

private:
    static QString prefsFile() { return testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"); }
    // A folder beside the test binary; tests check that it never appears, so preferences are never
    // kept next to the program.
    static QString fallbackFolder()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/FilmstashHTMLPrefs");
    }
    static MainWindow* start(bool withPrefs);
    QList<QUrl> openedUrls;
};

namespace
{
// The site part comes from the FILMSTASH_SITE_URL macro, joined to the path at compile time;
// startUp expects exactly this URL when the FAQ button is the answer.
const QString FaqPage = QStringLiteral(FILMSTASH_SITE_URL "/prg/Tessel/FilmstashHTML_FAQ.html");

void removeFallbackFolder()
{
    // QFile::remove takes away a file or link standing at the path and fails on a real folder,
    // which removeRecursively then takes with its content; either call does nothing when the other
    // kind is there.
    QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/FilmstashHTMLPrefs")); // a link
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/FilmstashHTMLPrefs")).removeRecursively();
}
} // namespace

// With prefs, one line setting the page title makes the start a later one, with no first-run notes
// and "Mes films" in the title field; if the file cannot be opened the start is a first run
// instead.
MainWindow* TestApp::start(bool withPrefs)
{
    if (withPrefs) {
        QFile prefs(prefsFile());
        if (prefs.open(QIODevice::WriteOnly))
            prefs.write("Nom Titre Page :@: Mes films\n");
    }
    testApp().StartUp();
    return testApp().mainWindow();
}

void TestApp::init()
{
    // A plain file left at the config folder or at its parent by noPreferencesFolder would keep
    // mkpath from working; QFile::remove does nothing when a real folder stands there.
    QFile::remove(testConfigFolder());                           // a file left in the folder's way
    QFile::remove(QFileInfo(testConfigFolder()).absolutePath()); // or in the way of the one above
    QDir().mkpath(testConfigFolder());
    // Without a preferences file every test starts as a first run unless it passes withPrefs to
    // start().
    QFile::remove(prefsFile());
    removeFallbackFolder();
    openedUrls.clear();
    // With an object and a slot name, QDesktopServices::openUrl calls that slot for the scheme,
    // which is why openUrl is declared as a public slot.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

void TestApp::cleanup()
{
    // The next test's start() makes a fresh window, so the one of this test goes here.
    delete testApp().mainWindow();
    // Closing the window queues the quit; here, outside a running loop, it is a no-op, and it
    // must not end the loop of the next test.
    QCoreApplication::sendPostedEvents();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    removeFallbackFolder();
    // The program state outlives each window; tests that mark it busy with setIdle(false) or
    // holdIdle(false) leave it so, and this hands the next test an idle program.
    testApp().programState().holdIdle(true);
}

void TestApp::startUp_data()
{
    QTest::addColumn<bool>("withPrefs");
    // answer 1 is the notes' OK button and 2 their FAQ button; row "first start, FAQ" answers 2
    // and expects FaqPage in openedUrls.
    QTest::addColumn<int>("answer"); // to the first-run notes; 0: no notes expected
    QTest::addColumn<bool>("faqOpened");
    QTest::newRow("first start, Ok") << false << 1 << false;
    QTest::newRow("first start, FAQ") << false << 2 << true;
    QTest::newRow("later start") << true << 0 << false;
}

void TestApp::startUp()
{
    QFETCH(bool, withPrefs);
    QFETCH(int, answer);
    QFETCH(bool, faqOpened);

    ScriptedDialogHost host;
    // Only a first start gets an answer; an unexpected box then finds the queue empty and the host
    // fails the test.
    if (answer)
        host.answerBox(answer);
    MainWindow* window = start(withPrefs);

    QVERIFY(window && window->isVisible());
    QCOMPARE(Desktop::TextEncoding, QStringConverter::Utf8);
    QVERIFY(testApp().programState().idle());
    QVERIFY(!testApp().programState().quitting());
    QCOMPARE(window->menuBar(), testApp().menus());
    QCOMPARE(window->findChild<PreferencesStore*>()->folder(),
             std::optional<FileItem>(FileItem(testConfigFolder())));
    QVERIFY(!QFileInfo::exists(fallbackFolder()));
    // A later start reads "Mes films" from the preferences line; a first start shows the default
    // title.
    QCOMPARE(controlsOf(window).TextFieldTitre->text(),
             withPrefs ? QStringLiteral("Mes films") : QStringLiteral("My Movies list"));
    QCOMPARE(controlsOf(window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
    QVERIFY(controlsOf(window).PushBtnSauv->isEnabled() && controlsOf(window).StaticTextVersion->isEnabled());

    QCOMPARE(host.boxes.size(), answer ? 1 : 0);
    if (answer) {
        const MessageBoxRequest& box = host.boxes.first();
        QCOMPARE(box.message,
                 QStringLiteral("Utilisez les bulles d'aide et lisez ma page internet et la FAQ pour en "
                                "savoir un peu plus sur ce petit logiciel."));
        QCOMPARE(box.btnAct, QStringLiteral("OK"));
        QCOMPARE(box.btnCancel, QStringLiteral("FAQ"));
        QVERIFY(box.btnAlt.isEmpty() && box.explanation.isEmpty());
        // The first-run notes carry icon 0, while the question of quitWhileBusy carries icon 1.
        QCOMPARE(box.icon, qint16(0));
    }
    QCOMPARE(openedUrls, faqOpened ? QList<QUrl>{QUrl(FaqPage)} : QList<QUrl>());
}

// A new account has no configuration folder yet: the program makes it and keeps its
// preferences there, never beside the program.
void TestApp::missingConfigFolderIsMade()
{
    // The whole config folder goes, so start() itself must make it; no preferences means a first
    // start, whose notes the answer 1 closes.
    QVERIFY(QDir(testConfigFolder()).removeRecursively());
    ScriptedDialogHost host;
    host.answerBox(1);
    MainWindow* window = start(false);
    QVERIFY(window->isVisible());
    QVERIFY(QFileInfo(testConfigFolder()).isDir());
    QCOMPARE(window->findChild<PreferencesStore*>()->folder(),
             std::optional<FileItem>(FileItem(testConfigFolder())));
    QVERIFY(!QFileInfo::exists(fallbackFolder()));
    // The settings are written at close, so the file appearing in the made folder shows that
    // folder is the one in use.
    window->close();
    QVERIFY(QFileInfo::exists(prefsFile()));
}

void TestApp::noPreferencesFolder_data()
{
    // "config" puts the file where the config folder should be; "parent" puts it in place of the
    // folder above, which changes the reason the program gives.
    QTest::addColumn<QString>("blocked"); // a file stands there
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file in the folder's place") << "config"
                                                  << "ce n'est pas un dossier";
    QTest::newRow("a file in the place of a folder above it") << "parent"
                                                              << "un élément du chemin n'est pas un dossier";
}

// A configuration folder that cannot be made (a home folder read-only or missing, a file in its
// place): the window opens with the default settings, says once which folder and why, keeps
// the settings for the run, and writes nothing anywhere, beside the program least of all.
void TestApp::noPreferencesFolder()
{
    QFETCH(QString, blocked);
    QFETCH(QString, reason);
    const QString config = testConfigFolder();
    const QString blocker = blocked == QLatin1String("config") ? config : QFileInfo(config).absolutePath();
    // The folder init() made must go before a file can take its path; the next init() removes that
    // file again.
    QVERIFY(QDir(blocker).removeRecursively());
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedDialogHost host;
    host.answerBox(1);
    MainWindow* window = start(false);

    QVERIFY(window->isVisible());
    QVERIFY(testApp().programState().idle());
    // The program beeps first and then shows its message, which the queued 1 answers.
    QCOMPARE(host.events, (QStringList{"beep", "box"}));
    QCOMPARE(host.boxes.value(0).message,
             QStringLiteral("Le dossier des réglages n'a pas pu être créé : les "
                            "réglages de cette session ne seront pas enregistrés."));
    // The explanation names the config folder even when the blocker is its parent, e.g. "«
    // <config> » : un élément du chemin n'est pas un dossier."
    QCOMPARE(host.boxes.value(0).explanation, QStringLiteral("« %1 » : %2.").arg(config, reason));
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), QStringLiteral("My Movies list"));

    controlsOf(window).TextFieldTitre->setText(QStringLiteral("Gardé pour la session"));
    window->close();
    QCOMPARE(host.events.size(), 2); // told once, not again when the settings are not saved
    // The closed window object still exists, so the title typed after start can be read back: the
    // settings stayed in memory though nothing was saved.
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), QStringLiteral("Gardé pour la session"));
    QVERIFY(QFileInfo(blocker).isFile());
    QVERIFY(!QFileInfo::exists(fallbackFolder()));
    QCoreApplication::sendPostedEvents(); // the quit that the close asked for
}

// A user whose language the program has no translation for reads the program in French, and
// Qt's own texts (a field's context menu) in French too, not in English.
void TestApp::qtTextsFollowTheProgramsLanguage()
{
    const QLocale before;
    // The default locale is German only while the window starts and is set back at once, so the
    // other tests run as before; the window's language choice happens during start().
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MainWindow* window = start(true);
    QLocale::setDefault(before);
    // createStandardContextMenu gives a new menu that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(controlsOf(window).TextFieldTitre->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(items.contains(QStringLiteral("&Annuler")) && items.contains(QStringLiteral("Co&ller")),
             qPrintable(items.join(QLatin1Char('|'))));
}

void TestApp::busyFlag_data()
{
    QTest::addColumn<bool>("idle");
    QTest::addColumn<QString>("openCaption");
    QTest::newRow("idle") << true << "&Ouvrir Fichier";
    // While busy the open button stays enabled but reads "A&rrêter", so the same button stops a
    // run.
    QTest::newRow("busy") << false << "A&rrêter";
}

void TestApp::busyFlag()
{
    QFETCH(bool, idle);
    QFETCH(QString, openCaption);
    MainWindow* window = start(true);
    // The window must be active for the Ctrl+W key click further down to reach it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    testApp().programState().setIdle(idle);
    QCOMPARE(controlsOf(window).PushBtnOuvFich->text(), openCaption);
    QVERIFY(controlsOf(window).PushBtnOuvFich->isEnabled());
    // Each of these controls is enabled exactly when the program is idle.
    const QList<QWidget*> followers{
        controlsOf(window).PushBtnSauv,       controlsOf(window).PushBtnPressPap,
        controlsOf(window).PushBtnRafraich,   controlsOf(window).TextFieldTitre,
        controlsOf(window).TextFieldRech,     controlsOf(window).TextFieldRempl,
        controlsOf(window).PopupMenuTextTL,   controlsOf(window).StaticTextBuild,
        controlsOf(window).StaticTextNomProg, controlsOf(window).StaticTextVersion};
    for (const QWidget* control : followers)
        QVERIFY2(control->isEnabled() == idle, qPrintable(control->objectName()));
    // These controls stay enabled in both states.
    const QList<QWidget*> untouched{controlsOf(window).TextFieldFich, controlsOf(window).TextAreaResult,
                                    controlsOf(window).LabelInfo,     controlsOf(window).LabelTitre,
                                    controlsOf(window).LabelRech,     controlsOf(window).CanCinetrove};
    for (const QWidget* control : untouched)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(testApp().menus()->findChild<QAction*>("FichierFermer")->isEnabled(), idle);
    // The turned-off fields and footer labels look turned off: their text is no longer black.
    const QList<QWidget*> texts{controlsOf(window).TextFieldTitre,    controlsOf(window).TextFieldRech,
                                controlsOf(window).TextFieldRempl,    controlsOf(window).StaticTextBuild,
                                controlsOf(window).StaticTextNomProg, controlsOf(window).StaticTextVersion};
    for (const QWidget* control : texts) {
        // Line edits draw their text with the Text role and labels with WindowText; a style that
        // gives the disabled and active groups the same colour fails this check.
        const QPalette::ColorRole text =
            qobject_cast<const QLineEdit*>(control) ? QPalette::Text : QPalette::WindowText;
        QVERIFY2(control->palette().color(QPalette::Disabled, text) !=
                     control->palette().color(QPalette::Active, text),
                 qPrintable(control->objectName()));
    }

    // With no answer queued, a box shown here would fail the test through the host.
    if (!idle) {
        // The close shortcut is greyed with its item: the window stays and nothing is asked.
        ScriptedDialogHost host;
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(window->isVisible());
        QVERIFY(host.events.isEmpty());
    }
}

void TestApp::fileMenuFollowsFlagWhenOpened()
{
    start(true);
    QVERIFY(testApp().menus()->findChild<QAction*>("FichierFermer")->isEnabled());
    // A dialog marks the program busy without refreshing the window; the menu still looks.
    testApp().programState().holdIdle(false);
    // Emitting aboutToShow stands for the user opening the Fichier menu; the menu must read the
    // busy flag at that moment, since the window was not refreshed.
    emit testApp().menus()->findChild<QMenu*>(QStringLiteral("FichMenu"))->aboutToShow();
    QVERIFY(!testApp().menus()->findChild<QAction*>("FichierFermer")->isEnabled());
}

void TestApp::menuBar()
{
    MainWindow* window = start(true);
    // Each item becomes "objectName|text|shortcut|role", with "-" for a separator; the role is a
    // number and is filled by a second arg() call, e.g. "FichierQuitter|&Quitter|Ctrl+Q|" followed
    // by QuitRole's value.
    const auto items = [window](const char* menu) {
        QStringList described;
        for (const QAction* item : window->menuBar()->findChild<QMenu*>(menu)->actions())
            described << QStringLiteral("%1|%2|%3|%4")
                             .arg(item->objectName(),
                                  item->isSeparator() ? QStringLiteral("-") : item->text(),
                                  item->shortcut().toString())
                             .arg(item->menuRole());
        return described;
    };
    // The roles as ints so that they compare with the numbers that arg() writes into each
    // description.
    const int none = QAction::NoRole, quit = QAction::QuitRole, prefs = QAction::PreferencesRole,
              appMenu = QAction::ApplicationSpecificRole;
    // The menus and their items, each with a different underlined letter.
    QCOMPARE(window->menuItem("FichMenu")->text(), QStringLiteral("&Fichier"));
    QCOMPARE(items("FichMenu"),
             (QStringList{QStringLiteral("FichierOuvrir|&Ouvrir…|Ctrl+O|%1").arg(none),
                          QStringLiteral("FichierRecents|O&uvrir un catalogue récent||%1").arg(none),
                          QStringLiteral("FichierEnregSs|&Enregistrer sous…|Ctrl+S|%1").arg(none),
                          QStringLiteral("FichierCopier|&Copier la page|Ctrl+Shift+C|%1").arg(none),
                          QStringLiteral("FichierApercu|&Aperçu dans le navigateur||%1").arg(none),
                          QStringLiteral("FichierRafraich|&Rafraîchir|F5|%1").arg(none),
                          QStringLiteral("FichierGalerie|&Publier la galerie…||%1").arg(none),
                          QStringLiteral("UntitledSeparator1|-||%1").arg(none),
                          QStringLiteral("FichierFermer|&Fermer|Ctrl+W|%1").arg(none),
                          QStringLiteral("UntitledSeparator0|-||%1").arg(none),
                          QStringLiteral("FichierQuitter|&Quitter|Ctrl+Q|%1").arg(quit)}));
    QCOMPARE(window->menuItem("EditMenu")->text(), QStringLiteral("É&dition"));
    QCOMPARE(items("EditMenu"),
             (QStringList{QStringLiteral("EditCut|&Couper|Ctrl+X|%1").arg(none),
                          QStringLiteral("EditCopy|C&opier|Ctrl+C|%1").arg(none),
                          QStringLiteral("EditPaste|Co&ller|Ctrl+V|%1").arg(none),
                          QStringLiteral("EditClear|&Effacer||%1").arg(none),
                          QStringLiteral("EditSelectAll|&Tout sélectionner|Ctrl+A|%1").arg(none),
                          QStringLiteral("UntitledSeparator|-||%1").arg(appMenu),
                          QStringLiteral("FichierPrefs|&Préférences…||%1").arg(prefs)}));
    QCOMPARE(window->menuItem("AideMenu")->text(), QStringLiteral("&Aide"));
    QCOMPARE(items("AideMenu"),
             (QStringList{
                 QStringLiteral("AideAPropos|À &propos de FilmstashHTML||%1").arg(int(QAction::AboutRole)),
                 QStringLiteral("AideAProposQt|À p&ropos de Qt||%1").arg(int(QAction::AboutQtRole))}));

    // The Preferences command is never offered, and answering it does nothing.
    QVERIFY(!window->menuItem("FichierPrefs")->isEnabled());
    ScriptedDialogHost host;
    // preferencesCommand() reports the command as handled, yet nothing is shown and the window
    // stays.
    QVERIFY(testApp().preferencesCommand());
    QVERIFY(window->isVisible());
    QVERIFY(host.events.isEmpty());
}

void TestApp::editCommands()
{
    MainWindow* window = start(true);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Triggering an item does what choosing it from the menu does: the command acts on the field
    // that has the focus.
    const auto run = [window](const char* name) { window->menuItem(name)->trigger(); };

    controlsOf(window).TextFieldTitre->setFocus();
    // Select all and cut leave the clipboard holding the whole title, and paste brings it back.
    run("EditSelectAll");
    run("EditCut");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Mes films"));
    QVERIFY(controlsOf(window).TextFieldTitre->text().isEmpty());
    run("EditPaste");
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), QStringLiteral("Mes films"));
    run("EditSelectAll");
    run("EditClear");
    QVERIFY(controlsOf(window).TextFieldTitre->text().isEmpty());

    // The catalogue field can be copied from but never changed.
    controlsOf(window).TextFieldFich->setFocus();
    run("EditSelectAll");
    run("EditCopy");
    // The catalogue field shows "…" before anything is read; copying it works, while cut and clear
    // leave its text as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("…"));
    run("EditCut");
    run("EditClear");
    QCOMPARE(controlsOf(window).TextFieldFich->text(), QStringLiteral("…"));
}

void TestApp::quitWhileBusy_data()
{
    QTest::addColumn<int>("answer");
    // 2 is the box's cancel button, "Ne pas quitter", and 1 its action button, "Stopper et
    // quitter".
    QTest::newRow("Ne pas quitter") << 2;
    QTest::newRow("Stopper et quitter") << 1;
}

void TestApp::quitWhileBusy()
{
    QFETCH(int, answer);
    MainWindow* window = start(true);
    // The preferences file is removed first, so its presence after the close shows whether the
    // close saved.
    QVERIFY(QFile::remove(prefsFile()));
    testApp().programState().setIdle(false);
    controlsOf(window).TextFieldTitre->setText(QStringLiteral("Titre pendant l'import"));

    ScriptedDialogHost host;
    host.answerBox(answer);
    // close() returns whether the window accepted its close.
    const bool closed = window->close();

    QCOMPARE(host.events, (QStringList{"beep", "box"}));
    const MessageBoxRequest& box = host.boxes.first();
    QCOMPARE(box.message, QStringLiteral("Le processus est en cours, souhaitez-vous le stopper ?"));
    QCOMPARE(box.btnAct, QStringLiteral("Stopper et quitter"));
    QCOMPARE(box.btnCancel, QStringLiteral("Ne pas quitter"));
    QCOMPARE(box.icon, qint16(1));
    if (answer == 2) {
        QVERIFY(!closed);
        QVERIFY(window->isVisible());
        QVERIFY(!testApp().programState().idle());
        QVERIFY(!testApp().programState().quitting());
        QCOMPARE(controlsOf(window).PushBtnOuvFich->text(), QStringLiteral("A&rrêter"));
        QVERIFY(!controlsOf(window).TextFieldTitre->isEnabled());
        QVERIFY(!QFileInfo::exists(prefsFile()));
    } else {
        QVERIFY(closed);
        QVERIFY(!window->isVisible());
        QVERIFY(testApp().programState().idle());
        QVERIFY(testApp().programState().quitting());
        QFile prefs(prefsFile());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        // The leading newline makes the match a whole line that is not the file's first, in the
        // saved file.
        QVERIFY(prefs.readAll().contains("\nNom Titre Page :@: Titre pendant l'import\n"));
    }
}

// The Quit command asks too while an import runs, and "Ne pas quitter" keeps the program
// running with nothing saved.
void TestApp::quitCommandWhileBusy()
{
    MainWindow* window = start(true);
    QVERIFY(QFile::remove(prefsFile()));
    testApp().programState().setIdle(false);
    ScriptedDialogHost host;
    host.answerBox(2);

    bool stillRunning = false;
    // The Quit item is triggered from inside the running loop, as a real menu choice is; if Quit
    // ended the loop, exec() would return 0, while the timer's exit with 7 shows the loop was
    // still going 50 ms later.
    QTimer::singleShot(0, window, [window, &stillRunning] {
        window->menuItem("FichierQuitter")->trigger();
        QTimer::singleShot(50, window, [&stillRunning] {
            stillRunning = true;
            QCoreApplication::exit(7);
        });
    });
    QCOMPARE(QCoreApplication::exec(), 7);

    QVERIFY(stillRunning);
    QCOMPARE(host.events, (QStringList{"beep", "box"}));
    QCOMPARE(host.boxes.first().btnCancel, QStringLiteral("Ne pas quitter"));
    QVERIFY(window->isVisible());
    QVERIFY(!testApp().programState().idle());
    QVERIFY(!testApp().programState().quitting());
    QVERIFY(!QFileInfo::exists(prefsFile()));
}

// "Stopper et quitter" stops the run's worker while the window closes, not once the event loop
// has ended: nothing of the run holds the program up after its window is gone.
void TestApp::quitDuringRunStopsItAtOnce()
{
    MainWindow* window = start(true);
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package));
    QFile plist(package + QStringLiteral("/DVD.plist"));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    // One record whose nested dictionaries take the parser a long while.
    plist.write(
        "<plist version=\"1.0\">\n<array>\n\t<dict>\n\t\t<key>Titre</key>\n\t\t<string>Gros</string>\n"
        "\t\t<key>Notes</key>\n\t\t<array>" +
        QByteArray("<dict></dict>").repeated(6'000'000) + "</array>\n\t</dict>\n</array>\n</plist>\n");
    plist.close();

    ScriptedDialogHost host;
    host.answerFile(FileItem(package));
    // The queued package answers the file dialog, and the click starts the import on the
    // ThreadMouline thread.
    QTest::mouseClick(controlsOf(window).PushBtnOuvFich, Qt::LeftButton);
    QVERIFY(!testApp().programState().idle());
    QVERIFY(window->findChild<QThread*>("ThreadMouline")->isRunning());
    // 1 answers the busy question with "Stopper et quitter".
    host.answerBox(1);
    QVERIFY(window->close());
    QElapsedTimer clock;
    clock.start();
    // The wait is bounded at 5 s so a worker that does not stop fails the test instead of hanging
    // it.
    QVERIFY(window->findChild<QThread*>("ThreadMouline")->wait(5000));
    // Well before the read would end; ten times the room a quick stop needs, for a loaded machine.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestApp::quitPaths_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Quit command") << "quit";
    QTest::newRow("close item, Ctrl+W") << "ctrl+w";
    QTest::newRow("window's close button") << "close";
}

// Each way of ending runs the event loop to its end with exactly one save.
void TestApp::quitPaths()
{
    QFETCH(QString, way);
    MainWindow* window = start(true);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // With the file removed, the file found after the loop is the one this ending wrote.
    QVERIFY(QFile::remove(prefsFile()));
    ScriptedDialogHost host;

    // Queued with a zero delay, the ending runs inside exec(), as a user's action would.
    QTimer::singleShot(0, window, [window, way] {
        if (way == QLatin1String("quit"))
            window->menuItem("FichierQuitter")->trigger();
        else if (way == QLatin1String("ctrl+w"))
            QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        else
            window->close();
    });
    // After 5 s the guard ends the loop with 99, so an ending that never quits fails the
    // comparison instead of hanging the test.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    guard.stop();

    QVERIFY(!window->isVisible());
    QVERIFY(testApp().programState().quitting());
    QFile prefs(prefsFile());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    // The preferences that the ending saved come to five lines.
    QCOMPARE(prefs.readAll().count('\n'), 5);
    // An idle program ends without a beep, box or other dialog.
    QVERIFY(host.events.isEmpty());

    // Any later close finds the program quitting already and writes nothing more.
    QVERIFY(QFile::remove(prefsFile()));
    // Both closes come after the loop ended and must save nothing.
    window->close();
    window->close();
    QVERIFY(!QFileInfo::exists(prefsFile()));
}

void TestApp::endingSignalQuits_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, the session ends") << SIGTERM;
    QTest::newRow("SIGINT, Ctrl+C in the terminal") << SIGINT;
    // Left to their default action, these signals would end the test process itself; the test
    // needs the program to handle each as a quit.
    QTest::newRow("SIGHUP, the terminal closes") << SIGHUP;
}

// A signal that asks the program to end ends it as Quit does, a run under way included, with
// no question: the settings are saved and the preview folder goes with the window.
void TestApp::endingSignalQuits()
{
    QFETCH(int, signalNumber);
    MainWindow* window = start(true);
    // The preview shows a catalogue that has been read.
    {
        // This host lives only for the read, so the host made further down starts with an empty
        // record.
        ScriptedDialogHost reading;
        reading.answerBox(1); // "Terminé."
        QSignalSpy ended(window->findChild<ImportRun*>(), &ImportRun::ended);
        QVERIFY(window->readCatalogue(FileItem(QStringLiteral(FILMSTASH_SAMPLES "/Filmstash.fsdb"))));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QTRY_VERIFY(testApp().programState().idle());
    }
    // A file URL handler only while the preview shows, so no browser opens the preview page.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    QVERIFY(window->findChild<PreviewInBrowser*>()->show());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The folder path is kept to check after the window is deleted that the folder went with it.
    const QString preview = window->findChild<PreviewInBrowser*>()->folder();
    QVERIFY(QFileInfo(preview).isDir());
    controlsOf(window).TextFieldTitre->setText(QStringLiteral("Titre du signal"));
    // Marked busy, the program must still end on the signal with no question, as Quit does after
    // "Stopper et quitter".
    testApp().programState().setIdle(false); // as while a catalogue is read
    ScriptedDialogHost host;

    // The signal is sent from inside the running loop, so the program's handling of it has a loop
    // to end.
    QTimer::singleShot(0, [signalNumber] { ::kill(::getpid(), signalNumber); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    // The guard's 99 makes a signal that is never turned into a quit fail the comparison.
    guard.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(host.events.isEmpty());
    QVERIFY(!window->isVisible());
    QFile prefs(prefsFile());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QVERIFY(prefs.readAll().contains("Nom Titre Page :@: Titre du signal"));
    delete window; // what the program does once its loop has ended
    QVERIFY(!QFileInfo::exists(preview));
}

// At start the preview folders that no running program holds are removed: those left by a
// program killed outright. A folder still held, one just made, and what is not ours stay, and
// the covers a preview linked to are never touched.
void TestApp::abandonedPreviewFoldersRemoved()
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const auto folder = [&dir](const QString& name, bool old) {
        const QString path = dir.filePath(name);
        if (!QDir().mkpath(path))
            return QString();
        if (old) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
                return QString();
        }
        return path;
    };
    const QString covers = folder(QStringLiteral("Jaquettes"), false);
    QVERIFY(QFile(covers + QStringLiteral("/A1.jpg")).open(QIODevice::WriteOnly));
    const QString left = folder(PreviewFolderPrefix + QStringLiteral("left"), false);
    QVERIFY(QFile::link(covers, left + QStringLiteral("/Jaquettes")));
    // mkpath succeeds on a folder that already exists, so this second call only ages it.
    QVERIFY(!folder(PreviewFolderPrefix + QStringLiteral("left"), true).isEmpty()); // old once linked
    const QString held = folder(PreviewFolderPrefix + QStringLiteral("held"), true);
    // The lock lasts to the end of the test, so the held folder is in use while the removal runs.
    const PreviewFolderLock lock(held);
    QVERIFY(lock.held());
    const QString fresh = folder(PreviewFolderPrefix + QStringLiteral("fresh"), false);
    // This folder is old but lacks the preview prefix, so it must be left.
    const QString other = folder(QStringLiteral("filmstashhtml-autre"), true);
    QVERIFY(!left.isEmpty() && !held.isEmpty() && !fresh.isEmpty() && !other.isEmpty());

    // Only left goes: held is locked, fresh is recent, other lacks the prefix; the covers survive,
    // so removing left did not follow its link.
    QCOMPARE(RemoveAbandonedPreviewFolders(temp.path()), 1);
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo(held).isDir() && QFileInfo(fresh).isDir() && QFileInfo(other).isDir());
    QVERIFY(QFileInfo::exists(covers + QStringLiteral("/A1.jpg")));
}

// Fichier ▸ Ouvrir un catalogue récent lists the catalogues read last, each under its number,
// and reads the one chosen.
void TestApp::openRecentMenu()
{
    MainWindow* window = start(true);
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/Films/Filmstash.fsdb");
    // An "&" in this path would be read as a mnemonic marker in a menu caption, so the caption
    // must double it.
    const QString second = dir.path() + QStringLiteral("/Films & séries/Filmstash.fsdb");
    // Only the second package gets a plist with one film; the first stays empty and is only
    // listed.
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    QFile plist(second + QStringLiteral("/DVD.plist"));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.write(
        "<plist version=\"1.0\">\n<array>\n\t<dict>\n\t\t<key>Titre</key>\n\t\t<string>Nosferatu</string>\n"
        "\t</dict>\n</array>\n</plist>\n");
    plist.close();
    auto* recent = testApp().menus()->findChild<QMenu*>(QStringLiteral("FichierRecents"));
    QVERIFY(recent);

    // With no recent catalogues, the menu holds a single disabled placeholder item.
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(recent->actions().constFirst()->text(), QStringLiteral("Aucun catalogue lu récemment"));
    QVERIFY(!recent->actions().constFirst()->isEnabled());

    // The list is set directly, and the next aboutToShow rebuilds the menu from it.
    window->catalogue().recentCatalogues = {FileItem(first), FileItem(second)};
    emit recent->aboutToShow();
    QStringList captions;
    for (const QAction* item : recent->actions())
        captions << item->text();
    // Each caption is "&" plus its number, a space and the path, so the numbers are the items'
    // mnemonics, e.g. "&1 " followed by the first path.
    QCOMPARE(captions, (QStringList{QStringLiteral("&1 ") + first,
                                    QStringLiteral("&2 ") + QString(second).replace("&", "&&")}));
    ScriptedDialogHost host;
    host.answerBox(1); // the end message
    // Item 1 is the second catalogue; reading it ends with a message answered by the queued 1.
    recent->actions().at(1)->trigger();
    QTRY_VERIFY(testApp().programState().idle() && !host.boxes.isEmpty());
    QCOMPARE(window->catalogue().package, std::optional<FileItem>(FileItem(second)));
    QCOMPARE(window->catalogue().films.filmCount, 1);
    // The catalogue just read moves to the front of the recent list, ahead of the other one.
    QCOMPARE(window->catalogue().recentCatalogues, (QList<FileItem>{FileItem(second), FileItem(first)}));
}

// The macro gives main() for this test class; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
FILMSTASH_APP_TEST_MAIN(TestApp)
#include "test_app.moc"
