// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing covers made into thumbnails where the window makes them (a graphical application): an
// inert drawing is drawn, one that would run a script or fetch something from the disk or the
// web is refused, so that no picture from outside the package reaches the gallery.

#include "GalleryImages.h"
#include "TestFiles.h"
#include "gallery/GalleryThumbnails.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestGalleryDrawings : public QObject
{
    Q_OBJECT

private slots:
    void drawings_data();
    void drawings();
};

void TestGalleryDrawings::drawings_data()
{
    QTest::addColumn<QByteArray>("content"); // inside the drawing; SECRET is a picture beside the covers
    QTest::addColumn<bool>("made");
    QTest::newRow("inert") << QByteArray("<rect width='300' height='400' fill='red'/>") << true;
    QTest::newRow("script") << QByteArray("<script>alert(1)</script><rect width='300' height='400'/>")
                            << false;
    QTest::newRow("picture from the disk")
        << QByteArray("<image href='SECRET' width='300' height='400'/>") << false;
    QTest::newRow("picture from the web")
        << QByteArray("<image xlink:href='https://x.test/p.png' width='300' height='400'/>") << false;
}

void TestGalleryDrawings::drawings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, made);
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    QVERIFY(writeFile(secret, encoded(halves(QSize(300, 400)), "PNG")));
    content.replace("SECRET", QFile::encodeName(secret));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Jaquettes"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Jaquettes/cover.svg")),
                      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='300' height='400'>" +
                          content + "</svg>"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("thumbs"))));
    const ThumbOutcome outcome =
        MakeThumbnail({dir.filePath(QStringLiteral("Jaquettes")), QStringLiteral("cover.svg"),
                       dir.filePath(QStringLiteral("thumbs"))});
    QCOMPARE(outcome.ok, made);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files).isEmpty(), !made);
    if (!made)
        QVERIFY2(outcome.error.contains(QStringLiteral("a drawing holding")), qPrintable(outcome.error));
}

// A graphical application, as the window is: only there are drawings drawn.
QTEST_MAIN(TestGalleryDrawings)
#include "test_gallery_drawings.moc"
