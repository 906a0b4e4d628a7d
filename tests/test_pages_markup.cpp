// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a catalogue value or a setting holds, it reaches the pages as text: read back by an
// XML parser, the pages have the elements of a plain page and no other, and each value reads as
// the catalogue held it. Long and unusual values are written whole (this test also runs in the
// sanitizer build).

#include "core/catalogue/CatalogueParser.h"
#include "core/pages/PageGenerator.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace
{

// Builds a one-film catalogue with the title, cover and media pasted in unescaped, so a row can
// hand the parser CDATA sections, references or broken markup as a file would hold them. The
// duration is always 90, which the table page's tooltip shows as "90 mn".
QByteArray catalogue(const QByteArray& title, const QByteArray& cover, const QByteArray& media)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n\t<dict>\n"
           "\t\t<key>Titre</key>\n\t\t<string>" +
           title + "</string>\n\t\t<key>Jaquette</key>\n\t\t<string>" + cover +
           "</string>\n\t\t<key>Media</key>\n\t\t<string>" + media +
           "</string>\n\t\t<key>Duree</key>\n\t\t<integer>90</integer>\n\t</dict>\n</array>\n</plist>\n";
}

// Only the page title, search prefix and replacement vary between rows. The two remaining fields
// are the same fixed strings everywhere, so they cannot change the page's structure from one row
// to the next.
PageSettings settings(const QString& title, const QString& prefix, const QString& replacement)
{
    return {title, prefix, replacement, QStringLiteral("Tableau"), QStringLiteral("Liste")};
}

// Any message the generator reports through the callback records a test failure with that text, so
// a row passes only if its page is written without complaint.
QString page(const FilmList& films, const PageSettings& s, qint16 selector)
{
    return PageText(films, s, selector, [](const QString& text) { QFAIL(qPrintable(text)); });
}

// What an XML parser reads of a page: each element with the names of its attributes, the
// attributes of the first film's link and image, the title element's text, and the text of the
// list page's title cell.
struct Reading {
    // One entry per start element in document order: its name, then its attribute names, joined by
    // spaces, e.g. "a href target title". Values are left out, so two readings match only when the
    // markup has the same shape.
    QStringList elements;
    QString error;
    QString title;
    // Comes from the first link with target="_blank", which is the first film's link; tooltip is
    // that same link's title attribute.
    QString href;
    QString tooltip;
    QString imageSource;
    // Text of the tenth td start tag counted from the top of the page.
    QString titleCell;
};

// The text is taken by value because the two repairs below edit it before parsing.
Reading read(QString text)
{
    // Two fixed pieces of the pages are not XML: the banner's unquoted colour, and the list
    // page's "<tr>" that no closing tag answers. They hold no value, so they are mended here.
    text.replace(QStringLiteral("bgcolor=#99CCFF"), QStringLiteral("bgcolor=\"#99CCFF\""));
    // The "\r" after "<tr>" is matched as well, so only this one unanswered tag is dropped and the
    // comment after it stays in place.
    text.replace(QStringLiteral("<tr>\r<!-- Début de liste"), QStringLiteral("<!-- Début de liste"));
    Reading reading;
    QXmlStreamReader xml(text);
    // Counts every td start tag across the whole page, header cells included; the tenth marks the
    // title cell.
    int cells = 0;
    bool inTitleCell = false;
    // Name of the element whose start tag was read last. It is cleared at each end tag, so text
    // that follows a closing tag belongs to no element.
    QString element;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            element = xml.name().toString();
            QStringList names{element};
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                names << attribute.name().toString();
            reading.elements << names.join(u' ');
            const QXmlStreamAttributes attributes = xml.attributes();
            // Only the first link opening in a new window is kept: once href holds a value, later
            // links leave it alone.
            if (element == u"a" && attributes.hasAttribute(QStringLiteral("target")) &&
                attributes.value(QStringLiteral("target")) == u"_blank" && reading.href.isEmpty()) {
                reading.href = attributes.value(QStringLiteral("href")).toString();
                reading.tooltip = attributes.value(QStringLiteral("title")).toString();
            }
            if (element == u"img" && reading.imageSource.isEmpty())
                reading.imageSource = attributes.value(QStringLiteral("src")).toString();
            // The film row's third cell: after the header's four and the row's first.
            inTitleCell = element == u"td" && ++cells == 10;
        } else if (token == QXmlStreamReader::Characters) {
            // Appended rather than assigned, because the reader may hand one element's text over
            // in several Characters tokens.
            if (element == u"title")
                reading.title += xml.text();
            if (inTitleCell)
                reading.titleCell += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // Any end tag stops the capture, so only text lying directly inside the title cell is
            // collected.
            inTitleCell = false;
            element.clear();
        }
    }
    // The line number points at the place in the page where parsing stopped. An empty error means
    // the page parsed to its end.
    if (xml.hasError())
        reading.error = xml.errorString() + QStringLiteral(" at line %1").arg(xml.lineNumber());
    return reading;
}

} // namespace

