// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "core/pages/PageSettings.h"
#include "core/prefs/PrefsFormat.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/window/MainWindow.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <csignal>
#include <memory>
#include <sys/resource.h>

// The preferences file: how a file's lines become the window's settings, and how the window
// writes them back without ever losing the previous file.
class TestPrefs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leadingNumber_data();
    void leadingNumber();
    void load_data();
    void load();
    void placeOnScreens_data();
    void placeOnScreens();
    void firstPlace_data();
    void firstPlace();
    void saveThenLoad();
    void maximisedSavesNormalGeometry();
    void longValuesKeptWhole();
    void deletedPackageSavesEmptyPath();
    void catalogueWithColonsComesBack_data();
    void catalogueWithColonsComesBack();
    void earlierColonPathStillRead();
    void exportFolderRemembered();
    void recentCataloguesRemembered();
    void galleryFolderRemembered();
    void saveFailureToldOnce_data();
    void saveFailureToldOnce();
    void failedSaveKeepsOldFile();
    void unusableFolderWritesNothing();

private:
    static std::unique_ptr<MainWindow> windowOn(const QString& folder);
    static QByteArray readPrefs(const QString& folder);
    static void writePrefs(const QString& folder, const QByteArray& content);
};

namespace
{
// The one alert expected when the preferences file exists but cannot be read, as in the
// "unreadable file" row.
const QString ReadAlert =
    QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");
} // namespace

// Every window shares the test application's program state. Pointing its PreferencesStore at a
// temporary folder keeps each test's file apart. Nothing is loaded here: tests call load() or
// save() themselves.
std::unique_ptr<MainWindow> TestPrefs::windowOn(const QString& folder)
{
    auto window = std::make_unique<MainWindow>(testApp().programState());
    window->findChild<PreferencesStore*>()->useFolder(FileItem(folder));
    return window;
}

