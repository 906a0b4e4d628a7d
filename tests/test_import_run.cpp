// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "CatalogueFixture.h"
#include "ScriptedDialogHost.h"
#include "core/common/FileHelpers.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/import/ImportRun.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/MainWindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>
#include <thread>

// An import through the window: the open button, the worker, the stop and the end of the run.
class TestImportRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importShowsPage_data();
    void importShowsPage();
    void readingPathFailures_data();
    void readingPathFailures();
    void emptyCatalogue();
    void catalogueFileChosen();
    void flaggedCatalogue_data();
    void flaggedCatalogue();
    void stopDuringRun_data();
    void stopDuringRun();
    void stopAfterWorkerFinished_data();
    void stopAfterWorkerFinished();
    void endPostponedWhileDialogOpen();
    void importStopCycles();
    void slowFileNeverHoldsTheWindow_data();
    void slowFileNeverHoldsTheWindow();

private:
    // Presses the open button with the package as the dialog's answer; true when the run
    // started.
    bool startImport(const QString& package);
    // Lets the run end; the end message is answered unless an answer is waiting already.
    bool waitForEnd(bool answer = true);
    // Lets the run end while its worker may still be busy; the end message is answered.
    bool waitForEndWhileHeld();
    // The page the window should show for these films: the table unless another is named.
    QString expectedTable(const FilmList& films, qint16 selector = PageTable) const;
    QString bigCataloguePackage();

    QTemporaryDir m_dir;
    MainWindow* m_window = nullptr;
    ScriptedDialogHost* m_host = nullptr;
    QString m_package;
};

namespace
{

const QList<FixtureFilm> Films3 = {
    {QStringLiteral("Le Voyage dans la Lune"), QStringLiteral("A1.jpg"), QStringLiteral("DVD"),
     QStringLiteral("14")},
    {QStringLiteral("Nosferatu"), QStringLiteral("A2.jpg"), QStringLiteral("Blu-ray"), QStringLiteral("94")},
    {QStringLiteral("L'Atalante"), QStringLiteral("A3.jpg"), QStringLiteral("VHS"), QStringLiteral("89")},
};

// A catalogue whose third record is tens of megabytes long: finding its end takes the worker
// a good while, and the search yields at every dictionary tag inside.
QByteArray bigCatalogue()
{
    const QByteArray big = "\t<dict>\n\t\t<key>Titre</key>\n\t\t<string>Gros</string>\n\t\t<key>Notes</key>\n"
                           "\t\t<array>" +
                           QByteArray("<dict></dict>").repeated(3'000'000) + "</array>\n\t</dict>\n";
    return fixtureCatalogue(Films3.mid(0, 2), big);
}

// The area shows a page's CR line ends as lines; it gives them back as line feeds.
QString asShown(QString page)
{
    return page.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString endMessage(const QString& films)
{
    return QStringLiteral("Terminé.\nNombres de films : ") + films;
}

} // namespace

void TestImportRun::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(testConfigFolder()));
    QVERIFY(writeFile(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"),
                      "Nom Titre Page :@: Mes films\n"));
    m_package = writeFixturePackage(m_dir.path() + QStringLiteral("/Films: 2024"), fixtureCatalogue(Films3));
    QVERIFY(!m_package.isEmpty());
    testApp().StartUp();
    m_window = testApp().mainWindow();
    QVERIFY(m_window);
    m_host = new ScriptedDialogHost;
}

void TestImportRun::cleanup()
{
    delete m_window; // stops a run still going
    m_window = nullptr;
    delete m_host;
    m_host = nullptr;
    QCoreApplication::sendPostedEvents();
    testApp().programState().holdIdle(true);
    testApp().programState().setDialogUp(false);
}

bool TestImportRun::startImport(const QString& package)
{
    m_host->answerFile(FileItem(package));
    QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
    return !testApp().programState().idle();
}

