// SPDX-License-Identifier: GPL-3.0-or-later
// The program for an English-speaking user: the window's captions, the words the pages take from
// the texts, the export tool, and the icon the desktop shows.

#include "AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "core/pages/PageGenerator.h"
#include "desktop/export/CoversCopyProgress.h"
#include "desktop/window/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>

// One window serves every case. initTestCase builds it under an English locale, and
// cleanupTestCase deletes it. Each _data function reads texts from that window, so initTestCase
// must have run first.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowCaptions_data();
    void windowCaptions();
    void firstRunNotes();
    void coversCopyProgressCaption();
    void pagesCarryEnglishWords_data();
    void pagesCarryEnglishWords();
    void exportToolFollowsLanguage_data();
    void exportToolFollowsLanguage();
    void desktopIdentity();

private:
    MainWindow* window = nullptr;
    // The scripted host answers message boxes in the order the answers were queued, and it records
    // each box it shows.
    ScriptedDialogHost host;
    QList<MessageBoxRequest> notes;
};

void TestTranslation::initTestCase()
{
    // An English-speaking user, whatever the machine running the test speaks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The answer is queued before StartUp because the box that takes it appears during StartUp.
    host.answerBox(1); // the first-run notes
    testApp().StartUp();
    window = testApp().mainWindow();
    QVERIFY(window);
    // The boxes shown during start are copied here so that firstRunNotes can check them later.
    notes = host.boxes;
}

void TestTranslation::cleanupTestCase()
{
    // After the deletion, events still posted for the window are delivered before the application
    // ends.
    delete testApp().mainWindow();
    QCoreApplication::sendPostedEvents();
}

// The captions are read while the rows are built, so each row pairs the text the window shows with
// the English expected.
void TestTranslation::windowCaptions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open button") << controlsOf(window).PushBtnOuvFich->text() << "&Open File";
    QTest::newRow("save button") << controlsOf(window).PushBtnSauv->text() << "S&ave As…";
    QTest::newRow("title label") << controlsOf(window).LabelTitre->text() << "&Page title:";
    QTest::newRow("refresh help") << controlsOf(window).PushBtnRafraich->toolTip() << "Refresh";
    QTest::newRow("first popup item") << controlsOf(window).PopupMenuTextTL->itemText(0) << "Table";
    QTest::newRow("last popup item") << controlsOf(window).PopupMenuTextTL->itemText(2) << "CSS";
    // The menus are taken by their position in the menu bar: 0 is File, 1 is Edit, 2 is Help.
    QTest::newRow("File menu") << testApp().menus()->actions().value(0)->text() << "&File";
    QTest::newRow("Edit menu") << testApp().menus()->actions().value(1)->text() << "&Edit";
    QTest::newRow("Help menu") << testApp().menus()->actions().value(2)->text() << "&Help";
    QTest::newRow("quit item") << window->menuItem("FichierQuitter")->text() << "&Quit";
    QTest::newRow("preview item") << window->menuItem("FichierApercu")->text() << "&Preview in Browser";
    QTest::newRow("recent catalogues menu")
        << window->menuItem("FichierRecents")->text() << "Op&en Recent Catalogue";
    // The ampersand is removed, so only the words are compared, whichever letter carries the
    // shortcut.
    QTest::newRow("gallery item") << window->menuItem("FichierGalerie")->text().remove(u'&')
                                  << "Publish gallery…";
    // Qt's own texts (the fields' context menus) follow ours into English, not into French.
    QTest::newRow("Qt's paste item") << QCoreApplication::translate("QLineEdit", "&Paste") << "&Paste";
}

void TestTranslation::windowCaptions()
{
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(caption, expected);
}

void TestTranslation::firstRunNotes()
{
    // Start shows exactly one box, the notes answered in initTestCase.
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().message,
             QStringLiteral(
                 "Use the help tags, and read my web page and the FAQ to learn a little more about this "
                 "small program."));
    QCOMPARE(notes.first().btnAct, QStringLiteral("OK"));
}

// The covers copy's progress dialog speaks the window's language.
void TestTranslation::coversCopyProgressCaption()
{
    // The progress object lives on the stack. Its dialog is found by object name among the
    // window's children and is gone when the case ends.
    const CoversCopyProgress progress(window, testApp().programState());
    const auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("CoversCopyProgress"));
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Copying the folder “Jaquettes”…"));
}