QByteArray TestPrefs::readPrefs(const QString& folder)
{
    QFile file(folder + QLatin1Char('/') + Prefs::FileName);
    // An empty array stands both for an absent file and for one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPrefs::writePrefs(const QString& folder, const QByteArray& content)
{
    // Opened without QIODevice::Text, so the bytes land in the file unchanged, line ends and
    // byte-order marks included.
    QFile file(folder + QLatin1Char('/') + Prefs::FileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write fails the test. QVERIFY and QCOMPARE return only from this helper, so the
    // caller carries on afterwards.
    QCOMPARE(file.write(content), content.size());
}

void TestPrefs::initTestCase()
{
    // The geometry rows below are written for this screen.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
}

void TestPrefs::leadingNumber_data()
{
    // The rows fix the rule. Blanks and one sign are skipped, and digits are read up to the first
    // other character ("12px" gives 12, "1.9" gives 1). No digits give 0, and the result is
    // clamped to -32768..32767, even for digit strings longer than any integer type.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << "640" << 640;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading blanks") << "  42" << 42;
    QTest::newRow("digits then text") << "12px" << 12;
    QTest::newRow("fraction cut") << "1.9" << 1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("too large") << "70000" << 32767;
    QTest::newRow("too small") << "-70000" << -32768;
    QTest::newRow("beyond any integer") << "99999999999999999999999" << 32767;
}

void TestPrefs::leadingNumber()
{
    QFETCH(QString, field);
    QFETCH(int, number);
    // Converted to int so the comparison matches the int column whatever type the function
    // returns.
    QCOMPARE(int(Prefs::leadingNumber(field)), number);
}

void TestPrefs::load_data()
{
    QTest::addColumn<QByteArray>("content"); // a null array: there is no file
    QTest::addColumn<bool>("unreadable");    // the file's name is taken by a folder
    // What load() must return: true when there is no file or the file cannot be read.
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QRect>("geometry"); // a null rectangle: the window keeps its own
    QTest::addColumn<QString>("alert");

    // Defaults expected by every row whose file lacks the matching line.
    const QString title = DefaultPageTitle, search = DefaultSearchPrefix, repl = DefaultReplacement;
    // Rows built by this helper all have a readable file and are not a first run; each call
    // appends the remaining columns.
    const auto row = [](const char* name, const char* content) -> QTestData& {
        return QTest::newRow(name) << QByteArray(content) << false << false;
    };
    // Wraps "x,y,width,height" in a one-line file that holds only the window key.
    const auto window = [](const char* line) { return QByteArray("Fenetre Win :@: ") + line + "\n"; };

    // clang-format off
    QTest::newRow("no file")                   << QByteArray() << false << true << title << search << repl << QRect() << QString();
    // A folder in the file's place also counts as a first run, but it raises the read alert.
    QTest::newRow("unreadable file")           << QByteArray("x") << true << true << title << search << repl << QRect() << ReadAlert;
    // The empty catalogue value leaves no package, as load() checks for every row.
    row("five settings", "Fenetre Win :@: 120,80,640,720\nFich Filmstash :@: \nNom Titre Page :@: Mes films\n"
                         "Lien Rech :@: http://example.org/search?q=\nRempl :@: _\n")
        << "Mes films" << "http://example.org/search?q=" << "_" << QRect(120, 80, 640, 720) << QString();
    // On the 1920×1080 screen required by initTestCase, a place that fits is kept as saved, even
    // close to the top edge.
    row("top at 38",                 window("120,38,640,720"))  << title << search << repl << QRect(120, 38, 640, 720) << QString();
    row("close to the top edge",     window("120,30,640,720"))  << title << search << repl << QRect(120, 30, 640, 720) << QString();
    // A negative left edge is moved to 0.
    row("negative left moved on",    window("-5,80,640,720"))   << title << search << repl << QRect(0, 80, 640, 720) << QString();
    // Below the minimum in either direction the saved place is dropped and the window keeps its
    // own geometry.
    row("narrower than the minimum", window("120,80,500,720"))  << title << search << repl << QRect() << QString();
    row("lower than the minimum",    window("120,80,640,200"))  << title << search << repl << QRect() << QString();
    // 1280 + 640 = 1920 ends exactly on the screen's edge. One pixel further, x is pulled back to
    // 1920 − 640 = 1280.
    row("right edge on screen edge", window("1280,80,640,720")) << title << search << repl << QRect(1280, 80, 640, 720) << QString();
    row("right edge off, moved in",  window("1281,80,640,720")) << title << search << repl << QRect(1280, 80, 640, 720) << QString();
    // 400 + 720 = 1120 passes the bottom at 1080, so y becomes 1080 − 720 = 360.
    row("bottom off, moved up",      window("120,400,640,720")) << title << search << repl << QRect(120, 360, 640, 720) << QString();
    // With two numbers instead of four, no place is restored.
    row("size missing",              window("120,80"))          << title << search << repl << QRect() << QString();
    // The separator counts only with its surrounding blanks, so "Nom Titre Page:@:Mes films" is
    // ignored just like a line with no separator.
    row("lines without separator",   "Nom Titre Page:@:Mes films\nNom Titre Page Mes films\n")
        << title << search << repl << QRect() << QString();
    // An empty line and an unknown key ("Titre") are skipped without an alert.
    row("unknown key and empty line", "\nTitre :@: Mes films\n") << title << search << repl << QRect() << QString();
    // When a key repeats, the later line overrides the earlier one.
    row("repeated key, last wins",   "Rempl :@: _\nRempl :@: -\n") << title << search << "-" << QRect() << QString();
    // A line is split at its first separator only, so everything after it, later separators
    // included, is the value.
    row("value holding separator",   "Nom Titre Page :@: A :@: B\n") << "A :@: B" << search << repl << QRect() << QString();
    // An empty value stays empty instead of falling back to the default.
    row("empty title",               "Nom Titre Page :@: \n") << "" << search << repl << QRect() << QString();
    // CRLF, a lone CR and LF all end a line.
    row("CRLF and CR line ends",     "Nom Titre Page :@: Mes films\r\nRempl :@: _\rLien Rech :@: x\n")
        << "Mes films" << "x" << "_" << QRect() << QString();
    // A leading UTF-8 byte-order mark is skipped, so the first key still matches.
    row("byte-order mark",           "\xEF\xBB\xBFNom Titre Page :@: Mes films\n") << "Mes films" << search << repl << QRect() << QString();
    // Keys match whatever their letter case.
    row("keys in other case",        "nom titre page :@: Mes films\n") << "Mes films" << search << repl << QRect() << QString();
    // Values are decoded as UTF-8.
    row("UTF-8 text",                "Nom Titre Page :@: Films à voir – été\n")
        << QString::fromUtf8("Films à voir – été") << search << repl << QRect() << QString();
    // clang-format on
}

void TestPrefs::load()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    QFETCH(bool, firstRun);
    QFETCH(QString, title);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QRect, geometry);
    QFETCH(QString, alert);

    QTemporaryDir folder;
    // A folder in the file's place makes the name exist while the file cannot be read.
    if (unreadable)
        QVERIFY(QDir(folder.path()).mkdir(Prefs::FileName));
    else if (!content.isNull())
        writePrefs(folder.path(), content);
    ScriptedDialogHost host;
    const auto window = windowOn(folder.path());
    // Taken before load(), so rows that restore no place can require the geometry to stay
    // unchanged.
    const QRect before = window->geometry();

    QCOMPARE(window->findChild<PreferencesStore*>()->load(), firstRun);
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), title);
    QCOMPARE(controlsOf(window).TextFieldRech->text(), search);
    QCOMPARE(controlsOf(window).TextFieldRempl->text(), replacement);
    QCOMPARE(window->geometry(), geometry.isNull() ? before : geometry);
    // No row names an existing package, so none is ever set.
    QVERIFY(!window->catalogue().package);
    QCOMPARE(host.alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
    // In these rows each alert comes with three beeps, and a row with no alert has no beep.
    QCOMPARE(host.events.count(QStringLiteral("beep")), alert.isEmpty() ? 0 : 3);
}

