// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's gallery item through the window: when it is offered, the folder dialog, the
// publication, its progress dialog and cancel, the messages and the page opened at the end.

#include "AppTestMain.h"
#include "CatalogueFixture.h"
#include "GalleryPageFixture.h"
#include "ScriptedDialogHost.h"
#include "WindowFlowFixture.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/LongJob.h"
#include "desktop/gallery/GalleryFlow.h"
#include "desktop/window/MainWindow.h"
#include "gallery/GalleryThumbnails.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

class TestGalleryWindow : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void init();
    void cleanup();
    void itemOfferedOnceACatalogueIsRead();
    void publishes_data();
    void publishes();
    void folderDialogCancelled();
    void republishesIntoChosenFolder();
    void failureIsTold();
    void cancelLeavesOlderGallery();
    void quitStopsPublication();
    void endNotifiedWhenAway_data();
    void endNotifiedWhenAway();

private:
    QAction* item() const { return m_window->menuItem(QStringLiteral("FichierGalerie")); }
    // The package of the window tests' films with real pictures as covers, count films in all.
    void writePackage(int count);
    void importPackage();
    QString site(const QString& name = QString()) const
    {
        return m_dir.filePath(QStringLiteral("site/") + name);
    }

    QTemporaryDir m_dir;
    MainWindow* m_window = nullptr;
    ScriptedDialogHost* m_host = nullptr;
    QString m_package;
    QList<QUrl> m_opened;
};

namespace
{

QByteArray jpeg(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

void TestGalleryWindow::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    m_window = startWindowForFlows();
    QVERIFY(m_window);
    m_host = new ScriptedDialogHost;
    m_opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    GalleryFlow::setShowAfterMs(1000);
    LongJob::setLongAfterMs(5000);
}

void TestGalleryWindow::cleanup()
{
    endWindowForFlows(m_window, m_host);
}

void TestGalleryWindow::writePackage(int count)
{
    QList<FixtureFilm> films = Films2;
    for (int i = 2; i < count; ++i)
        films << FixtureFilm{QStringLiteral("Film %1").arg(i), QStringLiteral("Af%1.jpg").arg(i),
                             QStringLiteral("DVD"), QStringLiteral("90")};
    m_package = writeFixturePackage(m_dir.filePath(QStringLiteral("cat")), fixtureCatalogue(films));
    QVERIFY(!m_package.isEmpty());
    for (int i = 0; i < films.size(); ++i)
        QVERIFY(writeFile(m_package + QStringLiteral("/Jaquettes/") + films.at(i).cover.mid(1),
                          jpeg(QSize(600, 850), qRgb(i % 256, 80, 160))));
}

void TestGalleryWindow::importPackage()
{
    importThroughOpenButton(*m_window, *m_host, m_package);
}

void TestGalleryWindow::itemOfferedOnceACatalogueIsRead()
{
    QMenu* fileMenu = testApp().menus()->findChild<QMenu*>(QStringLiteral("FichMenu"));
    QVERIFY(item());
    QCOMPARE(item()->text().remove(u'&'), QStringLiteral("Publier la galerie…"));
    emit fileMenu->aboutToShow();
    QVERIFY(!item()->isEnabled());

    writePackage(2);
    importPackage();
    QVERIFY(item()->isEnabled()); // the end of the import makes the menus follow
    // Busy (a dialog up): the menu looks again when it opens.
    testApp().programState().holdIdle(false);
    emit fileMenu->aboutToShow();
    QVERIFY(!item()->isEnabled());
    testApp().programState().holdIdle(true);
    emit fileMenu->aboutToShow();
    QVERIFY(item()->isEnabled());
}

void TestGalleryWindow::publishes_data()
{
    QTest::addColumn<QLocale>("userLocale");
    QTest::addColumn<QByteArray>("pageLanguage");
    QTest::newRow("French window") << QLocale(QLocale::French, QLocale::France) << QByteArray("fr");
    QTest::newRow("English window") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QByteArray("en");
}

// The gallery speaks the window's language.
void TestGalleryWindow::publishes()
{
    QFETCH(QLocale, userLocale);
    QFETCH(QByteArray, pageLanguage);
    writePackage(2);
    importPackage();
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Ciné & club"));
    m_host->answerFile(FileItem(site(QStringLiteral("galerie"))));
    const QLocale before;
    QLocale::setDefault(userLocale);
    item()->trigger();
    QLocale::setDefault(before);

    QCOMPARE(m_host->events, QStringList{QStringLiteral("folder")});
    const QString index = site(QStringLiteral("galerie/index.html"));
    const QByteArray page = readFile(index);
    QVERIFY(page.contains("lang=\"" + pageLanguage + "\""));
    QVERIFY(page.contains("Ciné &amp; club"));
    const QHash<int, QString> thumbs = GalleryFixture::publishedThumbs(site(QStringLiteral("galerie")));
    for (int i = 0; i < int(Films2.size()); ++i)
        QCOMPARE(QImageReader(site(QStringLiteral("galerie/thumbs/")) + thumbs.value(i)).size(),
                 QSize(198, 280));
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(index)});
    QVERIFY(testApp().programState().idle());
}

