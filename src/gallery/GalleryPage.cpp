// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page's files: index.html from its template, with the style sheet and the first
// cards written into it so that they paint with the page's first bytes, the script, and the
// films' data in pieces.

#include "gallery/GalleryPage.h"

#include "core/pages/LinkMend.h"
#include "gallery/GalleryData.h"
#include "gallery/GalleryText.h"
#include "gallery/GalleryThumbnails.h"
#include "gallery/GalleryWords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace
{

QByteArray resource(const QString& name)
{
    QFile file(QStringLiteral(":/gallery/") + name);
    // The templates are compiled into the program: failing to open one is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The gallery's template %s is missing", qPrintable(name));
    return file.readAll();
}

// The page's scripts, in the order the page runs them, each with its template's placeholder.
struct PageScript {
    const char* placeholder;
    const char* file;
};
constexpr PageScript PageScripts[] = {
    {"scriptData", "gallery-data.js"},   {"scriptCards", "gallery-cards.js"},
    {"scriptList", "gallery-list.js"},   {"scriptDetail", "gallery-detail.js"},
    {"scriptStart", "gallery-start.js"},
};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A link as an attribute holds it: blanks of every kind (line separators included) written as
// %XX of their UTF-8 bytes, as a browser sends them, so that the attribute is a valid address.
QString linkAttribute(const QString& link)
{
    QString out;
    out.reserve(link.size());
    for (QChar c : link) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            for (const char byte : QString(c).toUtf8())
                out += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return GalleryHtmlEscaped(out);
}

// The files of a form of the thumbnail for each pixel density, as a srcset lists them: the 1×
// one, and the 2× one where there is one.
QString sourceSet(const GalleryThumb& thumb, bool webp)
{
    const QString folder = thumb.file.left(thumb.file.lastIndexOf(u'/') + 1);
    const QString jpeg = thumb.file.mid(folder.size());
    QString set = GalleryPathLink(folder + GalleryThumbFormName(jpeg, false, webp));
    if (thumb.forms & GalleryThumbDouble)
        set += QStringLiteral(", ") + GalleryPathLink(folder + GalleryThumbFormName(jpeg, true, webp)) +
               QStringLiteral(" 2x");
    return GalleryHtmlEscaped(set);
}

// The cover as the page's script makes it: WebP for the browsers that read it, the JPEG for the
// others, each with its 2× file for dense screens where the cover had the pixels.
void appendCover(QString& out, const GalleryThumb& thumb)
{
    const bool webp = thumb.forms & GalleryThumbWebp;
    const bool twice = thumb.forms & GalleryThumbDouble;
    if (webp)
        out +=
            QStringLiteral("<picture><source type=\"image/webp\" srcset=\"%1\">").arg(sourceSet(thumb, true));
    out += QStringLiteral("<img class=\"cover\" alt=\"\" width=\"%1\" height=\"%2\" loading=\"lazy\" "
                          "decoding=\"async\" src=\"%3\"")
               .arg(thumb.width)
               .arg(thumb.height)
               .arg(GalleryHtmlEscaped(GalleryPathLink(thumb.file)));
    if (twice)
        out += QStringLiteral(" srcset=\"%1\"").arg(sourceSet(thumb, false));
    out += webp ? QStringLiteral("></picture>") : QStringLiteral(">");
}

// One card as the page's script makes it, but with the film's search link (when the prefix is
// a web address) as its title's link: without JavaScript that is what a card can offer.
void appendCard(QString& out, const GalleryEntry& film, const GallerySettings& settings,
                const GalleryWords& words)
{
    const QString title = GalleryHtmlEscaped(film.title);
    out += QStringLiteral("<li class=\"card\" data-film=\"%1\">").arg(film.index);
    // The cover says nothing the title beside it does not: a screen reader hears the title once.
    if (!film.thumb.file.isEmpty())
        appendCover(out, film.thumb);
    else
        out += QStringLiteral("<div class=\"placeholder\" aria-hidden=\"true\">%1</div>").arg(title);
    out += QStringLiteral("<h2>");
    if (GalleryPrefixIsWebAddress(settings.page.searchPrefix)) {
        const QString link = settings.page.searchPrefix.trimmed() +
                             LinkMendQuery(film.title, GalleryPlainText(settings.page.replacement));
        out += QStringLiteral("<a href=\"%1\" target=\"_blank\" rel=\"noopener noreferrer\">%2<span "
                              "class=\"hint\">%3</span></a>")
                   .arg(linkAttribute(link), title, GalleryHtmlEscaped(utf8(words.searchHint)));
    } else {
        out += title;
    }
    out += QStringLiteral("</h2>");
    QStringList facts;
    if (!film.media.isEmpty())
        facts << GalleryHtmlEscaped(film.media);
    if (!film.duration.isEmpty())
        facts << GalleryHtmlEscaped(film.duration) + QChar(0x00A0) + utf8(words.minutes);
    if (!facts.isEmpty())
        out += QStringLiteral("<p class=\"meta\">%1</p>").arg(facts.join(QStringLiteral(" · ")));
    out += QStringLiteral("</li>\n");
}

// What a visitor without JavaScript is told: that the search and the order need it, that only
// the first films are here when there are more, and where the whole list is when it is beside.
QString noScriptText(qint64 total, const GallerySettings& settings, const GalleryWords& words)
{
    QString text = GalleryHtmlEscaped(utf8(words.noScript));
    if (total > GalleryFirstCards)
        text += u' ' + GalleryHtmlEscaped(utf8(words.noScriptFirst))
                           .replace(QStringLiteral("{n}"), QString::number(GalleryFirstCards));
    if (!settings.classicListLink.isEmpty()) {
        const QString link =
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(GalleryHtmlEscaped(settings.classicListLink), GalleryHtmlEscaped(utf8(words.listLink)));
        text += u' ' + GalleryHtmlEscaped(utf8(words.noScriptList)).replace(QStringLiteral("{link}"), link);
    }
    return text;
}

// The template with every {{name}} replaced by its value, in one pass: a value holding
// "{{name}}" stays as it is, never filled in turn.
QString filled(const QString& page, const std::vector<std::pair<const char*, QString>>& values)
{
    QString out;
    out.reserve(page.size() + 4096);
    qsizetype at = 0;
    for (qsizetype open = page.indexOf(u"{{"); open >= 0; open = page.indexOf(u"{{", at)) {
        const qsizetype close = page.indexOf(u"}}", open + 2);
        if (close < 0)
            break;
        const QStringView name = QStringView(page).sliced(open + 2, close - open - 2);
        out += QStringView(page).sliced(at, open - at);
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&name](const auto& v) { return name == QLatin1String(v.first); });
        out += found != values.end() ? found->second
                                     : QStringView(page).sliced(open, close + 2 - open).toString();
        at = close + 2;
    }
    out += QStringView(page).sliced(at);
    return out;
}

