// SPDX-License-Identifier: GPL-3.0-or-later
// The table page, the list page and the style sheet, line for line.

#include "core/common/Localisation.h"
#include "core/pages/LinkMend.h"
#include "core/pages/PageGenerator.h"

#include <QtTest>

namespace
{

// Checks the generated table page, list page and style sheet, mostly line by line. settings and
// addFilm build the inputs, generate runs PageText with an alert that fails the test, pageLines
// splits the result at its CR line ends, and filmLines keeps only what lies between the two film
// markers. Most tests generate a page, cut it that way and compare it with literal HTML.
// attributeValue and searchedFor decode a link the way a browser and a search engine would, so the
// search each title yields is checked, not just its text. Streaming, the film count format and the
// alerts for bad input each have their own test.
const QString Prefix = QStringLiteral("PREFIX");

// The two item texts show up in the top-left link, as "Tableau → Liste" on the table page and
// reversed on the list page.
PageSettings settings(const QString& replacement = QStringLiteral("+"))
{
    PageSettings s;
    s.title = QStringLiteral("Mes films");
    s.searchPrefix = Prefix;
    s.replacement = replacement;
    s.tableItemText = QStringLiteral("Tableau");
    s.listItemText = QStringLiteral("Liste");
    return s;
}

// Appends to all four parallel lists and bumps filmCount, so they stay equal in length;
// unequalListsAlertAndGoOn breaks that on purpose afterwards.
void addFilm(FilmList& films, const QString& title, const QString& cover, const QString& media,
             const QString& duration)
{
    films.titles << title;
    films.coverNames << cover;
    films.media << media;
    films.durations << duration;
    ++films.filmCount;
}

// Generates without expecting an alert; a test fails if one comes.
QString generate(const FilmList& films, const PageSettings& s, qint16 selector)
{
    // QFAIL records the failure and returns only from the lambda, so generation carries on and the
    // caller still gets the page text.
    return PageText(films, s, selector, [](const QString& text) { QFAIL(qPrintable(text)); });
}

// The lines of a page: every line ends with a CR, and there is no LF at all.
QStringList pageLines(const QString& page)
{
    // The checks run in a lambda invoked at once because QVERIFY returns without a value on
    // failure, which a function returning QStringList cannot do.
    [&] {
        QVERIFY(page.endsWith(u'\r'));
        QVERIFY(!page.contains(u'\n'));
    }();
    QStringList lines = page.split(u'\r');
    // The final CR leaves an empty string after the split: "a\rb\r" gives a, b and "", and the
    // last one is dropped.
    lines.removeLast();
    return lines;
}

// The lines between the two comments that frame the films.
QStringList filmLines(const QStringList& lines)
{
    const int start =
        lines.indexOf(QStringLiteral("<!-- Début de liste provenant du programme Filmstash HTML -->"));
    const int end =
        lines.indexOf(QStringLiteral("<!-- Fin de liste provenant du programme Filmstash HTML -->"));
    // With no films the markers are adjacent, say at 29 and 30, so mid(30, 0) gives an empty list.
    return lines.mid(start + 1, end - start - 1);
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void emptyTablePage();
    void emptyListPageFrame();
    void tableItem_data();
    void tableItem();
    void listRow();
    void searchLinks_data();
    void searchLinks();
    void quotesInEveryAttribute();
    void streamedPageIsTheSame();
    void filmsKeepTheirOrder();
    void styleSheet();
    void filmCount_data();
    void filmCount();
    void settingsAreReadAtEachCall();
    void unequalListsAlertAndGoOn();
    void unknownSelectorAlertsAndGivesNothing();
};

// The table page for an empty list, in full: 33 lines, with the count reading 0 and the corner
// link going to indexL.html.
void TestPages::emptyTablePage()
{
    const QStringList expected = {
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />",
        "<title>Mes films</title>",
        "<link href=\"mef_films.css\" rel=\"stylesheet\" type=\"text/css\" />",
        "<style type=\"text/css\">",
        "COMMENT",
        "img {width:200px ; height:280px ; border:10px solid white} /* encadrement des images */",
        "/* Ci-dessous ça n'a d'effet que sur image avec lien */",
        "/* a img {width:200px ; height:280px ; border:10px solid white} /* encadrement des images */",
        "</style>",
        "</head>",
        "",
        "<body>",
        "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=#99CCFF>",
        "<tr>",
        "<td width=\"200\" align=\"left\">&nbsp;&nbsp;&nbsp;<a href=\"indexL.html\" target=\"_top\">Tableau "
        "&rarr; "
        "Liste</a></td>",
        "<td width=\"*\" align=\"center\">&nbsp;<br />",
        "<span class=\"titre_page\">Mes films</span><br />",
        "&nbsp;<br /></td>",
        "<td width=\"200\" align=\"right\">Nombres de films : 0&nbsp;&nbsp;&nbsp;</td>",
        "</tr>",
        "<tr>",
        "<td colspan=\"3\" height=\"24\">" + Localisation::Txt_AidePageT() + "</td>",
        "</tr>",
        "</table>",
        "&nbsp;<br />",
        "<!-- Début de liste provenant du programme Filmstash HTML -->",
        "<!-- Fin de liste provenant du programme Filmstash HTML -->",
        "<br />",
        "&nbsp;</body>",
        "</html>",
    };
    QStringList lines = pageLines(generate(FilmList(), settings(), PageTable));
    // Sizes are compared first; QCOMPARE returns on failure, so the loop below never indexes past
    // the end.
    QCOMPARE(lines.size(), expected.size());
    // The comment line's wording is free; it must be one style-sheet comment.
    QVERIFY(lines[7].startsWith("/*") && lines[7].endsWith("*/") && lines[7].count("*/") == 1);
    // The placeholder lets the loop compare every other line exactly.
    lines[7] = "COMMENT";
    // Comparing one line at a time makes a failure name the first differing line instead of
    // dumping both lists.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

// The list page has two more style lines than the table page, for the hover rules, and its film
// markers sit inside a table with a header row.
void TestPages::emptyListPageFrame()
{
    QStringList lines = pageLines(generate(FilmList(), settings(), PageList));
    QCOMPARE(lines.size(), 43); // no film rows
    const QStringList head = {
        "<title>Mes films</title>",
        "<link href=\"mef_films.css\" rel=\"stylesheet\" type=\"text/css\" />",
        "<style type=\"text/css\">",
    };
    QCOMPARE(lines.mid(4, 3), head);
    QVERIFY(lines[7].startsWith("/*") && lines[7].endsWith("*/"));
    const QStringList styles = {
        "img {width:57px ; height:80px ; border:5px solid white} /* encadrement des images */",
        "img:hover {width:200px ; height:280px ; border:5px solid white} /* agrandi les images lors du "
        "survol */",
        "/* Ci-dessous ça n'a d'effet que sur image avec lien */",
        "/* a img {width:57px ; height:80px ; border:5px solid white} encadrement des images */",
        "/* a:hover img {width:200px ; height:280px ; border:5px solid white} agrandi les images lors du "
        "survol */",
        "</style>",
    };
    // Thumbnails are 57 by 80 and grow to the table page's 200 by 280 on hover.
    QCOMPARE(lines.mid(8, 6), styles);
    QCOMPARE(lines[19],
             QStringLiteral("<td width=\"200\" align=\"left\">&nbsp;&nbsp;&nbsp;<a href=\"index.html\" "
                            "target=\"_top\">Liste &rarr; Tableau</a></td>"));
    QCOMPARE(lines[21], QStringLiteral("<span class=\"titre_page\">Mes films</span><br />"));
    // The list page uses its own help text, where the table page uses Txt_AidePageT.
    QCOMPARE(lines[26], "<td colspan=\"3\" height=\"24\">" + Localisation::Txt_AidePageL() + "</td>");
    const QStringList tableHead = {
        "&nbsp;<br />",
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">",
        "  <tr>",
        "    <td width=\"70\" height=\"40\" align=\"center\" valign=\"middle\">&nbsp;</td>",
        "    <td width=\"*\" height=\"40\" align=\"left\" valign=\"middle\">&nbsp;&nbsp;&nbsp;Titre</td>",
        "    <td width=\"100\" height=\"40\" align=\"center\" valign=\"middle\">Type de Média</td>",
        "    <td width=\"100\" height=\"40\" align=\"center\" valign=\"middle\">Durée</td>",
        "  </tr>",
        "<tr>",
        "<!-- Début de liste provenant du programme Filmstash HTML -->",
        "<!-- Fin de liste provenant du programme Filmstash HTML -->",
        "</table>",
        "&nbsp;</body>",
        "</html>",
    };
    QCOMPARE(lines.mid(29), tableHead);
}

// Each film on the table page is one line: a link to the search prefix plus the title, a tooltip
// of "title (media, duration mn)" and the cover under Jaquettes/.
void TestPages::tableItem_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("line");
    QTest::newRow("example") << "Le Cercle rouge"
                             << "+"
                             << "0042.jpg"
                             << "<a href=\"PREFIXLe+Cercle+rouge\" title=\"Le Cercle rouge (DVD, 140 mn)\" "
                                "target=\"_blank\"><img src=\"Jaquettes/0042.jpg\" alt=\"Jaquet\" /></a>";
    // The replacement is inserted as given, and the non-ASCII ï is written raw, not
    // percent-encoded.
    QTest::newRow("replacement %20")
        << "Le Samouraï"
        << "%20"
        << "1.jpg"
        << "<a href=\"PREFIXLe%20Samouraï\" title=\"Le Samouraï (DVD, 140 mn)\" "
           "target=\"_blank\"><img src=\"Jaquettes/1.jpg\" alt=\"Jaquet\" /></a>";
    // An empty replacement removes the spaces from the link, while the tooltip keeps "A B".
    QTest::newRow("empty replacement drops spaces in the link only")
        << "A B"
        << ""
        << "1.jpg"
        << "<a href=\"PREFIXAB\" title=\"A B (DVD, 140 mn)\" target=\"_blank\"><img src=\"Jaquettes/1.jpg\" "
           "alt=\"Jaquet\" /></a>";
    QTest::newRow("no cover") << "X"
                              << "+"
                              << ""
                              << "<a href=\"PREFIXX\" title=\"X (DVD, 140 mn)\" target=\"_blank\"><img "
                                 "src=\"Jaquettes/\" alt=\"Jaquet\" /></a>";
    // The title's & and " are percent-encoded in the link and become entities in the tooltip; the
    // cover's quote is entity-escaped only, as a"b becomes a&quot;b.
    QTest::newRow("ampersand and quote encoded in the link, escaped in the tooltip")
        << "Tom & \"Jerry\""
        << "+"
        << "a\"b.jpg"
        << "<a href=\"PREFIXTom+%26+%22Jerry%22\" title=\"Tom &amp; &quot;Jerry&quot; (DVD, 140 mn)\" "
           "target=\"_blank\"><img src=\"Jaquettes/a&quot;b.jpg\" alt=\"Jaquet\" /></a>";
    // The title's &amp; is decoded to & before link encoding, giving %26, while the tooltip keeps
    // &amp; as written. In the cover name %, # and ? become %25, %23 and %3F, and the colon in the
    // title link stays as is.
    QTest::newRow("entity decoded then encoded in the link only")
        << "Tom &amp; Jerry : le film"
        << "+"
        << "a%b#c?d.jpg"
        << "<a href=\"PREFIXTom+%26+Jerry+:+le+film\" title=\"Tom &amp; Jerry : le film (DVD, 140 mn)\" "
           "target=\"_blank\"><img src=\"Jaquettes/a%25b%23c%3Fd.jpg\" alt=\"Jaquet\" /></a>";
    // CR becomes %0D, and U+0085 becomes its two UTF-8 bytes, %C2%85.
    QTest::newRow("control characters in the cover's name encoded")
        << "X"
        << "+" << QStringLiteral("a\rb\u0085c.jpg")
        << "<a href=\"PREFIXX\" title=\"X (DVD, 140 mn)\" target=\"_blank\"><img "
           "src=\"Jaquettes/a%0Db%C2%85c.jpg\" alt=\"Jaquet\" /></a>";
}

void TestPages::tableItem()
{
    QFETCH(QString, title);
    QFETCH(QString, replacement);
    QFETCH(QString, cover);
    QFETCH(QString, line);
    FilmList films;
    addFilm(films, title, cover, "DVD", "140");
    // filmLines must hold this one line and nothing else.
    QCOMPARE(filmLines(pageLines(generate(films, settings(replacement), PageTable))), QStringList{line});
}

// On the list page each film takes six lines: a row open, cells for the cover link, the title, the
// media and the duration with " mn", and a row close.
void TestPages::listRow()
{
    FilmList films;
    addFilm(films, "Le \"Cercle\" rouge", "0042.jpg", "DVD", "140");
    const QStringList expected = {
        "<tr>",
        "<td valign=\"middle\" align=\"center\"><a href=\"PREFIXLe+%22Cercle%22+rouge\" "
        "target=\"_blank\"><img src=\"Jaquettes/0042.jpg\" alt=\"Jaquet\" /></a></td>",
        "<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;Le \"Cercle\" rouge</td>",
        "<td valign=\"middle\" align=\"center\">DVD</td>",
        "<td valign=\"middle\" align=\"center\">140 mn</td>",
        "</tr>",
    };
    // The list page always puts "+" in its links, whatever the replacement text.
    QCOMPARE(filmLines(pageLines(generate(films, settings("%20"), PageList))), expected);
}

namespace
{

// The value of the attribute name="..." in the line, decoded as a browser decodes an attribute.
QString attributeValue(const QString& line, const QString& name)
{
    // Only the first name=" in the line counts, and the value runs to the next double quote.
    const QString start = name + QStringLiteral("=\"");
    const qsizetype from = line.indexOf(start);
    if (from < 0)
        return QStringLiteral("<no attribute>");
    const qsizetype valueStart = from + start.size();
    const qsizetype end = line.indexOf(u'"', valueStart);
    QString value = line.mid(valueStart, end - valueStart);
    // &amp; is replaced last so each entity is decoded once: "&amp;lt;" matches no earlier pattern
    // and ends as "&lt;", not "<".
    value.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    return value;
}

// The search a link asks for: the query "q=..." of the address, with "+" read as a space and the
// %XX escapes decoded, as a search engine reads a form's query. A query cut in several
// parameters, or a fragment, gives a marker.
QString searchedFor(const QString& href)
{
    // The same prefix that searchLinks puts in the settings.
    const QString prefix = QStringLiteral("http://x.test/search?q=");
    if (!href.startsWith(prefix))
        return QStringLiteral("<not the prefix>");
    QString query = href.mid(prefix.size());
    // A raw & or # means part of the title escaped the q parameter as a new parameter or a
    // fragment; the marker carries the query so the failed compare shows it.
    if (query.contains(u'&') || query.contains(u'#'))
        return QStringLiteral("<cut: ") + query + u'>';
    // Plus signs become spaces before percent decoding, so an encoded %2B survives as a plus:
    // "Roméo+%2B+Juliette" gives "Roméo + Juliette".
    query.replace(u'+', u' ');
    // fromPercentEncoding works on bytes and reads the result as UTF-8, so non-ASCII letters such
    // as é go through unchanged.
    return QUrl::fromPercentEncoding(query.toUtf8());
}

} // namespace

void TestPages::searchLinks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("query"); // as written in the table page's link, replacement "+"
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("shown"); // in the tooltip and the list page's cell
    QTest::newRow("ampersand entity") << "Tom &amp; Jerry : le film"
                                      << "Tom+%26+Jerry+:+le+film"
                                      << "Tom & Jerry : le film"
                                      << "Tom &amp; Jerry : le film";
    // A bare & is encoded %26 in the link and escaped as &amp; in the shown text.
    QTest::newRow("bare ampersand") << "Tom & Jerry"
                                    << "Tom+%26+Jerry"
                                    << "Tom & Jerry"
                                    << "Tom &amp; Jerry";
    // # becomes %23 so it does not start a fragment.
    QTest::newRow("hash") << "#Jesuislà"
                          << "%23Jesuislà"
                          << "#Jesuislà"
                          << "#Jesuislà";
    // A literal + becomes %2B so the search engine does not read it as a space.
    QTest::newRow("plus") << "Roméo + Juliette"
                          << "Roméo+%2B+Juliette"
                          << "Roméo + Juliette"
                          << "Roméo + Juliette";
    QTest::newRow("percent and angle entities") << "100% &lt;Vrai&gt;"
                                                << "100%25+%3CVrai%3E"
                                                << "100% <Vrai>"
                                                << "100% &lt;Vrai&gt;";
    // The decoded apostrophe is written raw in the link, and the decoded quote becomes %22.
    QTest::newRow("quote and apostrophe entities") << "L&apos;As &quot;des&quot; as"
                                                   << "L'As+%22des%22+as"
                                                   << "L'As \"des\" as"
                                                   << "L&apos;As &quot;des&quot; as";
    // Decimal and hex references are decoded, including one beyond the Basic Multilingual Plane,
    // and written raw in the link.
    QTest::newRow("numeric references") << "&#233;t&#xE9; &#x1D11E;"
                                        << "été+𝄞"
                                        << "été 𝄞"
                                        << "&#233;t&#xE9; &#x1D11E;";
    // &eacute; is not decoded and &amp lacks its semicolon, so each & goes to the link as %26; in
    // the shown text the unfinished &amp gains &amp; while &eacute; stays.
    QTest::newRow("unknown and unfinished entities") << "Caf&eacute; &amp"
                                                     << "Caf%26eacute;+%26amp"
                                                     << "Caf&eacute; &amp"
                                                     << "Caf&eacute; &amp;amp";
    // References to 0, to a surrogate, to a value above 0x10FFFF, and one with no digits are left
    // undecoded, so every & and # is encoded in the link.
    QTest::newRow("invalid references") << "&#0;&#xD800;&#1114112;&#;"
                                        << "%26%230;%26%23xD800;%26%231114112;%26%23;"
                                        << "&#0;&#xD800;&#1114112;&#;"
                                        << "&amp;#0;&amp;#xD800;&amp;#1114112;&amp;#;";
    // Decoding runs once: "&amp;amp;" searches for "&amp;".
    QTest::newRow("decoded once") << "&amp;amp;"
                                  << "%26amp;"
                                  << "&amp;"
                                  << "&amp;amp;";
    // The decoded space then gets the replacement, so &#32; ends up as "+".
    QTest::newRow("decoded space replaced") << "A&#32;B"
                                            << "A+B"
                                            << "A B"
                                            << "A&#32;B";
    QTest::newRow("control characters by reference") << "A&#xD;B&#x7F;C&#x85;D&#9;E&#10;F"
                                                     << "A%0DB%7FC%C2%85D%09E%0AF"
                                                     << QStringLiteral("A\rB\x7F"
                                                                       "C\u0085D\tE\nF")
                                                     << "A&#xD;B&#x7F;C&#x85;D&#9;E&#10;F";
    // Raw control characters are encoded just as those given by reference, and the shown text
    // keeps them raw.
    QTest::newRow("raw control characters")
        << QStringLiteral("A\tB\u0085C\x7F") << "A%09B%C2%85C%7F" << QStringLiteral("A\tB\u0085C\x7F")
        << QStringLiteral("A\tB\u0085C\x7F");
}