bool TestImportRun::waitForEnd(bool answer)
{
    if (answer)
        m_host->answerBox(1);
    QElapsedTimer clock;
    clock.start();
    while (!testApp().programState().idle() && clock.elapsed() < 20000)
        QTest::qWait(5);
    return testApp().programState().idle() && m_window->findChild<QThread*>("ThreadMouline")->wait(20000);
}

bool TestImportRun::waitForEndWhileHeld()
{
    m_host->answerBox(1);
    return QTest::qWaitFor([] { return testApp().programState().idle(); }, 20000);
}

QString TestImportRun::expectedTable(const FilmList& films, qint16 selector) const
{
    const PageSettings settings{
        controlsOf(m_window).TextFieldTitre->text(), controlsOf(m_window).TextFieldRech->text(),
        controlsOf(m_window).TextFieldRempl->text(), QStringLiteral("Tableau"), QStringLiteral("Liste")};
    return asShown(PageText(films, settings, selector, [](const QString&) {}));
}

QString TestImportRun::bigCataloguePackage()
{
    return writeFixturePackage(m_dir.path() + QStringLiteral("/big"), bigCatalogue());
}

void TestImportRun::importShowsPage_data()
{
    QTest::addColumn<int>("selector"); // the page chosen in the popup before the read
    QTest::newRow("table") << int(PageTable);
    QTest::newRow("list") << int(PageList);
    QTest::newRow("style sheet") << int(PageStyleSheet);
}