void TestTranslation::pagesCarryEnglishWords_data()
{
    // Each row gives a page and one whole line of it. The line is compared in full, leading spaces
    // included.
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("line");
    QTest::newRow("table: film count")
        << int(PageTable) << "<td width=\"200\" align=\"right\">Number of films: 2&nbsp;&nbsp;&nbsp;</td>";
    QTest::newRow("table: link to the list")
        << int(PageTable)
        << "<td width=\"200\" align=\"left\">&nbsp;&nbsp;&nbsp;<a href=\"indexL.html\" target=\"_top\">Table "
           "&rarr; List</a></td>";
    QTest::newRow("table: help sentence")
        << int(PageTable)
        << "<td colspan=\"3\" height=\"24\">Hover over a picture (cover) with the mouse to show a tooltip: "
           "<span "
           "class=\"code_src\">Title (Media Type, Duration)</span>, and click to search for the film on the "
           "internet.</td>";
    QTest::newRow("list: title heading")
        << int(PageList)
        << "    <td width=\"*\" height=\"40\" align=\"left\" valign=\"middle\">&nbsp;&nbsp;&nbsp;Title</td>";
    QTest::newRow("list: media heading")
        << int(PageList)
        << "    <td width=\"100\" height=\"40\" align=\"center\" valign=\"middle\">Media Type</td>";
    QTest::newRow("list: duration heading")
        << int(PageList)
        << "    <td width=\"100\" height=\"40\" align=\"center\" valign=\"middle\">Duration</td>";
}

// The pages take the count label, the help sentences, the column headings and the popup's item
// texts from the texts, so they follow the translation the program installed at start.
void TestTranslation::pagesCarryEnglishWords()
{
    QFETCH(int, selector);
    QFETCH(QString, line);
    FilmList films;
    for (const char* title : {"Alien", "Brazil"}) {
        films.titles << QString::fromLatin1(title);
        films.coverNames << QString::fromLatin1(title) + QStringLiteral(".jpg");
        films.media << QStringLiteral("DVD");
        films.durations << QStringLiteral("120");
    }
    // The count is set apart from the lists. The 2 here is the number in the "Number of films: 2"
    // row.
    films.filmCount = 2;
    // Settings keep their defaults except the popup's first two item texts. Those give the words
    // of a link such as "Table &rarr; List".
    PageSettings settings;
    settings.tableItemText = controlsOf(window).PopupMenuTextTL->itemText(0);
    settings.listItemText = controlsOf(window).PopupMenuTextTL->itemText(1);
    // Any text handed to the callback records a failure.
    const QStringList lines = PageText(films, settings, qint16(selector), [](const QString& text) {
                                  QFAIL(qPrintable(text));
                              }).split(QLatin1Char('\r'));
    QVERIFY2(lines.contains(line), qPrintable(line));
}

void TestTranslation::exportToolFollowsLanguage_data()
{
    // Each row sets LC_ALL and LANGUAGE and gives the count label expected on the table page.
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("countLabel");
    QTest::newRow("English") << "en_US.UTF-8"
                             << ""
                             << "Number of films: ";
    QTest::newRow("French") << "fr_FR.UTF-8"
                            << ""
                            << "Nombres de films : ";
    // With the C locale, the French label is expected.
    QTest::newRow("no language, as under cron") << "C"
                                                << ""
                                                << "Nombres de films : ";
    // The rows expect English only when LC_ALL names English; a German LANGUAGE list that falls
    // back to English still gives French.
    QTest::newRow("German first, then English") << "de_DE.UTF-8"
                                                << "de:en"
                                                << "Nombres de films : ";
}

// The tool carries the translation compiled in, and chooses it as the window does.
void TestTranslation::exportToolFollowsLanguage()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, language);
    QFETCH(QString, countLabel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), lcAll);
    // The variable is set even when empty, so a value from the machine running the test does not
    // reach the tool.
    environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    // The tool builds the table page from the sample package and prints it on standard output.
    tool.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), {QStringLiteral("--page"), QStringLiteral("table"),
                                                       QStringLiteral(FILMSTASH_SAMPLES "/Filmstash.fsdb")});
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitCode(), 0);
    const QString page = QString::fromUtf8(tool.readAllStandardOutput());
    QVERIFY2(page.contains(QStringLiteral("align=\"right\">") + countLabel), qPrintable(countLabel));
}

// The desktop matches the window with the installed menu entry and shows the program's icon.
void TestTranslation::desktopIdentity()
{
    // The desktop file name equals the application ID, which is the name the menu entry is matched
    // by.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(FILMSTASH_APP_ID));
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    // Each of the four square sizes must be among those the icon offers.
    for (const int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QVERIFY(!window->windowIcon().pixmap(QSize(32, 32)).isNull());
}

FILMSTASH_APP_TEST_MAIN(TestTranslation)
#include "test_translation.moc"
