// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page: how catalogue values are decoded and escaped for each place they go, the
// search links, the first cards and the style in index.html, and the page's words in both
// languages.

#include "GalleryPageFixture.h"
#include "core/pages/PageGenerator.h"
#include "gallery/GalleryPage.h"
#include "gallery/GalleryText.h"
#include "gallery/GalleryThumbnails.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

using namespace GalleryFixture;

namespace
{

// The attribute values as the browser reads them.
QString htmlUnescaped(QString text)
{
    // Each entity is turned back into its character, with &amp; last, so text is decoded exactly
    // once: "&amp;quot;" holds no "&quot;" until the final step makes it one, and it stays
    // "&quot;" rather than going on to become a quote mark.
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The search links of the cards in index.html, in their order.
QStringList cardLinks(const std::vector<GalleryFile>& files)
{
    // Only the href of an anchor that opens right after an h2 is taken, which is the card's
    // heading link, so no other link in the page is counted. The capture stops at the first double
    // quote, so it relies on the page escaping quotes inside attribute values, and each capture is
    // then decoded as the browser would.
    const QString index = QString::fromUtf8(fileBytes(files, QStringLiteral("index.html")));
    QStringList links;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<h2><a href=\"([^\"]*)\"")).globalMatch(index);
    while (it.hasNext())
        links << htmlUnescaped(it.next().captured(1));
    return links;
}

// The catalogue indexes of the cards in index.html, in their order.
QList<int> pageCards(const std::vector<GalleryFile>& files)
{
    const QString index = QString::fromUtf8(fileBytes(files, QStringLiteral("index.html")));
    // The pattern asks for the card element exactly as written, with the class before data-film
    // and no other attribute. A card written any other way would not be counted, and the test
    // would see fewer cards.
    QList<int> cards;
    QRegularExpressionMatchIterator it =
        QRegularExpression(R"re(<li class="card" data-film="(\d+)">)re").globalMatch(index);
    while (it.hasNext())
        cards << it.next().captured(1).toInt();
    return cards;
}

} // namespace

// QtTest runs each private slot. For a slot with a matching _data slot, it runs the test once per
// row added there, and QFETCH reads that row's columns.
class TestGalleryPage : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void foldKey_data();
    void foldKey();
    void keyOrder_data();
    void keyOrder();
    void scriptString_data();
    void scriptString();
    void hostileValues_data();
    void hostileValues();
    void searchLink_data();
    void searchLink();
    void searchLinkAsClassicPages();
    void pageWords_data();
    void pageWords();
    void nothingFetchedFromOutside();
    void coverForms_data();
    void coverForms();
    void firstCardsInThePage_data();
    void firstCardsInThePage();
    void styleAllowedByItsHash();
};

// Decoding happens once and only outside CDATA. "&amp;lt;" gives "&lt;", and the inside of a CDATA
// section is kept as written ("<b>&amp;</b>"). A CDATA opener left without its end is dropped and
// the rest is kept. Unknown entities and a bare "&" stay as text.
void TestGalleryPage::plainText_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("plain");
    // clang-format off
    QTest::newRow("plain")                << "Le Cercle rouge"                 << "Le Cercle rouge";
    QTest::newRow("entity decoded")       << "Tom &amp; Jerry"                 << "Tom & Jerry";
    QTest::newRow("decoded once")         << "&amp;lt;b&amp;gt;"               << "&lt;b&gt;";
    QTest::newRow("numeric references")   << "&#201;t&#xE9;"                   << "Été";
    QTest::newRow("unknown entity kept")  << "A &nbsp; B &"                    << "A &nbsp; B &";
    QTest::newRow("cdata unwrapped")      << "<![CDATA[<b>&amp;</b>]]>"        << "<b>&amp;</b>";
    QTest::newRow("cdata among text")     << "a &lt; <![CDATA[&lt;]]> b"       << "a < &lt; b";
    QTest::newRow("cdata left open")      << "x<![CDATA[<i>y"                  << "x<i>y";
    QTest::newRow("markup kept as text")  << "<script>x</script>"              << "<script>x</script>";
    // The literal is split after \x01 because a hex escape swallows every following hex digit:
    // written as one piece, "\x01bc" would be a single out-of-range character, not \x01 followed
    // by "bc".
    QTest::newRow("controls dropped")     << QString("a\x01" "bc\x7f")            << "abc";
    // A reference to a character no page may hold is no reference: it stays as text, as in the
    // classic pages.
    QTest::newRow("reference to a control") << QString("b&#1;c")              << "b&#1;c";
    // Unlike the reference to \x01 above, a tab counts as a space, whether it is typed raw or
    // written as &#9;.
    QTest::newRow("tab as space")         << "a\tb&#9;c"                       << "a b c";
    // A high surrogate with no low one after it is not a character and becomes U+FFFD, while a
    // complete pair such as the clapper board on the next row passes through unchanged.
    QTest::newRow("lone surrogate")       << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << QStringLiteral("a\uFFFDb");
    QTest::newRow("pair kept")            << QStringLiteral("\U0001F3AC")            << QStringLiteral("\U0001F3AC");
    // clang-format on
}

