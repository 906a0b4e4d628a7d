// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogHost.h"
#include "core/common/Mnemonics.h"
#include "desktop/dialogs/DesktopNotifications.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/DesktopSound.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

Q_DECLARE_METATYPE(Dialogs::EnterPresses)
#include <functional>
#include <stdexcept>

namespace
{

// The desktop's notification service as a test plays it on a bus of its own: it records each
// notice and numbers it.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString appName, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Notice> notices;

public slots:
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        notices << Notice{appName, summary, body, actions, hints};
        return uint(notices.size()) + 40;
    }
};

// Runs the action on the modal dialog of that type once it is up. A dialog that the action
// leaves open (a failed check returns early) is closed, so a failing test never hangs; a
// dialog that never comes stops the polling after a while.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> action)
{
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::destroyed, [clock] { delete clock; });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && clock->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        if (dialog == nullptr)
            return;
        const QPointer<Dialog> shown(dialog);
        action(dialog);
        if (shown && shown->isVisible())
            shown->reject();
    });
    poll->start(20);
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (Mnemonics::plain(button->text()) == text)
            return button;
    return nullptr;
}

bool arrowOverride()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boxRequest_data();
    void boxRequest();
    void flagsAroundDialogs_data();
    void flagsAroundDialogs();
    void startFolder_data();
    void startFolder();
    void startFolderWithoutItem();
    void realBoxButtons_data();
    void realBoxButtons();
    void realBoxWithoutActionCaption();
    void realBoxDismissed_data();
    void realBoxDismissed();
    void dialogsBelongToMainWindow();
    void realSaveDialogProposesName();
    void realOpenDialogChoosesPackage_data();
    void realOpenDialogChoosesPackage();
    void platformFileDialogsNotRefused();
    void notificationThroughDesktopService();
    void realFolderDialog();
    void beeps_data();
    void beeps();
    void pause();
    void zoumLoadsOnce();
    void playOverlapsRunningSound();
    void stuckSoundWaitIsBounded();
    void realSoundWaitIsBounded();
    void unreadableSoundIsRefused_data();
    void unreadableSoundIsRefused();
    void wavLength_data();
    void wavLength();

private:
    // The state the dialogs hold busy, as the window's parts share it.
    ProgramState m_state;
    Dialogs m_dialogs{m_state};
    QTemporaryDir m_dir;
};

void TestDialogs::initTestCase()
{
    // The file dialogs remember their folders in the user's settings: keep those away from the
    // real home.
    QStandardPaths::setTestModeEnabled(true);
    // The real dialogs these tests drive are Qt's own, whatever the desktop of the machine offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestDialogs::init()
{
    m_state.holdIdle(true);
    m_state.setDialogUp(false);
}

void TestDialogs::boxRequest_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownMessage");
    QTest::addColumn<QStringList>("events");

    const QStringList box{"box"};
    QTest::newRow("action only") << "Terminé."
                                 << "12 films"
                                 << "Ok"
                                 << ""
                                 << "" << 1 << "Terminé." << box;
    QTest::newRow("cancel pressed") << "Quitter ?"
                                    << ""
                                    << "Oui"
                                    << "Non"
                                    << "" << 2 << "Quitter ?" << box;
    QTest::newRow("alternate pressed") << "Mise à jour"
                                       << ""
                                       << "A"
                                       << "B"
                                       << "C" << 3 << "Mise à jour" << box;
    QTest::newRow("empty message") << ""
                                   << ""
                                   << "Ok"
                                   << ""
                                   << "" << 1 << " " << box;
    QTest::newRow("no action caption") << "Message"
                                       << ""
                                       << ""
                                       << ""
                                       << "" << 1 << "Message" << QStringList{"alert", "box"};
}

void TestDialogs::boxRequest()
{
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QString, action);
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, answer);
    QFETCH(QString, shownMessage);
    QFETCH(QStringList, events);

    ScriptedDialogHost host;
    host.answerBox(answer);
    QCOMPARE(m_dialogs.showMessage(message, explanation, action, cancel, alternate, Desktop::IconCaution),
             answer);
    QCOMPARE(host.events, events);
    const MessageBoxRequest& shown = host.boxes.constFirst();
    QCOMPARE(shown.message, shownMessage);
    QCOMPARE(shown.explanation, explanation);
    QCOMPARE(shown.btnAct, action);
    QCOMPARE(shown.btnCancel, cancel);
    QCOMPARE(shown.btnAlt, alternate);
    QCOMPARE(shown.icon, qint16(1));
    if (action.isEmpty())
        QCOMPARE(host.alerts, QStringList{"Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"});
}

