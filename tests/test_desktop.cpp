// SPDX-License-Identifier: GPL-3.0-or-later
// The window's desktop habits: its menu commands and shortcuts, the keyboard and the screen
// reader, a catalogue named on the command line or dropped on the window, the about boxes and
// the preview in the browser.

#include "AppTestMain.h"
#include "CatalogueFixture.h"
#include "ScriptedDialogHost.h"
#include "core/common/Mnemonics.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/LongJob.h"
#include "desktop/preview/PreviewInBrowser.h"
#include "desktop/result/ResultView.h"
#include "desktop/update/HelpPage.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

class TestDesktop : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileCommands_data();
    void fileCommands();
    void commandsWaitWhileBusy();
    void underlinedLetters_data();
    void underlinedLetters();
    void accessibleNames();
    void symbolControlsDescribed_data();
    void symbolControlsDescribed();
    void footerLinks_data();
    void footerLinks();
    void openFromCommandLine_data();
    void openFromCommandLine();
    void dropCatalogue_data();
    void dropCatalogue();
    void aboutBoxes_data();
    void aboutBoxes();
    void aboutLinksReachedWithTab();
    void previewReadsFirst_data();
    void previewReadsFirst();
    void pagePopupLabelled();
    void linksForAssistiveTechnology_data();
    void linksForAssistiveTechnology();
    void busyWheelIsBusyIndicator();
    void focusReturnsAfterRead();
    void helpKeyOpensUsingSection();
    void readEndNotifiedWhenAway();
    // Last: it quits the application.
    void previewWritesAndCleansUp();

private:
    void startWindow(const QString& catalogue = QString());
    bool readCatalogue(const QString& package);
    bool waitForIdle();

    QTemporaryDir m_dir;
    QString m_package;
    MainWindow* m_window = nullptr;
    ScriptedDialogHost* m_host = nullptr;
    QList<QUrl> openedUrls;
};

namespace
{

const QString SiteUrl = QStringLiteral(FILMSTASH_SITE_URL);

QAccessibleInterface* accessible(QObject* control)
{
    return QAccessible::queryAccessibleInterface(control);
}

// A drag of the files at these paths, as a file manager starts it.
std::unique_ptr<QMimeData> draggedFiles(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

} // namespace

void TestDesktop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_package = writeFixturePackage(m_dir.path() + QStringLiteral("/one"), fixtureCatalogue(Films2), Films2);
    QVERIFY(!m_package.isEmpty());
}

void TestDesktop::init()
{
    QVERIFY(QDir().mkpath(testConfigFolder()));
    QVERIFY(writeFile(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"),
                      "Nom Titre Page :@: Mes films\n"));
    openedUrls.clear();
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
    m_host = new ScriptedDialogHost;
    m_host->setSoundsSilent(true);
}

void TestDesktop::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_host;
    m_host = nullptr;
    QCoreApplication::sendPostedEvents();
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    testApp().programState().holdIdle(true);
    testApp().programState().setDialogUp(false);
}

void TestDesktop::startWindow(const QString& catalogue)
{
    testApp().StartUp(catalogue);
    m_window = testApp().mainWindow();
    QVERIFY(m_window);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Waits for the end of an import, answering its end message.
bool TestDesktop::waitForIdle()
{
    QElapsedTimer clock;
    clock.start();
    while (
        (!testApp().programState().idle() || m_window->findChild<QThread*>("ThreadMouline")->isRunning()) &&
        clock.elapsed() < 20000)
        QTest::qWait(5);
    return testApp().programState().idle();
}

bool TestDesktop::readCatalogue(const QString& package)
{
    m_host->answerBox(1); // the end message
    return m_window->readCatalogue(FileItem(package)) && waitForIdle() &&
           m_window->catalogue().films.filmCount == 2;
}

enum Effect { OpenDialog, SaveDialog, Clipboard, PageRebuilt, Preview };

void TestDesktop::fileCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("effect");
    // clang-format off
    QTest::newRow("open")      << "FichierOuvrir"   << QKeySequence(Qt::CTRL | Qt::Key_O)            << int(OpenDialog);
    QTest::newRow("save as")   << "FichierEnregSs"  << QKeySequence(Qt::CTRL | Qt::Key_S)            << int(SaveDialog);
    QTest::newRow("copy page") << "FichierCopier"   << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << int(Clipboard);
    QTest::newRow("refresh")   << "FichierRafraich" << QKeySequence(Qt::Key_F5)                      << int(PageRebuilt);
    QTest::newRow("preview")   << "FichierApercu"   << QKeySequence()                                << int(Preview);
    // clang-format on
}