void TestGalleryPage::plainText()
{
    QFETCH(QString, raw);
    QFETCH(QString, plain);
    QCOMPARE(GalleryPlainText(raw), plain);
}

// The rows show the folding: lower case, accents removed, Œ and Æ spelled as two letters, ß as
// "ss", and compatibility forms (the fi ligature, full-width N, superscript two) turned into their
// plain letters and digits.
void TestGalleryPage::foldKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    // clang-format off
    QTest::newRow("case")         << "LE Cercle"      << "le cercle";
    QTest::newRow("accents")      << "Élan Çà Où"     << "elan ca ou";
    QTest::newRow("ligatures")    << "ŒDIPE Æther"    << "oedipe aether";
    QTest::newRow("sharp s")      << "Straße"         << "strasse";
    QTest::newRow("compatibility")<< "ﬁlm Ｎo²"       << "film no2";
    // clang-format on
}

void TestGalleryPage::foldKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(GalleryFoldKey(text), key);
}

void TestGalleryPage::keyOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // clang-format off
    QTest::newRow("letters")          << "abc"        << "abd"        << -1;
    QTest::newRow("equal")            << "film 7"     << "film 7"     << 0;
    // Runs of digits compare by value, so 2 comes before 10 even though "1" sorts before "2" as
    // text. "007" and "7" are equal, a digit comes before a letter, and a shorter key that is a
    // prefix of a longer one comes first.
    QTest::newRow("numbers by value") << "film 2"     << "film 10"    << -1;
    QTest::newRow("longer number")    << "film 100"   << "film 99"    << 1;
    QTest::newRow("leading zeros")    << "film 007"   << "film 7"     << 0;
    QTest::newRow("number, then text")<< "2 fast 2"   << "2 fast 10"  << -1;
    QTest::newRow("prefix first")     << "film"       << "film 2"     << -1;
    QTest::newRow("digit vs letter")  << "1984"       << "alien"      << -1;
    // clang-format on
}

void TestGalleryPage::keyOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // The compare function may return any magnitude, so (x > 0) - (x < 0) reduces it to -1, 0 or
    // 1. The second check asks that swapping the arguments flips the sign.
    QCOMPARE((GalleryKeyCompare(a, b) > 0) - (GalleryKeyCompare(a, b) < 0), order);
    QCOMPARE((GalleryKeyCompare(b, a) > 0) - (GalleryKeyCompare(b, a) < 0), -order);
}

void TestGalleryPage::scriptString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("script");
    // clang-format off
    QTest::newRow("plain")          << "Le Cercle"            << QByteArray(R"("Le Cercle")");
    QTest::newRow("end of script")  << "</script>"            << QByteArray(R"("\u003c/script\u003e")");
    QTest::newRow("comment open")   << "<!--x-->"             << QByteArray(R"("\u003c!--x--\u003e")");
    QTest::newRow("quote, slash")   << "\"a\\b'"              << QByteArray(R"("\"a\\b'")");
    QTest::newRow("ampersand")      << "a&b"                  << QByteArray(R"("a\u0026b")");
    QTest::newRow("line separators")<< QStringLiteral("a\u2028b\u2029") << QByteArray(R"("a\u2028b\u2029")");
    QTest::newRow("line end")       << "a\nb\r"               << QByteArray(R"("a\u000ab\u000d")");
    QTest::newRow("accent")         << "Été"                  << QByteArray(R"("\u00c9t\u00e9")");
    QTest::newRow("astral")         << QStringLiteral("\U0001F3AC") << QByteArray(R"("\ud83c\udfac")");
    // clang-format on
}

