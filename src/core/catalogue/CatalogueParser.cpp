// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/CatalogueParser.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

const QByteArrayView OpenDict("<dict>");
const QByteArrayView CloseDict("</dict>");

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const char* text, QByteArrayView lowerMarker)
{
    for (qsizetype i = 0; i < lowerMarker.size(); ++i) {
        if (lowerAscii(text[i]) != lowerMarker[i])
            return false;
    }
    return true;
}

bool stopped(const StopFlag* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The next "<dict>" or "</dict>" at or after from, in one pass; isOpen tells which.
qsizetype nextDictTag(QByteArrayView text, qsizetype from, bool& isOpen)
{
    const char* data = text.data();
    for (qsizetype pos = from; pos + OpenDict.size() <= text.size(); ++pos) {
        const void* hit = std::memchr(data + pos, '<', size_t(text.size() - pos));
        if (!hit)
            return -1;
        pos = static_cast<const char*>(hit) - data;
        if (pos + OpenDict.size() > text.size())
            return -1;
        if (equalsIgnoringCase(data + pos, OpenDict)) {
            isOpen = true;
            return pos;
        }
        if (pos + CloseDict.size() <= text.size() && equalsIgnoringCase(data + pos, CloseDict)) {
            isOpen = false;
            return pos;
        }
    }
    return -1;
}

} // namespace

namespace
{

using LowerMarker = QVarLengthArray<char, 64>;

LowerMarker lowered(QByteArrayView marker)
{
    LowerMarker lower(marker.size());
    for (qsizetype i = 0; i < marker.size(); ++i)
        lower[i] = lowerAscii(marker[i]);
    return lower;
}

QByteArrayView view(const LowerMarker& marker)
{
    return QByteArrayView(marker.constData(), marker.size());
}

// FindMarker for a marker already in lower case, as all the parser's own markers are.
qsizetype findLowered(QByteArrayView text, QByteArrayView lower, qsizetype from)
{
    // Markers all begin with '<': find each '<' with memchr and compare the rest.
    Q_ASSERT(!lower.isEmpty() && lower[0] == '<');
    const char* data = text.data();
    const qsizetype last = text.size() - lower.size();
    for (qsizetype pos = qMax<qsizetype>(from, 0); pos <= last;) {
        const void* hit = std::memchr(data + pos, '<', size_t(last - pos + 1));
        if (!hit)
            return -1;
        pos = static_cast<const char*>(hit) - data;
        if (equalsIgnoringCase(data + pos, lower))
            return pos;
        ++pos;
    }
    return -1;
}

} // namespace

qsizetype FindMarker(QByteArrayView text, QByteArrayView marker, qsizetype from)
{
    return findLowered(text, view(lowered(marker)), from);
}

qsizetype DictMatches::endOf(qsizetype start)
{
    if (!m_sorted) {
        std::sort(m_matches.begin(), m_matches.end());
        m_sorted = true;
        m_cursor = 0;
    }
    // Mostly the entry at the cursor or just after it.
    for (size_t i = m_cursor; i < m_matches.size() && i < m_cursor + 4; ++i) {
        if (m_matches[i].first == start) {
            m_cursor = i + 1;
            return m_matches[i].second;
        }
        if (m_matches[i].first > start)
            break;
    }
    const auto at =
        std::lower_bound(m_matches.begin(), m_matches.end(), std::make_pair(start, qsizetype(-1)));
    if (at == m_matches.end() || at->first != start)
        return -1;
    m_cursor = size_t(at - m_matches.begin()) + 1;
    return at->second;
}