// Each command of the File menu does what its button does, from its shortcut when it has one.
void TestDesktop::fileCommands()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(int, effect);

    startWindow();
    QVERIFY(readCatalogue(m_package));
    QAction* action = m_window->menuItem(item);
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->shortcut(), keys);
    m_host->events.clear();
    m_host->boxes.clear();
    m_host->answerFile(std::nullopt); // a dialog is cancelled
    m_host->answerBox(1);
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Titre neuf"));
    controlsOf(m_window).TextAreaResult->setFocus();
    if (keys.isEmpty())
        action->trigger();
    else
        QTest::keySequence(m_window, keys);

    switch (effect) {
    case OpenDialog:
        QCOMPARE(m_host->opens.size(), 1);
        break;
    case SaveDialog:
        QCOMPARE(m_host->saves.size(), 1);
        break;
    case Clipboard:
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Nosferatu")));
        QCOMPARE(m_host->boxes.size(), 1);
        break;
    case PageRebuilt:
        QVERIFY(controlsOf(m_window).TextAreaResult->toPlainText().contains(
            QStringLiteral("<title>Titre neuf</title>")));
        break;
    case Preview:
        QCOMPARE(openedUrls.size(), 1);
        QVERIFY(openedUrls.first().isLocalFile());
        break;
    }
}

// While an import runs (or a dialog is up) the window's commands are off, and a shortcut that
// still reaches one does nothing.
void TestDesktop::commandsWaitWhileBusy()
{
    startWindow();
    testApp().programState().setIdle(false);
    for (const char* name : {"FichierOuvrir", "FichierEnregSs", "FichierCopier", "FichierApercu",
                             "FichierRafraich", "FichierFermer"})
        QVERIFY2(!m_window->menuItem(QLatin1String(name))->isEnabled(), name);
    QVERIFY(m_window->menuItem("AideAPropos")->isEnabled());
    m_window->menuItem("FichierOuvrir")->setEnabled(true); // as if the menu had not caught up
    m_window->menuItem("FichierOuvrir")->trigger();
    QVERIFY(m_host->events.isEmpty());
    testApp().programState().setIdle(true);
    QVERIFY(m_window->menuItem("FichierOuvrir")->isEnabled());
}

void TestDesktop::underlinedLetters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused"); // or the dialog asked for
    QTest::newRow("Alt+T: the title field") << int(Qt::Key_T) << "TextFieldTitre";
    QTest::newRow("Alt+L: the search link") << int(Qt::Key_L) << "TextFieldRech";
    QTest::newRow("Alt+O: open") << int(Qt::Key_O) << "open";
    QTest::newRow("Alt+E: save as") << int(Qt::Key_E) << "save";
    QTest::newRow("Alt+H: refresh") << int(Qt::Key_H) << "refresh";
}

