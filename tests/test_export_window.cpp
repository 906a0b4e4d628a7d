// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "CatalogueFixture.h"
#include "ScriptedDialogHost.h"
#include "WindowFlowFixture.h"
#include "core/common/Localisation.h"
#include "core/export/ExportFiles.h"
#include "core/export/ExportLock.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/LongJob.h"
#include "desktop/export/CoversCopyProgress.h"
#include "desktop/export/ExportErrorText.h"
#include "desktop/export/ExportFlow.h"
#include "desktop/export/ExportLockPrompt.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/window/MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <cstring>
#include <functional>

Q_DECLARE_METATYPE(ExportError)

// The export through the window: the three save dialogs, the checks, the files, the covers.
class TestExportWindow : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void init();
    void cleanup();
    void threeNamesInOneFolder();
    void intoThePackage();
    void startsWhereLastExportWent();
    void readFirst_data();
    void readFirst();
    void readFirstAfterFailedRead();
    void namesAndFolders_data();
    void namesAndFolders();
    void styleSheetInTheWay_data();
    void styleSheetInTheWay();
    void catalogueNeverWritten_data();
    void catalogueNeverWritten();
    void writeFailure_data();
    void writeFailure();
    void covers_data();
    void covers();
    void coversCopyCancelled();
    void coversCopyStoppedByQuit();
    void quitWhileWaitingForAnotherExport();
    void removeFileOrFolder_data();
    void removeFileOrFolder();
    void sauvFichierFailures();
    void failureSentences_data();
    void failureSentences();
    void folderHeldByAnotherExport_data();
    void folderHeldByAnotherExport();
    void leftoversOfKilledExportsAreRemoved();
    void styleSheetFolderHoldingTheCatalogueIsKept();
    void coversHoldingTheCatalogueAreKept();
    void nothingWrittenInsideTheCovers_data();
    void nothingWrittenInsideTheCovers();
    void missingFoldersAreMade();
    void linksWarningDefaultsToAnnuler();
    void coversCopyNotifiedWhenAway();

private:
    void importFixture();
    // A read catalogue with enough covers that their copy lasts well beyond a press of a button,
    // an older copy "old.jpg" at the destination, and the copy's dialog shown at once.
    void slowCoversCopy();
    // Presses the export button with these answers to the save dialogs and boxes.
    void exportWith(const QList<std::optional<FileItem>>& files, const QList<int>& boxes);
    QByteArray expected(qint16 selector) const;
    QString dest(const QString& name = QString()) const
    {
        return m_dir.path() + QStringLiteral("/site/") + name;
    }

    QTemporaryDir m_dir;
    MainWindow* m_window = nullptr;
    ScriptedDialogHost* m_host = nullptr;
    QString m_package;
    QList<QUrl> m_opened;
};

namespace
{

const QString CopyQuestion =
    QStringLiteral("Copier le dossier “Jaquettes” dans le même dossier que les fichiers html ?");
const QString WriteError = QStringLiteral("Il y a eu une erreur pendant l'écriture du fichier.");
const QString LinksWarning =
    QStringLiteral("Les deux fichiers ne sont pas dans le même dossier, et/ou vous avez "
                   "modifié les noms de fichiers, les liens ne fonctionneront pas.");

// Polls with timer, from the event loop of the export, until the covers copy's progress dialog
// shows, then stops polling and hands the dialog to act.
void whenCopyProgressShows(QTimer& timer, const std::function<void(QProgressDialog*)>& act)
{
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = widget->findChild<QProgressDialog*>(QStringLiteral("CoversCopyProgress"));
            if (!dialog)
                dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                timer.stop();
                act(dialog);
                return;
            }
        }
    });
    timer.start(0);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder tree, relative to it, sorted.
// The lock file that every export leaves in its folder is not listed.
QStringList treeOf(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(folder).relativeFilePath(it.next());
        if (QFileInfo(name).fileName() != ExportLockFileName)
            names << name;
    }
    names.sort();
    return names;
}

std::optional<FileItem> item(const QString& path)
{
    return FileItem(path);
}

} // namespace

void TestExportWindow::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(dest()));
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    m_package = writeFixturePackage(m_dir.path() + QStringLiteral("/cat"), fixtureCatalogue(Films2), Films2);
    QVERIFY(!m_package.isEmpty());
    m_window = startWindowForFlows();
    QVERIFY(m_window);
    m_host = new ScriptedDialogHost;
    m_opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    CoversCopyProgress::setShowAfterMs(1000);
}

void TestExportWindow::cleanup()
{
    endWindowForFlows(m_window, m_host);
}

void TestExportWindow::importFixture()
{
    importThroughOpenButton(*m_window, *m_host, m_package);
    QCOMPARE(m_window->catalogue().films.filmCount, 2);
}

void TestExportWindow::exportWith(const QList<std::optional<FileItem>>& files, const QList<int>& boxes)
{
    for (const std::optional<FileItem>& file : files)
        m_host->answerFile(file);
    for (int answer : boxes)
        m_host->answerBox(answer);
    QTest::mouseClick(controlsOf(m_window).PushBtnSauv, Qt::LeftButton);
}

QByteArray TestExportWindow::expected(qint16 selector) const
{
    const PageSettings settings{
        controlsOf(m_window).TextFieldTitre->text(), controlsOf(m_window).TextFieldRech->text(),
        controlsOf(m_window).TextFieldRempl->text(), QStringLiteral("Tableau"), QStringLiteral("Liste")};
    return PageText(m_window->catalogue().films, settings, selector, [](const QString&) {}).toUtf8();
}