// A whole import: the run shows the stop button and the wheel, then the page chosen in the
// popup, built from the films, the count and the package's colon path. A second run starts from
// an empty list.
void TestImportRun::importShowsPage()
{
    QFETCH(int, selector);
    QVERIFY(controlsOf(m_window).TextAreaResult->toPlainText().isEmpty());
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(selector);
    for (int run = 1; run <= 2; ++run) {
        m_host->events.clear();
        m_host->boxes.clear();
        QVERIFY(startImport(m_package));
        QCOMPARE(controlsOf(m_window).PushBtnOuvFich->text(), QStringLiteral("A&rrêter"));
        QVERIFY(controlsOf(m_window).ProgWheelMoul->isVisible());
        QVERIFY(!controlsOf(m_window).PushBtnSauv->isEnabled());
        QVERIFY(!controlsOf(m_window).PopupMenuTextTL->isEnabled());
        QVERIFY(waitForEnd());

        QCOMPARE(m_host->events, (QStringList{"open", "beep", "box"}));
        QCOMPARE(m_host->boxes.last().message, endMessage("3"));
        QVERIFY(m_host->boxes.last().explanation.isEmpty());
        QCOMPARE(m_host->boxes.last().btnAct, QStringLiteral("OK"));
        QVERIFY(m_host->boxes.last().btnCancel.isEmpty());
        QCOMPARE(m_host->boxes.last().icon, qint16(0));
        QCOMPARE(m_window->catalogue().films.filmCount, 3);
        QCOMPARE(m_window->catalogue().films.titles, fixtureFilmList(Films3).titles);
        const QString shown = controlsOf(m_window).TextAreaResult->toPlainText();
        const QString expected = expectedTable(fixtureFilmList(Films3), qint16(selector));
        QCOMPARE(shown, expected);
        QCOMPARE(shown.contains(QStringLiteral("Nosferatu")), selector != PageStyleSheet);
        QCOMPARE(controlsOf(m_window).TextFieldFich->text(), FileItem(m_package).path());
        QCOMPARE(m_window->catalogue().package, std::optional<FileItem>(FileItem(m_package)));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Filmstash.fsdb — FilmstashHTML"));
        QCOMPARE(m_window->catalogue().recentCatalogues, QList<FileItem>{FileItem(m_package)});
        QVERIFY(!controlsOf(m_window).ProgWheelMoul->isVisible());
        QCOMPARE(controlsOf(m_window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
        QVERIFY(controlsOf(m_window).PushBtnSauv->isEnabled());
        QVERIFY(!m_window->findChild<QTimer*>("TimerFinProcess")->isActive());
        QCOMPARE(m_window->findChild<QTimer*>("TimerFinProcess")->interval(), 100);
    }
    // The dialog asks for the catalogue, and starts beside the package chosen last.
    const FileDialogRequest& open = m_host->opens.last();
    QCOMPARE(open.title, QStringLiteral("Sélectionnez le Fichier Filmstash :"));
    QVERIFY(open.filter.isEmpty());
    QCOMPARE(open.startFolder, QFileInfo(m_package).absolutePath());
}

void TestImportRun::readingPathFailures_data()
{
    QTest::addColumn<QString>("setup"); // what the chosen item is
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation"); // {plist}: the chosen package's DVD.plist
    QTest::addColumn<bool>("remembered");     // the choice becomes the catalogue package
    QTest::addColumn<bool>("listKept");       // the previous films stay

    const QString refusal = QStringLiteral(
        "« {other} » n'est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist");
    const QString fileRefusal = QStringLiteral("« {other}/notes.txt » n'est pas un catalogue : choisissez le "
                                               "paquet Filmstash.fsdb ou son DVD.plist");
    const QString read = QStringLiteral("Il y a eu une erreur pendant la lecture du fichier.");
    const QStringList threeBeeps{"open", "beep", "beep", "beep", "box"};
    // clang-format off
    QTest::newRow("dialog cancelled")    << "cancel"   << QStringList{"open"}                << QString() << QString()         << false << true;
    QTest::newRow("chosen item gone")    << "gone"     << QStringList{"open"}                << QString() << QString()         << false << true;
    QTest::newRow("package without plist") << "noplist" << QStringList{"open", "beep", "box"} << refusal  << QString()         << true  << true;
    QTest::newRow("a file, not a catalogue") << "file"  << QStringList{"open", "beep", "box"} << fileRefusal << QString()      << true  << true;
    QTest::newRow("plist is a folder")   << "folder"   << threeBeeps                         << read      << "« {plist} » : c'est un dossier, pas un fichier." << true << false;
    QTest::newRow("plist is a pipe")     << "pipe"     << threeBeeps                         << read      << "« {plist} » : ce n'est pas un fichier ordinaire." << true << false;
    QTest::newRow("open dialog fails")   << "throw"    << QStringList{"open", "beep", "beep", "beep", "box"}
                                                                                             << read      << "scripted dialog failure"
                                                                                                                               << false << true;
    // clang-format on
}

// Failures of the reading path: a cancel says nothing; a package without a catalogue is
// remembered but read not; a read error names the file and says why, in the window's
// language. The program stays idle in every case.
void TestImportRun::readingPathFailures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, events);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(bool, remembered);
    QFETCH(bool, listKept);

    QVERIFY(startImport(m_package));
    QVERIFY(waitForEnd());
    const QString pageBefore = controlsOf(m_window).TextAreaResult->toPlainText();
    const QString fieldBefore = controlsOf(m_window).TextFieldFich->text();
    m_host->events.clear();

    const QTemporaryDir rowDir;
    const QString other = rowDir.path() + QStringLiteral("/Filmstash.fsdb");
    QVERIFY(QDir().mkpath(other));
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(other + QStringLiteral("/DVD.plist")));
    if (setup == QLatin1String("pipe")) // reading it would wait for a writer for ever
        QCOMPARE(::mkfifo(QFile::encodeName(other + QStringLiteral("/DVD.plist")).constData(), 0600), 0);
    if (setup == QLatin1String("file"))
        QVERIFY(QFile(other + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly));
    if (setup == QLatin1String("cancel"))
        m_host->answerFile(std::nullopt);
    else if (setup == QLatin1String("file"))
        m_host->answerFile(FileItem(other + QStringLiteral("/notes.txt")));
    else if (setup == QLatin1String("gone"))
        m_host->answerFile(FileItem(rowDir.path() + QStringLiteral("/nowhere.fsdb")));
    else
        m_host->answerFile(FileItem(other));
    if (setup == QLatin1String("throw"))
        m_host->failNextDialog();
    if (!message.isEmpty())
        m_host->answerBox(1);
    QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
    QVERIFY(waitForEnd(false)); // the file is read on the worker: its failure comes at the run's end

    QCOMPARE(m_host->events, events);
    if (!message.isEmpty()) {
        const MessageBoxRequest& box = m_host->boxes.last();
        QCOMPARE(box.message, QString(message).replace("{other}", other));
        QCOMPARE(box.explanation,
                 QString(explanation).replace("{plist}", other + QStringLiteral("/DVD.plist")));
        QCOMPARE(box.btnAct, QStringLiteral("OK"));
        QVERIFY(box.btnCancel.isEmpty() && box.btnAlt.isEmpty());
        QCOMPARE(box.icon, qint16(0));
        QCOMPARE(controlsOf(m_window).TextFieldFich->text(), QStringLiteral("…"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("FilmstashHTML"));
    } else {
        QCOMPARE(controlsOf(m_window).TextFieldFich->text(), fieldBefore);
    }
    const QString chosen = setup == QLatin1String("file") ? other + QStringLiteral("/notes.txt") : other;
    QCOMPARE(m_window->catalogue().package,
             std::optional<FileItem>(FileItem(remembered ? chosen : m_package)));
    QCOMPARE(m_window->catalogue().films.filmCount, listKept ? 3 : 0);
    QCOMPARE(m_window->catalogue().films.titles.size(), listKept ? 3 : 0);
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), pageBefore);
    QVERIFY(testApp().programState().idle());
    QCOMPARE(controlsOf(m_window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
    QVERIFY(!controlsOf(m_window).ProgWheelMoul->isVisible());
    QVERIFY(!m_window->findChild<QThread*>("ThreadMouline")->isRunning());
}

// The open dialog may be answered with the catalogue file inside the package: its package is
// read, as from the command line or a drop.
void TestImportRun::catalogueFileChosen()
{
    QVERIFY(startImport(m_package + QStringLiteral("/DVD.plist")));
    QVERIFY(waitForEnd());
    QCOMPARE(m_host->boxes.last().message, endMessage("3"));
    QCOMPARE(m_window->catalogue().films.titles, fixtureFilmList(Films3).titles);
    QCOMPARE(m_window->catalogue().package, std::optional<FileItem>(FileItem(m_package)));
    QCOMPARE(controlsOf(m_window).TextFieldFich->text(), FileItem(m_package).path());
}

void TestImportRun::emptyCatalogue()
{
    const QString package = writeFixturePackage(m_dir.path() + QStringLiteral("/empty"), QByteArray());
    QVERIFY(!package.isEmpty());
    QVERIFY(startImport(package));
    QVERIFY(waitForEnd());
    QCOMPARE(m_host->boxes.last().message, endMessage("0"));
    QCOMPARE(m_host->boxes.last().explanation,
             QStringLiteral("Le fichier DVD.plist est vide : ce n'est pas un catalogue."));
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), expectedTable(FilmList()));
}