// Alt with the underlined letter of a label focuses its field, of a button presses it; the
// refresh button, whose caption is a symbol, has its own letter.
void TestDesktop::underlinedLetters()
{
    QFETCH(int, key);
    QFETCH(QString, focused);

    startWindow();
    if (focused == QLatin1String("save"))
        QVERIFY(readCatalogue(m_package)); // else the export first offers to read one
    controlsOf(m_window).TextAreaResult->setFocus();
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Par clavier"));
    m_host->answerFile(std::nullopt);
    QTest::keyClick(m_window, Qt::Key(key), Qt::AltModifier);
    // A button shows itself pressed for a moment before it acts.
    if (focused == QLatin1String("open"))
        QTRY_COMPARE(m_host->opens.size(), 1);
    else if (focused == QLatin1String("save"))
        QTRY_COMPARE(m_host->saves.size(), 1);
    else if (focused == QLatin1String("refresh"))
        QTRY_VERIFY(
            controlsOf(m_window).TextAreaResult->toPlainText().contains(QStringLiteral("Par clavier")));
    else
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

// Every control that takes the focus has a name a screen reader can say.
void TestDesktop::accessibleNames()
{
    startWindow();
    int focusable = 0;
    for (QWidget* control : m_window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(m_window) ||
            control->focusProxy())
            continue;
        ++focusable;
        QAccessibleInterface* face = accessible(control);
        QVERIFY2(face, qPrintable(control->objectName()));
        QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
    }
    QVERIFY(focusable >= 13); // four fields, four buttons, popup, area and the three links
    QCOMPARE(controlsOf(m_window).LabelTitre->buddy(), controlsOf(m_window).TextFieldTitre);
    QCOMPARE(controlsOf(m_window).LabelRech->buddy(), controlsOf(m_window).TextFieldRech);
}

void TestDesktop::symbolControlsDescribed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // a part of it
    // clang-format off
    QTest::newRow("refresh button")    << "PushBtnRafraich"   << "Rafraîchir"               << "Alt+H";
    QTest::newRow("replacement field") << "TextFieldRempl"    << "Remplacement des espaces" << "(espace)";
    QTest::newRow("title field")       << "TextFieldTitre"    << "Titre page"               << "";
    QTest::newRow("logo")              << "CanCinetrove"      << "Cinetrove sur un site de téléchargement" << "Logo de Cinetrove";
    QTest::newRow("version link")      << "StaticTextVersion" << "Rechercher une nouvelle version" << "v.1.0.0";
    QTest::newRow("build link")        << "StaticTextBuild"   << "Questions fréquentes (FAQ)" << Desktop::buildDescription();
    QTest::newRow("name link")         << "StaticTextNomProg" << "Site web de l'auteur"     << "Ctrl ou Alt";
    // clang-format on
}

void TestDesktop::symbolControlsDescribed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    startWindow();
    QAccessibleInterface* face = accessible(m_window->findChild<QWidget*>(control));
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), name);
    QVERIFY2(face->text(QAccessible::Description).contains(description),
             qPrintable(face->text(QAccessible::Description)));
}

void TestDesktop::footerLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opened");
    const QString faq = SiteUrl + QStringLiteral("/prg/Tessel/FilmstashHTML_FAQ.html");
    const auto none = Qt::KeyboardModifiers();
    // clang-format off
    QTest::newRow("build: Enter")       << "StaticTextBuild"   << int(Qt::Key_Return) << none << faq;
    QTest::newRow("build: keypad Enter") << "StaticTextBuild"  << int(Qt::Key_Enter)  << none << faq;
    QTest::newRow("build: Space")       << "StaticTextBuild"   << int(Qt::Key_Space)  << none << faq;
    QTest::newRow("build: other key")   << "StaticTextBuild"   << int(Qt::Key_A)      << none << "";
    QTest::newRow("name: Space")        << "StaticTextNomProg" << int(Qt::Key_Space)  << none << SiteUrl;
    QTest::newRow("name: Ctrl-click")   << "StaticTextNomProg" << 0 << Qt::KeyboardModifiers(Qt::ControlModifier) << "mailto:";
    QTest::newRow("name: Alt-click")    << "StaticTextNomProg" << 0 << Qt::KeyboardModifiers(Qt::AltModifier)     << "mailto:";
    QTest::newRow("name: click")        << "StaticTextNomProg" << 0 << none << SiteUrl;
    // clang-format on
}