// The three proposed names in one folder: no warning, the three files written afresh from the
// films (not from the area), the covers question, the folder opened.
void TestExportWindow::threeNamesInOneFolder()
{
    importFixture();
    controlsOf(m_window).TextAreaResult->setPlainText(QStringLiteral("édité"));
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {2});

    QCOMPARE(m_host->events, (QStringList{"save", "save", "save", "box"}));
    const QString title = QStringLiteral("Sélectionnez le dossier\u00A0de sauvegarde :");
    QCOMPARE(m_host->saves.at(0).title, title);
    QCOMPARE(m_host->saves.at(0).filter, QStringLiteral("any"));
    QCOMPARE(m_host->saves.at(0).proposedName, QStringLiteral("index.html"));
    QCOMPARE(m_host->saves.at(0).startFolder,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(m_host->saves.at(1).startFolder, FileItem(dest()).path());
    QCOMPARE(m_host->saves.at(1).proposedName, QStringLiteral("indexL.html"));
    QCOMPARE(m_host->saves.at(2).startFolder, FileItem(dest()).path());
    QCOMPARE(m_host->saves.at(2).proposedName, QStringLiteral("mef_films.css"));
    const MessageBoxRequest& question = m_host->boxes.constFirst();
    QCOMPARE(question.message, CopyQuestion);
    QCOMPARE(question.btnAct, QStringLiteral("Copier"));
    QCOMPARE(question.btnCancel, QStringLiteral("Annuler"));
    QCOMPARE(question.icon, qint16(1));

    QCOMPARE(readAll(dest("index.html")), expected(PageTable));
    QCOMPARE(readAll(dest("indexL.html")), expected(PageList));
    QCOMPARE(readAll(dest("mef_films.css")), expected(PageStyleSheet));
    QVERIFY(readAll(dest("index.html")).contains("<title>Mes films</title>\r"));
    QCOMPARE(treeOf(dest()), (QStringList{"index.html", "indexL.html", "mef_films.css"}));
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(FileItem(dest()).path())});
}

// Saved into the catalogue package, the next two dialogs start inside it with their own names,
// not beside it proposing the package's name.
void TestExportWindow::intoThePackage()
{
    importFixture();
    const QString table = m_package + QStringLiteral("/index.html");
    exportWith({item(table), item(m_package + QStringLiteral("/indexL.html")),
                item(m_package + QStringLiteral("/mef_films.css"))},
               {2});
    QCOMPARE(m_host->saves.size(), 3);
    for (int i : {1, 2}) {
        QCOMPARE(m_host->saves.at(i).startFolder, m_package);
        QCOMPARE(m_host->saves.at(i).proposedName, i == 1 ? ListPageFileName : StyleSheetFileName);
    }
    QCOMPARE(readAll(m_package + QStringLiteral("/indexL.html")), expected(PageList));
    QVERIFY(!QFileInfo::exists(m_package + QStringLiteral("/Filmstash.fsdb")));

    // The next export starts there too, proposing the table page's name.
    m_host->saves.clear();
    exportWith({std::nullopt}, {});
    QCOMPARE(m_host->saves.size(), 1);
    QCOMPARE(m_host->saves.at(0).startFolder, m_package);
    QCOMPARE(m_host->saves.at(0).proposedName, TablePageFileName);
}

// The first dialog starts where the last export went, in this run or, through the preferences,
// in an earlier one; a cancelled export or a failed one moves nothing.
void TestExportWindow::startsWhereLastExportWent()
{
    importFixture();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {2});
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/other")));
    exportWith({item(m_dir.path() + QStringLiteral("/other/index.html")), std::nullopt}, {});
    exportWith({std::nullopt}, {});
    QCOMPARE(m_host->saves.size(), 6);
    QCOMPARE(m_host->saves.at(0).startFolder, documents);
    for (int i : {3, 5}) {
        QCOMPARE(m_host->saves.at(i).startFolder, FileItem(dest()).path());
        QCOMPARE(m_host->saves.at(i).proposedName, TablePageFileName);
    }

    // Remembered in the preferences for the next start.
    m_window->findChild<PreferencesStore*>()->save();
    QFile prefs(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QVERIFY(prefs.readAll().contains(("\nDossier Export :@: " + FileItem(dest()).path() + "\n").toUtf8()));
}

void TestExportWindow::readFirst_data()
{
    QTest::addColumn<bool>("remembered"); // the last catalogue comes from the preferences
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("button");
    const QString readLast =
        QStringLiteral("Aucun catalogue n'a encore été lu : lire d'abord le dernier catalogue choisi ?");
    const QString chooseFirst =
        QStringLiteral("Aucun catalogue n'a encore été lu : choisir d'abord le fichier Filmstash ?");
    QTest::newRow("remembered, read first") << true << 1 << readLast << "Lire le catalogue";
    QTest::newRow("remembered, cancel") << true << 2 << readLast << "Lire le catalogue";
    QTest::newRow("nothing known, choose first") << false << 1 << chooseFirst << "Choisir…";
    QTest::newRow("nothing known, cancel") << false << 2 << chooseFirst << "Choisir…";
}