// A catalogue that the reader flagged is read as ever; the end message says in one sentence
// what was wrong, and the export asks before it writes anything.
void TestImportRun::flaggedCatalogue_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<int>("films");
    QTest::addColumn<QString>("sentence");
    const QByteArray whole = fixtureCatalogue(Films3);
    QTest::newRow("cut in the last record")
        << whole.left(whole.lastIndexOf("L'Atalante")) << 3
        << QStringLiteral("Le fichier DVD.plist s'arrête avant sa fin, comme pendant un enregistrement de "
                          "Cinetrove : des films peuvent manquer ou être vides.");
    QTest::newRow("binary property list")
        << QByteArray("bplist00\xd1\x01\x02") << 0
        << QStringLiteral(
               "Le fichier DVD.plist est une liste de propriétés binaire, et non la liste XML attendue.");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0?\0x\0m\0l\0") << 0
                            << QStringLiteral("Le fichier DVD.plist est un texte UTF-16, et non la liste de "
                                              "propriétés XML en UTF-8 attendue.");
    QTest::newRow("not a property list")
        << QByteArray("Titre;Media\nNosferatu;DVD\n") << 0
        << QStringLiteral("Le fichier DVD.plist ne ressemble pas à une liste de "
                          "propriétés XML.");
}

void TestImportRun::flaggedCatalogue()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(int, films);
    QFETCH(QString, sentence);
    const QString package = writeFixturePackage(m_dir.path() + QStringLiteral("/flagged"), catalogue);
    QVERIFY(!package.isEmpty());
    QVERIFY(startImport(package));
    QVERIFY(waitForEnd());
    QCOMPARE(m_window->catalogue().films.filmCount, films);
    QCOMPARE(m_host->boxes.last().message, endMessage(QString::number(films)));
    QCOMPARE(m_host->boxes.last().explanation, sentence);

    // Cancelled: no save dialog. Then accepted: the export goes on to its first dialog.
    m_host->events.clear();
    m_host->answerBox(2);
    QTest::mouseClick(controlsOf(m_window).PushBtnSauv, Qt::LeftButton);
    QCOMPARE(m_host->events, (QStringList{"beep", "box"}));
    const MessageBoxRequest& question = m_host->boxes.last();
    QCOMPARE(question.message, sentence);
    QCOMPARE(question.explanation, QStringLiteral("Publier quand même les pages de ce catalogue ?"));
    QCOMPARE(question.btnAct, QStringLiteral("Publier"));
    QCOMPARE(question.btnCancel, QStringLiteral("Annuler"));
    QCOMPARE(question.icon, qint16(1));
    m_host->events.clear();
    m_host->answerBox(1);
    m_host->answerFile(std::nullopt);
    QTest::mouseClick(controlsOf(m_window).PushBtnSauv, Qt::LeftButton);
    QCOMPARE(m_host->events, (QStringList{"beep", "box", "save"}));
}