void TestGalleryPage::scriptString()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, script);
    QByteArray out;
    // The string is appended to out, which starts empty, so the comparison sees exactly what one
    // call adds.
    AppendScriptString(out, text);
    QCOMPARE(out, script);
}

// A hostile title, media, duration or page title reaches the page as the text it stands for,
// and nothing else: index.html has only its own elements, its card included, the data is ASCII
// with no markup character, and read back gives the text exactly.
void TestGalleryPage::hostileValues_data()
{
    // The "encoded element" row reaches the page as real markup characters once decoded, so it
    // must be escaped again on the way out. The "template names" row checks that placeholder-like
    // text in a value comes through as plain text.
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("plain");
    // clang-format off
    QTest::newRow("end of script")   << "</script><script>alert(1)</script>" << "</script><script>alert(1)</script>";
    QTest::newRow("element")         << "<img src=x onerror=alert(1)>"       << "<img src=x onerror=alert(1)>";
    QTest::newRow("cdata")           << "<![CDATA[</script><b>]]>"           << "</script><b>";
    QTest::newRow("encoded element") << "&lt;script&gt;alert(1)&lt;/script&gt;" << "<script>alert(1)</script>";
    QTest::newRow("attribute break") << "\" onmouseover=\"alert(1)"         << "\" onmouseover=\"alert(1)";
    QTest::newRow("single quote")    << "' onfocus='alert(1)"                << "' onfocus='alert(1)";
    QTest::newRow("comment")         << "<!-- <script>"                      << "<!-- <script>";
    QTest::newRow("line separators") << QStringLiteral("a\u2028b\u2029c")           << QStringLiteral("a\u2028b\u2029c");
    QTest::newRow("backslash")       << "\\\"});alert(1);//"                  << "\\\"});alert(1);//";
    QTest::newRow("template names")  << "{{count}} {{more}} {{lang}}"         << "{{count}} {{more}} {{lang}}";
    // clang-format on
}