// After a restart the catalogue is remembered but not read: the export offers to read it first
// and then goes on with its films, or writes nothing.
void TestExportWindow::readFirst()
{
    QFETCH(bool, remembered);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, button);
    if (remembered)
        m_window->catalogue().package = FileItem(m_package);
    m_host->answerBox(answer);
    if (answer == 1) {
        if (!remembered)
            m_host->answerFile(FileItem(m_package));
        m_host->answerBox(1); // the end of the import
    }
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {2});

    const MessageBoxRequest& asked = m_host->boxes.constFirst();
    QCOMPARE(asked.message, question);
    QCOMPARE(asked.btnAct, button);
    QCOMPARE(asked.btnCancel, QStringLiteral("Annuler"));
    QCOMPARE(asked.explanation, remembered ? m_package : QString());
    if (answer != 1) {
        QVERIFY(m_host->saves.isEmpty());
        QVERIFY(treeOf(dest()).isEmpty());
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_host->opens.size(), remembered ? 0 : 1);
    QCOMPARE(m_host->boxes.at(1).message, QStringLiteral("Terminé.\nNombres de films : 2"));
    QCOMPARE(m_window->catalogue().films.filmCount, 2);
    QCOMPARE(m_host->saves.size(), 3);
    QCOMPARE(readAll(dest("index.html")), expected(PageTable));
    QVERIFY(readAll(dest("indexL.html")).contains("Nosferatu"));
    QCOMPARE(m_opened.size(), 1);

    // Read now: the next export asks nothing first.
    m_host->boxes.clear();
    exportWith({std::nullopt}, {});
    QVERIFY(m_host->boxes.isEmpty());
}

// A package chosen after a read, which turns out to hold no catalogue, leaves films that are not
// its own: the export asks again instead of publishing them beside that package's covers.
void TestExportWindow::readFirstAfterFailedRead()
{
    importFixture();
    const QString empty = m_dir.path() + QStringLiteral("/vide/Filmstash.fsdb");
    QVERIFY(QDir().mkpath(empty));
    m_host->answerFile(FileItem(empty));
    m_host->answerBox(1); // the catalogue cannot be reached
    QTest::mouseClick(controlsOf(m_window).PushBtnOuvFich, Qt::LeftButton);
    QCOMPARE(m_host->boxes.size(), 1);
    m_host->boxes.clear();
    m_host->answerBox(2);
    exportWith({}, {});
    QCOMPARE(m_host->boxes.size(), 1);
    QVERIFY(
        m_host->boxes.constFirst().message.startsWith(QStringLiteral("Aucun catalogue n'a encore été lu")));
    QVERIFY(m_host->saves.isEmpty());
}

void TestExportWindow::namesAndFolders_data()
{
    QTest::addColumn<QStringList>("names"); // the three answers, relative to the test folder; "" cancels
    QTest::addColumn<int>("warningAnswer"); // 0: no warning expected
    QTest::addColumn<QStringList>("written");
    // clang-format off
    QTest::newRow("name differs in letter case") << QStringList{"site/INDEX.HTML", "site/indexL.html", "site/mef_films.css"}
                                                 << 0 << QStringList{"site/INDEX.HTML", "site/indexL.html", "site/mef_films.css"};
    QTest::newRow("third dialog cancelled")      << QStringList{"site/index.html", "site/indexL.html", ""}
                                                 << 0 << QStringList{"site/index.html", "site/indexL.html"};
    QTest::newRow("list page elsewhere, Annuler") << QStringList{"site/index.html", "other/indexL.html", "site/mef_films.css"}
                                                 << 2 << QStringList{};
    QTest::newRow("list page elsewhere, Continuer") << QStringList{"site/index.html", "other/indexL.html", "site/mef_films.css"}
                                                 << 1 << QStringList{"site/index.html", "other/indexL.html", "site/mef_films.css"};
    QTest::newRow("list page renamed")           << QStringList{"site/index.html", "site/liste.html", "site/mef_films.css"}
                                                 << 2 << QStringList{};
    QTest::newRow("style sheet renamed")         << QStringList{"site/index.html", "site/indexL.html", "site/style.css"}
                                                 << 2 << QStringList{};
    QTest::newRow("style sheet elsewhere")       << QStringList{"site/index.html", "site/indexL.html", "other/mef_films.css"}
                                                 << 1 << QStringList{"site/index.html", "site/indexL.html", "other/mef_films.css"};
    // clang-format on
}

// The set links only with its three names in one folder (letter case ignored); otherwise the
// user is warned first, and "Annuler" writes nothing.
void TestExportWindow::namesAndFolders()
{
    QFETCH(QStringList, names);
    QFETCH(int, warningAnswer);
    QFETCH(QStringList, written);
    importFixture();
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/other")));
    QList<std::optional<FileItem>> files;
    for (const QString& name : names)
        files << (name.isEmpty() ? std::nullopt : item(m_dir.path() + QLatin1Char('/') + name));
    QList<int> boxes;
    if (warningAnswer)
        boxes << warningAnswer;
    if (warningAnswer != 2)
        boxes << 2; // the covers question
    exportWith(files, boxes);

    QStringList expectedEvents{"save", "save", "save"};
    if (warningAnswer)
        expectedEvents << "beep"
                       << "box";
    if (warningAnswer != 2)
        expectedEvents << "box";
    QCOMPARE(m_host->events, expectedEvents);
    if (warningAnswer) {
        const MessageBoxRequest& warning = m_host->boxes.constFirst();
        QCOMPARE(warning.message, LinksWarning);
        QCOMPARE(warning.btnAct, QStringLiteral("Continuer"));
        QCOMPARE(warning.btnCancel, QStringLiteral("Annuler"));
        QCOMPARE(warning.icon, qint16(0));
    }
    QStringList found = treeOf(m_dir.path());
    found.removeIf(
        [](const QString& name) { return name.startsWith(QLatin1String("cat")) || !name.contains('.'); });
    written.sort();
    QCOMPARE(found, written);
    QCOMPARE(m_opened.size(), warningAnswer == 2 ? 0 : 1);
}

