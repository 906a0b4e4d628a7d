// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue reader: records, keys, clean-up and odd input.

#include "core/catalogue/CatalogueParser.h"
#include "core/catalogue/CatalogueText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

namespace
{

// One record of a property list with the given body.
QByteArray record(const QByteArray& body)
{
    // The body goes between the tags as given, so a row may pass unclosed values, nested records
    // or odd tags straight to the reader.
    return "<dict>\n" + body + "</dict>\n";
}

// Wraps records as a catalogue file holds them; the reader counts only dict records, so the text
// around them yields no film, as the no-dict row of noRecords shows.
QByteArray plist(const QByteArray& records)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n" + records +
           "</array>\n</plist>\n";
}

// Runs the reader with no last-record output and no stop flag and drops its return value, so the
// stop tests call ParseCatalogueText directly.
FilmList parse(const QByteArray& text)
{
    FilmList films;
    ParseCatalogueText(text, films);
    return films;
}

} // namespace

// QtTest runs each slot once per row of its matching _data table; a failed comparison ends only
// that row.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void oneRecord_data();
    void oneRecord();
    void recordsKeepTheirOrder();
    void noRecords_data();
    void noRecords();
    void unclosedLastRecordIsOneEmptyFilm();
    void retPosDictFerme_data();
    void retPosDictFerme();
    void retTextKey_data();
    void retTextKey();
    void epureNom_data();
    void epureNom();
    void titleOfManySpacesInLinearTime();
    void lastRecordIsKept();
    void stopFlagEndsBetweenRecords();
    void stopDuringOneHugeRecord_data();
    void stopDuringOneHugeRecord();
    void invalidUtf8BecomesReplacementCharacter();
    void manyUnclosedRecordsScanInLinearTime();
    void largeInputs_data();
    void largeInputs();
    void loadCatalogueText();
    void loadCatalogueTextFailures_data();
    void loadCatalogueTextFailures();
};

