// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export publishing again into its own folder: a file whose bytes did not change
// keeps its identity (inode and times), so that web servers, mirrors and backups see no change.

#include "CliRun.h"

#include <QtTest>

#include <sys/stat.h>

using namespace cli;

namespace
{

struct Identity {
    qint64 inode = -1;
    qint64 modifiedNs = -1;
    bool operator==(const Identity& o) const { return inode == o.inode && modifiedNs == o.modifiedNs; }
};

struct FileState {
    Identity identity;
    QByteArray bytes;
};

// Every file of the folder but the gallery's thumbnails (a folder of their own, swapped whole).
QMap<QString, FileState> filesOf(const QString& folder)
{
    QMap<QString, FileState> files;
    for (const QString& entry : entriesOf(folder)) {
        if (entry.endsWith('/') || entry.startsWith("thumbs/"))
            continue;
        const QString path = QDir(folder).filePath(entry);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        files.insert(entry, {{qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec},
                             readFile(path)});
    }
    return files;
}

void writeCatalogue(const Fixture& f, const QByteArray& secondTitle)
{
    writeFile(QDir(f.package).filePath("DVD.plist"),
              "<plist><array>\n"
              "<dict><key>Titre</key><string>Le Cercle rouge</string><key>Jaquette</key>"
              "<string>A0001.jpg</string></dict>\n"
              "<dict><key>Titre</key><string>" +
                  secondTitle +
                  "</string><key>Jaquette</key>"
                  "<string>A0002.jpg</string></dict>\n"
                  "</array></plist>\n");
}

} // namespace

class TestCliRepublish : public QObject
{
    Q_OBJECT

private slots:
    void unchangedFilesKeepTheirIdentity_data();
    void unchangedFilesKeepTheirIdentity();
};

void TestCliRepublish::unchangedFilesKeepTheirIdentity_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("changedByTitle");
    QTest::newRow("pages") << "--output" << QStringList{"index.html", "indexL.html"};
    QTest::newRow("gallery") << "--gallery" << QStringList();
}

void TestCliRepublish::unchangedFilesKeepTheirIdentity()
{
    QFETCH(QString, option);
    QFETCH(QStringList, changedByTitle);
    Fixture f;
    writeCatalogue(f, "Le Samouraï");
    const QString out = f.dir.filePath("out");
    const QStringList arguments{option, out, f.package};
    Run run = runTool(arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QMap<QString, FileState> first = filesOf(out);
    QVERIFY(first.contains("index.html"));

    // The same catalogue again: not one file is replaced.
    QThread::msleep(20); // a file rewritten now would have another time, whatever the clock's grain
    run = runTool(arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QMap<QString, FileState> second = filesOf(out);
    QCOMPARE(second.keys(), first.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        QVERIFY2(second.value(it.key()).identity == it.value().identity, qPrintable(it.key()));

    // Another title: exactly the files whose bytes change are replaced.
    writeCatalogue(f, "L'Armée des ombres");
    run = runTool(arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QMap<QString, FileState> third = filesOf(out);
    QStringList replaced;
    for (auto it = third.cbegin(); it != third.cend(); ++it) {
        const FileState before = second.value(it.key());
        const bool bytesChanged = before.bytes != it.value().bytes;
        QVERIFY2(bytesChanged == !(before.identity == it.value().identity), qPrintable(it.key()));
        if (bytesChanged)
            replaced << it.key();
    }
    QVERIFY(!replaced.isEmpty());
    if (!changedByTitle.isEmpty())
        QCOMPARE(replaced, changedByTitle);
}

QTEST_GUILESS_MAIN(TestCliRepublish)
#include "test_cli_republish.moc"
