// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export's gallery of a catalogue whose covers are drawings: the tool renders
// them into thumbnails as the window does, without a display.

#include "CliRun.h"

#include <QLibraryInfo>
#include <QtTest>

using namespace cli;

class TestCliGallery : public QObject
{
    Q_OBJECT

private slots:
    void drawnCoverGetsItsThumbnail();
};

void TestCliGallery::drawnCoverGetsItsThumbnail()
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats/libqsvg.so"))
        QSKIP("Qt's SVG image plugin (libqt6svg6) is not installed");
    Fixture f;
    writeFile(QDir(f.package).filePath("DVD.plist"),
              "<plist><array>\n"
              "<dict><key>Titre</key><string>Dessin</string><key>Jaquette</key>"
              "<string>A0003.svg</string></dict>\n"
              "</array></plist>\n");
    writeFile(f.cover("0003.svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"420\">"
              "<rect width=\"300\" height=\"420\" fill=\"#205080\"/>"
              "<text x=\"20\" y=\"60\" font-size=\"40\" fill=\"white\">Dessin</text></svg>");
    const QString out = f.dir.filePath("out");
    // As under cron: no desktop session, so no runtime folder.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(environment);
    process.start(FILMSTASH_EXPORT_TOOL, {"--gallery", out, f.package});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Nothing to say: the drawing was made into a thumbnail, and the graphical side stays quiet.
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.isEmpty(), err.constData());
    // One thumbnail, as a JPEG (a WebP twin beside it where Qt writes WebP).
    const QStringList thumbnails = QDir(out + "/thumbs").entryList({"*.jpg"}, QDir::Files);
    QCOMPARE(thumbnails.size(), 1);
    QVERIFY(readFile(out + "/thumbs/" + thumbnails.first()).startsWith("\xFF\xD8"));
}

QTEST_GUILESS_MAIN(TestCliGallery)
#include "test_cli_gallery.moc"