// Each row is one record; the film it gives is title, cover, media, duration.
void TestCatalogue::oneRecord_data()
{
    // Each expected film is four strings in the order title, cover, media, duration; an empty
    // string means the reader left that field blank.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("film");

    // The cover keeps all but its first character: "A0042.jpg" becomes "0042.jpg"; Duree is read
    // from an integer tag as the text "140".
    const QByteArray all = "<key>Titre</key>\n\t<string>Le Cercle rouge</string>\n"
                           "<key>Jaquette</key>\n\t<string>A0042.jpg</string>\n"
                           "<key>Media</key>\n\t<string>DVD</string>\n"
                           "<key>Duree</key>\n\t<integer>140</integer>\n";
    QTest::newRow("four keys") << all << QStringList{"Le Cercle rouge", "0042.jpg", "DVD", "140"};
    // Annee is not one of the four read keys and is dropped, and the keys are found whatever their
    // order in the record.
    QTest::newRow("keys in any order, others ignored")
        << QByteArray("<key>Duree</key><integer>95</integer><key>Annee</key><integer>1970</integer>"
                      "<key>Media</key><string>Blu-ray</string><key>Titre</key><string>Z</string>")
        << QStringList{"Z", "", "Blu-ray", "95"};
    QTest::newRow("missing title still a film")
        << QByteArray("<key>Media</key><string>DVD</string>") << QStringList{"", "", "DVD", ""};
    // The CR LF and tabs between key and value tag are passed over; inside the title the runs of
    // spaces collapse to one and both ends are trimmed.
    QTest::newRow("line break and tabs before the value, spaces cleaned")
        << QByteArray("<key>Titre</key>\r\n\t\t<string>  Le   Grand  Bleu </string>")
        << QStringList{"Le Grand Bleu", "", "", ""};
    // A line break inside the value is removed, not turned into a space, so the two words run
    // together.
    QTest::newRow("title over two lines joined without space")
        << QByteArray("<key>Titre</key><string>Les Enfants\ndu paradis</string>")
        << QStringList{"Les Enfantsdu paradis", "", "", ""};
    QTest::newRow("tab inside the value removed")
        << QByteArray("<key>Titre</key><string>A\tB</string>") << QStringList{"AB", "", "", ""};
    // Only line ends and tabs may stand between the key and its value tag; a single space makes
    // the value empty.
    QTest::newRow("blank before the value tag gives empty")
        << QByteArray("<key>Titre</key> <string>X</string>") << QStringList{"", "", "", ""};
    // Duree is read only from an integer tag, so a real value gives empty rather than a rounded
    // number.
    QTest::newRow("real duration gives empty")
        << QByteArray("<key>Duree</key><real>95.5</real>") << QStringList{"", "", "", ""};
    QTest::newRow("self-closing string gives empty")
        << QByteArray("<key>Titre</key><string/><key>Media</key><string>DVD</string>")
        << QStringList{"", "", "DVD", ""};
    // Since the cover loses its first character, a one-character cover is left empty.
    QTest::newRow("one-character cover gives empty")
        << QByteArray("<key>Jaquette</key><string>A</string>") << QStringList{"", "", "", ""};
    // The first character here takes more than one byte; it is dropped as one character, so no
    // broken byte is left before "0042.jpg".
    QTest::newRow("cover drops a whole first character") << QByteArray("<key>Jaquette</key><string>\xC3\xA9"
                                                                       "0042.jpg</string>")
                                                         << QStringList{"", "0042.jpg", "", ""};
    // A character outside the basic plane is two UTF-16 units in a QString; both go, leaving
    // "7.jpg".
    QTest::newRow("cover drops a first character beyond the basic plane")
        << QByteArray("<key>Jaquette</key><string>\xF0\x9F\x8E\xAC"
                      "7.jpg</string>")
        << QStringList{"", "7.jpg", "", ""};
    // Entities are not decoded: the value is taken as the raw text between the tags.
    QTest::newRow("entities stay as written")
        << QByteArray("<key>Titre</key><string>Tom &amp; Jerry &#233;</string>")
        << QStringList{"Tom &amp; Jerry &#233;", "", "", ""};
    // Tag names and key names are matched in any letter case, so "MEDIA" still finds Media.
    QTest::newRow("upper-case markers")
        << QByteArray("<KEY>Titre</KEY><STRING>Haut</STRING><Key>MEDIA</Key><String>VHS</String>")
        << QStringList{"Haut", "", "VHS", ""};
    // The key search runs over the whole record text, nested dictionaries included, so the inner
    // Titre, met first, is taken.
    QTest::newRow("nested dictionary's title comes first and wins")
        << QByteArray("<key>Acteurs</key><dict><key>Titre</key><string>Inner</string></dict>"
                      "<key>Titre</key><string>Outer</string>")
        << QStringList{"Inner", "", "", ""};
    // The inner close tag does not end the record: Duree after it is still read, and the inner
    // Media is taken as the record's own.
    QTest::newRow("nested dictionary after the title is skipped")
        << QByteArray("<key>Titre</key><string>Outer</string><key>X</key><dict><key>Media</key>"
                      "<string>Inner</string></dict><key>Duree</key><integer>90</integer>")
        << QStringList{"Outer", "", "Inner", "90"};
    QTest::newRow("first occurrence of a key wins")
        << QByteArray("<key>Titre</key><string>Un</string><key>Titre</key><string>Deux</string>")
        << QStringList{"Un", "", "", ""};
    // The value's close tag is looked for only inside the record, so a value left open gives
    // empty, not the rest of the text.
    QTest::newRow("value without closing tag in the record gives empty")
        << QByteArray("<key>Titre</key><string>Sans fin") << QStringList{"", "", "", ""};
    // Only plain spaces are collapsed and trimmed: the two spaces become one while the no-break
    // spaces at both ends stay.
    QTest::newRow("no-break spaces are not cleaned")
        << QByteArray("<key>Titre</key><string>\xC2\xA0"
                      "A  \xC2\xA0</string>")
        << QStringList{QStringLiteral("\u00A0A \u00A0"), "", "", ""};
}

