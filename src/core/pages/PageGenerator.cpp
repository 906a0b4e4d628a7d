// SPDX-License-Identifier: GPL-3.0-or-later
// The table page, the list page and the style sheet, line by line; each value is written through
// PageOut, which keeps it text.

#include "core/pages/PageGenerator.h"

#include "core/common/Localisation.h"
#include "core/pages/PageOut.h"

#include <cstring>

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

// What every film line needs of the settings, in UTF-8, made once per page.
struct LinkParts {
    // Escaped once per page and appended raw before each film's query.
    QByteArray prefix;      // the search prefix, fit for the attribute
    // Only the table page uses this; the list page always passes "+".
    QByteArray replacement; // what replaces a space in the table page's links, fit for the attribute
};

// The value escaped the same way as the attribute fields (the second argument true), then
// converted to UTF-8 so that out.bytes() can append it directly.
QByteArray attrBytes(const QString& value)
{
    return EscapedValue(value, true).toUtf8();
}

// Views into the FilmList's strings, so a Film must not outlive the list. A missing field is an
// empty view.
struct Film {
    QStringView title;
    QStringView cover;
    QStringView media;
    QStringView duration;
};

// One CR-ended line per film. Example: title "Alien", media "DVD" and duration "117" give
// title="Alien (DVD, 117 mn)" on the link around the cover.
void appendTableItem(PageOut& out, const Film& film, const LinkParts& parts)
{
    out.literal("<a href=\"");
    out.bytes(parts.prefix);
    out.linkTitle(film.title, parts.replacement);
    out.literal("\" title=\"");
    out.value(film.title, true);
    out.literal(" (");
    out.value(film.media, true);
    out.literal(", ");
    out.value(film.duration, true);
    out.literal(" mn)\" target=\"_blank\"><img src=\"Jaquettes/");
    out.imageSource(film.cover);
    out.literal("\" alt=\"Jaquet\" /></a>\r");
}

// Six CR-ended lines per film: the row start, the cover cell, the title cell, the media cell, the
// duration cell and the row end.
void appendListRow(PageOut& out, const Film& film, const LinkParts& parts)
{
    // The list page's links always turn spaces into "+", whatever the settings say.
    static const QByteArray plus("+");
    out.literal("<tr>\r<td valign=\"middle\" align=\"center\"><a href=\"");
    out.bytes(parts.prefix);
    out.linkTitle(film.title, plus);
    out.literal("\" target=\"_blank\"><img src=\"Jaquettes/");
    out.imageSource(film.cover);
    out.literal("\" alt=\"Jaquet\" /></a></td>\r<td valign=\"middle\" align=\"left\">&nbsp;&nbsp;&nbsp;");
    // Text content, so the escaping for attributes (true) is not asked for here.
    out.value(film.title);
    out.literal("</td>\r<td valign=\"middle\" align=\"center\">");
    out.value(film.media);
    out.literal("</td>\r<td valign=\"middle\" align=\"center\">");
    out.value(film.duration);
    out.literal(" mn</td>\r</tr>\r");
}

using FilmWriter = void (*)(PageOut&, const Film&, const LinkParts&);

// Appends one line (table page) or six (list page) per film, in catalogue order.
void appendFilms(PageOut& out, const FilmList& films, const PageSettings& settings, FilmWriter write)
{
    // Built once here rather than once per film.
    const LinkParts parts{attrBytes(settings.searchPrefix), attrBytes(settings.replacement)};
    const qsizetype n = films.titles.size();
    const auto at = [](const QStringList& list, qsizetype i) {
        // Past the end of a shorter list a film has empty fields (the alert has told of it).
        return i < list.size() ? QStringView(list.at(i)) : QStringView();
    };
    // The title count decides how many films are written; any extra entries in a longer list are
    // never written.
    for (qsizetype i = 0; i < n; ++i) {
        write(out, {films.titles.at(i), at(films.coverNames, i), at(films.media, i), at(films.durations, i)},
              parts);
    }
}