void TestDialogs::flagsAroundDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("drapMenu");
    QTest::addColumn<bool>("fails");

    for (const char* dialog : {"box", "open", "save"})
        for (bool drapMenu : {true, false})
            for (bool fails : {false, true})
                QTest::addRow("%s, %s%s", dialog, drapMenu ? "idle" : "import running",
                              fails ? ", fails" : "")
                    << QString::fromLatin1(dialog) << drapMenu << fails;
}

void TestDialogs::flagsAroundDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(bool, drapMenu);
    QFETCH(bool, fails);

    ScriptedDialogHost host;
    host.watch(m_state);
    host.answerBox(1);
    host.answerFile(std::nullopt);
    if (fails)
        host.failNextDialog();
    m_state.holdIdle(drapMenu);
    bool thrown = false;
    try {
        if (dialog == QLatin1String("box"))
            m_dialogs.showMessage("?", "", "Ok", "", "", Desktop::IconNote);
        else if (dialog == QLatin1String("open"))
            m_dialogs.openDialog(std::nullopt, "Titre", "");
        else
            m_dialogs.saveDialog(std::nullopt, "Titre", "any", "index.html");
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    QCOMPARE(thrown, fails);
    QCOMPARE(host.seen.size(), 1);
    QVERIFY(!host.seen[0].idle);
    QVERIFY(host.seen[0].dialogUp);
    QVERIFY(host.seen[0].arrowPointer);
    QCOMPARE(m_state.idle(), drapMenu);
    QVERIFY(!m_state.dialogUp());
    QVERIFY(!arrowOverride());
}

void TestDialogs::startFolder_data()
{
    QTest::addColumn<QString>("initial"); // relative to the temporary folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("catalogue package") << "Films/Filmstash.fsdb"
                                       << "Films"
                                       << "Filmstash.fsdb";
    QTest::newRow("plain folder") << "Films"
                                  << "Films"
                                  << "index.html";
    QTest::newRow("file") << "Films/liste.html"
                          << "Films"
                          << "liste.html";
    QTest::newRow("missing file") << "Films/absent.css"
                                  << "Films"
                                  << "absent.css";
}

void TestDialogs::startFolder()
{
    QFETCH(QString, initial);
    QFETCH(QString, folder);
    QFETCH(QString, proposed);

    const QString root = m_dir.path();
    QVERIFY(QDir(root).mkpath("Films/Filmstash.fsdb"));
    QFile file(root + "/Films/liste.html");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedDialogHost host;
    const FileItem chosen(root + "/Films/choisi.html");
    host.answerFile(chosen);
    host.answerFile(std::nullopt);
    const FileItem item(root + QLatin1Char('/') + initial);
    QCOMPARE(m_dialogs.saveDialog(item, "Enregistrer", "any", "index.html"), std::optional<FileItem>(chosen));
    QVERIFY(!m_dialogs.openDialog(item, "Ouvrir", ""));

    QCOMPARE(host.saves[0].startFolder, root + QLatin1Char('/') + folder);
    QCOMPARE(host.saves[0].proposedName, proposed);
    QCOMPARE(host.saves[0].title, QStringLiteral("Enregistrer"));
    QCOMPARE(host.saves[0].filter, QStringLiteral("any"));
    QCOMPARE(host.opens[0].startFolder, root + QLatin1Char('/') + folder);
}

void TestDialogs::startFolderWithoutItem()
{
    // The documents folder comes from the home folder; without one the home folder itself
    // serves, and only without a home folder the program's folder.
    const QString home = m_dir.path() + "/home";
    QVERIFY(QDir().mkpath(home + "/config"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));

    ScriptedDialogHost host;
    host.answerFile(std::nullopt);
    host.answerFile(std::nullopt);
    host.answerFile(std::nullopt);
    m_dialogs.saveDialog(std::nullopt, "Enregistrer", "any", "index.html");
    QVERIFY(QDir().mkpath(home + "/Documents"));
    m_dialogs.saveDialog(std::nullopt, "Enregistrer", "any", "index.html");
    m_dialogs.openDialog(FileItem("/"), "Ouvrir", "");
    qputenv("HOME", QFile::encodeName(m_dir.path() + "/nobody"));
    host.answerFile(std::nullopt);
    m_dialogs.saveDialog(std::nullopt, "Enregistrer", "any", "index.html");
    qputenv("HOME", QFile::encodeName(home));

    QCOMPARE(host.saves[0].startFolder, home);
    QCOMPARE(host.saves[0].proposedName, QStringLiteral("index.html"));
    QCOMPARE(host.saves[1].startFolder, home + "/Documents");
    QCOMPARE(host.opens[0].startFolder, QStringLiteral("/"));
    QCOMPARE(host.saves[2].startFolder, QCoreApplication::applicationDirPath());
}