qsizetype MatchingDictClose(QByteArrayView text, qsizetype start, DictMatches* known, const StopFlag* stop)
{
    if (known) {
        if (const qsizetype found = known->endOf(start); found >= 0)
            return found;
    }
    // Walk the dictionary tags from start with a stack of the open ones: the record ends when
    // its own "<dict>" is popped. The walk's cost is the length of the record.
    std::vector<qsizetype> open{start};
    std::vector<std::pair<qsizetype, qsizetype>> closedInside;
    bool isOpen = false;
    for (qsizetype p = nextDictTag(text, start + 1, isOpen); p >= 0; p = nextDictTag(text, p + 1, isOpen)) {
        if (isOpen) {
            open.push_back(p);
        } else {
            if (open.size() == 1)
                return p;
            closedInside.emplace_back(open.back(), p);
            open.pop_back();
        }
        if (stopped(stop))
            return -1;
    }
    // Never closed: neither is any "<dict>" still open after it. Remember what the walk learnt
    // of the rest of the text, since the records that follow lie inside it.
    if (known) {
        for (const auto& [from, to] : closedInside)
            known->record(from, to);
        for (qsizetype unclosed : open)
            known->record(unclosed, unclosed);
    }
    return start;
}

namespace
{

bool isLineEndOrTab(char c)
{
    return c == '\r' || c == '\n' || c == '\t';
}

// A value's CDATA sections unwrapped, their "&", "<" and ">" written as references, so that the
// value reads as if it had been written without them: text, never markup. A section left open
// runs to the end of the value.
QByteArray unwrapCdata(QByteArrayView value)
{
    const QByteArrayView open("<![CDATA[");
    const QByteArrayView close("]]>");
    QByteArray out;
    out.reserve(value.size());
    qsizetype from = 0;
    for (qsizetype start; (start = value.indexOf(open, from)) >= 0;) {
        out.append(value.sliced(from, start - from));
        const qsizetype content = start + open.size();
        qsizetype end = value.indexOf(close, content);
        if (end < 0)
            end = value.size();
        for (char c : value.sliced(content, end - content)) {
            if (c == '&')
                out.append("&amp;");
            else if (c == '<')
                out.append("&lt;");
            else if (c == '>')
                out.append("&gt;");
            else
                out.append(c);
        }
        from = qMin(end + close.size(), value.size());
    }
    out.append(value.sliced(from));
    return out;
}

// The value behind the key tag that starts at h and is keyTagSize bytes long. The tags are in
// lower case.
QString valueAfterKeyTag(QByteArrayView record, qsizetype h, qsizetype keyTagSize, QByteArrayView openTag,
                         QByteArrayView closeTag)
{
    const qsizetype e = findLowered(record, closeTag, h);
    if (e < 0)
        return QString();
    // What follows the key tag, without line ends and tabs, must begin with the opening tag.
    // Mostly there are none inside the value, and it is converted without a copy.
    QByteArrayView rest = record.sliced(h + keyTagSize, e - h - keyTagSize);
    QByteArray stripped;
    if (std::any_of(rest.begin(), rest.end(), isLineEndOrTab)) {
        stripped.reserve(rest.size());
        for (char c : rest) {
            if (!isLineEndOrTab(c))
                stripped.append(c);
        }
        rest = stripped;
    }
    if (rest.size() < openTag.size() || !equalsIgnoringCase(rest.data(), openTag))
        return QString();
    const QByteArrayView value = rest.sliced(openTag.size());
    if (value.indexOf(QByteArrayView("<![CDATA[")) >= 0)
        return QString::fromUtf8(unwrapCdata(value));
    return QString::fromUtf8(value);
}

} // namespace

QString ValueAfterKey(QByteArrayView record, QByteArrayView key, QByteArrayView openTag,
                      QByteArrayView closeTag)
{
    QVarLengthArray<char, 64> keyTag;
    keyTag.append("<key>", 5);
    keyTag.append(key.data(), key.size());
    keyTag.append("</key>", 6);
    const LowerMarker lowerKeyTag = lowered(view(keyTag));
    const qsizetype h = findLowered(record, view(lowerKeyTag), 0);
    return h < 0
               ? QString()
               : valueAfterKeyTag(record, h, keyTag.size(), view(lowered(openTag)), view(lowered(closeTag)));
}