void TestGalleryPage::hostileValues()
{
    QFETCH(QString, raw);
    QFETCH(QString, plain);
    GallerySettings settings = gallerySettings();
    settings.page.title = raw;
    // A single film whose title, media and duration are all the hostile value, with no thumbnail,
    // so each value lands in a card, in the data and, through settings.page.title, in the page's
    // title and heading.
    const auto files = GalleryPageFiles(filmList({{raw, raw, raw}}), {GalleryThumb()}, settings);

    const QString index = QString::fromUtf8(fileBytes(files, QStringLiteral("index.html")));
    const QString page = index.mid(index.indexOf(QStringLiteral("<!DOCTYPE html>"))); // past the licence line
    QCOMPARE(page.count(QStringLiteral("<script")), 6); // the setup block and the five scripts
    // With one film there is exactly one card, so a count of one shows that no value added a list
    // item of its own.
    QCOMPARE(page.count(QStringLiteral("<li")), 1);
    QVERIFY(!page.contains(QStringLiteral("<img")));
    QVERIFY(!page.contains(QStringLiteral("<b>")));
    QVERIFY(!page.contains(QStringLiteral("<!--")));
    // These two checks look at the whole file, licence line included, since a broken-out attribute
    // could appear anywhere.
    QVERIFY(!index.contains(QStringLiteral("onmouseover=\"")));
    QVERIFY(!index.contains(QStringLiteral("onfocus='")));
    // The expected forms follow from the escaped text: it is the page title, the h1, the text of
    // the card's heading link just before its hint span, and the meta line, which joins media and
    // duration with " · " and puts a no-break space before "min".
    const QString escaped = GalleryHtmlEscaped(plain);
    QVERIFY(index.contains(QStringLiteral("<title>") + escaped + QStringLiteral("</title>")));
    QVERIFY(index.contains(QStringLiteral("<h1>") + escaped + QStringLiteral("</h1>")));
    QVERIFY(index.contains(QStringLiteral("\">") + escaped + QStringLiteral("<span class=\"hint\">")));
    QVERIFY(index.contains(QStringLiteral("<p class=\"meta\">") + escaped + QStringLiteral(" · ") + escaped +
                           QChar(0xA0) + QStringLiteral("min</p>")));

    // Two data blocks are checked: the first data piece named in the setup, read from its second
    // line on, and the setup block inside index.html. 11 is the length of id="setup">, so the
    // slice runs from just past that marker to the next </script>.
    const QByteArray script = fileBytes(files, pageSetup(files).value("pieces").toArray().at(0).toString());
    const QByteArray index0 = fileBytes(files, QStringLiteral("index.html"));
    const qsizetype setupAt = index0.indexOf("id=\"setup\">");
    for (const QByteArray& data :
         {script.mid(script.indexOf('\n')),
          index0.mid(setupAt + 11, index0.indexOf("</script>", setupAt) - setupAt - 11)}) {
        for (char c : data) {
            QVERIFY2(uchar(c) < 0x80, "the data is ASCII");
            QVERIFY2(c != '<' && c != '>' && c != '&', "the data holds no markup character");
        }
    }
    // Reading the data back gives the decoded text, not the raw value, so entities and CDATA were
    // decoded once and the escaping on output is undone exactly.
    const QJsonObject object = filmsData(files);
    QCOMPARE(object.value("title").toArray().at(0).toString(), plain);
    QCOMPARE(object.value("media").toArray().at(0).toString(), plain);
    QCOMPARE(object.value("dur").toArray().at(0).toString(), plain);
}

// A link is made only for an absolute http or https prefix, in any case and after surrounding
// spaces are trimmed; javascript:, data:, relative and empty prefixes give none. Spaces become the
// replacement, which may be empty. Other reserved characters are percent-encoded, for example &
// becomes %26, + becomes %2B, # becomes %23 and % becomes %25, while apostrophes and accented
// letters stay as they are.
void TestGalleryPage::searchLink_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("link"); // empty: the cards have no search link
    const QString p = QStringLiteral("https://example.org/s?q=");
    // clang-format off
    QTest::newRow("spaces")             << "Le Cercle rouge"      << p << "+"   << p + "Le+Cercle+rouge";
    QTest::newRow("replacement %20")    << "Le Cercle rouge"      << p << "%20" << p + "Le%20Cercle%20rouge";
    QTest::newRow("empty replacement")  << "Le Cercle rouge"      << p << ""    << p + "LeCerclerouge";
    QTest::newRow("entity decoded")     << "Tom &amp; Jerry"      << p << "+"   << p + "Tom+%26+Jerry";
    QTest::newRow("cdata unwrapped")    << "<![CDATA[A+B #1]]>"   << p << "+"   << p + "A%2BB+%231";
    QTest::newRow("quotes and markup")  << "\"C'est\" <bon> 50%"  << p << "+"   << p + "%22C'est%22+%3Cbon%3E+50%25";
    QTest::newRow("accents kept")       << "L'Été"                << p << "+"   << p + "L'Été";
    QTest::newRow("http prefix")        << "A B"                  << "http://x.org/?q=" << "+" << "http://x.org/?q=A+B";
    QTest::newRow("prefix trimmed")     << "A B"                  << "  HTTPS://x.org/?q=" << "+" << "HTTPS://x.org/?q=A+B";
    QTest::newRow("script prefix")      << "A B"                  << "javascript:alert(1)//" << "+" << "";
    QTest::newRow("data prefix")        << "A B"                  << "data:text/html,<script>" << "+" << "";
    QTest::newRow("relative prefix")    << "A B"                  << "search?q=" << "+" << "";
    QTest::newRow("empty prefix")       << "A B"                  << "" << "+" << "";
    // clang-format on
}