void TestPrefs::placeOnScreens_data()
{
    // The columns are the saved rectangle, the free areas of the screens, the frame margins around
    // the window, and the expected rectangle.
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("placed"); // a null rectangle: none
    const QList<QRect> small{QRect(0, 0, 1366, 768)};
    const QList<QRect> panel{QRect(0, 27, 1280, 997)}; // a 27-pixel panel at the top
    const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QMargins none, title(0, 20, 0, 0), frame(2, 22, 2, 2);
    // clang-format off
    QTest::newRow("fits as saved")                 << QRect(100, 40, 600, 719)   << small << none  << QRect(100, 40, 600, 719);
    QTest::newRow("1366x768, top at the edge")     << QRect(0, 0, 600, 719)      << small << none  << QRect(0, 0, 600, 719);
    // 200 + 719 = 919 passes 768, so y becomes 768 − 719 = 49.
    QTest::newRow("1366x768, too low, moved up")   << QRect(300, 200, 600, 719)  << small << none  << QRect(300, 49, 600, 719);
    // Taller than the area: the height is cut to 768 and y to 0.
    QTest::newRow("taller than the screen")        << QRect(10, 10, 700, 900)    << small << none  << QRect(10, 0, 700, 768);
    // A window under the 27-pixel panel moves down to y = 27.
    QTest::newRow("under the top panel, moved")    << QRect(40, 0, 600, 700)     << panel << none  << QRect(40, 27, 600, 700);
    // A larger rectangle left by an earlier maximised window is fitted exactly to the area.
    QTest::newRow("old maximised rectangle")       << QRect(0, 19, 1280, 1005)   << panel << none  << QRect(0, 27, 1280, 997);
    QTest::newRow("on the second screen")          << QRect(1500, 100, 800, 700) << two   << none  << QRect(1500, 100, 800, 700);
    // From x 1200 to 2000 the window has 80 pixels on the first screen and 720 on the second, so
    // it moves wholly onto the second, at x = 1280.
    QTest::newRow("across two screens, most on 2") << QRect(1200, 100, 800, 700) << two   << none  << QRect(1280, 100, 800, 700);
    // A place on no screen goes to the first area, pulled left to 1280 − 800 = 480 with y kept.
    QTest::newRow("screen unplugged, first one")   << QRect(3500, 100, 800, 700) << two   << none  << QRect(480, 100, 800, 700);
    QTest::newRow("negative place")                << QRect(-200, -50, 600, 700) << small << none  << QRect(0, 0, 600, 700);
    // 599 is one below the 600-pixel minimum width passed in the test, so nothing is placed.
    QTest::newRow("narrower than the minimum")     << QRect(100, 50, 599, 719)   << small << none  << QRect();
    // (-1, -1, 0, 0) means nothing was saved.
    QTest::newRow("nothing saved")                 << QRect(-1, -1, 0, 0)        << small << none  << QRect();
    QTest::newRow("no screen")                     << QRect(100, 50, 600, 719)   << QList<QRect>() << none << QRect();
    // The area is smaller than the 600×319 minimum. The height is cut toward the area but stops at
    // 319, giving 600×319 at the area's corner.
    QTest::newRow("minimum larger than the area")  << QRect(50, 50, 600, 400)    << QList<QRect>{QRect(0, 0, 500, 300)} << none << QRect(0, 0, 600, 319);
    QTest::newRow("title bar at the top edge")     << QRect(0, 20, 600, 700)     << small << title << QRect(0, 20, 600, 700);
    // The 20-pixel title bar would sit above y = 0, so y becomes 20.
    QTest::newRow("title bar off, moved down")     << QRect(40, 0, 600, 700)     << small << title << QRect(40, 20, 600, 700);
    // The 27-pixel panel plus the 20-pixel title bar puts y at 47.
    QTest::newRow("title bar under the panel")     << QRect(40, 30, 600, 700)    << panel << title << QRect(40, 47, 600, 700);
    // Frame (2, 22, 2, 2): x moves to 2 for the left border, and the height is cut to 768 − 22 − 2
    // = 744.
    QTest::newRow("1366x768, framed, shrunk")      << QRect(0, 22, 600, 750)     << small << frame << QRect(2, 22, 600, 744);
    // With a title bar, a rectangle filling the rest of the screen (20 + 748 = 768) is kept.
    QTest::newRow("1366x768, maximised inside")    << QRect(0, 20, 1366, 748)    << small << title << QRect(0, 20, 1366, 748);
    // clang-format on
}