// The footer's links are followed from the keyboard as with the mouse; Ctrl-click on the name
// writes to the maker as Alt-click does.
void TestDesktop::footerLinks()
{
    QFETCH(QString, link);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opened);

    startWindow();
    auto* label = m_window->findChild<QLabel*>(link);
    if (key) {
        label->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), label);
        QVERIFY(label->font().underline());
        QTest::keyClick(label, Qt::Key(key), modifiers);
    } else {
        QTest::mouseClick(label, Qt::LeftButton, modifiers, QPoint(5, 5));
    }
    if (opened.isEmpty()) {
        QVERIFY(openedUrls.isEmpty());
        return;
    }
    QCOMPARE(openedUrls.size(), 1);
    const QString url = openedUrls.first().toString();
    QVERIFY2(opened.endsWith(QLatin1Char(':')) ? url.startsWith(opened)
                                               : url == opened || url == opened + QLatin1Char('/'),
             qPrintable(url));
}

void TestDesktop::openFromCommandLine_data()
{
    QTest::addColumn<QString>("argument"); // {package} stands for the package's path
    QTest::addColumn<bool>("read");
    QTest::newRow("the package") << "{package}" << true;
    QTest::newRow("its DVD.plist") << "{package}/DVD.plist" << true;
    QTest::newRow("its file URL, as a file manager passes it") << "{url}" << true;
    QTest::newRow("the URL of its DVD.plist") << "{url}/DVD.plist" << true;
    QTest::newRow("a path that leads nowhere") << "{package}/../nowhere.fsdb" << false;
    QTest::newRow("a folder without a catalogue") << "{package}/Jaquettes" << false;
}

// "filmstashhtml PATH" opens the window and reads that catalogue.
void TestDesktop::openFromCommandLine()
{
    QFETCH(QString, argument);
    QFETCH(bool, read);

    argument.replace(QStringLiteral("{package}"), m_package);
    argument.replace(QStringLiteral("{url}"), QUrl::fromLocalFile(m_package).toString(QUrl::FullyEncoded));
    m_host->answerBox(1); // the end message, or the one that says the catalogue is not there
    startWindow(argument);
    QTRY_VERIFY(!m_host->boxes.isEmpty());
    QVERIFY(waitForIdle());
    if (read) {
        QCOMPARE(m_window->catalogue().package, std::optional<FileItem>(FileItem(m_package)));
        QCOMPARE(m_window->catalogue().films.filmCount, 2);
        QVERIFY(
            controlsOf(m_window).TextAreaResult->toPlainText().contains(QStringLiteral("Le Cercle rouge")));
    } else {
        const QString refusal = m_host->boxes.first().message;
        QVERIFY2(refusal.startsWith(QStringLiteral("« ")) &&
                     refusal.endsWith(QStringLiteral(
                         " » n'est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist")),
                 qPrintable(refusal));
        QVERIFY(refusal.contains(QFileInfo(argument).fileName()));
        QCOMPARE(m_window->catalogue().films.filmCount, 0);
    }
}

void TestDesktop::dropCatalogue_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("files"); // {package} stands for the package's path
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("outcome"); // "read", "refused" or "nothing"
    const QStringList package{"{package}"};
    const QStringList cover{"{package}/Jaquettes/0042.jpg"};
    // clang-format off
    QTest::newRow("package on the window")       << "WinMain"        << package                            << false << "read";
    QTest::newRow("DVD.plist on the window")     << "WinMain"        << QStringList{"{package}/DVD.plist"} << false << "read";
    QTest::newRow("package on the result area")  << "TextAreaResult" << package                            << false << "read";
    QTest::newRow("package on the title field")  << "TextFieldTitre" << package                            << false << "read";
    QTest::newRow("a cover on the window")       << "WinMain"        << cover                              << false << "refused";
    QTest::newRow("a cover on the title field")  << "TextFieldTitre" << cover                              << false << "refused";
    QTest::newRow("a folder on the search link") << "TextFieldRech"  << QStringList{"{package}/Jaquettes"} << false << "refused";
    QTest::newRow("two packages on the page")    << "TextAreaResult" << QStringList{"{package}", "{package}"} << false << "refused";
    QTest::newRow("while an import runs")        << "TextFieldTitre" << package                            << true  << "nothing";
    // clang-format on
}

