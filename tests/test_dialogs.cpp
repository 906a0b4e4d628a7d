#include "ScriptedDialogHost.h"
#include "common/Fncts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <stdexcept>

namespace
{

// Runs the action on the modal dialog of that type once it is up.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start(20);
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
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
    void init();
    void boxRequest_data();
    void boxRequest();
    void flagsAroundDialogs_data();
    void flagsAroundDialogs();
    void startFolder_data();
    void startFolder();
    void startFolderWithoutItem();
    void realBoxAlternateButton();
    void realBoxWithoutActionCaption();
    void realOpenDialogChoosesPackage_data();
    void realOpenDialogChoosesPackage();
    void beeps_data();
    void beeps();
    void pause();
    void zoumLoadsOnce();
    void playOverlapsRunningSound();
    void stuckSoundWaitIsBounded();
    void realSoundWaitIsBounded();
    void wavLength_data();
    void wavLength();

private:
    QTemporaryDir m_dir;
};

void TestDialogs::init()
{
    Fncts::DrapMenu = true;
    Fncts::DrapDiagBox = false;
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
    QCOMPARE(Fncts::MyDialogBox(message, explanation, action, cancel, alternate, Fncts::IconCaution), answer);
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
    host.answerBox(1);
    host.answerFile(std::nullopt);
    if (fails)
        host.failNextDialog();
    Fncts::DrapMenu = drapMenu;
    bool thrown = false;
    try {
        if (dialog == QLatin1String("box"))
            Fncts::MyDialogBox("?", "", "Ok", "", "", Fncts::IconNote);
        else if (dialog == QLatin1String("open"))
            Fncts::MyDialogLoad(std::nullopt, "Titre", "");
        else
            Fncts::MyDialogSave(std::nullopt, "Titre", "any", "index.html");
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    QCOMPARE(thrown, fails);
    QCOMPARE(host.seen.size(), 1);
    QVERIFY(!host.seen[0].drapMenu);
    QVERIFY(host.seen[0].drapDiagBox);
    QVERIFY(host.seen[0].arrowPointer);
    QCOMPARE(Fncts::DrapMenu, drapMenu);
    QVERIFY(!Fncts::DrapDiagBox);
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
    QCOMPARE(Fncts::MyDialogSave(item, "Enregistrer", "any", "index.html"), std::optional<FileItem>(chosen));
    QVERIFY(!Fncts::MyDialogLoad(item, "Ouvrir", ""));

    QCOMPARE(host.saves[0].startFolder, root + QLatin1Char('/') + folder);
    QCOMPARE(host.saves[0].proposedName, proposed);
    QCOMPARE(host.saves[0].title, QStringLiteral("Enregistrer"));
    QCOMPARE(host.saves[0].filter, QStringLiteral("any"));
    QCOMPARE(host.opens[0].startFolder, root + QLatin1Char('/') + folder);
}

void TestDialogs::startFolderWithoutItem()
{
    // The documents folder comes from the home folder; without one the program's folder serves.
    const QString home = m_dir.path() + "/home";
    QVERIFY(QDir().mkpath(home + "/config"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));

    ScriptedDialogHost host;
    host.answerFile(std::nullopt);
    host.answerFile(std::nullopt);
    host.answerFile(std::nullopt);
    Fncts::MyDialogSave(std::nullopt, "Enregistrer", "any", "index.html");
    QVERIFY(QDir().mkpath(home + "/Documents"));
    Fncts::MyDialogSave(std::nullopt, "Enregistrer", "any", "index.html");
    Fncts::MyDialogLoad(FileItem("/"), "Ouvrir", "");

    QCOMPARE(host.saves[0].startFolder, QCoreApplication::applicationDirPath());
    QCOMPARE(host.saves[0].proposedName, QStringLiteral("index.html"));
    QCOMPARE(host.saves[1].startFolder, home + "/Documents");
    QCOMPARE(host.opens[0].startFolder, QStringLiteral("/"));
}

void TestDialogs::realBoxAlternateButton()
{
    Fncts::DrapMenu = false; // as during an import
    bool busyWhileUp = true;
    QStringList shown;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        busyWhileUp = !Fncts::DrapMenu && Fncts::DrapDiagBox;
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        shown << box->text() << box->informativeText();
        QVERIFY(box->icon() == QMessageBox::Warning);
        buttonWithText(box, "Plus tard")->click();
    });
    const qint16 result = Fncts::MyDialogBox("Nouvelle version", "La version 2 existe.", "Télécharger",
                                             "Annuler", "Plus tard", Fncts::IconCaution);
    QCOMPARE(result, qint16(3));
    QVERIFY(busyWhileUp);
    shown.sort();
    QCOMPARE(shown, (QStringList{"Annuler", "La version 2 existe.", "Nouvelle version", "Plus tard",
                                 "Télécharger"}));
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!Fncts::DrapDiagBox);
    QVERIFY(!arrowOverride());
}