void TestPrefs::placeOnScreens()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, areas);
    QFETCH(QMargins, frame);
    QFETCH(QRect, placed);
    // Saved values are narrowed to qint16, and every row passes the same 600×319 minimum.
    const Prefs::Geometry g{qint16(saved.x()), qint16(saved.y()), qint16(saved.width()),
                            qint16(saved.height())};
    const std::optional<QRect> result = Prefs::placeOnScreens(g, QSize(600, 319), areas, frame);
    // No place compares as a null rectangle.
    QCOMPARE(result.value_or(QRect()), placed);
}

void TestPrefs::firstPlace_data()
{
    QTest::addColumn<QRect>("area"); // the main screen's room for windows
    // false means no place is chosen and the platform places the window.
    QTest::addColumn<bool>("placed");
    // clang-format off
    QTest::newRow("1024 x 600")                << QRect(0, 0, 1024, 600)   << true;
    QTest::newRow("1024 x 600, a top panel")   << QRect(0, 27, 1024, 573)  << true;
    QTest::newRow("second screen to the left") << QRect(-1024, 0, 1024, 600) << true;
    // 550 − 2 = 548 is still wider than the 500-pixel minimum, so the window is narrowed to it.
    QTest::newRow("narrower than the window")  << QRect(0, 0, 550, 1000)   << true;
    QTest::newRow("room enough: the platform's") << QRect(0, 0, 1920, 1080) << false;
    // 602 × 749 is the 600 × 719 window plus its frame of 1 + 1 and 29 + 1, so it just fits and no
    // place is chosen.
    QTest::newRow("just room enough")          << QRect(0, 0, 602, 749)    << false;
    // clang-format on
}

// The first window (no saved place) fits the main screen: on a small screen its frame, title
// bar and footer all lie in the room the desktop leaves, at the width of the room or its own.
void TestPrefs::firstPlace()
{
    QFETCH(QRect, area);
    QFETCH(bool, placed);
    const QSize size(600, 719);
    const QSize minimum(500, 319);
    const QMargins frame(1, 29, 1, 1);
    // A second screen far to the right is present, but the checks require the place to lie inside
    // the first area.
    const QList<QRect> areas{area, QRect(3000, 0, 1920, 1080)};
    const std::optional<QRect> place = PreferencesStore::firstPlace(size, minimum, areas, frame);
    QCOMPARE(place.has_value(), placed);
    if (!placed)
        return;
    // The frame must lie inside the area too, not only the window rectangle.
    QVERIFY2(area.contains(place->marginsAdded(frame)), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(place->x())
                                                                       .arg(place->y())
                                                                       .arg(place->width())
                                                                       .arg(place->height())));
    // Width is the window's own or the area's minus the frame's 2 pixels, and height likewise with
    // 30: on 1024 × 600 this gives 600 × 570.
    QCOMPARE(place->width(), std::min(size.width(), area.width() - 2));
    QCOMPARE(place->height(), std::min(size.height(), area.height() - 30));
}