// Qt Test runs each _data slot first, then its test slot once for every row that slot adds.
class TestPagesMarkup : public QObject
{
    Q_OBJECT

private slots:
    void valuesStayText_data();
    void valuesStayText();
    void longLinks_data();
    void longLinks();
};

// The columns hold the raw catalogue bytes for title and media, then the three settings, then the
// title and media as the pages must read once the catalogue is parsed.
void TestPagesMarkup::valuesStayText_data()
{
    QTest::addColumn<QByteArray>("titleXml");
    QTest::addColumn<QByteArray>("mediaXml");
    QTest::addColumn<QString>("pageTitle");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("title"); // as the pages must read
    QTest::addColumn<QString>("media");

    const QString plainPrefix = QStringLiteral("http://x.test/search?q=");
    QTest::newRow("plain") << QByteArray("Le Corbeau") << QByteArray("DVD") << "Mes films" << plainPrefix
                           << "+"
                           << "Le Corbeau"
                           << "DVD";
    // A CDATA section's contents are text, so the tags inside must come back as characters and not
    // as elements.
    QTest::newRow("script in a CDATA section") << QByteArray("<![CDATA[</a><script>alert(1)</script>]]>")
                                               << QByteArray("DVD") << "Mes films" << plainPrefix << "+"
                                               << "</a><script>alert(1)</script>"
                                               << "DVD";
    // Text, CDATA sections and the &amp; reference join into one value: "Tom " + "& Jerry" + " & "
    // + "<co>" gives "Tom & Jerry & <co>".
    QTest::newRow("CDATA among text and references")
        << QByteArray("Tom <![CDATA[& Jerry]]> &amp; <![CDATA[<co>]]>") << QByteArray("DVD") << "Mes films"
        << plainPrefix << "+"
        << "Tom & Jerry & <co>"
        << "DVD";
    // A CDATA section left open makes the catalogue malformed. Its text up to the end of the
    // string is still expected as the title.
    QTest::newRow("CDATA never closed")
        << QByteArray("<![CDATA[<p>sans fin") << QByteArray("DVD") << "Mes films" << plainPrefix << "+"
        << "<p>sans fin"
        << "DVD";
    // When the file is not well-formed, the raw markup of title and media is expected as literal
    // text, including the bare & and the unfinished "<i".
    QTest::newRow("raw markup in a malformed file")
        << QByteArray("a <b>gras</b> & <i") << QByteArray("<img src=x onerror=alert(1)>") << "Mes films"
        << plainPrefix << "+"
        << "a <b>gras</b> & <i"
        << "<img src=x onerror=alert(1)>";
    // Both kinds of quote and a bare > have to survive in attributes and text. The replacement is
    // itself a percent escape.
    QTest::newRow("quotes and a raw >")
        << QByteArray("\"Jules\" > 'Jim'") << QByteArray("DVD") << "Mes films" << plainPrefix << "%20"
        << "\"Jules\" > 'Jim'"
        << "DVD";
    // The title mixes raw four-byte UTF-8 with a numeric reference, and the expected value shows
    // both as the same character. The page title carries that character too.
    QTest::newRow("beyond the basic plane")
        << QByteArray("\xF0\x9F\x8E\xAC Clap &#x1F3AC;") << QByteArray("DVD")
        << QStringLiteral("\U0001F3AC films") << plainPrefix << "+"
        << QStringLiteral("\U0001F3AC Clap \U0001F3AC") << "DVD";
    QTest::newRow("markup in the page title")
        << QByteArray("X") << QByteArray("DVD") << "Tom & Jerry <intégrale>" << plainPrefix << "+"
        << "X"
        << "DVD";
    // A page title that tries to end the title element early must still read back whole as the
    // title's text.
    QTest::newRow("page title closing its element")
        << QByteArray("X") << QByteArray("DVD") << "</title><script>x()</script>" << plainPrefix << "+"
        << "X"
        << "DVD";
    // Prefix and replacement carry &, <, > and quotes, yet the link must still begin with the
    // prefix exactly as given.
    QTest::newRow("markup in the prefix and the replacement")
        << QByteArray("A B") << QByteArray("DVD") << "Mes films"
        << "http://x.test/?a=1&b=<2>&q=\"><script>x()</script>"
        << "<b>&"
        << "A B"
        << "DVD";
}

