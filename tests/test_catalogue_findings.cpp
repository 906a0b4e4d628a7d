// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader tells of a catalogue file besides its films: a file cut short, one that is
// not an XML property list, one with no film. The films themselves are read as before.

#include "core/catalogue/CatalogueParser.h"

#include <QFile>
#include <QStringDecoder>
#include <QtTest>

namespace
{

QByteArray sample()
{
    // FILMSTASH_SAMPLES names the folder of sample catalogues; a missing file gives an empty
    // array, which the endsWith check in findings_data catches.
    QFile file(QStringLiteral(FILMSTASH_SAMPLES "/Filmstash.fsdb/DVD.plist"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample cut right before, or `offset` bytes into, the first occurrence of needle after
// the nth one (n counts from 0), or from its last occurrence when n is -1.
QByteArray cutAt(const QByteArray& text, const QByteArray& needle, int n, int offset)
{
    // With n = 5 and "</string>" the loop steps from the first match five times to the sixth, then
    // keeps offset bytes of it; n = -1 starts at the last match and skips the loop.
    qsizetype at = n < 0 ? text.lastIndexOf(needle) : text.indexOf(needle);
    for (int i = 0; i < n && at >= 0; ++i)
        at = text.indexOf(needle, at + 1);
    // A needle that is not there gives a text the row will not pass, so a changed sample does not
    // go unnoticed.
    return at < 0 ? QByteArray("needle not found") : text.left(at + offset);
}

QByteArray utf16(const QByteArray& utf8, bool bigEndian, bool withBom)
{
    // The UTF-8 sample is decoded once and encoded again in the chosen byte order, with or without
    // a byte-order mark.
    const QString text = QString::fromUtf8(utf8);
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           withBom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// A whole, well-formed plist whose array holds no record: the kind stays XmlPropertyList, but the
// description tells it holds no film.
const QByteArray EmptyPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                              "\"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/"
                              "PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<array/>\n</plist>\n";

} // namespace

class TestCatalogueFindings : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void readingIsUnchanged();
    void stoppedRunTellsNothing();
    void titleForMessage_data();
    void titleForMessage();
};

void TestCatalogueFindings::findings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("unclosed");
    QTest::addColumn<bool>("missingEnd");
    QTest::addColumn<bool>("flagged");
    // An empty piece means the description itself must be empty, which findings checks.
    QTest::addColumn<QString>("said"); // a piece of the description

    const QByteArray whole = sample();
    // The cut rows below rely on the sample ending in its own close tag.
    QVERIFY(whole.endsWith("</plist>\n"));
    const int xml = int(CatalogueKind::XmlPropertyList);
    QTest::newRow("the whole sample") << whole << xml << false << false << false << "";
    // Blanks, a comment and a processing instruction after the close tag do not count as a missing
    // end.
    QTest::newRow("whole, blanks after the end") << whole + "\r\n\t \n"
                                                 << xml << false << false << false << "";
    QTest::newRow("whole, a comment and an instruction after the end")
        << whole + "<!-- saved -->\n<?done?>\n"
        << xml << false << false << false << "";
    QTest::newRow("empty array") << EmptyPlist << xml << false << false << false << "holds no film";
    QTest::newRow("UTF-8 byte-order mark and blanks first")
        << "\xEF\xBB\xBF\n  " + whole << xml << false << false << false << "";
    // A plist element is enough without a declaration, and its close tag is found in any letter
    // case.
    QTest::newRow("no declaration, plist element")
        << QByteArray("<plist version=\"1.0\"><array><dict></dict></array></PLIST>") << xml << false << false
        << false << "";

    // Cut as when the catalogue application is saving it: every cut is flagged.
    const struct {
        const char* name;
        const char* needle;
        int n;
        int offset;
        bool unclosed;
    } cuts[] = {
        {"cut in the XML declaration", "<?xml", 0, 10, false},
        {"cut after <array>", "<array>", 0, 8, false},
        {"cut in the first key", "<key>Numero", 0, 7, true},
        {"cut in a title", "Nosferatu", 0, 4, true},
        {"cut in a closing string tag", "</string>", 5, 5, true},
        {"cut in a nested dictionary", "Premier r", 0, 8, true},
        {"cut after a nested dictionary closes", "</dict>\n\t\t<key>Jaquette", 0, 7, true},
        {"cut between two records", "\n\t<dict>", 4, 1, false},
        {"cut in the last record's closing tag", "</dict>", -1, 3, true},
        {"cut before </plist>", "</plist>", 0, 0, false},
        {"cut in </plist>", "</plist>", 0, 5, false},
    };
    // Every cut sets missingEnd and flagged; unclosed is set only when the cut falls inside a dict
    // record, and "cut between two records" keeps just the newline before the fifth record.
    for (const auto& cut : cuts) {
        QTest::newRow(cut.name) << cutAt(whole, cut.needle, cut.n, cut.offset) << xml << cut.unclosed << true
                                << true << "</plist>";
    }
    QTest::newRow("closed records, no </plist> after the last")
        << QByteArray("<?xml version=\"1.0\"?><plist><array><dict></dict>") << xml << false << true << true
        << "ends without its closing </plist>";
    // A close tag inside a comment does not count as the end.
    QTest::newRow("a comment after the last record, no </plist>")
        << QByteArray("<plist><array><dict></dict><!-- </plist> -->") << xml << false << true << true
        << "ends without its closing </plist>";
    // The dict never closes but the close tag is there: only the unclosed flag is set.
    QTest::newRow("unclosed record, </plist> at the end")
        << QByteArray("<plist><array><dict><key>Titre</key></array></plist>") << xml << true << false << true
        << "never closed";

    QTest::newRow("binary property list")
        << QByteArray("bplist00\xd1\x01\x02_\x10\x0fNSObject") << int(CatalogueKind::BinaryPropertyList)
        << false << true << true << "binary property list";
    QTest::newRow("UTF-16 little-endian with BOM")
        << utf16(whole, false, true) << int(CatalogueKind::Utf16WithBom) << false << true << true
        << "UTF-16 text (with a byte-order mark)";
    QTest::newRow("UTF-16 big-endian with BOM")
        << utf16(whole, true, true) << int(CatalogueKind::Utf16WithBom) << false << true << true << "UTF-16";
    QTest::newRow("UTF-16 little-endian without BOM")
        << utf16(whole, false, false) << int(CatalogueKind::Utf16WithoutBom) << false << true << true
        << "UTF-16 text (without a byte-order mark)";
    QTest::newRow("UTF-16 big-endian without BOM")
        << utf16(whole, true, false) << int(CatalogueKind::Utf16WithoutBom) << false << true << true
        << "UTF-16";
    // An empty or blank-only file is its own kind and is flagged with the count of films read.
    QTest::newRow("empty file") << QByteArray() << int(CatalogueKind::Empty) << false << true << true
                                << "is an empty file (0 films read)";
    QTest::newRow("blanks only") << QByteArray(" \n\t\r\n") << int(CatalogueKind::Empty) << false << true
                                 << true << "empty";
    QTest::newRow("a web page") << QByteArray("<!DOCTYPE html><html><body><dict></dict></body></html>")
                                << int(CatalogueKind::Other) << false << true << true
                                << "does not look like an XML property list";
    // The plist element begins at byte 2000, past the first kilobyte, so the kind is Other
    // although the end tag is found.
    QTest::newRow("plist element beyond the first kilobyte")
        << QByteArray(2000, 'x') + "<plist><array/></plist>" << int(CatalogueKind::Other) << false << false
        << true << "(0 films read)";
    // The element name must stop after plist, so plistx is not taken for one.
    QTest::newRow("a longer element name is no plist")
        << QByteArray("<plistx><array/></plist>") << int(CatalogueKind::Other) << false << false << true
        << "no XML declaration";
}

void TestCatalogueFindings::findings()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(bool, unclosed);
    QFETCH(bool, missingEnd);
    QFETCH(bool, flagged);
    QFETCH(QString, said);
    FilmList films;
    QVERIFY(ParseCatalogueText(text, films));
    const CatalogueFindings& found = films.findings;
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(found.unclosedRecord, unclosed);
    QCOMPARE(found.missingPlistEnd, missingEnd);
    QCOMPARE(found.flagged(), flagged);
    // The findings carry the same film count as the list.
    QCOMPARE(found.films, qint64(films.filmCount));
    const QString description = found.description();
    QVERIFY2(description.contains(said), qPrintable(description));
    QCOMPARE(description.isEmpty(), said.isEmpty());
    // The description must fit on one line, and a flagged one must mention films.
    QVERIFY(!description.contains(u'\n'));
    if (flagged)
        QVERIFY2(description.contains(QStringLiteral("film")), qPrintable(description));
}

// The findings change nothing of what is read: a cut catalogue still gives its whole records,
// and the last, unclosed one as an empty film, as before.
void TestCatalogueFindings::readingIsUnchanged()
{
    const QByteArray whole = sample();
    FilmList all;
    QVERIFY(ParseCatalogueText(whole, all));
    // Cutting 4 bytes into the first "Nosferatu" leaves the first record whole and the second
    // unclosed, which comes out as an empty film.
    QCOMPARE(all.filmCount, 12);
    FilmList cut;
    QVERIFY(ParseCatalogueText(cutAt(whole, "Nosferatu", 0, 4), cut));
    QCOMPARE(cut.filmCount, 2);
    QCOMPARE(cut.titles, (QStringList{all.titles.first(), QString()}));
    QCOMPARE(cut.findings.films, 2);
}

void TestCatalogueFindings::stoppedRunTellsNothing()
{
    StopFlag stop(true);
    FilmList films;
    // A stopped run leaves the findings at NotRead rather than telling of the text it did read.
    QVERIFY(!ParseCatalogueText(QByteArray("<dict></dict><dict>"), films, nullptr, &stop));
    QCOMPARE(int(films.findings.kind), int(CatalogueKind::NotRead));
    QVERIFY(ParseCatalogueText(QByteArray("bplist00"), films));
    QVERIFY(films.findings.flagged());
    // Reusing the list after a flagged run: clear() brings the findings back to NotRead,
    // unflagged, with no description.
    films.clear();
    QCOMPARE(int(films.findings.kind), int(CatalogueKind::NotRead));
    QVERIFY(!films.findings.flagged());
    QVERIFY(films.findings.description().isEmpty());
}

void TestCatalogueFindings::titleForMessage_data()
{
    // TitleForMessage keeps a title of up to 80 characters; a longer one becomes its first 79 and
    // an ellipsis, 80 in all.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    const QString emoji = QStringLiteral("\U0001F3AC");
    QTest::newRow("short") << "Metropolis"
                           << "Metropolis";
    QTest::newRow("80 characters kept") << QString(80, u'a') << QString(80, u'a');
    QTest::newRow("81 cut to 79 and the ellipsis") << QString(81, u'a') << QString(79, u'a') + u'\u2026';
    // A 100-million-unit title gives the same 80-character result.
    QTest::newRow("100 MB cut") << QString(100'000'000, u'b') << QString(79, u'b') + u'\u2026';
    // Each emoji is a surrogate pair and counts as one character, so 80 of them are kept whole and
    // 81 become 79 and the ellipsis, with no pair split.
    QTest::newRow("pairs count as one character") << emoji.repeated(80) << emoji.repeated(80);
    QTest::newRow("a pair is never cut in two") << emoji.repeated(81) << emoji.repeated(79) + u'\u2026';
}

void TestCatalogueFindings::titleForMessage()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(TitleForMessage(title), expected);
}

QTEST_GUILESS_MAIN(TestCatalogueFindings)
#include "test_catalogue_findings.moc"