// The size of the whole page, roughly, so that a page of thousands of films is built in place.
qsizetype estimatedSize(const FilmList& films, const PageSettings& settings, qsizetype fixedPerFilm)
{
    // Each title is counted three times and each cover once, plus the fixed markup per film, the
    // prefix and 16 more. Example: 1000 table films with 20-character titles, 10-character covers
    // and a 30-character prefix give 4096 + 70000 + 1000 × 206 = 280096.
    qsizetype valueSizes = 0;
    for (const QString& title : films.titles)
        valueSizes += 3 * title.size();
    for (const QString& cover : films.coverNames)
        valueSizes += cover.size();
    return 4096 + valueSizes + films.titles.size() * (fixedPerFilm + settings.searchPrefix.size() + 16);
}

// Appends lines, each ending with a CR.
void appendLines(PageOut& out, const QStringList& lines)
{
    // The lines go out as markup, unescaped, so every caller escapes any value it places in them
    // (settings.title via EscapedValue).
    for (const QString& line : lines) {
        out.markup(line);
        out.literal("\r");
    }
}

const QString DocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
const QString HtmlStart = QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
const QString StyleComment =
    QStringLiteral("/* Styles propres à cette page, le reste est dans mef_films.css */");
// ListStart and ListEnd enclose exactly the film lines.
const QString ListStart = QStringLiteral("<!-- Début de liste provenant du programme Filmstash HTML -->");
const QString ListEnd = QStringLiteral("<!-- Fin de liste provenant du programme Filmstash HTML -->");

// Eight lines ending inside the open style element; each page then adds its own rules before
// pageBanner closes it.
QStringList pageHead(const PageSettings& settings)
{
    return {DocType,
            HtmlStart,
            QStringLiteral("<head>"),
            QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"),
            QStringLiteral("<title>") + EscapedValue(settings.title) + QStringLiteral("</title>"),
            QStringLiteral("<link href=\"mef_films.css\" rel=\"stylesheet\" type=\"text/css\" />"),
            QStringLiteral("<style type=\"text/css\">"),
            StyleComment};
}

// The banner: the link to the other page, the title, the film count and the help sentence.
QStringList pageBanner(const PageSettings& settings, const FilmList& films, const QString& otherPage,
                       const QString& linkText, const QString& help)
{
    // Opens by closing the style element and the head, so it must follow the page's own style
    // lines. otherPage, linkText and help are placed as markup (linkText carries "&rarr;"). The
    // count shown is films.filmCount, not the number of titles.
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
            QStringLiteral("<span class=\"titre_page\">") + EscapedValue(settings.title) +
                QStringLiteral("</span><br />"),
            QStringLiteral("&nbsp;<br /></td>"),
            QStringLiteral("<td width=\"200\" align=\"right\">") + Localisation::Txt_NbFilms() +
                FormatFilmCount(films.filmCount) + QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<td colspan=\"3\" height=\"24\">") + help + QStringLiteral("</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("&nbsp;<br />")};
}

// A page's per-film writer and the size its estimate uses.
struct FilmPart {
    FilmWriter write;
    qsizetype fixedSizePerFilm; // for reserving the page
};

// The lines before the films, the films, then the closing comment, one line and the page's end.
void assemblePage(PageOut& out, const FilmList& films, const PageSettings& settings,
                  const QStringList& linesBefore, const FilmPart& part, const QString& lineAfterList)
{
    appendLines(out, linesBefore);
    appendFilms(out, films, settings, part.write);
    // After the films come ListEnd, the page's own closing line ("<br />" or "</table>"), then the
    // body end and the html end.
    appendLines(out, {ListEnd, lineAfterList, QStringLiteral("&nbsp;</body>"), QStringLiteral("</html>")});
}

void tablePage(PageOut& out, const FilmList& films, const PageSettings& settings)
{
    QStringList lines = pageHead(settings);
    lines << QStringLiteral(
                 "img {width:200px ; height:280px ; border:10px solid white} /* encadrement des images */")
          << QStringLiteral("/* Ci-dessous ça n'a d'effet que sur image avec lien */")
          << QStringLiteral(
                 "/* a img {width:200px ; height:280px ; border:10px solid white} /* encadrement des "
                 "images */");
    lines << pageBanner(settings, films, QStringLiteral("indexL.html"),
                        settings.tableItemText + QStringLiteral(" &rarr; ") + settings.listItemText,
                        Localisation::Txt_AidePageT());
    lines << ListStart;
    // 160 is the same per-film size that estimatedPageSize uses for the table page.
    assemblePage(out, films, settings, lines, {appendTableItem, 160}, QStringLiteral("<br />"));
}