void TestGalleryPage::searchLink()
{
    QFETCH(QString, title);
    QFETCH(QString, prefix);
    QFETCH(QString, replacement);
    QFETCH(QString, link);
    const auto files =
        GalleryPageFiles(filmList({{title}}), {GalleryThumb()}, gallerySettings(prefix, replacement));
    // With no link expected, the card must have no h2 anchor at all, not an anchor with an empty
    // href.
    QCOMPARE(cardLinks(files), link.isEmpty() ? QStringList() : QStringList(link));
    // The page's script makes the other films' links from the same prefix and replacement.
    const QJsonObject setup = pageSetup(files);
    // A refused prefix reaches the setup as an empty string, so the script cannot build links from
    // it either. An accepted one arrives trimmed, and the replacement is passed on as given in
    // every case.
    QCOMPARE(setup.value("prefix").toString(), link.isEmpty() ? QString() : prefix.trimmed());
    QCOMPARE(setup.value("replacement").toString(), replacement);
}

// Where the classic table page and the gallery both make a title's link, they make the same.
void TestGalleryPage::searchLinkAsClassicPages()
{
    // The titles mix an entity, #, %, quotes, markup, + and numeric references, the characters
    // where two encoders would most likely differ.
    const QStringList titles = {QStringLiteral("Le Cercle rouge"), QStringLiteral("Tom &amp; Jerry #2"),
                                QStringLiteral("100% \"vrai\" <ou> faux+"),
                                QStringLiteral("&#201;t&#233; 85")};
    const GallerySettings settings = gallerySettings(QStringLiteral("https://example.org/s?q="), "%20");
    for (const QString& title : titles) {
        const FilmList films = filmList({{title}});
        // The classic page is built as a table with a callback that does nothing, and its first
        // anchor with a title attribute gives the link to match.
        const QString classic =
            QString::fromUtf8(PageBytes(films, settings.page, PageTable, [](const QString&) {}));
        const QRegularExpressionMatch href =
            QRegularExpression(R"re(<a href="([^"]*)" title=)re").match(classic);
        QVERIFY(href.hasMatch());
        QCOMPARE(cardLinks(GalleryPageFiles(films, {GalleryThumb()}, settings)),
                 QStringList(href.captured(1)));
    }
}

// French groups thousands with a narrow no-break space (U+202F) and English with a comma. Both use
// the singular "film" for 0 and 1 in these rows. A language other than French or English falls
// back to French, lang attribute included.
void TestGalleryPage::pageWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<QString>("searchLabel");
    // clang-format off
    QTest::newRow("french")          << "fr"  << 1234 << "fr" << QStringLiteral("1\u202F234 films") << "Rechercher un titre";
    QTest::newRow("french, one")     << "fr"  << 1    << "fr" << "1 film"                     << "Rechercher un titre";
    QTest::newRow("english")         << "en"  << 1234 << "en" << "1,234 films"                << "Search titles";
    QTest::newRow("english, none")   << "en"  << 0    << "en" << "0 film"                     << "Search titles";
    QTest::newRow("other language")  << "de"  << 2    << "fr" << "2 films"                    << "Rechercher un titre";
    // clang-format on
}

void TestGalleryPage::pageWords()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    QFETCH(QString, lang);
    QFETCH(QString, countText);
    QFETCH(QString, searchLabel);
    // Films with only titles and one empty thumbnail each, so only the counts and words change
    // from row to row.
    QList<Film> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("Film %1").arg(i)});
    GallerySettings settings = gallerySettings();
    settings.language = language;
    const QString index = QString::fromUtf8(
        fileBytes(GalleryPageFiles(filmList(list), std::vector<GalleryThumb>(size_t(count)), settings),
                  QStringLiteral("index.html")));
    // The licence comment comes before the doctype, so the lang attribute sits right after it.
    QVERIFY(index.startsWith(
        QStringLiteral("<!-- SPDX-License-Identifier: MIT -->\n<!DOCTYPE html>\n<html lang=\"") + lang +
        QStringLiteral("\">")));
    QVERIFY(index.contains(QStringLiteral("<p class=\"count\">") + countText + QStringLiteral("</p>")));
    QVERIFY(index.contains(QStringLiteral("<label for=\"q\">") + searchLabel + QStringLiteral("</label>")));
    QVERIFY(index.contains(QStringLiteral("<meta name=\"viewport\"")));
    QVERIFY(index.contains(QStringLiteral("<input type=\"search\" id=\"q\"")));
    QVERIFY(index.contains(QStringLiteral("role=\"status\"")));
    QVERIFY(index.contains(QStringLiteral("<main>")));
}