// Dropping a package, or its DVD.plist, anywhere on the window reads it; any other file is
// refused with a sentence naming it, and no field ever takes a dropped file as text.
void TestDesktop::dropCatalogue()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);
    QFETCH(bool, busy);
    QFETCH(QString, outcome);

    startWindow();
    files.replaceInStrings(QStringLiteral("{package}"), m_package);
    QWidget* widget = target == QLatin1String("WinMain") ? m_window : m_window->findChild<QWidget*>(target);
    if (target == QLatin1String("TextAreaResult"))
        widget = controlsOf(m_window).TextAreaResult->viewport();
    const auto fieldTexts = [this] {
        const auto& controls = controlsOf(m_window);
        return QStringList{controls.TextFieldTitre->text(), controls.TextFieldRech->text(),
                           controls.TextFieldRempl->text(), controls.TextAreaResult->toPlainText()};
    };
    const QStringList textsBefore = fieldTexts();
    testApp().programState().holdIdle(!busy);
    const std::unique_ptr<QMimeData> data = draggedFiles(files);
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QCOMPARE(enter.isAccepted(), !busy);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    m_host->answerBox(1); // the end of the import, or the refusal
    QApplication::sendEvent(widget, &drop);
    QCOMPARE(drop.isAccepted(), !busy);
    if (outcome == QLatin1String("read")) {
        QTRY_VERIFY(!testApp().programState().idle() || m_window->catalogue().films.filmCount == 2);
        QVERIFY(waitForIdle());
        QCOMPARE(m_window->catalogue().package, std::optional<FileItem>(FileItem(m_package)));
        QCOMPARE(m_window->catalogue().films.filmCount, 2);
        return;
    }
    if (outcome == QLatin1String("refused")) {
        QTRY_COMPARE(m_host->boxes.size(), 1);
        const QString message = m_host->boxes.constFirst().message;
        if (files.size() == 1)
            QCOMPARE(message, QStringLiteral("« %1 » n'est pas un catalogue : choisissez le paquet "
                                             "Filmstash.fsdb ou son DVD.plist")
                                  .arg(files.constFirst()));
        else
            QVERIFY2(message.startsWith(QStringLiteral("2 fichiers ont été déposés")), qPrintable(message));
        QCOMPARE(m_host->events, (QStringList{QStringLiteral("beep"), QStringLiteral("box")}));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(m_host->events.isEmpty());
    }
    QVERIFY(!m_window->catalogue().package);
    QCOMPARE(fieldTexts(), textsBefore);
}

void TestDesktop::aboutBoxes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("holds");
    QTest::newRow("the program") << "AideAPropos"
                                 << "À propos de FilmstashHTML"
                                 << QStringList{"v.1.0.0", "GPL-3.0-or-later", "GNU", SiteUrl,
                                                Desktop::buildDescription().toHtmlEscaped()};
    QTest::newRow("Qt") << "AideAProposQt"
                        << "À propos de Qt" << QStringList{"Qt"};
}

// The Help menu's boxes say which program and version this is, under which licence, where it
// comes from and how it was built; the test closes each box it opened.
void TestDesktop::aboutBoxes()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QStringList, holds);

    startWindow();
    QString shownTitle, shownText;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownTitle = box->windowTitle();
            shownText = box->text();
            box->accept();
        }
    });
    closer.start();
    m_window->menuItem(item)->trigger();
    closer.stop();
    QCOMPARE(shownTitle, title);
    for (const QString& part : holds)
        QVERIFY2(shownText.contains(part), qPrintable(part));
}