QString TidyTitle(QString text)
{
    const qsizetype size = text.size();
    const QChar* in = text.constData();
    qsizetype first = 0;
    while (first < size && in[first] == u' ')
        ++first;
    qsizetype end = size;
    while (end > first && in[end - 1] == u' ')
        --end;
    // Most titles need nothing: then the text is given back without a copy.
    qsizetype i = first;
    while (i + 1 < end && !(in[i] == u' ' && in[i + 1] == u' '))
        ++i;
    if (first == 0 && end == size && i + 1 >= end)
        return text;
    // One pass, in place: a space is kept only when the character kept before it is not one.
    QChar* out = text.data();
    qsizetype kept = 0;
    bool afterSpace = false;
    for (qsizetype j = first; j < end; ++j) {
        const QChar c = out[j];
        if (c == u' ' && afterSpace)
            continue;
        afterSpace = c == u' ';
        out[kept++] = c;
    }
    text.truncate(kept);
    return text;
}

namespace
{

// The cover name without its first character (a whole character, not half of a surrogate pair).
QString dropFirstCharacter(const QString& value)
{
    if (value.isEmpty())
        return value;
    return value.sliced(value.at(0).isHighSurrogate() && value.size() > 1 ? 2 : 1);
}

// The four keys a film is made of, with the value element each must have.
struct FilmKey {
    QByteArrayView tag; // "<key>name</key>", in lower case like the value tags
    QByteArrayView openTag;
    QByteArrayView closeTag;
};
const FilmKey FilmKeys[] = {
    {"<key>titre</key>", "<string>", "</string>"},
    {"<key>jaquette</key>", "<string>", "</string>"},
    {"<key>media</key>", "<string>", "</string>"},
    {"<key>duree</key>", "<integer>", "</integer>"},
};
constexpr int KeyCount = 4;

// The values of the four keys, found in one pass over the key tags of the record: the first
// occurrence of each key wins, nested dictionaries included.
void filmValues(QByteArrayView record, QString (&values)[KeyCount])
{
    bool found[KeyCount] = {};
    int missing = KeyCount;
    for (qsizetype h = findLowered(record, "<key>", 0); h >= 0 && missing > 0;
         h = findLowered(record, "<key>", h + 1)) {
        for (int k = 0; k < KeyCount; ++k) {
            const FilmKey& key = FilmKeys[k];
            if (!found[k] && h + key.tag.size() <= record.size() &&
                equalsIgnoringCase(record.data() + h, key.tag)) {
                found[k] = true;
                --missing;
                values[k] = valueAfterKeyTag(record, h, key.tag.size(), key.openTag, key.closeTag);
                break;
            }
        }
    }
}

void appendFilm(QByteArrayView record, FilmList& films)
{
    QString values[KeyCount];
    filmValues(record, values);
    films.titles.append(TidyTitle(std::move(values[0])));
    films.coverNames.append(dropFirstCharacter(values[1]));
    films.media.append(values[2]);
    films.durations.append(values[3]);
    ++films.filmCount;
}

} // namespace

bool ParseCatalogueText(const QByteArray& source, FilmList& films, QByteArray* lastRecord,
                        const StopFlag* stop, const ConsumedFn& consumed)
{
    const QByteArrayView text(source);
    DictMatches known;
    QByteArrayView record;
    CatalogueFindings findings;
    for (qsizetype a = findLowered(text, OpenDict, 0); a >= 0;) {
        const qsizetype b = MatchingDictClose(text, a, &known, stop);
        if (b < 0)
            return false;
        findings.unclosedRecord = findings.unclosedRecord || b == a;
        ++findings.films;
        // From the "<dict>" to the end of its "</dict>"; an unclosed one gives its own 7 bytes.
        record = text.sliced(a, qMin(b + CloseDict.size(), text.size()) - a);
        appendFilm(record, films);
        a = findLowered(text, OpenDict, a + record.size());
        if (consumed)
            consumed(a < 0 ? text.size() : a);
        if (stopped(stop))
            return false;
    }
    if (lastRecord && !record.isNull())
        *lastRecord = record.toByteArray();
    findings.kind = CatalogueKindOf(text);
    findings.missingPlistEnd = !EndsWithPlistClose(text);
    films.findings = findings;
    return true;
}