void TestPages::searchLinks()
{
    QFETCH(QString, title);
    QFETCH(QString, query);
    QFETCH(QString, searched);
    QFETCH(QString, shown);
    FilmList films;
    addFilm(films, title, "1.jpg", "DVD", "140");
    PageSettings s = settings();
    s.searchPrefix = QStringLiteral("http://x.test/search?q=");
    // value(0) returns an empty string if no line came out, so the check below fails with a
    // message instead of indexing out of range.
    const QString item = filmLines(pageLines(generate(films, s, PageTable))).value(0);
    QVERIFY2(item.startsWith("<a href=\"http://x.test/search?q=" + query + "\" title=\"" + shown + " ("),
             qPrintable(item));
    QCOMPARE(searchedFor(attributeValue(item, "href")), searched);
    // The gallery mends the plain title into the same query.
    QCOMPARE(LinkMendQuery(searched, u"+"), query);
    // Index 1 is the cover cell, since index 0 is the row's opening <tr>.
    const QString row = filmLines(pageLines(generate(films, s, PageList))).value(1);
    QVERIFY2(row.contains("<a href=\"http://x.test/search?q=" + query + "\" target"), qPrintable(row));
    QCOMPARE(searchedFor(attributeValue(row, "href")), searched);
    QVERIFY(filmLines(pageLines(generate(films, s, PageList)))
                .contains("<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;" + shown + "</td>"));
    // With another replacement text, the same search.
    s.replacement = QStringLiteral("%20");
    const QString other = filmLines(pageLines(generate(films, s, PageTable))).value(0);
    // %20 decodes to a space just as "+" does, so the search is unchanged.
    QCOMPARE(searchedFor(attributeValue(other, "href")), searched);
}