void TestExportWindow::styleSheetInTheWay_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("an older style sheet") << "file";
    QTest::newRow("a folder with content") << "folder";
    QTest::newRow("a link to a file outside") << "link";
}

// Whatever stands at the style sheet's name is replaced by the new file; a link is replaced,
// not written through.
void TestExportWindow::styleSheetInTheWay()
{
    QFETCH(QString, inTheWay);
    importFixture();
    const QString css = dest("mef_films.css");
    const QString outside = m_dir.path() + QStringLiteral("/outside.css");
    QVERIFY(writeFile(outside, "outside"));
    if (inTheWay == QLatin1String("file"))
        QVERIFY(writeFile(css, "old style"));
    if (inTheWay == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(css + QStringLiteral("/deep/er")));
        QVERIFY(writeFile(css + QStringLiteral("/deep/er/f.txt"), "x"));
        QVERIFY(QFile::link(outside, css + QStringLiteral("/deep/link")));
    }
    if (inTheWay == QLatin1String("link"))
        QVERIFY(QFile::link(outside, css));
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(css)}, {2});
    QCOMPARE(m_host->events, (QStringList{"save", "save", "save", "box"}));
    QVERIFY(QFileInfo(css).isFile() && !QFileInfo(css).isSymLink());
    QCOMPARE(readAll(css), expected(PageStyleSheet));
    QCOMPARE(readAll(outside), QByteArray("outside"));
}

void TestExportWindow::catalogueNeverWritten_data()
{
    QTest::addColumn<QStringList>("names"); // in the package: style sheet, table page, list page
    QTest::newRow("style sheet named as the covers folder")
        << QStringList{"index.html", "indexL.html", "Jaquettes"};
    QTest::newRow("table page named as the catalogue")
        << QStringList{"DVD.plist", "indexL.html", "mef_films.css"};
    QTest::newRow("list page inside the covers")
        << QStringList{"index.html", "Jaquettes/l.html", "mef_films.css"};
}

// Names typed into the save dialogs can stand for the catalogue itself: nothing is then
// removed or written, and the user is told.
void TestExportWindow::catalogueNeverWritten()
{
    QFETCH(QStringList, names);
    importFixture();
    const QByteArray catalogue = readAll(m_package + QStringLiteral("/DVD.plist"));
    const QStringList covers = treeOf(m_package + QStringLiteral("/Jaquettes"));
    QVERIFY(!covers.isEmpty());
    QList<std::optional<FileItem>> files;
    for (const QString& name : names)
        files << item(m_package + QLatin1Char('/') + name);
    exportWith(files, {1, 1});

    QCOMPARE(m_host->boxes.last().message, WriteError);
    QCOMPARE(m_host->boxes.last().icon, qint16(1));
    QVERIFY2(m_host->boxes.last().explanation.contains(QStringLiteral("catalogue")),
             qPrintable(m_host->boxes.last().explanation));
    QCOMPARE(readAll(m_package + QStringLiteral("/DVD.plist")), catalogue);
    QCOMPARE(treeOf(m_package + QStringLiteral("/Jaquettes")), covers);
    QVERIFY(!QFileInfo::exists(m_package + QStringLiteral("/index.html")));
    QVERIFY(m_opened.isEmpty());
}

void TestExportWindow::writeFailure_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("failedPath");
    QTest::addColumn<QString>("blocker"); // a folder holding a file stands there
    // The failing file lies in another folder, so the user continues past the warning first.
    // A folder that cannot be made (a file has its name) stops the export before any write.
    // clang-format off
    QTest::newRow("style sheet's folder") << QStringList{"site/index.html", "site/indexL.html", "gone/mef_films.css"}
                                          << QStringList{} << "gone" << "";
    QTest::newRow("list page") << QStringList{"site/index.html", "other/indexL.html", "site/mef_films.css"}
                               << QStringList{"site/index.html", "site/mef_films.css"} << "other/indexL.html"
                               << "other/indexL.html";
    // clang-format on
}

