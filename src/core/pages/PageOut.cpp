// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a page as UTF-8, and each value into it as text.

#include "core/pages/PageOut.h"

#include "core/pages/LinkMend.h"

#include <cstring>

namespace
{

// Values are written a slice at a time, so that the room asked for stays small whatever the
// value's length (a title of 100 MB included).
constexpr qsizetype Slice = 4096;

// The end of the slice of s that starts at from: a surrogate pair is never cut in two.
qsizetype sliceEnd(QStringView s, qsizetype from)
{
    qsizetype to = qMin(s.size(), from + Slice);
    if (to < s.size() && s[to].isLowSurrogate())
        ++to;
    return to;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the "&" at text[at] begins a reference that the page may keep as it is: an entity
// "&name;" or a numeric reference to a character.
bool beginsReference(QStringView text, qsizetype at)
{
    constexpr qsizetype LongestName = 32;
    const qsizetype last = qMin(text.size(), at + 2 + LongestName);
    qsizetype end = at + 1;
    while (end < last && text[end] != u';')
        ++end;
    if (end >= last || end == at + 1)
        return false;
    const QStringView name = text.sliced(at + 1, end - at - 1);
    if (name[0] == u'#')
        return NumericCharacterReference(name.sliced(1)) != 0;
    if (!isAsciiLetter(name[0].unicode()))
        return false;
    for (QChar c : name) {
        if (!isAsciiLetter(c.unicode()) && !isAsciiDigit(c.unicode()))
            return false;
    }
    return true;
}

char* codePoint(char* at, char32_t c)
{
    if (c < 0x80) {
        *at++ = char(c);
    } else if (c < 0x800) {
        *at++ = char(0xC0 | (c >> 6));
        *at++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *at++ = char(0xE0 | (c >> 12));
        *at++ = char(0x80 | ((c >> 6) & 0x3F));
        *at++ = char(0x80 | (c & 0x3F));
    } else {
        *at++ = char(0xF0 | (c >> 18));
        *at++ = char(0x80 | ((c >> 12) & 0x3F));
        *at++ = char(0x80 | ((c >> 6) & 0x3F));
        *at++ = char(0x80 | (c & 0x3F));
    }
    return at;
}

// The character at i as UTF-8; a surrogate pair counts as one character (i moves past its
// second half), and a lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
char* character(char* at, QStringView s, qsizetype& i)
{
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
        *at++ = char(c);
        return at;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        ++i;
        return codePoint(at, QChar::surrogateToUcs4(c, s[i].unicode()));
    }
    return codePoint(at, QChar::isSurrogate(c) ? 0xFFFD : c);
}

char* percentByte(char* at, unsigned byte)
{
    static const char Hex[] = "0123456789ABCDEF";
    *at++ = '%';
    *at++ = Hex[(byte >> 4) & 15];
    *at++ = Hex[byte & 15];
    return at;
}

// The %XX of each UTF-8 byte of c, a character below U+0100 (all that links encode): at most six
// bytes.
char* percentEscape(char* at, char32_t c)
{
    if (c < 0x80)
        return percentByte(at, c);
    at = percentByte(at, 0xC0 | (c >> 6));
    return percentByte(at, 0x80 | (c & 0x3F));
}

template <qsizetype N> char* put(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// The character at i as a value writes it; i moves past a surrogate pair.
char* valueCharacter(char* at, QStringView s, qsizetype& i, bool inAttribute)
{
    switch (s[i].unicode()) {
    case u'<':
        return put(at, "&lt;");
    case u'>':
        return put(at, "&gt;");
    case u'&':
        return beginsReference(s, i) ? put(at, "&") : put(at, "&amp;");
    case u'"':
        return inAttribute ? put(at, "&quot;") : put(at, "\"");
    default:
        return character(at, s, i);
    }
}

// The most bytes one UTF-16 unit of a value can become: "&quot;".
constexpr qsizetype MostPerUnit = 6;

} // namespace

PageOut::PageOut(const PageSink* sink, qsizetype reserve) : m_sink(sink)
{
    m_buffer.resize(qMax<qsizetype>(reserve, 4096));
}

char* PageOut::room(qsizetype n)
{
    if (m_used + n > m_buffer.size()) {
        if (m_sink && m_used > 0)
            flush();
        if (m_used + n > m_buffer.size())
            m_buffer.resize(qMax(m_used + n, m_buffer.size() + m_buffer.size() / 2));
    }
    return m_buffer.data() + m_used;
}

void PageOut::done(char* end)
{
    // Writing past the room asked for would be a fault of this file: stop before the damage
    // spreads.
    if (end > m_buffer.data() + m_buffer.size())
        qFatal("PageOut: wrote past the room asked for");
    m_used = end - m_buffer.data();
}

void PageOut::bytes(const char* data, qsizetype n)
{
    char* at = room(n);
    std::memcpy(at, data, size_t(n));
    done(at + n);
}

void PageOut::markup(QStringView s)
{
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype to = sliceEnd(s, i);
        char* at = room(3 * (to - i));
        for (; i < to; ++i)
            at = character(at, s, i);
        done(at);
    }
}