// Each list must hold exactly one entry, so an empty field still adds an empty string and the four
// lists stay as long as filmCount.
void TestCatalogue::oneRecord()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, film);
    const FilmList films = parse(plist(record(body)));
    QCOMPARE(films.filmCount, 1);
    QCOMPARE(films.titles, QStringList{film[0]});
    QCOMPARE(films.coverNames, QStringList{film[1]});
    QCOMPARE(films.media, QStringList{film[2]});
    QCOMPARE(films.durations, QStringList{film[3]});
}

// Repeated titles are kept as separate films, and durations gets one entry per record though no
// record has a Duree.
void TestCatalogue::recordsKeepTheirOrder()
{
    const FilmList films = parse(plist(record("<key>Titre</key><string>B</string>") +
                                       record("<key>Titre</key><string>A</string>") +
                                       record("<key>Titre</key><string>B</string>")));
    QCOMPARE(films.filmCount, 3);
    QCOMPARE(films.titles, (QStringList{"B", "A", "B"}));
    QCOMPARE(films.durations.size(), 3);
}

void TestCatalogue::noRecords_data()
{
    // None of these texts holds an opening dict tag, so each gives no film, even the stray close
    // tags and the marker cut short.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no dict") << plist("<string>x</string>");
    // The explicit size keeps the bytes after the embedded null and drops only the terminating
    // null the literal adds.
    static const char binary[] = "bplist00\xd1\x01\x02_\x10\x0fNSObject\x00\x08";
    QTest::newRow("binary property list") << QByteArray(binary, sizeof binary - 1);
    QTest::newRow("only closing tags") << QByteArray("</dict></dict>");
    QTest::newRow("truncated marker at the end") << QByteArray("<dic");
}

void TestCatalogue::noRecords()
{
    QFETCH(QByteArray, text);
    const FilmList films = parse(text);
    QCOMPARE(films.filmCount, 0);
    QVERIFY(films.titles.isEmpty());
}

void TestCatalogue::unclosedLastRecordIsOneEmptyFilm()
{
    // The second record has no close tag; it still counts as a film, but all its fields come out
    // empty although its Titre has a value.
    const FilmList films =
        parse(record("<key>Titre</key><string>Un</string>") + "<dict><key>Titre</key><string>Deux</string>");
    QCOMPARE(films.filmCount, 2);
    QCOMPARE(films.titles, (QStringList{"Un", ""}));
    QCOMPARE(films.media, (QStringList{"", ""}));
}

void TestCatalogue::retPosDictFerme_data()
{
    // MatchingDictClose gives the index where the close tag matching the dict at start begins, or
    // start itself when there is none.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // In "<dict>ab</dict>" the opening tag takes 6 bytes and "ab" 2, so the close begins at 8.
    QTest::newRow("flat") << QByteArray("<dict>ab</dict>") << 0 << 8;
    // Nesting is counted: the inner pair takes 6 + 7 bytes after the outer 6, so the outer close
    // begins at 19; starting at the inner tag (6) gives its own close at 12.
    QTest::newRow("nested") << QByteArray("<dict><dict></dict></dict>") << 0 << 19;
    QTest::newRow("inner one") << QByteArray("<dict><dict></dict></dict>") << 6 << 12;
    // The inner pair closes but the outer dict at 2 never does, so the call returns 2.
    QTest::newRow("unclosed gives start") << QByteArray("xx<dict><dict></dict>") << 2 << 2;
    QTest::newRow("letter case") << QByteArray("<DICT><Dict></dicT></DICT>") << 0 << 19;
}

void TestCatalogue::retPosDictFerme()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, expected);
    QCOMPARE(MatchingDictClose(text, start), qsizetype(expected));
}