// Parses a hostile film and a plain one and writes both as table and list pages. The hostile page
// must have exactly the plain page's elements and attribute names, with every value read back
// unchanged.
void TestPagesMarkup::valuesStayText()
{
    QFETCH(QByteArray, titleXml);
    QFETCH(QByteArray, mediaXml);
    QFETCH(QString, pageTitle);
    QFETCH(QString, prefix);
    QFETCH(QString, replacement);
    QFETCH(QString, title);
    QFETCH(QString, media);

    FilmList films;
    // Every row uses the same cover, a quote followed by a script, to test the image's src
    // attribute.
    QVERIFY(ParseCatalogueText(catalogue(titleXml, "A\"><script>x()</script>.jpg", mediaXml), films));
    QCOMPARE(films.filmCount, 1);
    FilmList plain;
    // The plain page sets the expected structure: simple values and the same single film.
    QVERIFY(ParseCatalogueText(catalogue("X", "A1.jpg", "DVD"), plain));
    const PageSettings s = settings(pageTitle, prefix, replacement);
    const PageSettings plainSettings = settings("T", "http://x.test/search?q=", "+");

    for (const qint16 selector : {qint16(PageTable), qint16(PageList)}) {
        const Reading reading = read(page(films, s, selector));
        const Reading expected = read(page(plain, plainSettings, selector));
        QVERIFY2(expected.error.isEmpty(), qPrintable(expected.error));
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        // The element and attribute-name sequence matches the plain page's, so no value opened or
        // closed an element or added an attribute.
        QCOMPARE(reading.elements, expected.elements);
        QCOMPARE(reading.title, pageTitle);
        // Only the start is compared, because the title written after the prefix is encoded.
        QVERIFY2(reading.href.startsWith(prefix), qPrintable(reading.href));
        // The expected src is "Jaquettes/" followed by the cover value without its leading "A".
        QCOMPARE(reading.imageSource, QStringLiteral("Jaquettes/\"><script>x()</script>.jpg"));
        // The table page puts the title in the link's tooltip, e.g. "Le Corbeau (DVD, 90 mn)" for
        // the plain row. The list page puts it in the title cell.
        if (selector == PageTable)
            QCOMPARE(reading.tooltip, title + QStringLiteral(" (") + media + QStringLiteral(", 90 mn)"));
        else
            QCOMPARE(reading.titleCell, title);
    }
}