void TestDialogs::realBoxWithoutActionCaption()
{
    // First the fault alert, then the box itself with the platform's caption on its one button.
    QString alertText;
    int boxButtons = 0;
    whenShown<QMessageBox>([&](QMessageBox* alert) {
        alertText = alert->text();
        whenShown<QMessageBox>([&](QMessageBox* box) {
            boxButtons = int(box->buttons().size());
            box->buttons().constFirst()->click();
        });
        alert->buttons().constFirst()->click();
    });
    QCOMPARE(Fncts::MyDialogBox("", "", "", "", "", Fncts::IconNote), qint16(1));
    QCOMPARE(alertText, QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    QCOMPARE(boxButtons, 1);
    QVERIFY(Fncts::DrapMenu);
}

void TestDialogs::realOpenDialogChoosesPackage_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("selected and confirmed") << false;
    QTest::newRow("double-clicked") << true;
}

void TestDialogs::realOpenDialogChoosesPackage()
{
    QFETCH(bool, doubleClick);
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
        view->setCurrentIndex(index);
        if (doubleClick) {
            // A real double click: the first click presses the item, the second opens it.
            const QPoint centre = view->visualRect(index).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        } else {
            QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject(); // the package was entered instead of chosen
    });
    const std::optional<FileItem> chosen = Fncts::MyDialogLoad(FileItem(package), "Ouvrir", "");
    QVERIFY(chosen);
    QCOMPARE(chosen->path(), package);
    QVERIFY(!Fncts::DrapDiagBox);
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
    Fncts::BeepNbT(qint16(count));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(host.beepTimesMs.size(), beeps);
    // Ten ticks of 1/60 s between two beeps, and no wait after the last one.
    for (int i = 1; i < beeps; ++i) {
        const qint64 gap = host.beepTimesMs[i] - host.beepTimesMs[i - 1];
        QVERIFY2(gap >= 166 && gap < 400, qPrintable(QString::number(gap)));
    }
    QVERIFY2(elapsed < qMax(beeps - 1, 0) * 167 + 250, qPrintable(QString::number(elapsed)));
}

void TestDialogs::pause()
{
    QElapsedTimer clock;
    clock.start();
    Fncts::Pause(0, true);
    QVERIFY(clock.elapsed() < 20);

    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    clock.restart();
    Fncts::Pause(6, false);
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(!fired);
    Fncts::Pause(1, true);
    QVERIFY(fired);
}

void TestDialogs::zoumLoadsOnce()
{
    Sound* zoum = Fncts::Zoum();
    QVERIFY(zoum);
    QCOMPARE(zoum->name, QStringLiteral("Zoum.wav"));
    QVERIFY(zoum->lengthMs >= 100 && zoum->lengthMs <= 1000);
    QCOMPARE(Fncts::Zoum(), zoum);
}

void TestDialogs::playOverlapsRunningSound()
{
    ScriptedDialogHost host;
    Sound sound{"Court.wav", QUrl("qrc:/Court.wav"), 150, {}};
    Fncts::PlayT(sound);
    QVERIFY(Fncts::IsPlaying(sound));
    Fncts::PlayT(sound);
    Fncts::WaitSoundEnd(sound);
    QVERIFY(!Fncts::IsPlaying(sound));
    Fncts::PlayT(sound);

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
    QElapsedTimer clock;
    clock.start();
    Fncts::PlayT(sound);
    Fncts::WaitSoundEnd(sound);
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 200 && waited < 200 + kSoundEndMarginMs + 200, qPrintable(QString::number(waited)));
}

void TestDialogs::realSoundWaitIsBounded()
{
    // Whatever the machine's audio does, two playbacks and the wait end in bounded time.
    Sound* zoum = Fncts::Zoum();
    QVERIFY(zoum);
    QElapsedTimer clock;
    clock.start();
    Fncts::PlayT(*zoum);
    Fncts::PlayT(*zoum);
    Fncts::WaitSoundEnd(*zoum);
    QVERIFY(!Fncts::IsPlaying(*zoum));
    QVERIFY(clock.elapsed() < zoum->lengthMs + kSoundEndMarginMs + 300);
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
}

void TestDialogs::wavLength()
{
    QFETCH(QByteArray, data);
    QFETCH(int, lengthMs);
    QCOMPARE(wavLengthMs(data), lengthMs);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