void TestDialogs::realBoxButtons_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("drapMenu");
    QTest::addColumn<int>("result");

    // clang-format off
    QTest::newRow("action, note icon")          << "Télécharger" << 0 << true  << 1;
    QTest::newRow("cancel, caution icon")       << "Annuler"     << 1 << true  << 2;
    QTest::newRow("alternate, import running")  << "Plus tard"   << 1 << false << 3;
    // clang-format on
}

void TestDialogs::realBoxButtons()
{
    QFETCH(QString, press);
    QFETCH(int, icon);
    QFETCH(bool, drapMenu);
    QFETCH(int, result);

    m_state.holdIdle(drapMenu);
    bool busyWhileUp = false;
    QStringList shown;
    QString title = "unset";
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QString explanation;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        busyWhileUp = !m_state.idle() && m_state.dialogUp() && arrowOverride();
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        shown << box->text();
        title = box->windowTitle();
        shownIcon = box->icon();
        // The explanation is shown as plain text, not as markup.
        auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        if (label && label->textFormat() == Qt::PlainText)
            explanation = label->text();
        QAbstractButton* button = buttonWithText(box, press);
        QVERIFY(button);
        button->click();
    });
    const qint16 answer = m_dialogs.showMessage("Nouvelle version", "v.2\r<b>nouveautés</b>", "Télécharger",
                                                "Annuler", "Plus tard", qint16(icon));
    QCOMPARE(answer, qint16(result));
    QVERIFY(busyWhileUp);
    shown.sort();
    // Each button has a letter of its own.
    QCOMPARE(shown, (QStringList{"&Annuler", "&Plus tard", "&Télécharger", "Nouvelle version"}));
    // Its carriage returns show as line breaks.
    QCOMPARE(explanation, QStringLiteral("v.2\n<b>nouveautés</b>"));
    QCOMPARE(title, QString());
    QCOMPARE(shownIcon, icon == 0 ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(m_state.idle(), drapMenu);
    QVERIFY(!m_state.dialogUp());
    QVERIFY(!arrowOverride());
}