void TestGalleryWindow::folderDialogCancelled()
{
    writePackage(2);
    importPackage();
    m_host->answerFile(std::nullopt);
    item()->trigger();
    QCOMPARE(m_host->events, QStringList{QStringLiteral("folder")});
    QVERIFY(!QFileInfo::exists(site()));
    QVERIFY(m_opened.isEmpty());
}

// The folder is chosen with a folder chooser that starts at the last gallery and says that the
// gallery there will be updated; publishing again replaces it in place, never nested inside it.
void TestGalleryWindow::republishesIntoChosenFolder()
{
    writePackage(2);
    importPackage();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_host->answerFile(FileItem(site(QStringLiteral("galerie"))));
    item()->trigger();
    QCOMPARE(m_host->folders.size(), 1);
    QCOMPARE(m_host->folders.first().startFolder, documents);
    QCOMPARE(m_host->folders.first().title,
             QStringLiteral("Dossier de la galerie : une nouvelle galerie y sera publiée"));

    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Deuxième"));
    m_host->answerFile(FileItem(site(QStringLiteral("galerie"))));
    item()->trigger();
    QCOMPARE(m_host->folders.size(), 2);
    const FileDialogRequest& again = m_host->folders.last();
    QCOMPARE(again.startFolder, site(QStringLiteral("galerie")));
    QCOMPARE(again.title,
             QStringLiteral("Dossier de la galerie : la galerie qu'il contient sera mise à jour"));
    QVERIFY(again.titleForFolder);
    QCOMPARE(again.titleForFolder(documents), m_host->folders.first().title);
    QVERIFY(readFile(site(QStringLiteral("galerie/index.html"))).contains("Deuxième"));
    QVERIFY(!QFileInfo::exists(site(QStringLiteral("galerie/galerie"))));
    QCOMPARE(m_window->catalogue().galleryFolder,
             std::optional<FileItem>(FileItem(site(QStringLiteral("galerie")))));
}

void TestGalleryWindow::failureIsTold()
{
    writePackage(2);
    importPackage();
    m_host->answerFile(FileItem(m_package + QStringLiteral("/Jaquettes/galerie")));
    m_host->answerBox(1);
    item()->trigger();
    QCOMPARE(m_host->events,
             (QStringList{QStringLiteral("folder"), QStringLiteral("beep"), QStringLiteral("box")}));
    const MessageBoxRequest& box = m_host->boxes.first();
    QCOMPARE(box.message,
             QStringLiteral("La galerie n'a pas pu être publiée ; l'ancienne galerie a été laissée "
                            "telle quelle."));
    // Said in the window's language, not in the words of the export tool.
    QVERIFY2(box.explanation.contains(QStringLiteral("se trouve dans le dossier des jaquettes du catalogue")),
             qPrintable(box.explanation));
    QCOMPARE(box.icon, qint16(Desktop::IconCaution));
    QVERIFY(!QFileInfo::exists(m_package + QStringLiteral("/Jaquettes/galerie")));
    QVERIFY(m_opened.isEmpty());
}

