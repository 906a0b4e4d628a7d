// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "CatalogueFixture.h"
#include "ScriptedDialogHost.h"
#include "WindowFlowFixture.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/window/MainWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

// The result area: which page it shows and when, and the copy to the clipboard.
class TestResultView : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void init();
    void cleanup();
    void pagesBeforeAnyImport();
    void popupSwitchesPages();
    void refreshTakesFieldEdits_data();
    void refreshTakesFieldEdits();
    void largePageShownWhole();
    void copyToClipboard_data();
    void copyToClipboard();
    void copyReadsFirst_data();
    void copyReadsFirst();
    void clipboardHoldsThePageExactly();

private:
    void importFixture();
    QString page(qint16 selector, const FilmList& films) const;

    QTemporaryDir m_dir;
    MainWindow* m_window = nullptr;
    ScriptedDialogHost* m_host = nullptr;
    QString m_package;
    QList<QUrl> m_opened;
};

void TestResultView::init()
{
    QVERIFY(m_dir.isValid());
    m_package = writeFixturePackage(m_dir.path() + QStringLiteral("/one"), fixtureCatalogue(Films2), Films2);
    QVERIFY(!m_package.isEmpty());
    m_window = startWindowForFlows();
    QVERIFY(m_window);
    m_host = new ScriptedDialogHost;
    m_opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

void TestResultView::cleanup()
{
    endWindowForFlows(m_window, m_host);
}

void TestResultView::importFixture()
{
    importThroughOpenButton(*m_window, *m_host, m_package);
    QCOMPARE(m_window->catalogue().films.filmCount, 2);
}

// The page the area should show, in the area's line ends.
QString TestResultView::page(qint16 selector, const FilmList& films) const
{
    const PageSettings settings{
        controlsOf(m_window).TextFieldTitre->text(), controlsOf(m_window).TextFieldRech->text(),
        controlsOf(m_window).TextFieldRempl->text(), QStringLiteral("Tableau"), QStringLiteral("Liste")};
    return PageText(films, settings, selector, [](const QString&) {})
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Nothing is shown until asked; refresh shows the empty table page, "CSS" the style sheet.
void TestResultView::pagesBeforeAnyImport()
{
    QVERIFY(controlsOf(m_window).TextAreaResult->toPlainText().isEmpty());
    QCOMPARE(controlsOf(m_window).PopupMenuTextTL->currentIndex(), 0);
    QTest::mouseClick(controlsOf(m_window).PushBtnRafraich, Qt::LeftButton);
    const QString table = controlsOf(m_window).TextAreaResult->toPlainText();
    QCOMPARE(table, page(PageTable, FilmList()));
    QVERIFY(table.contains(
        QStringLiteral("<td width=\"200\" align=\"right\">Nombres de films : 0&nbsp;&nbsp;&nbsp;</td>\n")));

    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(PageStyleSheet);
    const QString css = controlsOf(m_window).TextAreaResult->toPlainText();
    const QStringList lines = css.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 54); // the 54th line, one tab, has no line end
    QCOMPARE(lines.at(1), QStringLiteral("/* Mise en Forme Pages */"));
    QCOMPARE(lines.last(), QStringLiteral("\t"));
    QVERIFY(m_host->events.isEmpty());
}

// After an import the popup shows each page of the same films, rebuilt at every change.
void TestResultView::popupSwitchesPages()
{
    importFixture();
    const FilmList films = fixtureFilmList(Films2);
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), page(PageTable, films));
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(PageList);
    const QString list = controlsOf(m_window).TextAreaResult->toPlainText();
    QCOMPARE(list, page(PageList, films));
    QVERIFY(list.contains(QStringLiteral(
        "<td valign=\"middle\" align=\"center\"><a href=\"http://www.google.com/search?q=Le+Cercle+rouge\" "
        "target=\"_blank\"><img src=\"Jaquettes/0042.jpg\" alt=\"Jaquet\" /></a></td>\n")));
    QVERIFY(list.contains(QStringLiteral("<td valign=\"middle\" align=\"center\">140 mn</td>\n")));
    controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("modifié"));
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(PageTable);
    QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), page(PageTable, films));
}

