// SPDX-License-Identifier: GPL-3.0-or-later
// The films' data for the gallery page: the films in title order, the data files, one piece of
// the films each, in a compact column form (no key repeated per film, media as small numbers,
// no search key: the page folds the titles itself), and the page's settings block.

#include "gallery/GalleryData.h"

#include "gallery/GalleryText.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>

namespace
{

// A column shorter than the titles gives empty text for the films past its end, so every entry
// gets all its fields.
QString itemOrEmpty(const QStringList& list, qsizetype i)
{
    return i < list.size() ? list.at(i) : QString();
}

// "name":[v0,v1,…] with each value written by append.
template <typename Append>
void appendColumn(QByteArray& out, const char* name, size_t from, size_t to, Append append)
{
    // With from equal to to this writes an empty array, as in "dur":[]; values are separated by
    // commas only between items.
    out += '"';
    out += name;
    out += "\":[";
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            out += ',';
        append(i);
    }
    out += ']';
}

// A duration of plain digits (as catalogues write minutes) goes as a number, anything else as
// the text it is; the page writes either back as the same text.
void appendDuration(QByteArray& out, const QString& duration)
{
    // Only plain digits with no leading zero, nine at most, become a number: "95" goes as 95 and
    // "0" as 0, but "095" stays the text "095", since a number would lose the zero. Nine digits
    // stay below a billion, so the script holds the value exactly.
    const bool digits =
        !duration.isEmpty() && duration.size() <= 9 &&
        std::all_of(duration.begin(), duration.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
        (duration.size() == 1 || duration.front() != u'0');
    if (digits)
        out += duration.toLatin1();
    else
        AppendScriptString(out, duration);
}

// The thumbnail's link relative to the thumbnails folder; one that lies elsewhere goes up first.
QString thumbLink(const GalleryThumb& thumb)
{
    // "thumbs/ab.jpg" gives "ab.jpg"; a link outside that folder, such as "covers/x.jpg", gives
    // "../covers/x.jpg", so the page can always put the thumbnails prefix in front.
    const QString link = GalleryPathLink(thumb.file);
    const QLatin1String prefix(GalleryThumbsPrefix);
    return link.startsWith(prefix) ? link.mid(prefix.size()) : QStringLiteral("../") + link;
}

} // namespace

std::vector<GalleryEntry> GalleryEntries(const FilmList& films, const std::vector<GalleryThumb>& thumbs)
{
    const qsizetype n = films.titles.size();
    std::vector<GalleryEntry> entries;
    entries.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        GalleryEntry entry;
        entry.index = i;
        entry.title = GalleryPlainText(films.titles.at(i));
        entry.key = GalleryFoldKey(entry.title);
        entry.media = GalleryPlainText(itemOrEmpty(films.media, i));
        entry.duration = GalleryPlainText(itemOrEmpty(films.durations, i));
        // A thumbs list shorter than the films leaves the remaining films with an empty thumbnail.
        const GalleryThumb thumb = size_t(i) < thumbs.size() ? thumbs[size_t(i)] : GalleryThumb();
        // A thumbnail without a size is as good as none: its card could not keep its place.
        if (!thumb.file.isEmpty() && thumb.width > 0 && thumb.height > 0)
            entry.thumb = thumb;
        entries.push_back(std::move(entry));
    }
    // The catalogue index breaks every remaining tie, so the order is total and the unstable
    // std::sort still gives the same sequence on every run.
    std::sort(entries.begin(), entries.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
        if (const int c = GalleryKeyCompare(a.key, b.key))
            return c < 0;
        if (const int c = a.title.compare(b.title))
            return c < 0;
        return a.index < b.index;
    });
    return entries;
}

QString GalleryPieceName(int number)
{
    return QStringLiteral("films-%1.js").arg(number);
}

QString GalleryHashedName(const QString& name, const QByteArray& bytes)
{
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(12));
    // The last dot is used, so "a.b.js" gives "a.b.HASH.js"; a name with no dot gets ".HASH" at
    // its end.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name + u'.' + hash : name.left(dot) + u'.' + hash + name.mid(dot);
}