QByteArray indexPage(const std::vector<GalleryEntry>& entries, const QByteArray& setup,
                     const std::vector<GalleryFile>& scripts, const GallerySettings& settings,
                     const GalleryWords& words)
{
    const qint64 count = qint64(entries.size());
    const QString countText =
        GalleryCount(count, words) + u' ' + utf8(count > 1 ? words.filmMany : words.filmOne);
    QString cards;
    for (size_t i = 0; i < std::min(entries.size(), size_t(GalleryFirstCards)); ++i)
        appendCard(cards, entries[i], settings, words);
    // The style is in the page, so that the first cards need no second request to paint; the
    // page's security policy allows that one style element by its hash.
    const QByteArray style = resource(QStringLiteral("gallery.css"));
    const QByteArray styleHash = QCryptographicHash::hash(style, QCryptographicHash::Sha256).toBase64();
    const auto e = [](const char* text) { return GalleryHtmlEscaped(QString::fromUtf8(text)); };
    std::vector<std::pair<const char*, QString>> values = {
        {"lang", e(words.lang)},
        {"styleHash", QString::fromLatin1(styleHash)},
        {"style", QString::fromUtf8(style)},
        {"setup", QString::fromLatin1(setup)},
        {"title", GalleryHtmlEscaped(GalleryPlainText(settings.page.title))},
        {"count", GalleryHtmlEscaped(countText)},
        {"searchLabel", e(words.searchLabel)},
        {"sortLabel", e(words.sortLabel)},
        {"sortTitle", e(words.sortTitle)},
        {"sortDuration", e(words.sortDuration)},
        {"sortMedia", e(words.sortMedia)},
        {"mediaLabel", e(words.mediaLabel)},
        {"durationLabel", e(words.durationLabel)},
        {"allMedia", e(words.allMedia)},
        {"allDurations", e(words.allDurations)},
        {"durationShort", e(words.durationShort)},
        {"durationMedium", e(words.durationMedium)},
        {"durationLong", e(words.durationLong)},
        {"noScript", noScriptText(count, settings, words)},
        {"cards", cards},
    };
    for (size_t i = 0; i < scripts.size(); ++i)
        values.emplace_back(PageScripts[i].placeholder, GalleryHtmlEscaped(GalleryPathLink(scripts[i].name)));
    return filled(QString::fromUtf8(resource(QStringLiteral("index.html"))), values).toUtf8();
}

} // namespace

std::vector<GalleryFile> GalleryPageFiles(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                                          const GallerySettings& settings)
{
    const GalleryWords& words = GalleryWordsFor(settings.language);
    const std::vector<GalleryEntry> entries = GalleryEntries(films, thumbs);
    // The data first: the page names each file after its content.
    std::vector<GalleryFile> pieces;
    for (size_t from = 0; from < entries.size(); from += GalleryPieceFilms) {
        const QByteArray bytes = GalleryPieceScript(entries, from, from + GalleryPieceFilms);
        const int number = int(pieces.size()) + 1;
        pieces.push_back({GalleryHashedName(GalleryPieceName(number), bytes), bytes});
    }
    QStringList pieceNames;
    for (const GalleryFile& piece : pieces)
        pieceNames << piece.name;
    const QByteArray setup = GallerySetupJson(settings, words, qint64(entries.size()), pieceNames);
    std::vector<GalleryFile> scripts;
    for (const PageScript& script : PageScripts) {
        const QString file = QString::fromLatin1(script.file);
        const QByteArray bytes = resource(file);
        scripts.push_back({GalleryHashedName(file, bytes), bytes});
    }

    std::vector<GalleryFile> files;
    files.push_back({QStringLiteral("index.html"), indexPage(entries, setup, scripts, settings, words)});
    for (GalleryFile& script : scripts)
        files.push_back(std::move(script));
    for (GalleryFile& piece : pieces)
        files.push_back(std::move(piece));
    return files;
}

QString GalleryClassicListLink(const QString& galleryFolder, const QString& pagesFolder)
{
    const QString list = QDir(pagesFolder).absoluteFilePath(QStringLiteral("indexL.html"));
    return GalleryPathLink(QDir(QDir(galleryFolder).absolutePath()).relativeFilePath(list));
}