void TestPages::quotesInEveryAttribute()
{
    // Every attribute value the pages write gets &quot; for a double quote, in both pages.
    FilmList films;
    addFilm(films, "T\"t", "c\"c.jpg", "M\"m", "9\"9");
    // The replacement is itself a quote, and the prefix holds one too, so every source of a quote
    // in an attribute is covered.
    PageSettings s = settings("\"");
    s.searchPrefix = QStringLiteral("P\"p?q=");
    const QString item = filmLines(pageLines(generate(films, s, PageTable))).value(0);
    // The title's quote is percent-encoded, but the prefix, the media, the duration and the cover
    // name are entity-escaped.
    QCOMPARE(item,
             QStringLiteral("<a href=\"P&quot;p?q=T%22t\" title=\"T&quot;t (M&quot;m, 9&quot;9 mn)\" "
                            "target=\"_blank\"><img src=\"Jaquettes/c&quot;c.jpg\" alt=\"Jaquet\" /></a>"));
    // A title with a space shows the replacement's quote escaped in the link as A&quot;B.
    addFilm(films, "A B", "x.jpg", "DVD", "1");
    QVERIFY(filmLines(pageLines(generate(films, s, PageTable)))
                .value(1)
                .startsWith("<a href=\"P&quot;p?q=A&quot;B\""));
    const QStringList rows = filmLines(pageLines(generate(films, s, PageList)));
    QCOMPARE(rows.value(1),
             QStringLiteral("<td valign=\"middle\" align=\"center\"><a href=\"P&quot;p?q=T%22t\" "
                            "target=\"_blank\"><img src=\"Jaquettes/c&quot;c.jpg\" alt=\"Jaquet\" "
                            "/></a></td>"));
    // Cells are not attributes: written as they are.
    QCOMPARE(rows.value(2),
             QStringLiteral("<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;T\"t</td>"));
    QCOMPARE(rows.value(3), QStringLiteral("<td valign=\"middle\" align=\"center\">M\"m</td>"));
    QCOMPARE(rows.value(4), QStringLiteral("<td valign=\"middle\" align=\"center\">9\"9 mn</td>"));
}