void TestCatalogue::retTextKey_data()
{
    // ValueAfterKey finds the named key in any letter case, expects openTag next and returns the
    // text up to closeTag with its line breaks removed.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("openTag");
    QTest::addColumn<QString>("value");
    const QByteArray rec =
        "<dict><key>Titre</key>\n\t<STRING>A\nB</STRING><key>Duree</key><real>1.5</real></dict>";
    QTest::newRow("value with its line end removed")
        << rec << QByteArray("Titre") << QByteArray("<string>") << "AB";
    QTest::newRow("key in other letter case") << rec << QByteArray("TITRE") << QByteArray("<String>") << "AB";
    // Duree holds a real, so asking for an integer tag gives empty rather than the real's text.
    QTest::newRow("other value type") << rec << QByteArray("Duree") << QByteArray("<integer>") << "";
    QTest::newRow("missing key") << rec << QByteArray("Media") << QByteArray("<string>") << "";
}

void TestCatalogue::retTextKey()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, openTag);
    QFETCH(QString, value);
    // Inserting '/' after '<' turns "<string>" into "</string>", keeping the row's letter case;
    // the record's "</STRING>" must still match it.
    QByteArray closeTag = openTag;
    closeTag.insert(1, '/');
    QCOMPARE(ValueAfterKey(record, key, openTag, closeTag), value);
}

void TestCatalogue::epureNom_data()
{
    // TidyTitle trims both ends and collapses each run of spaces to one; a text of spaces only
    // gives empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading and trailing") << "   a b  "
                                          << "a b";
    QTest::newRow("runs of spaces") << "a     b   c"
                                    << "a b c";
    QTest::newRow("only spaces") << "     "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCatalogue::epureNom()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TidyTitle(text), expected);
}

// A clean-up that replaced "  " by " " until none was left took minutes on such a title.
void TestCatalogue::titleOfManySpacesInLinearTime()
{
    // 8,388,608 / 3 gives 2,796,202 copies of "a  ", so the title is 8,388,606 bytes with as many
    // runs of two spaces.
    const QByteArray title = QByteArray("a  ").repeated(8 * 1024 * 1024 / 3);
    QElapsedTimer timer;
    timer.start();
    // A record without the plist wrapper is read as well; the two extra spaces at each end are
    // trimmed away.
    const FilmList films = parse(record("<key>Titre</key><string>  " + title + "  </string>"));
    // The elapsed time is printed when the check fails, so a slow run shows its figure.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    const QString& cleaned = films.titles.constFirst();
    // Each "a  " becomes "a " and the last space is trimmed: 2 × 2,796,202 − 1 = 5,592,403
    // characters.
    QCOMPARE(cleaned.size(), 2 * (title.size() / 3) - 1);
    QVERIFY(cleaned.startsWith(QStringLiteral("a a a")) && cleaned.endsWith(QStringLiteral("a a")));
    QVERIFY(!cleaned.contains(QStringLiteral("  ")));
}

void TestCatalogue::lastRecordIsKept()
{
    FilmList films;
    QByteArray last;
    const QByteArray second = "<dict><key>Titre</key><string>B</string></dict>";
    // The third argument receives the last record read, from its opening tag to its close tag,
    // without the newline after it.
    QVERIFY(ParseCatalogueText(record("<key>Titre</key><string>A</string>") + second + "\n", films, &last));
    QCOMPARE(last, second);
}

void TestCatalogue::stopFlagEndsBetweenRecords()
{
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += record("<key>Titre</key><string>T</string><key>Media</key><string>DVD</string>");
    // The flag is already set before the run, so the reader must return false and stop at its
    // first check.
    StopFlag stop(true);
    FilmList films;
    QVERIFY(!ParseCatalogueText(text, films, nullptr, &stop));
    // At most the record in hand when the flag was seen, and always whole.
    QVERIFY(films.filmCount <= 1);
    QCOMPARE(films.titles.size(), films.filmCount);
    QCOMPARE(films.durations.size(), films.filmCount);
}

