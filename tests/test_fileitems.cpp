// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/FileHelpers.h"
#include "core/common/FileItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Colon paths, links and packages on a small tree made for each test program run:
//   Films/                      Films/Filmstash.fsdb/DVD.plist   Films/notes.txt
//   Films/COPIE.FSDB/           Mes films été 🎬/liste à voir.txt   x.fsdb (a file)
//   lienFilms -> Films          lienNotes -> Films/notes.txt
//   cassé -> absent (dangling)  boucle -> boucle (itself)
//   Films: 2024/Filmstash.fsdb/  x:y/Filmstash.fsdb/  x/y/Filmstash.fsdb/
class TestFileItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void usable_data();
    void usable();
    void colonPath_data();
    void colonPath();
    void colonPathOfRootAndMissing();
    void roundTrip_data();
    void roundTrip();
    void itemFromColonPath_data();
    void itemFromColonPath();
    void savedPath_data();
    void savedPath();
    void packages_data();
    void packages();
    void fileValueOnlyForKnownKeys();
    void childNames_data();
    void childNames();

private:
    // Joins a relative name onto the canonical root with "/", so "Films" gives m_root + "/Films".
    // An empty name would leave a trailing slash, which is why itemFor maps "" to m_root itself.
    QString at(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    // "@" in a row stands for the colon path of the tree's root folder, without its ":".
    QString colon(const QString& text) const
    {
        QString prefix = m_root;
        prefix.replace(QLatin1Char('/'), QLatin1Char(':'));
        // Example: with m_root "/tmp/abc", prefix is ":tmp:abc" and "@:Films:" becomes
        // "/:tmp:abc:Films:", where the leading "/" is the volume. Text without "@", such as
        // "Macintosh HD:Users:", passes through unchanged.
        return QString(text).replace(QLatin1Char('@'), QLatin1Char('/') + prefix);
    }
    std::optional<FileItem> itemFor(const QString& relative) const
    {
        if (relative == QLatin1String("<none>"))
            return std::nullopt;
        return FileItem(relative.isEmpty() ? m_root : at(relative));
    }

    // The temporary folder and the tree in it last as long as the test object. m_root holds its
    // canonical path, with links resolved, and every expected path is built from it.
    QTemporaryDir m_dir;
    QString m_root;
};