// A failed write stops the export: the files before it stay, those after it are not written,
// the user is told with the caution icon, and no covers question follows.
void TestExportWindow::writeFailure()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, written);
    QFETCH(QString, failedPath);
    QFETCH(QString, blocker);
    importFixture();
    QFile gone(m_dir.path() + QStringLiteral("/gone"));
    QVERIFY(gone.open(QIODevice::WriteOnly));
    gone.close();
    if (!blocker.isEmpty()) {
        QVERIFY(QDir().mkpath(m_dir.path() + QLatin1Char('/') + blocker));
        QFile inside(m_dir.path() + QLatin1Char('/') + blocker + QStringLiteral("/kept.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
    }
    QList<std::optional<FileItem>> files;
    for (const QString& name : names)
        files << item(m_dir.path() + QLatin1Char('/') + name);
    exportWith(files, {1, 1});

    QCOMPARE(m_host->events, (QStringList{"save", "save", "save", "beep", "box", "beep", "box"}));
    const MessageBoxRequest& error = m_host->boxes.last();
    QCOMPARE(error.message, WriteError);
    QCOMPARE(error.btnAct, QStringLiteral("OK"));
    QVERIFY(error.btnCancel.isEmpty());
    QCOMPARE(error.icon, qint16(1));
    // Said in French, naming the file and the system's reason.
    QVERIFY2(error.explanation.startsWith(QStringLiteral("« ")) &&
                 error.explanation.contains(m_dir.path() + QLatin1Char('/') + failedPath),
             qPrintable(error.explanation));
    QStringList found = treeOf(dest());
    for (QString& name : found)
        name.prepend(QStringLiteral("site/"));
    written.sort();
    QCOMPARE(found, written);
    QVERIFY(m_opened.isEmpty());
}

void TestExportWindow::covers_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message"); // after the question; "" for none
    QTest::addColumn<qint16>("icon");
    const QString inPlace =
        QStringLiteral("Le dossier “Jaquettes” est déjà en place : c'est celui du fichier Filmstash.");
    // clang-format off
    QTest::newRow("Copier replaces the older copy")   << "older"       << 1 << QString() << qint16(0);
    QTest::newRow("Annuler leaves the older copy")    << "older"       << 2 << QString() << qint16(0);
    QTest::newRow("Copier, nothing there yet")        << "none"        << 1 << QString() << qint16(0);
    QTest::newRow("a link there is replaced")         << "link"        << 1 << QString() << qint16(0);
    QTest::newRow("into the package itself")          << "package"     << 1 << inPlace   << qint16(0);
    QTest::newRow("a link there to the source")       << "source link" << 1 << inPlace   << qint16(0);
    QTest::newRow("catalogue without covers")         << "no covers"   << 1
        << QStringLiteral("Ce catalogue n'a pas de dossier “Jaquettes” : il n'y a pas de jaquettes à copier.")
        << qint16(1);
    QTest::newRow("a link inside the source")         << "inner link"  << 1
        << QStringLiteral("Des liens ou fichiers spéciaux du dossier “Jaquettes” n'ont pas été copiés.") << qint16(0);
    // clang-format on
}

// The covers copy: a fresh copy of the catalogue's folder replaces the destination's, links are
// never followed, the catalogue's own covers are never removed nor copied onto themselves; the
// folder opens in every case.
void TestExportWindow::covers()
{
    QFETCH(QString, setup);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(qint16, icon);
    importFixture();
    const QString source = m_package + QStringLiteral("/Jaquettes");
    if (setup == QLatin1String("no covers"))
        QVERIFY(QDir(source).removeRecursively());
    const QString outside = m_dir.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + QStringLiteral("/keep.jpg"), "keep"));
    QString folder = dest();
    if (setup == QLatin1String("older")) {
        QVERIFY(QDir().mkpath(dest("Jaquettes/sub")));
        QVERIFY(writeFile(dest("Jaquettes/old.jpg"), "old"));
    } else if (setup == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, dest("Jaquettes")));
    } else if (setup == QLatin1String("source link")) {
        QVERIFY(QFile::link(source, dest("Jaquettes")));
    } else if (setup == QLatin1String("package")) {
        folder = m_package + QLatin1Char('/');
    } else if (setup == QLatin1String("inner link")) {
        QVERIFY(QFile::link(outside + QStringLiteral("/keep.jpg"), source + QStringLiteral("/lien.jpg")));
    }
    const QStringList sourceBefore = treeOf(source);
    const QStringList destBefore = treeOf(dest());
    QList<int> boxes{answer};
    if (!message.isEmpty())
        boxes << 1;
    exportWith({item(folder + QStringLiteral("index.html")), item(folder + QStringLiteral("indexL.html")),
                item(folder + QStringLiteral("mef_films.css"))},
               boxes);

    QCOMPARE(m_host->boxes.constFirst().message, CopyQuestion);
    QCOMPARE(m_host->boxes.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) {
        QCOMPARE(m_host->boxes.last().message, message);
        QCOMPARE(m_host->boxes.last().icon, icon);
    }
    if (setup == QLatin1String("no covers"))
        QCOMPARE(m_host->boxes.last().explanation, m_package);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(FileItem(folder).path())});
    QCOMPARE(treeOf(source), sourceBefore);
    QCOMPARE(treeOf(outside), QStringList{"keep.jpg"});
    QCOMPARE(readAll(outside + QStringLiteral("/keep.jpg")), QByteArray("keep"));
    const QString copy = dest("Jaquettes");
    if (answer == 2 || setup == QLatin1String("no covers") || setup == QLatin1String("source link")) {
        QStringList after = treeOf(dest());
        after.removeIf([](const QString& name) {
            return name.contains(QLatin1String(".htm")) || name.endsWith(".css");
        });
        QCOMPARE(after, destBefore);
        QCOMPARE(QFileInfo(copy).isSymLink(), setup.endsWith(QLatin1String("link")));
        return;
    }
    if (setup == QLatin1String("package"))
        return; // the catalogue's own covers, checked above
    QVERIFY(QFileInfo(copy).isDir() && !QFileInfo(copy).isSymLink());
    QCOMPARE(treeOf(copy), (QStringList{"0002.jpg", "0042.jpg"}));
    QCOMPARE(readAll(copy + QStringLiteral("/0042.jpg")), QByteArray("cover of Le Cercle rouge"));
}

void TestExportWindow::slowCoversCopy()
{
    importFixture();
    QVERIFY(QDir().mkpath(dest("Jaquettes")));
    QVERIFY(writeFile(dest("Jaquettes/old.jpg"), "old"));
    const QByteArray cover(128 * 1024, 'c');
    for (int i = 0; i < 400; ++i)
        QVERIFY(writeFile(m_package + QStringLiteral("/Jaquettes/%1.jpg").arg(i), cover));
    CoversCopyProgress::setShowAfterMs(0);
}