// The progress dialog shows at once here; its cancel button, pressed as soon as it shows, stops the
// publication and the older gallery stays whole.
void TestGalleryWindow::cancelLeavesOlderGallery()
{
    writePackage(120);
    importPackage();
    m_host->answerFile(FileItem(site()));
    item()->trigger();
    const QByteArray olderPage = readFile(site(QStringLiteral("index.html")));
    QVERIFY(olderPage.contains("<html"));
    const QStringList olderThumbs = QDir(site(QStringLiteral("thumbs"))).entryList(QDir::Files);
    // Each film's thumbnail (covers alike share one), and nothing else.
    const QHash<int, QString> shown = GalleryFixture::publishedThumbs(site());
    QCOMPARE(shown.size(), 120);
    for (const QString& thumb : shown)
        QVERIFY2(olderThumbs.contains(thumb), qPrintable(thumb));
    for (const QString& name : olderThumbs)
        QVERIFY2(IsGalleryThumbFileName(name), qPrintable(name));

    // Every cover changed, and another title: a publication that would change everything.
    for (int i = 0; i < 120; ++i) {
        const QString cover = i < 2 ? Films2.at(i).cover.mid(1) : QStringLiteral("f%1.jpg").arg(i);
        QVERIFY(writeFile(m_package + QStringLiteral("/Jaquettes/") + cover,
                          jpeg(QSize(500, 900), qRgb(200, 0, i))));
    }
    controlsOf(m_window).TextFieldTitre->setText(QStringLiteral("Autre titre"));
    GalleryFlow::setShowAfterMs(0);
    m_opened.clear();
    m_host->answerFile(FileItem(site()));
    bool pressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto* dialog = m_window->findChild<QProgressDialog*>(QStringLiteral("GalleryProgress"));
        if (!dialog || !dialog->isVisible() || pressed)
            return;
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Annuler"));
        QCOMPARE(dialog->labelText(), QStringLiteral("Publication de la galerie…"));
        // Named after its work, for the eye and for a screen reader, and so is its bar.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Publication de la galerie"));
        QCOMPARE(dialog->accessibleName(), QStringLiteral("Publication de la galerie"));
        auto* bar = dialog->findChild<QProgressBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->accessibleName(), QStringLiteral("Avancement : Publication de la galerie"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        pressed = true;
    });
    press.start(5);
    item()->trigger();
    press.stop();
    QVERIFY(pressed);
    QCOMPARE(readFile(site(QStringLiteral("index.html"))), olderPage);
    QCOMPARE(QDir(site(QStringLiteral("thumbs"))).entryList(QDir::Files), olderThumbs);
    QStringList hidden = QDir(site()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    hidden.removeAll(ExportLockFileName); // the folder's lock, shared by publications
    QCOMPARE(hidden, QDir(site()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_host->boxes.isEmpty());
}

// Closing the window while the gallery is being published, answered "Stopper et quitter":
// the publication stops as a cancel would, and no page is opened once the window is gone.
void TestGalleryWindow::quitStopsPublication()
{
    writePackage(120);
    importPackage();
    GalleryFlow::setShowAfterMs(0);
    m_host->answerFile(FileItem(site()));
    m_host->answerBox(1);
    bool closed = false;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* dialog = m_window->findChild<QProgressDialog*>(QStringLiteral("GalleryProgress"));
        if (!dialog || !dialog->isVisible() || closed)
            return;
        closed = true;
        QVERIFY(m_window->close());
    });
    close.start(5);
    item()->trigger();
    close.stop();
    QVERIFY(closed);
    QVERIFY(testApp().programState().quitting());
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!QFile::exists(site(QStringLiteral("index.html"))));
    QCOMPARE(m_host->boxes.size(), 1); // the question of the quit, and nothing after it
}

void TestGalleryWindow::endNotifiedWhenAway_data()
{
    QTest::addColumn<bool>("away");
    QTest::newRow("another window active") << true;
    QTest::newRow("the window active") << false;
}

// A long publication that ends while the user is in another window is told through the
// desktop's notifications, whose "Ouvrir" brings the window back; one watched in the window is
// not.
void TestGalleryWindow::endNotifiedWhenAway()
{
    QFETCH(bool, away);
    writePackage(2);
    importPackage();
    LongJob::setLongAfterMs(0); // every publication counts as long here
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QWidget elsewhere;
    if (away) {
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!m_window->isActiveWindow());
    }
    m_host->answerFile(FileItem(site(QStringLiteral("galerie"))));
    item()->trigger();
    QVERIFY(QFile::exists(site(QStringLiteral("galerie/index.html"))));
    if (!away) {
        QVERIFY(m_host->notices.isEmpty());
        return;
    }
    QCOMPARE(m_host->notices.size(), 1);
    QCOMPARE(m_host->notices.first().summary, QStringLiteral("Galerie publiée"));
    QCOMPARE(m_host->notices.first().body, site(QStringLiteral("galerie")));
    QVERIFY(m_host->notices.first().onOpen);
    m_host->notices.first().onOpen();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

FILMSTASH_APP_TEST_MAIN(TestGalleryWindow)
#include "test_gallery_window.moc"
