#include "catalogue/CatalogueParser.h"

#include <QVarLengthArray>
#include <cstring>
#include <vector>

namespace {

const QByteArrayView OpenDict("<dict>");
const QByteArrayView CloseDict("</dict>");

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const char* text, QByteArrayView lowerMarker)
{
    for (qsizetype i = 0; i < lowerMarker.size(); ++i) {
        if (lowerAscii(text[i]) != lowerMarker[i])
            return false;
    }
    return true;
}

bool stopped(const StopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }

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

qsizetype FindMarker(QByteArrayView text, QByteArrayView marker, qsizetype from)
{
    // Markers are short ASCII literals that all begin with '<': find each '<' with memchr and
    // compare the rest without regard to letter case.
    Q_ASSERT(!marker.isEmpty() && marker[0] == '<');
    QVarLengthArray<char, 64> lowerChars(marker.size());
    for (qsizetype i = 0; i < marker.size(); ++i)
        lowerChars[i] = lowerAscii(marker[i]);
    const QByteArrayView lower(lowerChars.constData(), lowerChars.size());
    const char* data = text.data();
    const qsizetype last = text.size() - marker.size();
    for (qsizetype pos = qMax<qsizetype>(from, 0); pos <= last;) {
        const void* hit = std::memchr(data + pos, lower[0], size_t(last - pos + 1));
        if (!hit)
            return -1;
        pos = static_cast<const char*>(hit) - data;
        if (equalsIgnoringCase(data + pos, lower))
            return pos;
        ++pos;
    }
    return -1;
}

qsizetype RetPosDictFerme(QByteArrayView text, qsizetype start, DictMatches* known, const StopFlag* stop)
{
    if (known) {
        const auto found = known->constFind(start);
        if (found != known->constEnd())
            return *found;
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
            known->insert(from, to);
        for (qsizetype unclosed : open)
            known->insert(unclosed, unclosed);
    }
    return start;
}

QString RetTextKey(QByteArrayView record, QByteArrayView key, QByteArrayView openTag, QByteArrayView closeTag)
{
    QVarLengthArray<char, 64> keyTag;
    keyTag.append("<key>", 5);
    keyTag.append(key.data(), key.size());
    keyTag.append("</key>", 6);
    const QByteArrayView k(keyTag.constData(), keyTag.size());

    const qsizetype h = FindMarker(record, k, 0);
    if (h < 0)
        return QString();
    const qsizetype e = FindMarker(record, closeTag, h);
    if (e < 0)
        return QString();

    // What follows the key tag, without line ends and tabs, must begin with the opening tag.
    QByteArray rest;
    rest.reserve(e - h - k.size());
    for (char c : record.sliced(h + k.size(), e - h - k.size())) {
        if (c != '\r' && c != '\n' && c != '\t')
            rest.append(c);
    }
    if (rest.size() < openTag.size() || FindMarker(QByteArrayView(rest).first(openTag.size()), openTag, 0) != 0)
        return QString();
    return QString::fromUtf8(QByteArrayView(rest).sliced(openTag.size()));
}

QString EpureNom(QString text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u' ')
        ++first;
    qsizetype end = text.size();
    while (end > first && text.at(end - 1) == u' ')
        --end;
    text = text.sliced(first, end - first);
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

namespace {

// The cover name without its first character (a whole character, not half of a surrogate pair).
QString dropFirstCharacter(const QString& value)
{
    if (value.isEmpty())
        return value;
    return value.sliced(value.at(0).isHighSurrogate() && value.size() > 1 ? 2 : 1);
}

void appendFilm(QByteArrayView record, FilmList& films)
{
    films.NomFilm.append(EpureNom(RetTextKey(record, "Titre", "<string>", "</string>")));
    films.NoJacquet.append(dropFirstCharacter(RetTextKey(record, "Jaquette", "<string>", "</string>")));
    films.MediaFilm.append(RetTextKey(record, "Media", "<string>", "</string>"));
    films.DureeFilm.append(RetTextKey(record, "Duree", "<integer>", "</integer>"));
    ++films.NbFilms;
}

} // namespace

bool MoulineTxt(const QByteArray& source, FilmList& films, QByteArray* lastRecord, const StopFlag* stop)
{
    const QByteArrayView text(source);
    DictMatches known;
    QByteArrayView record;
    for (qsizetype a = FindMarker(text, OpenDict, 0); a >= 0;) {
        const qsizetype b = RetPosDictFerme(text, a, &known, stop);
        if (b < 0)
            return false;
        // From the "<dict>" to the end of its "</dict>"; an unclosed one gives its own 7 bytes.
        record = text.sliced(a, qMin(b + CloseDict.size(), text.size()) - a);
        appendFilm(record, films);
        a = FindMarker(text, OpenDict, a + record.size());
        if (stopped(stop))
            return false;
    }
    if (lastRecord && !record.isNull())
        *lastRecord = record.toByteArray();
    return true;
}