void TestDialogs::realBoxWithoutActionCaption()
{
    // First the fault alert, then the box itself with the platform's caption on its one button.
    // An empty message shows as a single blank, and an empty explanation shows nothing.
    QString alertText;
    int boxButtons = 0;
    QString message;
    bool explanationShown = true;
    whenShown<QMessageBox>([&](QMessageBox* alert) {
        alertText = alert->text();
        whenShown<QMessageBox>([&](QMessageBox* box) {
            boxButtons = int(box->buttons().size());
            message = box->text();
            auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            explanationShown = label && label->isVisible() && !label->text().isEmpty();
            box->buttons().constFirst()->click();
        });
        alert->buttons().constFirst()->click();
    });
    QCOMPARE(m_dialogs.showMessage("", "", "", "", "", Desktop::IconNote), qint16(1));
    QCOMPARE(alertText, QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    QCOMPARE(boxButtons, 1);
    QCOMPARE(message, QStringLiteral(" "));
    QVERIFY(!explanationShown);
    QVERIFY(m_state.idle());
}

// Escape and the box's close button mean "none of these": the first-run notes' cancel button
// opens a page, so dismissing must never press it. Enter presses the action button.
void TestDialogs::realBoxDismissed_data()
{
    QTest::addColumn<QString>("how"); // "escape", "close" or "enter"
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<Dialogs::EnterPresses>("enterPresses");
    QTest::addColumn<int>("result");
    const auto action = Dialogs::EnterPresses::Action;
    const auto cancel = Dialogs::EnterPresses::Cancel;
    // clang-format off
    QTest::newRow("escape, two buttons")   << "escape" << ""          << action << 0;
    QTest::newRow("escape, three buttons") << "escape" << "Plus tard" << action << 0;
    QTest::newRow("close, two buttons")    << "close"  << ""          << action << 0;
    QTest::newRow("close, three buttons")  << "close"  << "Plus tard" << action << 0;
    QTest::newRow("enter")                 << "enter"  << "Plus tard" << action << 1;
    QTest::newRow("enter, cancel default") << "enter"  << "Plus tard" << cancel << 2;
    QTest::newRow("escape, cancel default") << "escape" << ""         << cancel << 0;
    // clang-format on
}

void TestDialogs::realBoxDismissed()
{
    QFETCH(QString, how);
    QFETCH(QString, alternate);
    QFETCH(Dialogs::EnterPresses, enterPresses);
    QFETCH(int, result);
    whenShown<QMessageBox>([&](QMessageBox* box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        if (how == "close")
            box->close();
        else
            QTest::keyClick(box, how == "escape" ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(m_dialogs.showMessage("Notes", "", "Ok", "FAQ", alternate, Desktop::IconNote, enterPresses),
             qint16(result));
    QVERIFY(m_state.idle());
    QVERIFY(!QApplication::activeModalWidget());
}

// Boxes and dialogs are the main window's: they stay over it and centre on it.
void TestDialogs::dialogsBelongToMainWindow()
{
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* boxParent = nullptr;
    QWidget* alertParent = nullptr;
    QWidget* saveParent = nullptr;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        boxParent = box->parentWidget();
        box->buttons().constFirst()->click();
    });
    m_dialogs.showMessage("Question", "", "Ok", "", "", Desktop::IconNote);
    whenShown<QMessageBox>([&](QMessageBox* box) {
        alertParent = box->parentWidget();
        box->buttons().constFirst()->click();
    });
    Desktop::alert("Alerte");
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        saveParent = dialog->parentWidget();
        dialog->reject();
    });
    QTemporaryDir folder;
    m_dialogs.saveDialog(FileItem(folder.path()), "Enregistrer", "any", "index.html");
    QCOMPARE(boxParent, &window);
    QCOMPARE(alertParent, &window);
    QCOMPARE(saveParent, &window);
}

void TestDialogs::realSaveDialogProposesName()
{
    // Given a file, the dialog opens in its folder with its name; the chosen name need not exist.
    const QString films = QDir(m_dir.path()).canonicalPath() + "/Export";
    QVERIFY(QDir().mkpath(films));
    QFile page(films + "/liste.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();

    QString folder;
    QString proposed;
    QString title;
    QString nestedBox;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        proposed = edit->text();
        title = dialog->windowTitle();
        // The folder is listed by a background thread, which selects the proposed file once it
        // is listed: a name confirmed before that would be overwritten by it, and the dialog
        // would ask whether to replace "liste.html". Wait for the listing first.
        auto* view = dialog->findChild<QListView*>("listView");
        QVERIFY(view);
        QTRY_VERIFY([&] {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                if (view->model()->index(row, 0, view->rootIndex()).data().toString() ==
                    QLatin1String("liste.html"))
                    return true;
            }
            return false;
        }());
        QTest::qWait(50); // let the selection that follows the listing land
        edit->setText("nouvelle.html");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Any box the dialog opens over itself is told and closed, so that nothing can hang.
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, &nested, [&nestedBox] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            nestedBox = box->text();
            box->reject();
        }
    });
    nested.start(20);
    const std::optional<FileItem> chosen =
        m_dialogs.saveDialog(FileItem(films + "/liste.html"), "Enregistrer la page", "any", "index.html");
    nested.stop();
    QCOMPARE(folder, films);
    QCOMPARE(proposed, QStringLiteral("liste.html"));
    QCOMPARE(title, QStringLiteral("Enregistrer la page"));
    QVERIFY(chosen);
    QCOMPARE(chosen->path(), films + "/nouvelle.html");
    QVERIFY2(nestedBox.isEmpty(), qPrintable(nestedBox));
    QVERIFY(!m_state.dialogUp());
    QVERIFY(!arrowOverride());
}

void TestDialogs::realOpenDialogChoosesPackage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("selected and confirmed") << "select";
    QTest::newRow("double-clicked") << "double-click";
    QTest::newRow("full path typed, Enter") << "type";
}

