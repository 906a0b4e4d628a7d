// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page's files: index.html and its style sheet and script from the templates
// compiled in, and films.js, the data of every film in title order.

#include "gallery/GalleryPage.h"

#include "core/pages/LinkMend.h"
#include "gallery/GalleryText.h"
#include "gallery/GalleryWords.h"

#include <QFile>
#include <algorithm>
#include <numeric>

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

// The page's template with every {{name}} replaced; values are escaped for HTML here.
QByteArray indexPage(const FilmList& films, const GallerySettings& settings, const GalleryWords& words)
{
    const auto w = [](const char* text) { return QString::fromUtf8(text); };
    const qint64 count = films.NomFilm.size();
    const QString countText =
        GalleryCount(count, words) + u' ' + w(count > 1 ? words.filmMany : words.filmOne);
    const std::pair<const char*, QString> values[] = {
        {"lang", w(words.lang)},
        {"title", GalleryPlainText(settings.page.title)},
        {"count", countText},
        {"searchLabel", w(words.searchLabel)},
        {"sortLabel", w(words.sortLabel)},
        {"sortTitle", w(words.sortTitle)},
        {"sortDuration", w(words.sortDuration)},
        {"sortMedia", w(words.sortMedia)},
        {"more", w(words.more)},
        {"noScript", w(words.noScript)},
    };
    // One pass over the template: a value holding "{{name}}" stays as it is, never filled in turn.
    const QString page = QString::fromUtf8(resource(QStringLiteral("index.html")));
    QString filled;
    filled.reserve(page.size() + 256);
    qsizetype at = 0;
    for (qsizetype open = page.indexOf(u"{{"); open >= 0; open = page.indexOf(u"{{", at)) {
        const qsizetype close = page.indexOf(u"}}", open + 2);
        if (close < 0)
            break;
        const QStringView name = QStringView(page).sliced(open + 2, close - open - 2);
        filled += QStringView(page).sliced(at, open - at);
        const auto found = std::find_if(std::begin(values), std::end(values),
                                        [&name](const auto& v) { return name == QLatin1String(v.first); });
        filled += found != std::end(values) ? GalleryHtmlEscaped(found->second)
                                            : QStringView(page).sliced(open, close + 2 - open).toString();
        at = close + 2;
    }
    filled += QStringView(page).sliced(at);
    return filled.toUtf8();
}

// One film as films.js holds it.
struct FilmEntry {
    qsizetype index;
    QString title;
    QString key;
};

void appendValue(QByteArray& out, const QString& value)
{
    AppendScriptString(out, value);
}

void appendValue(QByteArray& out, qint64 value)
{
    out += QByteArray::number(value);
}

// One field of the films' data: "name":[v0,v1,…], each value written for script data.
template <typename T>
void appendField(QByteArray& out, const char* name, const std::vector<T>& values, bool last)
{
    out += '"';
    out += name;
    out += "\":[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        appendValue(out, values[i]);
    }
    out += last ? "]" : "],\n";
}

QString at(const QStringList& list, qsizetype i)
{
    return i < list.size() ? list.at(i) : QString();
}

// The data of every film, one array per field, the films in title order: catalogue index,
// title, search key, search query, media, duration, thumbnail and its size.
QByteArray filmsScript(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                       const GallerySettings& settings, const GalleryWords& words)
{
    const qsizetype n = films.NomFilm.size();
    std::vector<FilmEntry> entries;
    entries.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        QString title = GalleryPlainText(films.NomFilm.at(i));
        QString key = GalleryFoldKey(title);
        entries.push_back({i, std::move(title), std::move(key)});
    }
    // Sorted by key (numbers by value), then by title, then in catalogue order, so the same films always give
    // the same page whatever the machine's locale.
    std::sort(entries.begin(), entries.end(), [](const FilmEntry& a, const FilmEntry& b) {
        if (const int c = GalleryKeyCompare(a.key, b.key))
            return c < 0;
        if (const int c = a.title.compare(b.title))
            return c < 0;
        return a.index < b.index;
    });

    const bool links = GalleryPrefixIsWebAddress(settings.page.searchPrefix);
    const QString replacement = GalleryPlainText(settings.page.replacement);
    std::vector<QString> titles, keys, queries, media, durations, files;
    std::vector<qint64> indexes, widths, heights;
    for (const FilmEntry& e : entries) {
        const GalleryThumb thumb = size_t(e.index) < thumbs.size() ? thumbs[size_t(e.index)] : GalleryThumb();
        const bool hasThumb = !thumb.file.isEmpty() && thumb.width > 0 && thumb.height > 0;
        indexes.push_back(e.index);
        titles.push_back(e.title);
        keys.push_back(e.key);
        if (links)
            queries.push_back(LinkMendQuery(e.title, replacement));
        media.push_back(GalleryPlainText(at(films.MediaFilm, e.index)));
        durations.push_back(GalleryPlainText(at(films.DureeFilm, e.index)));
        files.push_back(hasThumb ? GalleryPathLink(thumb.file) : QString());
        widths.push_back(hasThumb ? thumb.width : 0);
        heights.push_back(hasThumb ? thumb.height : 0);
    }

    QByteArray out;
    out.reserve(n * 160 + 2048);
    out += "/* The films of the gallery, in title order. Made by FilmstashHTML. */\n"
           "window.FILMSTASH_GALLERY = {\n\"prefix\":";
    AppendScriptString(out, links ? settings.page.searchPrefix.trimmed() : QString());
    out += ",\n\"words\":{";
    const std::pair<const char*, const char*> pageWords[] = {
        {"minutes", words.minutes},   {"searchHint", words.searchHint}, {"shownNone", words.shownNone},
        {"shownOne", words.shownOne}, {"shownMany", words.shownMany},
    };
    for (const auto& [name, text] : pageWords) {
        out += '"';
        out += name;
        out += "\":";
        AppendScriptString(out, QString::fromUtf8(text));
        out += name == pageWords[std::size(pageWords) - 1].first ? "},\n" : ",";
    }
    appendField(out, "title", titles, false);
    appendField(out, "key", keys, false);
    appendField(out, "query", queries, false);
    appendField(out, "media", media, false);
    appendField(out, "dur", durations, false);
    appendField(out, "thumb", files, false);
    appendField(out, "idx", indexes, false);
    appendField(out, "w", widths, false);
    appendField(out, "h", heights, true);
    out += "\n};\n";
    return out;
}

} // namespace

std::vector<GalleryFile> GalleryPageFiles(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                                          const GallerySettings& settings)
{
    const GalleryWords& words = GalleryWordsFor(settings.language);
    std::vector<GalleryFile> files;
    files.push_back({QStringLiteral("index.html"), indexPage(films, settings, words)});
    files.push_back({QStringLiteral("gallery.css"), resource(QStringLiteral("gallery.css"))});
    files.push_back({QStringLiteral("gallery.js"), resource(QStringLiteral("gallery.js"))});
    files.push_back({QStringLiteral("films.js"), filmsScript(films, thumbs, settings, words)});
    return files;
}