void TestImportRun::stopDuringRun_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("the sound plays first") << false;
    QTest::newRow("no time spent on the sound") << true;
}

// The stop button: after the sound the worker ends at its next yield point, inside the very
// large record it was measuring, and nothing of that record is kept. The end follows with
// an empty list; the package stays chosen.
void TestImportRun::stopDuringRun()
{
    QFETCH(bool, silent);
    m_host->setSoundsSilent(silent);
    const QString package = bigCataloguePackage();
    QVERIFY(!package.isEmpty());
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(PageList);
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(PageTable);
    QVERIFY(startImport(package));
    QVERIFY2(!m_window->findChild<ImportRun*>()->workerFinished(),
             "the catalogue was read before the stop could come");
    QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
    QVERIFY(m_window->findChild<QThread*>("ThreadMouline")->wait(20000));
    if (silent) {
        QVERIFY(!m_window->findChild<ImportRun*>()->workerFinished()); // stopped, not finished
        QVERIFY(!m_window->findChild<ImportRun*>()->lastRecord().contains(QStringLiteral("Gros")));
    }
    QVERIFY(m_window->catalogue().films.titles.isEmpty() && m_window->catalogue().films.media.isEmpty());
    QCOMPARE(m_window->catalogue().films.filmCount, 0);
    QCOMPARE(controlsOf(m_window).TextFieldFich->text(), QStringLiteral("…"));
    QVERIFY(waitForEnd());

    QCOMPARE(m_host->events, (QStringList{"open", "play", "beep", "box"}));
    QCOMPARE(m_host->sounds.constFirst().name, QStringLiteral("Zoum.wav"));
    QCOMPARE(m_host->boxes.last().message, endMessage("0"));
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), expectedTable(FilmList()));
    QCOMPARE(controlsOf(m_window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
    QVERIFY(!controlsOf(m_window).ProgWheelMoul->isVisible());
    QCOMPARE(m_window->catalogue().package, std::optional<FileItem>(FileItem(package)));
}

void TestImportRun::stopAfterWorkerFinished_data()
{
    QTest::addColumn<bool>("endArmed");
    QTest::newRow("worker done, end not yet armed") << false;
    QTest::newRow("end armed") << true;
}

// Once the worker is done the stop button changes nothing: no sound, the full result.
void TestImportRun::stopAfterWorkerFinished()
{
    QFETCH(bool, endArmed);
    QVERIFY(startImport(m_package));
    QElapsedTimer clock;
    clock.start();
    while (!m_window->findChild<ImportRun*>()->workerFinished() && clock.elapsed() < 10000)
        QThread::msleep(1); // no events: the worker's "done" stays queued
    QVERIFY(m_window->findChild<ImportRun*>()->workerFinished());
    while (endArmed && !m_window->findChild<QTimer*>("TimerFinProcess")->isActive() &&
           clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    QCOMPARE(m_window->findChild<QTimer*>("TimerFinProcess")->isActive(), endArmed);

    QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
    QVERIFY(waitForEnd());
    QCOMPARE(m_host->events, (QStringList{"open", "beep", "box"}));
    QCOMPARE(m_host->boxes.last().message, endMessage("3"));
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), expectedTable(fixtureFilmList(Films3)));
    QCOMPARE(controlsOf(m_window).TextFieldFich->text(), FileItem(m_package).path());
}