// A long read that ends while the user is in another window is told through the desktop's
// notifications; "Ouvrir" brings the window back.
void TestDesktop::readEndNotifiedWhenAway()
{
    startWindow();
    LongJob::setLongAfterMs(0);
    const auto everyReadIsLong = qScopeGuard([] { LongJob::setLongAfterMs(5000); });
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(readCatalogue(m_package));
    QCOMPARE(m_host->notices.size(), 1);
    QCOMPARE(m_host->notices.first().summary, QStringLiteral("Terminé."));
    QCOMPARE(m_host->notices.first().body, QStringLiteral("Nombres de films : 2"));
    m_host->notices.first().onOpen();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// The about box's links are reached with the Tab key and followed with Enter, not only clicked.
void TestDesktop::aboutLinksReachedWithTab()
{
    startWindow();
    bool reached = false;
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        driver.stop();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        for (int press = 0; label && press < 8 && !reached; ++press) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
            reached = QApplication::focusWidget() == label;
        }
        if (reached)
            QTest::keyClick(label, Qt::Key_Return);
        box->accept();
    });
    driver.start();
    m_window->menuItem("AideAPropos")->trigger();
    QVERIFY(reached);
    QCOMPARE(openedUrls.size(), 1);
    QVERIFY2(openedUrls.first().scheme().startsWith(QStringLiteral("http")),
             qPrintable(openedUrls.first().toString()));
}

// The preview writes the pages an export would write beside a link to the covers, opens the
// shown page in the browser, and is gone once the program quits; the covers stay.
void TestDesktop::previewWritesAndCleansUp()
{
    startWindow();
    QVERIFY(readCatalogue(m_package));
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(1);
    m_window->menuItem("FichierApercu")->trigger();

    const QString folder = m_window->findChild<PreviewInBrowser*>()->folder();
    QVERIFY(!folder.isEmpty());
    QCOMPARE(openedUrls, (QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/indexL.html"))}));
    const struct {
        const char* name;
        qint16 page;
    } pages[] = {{"index.html", 0}, {"indexL.html", 1}, {"mef_films.css", 2}};
    for (const auto& page : pages) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(page.name));
        QVERIFY2(file.open(QIODevice::ReadOnly), page.name);
        QCOMPARE(file.readAll(), m_window->findChild<ResultView*>()->page(page.page).toUtf8());
    }
    const QFileInfo covers(folder + QStringLiteral("/Jaquettes"));
    QVERIFY(covers.isSymLink());
    QCOMPARE(covers.symLinkTarget(), m_package + QStringLiteral("/Jaquettes"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/Jaquettes/0042.jpg")));

    // A second look, at the table page, reuses the folder.
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(2);
    m_window->menuItem("FichierApercu")->trigger();
    QCOMPARE(m_window->findChild<PreviewInBrowser*>()->folder(), folder);
    QCOMPARE(openedUrls.last(), QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));

    // Quitting removes the folder, not what its link leads to.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFile::exists(m_package + QStringLiteral("/Jaquettes/0042.jpg")));
}

void TestDesktop::previewReadsFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("read first") << 1;
    QTest::newRow("cancel") << 2;
}

// With the last catalogue remembered but not read yet, the preview offers to read it first and
// then shows its films; cancelled, no page of no film is opened.
void TestDesktop::previewReadsFirst()
{
    QFETCH(int, answer);
    startWindow();
    m_window->catalogue().package = FileItem(m_package);
    m_host->answerBox(answer);
    if (answer == 1)
        m_host->answerBox(1); // the end of the import
    m_window->menuItem("FichierApercu")->trigger();

    QCOMPARE(
        m_host->boxes.constFirst().message,
        QStringLiteral("Aucun catalogue n'a encore été lu : lire d'abord le dernier catalogue choisi ?"));
    if (answer != 1) {
        QCOMPARE(m_host->boxes.size(), 1);
        QVERIFY(openedUrls.isEmpty());
        return;
    }
    QCOMPARE(m_host->boxes.size(), 2);
    QCOMPARE(m_window->catalogue().films.filmCount, 2);
    const QString folder = m_window->findChild<PreviewInBrowser*>()->folder();
    QCOMPARE(openedUrls, (QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/index.html"))}));
    QFile page(folder + QStringLiteral("/index.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("Nosferatu"));
}

// The page popup has a visible label of its own, with its own underlined letter, which names it.
void TestDesktop::pagePopupLabelled()
{
    startWindow();
    auto* label = m_window->findChild<QLabel*>(QStringLiteral("LabelPage"));
    QVERIFY(label);
    QVERIFY(label->isVisibleTo(m_window));
    QCOMPARE(Mnemonics::plain(label->text()), QStringLiteral("Page :"));
    QCOMPARE(label->buddy(), controlsOf(m_window).PopupMenuTextTL);
    // A screen reader finds the popup labelled by it.
    QAccessibleInterface* popup = accessible(controlsOf(m_window).PopupMenuTextTL);
    QVERIFY(popup);
    const auto labels = popup->relations(QAccessible::Label);
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                        [label](const auto& relation) { return relation.first->object() == label; }));
    const QChar letter = Mnemonics::markedLetter(label->text());
    QVERIFY(!letter.isNull());
    for (QWidget* control : m_window->findChildren<QWidget*>()) {
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* other = qobject_cast<QLabel*>(control); other && other != label)
            caption = other->text();
        QVERIFY2(Mnemonics::markedLetter(caption) != letter, qPrintable(control->objectName()));
    }
    // Side by side, the label first.
    QVERIFY(label->geometry().right() <= controlsOf(m_window).PopupMenuTextTL->geometry().left());
    QTest::keyClick(m_window, letter.toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), controlsOf(m_window).PopupMenuTextTL);
}