void TestPrefs::saveThenLoad()
{
    QTemporaryDir prefs, films;
    // The package folder exists at save time; deletedPackageSavesEmptyPath shows that a missing
    // one is saved empty.
    QVERIFY(QDir(films.path()).mkdir(QStringLiteral("Filmstash.fsdb")));
    const FileItem package(films.path() + QStringLiteral("/Filmstash.fsdb"));
    ScriptedDialogHost host;

    const auto saving = windowOn(prefs.path());
    saving->catalogue().package = package;
    // A title holding the separator comes back whole, because reading splits only at the first
    // separator.
    controlsOf(saving).TextFieldTitre->setText(QStringLiteral("Films :@: à voir"));
    controlsOf(saving).TextFieldRech->setText(FilmDatabaseSearchPrefix);
    controlsOf(saving).TextFieldRempl->setText(QStringLiteral("_"));
    saving->setGeometry(150, 90, 700, 800);
    saving->findChild<PreferencesStore*>()->save();

    // The catalogue as its ordinary path.
    const QString expected = QStringLiteral("Fenetre Win :@: 150,90,700,800\n") +
                             QStringLiteral("Fich Filmstash :@: ") + package.path() + QLatin1Char('\n') +
                             QStringLiteral("Nom Titre Page :@: Films :@: à voir\n") +
                             QStringLiteral("Lien Rech :@: ") + FilmDatabaseSearchPrefix + QLatin1Char('\n') +
                             QStringLiteral("Rempl :@: _\n");
    // The exact bytes fix the line order, the blank after each separator and UTF-8 text.
    QCOMPARE(readPrefs(prefs.path()), expected.toUtf8());

    const auto loading = windowOn(prefs.path());
    // A file was found, so this is not a first run.
    QCOMPARE(loading->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(loading->geometry(), QRect(150, 90, 700, 800));
    QCOMPARE(loading->catalogue().package, std::optional<FileItem>(package));
    QCOMPARE(controlsOf(loading).TextFieldTitre->text(), QStringLiteral("Films :@: à voir"));
    QCOMPARE(controlsOf(loading).TextFieldRech->text(), FilmDatabaseSearchPrefix);
    QCOMPARE(controlsOf(loading).TextFieldRempl->text(), QStringLiteral("_"));
    QVERIFY(host.alerts.isEmpty());
}

// A maximised window is saved at its normal place, so the next start does not open it over the
// whole screen with no way back to its size.
void TestPrefs::maximisedSavesNormalGeometry()
{
    QTemporaryDir prefs;
    ScriptedDialogHost host;
    const auto window = windowOn(prefs.path());
    window->setGeometry(150, 90, 700, 800);
    window->show();
    // The window is shown and exposed before it is maximised.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    // Waiting until the geometry has really changed proves the saved line comes from the normal
    // geometry and not the current one.
    QTRY_VERIFY(window->geometry() != QRect(150, 90, 700, 800));
    window->findChild<PreferencesStore*>()->save();
    QVERIFY(readPrefs(prefs.path()).startsWith("Fenetre Win :@: 150,90,700,800\n"));
}

// What the file held is what it holds after a start and a quit, however long the values.
void TestPrefs::longValuesKeptWhole()
{
    QTemporaryDir prefs;
    ScriptedDialogHost host;
    // Values of 40,000 and over 50,000 characters must both come back whole from load and be
    // written whole by save.
    const QString title = QString(40000, QLatin1Char('t'));
    const QString search = QStringLiteral("http://example.org/?q=") + QString(50000, QLatin1Char('s'));
    writePrefs(prefs.path(), ("Nom Titre Page :@: " + title + "\nLien Rech :@: " + search + "\n").toUtf8());
    const auto window = windowOn(prefs.path());
    QCOMPARE(window->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), title);
    QCOMPARE(controlsOf(window).TextFieldRech->text(), search);
    window->findChild<PreferencesStore*>()->save();
    const QByteArray saved = readPrefs(prefs.path());
    QVERIFY(saved.contains(("Nom Titre Page :@: " + title + "\n").toUtf8()));
    QVERIFY(saved.contains(("Lien Rech :@: " + search + "\n").toUtf8()));
}