void TestPages::streamedPageIsTheSame()
{
    FilmList films;
    // 500 films with quotes, an entity, an accented letter and an astral character make a page
    // long enough to be written in many pieces.
    for (int i = 0; i < 500; ++i)
        addFilm(films, QStringLiteral("Film \"%1\" &amp; é 𝄞").arg(i), QStringLiteral("c%1?.jpg").arg(i),
                "DVD", QString::number(i));
    for (qint16 selector : {PageTable, PageList, PageStyleSheet}) {
        const QByteArray whole = PageBytes(films, settings(), selector, [](const QString&) {});
        // PageBytes must be the UTF-8 form of PageText for each of the three selectors.
        QCOMPARE(QString::fromUtf8(whole), generate(films, settings(), selector));
        QByteArray streamed;
        int chunks = 0;
        QVERIFY(WritePage(
            films, settings(), selector, [](const QString&) {},
            [&](const char* data, qsizetype size) {
                streamed.append(data, size);
                ++chunks;
                return true;
            },
            4096));
        // Joining everything the sink received must give the same bytes as PageBytes.
        QCOMPARE(streamed, whole);
        // Pages with films must reach the sink in more than ten calls; the style sheet is exempt
        // because its text does not grow with the films.
        QVERIFY(selector == PageStyleSheet || chunks > 10);
        // A sink that refuses makes the whole write fail.
        QVERIFY(!WritePage(
            films, settings(), selector, [](const QString&) {},
            [](const char*, qsizetype) { return false; }));
    }
}