void listPage(PageOut& out, const FilmList& films, const PageSettings& settings)
{
    // %1 is the cell width and %2 its alignment. The header row has four cells: a blank one above
    // the covers (70), then title, media and duration.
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
    // 340 matches the list page's case in estimatedPageSize.
    assemblePage(out, films, settings, lines, {appendListRow, 340}, QStringLiteral("</table>"));
}

} // namespace

// Spaces group the digits by three from the right. Example: 1234567 gets spaces inserted at 4 then
// at 1, giving "1 234 567"; -1234 gives "-1 234".
QString FormatFilmCount(qint64 count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, u' ');
    return count < 0 ? QStringLiteral("-") + digits : digits;
}

namespace
{

// Alerts when the four lists differ in length; the page is built all the same.
void checkLists(const FilmList& films, const AlertFn& alert)
{
    // Last indexes are compared, so an empty list shows as -1. Example: 3 titles and 2 covers,
    // with 3 media and 3 durations, read "2 ≠ 1 ≠ 2 ≠ 2".
    const qsizetype n = films.titles.size() - 1;
    const qsizetype lastCover = films.coverNames.size() - 1;
    const qsizetype lastMedia = films.media.size() - 1;
    const qsizetype lastDuration = films.durations.size() - 1;
    if (n != lastCover || n != lastMedia || n != lastDuration) {
        alert(QStringLiteral("Error ! Please contact the authors.\nShould be same number.\n%1 \u2260 %2 "
                             "\u2260 %3 \u2260 %4")
                  .arg(n)
                  .arg(lastCover)
                  .arg(lastMedia)
                  .arg(lastDuration));
    }
}

// Builds the page into out; false for an unknown selector (after the alert).
bool buildPage(PageOut& out, const FilmList& films, const PageSettings& settings, qint16 selector,
               const AlertFn& alert)
{
    // The check runs for every selector, the style sheet and unknown ones included.
    checkLists(films, alert);
    switch (selector) {
    case PageTable:
        tablePage(out, films, settings);
        return true;
    case PageList:
        listPage(out, films, settings);
        return true;
    case PageStyleSheet:
        // The style sheet ignores both the films and the settings.
        out.literal(StyleSheet);
        return true;
    default:
        alert(QStringLiteral("Error ! Please contact the authors.\nPopupMenuTextTL, which selection ?"));
        return false;
    }
}

qsizetype estimatedPageSize(const FilmList& films, const PageSettings& settings, qint16 selector)
{
    switch (selector) {
    case PageTable:
        return estimatedSize(films, settings, 160);
    case PageList:
        return estimatedSize(films, settings, 340);
    default:
        // The style sheet, and any unknown selector; sizeof counts the terminating null, one byte
        // more than the text.
        return qsizetype(sizeof StyleSheet);
    }
}

} // namespace

QByteArray PageBytes(const FilmList& films, const PageSettings& settings, qint16 selector,
                     const AlertFn& alert)
{
    // With no sink, the page is collected in memory, reserved to the estimate. An unknown selector
    // writes nothing and gives an empty array.
    PageOut out(nullptr, estimatedPageSize(films, settings, selector));
    if (!buildPage(out, films, settings, selector, alert))
        return QByteArray();
    return out.take();
}

bool WritePage(const FilmList& films, const PageSettings& settings, qint16 selector, const AlertFn& alert,
               const PageSink& sink, qsizetype chunkSize)
{
    // The buffer is no larger than the estimated page, so a small page does not reserve a whole
    // chunk.
    PageOut out(&sink, qMin(chunkSize, estimatedPageSize(films, settings, selector)));
    buildPage(out, films, settings, selector, alert); // an unknown selector gives nothing
    // The result is flush()'s alone: an unknown selector shows only through the alert.
    return out.flush();
}

QString PageText(const FilmList& films, const PageSettings& settings, qint16 selector, const AlertFn& alert)
{
    // The same bytes decoded from UTF-8; empty for an unknown selector.
    return QString::fromUtf8(PageBytes(films, settings, selector, alert));
}