// The page fetches nothing from another address: the only address in its files is the search
// prefix, which a visitor's click follows.
void TestGalleryPage::nothingFetchedFromOutside()
{
    // A thumbnail is given here so that its path also appears in the page and can be checked for
    // addresses.
    const auto files = GalleryPageFiles(filmList({{"A"}}), {{"thumbs/a.jpg", 4, 4}}, gallerySettings());
    QCOMPARE(files.size(), size_t(7)); // the page, its five scripts and one data file
    for (const GalleryFile& f : files) {
        // The search prefix is removed first, so any "://" left is another address. "//www"
        // catches an address written without a scheme, and "@import" catches a stylesheet pulled
        // in from elsewhere.
        const QByteArray bytes = QByteArray(f.bytes).replace("https://example.org/s?q=", "");
        QVERIFY2(!bytes.contains("://") && !bytes.contains("//www") && !bytes.contains("@import"),
                 qPrintable(f.name));
    }
}

// forms holds the flags GalleryThumbDouble and GalleryThumbWebp. The 2× form adds a srcset naming
// the -2x file with a 2x descriptor. WebP wraps the img in a picture element whose WebP source
// comes first, and with both flags each form lists its own 1× and 2× files.
void TestGalleryPage::coverForms_data()
{
    QTest::addColumn<int>("forms");
    QTest::addColumn<QString>("cover");
    const QString img = QStringLiteral(
        "<img class=\"cover\" alt=\"\" width=\"198\" height=\"280\" loading=\"lazy\" decoding=\"async\" "
        "src=\"thumbs/0123456789ab.jpg\"");
    QTest::newRow("JPEG only") << 0 << img + QStringLiteral(">");
    QTest::newRow("with 2x")
        << int(GalleryThumbDouble)
        << img + QStringLiteral(" srcset=\"thumbs/0123456789ab.jpg, thumbs/0123456789ab-2x.jpg 2x\">");
    QTest::newRow("with WebP")
        << int(GalleryThumbWebp)
        << QStringLiteral("<picture><source type=\"image/webp\" srcset=\"thumbs/0123456789ab.webp\">") + img +
               QStringLiteral("></picture>");
    QTest::newRow("with 2x and WebP")
        << int(GalleryThumbDouble | GalleryThumbWebp)
        << QStringLiteral("<picture><source type=\"image/webp\" srcset=\"thumbs/0123456789ab.webp, "
                          "thumbs/0123456789ab-2x.webp 2x\">") +
               img +
               QStringLiteral(
                   " srcset=\"thumbs/0123456789ab.jpg, thumbs/0123456789ab-2x.jpg 2x\"></picture>");
}

// A card in the page shows its cover in every form it has: WebP for the browsers that read it
// with the JPEG as the fallback, and the 2× files for dense screens.
void TestGalleryPage::coverForms()
{
    QFETCH(int, forms);
    QFETCH(QString, cover);
    // The 198×280 size becomes the img's width and height attributes, and the name keeps its
    // folder in src.
    const GalleryThumb thumb{QStringLiteral("thumbs/0123456789ab.jpg"), 198, 280, forms};
    const auto files = GalleryPageFiles(filmList({{"A"}}), {thumb}, gallerySettings());
    const QString index = QString::fromUtf8(fileBytes(files, QStringLiteral("index.html")));
    QVERIFY2(index.contains(QStringLiteral("<li class=\"card\" data-film=\"0\">") + cover +
                            QStringLiteral("<h2>")),
             qPrintable(index));
    // The same flags go into the data's forms array, so the script can build the other cards'
    // covers the same way.
    QCOMPARE(filmsData(files).value("forms").toArray(), QJsonArray({forms}));
}