// Cancelling the progress dialog of a covers copy leaves the older copy as it was.
void TestExportWindow::coversCopyCancelled()
{
    slowCoversCopy();
    if (QTest::currentTestFailed())
        return;
    bool pressed = false;
    QTimer poll;
    whenCopyProgressShows(poll, [&](QProgressDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        pressed = true;
    });
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {1});
    poll.stop();
    QVERIFY(pressed);
    QCOMPARE(treeOf(dest("Jaquettes")), QStringList{"old.jpg"});
    QCOMPARE(m_host->boxes.size(), 1); // no message after a cancel
    QCOMPARE(m_opened.size(), 1);
}

// Closing the window during a covers copy, answered "Stopper et quitter": the copy stops as a
// cancel would, the older copy stays, and no folder is opened once the window is gone.
void TestExportWindow::coversCopyStoppedByQuit()
{
    slowCoversCopy();
    if (QTest::currentTestFailed())
        return;
    bool closed = false;
    QTimer poll;
    whenCopyProgressShows(poll, [&](QProgressDialog*) {
        closed = true;
        QVERIFY(m_window->close());
    });
    // The covers question, then the question of the quit.
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {1, 1});
    poll.stop();
    QVERIFY(closed);
    QVERIFY(testApp().programState().quitting());
    QCOMPARE(treeOf(dest("Jaquettes")), QStringList{"old.jpg"});
    QCOMPARE(m_host->boxes.size(), 2);
    QVERIFY(m_opened.isEmpty());
}

void TestExportWindow::removeFileOrFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("nested folder tree") << "tree";
    QTest::newRow("a file") << "file";
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a folder with links inside") << "inner links";
}

// Removes everything, each folder after its content, and never follows a link: the places
// links lead to stay untouched.
void TestExportWindow::removeFileOrFolder()
{
    QFETCH(QString, kind);
    const QString target = m_dir.path() + QStringLiteral("/target");
    const QString outside = m_dir.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/sub")));
    QVERIFY(writeFile(outside + QStringLiteral("/sub/keep.txt"), "keep"));
    if (kind == QLatin1String("file")) {
        QVERIFY(writeFile(target, "x"));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, target));
    } else {
        QVERIFY(QDir().mkpath(target + QStringLiteral("/a/b/c")));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/.hidden")));
        QVERIFY(writeFile(target + QStringLiteral("/a/b/c/f.txt"), "x"));
        QVERIFY(writeFile(target + QStringLiteral("/a/g.txt"), "x"));
        QVERIFY(writeFile(target + QStringLiteral("/.hidden/h"), "x"));
        if (kind == QLatin1String("inner links")) {
            QVERIFY(QFile::link(outside, target + QStringLiteral("/a/dirlink")));
            QVERIFY(
                QFile::link(outside + QStringLiteral("/sub/keep.txt"), target + QStringLiteral("/filelink")));
            QVERIFY(
                QFile::link(m_dir.path() + QStringLiteral("/nowhere"), target + QStringLiteral("/dangling")));
        }
    }
    QCOMPARE(ExportFlow::removeFileOrFolder(FileItem(target)), false);
    QVERIFY(!QFileInfo(target).exists() && !QFileInfo(target).isSymLink());
    QCOMPARE(treeOf(outside), (QStringList{"sub", "sub/keep.txt"}));
    QCOMPARE(ExportFlow::removeFileOrFolder(std::nullopt), true);
    QCOMPARE(ExportFlow::removeFileOrFolder(FileItem(target)), true); // nothing there any more
}

// Writing to a folder, into a folder that does not exist, or to no file, fails, and an older
// file stays as it was.
void TestExportWindow::sauvFichierFailures()
{
    QVERIFY(QDir().mkpath(dest("folder.html")));
    QCOMPARE(m_window->findChild<ExportFlow*>()->writePage(FileItem(dest("folder.html")), PageTable), true);
    QVERIFY(QFileInfo(dest("folder.html")).isDir());
    QCOMPARE(m_window->findChild<ExportFlow*>()->writePage(FileItem(dest("gone/index.html")), PageTable),
             true);
    QCOMPARE(m_window->findChild<ExportFlow*>()->lastWriteError().path, dest("gone/index.html"));
    QCOMPARE(m_window->findChild<ExportFlow*>()->writePage(std::nullopt, PageTable), true);
    QCOMPARE(m_window->findChild<ExportFlow*>()->writePage(FileItem(dest("index.html")), PageTable), false);
    QCOMPARE(readAll(dest("index.html")), expected(PageTable));
}

void TestExportWindow::folderHeldByAnotherExport_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Annuler") << 2;
    QTest::newRow("Attendre, and the other export ends") << 1;
}