void PageOut::value(QStringView s, bool inAttribute)
{
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype to = sliceEnd(s, i);
        char* at = room(MostPerUnit * (to - i));
        for (; i < to; ++i)
            at = valueCharacter(at, s, i, inAttribute);
        done(at);
    }
}

void PageOut::linkTitle(QStringView title, const QByteArray& replacement)
{
    // A unit becomes at most six bytes (%XX%XX for a C1 control character, three for any other
    // character of the basic plane), or the replacement; a reference becomes fewer bytes than it
    // has units, but for "&#x85;" which may become six. A pair or a reference that starts in the
    // slice may end past it: a few bytes more cover it.
    const qsizetype perUnit = qMax<qsizetype>(6, replacement.size());
    for (qsizetype i = 0; i < title.size();) {
        const qsizetype to = sliceEnd(title, i);
        char* at = room(perUnit * (to - i) + 8);
        for (; i < to; ++i) {
            char32_t c = title[i].unicode();
            if (c == u'&') {
                qsizetype length = 0;
                if (const char32_t decoded = DecodeCharacterReference(title, i, length)) {
                    c = decoded;
                    i += length - 1;
                }
            } else if (QChar::isHighSurrogate(c) && i + 1 < title.size() &&
                       QChar::isLowSurrogate(title[i + 1].unicode())) {
                c = QChar::surrogateToUcs4(char16_t(c), title[i + 1].unicode());
                ++i;
            } else if (QChar::isSurrogate(c)) {
                c = 0xFFFD;
            }
            if (LinkMendEscapes(c)) {
                at = percentEscape(at, c);
            } else if (c == U' ') {
                std::memcpy(at, replacement.constData(), size_t(replacement.size()));
                at += replacement.size();
            } else {
                at = codePoint(at, c);
            }
        }
        done(at);
    }
}

void PageOut::imageSource(QStringView cover)
{
    for (qsizetype i = 0; i < cover.size();) {
        const qsizetype to = sliceEnd(cover, i);
        char* at = room(MostPerUnit * (to - i));
        for (; i < to; ++i) {
            const char16_t c = cover[i].unicode();
            if (c == u'%' || c == u'#' || c == u'?' || IsControlCharacter(c))
                at = percentEscape(at, c);
            else
                at = valueCharacter(at, cover, i, true);
        }
        done(at);
    }
}

bool PageOut::flush()
{
    if (m_sink && m_used > 0) {
        m_ok = m_ok && (*m_sink)(m_buffer.constData(), m_used);
        m_used = 0;
    }
    return m_ok;
}

QByteArray PageOut::take()
{
    m_buffer.resize(m_used);
    return std::move(m_buffer);
}

QString EscapedValue(QStringView s, bool inAttribute)
{
    PageOut out(nullptr, s.size() + 16);
    out.value(s, inAttribute);
    return QString::fromUtf8(out.take());
}