void TestCatalogue::stopDuringOneHugeRecord_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed record") << true;
    QTest::newRow("record never closed") << false;
}

// The search for the end of one record yields too: a stop asked for during it ends the run
// there, without the film, instead of after the whole record.
void TestCatalogue::stopDuringOneHugeRecord()
{
    QFETCH(bool, closed);
    // Two million empty nested pairs of 13 bytes each put 26 MB inside a single record, closed or
    // not by the last row value.
    const QByteArray text = "<dict><key>Titre</key><string>Gros</string><key>Notes</key><array>" +
                            QByteArray("<dict></dict>").repeated(2'000'000) + "</array>" +
                            (closed ? "</dict>" : "");
    // Asked before the run: not even one film.
    StopFlag stop(true);
    FilmList films;
    QElapsedTimer timer;
    timer.start();
    // The stop must end the run well within a second, before the long search for the record's end
    // completes.
    QVERIFY(!ParseCatalogueText(text, films, nullptr, &stop));
    QCOMPARE(films.filmCount, 0);
    QVERIFY(films.titles.isEmpty());
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Asked while the search runs: it ends soon after.
    StopFlag later(false);
    FilmList others;
    bool finished = true;
    // The lambda runs on the worker thread; finished and others are read only after wait returns.
    QThread* worker = QThread::create([&] { finished = ParseCatalogueText(text, others, nullptr, &later); });
    worker->start();
    // The short sleep lets the run get under way before the flag is set.
    QThread::msleep(5);
    timer.restart();
    later = true;
    QVERIFY(worker->wait(5000));
    const qint64 stoppedAfter = timer.elapsed();
    delete worker;
    // A fast machine may finish before seeing the flag; timing and film count are checked only
    // when the run reported a stop.
    if (!finished) {
        QVERIFY2(stoppedAfter < 1000, qPrintable(QString::number(stoppedAfter)));
        QCOMPARE(others.filmCount, 0);
    }
}

void TestCatalogue::invalidUtf8BecomesReplacementCharacter()
{
    // The 0xFF byte is not valid UTF-8 and becomes U+FFFD in the title.
    QByteArray body = "<key>Titre</key><string>A\xFF";
    // The null is appended since a literal passed as a C string would end there; the title keeps
    // it as QChar(0) and is not cut at it.
    body.append('\0').append("B</string>");
    const FilmList films = parse(record(body));
    QCOMPARE(films.filmCount, 1);
    QCOMPARE(films.titles.first(), QString(QStringLiteral("A\uFFFD") + QChar(0) + QStringLiteral("B")));
}

void TestCatalogue::manyUnclosedRecordsScanInLinearTime()
{
    // Each unclosed "<dict>" is a film of its own; scanning to the end of the text again for
    // every one of them would take minutes here.
    const int count = 20000;
    // 20,000 unclosed dicts then 1 MiB of spaces: scanning to the end for each one would read
    // about 21 GB.
    QByteArray text = QByteArray("<dict>\n").repeated(count) + QByteArray(1 << 20, ' ');
    QElapsedTimer timer;
    timer.start();
    const FilmList films = parse(text);
    QCOMPARE(films.filmCount, count);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    // Unclosed outer records around closed inner ones: each inner pair is one film.
    const FilmList mixed = parse("<dict> <dict>a</dict><dict>b</dict>");
    // The unclosed outer dict is one film and the two closed inner pairs are two more.
    QCOMPARE(mixed.filmCount, 3);
    // An unclosed record is its own 7 bytes: a "<dict>" right behind it is passed over.
    QCOMPARE(parse("<dict><dict><dict>").filmCount, 2);
}