// Films come out in the order they were added, not sorted by title: B first, then A.
void TestPages::filmsKeepTheirOrder()
{
    FilmList films;
    addFilm(films, "B", "b.jpg", "DVD", "1");
    addFilm(films, "A", "a.jpg", "VHS", "2");
    const QStringList items = filmLines(pageLines(generate(films, settings(), PageTable)));
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0].contains("b.jpg") && items[1].contains("a.jpg"));
    const QStringList rows = filmLines(pageLines(generate(films, settings(), PageList)));
    // Six lines per film, with the title cells at offsets 2 and 8.
    QCOMPARE(rows.size(), 12);
    QVERIFY(rows[2].contains(">&nbsp;&nbsp;&nbsp;B<") && rows[8].contains(">&nbsp;&nbsp;&nbsp;A<"));
    QVERIFY(pageLines(generate(films, settings(), PageTable))
                .contains("<td width=\"200\" align=\"right\">Nombres de films : 2&nbsp;&nbsp;&nbsp;</td>"));
}

void TestPages::styleSheet()
{
    FilmList films;
    addFilm(films, "A", "a.jpg", "DVD", "1");
    const QString css = generate(films, settings(), PageStyleSheet);
    // The style sheet ignores the films: it comes out the same with one film as with none.
    QCOMPARE(css, generate(FilmList(), settings(), PageStyleSheet));
    // Unlike the pages, the style sheet ends its lines with LF only.
    QVERIFY(!css.contains(u'\r'));
    QVERIFY(css.endsWith("}\n\t"));
    const QStringList lines = css.split(u'\n');
    // The trailing "\n\t" leaves a last element of a single tab, which brings the count to 54.
    QCOMPARE(lines.size(), 54);
    QVERIFY(lines[0].startsWith("/*") && lines[0].endsWith("*/"));
    QCOMPARE(lines[1], "/* Mise en Forme Pages */");
    QCOMPARE(lines[2], "body { /* Si marges définies pour les frame ça ne marche pas avec FireFox, seulement "
                       "avec safari */");
    QCOMPARE(lines[3], "\tmargin-left:10px; margin-right:10px; margin-top:10px; margin-bottom:10px;");
    QCOMPARE(lines[10],
             "\t/* background-color: #E0E0E0; Même couleur que body background-color dans mef_somm.css */");
    QCOMPARE(lines[13], ".titre_page {");
    QCOMPARE(lines[28], "\tcolor: #996600; /* Marron */");
    QCOMPARE(lines[45], "\tfont-size: x-small; /* 70%;  trop grand:smaller */");
    QCOMPARE(lines[48], ".t_ind { /* Même taille que ci-dessus */");
    QCOMPARE(lines[52], "}");
    QCOMPARE(lines[53], "\t");
}