void TestDialogs::realOpenDialogChoosesPackage()
{
    QFETCH(QString, how);
    const QString films = QDir(m_dir.path()).canonicalPath() + "/Catalogues";
    const QString package = films + "/Filmstash.fsdb";
    QVERIFY(QDir().mkpath(package));
    QFile plist(package + "/DVD.plist");
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.close();

    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QListView*>("listView");
        QVERIFY(view);
        // The folder is listed by a background thread: wait for the package to appear.
        QModelIndex index;
        QTRY_VERIFY((index =
                         [&] {
                             for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                                 const QModelIndex at = view->model()->index(row, 0, view->rootIndex());
                                 if (at.data().toString() == QLatin1String("Filmstash.fsdb"))
                                     return at;
                             }
                             return QModelIndex();
                         }())
                        .isValid());
        if (how == QLatin1String("type")) {
            // The full path typed into the name field, then confirmed with Enter.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            QTRY_VERIFY(dialog->isActiveWindow());
            name->setFocus();
            QTRY_VERIFY(name->hasFocus());
            name->clear();
            QTest::keyClicks(name, package);
            QCOMPARE(name->text(), package);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (how == QLatin1String("double-click")) {
            view->setCurrentIndex(index);
            // A real double click: the first click presses the item, the second opens it.
            const QPoint centre = view->visualRect(index).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        } else {
            view->setCurrentIndex(index);
            QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject(); // the package was entered instead of chosen
    });
    const std::optional<FileItem> chosen = m_dialogs.openDialog(FileItem(package), "Ouvrir", "");
    QVERIFY(chosen);
    QCOMPARE(chosen->path(), package);
    QVERIFY(!m_state.dialogUp());
}

// The dialogs themselves never refuse the platform's dialog (GTK, KDE, the desktop portal): only
// the application's attribute, set by these tests, keeps Qt's own.
void TestDialogs::platformFileDialogsNotRefused()
{
    QTemporaryDir folder;
    QList<bool> refused;
    const auto look = [&refused](QFileDialog* dialog) {
        refused << dialog->testOption(QFileDialog::DontUseNativeDialog);
        dialog->reject();
    };
    whenShown<QFileDialog>(look);
    m_dialogs.openDialog(FileItem(folder.path()), "Ouvrir", "any");
    whenShown<QFileDialog>(look);
    m_dialogs.saveDialog(FileItem(folder.path()), "Enregistrer", "any", "index.html");
    whenShown<QFileDialog>(look);
    m_dialogs.folderDialog(FileItem(folder.path()), "Dossier", {});
    QCOMPARE(refused, (QList<bool>{false, false, false}));
}

// The folder dialog starts in the folder given, offers folders only, names the folder the user
// is at in its title, and hands back the folder chosen.
void TestDialogs::realFolderDialog()
{
    const QString root = QDir(m_dir.path()).canonicalPath() + "/Sites";
    QVERIFY(QDir().mkpath(root + "/galerie"));
    QString folder, titleAtStart, titleInside;
    bool foldersOnly = false;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        titleAtStart = dialog->windowTitle();
        foldersOnly =
            dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(root + "/galerie");
        emit dialog->directoryEntered(root + "/galerie");
        titleInside = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's Choose button does
    });
    const std::optional<FileItem> chosen = m_dialogs.folderDialog(
        FileItem(root), "Dossier", [](const QString& at) { return "Dossier " + QFileInfo(at).fileName(); });
    QCOMPARE(folder, root);
    QVERIFY(foldersOnly);
    QCOMPARE(titleAtStart, QStringLiteral("Dossier Sites"));
    QCOMPARE(titleInside, QStringLiteral("Dossier galerie"));
    QVERIFY(chosen);
    QCOMPARE(chosen->path(), root + "/galerie");
    QVERIFY(!m_state.dialogUp());
}