void TestCatalogue::largeInputs_data()
{
    QTest::addColumn<QByteArray>("text");
    // The first row is 35 bytes repeated 5,600,000 times, 196 million bytes, with a key and a
    // string on every line but no dict.
    QTest::addColumn<int>("films");
    // Markers everywhere but no record: the scan must still pass over it once.
    QTest::newRow("200 MB without a record")
        << QByteArray("<key>Titre</key><string>x</string>\n").repeated(5'600'000) << 0;
    // 40,000 films is above 32,767, the largest signed 16-bit value.
    QTest::newRow("40 000 films, beyond a 16-bit count")
        << QByteArray("<dict><key>Titre</key><string>t</string><key>Duree</key><integer>9</integer></dict>\n")
               .repeated(40000)
        << 40000;
    // Each 18-byte piece opens a dict that is never closed and is not followed straight by
    // another, so each is its own film.
    QTest::newRow("deeply nested, never closed") << QByteArray("<dict><key>a</key>").repeated(50000) << 50000;
}

void TestCatalogue::largeInputs()
{
    QFETCH(QByteArray, text);
    QFETCH(int, films);
    QElapsedTimer timer;
    timer.start();
    const FilmList list = parse(text);
    QCOMPARE(list.filmCount, films);
    // durations holds one entry per film even where no Duree was read.
    QCOMPARE(list.durations.size(), qsizetype(films));
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestCatalogue::loadCatalogueText()
{
    QTemporaryDir dir;
    // LoadCatalogueText is given the package folder and reads the DVD.plist inside it.
    const QString package = dir.filePath("Filmstash.fsdb");
    QVERIFY(QDir().mkpath(package));
    QFile file(QDir(package).filePath("DVD.plist"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray content = "<dict>\r\n\t<key>Titre</key>\n</dict>";
    file.write(content);
    file.close();

    // A film already in the list shows that loading empties it.
    FilmList films = parse(record("<key>Titre</key><string>old</string>"));
    QByteArray text;
    CatalogueReadError error;
    QVERIFY(LoadCatalogueText(package, films, text, error));
    // The file's bytes come back unchanged, CR LF included.
    QCOMPARE(text, content);
    // The content holds a dict record, yet filmCount is 0: loading clears the list without reading
    // films from the text.
    QCOMPARE(films.filmCount, 0);
    QVERIFY(films.titles.isEmpty());
    // Both the DVD.plist path and the package folder itself map to the package folder.
    QCOMPARE(CataloguePackageOf(file.fileName()), package);
    QCOMPARE(CataloguePackageOf(package), package);
}

void TestCatalogue::loadCatalogueTextFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("unreadable") << "unreadable";
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a device") << "device";
}

void TestCatalogue::loadCatalogueTextFailures()
{
    // Each row leaves DVD.plist as something that cannot be read as a regular file, or absent.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString plistPath = dir.filePath("DVD.plist");
    if (kind == "folder")
        QVERIFY(QDir().mkpath(plistPath));
    if (kind == "unreadable") {
        QFile file(plistPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<dict></dict>");
        file.close();
        // With no permissions an ordinary user cannot open the file; a run with rights that can
        // still read it skips the row.
        QVERIFY(file.setPermissions(QFileDevice::Permissions()));
        if (file.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }
    if (kind == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(plistPath).constData(), 0644) == 0);
    if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", plistPath));
    FilmList films = parse(record("<key>Titre</key><string>old</string>"));
    QByteArray text = "old";
    CatalogueReadError error;
    // On failure text is emptied, the films are cleared and the error carries a nonzero number and
    // a message naming the file.
    QVERIFY(!LoadCatalogueText(dir.path(), films, text, error));
    QVERIFY(text.isEmpty());
    QCOMPARE(films.filmCount, 0);
    QVERIFY(error.number != 0);
    QVERIFY2(error.message.contains("DVD.plist"), qPrintable(error.message));
    if (kind == "pipe" || kind == "device")
        QVERIFY2(error.message.endsWith("DVD.plist: not a regular file"), qPrintable(error.message));
    if (kind == "folder")
        QVERIFY2(error.message.endsWith("DVD.plist: is a folder, not a file"), qPrintable(error.message));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