void TestFileItems::initTestCase()
{
    // A failing QVERIFY in initTestCase stops the whole run, so no data row is checked against a
    // half-built tree.
    QVERIFY(m_dir.isValid());
    m_root = QDir(m_dir.path()).canonicalPath();
    QDir root(m_root);
    // mkpath also creates each missing parent, so "Films/Filmstash.fsdb" makes "Films" too. The
    // folders whose names hold ":" sit beside "x/y" so that the name "x:y" and the nested folders
    // x then y can be told apart.
    for (const char* folder : {"Films/Filmstash.fsdb", "Films/COPIE.FSDB", "Mes films été 🎬",
                               "Films: 2024/Filmstash.fsdb", "x:y/Filmstash.fsdb", "x/y/Filmstash.fsdb"})
        QVERIFY(root.mkpath(QString::fromUtf8(folder)));
    // Each file gets one byte so it exists as a regular file. "x.fsdb" is a file with the package
    // suffix, used to show that the suffix alone does not make a package.
    for (const char* file : {"Films/Filmstash.fsdb/DVD.plist", "Films/notes.txt",
                             "Mes films été 🎬/liste à voir.txt", "x.fsdb"}) {
        QFile f(at(QString::fromUtf8(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // QFile::link makes the second path a link to the first. Links are made after their targets,
    // except "cassé", whose target is never created, and "boucle", which points at itself.
    QVERIFY(QFile::link(at("Films"), at("lienFilms")));
    QVERIFY(QFile::link(at("Films/notes.txt"), at("lienNotes")));
    QVERIFY(QFile::link(at("absent"), at(QStringLiteral("cassé"))));
    QVERIFY(QFile::link(at("boucle"), at("boucle")));
}

void TestFileItems::usable_data()
{
    QTest::addColumn<QString>("item");
    // One expectation for isUsable with link targets checked, one for without.
    QTest::addColumn<bool>("checkingLinks");
    QTest::addColumn<bool>("notChecking");

    // clang-format off
    QTest::newRow("no item")             << "<none>"           << false << false;
    QTest::newRow("plain file")          << "Films/notes.txt"  << true  << true;
    QTest::newRow("plain folder")        << "Films"            << true  << true;
    QTest::newRow("package")             << "Films/Filmstash.fsdb" << true << true;
    QTest::newRow("missing item")        << "Films/absent.txt" << false << false;
    QTest::newRow("link to a folder")    << "lienFilms"        << true  << true;
    QTest::newRow("link to a file")      << "lienNotes"        << true  << true;
    // A dangling or self-pointing link counts as usable only when links are not checked, because
    // the link entry itself is there even though its target can't be reached.
    QTest::newRow("dangling link")       << "cassé"            << false << true;
    QTest::newRow("link to itself")      << "boucle"           << false << true;
    // clang-format on
}

void TestFileItems::usable()
{
    QFETCH(QString, item);
    QFETCH(bool, checkingLinks);
    QFETCH(bool, notChecking);
    QCOMPARE(FileHelpers::isUsable(itemFor(item), true), checkingLinks);
    QCOMPARE(FileHelpers::isUsable(itemFor(item), false), notChecking);
}

void TestFileItems::colonPath_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("folder ends with colon")  << "Films"                << "@:Films:";
    QTest::newRow("file ends with its name") << "Films/notes.txt"      << "@:Films:notes.txt";
    QTest::newRow("package ends with colon") << "Films/Filmstash.fsdb" << "@:Films:Filmstash.fsdb:";
    QTest::newRow("blanks, accents, emoji")  << "Mes films été 🎬/liste à voir.txt"
                                             << "@:Mes films été 🎬:liste à voir.txt";
    QTest::newRow("link to a folder")        << "lienFilms"            << "@:lienFilms:";
    // A dangling link has no folder behind it, so it ends without a colon; a link to a folder ends
    // with one, like the folder.
    QTest::newRow("dangling link")           << "cassé"                << "@:cassé";
    // clang-format on
}

void TestFileItems::colonPath()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(FileHelpers::colonPath(*itemFor(item)), colon(expected));
}

void TestFileItems::colonPathOfRootAndMissing()
{
    // The filesystem root alone becomes "/" plus one colon, the form the "volume and one colon"
    // row reads back.
    QCOMPARE(FileHelpers::colonPath(FileItem("/")), QStringLiteral("/:"));
    // An item that does not exist is no folder, whatever its name.
    QCOMPARE(FileHelpers::colonPath(FileItem(at("Films/Nouveau.fsdb"))), colon("@:Films:Nouveau.fsdb"));
}

void TestFileItems::roundTrip_data()
{
    QTest::addColumn<QString>("item");

    for (const char* item :
         {"", "Films", "Films/notes.txt", "Films/Filmstash.fsdb", "Films/Filmstash.fsdb/DVD.plist",
          "Films/COPIE.FSDB", "Mes films été 🎬", "Mes films été 🎬/liste à voir.txt", "x.fsdb", "lienFilms",
          "lienNotes", "cassé", "boucle"})
        QTest::newRow(*item ? item : "tree root") << QString::fromUtf8(item);
}

void TestFileItems::roundTrip()
{
    QFETCH(QString, item);
    const FileItem original = *itemFor(item);
    const std::optional<FileItem> back =
        FileHelpers::itemFromColonPath(FileHelpers::colonPath(original), true);
    QVERIFY(back);
    QCOMPARE(back->path(), original.path());
}

void TestFileItems::itemFromColonPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("keepLink");
    QTest::addColumn<QString>("expected"); // relative to the tree, "<none>", or "/" for the root
    QTest::addColumn<bool>("exists");

    // clang-format off
    QTest::newRow("empty text")              << ""                    << true  << "<none>" << false;
    QTest::newRow("no colon")                << "Films"               << true  << "<none>" << false;
    QTest::newRow("lone volume, no colon")   << "/"                   << true  << "<none>" << false;
    QTest::newRow("begins with colon")       << ":tmp:Films"          << true  << "<none>" << false;
    QTest::newRow("unknown volume")          << "Macintosh HD:Users:" << true  << "<none>" << false;
    QTest::newRow("volume and one colon")    << "/:"                  << true  << "/"      << true;
    QTest::newRow("folder with colon")       << "@:Films:"            << true  << "Films"  << true;
    QTest::newRow("folder without colon")    << "@:Films"             << true  << "Films"  << true;
    // Empty elements, "." and ".." are refused rather than normalised, so a colon path cannot step
    // outside the folders it names.
    QTest::newRow("empty middle element")    << "@:Films::notes.txt"  << true  << "<none>" << false;
    QTest::newRow("empty last element")      << "@:Films::"           << true  << "<none>" << false;
    // Only the last element may be absent: the item comes back but does not exist. An absent
    // middle element gives no item.
    QTest::newRow("missing last element")    << "@:Films:absent.txt"  << true  << "Films/absent.txt" << false;
    QTest::newRow("missing middle element")  << "@:absent:notes.txt"  << true  << "<none>" << false;
    QTest::newRow("parent element")          << "@:Films:..:x.fsdb"   << true  << "<none>" << false;
    QTest::newRow("parent as last element")  << "@:Films:..:"         << true  << "<none>" << false;
    QTest::newRow("current element")         << "@:.:Films:"          << true  << "<none>" << false;
    QTest::newRow("kept link")               << "@:lienFilms:"        << true  << "lienFilms" << true;
    // With keepLink false a link in last place is replaced by its target, but a link in the middle
    // stays in the path, as the next row shows.
    QTest::newRow("followed link")           << "@:lienFilms:"        << false << "Films"  << true;
    QTest::newRow("link as middle element")  << "@:lienFilms:notes.txt" << false << "lienFilms/notes.txt" << true;
    // A link that can't be followed comes back as the link, and these rows expect exists() to be
    // true for it.
    QTest::newRow("dangling link, followed") << "@:cassé"             << false << "cassé"  << true;
    QTest::newRow("self link, followed")     << "@:boucle"            << false << "boucle" << true;
    // clang-format on
}

void TestFileItems::itemFromColonPath()
{
    QFETCH(QString, path);
    QFETCH(bool, keepLink);
    QFETCH(QString, expected);
    QFETCH(bool, exists);

    const std::optional<FileItem> item = FileHelpers::itemFromColonPath(colon(path), keepLink);
    if (expected == QLatin1String("<none>")) {
        // When an item comes back where none was expected, its path is printed with the failure.
        QVERIFY2(!item, qPrintable(item ? item->path() : QString()));
        return;
    }
    QVERIFY(item);
    // The root "/" lies outside the tree, so it is compared as written rather than through at().
    QCOMPARE(item->path(), expected == QLatin1String("/") ? expected : at(expected));
    QCOMPARE(item->exists(), exists);
}

void TestFileItems::savedPath_data()
{
    QTest::addColumn<QString>("text"); // "#" stands for the tree's root folder
    QTest::addColumn<bool>("keepLink");
    QTest::addColumn<QString>("expected"); // relative to the tree, or "<none>"

    // clang-format off
    QTest::newRow("empty text")                 << ""                               << false << "<none>";
    // A colon inside a name stays part of that name in an ordinary path, so "x:y" is one folder,
    // not x then y.
    QTest::newRow("ordinary path")              << "#/Films/Filmstash.fsdb"         << false << "Films/Filmstash.fsdb";
    QTest::newRow("colon and blank in a name")  << "#/Films: 2024/Filmstash.fsdb"   << false << "Films: 2024/Filmstash.fsdb";
    QTest::newRow("colon, not another folder")  << "#/x:y/Filmstash.fsdb"           << false << "x:y/Filmstash.fsdb";
    QTest::newRow("missing package")            << "#/Films/Nouveau.fsdb"           << false << "Films/Nouveau.fsdb";
    QTest::newRow("link kept")                  << "#/lienFilms"                    << true  << "lienFilms";
    QTest::newRow("link followed")              << "#/lienFilms"                    << false << "Films";
    // Text in the colon form is still read, with or without the final colon, and an absent last
    // element still gives its item.
    QTest::newRow("earlier colon path")         << "@:Films:Filmstash.fsdb"         << false << "Films/Filmstash.fsdb";
    QTest::newRow("earlier, with final colon")  << "@:Films:Filmstash.fsdb:"        << false << "Films/Filmstash.fsdb";
    QTest::newRow("earlier, missing package")   << "@:Films:Nouveau.fsdb"           << false << "Films/Nouveau.fsdb";
    QTest::newRow("earlier, unknown volume")    << "Macintosh HD:Films:"            << false << "<none>";
    // clang-format on
}

// The preferences keep the ordinary path, so names holding ":" come back as they were; a colon
// path that an earlier version wrote is still understood.
void TestFileItems::savedPath()
{
    QFETCH(QString, text);
    QFETCH(bool, keepLink);
    QFETCH(QString, expected);

    const std::optional<FileItem> item =
        FileHelpers::itemFromSavedPath(colon(text.replace(QLatin1Char('#'), m_root)), keepLink);
    if (expected == QLatin1String("<none>")) {
        QVERIFY2(!item, qPrintable(item ? item->path() : QString()));
        return;
    }
    QVERIFY(item);
    QCOMPARE(item->path(), at(expected));
    // Every .fsdb row, the absent package included, must also survive savedPath followed by
    // itemFromSavedPath with links kept.
    if (expected.endsWith(QLatin1String(".fsdb")))
        QCOMPARE(FileHelpers::itemFromSavedPath(FileHelpers::savedPath(*item), true), item);
}

void TestFileItems::packages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("package");
    QTest::addColumn<bool>("plainFolder");

    // clang-format off
    QTest::newRow("catalogue package")  << "Films/Filmstash.fsdb" << true  << false;
    QTest::newRow("upper-case suffix")  << "Films/COPIE.FSDB"     << true  << false;
    QTest::newRow("ordinary folder")    << "Films"                << false << true;
    QTest::newRow("file")               << "Films/notes.txt"      << false << false;
    QTest::newRow("file with suffix")   << "x.fsdb"               << false << false;
    QTest::newRow("missing package")    << "Films/Absent.fsdb"    << false << false;
    QTest::newRow("link to a folder")   << "lienFilms"            << false << true;
    // clang-format on
}