void TestResultView::refreshTakesFieldEdits_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<bool>("showsTitle"); // and the search links, which the style sheet has not
    QTest::newRow("table") << int(PageTable) << true;
    QTest::newRow("list") << int(PageList) << true;
    QTest::newRow("style sheet") << int(PageStyleSheet) << false;
}

// Field edits show only after refresh, which rebuilds the page the popup shows and discards
// edits made in the area.
void TestResultView::refreshTakesFieldEdits()
{
    QFETCH(int, selector);
    QFETCH(bool, showsTitle);
    importFixture();
    controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(selector);
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Ma vidéothèque"));
    controlsOf(m_window).TextFieldRech->setText(QStringLiteral("https://duckduckgo.com/?q="));
    QVERIFY(!controlsOf(m_window).TextAreaResult->toPlainText().contains(QStringLiteral("Ma vidéothèque")));
    QTest::keyClicks(controlsOf(m_window).TextAreaResult, QStringLiteral("retouche"));
    QTest::mouseClick(controlsOf(m_window).PushBtnRafraich, Qt::LeftButton);
    const QString shown = controlsOf(m_window).TextAreaResult->toPlainText();
    QCOMPARE(shown.contains(QStringLiteral("<title>Ma vidéothèque</title>\n")), showsTitle);
    QCOMPARE(shown.contains(QStringLiteral("<a href=\"https://duckduckgo.com/?q=Le")), showsTitle);
    QVERIFY(!shown.contains(QStringLiteral("retouche")));
    QCOMPARE(shown, page(qint16(selector), fixtureFilmList(Films2)));
}

// A page too long to show at once goes in piece by piece; it arrives whole, once, with no
// undo step that would bring back the previous page.
void TestResultView::largePageShownWhole()
{
    QList<FixtureFilm> films;
    for (int i = 0; i < 5000; ++i)
        films << FixtureFilm{QStringLiteral("Film %1").arg(i), QStringLiteral("A%1.jpg").arg(i),
                             QStringLiteral("DVD"), QStringLiteral("90")};
    m_window->catalogue().films = fixtureFilmList(films);
    controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("avant"));
    for (qint16 selector : {PageList, PageTable}) {
        controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(selector);
        const QString expected = page(selector, m_window->catalogue().films);
        QVERIFY(expected.size() > 300'000);
        QCOMPARE(controlsOf(m_window).TextAreaResult->toPlainText(), expected);
        QVERIFY(!controlsOf(m_window).TextAreaResult->document()->isUndoAvailable());
        QCOMPARE(controlsOf(m_window).TextAreaResult->textCursor().position(), 0);
        // The area's own copy gives the same lines.
        controlsOf(m_window).TextAreaResult->selectAll();
        controlsOf(m_window).TextAreaResult->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }
}