// While a dialog is up the end waits, retried every second, and runs once it has closed.
void TestImportRun::endPostponedWhileDialogOpen()
{
    controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("ancien texte"));
    QVERIFY(startImport(m_package));
    testApp().programState().setDialogUp(true); // as while a box of the update check is up
    QTRY_COMPARE_WITH_TIMEOUT(m_window->findChild<QTimer*>("TimerFinProcess")->interval(), 1000, 5000);
    QTest::qWait(300);
    QVERIFY(m_host->boxes.isEmpty());
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), QStringLiteral("ancien texte"));
    QVERIFY(controlsOf(m_window).ProgWheelMoul->isVisible());
    QVERIFY(!testApp().programState().idle());
    QVERIFY(m_window->findChild<QTimer*>("TimerFinProcess")->isActive());

    QElapsedTimer closed;
    closed.start();
    testApp().programState().setDialogUp(false);
    QVERIFY(waitForEnd());
    QVERIFY2(
        closed.elapsed() < 3000,
        qPrintable(QString::number(closed.elapsed()))); // the 1000 ms wait, with room for a loaded machine
    QCOMPARE(m_host->boxes.size(), 1);
    QCOMPARE(m_host->boxes.last().message, endMessage("3"));
    QCOMPARE(m_window->findChild<QTimer*>("TimerFinProcess")->interval(), 100);
    QVERIFY(!m_window->findChild<QTimer*>("TimerFinProcess")->isActive());
    QVERIFY(!controlsOf(m_window).ProgWheelMoul->isVisible());
}

// Import and stop again and again, the stop at a random moment: before the worker is done,
// while its end is on the way or after. Each run ends exactly once, with either the whole
// catalogue or nothing. FILMSTASH_IMPORT_CYCLES sets the number of cycles (the thread checker
// runs 200).
void TestImportRun::importStopCycles()
{
    const int cycles = qEnvironmentVariableIsSet("FILMSTASH_IMPORT_CYCLES")
                           ? qEnvironmentVariableIntValue("FILMSTASH_IMPORT_CYCLES")
                           : 20;
    m_host->setSoundsSilent(true);
    QList<FixtureFilm> films;
    for (int i = 0; i < 20000; ++i)
        films << FixtureFilm{QStringLiteral("Film %1").arg(i), QStringLiteral("A%1.jpg").arg(i),
                             QStringLiteral("DVD"), QStringLiteral("90")};
    const QString package =
        writeFixturePackage(m_dir.path() + QStringLiteral("/cycles"), fixtureCatalogue(films));
    QVERIFY(!package.isEmpty());
    // A whole run first, to learn how long the worker takes on this machine: the stops then
    // fall before, around and after its end.
    QElapsedTimer whole;
    whole.start();
    QVERIFY(startImport(package));
    while (!m_window->findChild<ImportRun*>()->workerFinished() && whole.elapsed() < 20000)
        QThread::yieldCurrentThread();
    const qint64 runUs = qMax<qint64>(whole.nsecsElapsed() / 1000, 1000);
    QVERIFY(waitForEnd());
    int stopped = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        m_host->boxes.clear();
        QVERIFY(startImport(package));
        m_host->answerBox(1); // the end may come during the wait below
        const qint64 delayUs = QRandomGenerator::global()->bounded(runUs * 3 / 2);
        QElapsedTimer clock;
        clock.start();
        while (clock.nsecsElapsed() / 1000 < delayUs)
            QCoreApplication::processEvents();
        if (!testApp().programState().idle())
            QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
        QVERIFY(waitForEnd(false));
        QTest::qWait(120); // a late second end would come now
        QCOMPARE(m_host->boxes.size(), 1);
        const int count = m_window->catalogue().films.filmCount;
        QVERIFY2(count == 0 || count == films.size(), qPrintable(QString::number(count)));
        QCOMPARE(m_host->boxes.last().message, endMessage(count ? "20 000" : "0"));
        QCOMPARE(m_window->catalogue().films.titles.size(), count);
        stopped += count == 0;
    }
    qInfo("%d of %d runs stopped", stopped, cycles);
}