void TestFileItems::packages()
{
    QFETCH(QString, item);
    QFETCH(bool, package);
    QFETCH(bool, plainFolder);
    QCOMPARE(FileHelpers::isPackage(*itemFor(item)), package);
    QCOMPARE(FileHelpers::isPlainFolder(*itemFor(item)), plainFolder);
}

void TestFileItems::fileValueOnlyForKnownKeys()
{
    // value starts as true so the test can see that a refused key leaves it invalid rather than
    // untouched.
    QVariant value = true;
    // The key name is not accepted, so the call fails even though the item is a real package.
    QVERIFY(
        !FileHelpers::readResourceValue(FileItem(at("Films/Filmstash.fsdb")), "NSURLIsDirectoryKey", value));
    QVERIFY(!value.isValid());
    // A known key succeeds, and an ordinary folder reads as not a package.
    QVERIFY(FileHelpers::readResourceValue(FileItem(at("Films")), "NSURLIsPackageKey", value));
    QCOMPARE(value, QVariant(false));
}

void TestFileItems::childNames_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("given");

    // clang-format off
    QTest::newRow("existing child")  << "Films"           << "notes.txt" << true;
    QTest::newRow("missing child")   << "Films"           << "absent"    << true;
    QTest::newRow("dot dot")         << "Films"           << ".."        << false;
    QTest::newRow("dot")             << "Films"           << "."         << false;
    QTest::newRow("slash in name")   << "Films"           << "a/b"       << false;
    QTest::newRow("child of a file") << "Films/notes.txt" << "x"         << false;
    QTest::newRow("missing parent")  << "absent"          << "x"         << false;
    // clang-format on
}

void TestFileItems::childNames()
{
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(bool, given);
    const std::optional<FileItem> child = itemFor(parent)->child(name);
    QCOMPARE(bool(child), given);
    if (child)
        QCOMPARE(child->path(), at(parent + QLatin1Char('/') + name));
}

QTEST_GUILESS_MAIN(TestFileItems)
#include "test_fileitems.moc"