// Another export (a script's) holds the folder: the window says so and waits again or cancels.
void TestExportWindow::folderHeldByAnotherExport()
{
    QFETCH(int, answer);
    importFixture();
    ExportFolderLock other;
    ExportError error;
    QVERIFY(other.tryAcquire(dest(), &error));
    ExportLockPrompt::setWaitSeconds(10);
    if (answer == 1)
        QTimer::singleShot(200, [&other] { other.release(); });
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))},
               {answer, 2});
    const MessageBoxRequest& held = m_host->boxes.constFirst();
    QCOMPARE(
        held.message,
        QStringLiteral("Un autre export est en cours dans le dossier “%1”.").arg(FileItem(dest()).path()));
    QCOMPARE(held.btnAct, QStringLiteral("Attendre"));
    QCOMPARE(held.btnCancel, QStringLiteral("Annuler"));
    QCOMPARE(held.icon, qint16(1));
    if (answer == 2) {
        QCOMPARE(m_host->boxes.size(), 1);
        QCOMPARE(treeOf(dest()), QStringList());
        QVERIFY(m_opened.isEmpty());
    } else {
        QCOMPARE(m_host->boxes.last().message, CopyQuestion);
        QCOMPARE(readAll(dest("index.html")), expected(PageTable));
    }
}

// Closing the window while the export waits for another one ends the wait: nothing is written
// and nothing is asked once the window is gone.
void TestExportWindow::quitWhileWaitingForAnotherExport()
{
    importFixture();
    ExportFolderLock other;
    ExportError error;
    QVERIFY(other.tryAcquire(dest(), &error));
    ExportLockPrompt::setWaitSeconds(10);
    QTimer::singleShot(200, m_window, [this] { m_window->close(); });
    QElapsedTimer clock;
    clock.start();
    // "Attendre", then "Stopper et quitter" should the window ask before it closes.
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {1, 1});
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(testApp().programState().quitting());
    QCOMPARE(m_host->boxes.constFirst().btnAct, QStringLiteral("Attendre"));
    const QString held = m_host->boxes.constFirst().message;
    QCOMPARE(std::count_if(m_host->boxes.cbegin(), m_host->boxes.cend(),
                           [&held](const MessageBoxRequest& box) { return box.message == held; }),
             1);
    QCOMPARE(treeOf(dest()), QStringList());
    QVERIFY(m_opened.isEmpty());
}

// What a killed export left in the folder is removed by the window's export, and nothing else.
void TestExportWindow::leftoversOfKilledExportsAreRemoved()
{
    importFixture();
    QVERIFY(QDir().mkpath(dest("Jaquettes")));
    QVERIFY(QDir().mkpath(dest(".Jaquettes.old-0123abcd/sub")));
    QVERIFY(writeFile(dest(".index.html.new-89abcdef"), "half a page"));
    QVERIFY(writeFile(dest(".htaccess"), "mine"));
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {2});
    QCOMPARE(treeOf(dest()),
             (QStringList{".htaccess", "Jaquettes", "index.html", "indexL.html", "mef_films.css"}));
}

// A folder standing at the style sheet's name is removed first, unless the catalogue lies in it.
void TestExportWindow::styleSheetFolderHoldingTheCatalogueIsKept()
{
    const QString css = dest("mef_films.css");
    m_package = writeFixturePackage(css, fixtureCatalogue(Films2), Films2);
    QVERIFY(!m_package.isEmpty());
    importFixture();
    const QStringList before = treeOf(css);
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(css)}, {1});
    QCOMPARE(m_host->boxes.last().message, WriteError);
    QVERIFY2(m_host->boxes.last().explanation.contains(QStringLiteral("et avec lui le catalogue")),
             qPrintable(m_host->boxes.last().explanation));
    QCOMPARE(treeOf(css), before);
    QVERIFY(!QFileInfo::exists(dest("index.html")));
}

// Pages chosen inside the catalogue's covers are refused before anything is written there, the
// export's lock file included.
void TestExportWindow::nothingWrittenInsideTheCovers_data()
{
    QTest::addColumn<QString>("folder"); // inside the covers
    QTest::newRow("the covers themselves") << QString();
    QTest::newRow("a folder not made yet") << QStringLiteral("new/deeper/");
}

void TestExportWindow::nothingWrittenInsideTheCovers()
{
    QFETCH(QString, folder);
    importFixture();
    const QString covers = m_package + QStringLiteral("/Jaquettes/");
    const QStringList before = QDir(covers).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    exportWith({item(covers + folder + QStringLiteral("index.html")),
                item(covers + folder + QStringLiteral("indexL.html")),
                item(covers + folder + QStringLiteral("mef_films.css"))},
               {1});
    QCOMPARE(m_host->boxes.last().message, WriteError);
    QCOMPARE(QDir(covers).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Names typed into folders that are not there yet: the folders are made and the export goes
// on as into any folder.
void TestExportWindow::missingFoldersAreMade()
{
    importFixture();
    const QString made = m_dir.path() + QStringLiteral("/new/site/");
    exportWith({item(made + QStringLiteral("index.html")), item(made + QStringLiteral("indexL.html")),
                item(made + QStringLiteral("mef_films.css"))},
               {2});
    QCOMPARE(m_host->events, (QStringList{"save", "save", "save", "box"}));
    QCOMPARE(m_host->boxes.last().message, CopyQuestion);
    QCOMPARE(readAll(made + QStringLiteral("index.html")), expected(PageTable));
    QCOMPARE(readAll(made + QStringLiteral("indexL.html")), expected(PageList));
    QVERIFY(QFileInfo(made + QStringLiteral("mef_films.css")).size() > 0);
    QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(m_dir.path() + QStringLiteral("/new/site"))}));
}

// Continuing past the warning writes links that do not work: Enter answers Annuler.
void TestExportWindow::linksWarningDefaultsToAnnuler()
{
    importFixture();
    exportWith({item(dest("index.html")), item(dest("liste.html")), item(dest("mef_films.css"))}, {2});
    QCOMPARE(m_host->boxes.size(), 1);
    QCOMPARE(m_host->boxes.first().message, LinksWarning);
    QVERIFY(m_host->boxes.first().cancelIsDefault);
}