// index.html holds the first cards in title order, and tells a visitor without JavaScript what
// is missing and, when the list page is beside, where every film is.
void TestGalleryPage::firstCardsInThePage_data()
{
    // At most 60 cards go into index.html. With 60 films or fewer, the noscript note only says
    // JavaScript is needed; at 61 it adds that only the first 60 are shown, and a list link adds a
    // sentence pointing there.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("listLink");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("noScript");
    const QString needs = QStringLiteral("La recherche et le tri ont besoin de JavaScript.");
    const QString first = QStringLiteral(" Sans lui, la galerie ne montre que ses 60 premiers films.");
    const QString list =
        QStringLiteral(" Tous les films sont dans la <a href=\"../pages/indexL.html\">liste des films</a>.");
    // clang-format off
    QTest::newRow("none")            << 0  << ""                      << 0  << needs;
    QTest::newRow("all in the page") << 60 << ""                      << 60 << needs;
    QTest::newRow("one more")        << 61 << ""                      << 60 << needs + first;
    QTest::newRow("list beside")     << 61 << "../pages/indexL.html"  << 60 << needs + first + list;
    // clang-format on
}

void TestGalleryPage::firstCardsInThePage()
{
    QFETCH(int, count);
    QFETCH(QString, listLink);
    QFETCH(int, cards);
    QFETCH(QString, noScript);
    // Catalogue order is the reverse of title order: "Film 060" … "Film 000".
    QList<Film> list;
    // Titles are zero-padded to three digits, so the title order matches the numbers. Catalogue
    // index j holds "Film count-1-j", so for 61 films the cards come as indexes 60, 59, … down to
    // 1.
    for (int i = count - 1; i >= 0; --i)
        list.append({QStringLiteral("Film %1").arg(i, 3, 10, QLatin1Char('0'))});
    GallerySettings settings = gallerySettings();
    // An empty link leaves out the list sentence, as in the first three rows.
    settings.classicListLink = listLink;
    const auto files = GalleryPageFiles(filmList(list), std::vector<GalleryThumb>(size_t(count)), settings);
    QList<int> expected;
    for (int i = 0; i < cards; ++i)
        expected << count - 1 - i;
    QCOMPARE(pageCards(files), expected);
    const QString index = QString::fromUtf8(fileBytes(files, QStringLiteral("index.html")));
    QVERIFY(index.contains(QStringLiteral("<noscript><p class=\"status\">") + noScript +
                           QStringLiteral("</p></noscript>")));
}

// The style is in the page; its security policy allows it by its hash and nothing else.
void TestGalleryPage::styleAllowedByItsHash()
{
    const QString index =
        QString::fromUtf8(fileBytes(GalleryPageFiles(filmList({{"A"}}), {GalleryThumb()}, gallerySettings()),
                                    QStringLiteral("index.html")));
    // DotMatchesEverythingOption lets the capture run across line breaks, so the whole style block
    // is taken.
    const QRegularExpressionMatch style =
        QRegularExpression(R"re(<style>(.*)</style>)re", QRegularExpression::DotMatchesEverythingOption)
            .match(index);
    QVERIFY(style.hasMatch());
    QVERIFY(style.captured(1).contains(QStringLiteral(".card")));
    // The hash is taken over the exact UTF-8 text between the tags, as a Content Security Policy
    // 'sha256-…' source requires, so any change to the style, even in spacing, must change the
    // policy with it.
    const QByteArray hash =
        QCryptographicHash::hash(style.captured(1).toUtf8(), QCryptographicHash::Sha256).toBase64();
    // The semicolon right after the hash means style-src names this hash and no other source.
    QVERIFY(index.contains(QStringLiteral("style-src 'sha256-%1';").arg(QString::fromLatin1(hash))));
}

// The tests run under QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestGalleryPage)
#include "test_gallery_page.moc"