// Digits are grouped by three from the right with a space between groups.
void TestPages::filmCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("seven") << qint64(7) << "7";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("1234") << qint64(1234) << "1 234";
    QTest::newRow("12345") << qint64(12345) << "12 345";
    // 40000 is outside the signed 16-bit range and is still written in full.
    QTest::newRow("beyond 16 bits") << qint64(40000) << "40 000";
    QTest::newRow("millions") << qint64(1234567) << "1 234 567";
    // The minus sign comes before the grouped digits.
    QTest::newRow("negative") << qint64(-1234) << "-1 234";
}

void TestPages::filmCount()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(FormatFilmCount(count), text);
}

void TestPages::settingsAreReadAtEachCall()
{
    FilmList films;
    PageSettings s = settings();
    // The first result is discarded; the test only shows that changing the same settings object
    // before a second call is honoured.
    generate(films, s, PageTable);
    s.title = "Autre titre";
    const QStringList lines = pageLines(generate(films, s, PageTable));
    // The new title appears both in the head's title and in the page heading span.
    QCOMPARE(lines[4], QStringLiteral("<title>Autre titre</title>"));
    QCOMPARE(lines[19], QStringLiteral("<span class=\"titre_page\">Autre titre</span><br />"));
}

void TestPages::unequalListsAlertAndGoOn()
{
    FilmList films;
    addFilm(films, "A", "a.jpg", "DVD", "1");
    // Emptying the media list leaves the four lists at sizes 1, 1, 0 and 1.
    films.media.clear();
    QStringList alerts;
    const QString css = PageText(films, settings(), PageStyleSheet, [&](const QString& t) { alerts << t; });
    // The numbers are each list's size minus one, in the order titles, covers, media, durations,
    // so the emptied media list shows -1.
    QCOMPARE(alerts,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nShould be same number.\n"
                                        "0 \u2260 0 \u2260 -1 \u2260 0")});
    // Even the style sheet, which uses no film data, raises the alert and is still produced.
    QVERIFY(!css.isEmpty());
    alerts.clear();
    const QString table = PageText(films, settings(), PageTable, [&](const QString& t) { alerts << t; });
    QCOMPARE(alerts.size(), 1);
    // The table page still writes one film line despite the missing media.
    QCOMPARE(filmLines(pageLines(table)).size(), 1);
}

void TestPages::unknownSelectorAlertsAndGivesNothing()
{
    QStringList alerts;
    // 3 is none of the three page selectors, so PageText alerts once and returns an empty string.
    QCOMPARE(PageText(FilmList(), settings(), 3, [&](const QString& t) { alerts << t; }), QString());
    QCOMPARE(alerts, QStringList{QStringLiteral(
                         "Error ! Please contact the authors.\nPopupMenuTextTL, which selection ?")});
}

// Creates a QCoreApplication without any GUI before running the slots.
QTEST_GUILESS_MAIN(TestPages)
#include "test_pages.moc"