void TestPrefs::deletedPackageSavesEmptyPath()
{
    QTemporaryDir prefs, films;
    QVERIFY(QDir(films.path()).mkdir(QStringLiteral("Filmstash.fsdb")));
    ScriptedDialogHost host;
    const auto window = windowOn(prefs.path());
    window->catalogue().package = FileItem(films.path() + QStringLiteral("/Filmstash.fsdb"));
    // The package folder is removed after being set, so it no longer exists at save time.
    QVERIFY(QDir(films.path()).rmdir(QStringLiteral("Filmstash.fsdb")));

    window->findChild<PreferencesStore*>()->save();
    const QList<QByteArray> lines = readPrefs(prefs.path()).split('\n');
    // The second line (index 1) keeps its key with an empty value, so the lines after it stay in
    // their places.
    QCOMPARE(lines.value(1), QByteArray("Fich Filmstash :@: "));
    QVERIFY(host.alerts.isEmpty());
}

void TestPrefs::catalogueWithColonsComesBack_data()
{
    QTest::addColumn<QString>("folder"); // holds the package
    QTest::addColumn<QString>("decoy");  // a folder the colon path would be mistaken for, or ""
    QTest::newRow("colon and blank") << "Films: 2024"
                                     << "";
    // Read with ':' as '/', "x:y" would lead to the decoy x/y, which exists as well.
    QTest::newRow("colon between two") << "x:y"
                                       << "x/y";
    QTest::newRow("colon at the end") << "Films:"
                                      << "Films";
}