// Links of long or unusual titles are written whole: the room reserved for a link must hold
// every byte of it.
void TestPagesMarkup::longLinks_data()
{
    // Each row gives a title, the replacement for its spaces, and the exact bytes expected after
    // the "P:" prefix.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("link"); // the table page's, after the prefix
    const QString emoji = QStringLiteral("\U0001F3AC");
    // Spaces become "+", and the character beyond the basic plane is written as its four raw UTF-8
    // bytes, not percent-escaped.
    QTest::newRow("beyond the basic plane")
        << emoji + QStringLiteral(" Clap ") + emoji.repeated(3) << "+"
        << QByteArray("\xF0\x9F\x8E\xAC+Clap+") + QByteArray("\xF0\x9F\x8E\xAC").repeated(3);
    // Each of the 2999 spaces grows from one character to twelve, so the link is 2999 × 15 + 3 =
    // 44,988 bytes for a title of 11,999 characters.
    QTest::newRow("long replacement over 3 000 words")
        << QStringLiteral("mot ").repeated(2999) + QStringLiteral("mot") << "%20%20%20%20"
        << QByteArray("mot%20%20%20%20").repeated(2999) + "mot";
    // The single space sits between 9000 x and 9000 y and takes a 40-character replacement, giving
    // a link of 18,040 bytes.
    QTest::newRow("long replacement over spaces only, beyond one slice")
        << QString(9000, u'x') + QString(1, u' ') + QString(9000, u'y') << QString(40, u'r')
        << QByteArray(9000, 'x') + QByteArray(40, 'r') + QByteArray(9000, 'y');
    // The 1000 references "&#x85;" in the title are expected to come out like the 5000 raw U+0085
    // characters, each as "%C2%85": 6000 × 6 = 36,000 bytes.
    QTest::newRow("control characters, each six bytes, beyond one slice")
        << QStringLiteral("&#x85;").repeated(1000) + QString(5000, QChar(0x85)) << "+"
        << QByteArray("%C2%85").repeated(6000);
    // The surrogate pair sits at UTF-16 positions 4095 and 4096. The reference after it must give
    // the same four bytes, and &amp; must give "%26".
    QTest::newRow("pairs and references across slices")
        << QString(4095, u'a') + emoji + QStringLiteral("&#x1F3AC;&amp;") << "+"
        << QByteArray(4095, 'a') + QByteArray("\xF0\x9F\x8E\xAC\xF0\x9F\x8E\xAC%26");
}

// Fills the film list by hand, bypassing the catalogue parser, so the title reaches the generator
// exactly as the row gives it. The page is written whole and again through a sink, and the two
// must agree.
void TestPagesMarkup::longLinks()
{
    QFETCH(QString, title);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, link);
    FilmList films;
    films.titles << title;
    films.coverNames << QStringLiteral("1.jpg");
    films.media << QStringLiteral("DVD");
    films.durations << QStringLiteral("90");
    // filmCount is set by hand to match the single entry in each list.
    films.filmCount = 1;
    const PageSettings s = settings(QStringLiteral("T"), QStringLiteral("P:"), replacement);
    const QByteArray table = PageBytes(films, s, PageTable, [](const QString&) {});
    // The link must appear whole between the prefix and the quote that closes it before the
    // tooltip, so a single lost or changed byte breaks the match.
    QVERIFY(table.contains("<a href=\"P:" + link + "\" title=\""));
    // Streamed in small chunks, the same bytes.
    QByteArray streamed;
    QVERIFY(WritePage(
        films, s, PageTable, [](const QString&) {},
        [&streamed](const char* data, qsizetype size) {
            streamed.append(data, size);
            return true;
        },
        1000));
    // Streaming changes nothing: the streamed bytes equal PageBytes' output byte for byte.
    QCOMPARE(streamed, table);
}

QTEST_GUILESS_MAIN(TestPagesMarkup)
#include "test_pages_markup.moc"