// The clipboard gets the shown text as the page has it: the pages' CR line ends, the style
// sheet's LFs and a title's no-break space stay as they are, on a page long enough to be put
// into the area in pieces.
void TestResultView::clipboardHoldsThePageExactly()
{
    importFixture();
    QList<FixtureFilm> films;
    for (int i = 0; i < 3000; ++i)
        films << FixtureFilm{QStringLiteral("Film\u00a0: n°%1").arg(i), QStringLiteral("A%1.jpg").arg(i),
                             QStringLiteral("DVD"), QStringLiteral("90")};
    m_window->catalogue().films = fixtureFilmList(films);
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Mes films\u00a0: à voir"));
    for (qint16 selector : {PageList, PageTable, PageStyleSheet}) {
        controlsOf(m_window).PopupMenuTextTL->setCurrentIndex(selector);
        m_host->answerBox(1);
        QTest::mouseClick(controlsOf(m_window).PushBtnPressPap, Qt::LeftButton);
        const PageSettings settings{
            controlsOf(m_window).TextFieldTitre->text(), controlsOf(m_window).TextFieldRech->text(),
            controlsOf(m_window).TextFieldRempl->text(), QStringLiteral("Tableau"), QStringLiteral("Liste")};
        const QString expected =
            PageText(m_window->catalogue().films, settings, selector, [](const QString&) {});
        QVERIFY(expected.size() > (selector == PageStyleSheet ? 1000 : 300'000));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }
}

void TestResultView::copyToClipboard_data()
{
    QTest::addColumn<QString>("catalogue"); // "covers" or "no covers"
    QTest::addColumn<bool>("emptyArea");
    QTest::addColumn<bool>("coversOpened");
    QTest::newRow("edited page, covers folder") << "covers" << false << true;
    QTest::newRow("empty area, covers folder") << "covers" << true << true;
    QTest::newRow("package without covers") << "no covers" << false << false;
}

// The clipboard receives the area's text as it stands, edits included; the message follows,
// then the catalogue's covers folder (not the package) opens when there is one.
void TestResultView::copyToClipboard()
{
    QFETCH(QString, catalogue);
    QFETCH(bool, emptyArea);
    QFETCH(bool, coversOpened);
    importFixture();
    if (catalogue == QLatin1String("no covers"))
        QVERIFY(QDir(m_package + QStringLiteral("/Jaquettes")).removeRecursively());
    QGuiApplication::clipboard()->setText(QStringLiteral("ancien contenu"));
    if (emptyArea) {
        controlsOf(m_window).TextAreaResult->clear();
    } else {
        controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("<p>page</p>\n"));
        controlsOf(m_window).TextAreaResult->moveCursor(QTextCursor::End);
        QTest::keyClicks(controlsOf(m_window).TextAreaResult, QStringLiteral("ajout a la main"));
    }

    m_host->answerBox(1);
    QTest::mouseClick(controlsOf(m_window).PushBtnPressPap, Qt::LeftButton);

    QCOMPARE(QGuiApplication::clipboard()->text(),
             emptyArea ? QString() : QStringLiteral("<p>page</p>\rajout a la main"));
    QCOMPARE(m_host->events, (QStringList{"beep", "box"}));
    const MessageBoxRequest& box = m_host->boxes.constFirst();
    // The folder is promised only when it opens.
    const QString copied = QStringLiteral("Texte copié dans le presse-papiers.\rNe pas oublier de copier le "
                                          "dossier “Jaquettes” dans le même dossier que le fichier html.");
    QCOMPARE(box.message, coversOpened ? copied + QStringLiteral("\r \rCe dossier va s'ouvrir dans le "
                                                                 "gestionnaire de fichiers.")
                                       : copied);
    QVERIFY(box.explanation.isEmpty() && box.btnCancel.isEmpty());
    QCOMPARE(box.btnAct, QStringLiteral("OK"));
    QCOMPARE(box.icon, qint16(0));
    if (coversOpened)
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_package + QStringLiteral("/Jaquettes"))});
    else
        QVERIFY(m_opened.isEmpty());
}

void TestResultView::copyReadsFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("read first") << 1;
    QTest::newRow("cancel") << 2;
}

// After a restart the remembered catalogue is not read yet: the copy offers to read it first,
// then copies the page of its films; cancelled, the clipboard keeps what it held.
void TestResultView::copyReadsFirst()
{
    QFETCH(int, answer);
    m_window->catalogue().package = FileItem(m_package);
    QGuiApplication::clipboard()->setText(QStringLiteral("ancien contenu"));
    m_host->answerBox(answer);
    if (answer == 1) {
        m_host->answerBox(1); // the end of the import
        m_host->answerBox(1); // the copy's message
    }
    QTest::mouseClick(controlsOf(m_window).PushBtnPressPap, Qt::LeftButton);

    QCOMPARE(
        m_host->boxes.constFirst().message,
        QStringLiteral("Aucun catalogue n'a encore été lu : lire d'abord le dernier catalogue choisi ?"));
    if (answer != 1) {
        QCOMPARE(m_host->boxes.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ancien contenu"));
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_host->boxes.size(), 3);
    QVERIFY(m_host->boxes.at(2).message.startsWith(QStringLiteral("Texte copié")));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             page(0, fixtureFilmList(Films2)).replace(QLatin1Char('\n'), QLatin1Char('\r')));
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_package + QStringLiteral("/Jaquettes"))});
}

FILMSTASH_APP_TEST_MAIN(TestResultView)
#include "test_result_view.moc"