// A notice goes to org.freedesktop.Notifications with "Ouvrir" as its action; the service's
// ActionInvoked for it runs what the sender gave, and for another notice runs nothing. The
// service runs on a bus of the test's own.
void TestDialogs::notificationThroughDesktopService()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QProcess bus;
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(bus.waitForStarted());
    QTRY_VERIFY(bus.canReadLine());
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        QDBusConnection serverSide =
            QDBusConnection::connectToBus(address, QStringLiteral("notifications-server"));
        QDBusConnection programSide =
            QDBusConnection::connectToBus(address, QStringLiteral("notifications-program"));
        QVERIFY(serverSide.isConnected() && programSide.isConnected());
        FakeNotificationService service;
        QVERIFY(serverSide.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serverSide.registerService(QStringLiteral("org.freedesktop.Notifications")));

        DesktopNotifications notifications(programSide);
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        int opened = 0;
        QVERIFY(notifications.notify("Galerie publiée", "/home/ana/site", [&opened] { ++opened; }));
        QTRY_COMPARE(service.notices.size(), 1);
        const FakeNotificationService::Notice& notice = service.notices.first();
        QCOMPARE(notice.appName, QStringLiteral("FilmstashHTML"));
        QCOMPARE(notice.summary, QStringLiteral("Galerie publiée"));
        QCOMPARE(notice.body, QStringLiteral("/home/ana/site"));
        QCOMPARE(notice.actions, (QStringList{"default", "Ouvrir", "open", "Ouvrir"}));
        QCOMPARE(notice.hints.value("desktop-entry").toString(), QStringLiteral("filmstashhtml"));
        QTRY_COMPARE(shown.size(), 1); // the number the service gave has come back
        QCOMPARE(shown.first().first().toUInt(), 41u);

        const auto invoke = [&serverSide](uint id, const QString& action) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                             QStringLiteral("org.freedesktop.Notifications"),
                                                             QStringLiteral("ActionInvoked"));
            signal << id << action;
            QVERIFY(serverSide.send(signal));
        };
        invoke(99, "open"); // another program's notice
        invoke(41, "open");
        QTRY_COMPARE(opened, 1);
        invoke(41, "open"); // a notice is opened once
        // The service's messages come in order: once the next notice's number is back, the
        // repeated action has been heard.
        QVERIFY(notifications.notify("Terminé.", "2 films", [] {}));
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(opened, 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-program"));
    bus.kill();
    bus.waitForFinished();
}

void TestDialogs::beeps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("beeps");
    QTest::newRow("negative") << -2 << 0;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three") << 3 << 3;
}

void TestDialogs::beeps()
{
    QFETCH(int, count);
    QFETCH(int, beeps);
    ScriptedDialogHost host;
    QElapsedTimer clock;
    clock.start();
    Desktop::beep(qint16(count));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(host.beepTimesMs.size(), beeps);
    // Ten ticks of 1/60 s between two beeps, and no wait after the last one. A busy machine
    // only lengthens waits: the upper bounds leave it ten times the room.
    for (int i = 1; i < beeps; ++i) {
        const qint64 gap = host.beepTimesMs[i] - host.beepTimesMs[i - 1];
        QVERIFY2(gap >= 166 && gap < 4000, qPrintable(QString::number(gap)));
    }
    QVERIFY2(elapsed < qMax(beeps - 1, 0) * 167 + 2500, qPrintable(QString::number(elapsed)));
}

void TestDialogs::pause()
{
    QElapsedTimer clock;
    clock.start();
    Desktop::pauseTicks(0, true);
    // A pause of no tick returns at once; the bound leaves a loaded machine ten times the room
    // of the 6 ticks (100 ms) below.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    clock.restart();
    Desktop::pauseTicks(6, false);
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(!fired);
    Desktop::pauseTicks(1, true);
    QVERIFY(fired);
}

void TestDialogs::zoumLoadsOnce()
{
    Sound* zoum = Desktop::programSound();
    QVERIFY(zoum);
    QCOMPARE(zoum->name, QStringLiteral("Zoum.wav"));
    QVERIFY(zoum->lengthMs >= 100 && zoum->lengthMs <= 1000);
    QCOMPARE(Desktop::programSound(), zoum);
}

void TestDialogs::playOverlapsRunningSound()
{
    ScriptedDialogHost host;
    // Long enough that a busy machine still finds it playing at the second call.
    Sound sound{"Court.wav", QUrl("qrc:/Court.wav"), 600, {}};
    Desktop::play(sound);
    QVERIFY(Desktop::isPlaying(sound));
    Desktop::play(sound);
    Desktop::waitForSoundEnd(sound);
    QVERIFY(!Desktop::isPlaying(sound));
    Desktop::play(sound);

    QCOMPARE(host.sounds.size(), 3);
    QVERIFY(!host.sounds[0].overlap);
    QVERIFY(host.sounds[1].overlap);
    QVERIFY(!host.sounds[2].overlap);
}

