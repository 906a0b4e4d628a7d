/*
 * Builds the two film pages, a table of covers and a list with title, media and duration columns,
 * plus a fixed style sheet, as text for RetTextResultTL. Both pages take one path: pageHead opens
 * the head and an inline style block, the page adds its own image rules, pageBanner closes the
 * head and writes the banner, and assemblePage reserves room, then appends those lines, one writer
 * call per film and the closing lines. Every page line ends with a bare CR. Titles go through
 * linkTitle for search links and cover names through imageSource, then attr inside attributes.
 */
#include "pages/PageGenerator.h"

#include "common/Localisation.h"

namespace
{

// The style sheet both pages link to: LF line ends, tab indents, and a last line of one tab.
const char StyleSheet[] =
    "/* Feuille de style des pages de films publiées par FilmstashHTML */\n"
    "/* Mise en Forme Pages */\n"
    "body { /* Si marges définies pour les frame ça ne marche pas avec FireFox, seulement avec safari */\n"
    "\tmargin-left:10px; margin-right:10px; margin-top:10px; margin-bottom:10px;\n"
    "\t/* background-color: #FFFFFF; */\n"
    "\tfont-family: Arial, Helvetica, sans-serif;\n"
    "\tfont-size: small;\n"
    "\t/* color: #CC0000; */\n"
    "}\n"
    ".coul_FdSep {\n"
    "\t/* background-color: #E0E0E0; Même couleur que body background-color dans mef_somm.css */\n"
    "\tbackground-color: #F0F0F0; /* Même couleur que table background-color dans mef_somm.css */\n"
    "}\n"
    ".titre_page {\n"
    "\tfont-size: large;\n"
    "\tfont-weight: bold;\n"
    "\t/* color: #006633; */\n"
    "}\n"
    ".ss_titre_page { /* En fait le titre des pages, correspond au ss_titre_somm (Sommaire) */\n"
    "\tfont-size: medium;\n"
    "\tfont-weight: bold; /* Sauf que ss_titre_somm pas gras */\n"
    "\t/* color: #00FF66; */\n"
    "}\n"
    ".ptite_note {\n"
    "\tfont-size: x-small;\n"
    "\t/* color: #666666; */\n"
    "}\n"
    ".code_src {\n"
    "\tcolor: #996600; /* Marron */\n"
    "}\n"
    ".coul_imp {\n"
    "\tcolor: #FF0000; /* Rouge */\n"
    "}\n"
    ".gras_soul {\n"
    "\tfont-weight: bold;\n"
    "\ttext-decoration: underline;\n"
    "}\n"
    ".gras {\n"
    "\tfont-weight: bold;\n"
    "}\n"
    ".soul {\n"
    "\ttext-decoration: underline;\n"
    "}\n"
    ".t_exp { /* Même taille que ci-dessous */\n"
    "\tvertical-align:super;\n"
    "\tfont-size: x-small; /* 70%;  trop grand:smaller */\n"
    "\tline-height: 70%;\n"
    "}\n"
    ".t_ind { /* Même taille que ci-dessus */\n"
    "\tvertical-align:sub;\n"
    "\tfont-size: x-small; /* 70%;  trop grand:smaller */\n"
    "\tline-height: 70%;\n"
    "}\n"
    "\t";

// Every line of the two pages ends with this lone carriage return, never CRLF or LF; only the
// style sheet uses LF.
const QString CR = QStringLiteral("\r");

// A value written inside an attribute value: a double quote would end the attribute early.
QString attr(const QString& value)
{
    // Only the double quote is replaced; a value without one is returned unchanged.
    return value.contains(u'"') ? QString(value).replace(u'"', QStringLiteral("&quot;")) : value;
}

// The character that a reference "&...;" starting at text[at] stands for, and its length; a
// predefined entity or a numeric character reference only. Returns 0 for anything else.
char32_t decodeReference(const QString& text, qsizetype at, qsizetype& length)
{
    // The ';' must lie within 12 characters of the '&'; length is set before the name is checked,
    // so a zero result leaves it meaningless.
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > 12)
        return 0;
    const QStringView name = QStringView(text).sliced(at + 1, end - at - 1);
    length = end - at + 1;
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (name.size() < 2 || name[0] != u'#')
        return 0;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return 0;
    char32_t value = 0;
    for (QChar c : digits) {
        // QChar::isDigit and toLower also accept non-ASCII digits and letters, so the test below
        // rejects any code above 127; a full-width digit, for instance, would otherwise add a huge
        // value.
        const int digit = hex ? (c.isDigit() ? c.unicode() - '0'
                                 : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                                                : -1)
                              : (c >= u'0' && c <= u'9' ? c.unicode() - '0' : -1);
        if (digit < 0 || c.unicode() > 127)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        if (value > 0x10FFFF)
            return 0;
    }
    // Zero and surrogate halves are not characters, so such references are left undecoded.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

// Callers pass only the ASCII characters '%', '&', '#', '+', '"', '<', '>' and '?', so c >> 4
// stays inside the table; '+' gives "%2B".
void appendPercent(QString& out, char32_t c)
{
    static const char Hex[] = "0123456789ABCDEF";
    out += u'%';
    out += QLatin1Char(Hex[c >> 4]);
    out += QLatin1Char(Hex[c & 15]);
}

// The title as the query part of a search link: references decoded, then the characters that
// would end or change the query written %XX, then each space replaced.
QString linkTitle(const QString& title, const QString& replacement)
{
    QString out;
    out.reserve(title.size() + 16);
    for (qsizetype i = 0; i < title.size(); ++i) {
        char32_t c = title.at(i).unicode();
        // A reference is decoded before escaping, so "&amp;" in a title yields "%26", the same as
        // a bare '&'; an unknown reference leaves its '&' to be escaped and the rest copied as
        // text.
        if (c == u'&') {
            qsizetype length = 0;
            if (const char32_t decoded = decodeReference(title, i, length)) {
                c = decoded;
                // The loop's ++i then steps past the ';': for "&lt;" at i = 3, length is 4 and the
                // next character read is at 7.
                i += length - 1;
            }
        }
        switch (c) {
        case U'%':
        case U'&':
        case U'#':
        case U'+':
        case U'"':
        case U'<':
        case U'>':
            // Each of these would end or change the query, start a fragment, read as a space, or
            // close the attribute or a tag, so they go as %XX.
            appendPercent(out, c);
            break;
        case U' ':
            // Spaces take the replacement text: "Le Mans" with "+" becomes "Le+Mans".
            out += replacement;
            break;
        default:
            // A decoded reference above U+FFFF needs two UTF-16 code units, which fromUcs4 writes
            // as a surrogate pair.
            if (c > 0xFFFF) {
                const char32_t both[1] = {c};
                out += QString::fromUcs4(both, 1);
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
    return out;
}

// The cover name as an image source: its text kept, but the characters that a browser would
// take for the start of an escape, a fragment or a query written %XX.
QString imageSource(const QString& cover)
{
    // A cover name holding none of the three characters is returned as it is.
    if (!cover.contains(u'%') && !cover.contains(u'#') && !cover.contains(u'?'))
        return cover;
    QString out;
    out.reserve(cover.size() + 8);
    for (QChar c : cover) {
        // '%' would start an escape, '#' a fragment and '?' a query in the src URL: "a#b.jpg"
        // becomes "a%23b.jpg".
        if (c == u'%' || c == u'#' || c == u'?')
            appendPercent(out, c.unicode());
        else
            out += c;
    }
    return out;
}

// One film's four fields, taken from the same index of the four lists, so a writer reads them from
// one place.
struct Film {
    QString title;
    QString cover;
    QString media;
    QString duration;
};

void appendTableItem(QString& out, const Film& film, const PageSettings& settings)
{
    // One line per film: the search link (prefix plus linkTitle with the settings' replacement), a
    // tooltip of title, media and duration in minutes, and the cover from the Jaquettes folder;
    // each value passes through attr because it sits inside a quoted attribute.
    out += QStringLiteral("<a href=\"") + attr(settings.searchPrefix) +
           attr(linkTitle(film.title, settings.replacement)) + QStringLiteral("\" title=\"") +
           attr(film.title) + QStringLiteral(" (") + attr(film.media) + QStringLiteral(", ") +
           attr(film.duration) + QStringLiteral(" mn)\" target=\"_blank\"><img src=\"Jaquettes/") +
           attr(imageSource(film.cover)) + QStringLiteral("\" alt=\"Jaquet\" /></a>") + CR;
}

void appendListRow(QString& out, const Film& film, const PageSettings& settings)
{
    out += QStringLiteral("<tr>\r");
    // The list page's link joins words with "+", whatever replacement the settings hold.
    out += QStringLiteral("<td valign=\"middle\" align=\"center\"><a href=\"") + attr(settings.searchPrefix) +
           attr(linkTitle(film.title, QStringLiteral("+"))) +
           QStringLiteral("\" target=\"_blank\"><img src=\"Jaquettes/") + attr(imageSource(film.cover)) +
           QStringLiteral("\" alt=\"Jaquet\" /></a></td>") + CR;
    // Title, media and duration are cell content here, not attribute values, so they are written
    // as they stand, without attr.
    out += QStringLiteral("<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;") + film.title +
           QStringLiteral("</td>") + CR;
    out +=
        QStringLiteral("<td valign=\"middle\" align=\"center\">") + film.media + QStringLiteral("</td>") + CR;
    out += QStringLiteral("<td valign=\"middle\" align=\"center\">") + film.duration +
           QStringLiteral(" mn</td>") + CR;
    out += QStringLiteral("</tr>\r");
}

using FilmWriter = void (*)(QString&, const Film&, const PageSettings&);

// Appends one line (table page) or six (list page) per film, in catalogue order.
void appendFilms(QString& out, const FilmList& films, const PageSettings& settings, FilmWriter write)
{
    // The title list alone sets how many films are written; entries beyond it in a longer cover,
    // media or duration list are never read.
    const qsizetype n = films.NomFilm.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Past the end of a shorter list a film has empty fields (the alert has told of it).
        const Film film{films.NomFilm.at(i), films.NoJacquet.value(i), films.MediaFilm.value(i),
                        films.DureeFilm.value(i)};
        write(out, film, settings);
    }
}

// Reserves the whole page at once, so that a page of thousands of films is built in place and
// never copied while it grows.
void reservePage(QString& page, const FilmList& films, const PageSettings& settings, qsizetype fixedPerFilm)
{
    qsizetype valueSizes = 0;
    for (const QString& title : films.NomFilm)
        valueSizes += 3 * title.size();
    for (const QString& cover : films.NoJacquet)
        valueSizes += cover.size();
    // 4096 covers the head and banner lines; for example 1000 films with a 40-character prefix on
    // the table page add 1000 * (160 + 40 + 16) = 216000 characters beyond the title and cover
    // sizes.
    page.reserve(4096 + valueSizes +
                 films.NomFilm.size() * (fixedPerFilm + settings.searchPrefix.size() + 16));
}

// Appends lines, each ending with a CR.
void appendLines(QString& out, const QStringList& lines)
{
    for (const QString& line : lines)
        out += line + CR;
}

const QString DocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
const QString HtmlStart = QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
const QString StyleComment =
    QStringLiteral("/* Styles propres à cette page, le reste est dans mef_films.css */");
const QString ListStart = QStringLiteral("<!-- Début de liste provenant du programme Filmstash HTML -->");
const QString ListEnd = QStringLiteral("<!-- Fin de liste provenant du programme Filmstash HTML -->");

QStringList pageHead(const PageSettings& settings)
{
    // The returned lines end inside an open <style> block; the caller appends its own rules and
    // pageBanner's first line closes it, so the two must be appended in that order.
    return {DocType,
            HtmlStart,
            QStringLiteral("<head>"),
            QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"),
            QStringLiteral("<title>") + settings.title + QStringLiteral("</title>"),
            QStringLiteral("<link href=\"mef_films.css\" rel=\"stylesheet\" type=\"text/css\" />"),
            QStringLiteral("<style type=\"text/css\">"),
            StyleComment};
}

// The banner: the link to the other page, the title, the film count and the help sentence.
QStringList pageBanner(const PageSettings& settings, const FilmList& films, const QString& otherPage,
                       const QString& linkText, const QString& help)
{
    // The count shown is films.NbFilms formatted by FormatFilmCount, not the number of titles in
    // the list.
    return {QStringLiteral("</style>"),
            QStringLiteral("</head>"),
            QString(),
            QStringLiteral("<body>"),
            QStringLiteral(
                "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=#99CCFF>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<td width=\"200\" align=\"left\">&nbsp;&nbsp;&nbsp;<a href=\"") + otherPage +
                QStringLiteral("\" target=\"_top\">") + linkText + QStringLiteral("</a></td>"),
            QStringLiteral("<td width=\"*\" align=\"center\">&nbsp;<br />"),
            QStringLiteral("<span class=\"titre_page\">") + settings.title + QStringLiteral("</span><br />"),
            QStringLiteral("&nbsp;<br /></td>"),
            QStringLiteral("<td width=\"200\" align=\"right\">") + Localisation::Txt_NbFilms() +
                FormatFilmCount(films.NbFilms) + QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<td colspan=\"3\" height=\"24\">") + help + QStringLiteral("</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("&nbsp;<br />")};
}

struct FilmPart {
    FilmWriter write;
    // A rough count of the characters a writer adds per film besides the title, cover and prefix:
    // 160 for a table item, 340 for a list row.
    qsizetype fixedSizePerFilm; // for reserving the page
};

// The lines before the films, the films, then the closing comment, one line and the page's end.
QString assemblePage(const FilmList& films, const PageSettings& settings, const QStringList& linesBefore,
                     const FilmPart& part, const QString& lineAfterList)
{
    QString page;
    // Reserving before any append is what keeps the page from being reallocated while it grows.
    reservePage(page, films, settings, part.fixedSizePerFilm);
    appendLines(page, linesBefore);
    appendFilms(page, films, settings, part.write);
    // ListEnd closes the comment that ListStart opened at the end of linesBefore; lineAfterList is
    // "<br />" for the table page and "</table>" for the list page.
    appendLines(page, {ListEnd, lineAfterList, QStringLiteral("&nbsp;</body>"), QStringLiteral("</html>")});
    return page;
}

QString tablePage(const FilmList& films, const PageSettings& settings)
{
    QStringList lines = pageHead(settings);
    lines << QStringLiteral(
                 "img {width:200px ; height:280px ; border:10px solid white} /* encadrement des images */")
          << QStringLiteral("/* Ci-dessous ça n'a d'effet que sur image avec lien */")
          << QStringLiteral(
                 "/* a img {width:200px ; height:280px ; border:10px solid white} /* encadrement des "
                 "images */");
    // The table page links to indexL.html, the list page, under a label built from the two item
    // texts in the settings, the table's first.
    lines << pageBanner(settings, films, QStringLiteral("indexL.html"),
                        settings.tableItemText + QStringLiteral(" &rarr; ") + settings.listItemText,
                        Localisation::Txt_AidePageT());
    lines << ListStart;
    return assemblePage(films, settings, lines, {appendTableItem, 160}, QStringLiteral("<br />"));
}

QString listPage(const FilmList& films, const PageSettings& settings)
{
    // %1 is the cell width and %2 its alignment; the four header cells below use it for the cover,
    // title, media and duration columns.
    const QString cell = QStringLiteral("    <td width=\"%1\" height=\"40\" align=\"%2\" valign=\"middle\">");
    QStringList lines = pageHead(settings);
    lines << QStringLiteral(
                 "img {width:57px ; height:80px ; border:5px solid white} /* encadrement des images */")
          << QStringLiteral(
                 "img:hover {width:200px ; height:280px ; border:5px solid white} /* agrandi les images "
                 "lors du survol */")
          << QStringLiteral("/* Ci-dessous ça n'a d'effet que sur image avec lien */")
          << QStringLiteral(
                 "/* a img {width:57px ; height:80px ; border:5px solid white} encadrement des images */")
          << QStringLiteral(
                 "/* a:hover img {width:200px ; height:280px ; border:5px solid white} agrandi les "
                 "images lors du survol */");
    lines << pageBanner(settings, films, QStringLiteral("index.html"),
                        settings.listItemText + QStringLiteral(" &rarr; ") + settings.tableItemText,
                        Localisation::Txt_AidePageL());
    lines << QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("  <tr>")
          << cell.arg(QStringLiteral("70"), QStringLiteral("center")) + QStringLiteral("&nbsp;</td>")
          << cell.arg(QStringLiteral("*"), QStringLiteral("left")) + QStringLiteral("&nbsp;&nbsp;&nbsp;") +
                 Localisation::Txt_TabTitre() + QStringLiteral("</td>")
          << cell.arg(QStringLiteral("100"), QStringLiteral("center")) + Localisation::Txt_TabTypMedia() +
                 QStringLiteral("</td>")
          << cell.arg(QStringLiteral("100"), QStringLiteral("center")) + Localisation::Txt_TabDuree() +
                 QStringLiteral("</td>")
          << QStringLiteral("  </tr>") << QStringLiteral("<tr>") << ListStart;
    // The rows appended per film sit inside the table opened above, and "</table>" after them
    // closes it.
    return assemblePage(films, settings, lines, {appendListRow, 340}, QStringLiteral("</table>"));
}

} // namespace

QString FormatFilmCount(qint64 count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    // Inserting from the right keeps earlier positions valid: "1234567" gets spaces at 4 then 1,
    // giving "1 234 567"; three digits or fewer are left alone.
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, u' ');
    return count < 0 ? QStringLiteral("-") + digits : digits;
}

QString RetTextResultTL(const FilmList& films, const PageSettings& settings, qint16 selector,
                        const AlertFn& alert)
{
    // Last indexes, not sizes: 3 titles and 2 covers give n = 2 and lastCover = 1, shown as "2 ≠ 1
    // ≠ …" in the alert.
    const qsizetype n = films.NomFilm.size() - 1;
    const qsizetype lastCover = films.NoJacquet.size() - 1;
    const qsizetype lastMedia = films.MediaFilm.size() - 1;
    const qsizetype lastDuration = films.DureeFilm.size() - 1;
    // A mismatch only alerts; the page is still built, with empty fields for films past the end of
    // a shorter list.
    if (n != lastCover || n != lastMedia || n != lastDuration) {
        alert(QStringLiteral("Error ! Please contact the authors.\nShould be same number.\n%1 \u2260 %2 "
                             "\u2260 %3 \u2260 %4")
                  .arg(n)
                  .arg(lastCover)
                  .arg(lastMedia)
                  .arg(lastDuration));
    }
    switch (selector) {
    case PageTable:
        return tablePage(films, settings);
    case PageList:
        return listPage(films, settings);
    case PageStyleSheet:
        // The style sheet keeps its LF line ends and final tab, unlike the CR-ended pages; its
        // bytes are read as UTF-8, which its accented comments need.
        return QString::fromUtf8(StyleSheet);
    default:
        alert(QStringLiteral("Error ! Please contact the authors.\nPopupMenuTextTL, which selection ?"));
        // An unknown selector alerts and yields an empty text.
        return QString();
    }
}