QByteArray GalleryPieceScript(const std::vector<GalleryEntry>& entries, size_t from, size_t to)
{
    // A to past the end is cut to the number of entries; the loops below then see only real
    // entries.
    to = std::min(to, entries.size());
    // The piece's own media names: a handful of distinct values stand for thousands of films.
    QStringList mediaNames;
    QHash<QString, int> mediaIndex;
    std::vector<int> media;
    // Media names are numbered in the order they first appear in the piece: DVD, Blu-ray, DVD
    // gives mediaNames [DVD, Blu-ray] and media [0, 1, 0].
    for (size_t i = from; i < to; ++i) {
        auto found = mediaIndex.constFind(entries[i].media);
        if (found == mediaIndex.constEnd()) {
            found = mediaIndex.insert(entries[i].media, int(mediaNames.size()));
            mediaNames << entries[i].media;
        }
        media.push_back(*found);
    }

    QByteArray out;
    // The reserve is a rough guess of 64 bytes per film; a longer piece only grows the buffer.
    out.reserve(qsizetype(to - from) * 64 + 256);
    out += "/* Films ";
    // The header counts from one and includes its end: from 0 to 2000 reads "Films 1 to 2000".
    out += QByteArray::number(qulonglong(from + 1));
    out += " to ";
    out += QByteArray::number(qulonglong(to));
    out += " of the gallery, in title order. Made by FilmstashHTML. */\n"
           "(window.FILMSTASH_PIECES = window.FILMSTASH_PIECES || []).push({\n\"mediaNames\":[";
    for (qsizetype m = 0; m < mediaNames.size(); ++m) {
        if (m > 0)
            out += ',';
        AppendScriptString(out, mediaNames.at(m));
    }
    out += "],\n";
    appendColumn(out, "idx", from, to,
                 [&](size_t i) { out += QByteArray::number(qint64(entries[i].index)); });
    out += ",\n";
    appendColumn(out, "title", from, to, [&](size_t i) { AppendScriptString(out, entries[i].title); });
    out += ",\n";
    // media was filled from the piece's first film, so film i sits at position i - from.
    appendColumn(out, "media", from, to, [&](size_t i) { out += QByteArray::number(media[i - from]); });
    out += ",\n";
    appendColumn(out, "dur", from, to, [&](size_t i) { appendDuration(out, entries[i].duration); });
    out += ",\n";
    appendColumn(out, "thumb", from, to, [&](size_t i) {
        // A film with no thumbnail gets an empty string rather than a missing item, which keeps
        // every column the same length.
        AppendScriptString(out, entries[i].thumb.file.isEmpty() ? QString() : thumbLink(entries[i].thumb));
    });
    out += ",\n";
    appendColumn(out, "w", from, to, [&](size_t i) { out += QByteArray::number(entries[i].thumb.width); });
    out += ",\n";
    appendColumn(out, "h", from, to, [&](size_t i) { out += QByteArray::number(entries[i].thumb.height); });
    out += ",\n";
    appendColumn(out, "forms", from, to,
                 [&](size_t i) { out += QByteArray::number(entries[i].thumb.forms); });
    out += "\n});\n";
    return out;
}

QByteArray GallerySetupJson(const GallerySettings& settings, const GalleryWords& words, qint64 total,
                            const QStringList& pieceNames)
{
    // A search prefix that is not a web address is written as an empty string, which leaves the
    // page without search links; one that is goes trimmed.
    const bool links = GalleryPrefixIsWebAddress(settings.page.searchPrefix);
    QByteArray out = "{\"prefix\":";
    AppendScriptString(out, links ? settings.page.searchPrefix.trimmed() : QString());
    out += ",\"replacement\":";
    AppendScriptString(out, GalleryPlainText(settings.page.replacement));
    out += ",\"total\":";
    out += QByteArray::number(total);
    out += ",\"thumbs\":";
    AppendScriptString(out, QString::fromLatin1(GalleryThumbsPrefix));
    out += ",\"pieces\":[";
    // Piece names go in the order given, which is the order the page loads them in.
    for (qsizetype p = 0; p < pieceNames.size(); ++p) {
        if (p > 0)
            out += ',';
        AppendScriptString(out, GalleryPathLink(pieceNames.at(p)));
    }
    out += "],\"words\":{";
    // Each word is a UTF-8 C string, turned into a script string under a fixed key the page's
    // script looks up.
    const std::pair<const char*, const char*> pageWords[] = {
        {"minutes", words.minutes},
        {"searchHint", words.searchHint},
        {"shownNone", words.shownNone},
        {"shownOne", words.shownOne},
        {"shownMany", words.shownMany},
        {"partial", words.partial},
        {"loadFailed", words.loadFailed},
        {"mediaLabel", words.mediaLabel},
        {"durationLabel", words.durationLabel},
        {"searchWeb", words.searchWeb},
        {"close", words.close},
        {"newTab", words.newTab},
        {"reverse", words.reverse},
        {"lettersLabel", words.lettersLabel},
        {"otherLetters", words.otherLetters},
    };
    for (size_t w = 0; w < std::size(pageWords); ++w) {
        if (w > 0)
            out += ',';
        out += '"';
        out += pageWords[w].first;
        out += "\":";
        AppendScriptString(out, QString::fromUtf8(pageWords[w].second));
    }
    // The first brace closes the words object and the second closes the whole settings object.
    out += "}}";
    return out;
}