// The catalogue file is a link into the destination's "Jaquettes": the copy would remove it.
void TestExportWindow::coversHoldingTheCatalogueAreKept()
{
    importFixture();
    QVERIFY(QDir().mkpath(dest("Jaquettes")));
    QVERIFY(QFile::rename(m_package + QStringLiteral("/DVD.plist"), dest("Jaquettes/DVD.plist")));
    QVERIFY(QFile::link(dest("Jaquettes/DVD.plist"), m_package + QStringLiteral("/DVD.plist")));
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {1, 1});
    QCOMPARE(
        m_host->boxes.last().message,
        QStringLiteral("Le dossier “Jaquettes” de ce dossier contient le fichier Filmstash : il n'a pas été "
                       "remplacé."));
    QVERIFY2(m_host->boxes.last().explanation.contains(QStringLiteral("et avec lui le catalogue")),
             qPrintable(m_host->boxes.last().explanation));
    QCOMPARE(treeOf(dest("Jaquettes")), QStringList{"DVD.plist"});
    QCOMPARE(readAll(dest("index.html")), expected(PageTable));
}

void TestExportWindow::failureSentences_data()
{
    QTest::addColumn<ExportError>("error");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("english");
    ExportError locked = ExportError::of(ExportError::Locked, "/site");
    locked.waitedSeconds = 30;
    // clang-format off
    QTest::newRow("system") << ExportError::system("/site/index.html", ENOSPC)
        << "« /site/index.html » : plus de place sur le disque." << "“/site/index.html”: no space left on the disk.";
    QTest::newRow("system, permission") << ExportError::system("/site", EACCES)
        << "« /site » : permission refusée." << "“/site”: permission denied.";
    // A rare reason is the system's own message.
    QTest::newRow("system, rare reason") << ExportError::system("/site/index.html", EXDEV)
        << QStringLiteral("« /site/index.html » : %1.").arg(QString::fromLocal8Bit(strerror(EXDEV)))
        << QStringLiteral("“/site/index.html”: %1.").arg(QString::fromLocal8Bit(strerror(EXDEV)));
    QTest::newRow("is a folder") << ExportError::of(ExportError::IsFolder, "/site/index.html")
        << "« /site/index.html » est un dossier, pas un fichier." << "“/site/index.html” is a folder, not a file.";
    QTest::newRow("not written whole") << ExportError::of(ExportError::NotWrittenWhole, "/site/index.html")
        << "« /site/index.html » n'a pas été écrit en entier." << "“/site/index.html” was not written whole.";
    QTest::newRow("inside the covers")
        << ExportError::of(ExportError::DestinationInsideCovers, "/c/Filmstash.fsdb/Jaquettes/x", "/c/Filmstash.fsdb/Jaquettes")
        << "« /c/Filmstash.fsdb/Jaquettes/x » se trouve dans le dossier des jaquettes du catalogue, "
           "« /c/Filmstash.fsdb/Jaquettes » : choisissez un autre dossier."
        << "“/c/Filmstash.fsdb/Jaquettes/x” lies inside the catalogue's covers folder, "
           "“/c/Filmstash.fsdb/Jaquettes”: choose another folder.";
    QTest::newRow("replaces the catalogue")
        << ExportError::of(ExportError::ReplacesCatalogue, "/site/mef_films.css", "/site/mef_films.css/Filmstash.fsdb")
        << "L'export remplacerait ou supprimerait « /site/mef_films.css », et avec lui le catalogue "
           "« /site/mef_films.css/Filmstash.fsdb » : choisissez un autre dossier."
        << "The export would replace or remove “/site/mef_films.css”, and the catalogue "
           "“/site/mef_films.css/Filmstash.fsdb” with it: choose another folder.";
    QTest::newRow("locked") << locked
        << "Un autre export dans le dossier « /site » est toujours en cours (attendu 30 s)."
        << "Another export into the folder “/site” is still under way (waited 30 s).";
    QTest::newRow("no failure") << ExportError() << "" << "";
    // clang-format on
}

// The window says each kind of failure in its user's language, French or English, with the
// paths; the export tool keeps its English lines.
void TestExportWindow::failureSentences()
{
    QFETCH(ExportError, error);
    QFETCH(QString, french);
    QFETCH(QString, english);
    QCOMPARE(ExportErrorSentence(error), french);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("filmstashhtml_en"), Localisation::translationFolder()));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString translated = ExportErrorSentence(error);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, english);
    QVERIFY(error.text().isEmpty() == french.isEmpty());
}

// A long covers copy that ends while the user is in another window is told through the
// desktop's notifications, naming the folder.
void TestExportWindow::coversCopyNotifiedWhenAway()
{
    importFixture();
    LongJob::setLongAfterMs(0);
    const auto everyCopyIsLong = qScopeGuard([] { LongJob::setLongAfterMs(5000); });
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    exportWith({item(dest("index.html")), item(dest("indexL.html")), item(dest("mef_films.css"))}, {1});
    QVERIFY(QFileInfo(dest("Jaquettes")).isDir());
    QCOMPARE(m_host->notices.size(), 1);
    QCOMPARE(m_host->notices.first().summary, QStringLiteral("Pages et jaquettes exportées"));
    QCOMPARE(m_host->notices.first().body, QDir::cleanPath(dest()));
}

FILMSTASH_APP_TEST_MAIN(TestExportWindow)
#include "test_export_window.moc"
