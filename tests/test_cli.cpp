// filmstashhtml-export run as a separate process on a small catalogue.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A package with two films and their two covers, in a fresh temporary folder.
class Fixture
{
public:
    Fixture()
    {
        package = dir.filePath("Filmstash.fsdb");
        QDir().mkpath(QDir(package).filePath("Jaquettes"));
        writeFile(QDir(package).filePath("DVD.plist"),
                  "<plist><array>\n"
                  "<dict><key>Titre</key><string>Le Cercle rouge</string><key>Jaquette</key>"
                  "<string>A0001.jpg</string><key>Media</key><string>DVD</string><key>Duree</key>"
                  "<integer>140</integer></dict>\n"
                  "<dict><key>Titre</key><string>Tom \"&amp;\" Jerry</string><key>Jaquette</key>"
                  "<string>A0002.jpg</string></dict>\n"
                  "</array></plist>\n");
        writeFile(cover("0001.jpg"), "first cover");
        writeFile(cover("0002.jpg"), "second cover");
    }
    QString cover(const QString& name) const { return QDir(package).filePath("Jaquettes/" + name); }

    QTemporaryDir dir;
    QString package;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void pagesOnStandardOutput();
    void optionsReachThePages();
    void exportToFolder();
    void exportReplacesAnOlderCopyOfTheCovers();
    void exportIntoThePackageKeepsItsCovers();
    void exportNeverRemovesTheCatalogue();
    void exitCodes_data();
    void exitCodes();
};

void TestCli::pagesOnStandardOutput()
{
    Fixture f;
    const Run table = runTool({f.package});
    QCOMPARE(table.exitCode, 0);
    QVERIFY(table.out.startsWith("<!DOCTYPE html PUBLIC"));
    QVERIFY(!table.out.contains('\n'));
    QVERIFY(table.out.contains("<title>My Movies list</title>\r"));
    QVERIFY(table.out.contains("<a href=\"indexL.html\" target=\"_top\">Tableau &rarr; Liste</a>"));
    QVERIFY(table.out.contains("Nombres de films : 2&nbsp;"));
    QVERIFY(table.out.contains(
        "<a href=\"http://www.google.com/search?q=Le+Cercle+rouge\" title=\"Le Cercle rouge "
        "(DVD, 140 mn)\" target=\"_blank\"><img src=\"Jaquettes/0001.jpg\" alt=\"Jaquet\" /></a>\r"));
    QCOMPARE(runTool({"--page", "table", QDir(f.package).filePath("DVD.plist")}).out, table.out);

    const Run list = runTool({"--page", "list", f.package});
    QCOMPARE(list.exitCode, 0);
    QVERIFY(list.out.contains(
        "<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;Tom \"&amp;\" Jerry</td>\r"));

    const Run css = runTool({"--page", "css", f.package});
    QCOMPARE(css.exitCode, 0);
    QVERIFY(css.out.endsWith("}\n\t"));
    QCOMPARE(css.out.count('\n'), 53);
}

void TestCli::optionsReachThePages()
{
    Fixture f;
    const Run run = runTool({"--title", "Ma vidéothèque", "--search-prefix",
                             "https://x.test/?q=", "--replace", "%20", f.package});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("<title>Ma vidéothèque</title>\r"));
    QVERIFY(run.out.contains("<a href=\"https://x.test/?q=Le%20Cercle%20rouge\""));
}

void TestCli::exportToFolder()
{
    Fixture f;
    const QString out = f.dir.filePath("site/new");
    const Run run = runTool({"--output", out, f.package});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out + "/index.html"), runTool({f.package}).out);
    QCOMPARE(readFile(out + "/indexL.html"), runTool({"--page", "list", f.package}).out);
    QCOMPARE(readFile(out + "/mef_films.css"), runTool({"--page", "css", f.package}).out);
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QCOMPARE(readFile(out + "/Jaquettes/0002.jpg"), QByteArray("second cover"));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);

    const QString bare = f.dir.filePath("bare");
    QCOMPARE(runTool({"--output", bare, "--no-covers", f.package}).exitCode, 0);
    QVERIFY(QFile::exists(bare + "/index.html"));
    QVERIFY(!QFile::exists(bare + "/Jaquettes"));
}

void TestCli::exportReplacesAnOlderCopyOfTheCovers()
{
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    QVERIFY(writeFile(out + "/Jaquettes/stale.jpg", "old"));
    // A link where a cover will be written must not lead the copy outside the folder.
    const QString outside = f.dir.filePath("precious.txt");
    QVERIFY(writeFile(outside, "keep me"));
    QVERIFY(QFile::link(outside, out + "/index.html"));

    QCOMPARE(runTool({"--output", out, f.package}).exitCode, 0);
    QVERIFY(!QFile::exists(out + "/Jaquettes/stale.jpg"));
    QCOMPARE(readFile(out + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QCOMPARE(readFile(outside), QByteArray("keep me"));
    QVERIFY(!QFileInfo(out + "/index.html").isSymLink());
}

void TestCli::exportIntoThePackageKeepsItsCovers()
{
    Fixture f;
    QCOMPARE(runTool({"--output", f.package, f.package}).exitCode, 0);
    QCOMPARE(readFile(f.cover("0001.jpg")), QByteArray("first cover"));
    QCOMPARE(readFile(f.cover("0002.jpg")), QByteArray("second cover"));
    QVERIFY(QFile::exists(f.package + "/index.html"));
    QVERIFY(QFile::exists(f.package + "/DVD.plist"));
}

void TestCli::exportNeverRemovesTheCatalogue()
{
    // The catalogue lies inside the folder that an export would replace.
    Fixture f;
    const QString out = f.dir.filePath("out");
    QVERIFY(QDir().mkpath(out + "/Jaquettes"));
    const QString package = out + "/Jaquettes/Filmstash.fsdb";
    QVERIFY(QDir().rename(f.package, package));
    const Run run = runTool({"--output", out, package});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("Jaquettes"), run.err.constData());
    QCOMPARE(readFile(package + "/Jaquettes/0001.jpg"), QByteArray("first cover"));
    QVERIFY(QFile::exists(package + "/DVD.plist"));
}

void TestCli::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "";
    QTest::newRow("no catalogue") << QStringList{} << 2 << "no catalogue";
    QTest::newRow("two catalogues") << QStringList{"PACKAGE", "PACKAGE"} << 2 << "one catalogue";
    QTest::newRow("unknown page") << QStringList{"--page", "pdf", "PACKAGE"} << 2 << "pdf";
    QTest::newRow("unknown option") << QStringList{"--colour", "PACKAGE"} << 2 << "colour";
    QTest::newRow("page and output") << QStringList{"--page", "css", "--output", "OUT", "PACKAGE"} << 2
                                     << "--page";
    QTest::newRow("missing catalogue") << QStringList{"NOWHERE"} << 1 << "NOWHERE";
    QTest::newRow("catalogue file is a folder") << QStringList{"PLISTDIR"} << 1 << "DVD.plist";
    QTest::newRow("output is a file") << QStringList{"--output", "FILE", "PACKAGE"} << 3 << "FILE";
}

void TestCli::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, inMessage);
    Fixture f;
    QVERIFY(writeFile(f.dir.filePath("FILE"), "x"));
    QVERIFY(QDir().mkpath(f.dir.filePath("PLISTDIR/DVD.plist")));
    for (QString& argument : arguments) {
        if (argument == "PACKAGE")
            argument = f.package;
        else if (argument.isUpper())
            argument = f.dir.filePath(argument);
    }
    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0)
        QVERIFY(!run.out.isEmpty());
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(inMessage), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