void TestDialogs::stuckSoundWaitIsBounded()
{
    ScriptedDialogHost host;
    host.setSoundsStuck(true);
    Sound sound{"Court.wav", QUrl("qrc:/Court.wav"), 200, {}};
    // The window keeps drawing during the wait: events posted meanwhile are handled. Counted in
    // events, not milliseconds, so that a busy machine does not fail the test: each handled event
    // posts the next one, and a wait that blocked (or looked at events now and then only) would
    // let a few through at most.
    int handled = 0;
    bool waiting = true;
    QObject events; // the last posted event goes with it
    std::function<void()> postNext = [&] {
        QTimer::singleShot(0, &events, [&] {
            if (!waiting)
                return;
            ++handled;
            postNext();
        });
    };
    QElapsedTimer clock;
    clock.start();
    Desktop::play(sound);
    postNext();
    Desktop::waitForSoundEnd(sound);
    waiting = false;
    const qint64 waited = clock.elapsed();
    // The sound never says it ended: the wait ends at its length plus the margin. The upper
    // bound only tells a wait that ends from one that goes on, with room for a loaded machine.
    QVERIFY2(waited >= 200 + kSoundEndMarginMs && waited < 200 + kSoundEndMarginMs + 2000,
             qPrintable(QString::number(waited)));
    QVERIFY2(handled >= 100, qPrintable(QStringLiteral("%1 events handled").arg(handled)));
}

void TestDialogs::realSoundWaitIsBounded()
{
    // Whatever the machine's audio does, two playbacks and the wait end in bounded time.
    Sound* zoum = Desktop::programSound();
    QVERIFY(zoum);
    // Counted from the start of the playback, so that setting up the audio does not count.
    Desktop::play(*zoum);
    Desktop::play(*zoum);
    Desktop::waitForSoundEnd(*zoum);
    QVERIFY(!Desktop::isPlaying(*zoum));
    QVERIFY(zoum->started.isValid());
    const qint64 waited = zoum->started.elapsed();
    QVERIFY2(waited < zoum->lengthMs + kSoundEndMarginMs + 2000, qPrintable(QString::number(waited)));
}

void TestDialogs::unreadableSoundIsRefused_data()
{
    QTest::addColumn<QUrl>("source");
    QTest::newRow("missing resource") << QUrl("qrc:/resources/Absent.wav");
    QTest::newRow("missing file") << QUrl::fromLocalFile(QDir::tempPath() + "/filmstash-absent.wav");
    QTest::newRow("remote address") << QUrl("http://127.0.0.1/Zoum.wav");
}

void TestDialogs::unreadableSoundIsRefused()
{
    // The caller beeps instead only when the player says it played nothing.
    QFETCH(QUrl, source);
    DesktopSound player;
    const Sound sound{"Absent.wav", source, 300, {}};
    QVERIFY(!player.play(sound, false));
    QVERIFY(!player.playing(sound));
}

void TestDialogs::wavLength_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("lengthMs");

    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // 8000 samples a second, mono, 16 bits: 16000 bytes a second.
    const QByteArray fmt = "fmt " + le32(16) + QByteArray::fromHex("01000100401f0000803e000002001000");
    const QByteArray data = "data" + le32(1600) + QByteArray(1600, '\0');
    const QByteArray odd = "LIST" + le32(3) + QByteArray("abc") + QByteArray(1, '\0');
    QTest::newRow("plain wave") << QByteArray("RIFF" + le32(0) + "WAVE" + fmt + data) << 100;
    QTest::newRow("odd chunk first") << QByteArray("RIFF" + le32(0) + "WAVE" + odd + fmt + data) << 100;
    QTest::newRow("no format chunk") << QByteArray("RIFF" + le32(0) + "WAVE" + data) << -1;
    QTest::newRow("not a wave") << QByteArray("ID3 something else") << -1;
    QTest::newRow("huge chunk size") << QByteArray("RIFF" + le32(0) + "WAVE" + "junk" + le32(0xFFFFFFF0) +
                                                   fmt + data)
                                     << -1;
    QTest::newRow("truncated") << QByteArray("RIFF" + le32(0) + "WAVE" + fmt.left(10)) << -1;
    QTest::newRow("data size beyond the file")
        << QByteArray("RIFF" + le32(0) + "WAVE" + fmt + "data" + le32(0xFFFFFFFF) + QByteArray(800, '\0'))
        << 50;
}

void TestDialogs::wavLength()
{
    QFETCH(QByteArray, data);
    QFETCH(int, lengthMs);
    QCOMPARE(wavLengthMs(data), lengthMs);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