// A folder whose name holds ":" is the same folder after a restart, not another catalogue.
void TestPrefs::catalogueWithColonsComesBack()
{
    QFETCH(QString, folder);
    QFETCH(QString, decoy);
    QTemporaryDir prefs, films;
    QVERIFY(QDir(films.path()).mkpath(folder + QStringLiteral("/Filmstash.fsdb")));
    // The decoy holds a package too, so loading it instead would pass the existence check and fail
    // only the comparison below.
    if (!decoy.isEmpty())
        QVERIFY(QDir(films.path()).mkpath(decoy + QStringLiteral("/Filmstash.fsdb")));
    const FileItem package(films.path() + QLatin1Char('/') + folder + QStringLiteral("/Filmstash.fsdb"));
    ScriptedDialogHost host;

    const auto saving = windowOn(prefs.path());
    saving->catalogue().package = package;
    saving->findChild<PreferencesStore*>()->save();
    // The leading line end makes the match cover the whole line from its key.
    QVERIFY(readPrefs(prefs.path()).contains(("\nFich Filmstash :@: " + package.path() + "\n").toUtf8()));

    const auto loading = windowOn(prefs.path());
    QCOMPARE(loading->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(loading->catalogue().package, std::optional<FileItem>(package));
    QVERIFY(host.alerts.isEmpty());
}

// The colon path that earlier versions kept still names the catalogue; the next save keeps its
// ordinary path instead.
void TestPrefs::earlierColonPathStillRead()
{
    QTemporaryDir prefs, films;
    QVERIFY(QDir(films.path()).mkpath(QStringLiteral("Films/Filmstash.fsdb")));
    const FileItem package(films.path() + QStringLiteral("/Films/Filmstash.fsdb"));
    // The old form is "/:", then the folder path without its leading '/' and with each '/' turned
    // into ':'. For example, /tmp/abc gives "/:tmp:abc:Films:Filmstash.fsdb".
    const QString colonPath = QStringLiteral("/:") +
                              films.path().mid(1).replace(QLatin1Char('/'), QLatin1Char(':')) +
                              QStringLiteral(":Films:Filmstash.fsdb");
    writePrefs(prefs.path(), ("Fich Filmstash :@: " + colonPath + "\n").toUtf8());
    ScriptedDialogHost host;
    const auto window = windowOn(prefs.path());
    QCOMPARE(window->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(window->catalogue().package, std::optional<FileItem>(package));
    window->findChild<PreferencesStore*>()->save();
    // After one save the colon form is gone and the second line holds the ordinary path.
    QCOMPARE(readPrefs(prefs.path()).split('\n').value(1), ("Fich Filmstash :@: " + package.path()).toUtf8());
}

// The folder of the last export is a sixth line, after the five that every version reads; it is
// written only while that folder exists.
void TestPrefs::exportFolderRemembered()
{
    QTemporaryDir prefs, site;
    // A colon and a blank in the folder name check that the path is written as it is.
    const QString folder = site.path() + QStringLiteral("/mon: site");
    QVERIFY(QDir().mkpath(folder));
    ScriptedDialogHost host;
    const auto saving = windowOn(prefs.path());
    saving->catalogue().exportFolder = FileItem(folder);
    saving->findChild<PreferencesStore*>()->save();
    const QList<QByteArray> lines = readPrefs(prefs.path()).split('\n');
    QCOMPARE(lines.size(), 7); // six lines and the final line end
    QCOMPARE(lines.value(0).left(14), QByteArray("Fenetre Win :@"));
    // The export folder sits at index 5, right after the five settings lines.
    QCOMPARE(lines.value(5), ("Dossier Export :@: " + folder).toUtf8());

    const auto loading = windowOn(prefs.path());
    QCOMPARE(loading->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(loading->catalogue().exportFolder, std::optional<FileItem>(FileItem(folder)));

    QVERIFY(QDir(folder).removeRecursively());
    loading->findChild<PreferencesStore*>()->save();
    // With the folder removed its line is dropped, leaving five lines and the final line end.
    QCOMPARE(readPrefs(prefs.path()).split('\n').size(), 6);
    QVERIFY(host.alerts.isEmpty());
}

// The catalogues read last follow the lines of earlier versions, one line each, the latest
// first; five are kept, also of a file that holds more.
void TestPrefs::recentCataloguesRemembered()
{
    QTemporaryDir prefs;
    QByteArray content = "Nom Titre Page :@: Mes films\n";
    // Seven recent lines, numbered 1 to 7, each path holding a colon and accented letters.
    for (int i = 1; i <= 7; ++i)
        content += "Catalogue Recent :@: /films/" + QByteArray::number(i) + ": vidéos/Filmstash.fsdb\n";
    writePrefs(prefs.path(), content);
    ScriptedDialogHost host;
    const auto window = windowOn(prefs.path());
    QCOMPARE(window->findChild<PreferencesStore*>()->load(), false);
    QList<FileItem> expected;
    for (int i = 1; i <= 5; ++i)
        expected << FileItem(QStringLiteral("/films/%1: vidéos/Filmstash.fsdb").arg(i));
    // Only the first five are kept, in file order.
    QCOMPARE(window->catalogue().recentCatalogues, expected);

    // With one entry removed, the save writes four recent lines after the Rempl line, in list
    // order.
    window->catalogue().recentCatalogues.removeFirst();
    window->findChild<PreferencesStore*>()->save();
    const QList<QByteArray> lines = readPrefs(prefs.path()).split('\n');
    QCOMPARE(lines.size(), 10); // the five lines, four recent ones and the final line end
    QCOMPARE(lines.value(4).left(9), QByteArray("Rempl :@:"));
    // Indexes 5 to 8 hold the remaining entries 2 to 5.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(lines.value(5 + i), "Catalogue Recent :@: " + expected.at(i + 1).path().toUtf8());
}

// The last gallery's folder is a line of its own after the export folder's, which earlier
// versions skip as an unknown key.
void TestPrefs::galleryFolderRemembered()
{
    QTemporaryDir prefs, site;
    const QString exportFolder = site.path() + QStringLiteral("/pages");
    const QString galleryFolder = site.path() + QStringLiteral("/galerie: films");
    QVERIFY(QDir().mkpath(exportFolder));
    QVERIFY(QDir().mkpath(galleryFolder));
    ScriptedDialogHost host;
    const auto saving = windowOn(prefs.path());
    saving->catalogue().exportFolder = FileItem(exportFolder);
    saving->catalogue().galleryFolder = FileItem(galleryFolder);
    saving->findChild<PreferencesStore*>()->save();
    const QList<QByteArray> lines = readPrefs(prefs.path()).split('\n');
    // Seven lines and the final line end: the export folder at index 5, the gallery folder at 6.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.value(5), ("Dossier Export :@: " + exportFolder).toUtf8());
    QCOMPARE(lines.value(6), ("Dossier Galerie :@: " + galleryFolder).toUtf8());

    const auto loading = windowOn(prefs.path());
    QCOMPARE(loading->findChild<PreferencesStore*>()->load(), false);
    QCOMPARE(loading->catalogue().galleryFolder, std::optional<FileItem>(FileItem(galleryFolder)));

    QVERIFY(QDir(galleryFolder).removeRecursively());
    loading->findChild<PreferencesStore*>()->save();
    // A gallery folder that no longer exists leaves no line at all.
    QVERIFY(!readPrefs(prefs.path()).contains("Dossier Galerie"));
    QVERIFY(host.alerts.isEmpty());
}

void TestPrefs::saveFailureToldOnce_data()
{
    QTest::addColumn<bool>("nameTakenByFolder"); // else the disk fills up during the write
    QTest::addColumn<QString>("reason");
    // The expected reason is French text when a folder holds the file's name.
    QTest::newRow("name taken by a folder") << true << "un dossier porte ce nom";
    // The system's own message for a write past the file-size limit.
    QTest::newRow("file size limit") << false << "File too large";
}

// Settings that cannot be saved are told in one French sentence naming the file and the reason,
// once however often the window tries.
void TestPrefs::saveFailureToldOnce()
{
    QFETCH(bool, nameTakenByFolder);
    QFETCH(QString, reason);
    QTemporaryDir prefs;
    const QString file = prefs.path() + QLatin1Char('/') + Prefs::FileName;
    // Either a folder takes the file's name, or an earlier file exists and is replaced by a write
    // that fails once the size limit is set.
    if (nameTakenByFolder)
        QVERIFY(QDir().mkdir(file));
    else
        writePrefs(prefs.path(), "Nom Titre Page :@: Ancien titre de la page\n");
    ScriptedDialogHost host;
    host.answerBox(1);
    const auto window = windowOn(prefs.path());

    rlimit saved{};
    // The current limit is kept so it can be restored after the saves.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    // Writing past the limit sends SIGXFSZ, which would end the process. With the signal ignored,
    // the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!nameTakenByFolder)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    window->findChild<PreferencesStore*>()->save();
    // Two saves must give one box: the failure is told once however often it happens.
    window->findChild<PreferencesStore*>()->save();
    // The limit and the handler are restored before any check, since a failing check returns at
    // once and would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(host.alerts.isEmpty());
    QCOMPARE(host.boxes.size(), 1);
    const QString message = host.boxes[0].message;
    const QString start =
        QStringLiteral("Les réglages n'ont pas pu être enregistrés dans « ") + file + QStringLiteral(" » : ");
    QVERIFY2(message.startsWith(start) && message.endsWith(QLatin1Char('.')), qPrintable(message));
    // Longer than the start plus the final period, so some reason stands between the two.
    QVERIFY2(message.size() > start.size() + 1, qPrintable(message)); // a reason is given
    if (!reason.isEmpty())
        QVERIFY2(message.contains(reason), qPrintable(message));
    // The English "Error" wording of the read alert must not appear.
    QVERIFY(!message.contains(QLatin1String("Error")));
    QCOMPARE(host.boxes[0].btnAct, QStringLiteral("OK"));
    QCOMPARE(host.boxes[0].icon, qint16(1));
}

// A write that fails half way, as on a full disk, must leave the previous file as it was and
// say so. The file-size limit makes every write beyond a few bytes fail, even for root.
void TestPrefs::failedSaveKeepsOldFile()
{
    QTemporaryDir prefs;
    const QByteArray old("Nom Titre Page :@: Ancien titre de la page\n");
    writePrefs(prefs.path(), old);
    ScriptedDialogHost host;
    host.answerBox(1);
    const auto window = windowOn(prefs.path());

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // From here on every write beyond 16 bytes fails with an error instead of ending the process.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    window->findChild<PreferencesStore*>()->save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The old bytes are untouched.
    QCOMPARE(readPrefs(prefs.path()), old);
    // Hidden files are listed too, so no temporary or partial file may be left beside the old one.
    QCOMPARE(QDir(prefs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{Prefs::FileName});
    // The failure is still told, in a single box.
    QCOMPARE(host.boxes.size(), 1);
}

void TestPrefs::unusableFolderWritesNothing()
{
    QTemporaryDir parent;
    const QString absent = parent.path() + QStringLiteral("/absent");
    ScriptedDialogHost host;
    // The folder does not exist.
    const auto window = windowOn(absent);
    window->findChild<PreferencesStore*>()->save();
    // The save creates neither the folder nor the file.
    QVERIFY(!QFileInfo::exists(absent));
    // The host records no event at all: no alert, box or beep.
    QVERIFY(host.events.isEmpty());
}

FILMSTASH_APP_TEST_MAIN(TestPrefs)
#include "test_prefs.moc"
