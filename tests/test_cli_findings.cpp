// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool and a doubtful catalogue: one caught half-written, one that is not an XML
// property list, one without a film. Into a folder it is refused unless forced; to standard
// output it is written as ever, with a warning.

#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStringEncoder>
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
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray sample()
{
    return readFile(QStringLiteral(FILMSTASH_SAMPLES "/Filmstash.fsdb/DVD.plist"));
}

// The sample cut in its sixth film's title, as when it is being saved.
QByteArray cutSample()
{
    const QByteArray whole = sample();
    return whole.left(whole.indexOf("Les  Temps") + 5);
}

QByteArray utf16WithBom()
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(sample()));
}

// A folder holding an older site that a refused export must leave as it is.
const QByteArray OlderPage = "older index";

} // namespace

class TestCliFindings : public QObject
{
    Q_OBJECT

private slots:
    void intoFolder_data();
    void intoFolder();
    void toStandardOutput_data();
    void toStandardOutput();
    void longTitleCutInWarnings();
};

void TestCliFindings::intoFolder_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // on standard error, "" for nothing about the catalogue

    const QByteArray cut = cutSample();
    QTest::newRow("whole sample") << sample() << false << 0 << "";
    QTest::newRow("cut short") << cut << false << 1 << "ends inside a record that is never closed";
    QTest::newRow("cut short, forced") << cut << true << 0 << "published all the same (--force)";
    QTest::newRow("binary property list")
        << QByteArray("bplist00\xd1\x01\x02") << false << 1 << "it is a binary property list (0 films read)";
    QTest::newRow("UTF-16 with byte-order mark") << utf16WithBom() << false << 1 << "is UTF-16 text";
    QTest::newRow("empty file") << QByteArray() << false << 1 << "it is an empty file";
    QTest::newRow("empty file, forced") << QByteArray() << true << 0 << "is an empty file";
    QTest::newRow("no film, well-formed end")
        << QByteArray("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n") << false << 0
        << "holds no film";
}

void TestCliFindings::intoFolder()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package + "/Jaquettes"));
    QVERIFY(writeFile(package + "/DVD.plist", catalogue));
    const QString site = dir.filePath("site");
    QVERIFY(QDir().mkpath(site));
    QVERIFY(writeFile(site + "/index.html", OlderPage));

    QStringList arguments{"--output", site, package};
    if (force)
        arguments.prepend("--force");
    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, status);
    const QString err = QString::fromUtf8(run.err);
    if (said.isEmpty()) {
        QVERIFY2(!err.contains("catalogue"), qPrintable(err));
    } else {
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY2(err.contains(package + "/DVD.plist"), qPrintable(err));
    }
    // Hidden entries too: a refused export leaves nothing, not even a lock file.
    const QDir::Filters filters =
        QDir::AllEntries | QDir::NoDotAndDotDot | (status ? QDir::Hidden : QDir::Filters());
    QStringList written = QDir(site).entryList(filters);
    written.sort();
    if (status != 0) {
        // Refused: what was found and what was expected, and the older site untouched.
        QVERIFY2(err.contains("cannot publish") && err.contains("expected a whole XML property list") &&
                     err.contains("--force"),
                 qPrintable(err));
        QCOMPARE(written, QStringList{"index.html"});
        QCOMPARE(readFile(site + "/index.html"), OlderPage);
    } else {
        QCOMPARE(written, (QStringList{"Jaquettes", "index.html", "indexL.html", "mef_films.css"}));
        QVERIFY(readFile(site + "/index.html") != OlderPage);
    }
}

void TestCliFindings::toStandardOutput_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("said");
    QTest::newRow("whole sample") << sample() << "";
    QTest::newRow("cut short") << cutSample()
                               << "the file looks cut short; expected a whole XML property list";
    QTest::newRow("binary property list") << QByteArray("bplist00") << "is a binary property list";
    QTest::newRow("empty file") << QByteArray() << "is an empty file";
}

// The page is written exactly as a forced publication writes it, and the finding is a warning.
void TestCliFindings::toStandardOutput()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package + "/Jaquettes"));
    QVERIFY(writeFile(package + "/DVD.plist", catalogue));

    const Run page = runTool({"--page", "list", package});
    QCOMPARE(page.exitCode, 0);
    const QString err = QString::fromUtf8(page.err);
    if (said.isEmpty())
        QVERIFY2(!err.contains("catalogue"), qPrintable(err));
    else
        QVERIFY2(err.contains("warning: the catalogue " + package + "/DVD.plist ") && err.contains(said),
                 qPrintable(err));

    const QString site = dir.filePath("site");
    QCOMPARE(runTool({"--force", "--output", site, package}).exitCode, 0);
    QCOMPARE(page.out, readFile(site + "/indexL.html"));
}

// A title named in a warning is cut to 80 characters, however long it is.
void TestCliFindings::longTitleCutInWarnings()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package + "/Jaquettes"));
    const QByteArray title = QByteArray("Long ").repeated(200'000);
    QVERIFY(
        writeFile(package + "/DVD.plist",
                  "<?xml version=\"1.0\"?><plist><array><dict><key>Titre</key><string>" + title +
                      "</string><key>Jaquette</key><string>Amissing.jpg</string></dict></array></plist>"));
    const Run run = runTool({"--page", "table", package});
    QCOMPARE(run.exitCode, 0);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains("1 film has no cover file"), qPrintable(err.left(300)));
    QVERIFY2(err.contains('"' + QString::fromUtf8(title.left(79)) + QStringLiteral("\u2026\"")),
             qPrintable(err.left(300)));
    QVERIFY2(err.size() < 400, qPrintable(QString::number(err.size())));
}

QTEST_GUILESS_MAIN(TestCliFindings)
#include "test_cli_findings.moc"