void TestDesktop::linksForAssistiveTechnology_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened"); // the start of the address its press action opens
    const QString faq = SiteUrl + QStringLiteral("/prg/Tessel/FilmstashHTML_FAQ.html");
    QTest::newRow("build") << "StaticTextBuild" << faq;
    QTest::newRow("name") << "StaticTextNomProg" << SiteUrl;
    QTest::newRow("logo") << "CanCinetrove"
                          << "http";                              // the download site a packager sets
    QTest::newRow("version") << "StaticTextVersion" << QString(); // asks the site, opens nothing
}

// The footer's labels and the logo are links for a screen reader: their role, a press action
// that follows them, the focus, and names that say where they lead.
void TestDesktop::linksForAssistiveTechnology()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    startWindow();
    auto* control = m_window->findChild<QWidget*>(link);
    QVERIFY(control);
    QAccessibleInterface* face = accessible(control);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Link);
    QVERIFY(face->state().focusable);
    QVERIFY(control->focusPolicy() & Qt::TabFocus);
    const QString name = face->text(QAccessible::Name);
    QVERIFY(!name.isEmpty());
    QVERIFY2(!name.startsWith(QStringLiteral("Cliquer")), qPrintable(name));
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    if (opened.isEmpty())
        return;
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(openedUrls.size(), 1);
    QVERIFY2(openedUrls.first().toString().startsWith(opened), qPrintable(openedUrls.first().toString()));
}

void TestDesktop::busyWheelIsBusyIndicator()
{
    startWindow();
    auto* wheel = controlsOf(m_window).ProgWheelMoul;
    QAccessibleInterface* face = accessible(wheel);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::ProgressBar);
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    wheel->show();
    QVERIFY(face->state().busy);
    wheel->hide();
    QVERIFY(!face->state().busy);
}

// A read turns the fields off; the control that had the focus has it again at the end.
void TestDesktop::focusReturnsAfterRead()
{
    startWindow();
    QLineEdit* title = controlsOf(m_window).TextFieldTitre;
    title->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), title);
    QVERIFY(readCatalogue(m_package));
    QTRY_COMPARE(QApplication::focusWidget(), title);
}

// F1 opens the help page installed with the program, the README's "Using the program" section.
void TestDesktop::helpKeyOpensUsingSection()
{
    startWindow();
    const QString page = HelpPage::location();
    QVERIFY2(!page.isEmpty(), "the help page was not built");
    QTest::keyClick(m_window, Qt::Key_F1);
    QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("Using the program")));
    QVERIFY(html.contains(QStringLiteral("Ouvrir Fichier")));
    QVERIFY(!html.contains(QStringLiteral("Quick start"))); // the next section is not part of it
}

FILMSTASH_APP_TEST_MAIN(TestDesktop)
#include "test_desktop.moc"