void TestImportRun::slowFileNeverHoldsTheWindow_data()
{
    QTest::addColumn<bool>("quit"); // closing the window rather than pressing the stop button
    QTest::newRow("stop button") << false;
    QTest::newRow("quitting") << true;
}

// A catalogue file that answers slowly (a network share, a dying disk): the worker is held in
// the middle of its read until the test lets it go. The window stays live, and the stop button
// and quitting both answer while the worker is still held.
void TestImportRun::slowFileNeverHoldsTheWindow()
{
    QFETCH(bool, quit);
    m_host->setSoundsSilent(true);
    // Shared with the worker, which may outlive this function when it is left behind.
    struct SlowFile {
        QSemaphore reading;
        QSemaphore answers;
        std::atomic<bool> releasedByNet{false};
    };
    const auto file = std::make_shared<SlowFile>();
    m_window->findChild<ImportRun*>()->setReadObserver([file](qsizetype) {
        file->reading.release();
        file->answers.acquire();
    });
    // Should the window wait for the worker after all, this lets the worker go after a while,
    // so that the test fails instead of hanging.
    std::thread safetyNet([file] {
        if (!file->answers.tryAcquire(1, 60000)) {
            file->releasedByNet = true;
            file->answers.release(100);
        }
    });
    QSemaphore& reading = file->reading;
    const std::atomic<bool>& released = file->releasedByNet;
    QVERIFY(startImport(m_package));
    QVERIFY(QTest::qWaitFor([&] { return reading.available() > 0; }, 20000));
    // The window handles its events meanwhile.
    controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("tapé pendant la lecture"));
    QCoreApplication::processEvents();

    if (quit) {
        m_host->answerBox(1); // "stop and quit"
        QVERIFY(m_window->close());
        delete m_window;
        m_window = nullptr;
        QVERIFY2(!released, "closing waited for the worker");
    } else {
        QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
        QCOMPARE(controlsOf(m_window).TextFieldFich->text(), QStringLiteral("…"));
        QVERIFY(waitForEndWhileHeld());
        QVERIFY2(!released, "the stop waited for the worker");
        QCOMPARE(m_host->boxes.last().message, endMessage("0"));
        QCOMPARE(m_window->catalogue().films.filmCount, 0);
    }
    file->answers.release(101); // the file answers at last, and the safety net ends
    safetyNet.join();
    if (!quit) {
        QVERIFY(m_window->findChild<QThread*>("ThreadMouline")->wait(20000));
        QVERIFY(!m_window->findChild<ImportRun*>()->workerFinished());
        QTest::qWait(150); // a late end of the stopped worker would show now
        QCOMPARE(m_window->catalogue().films.filmCount, 0);
        QCOMPARE(m_host->boxes.size(), 1);
    }
}

FILMSTASH_APP_TEST_MAIN(TestImportRun)
#include "test_import_run.moc"
