// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding catalogue values and escaping them for the gallery page.

#include "gallery/GalleryText.h"

#include "core/pages/LinkMend.h"

#include <QUrl>

namespace
{

// Appends one code point, dropping what a page cannot hold as text: C0 and C1 controls but the
// tab (made a space), and the noncharacters U+FFFE and U+FFFF.
void appendClean(QString& out, char32_t c)
{
    // Tab, newline and carriage return each become one space; the test comes before the control
    // filter below, which would otherwise drop them.
    if (c == U'\t' || c == U'\n' || c == U'\r') {
        out += u' ';
        return;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF)
        return;
    // Only a lone surrogate half can reach this point, because appendCleanText joins valid pairs
    // first. It becomes U+FFFD, so the output never holds an unpaired half.
    if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xFFFD;
    out += QStringView(QChar::fromUcs4(c));
}

// Appends the code points of text, pairing surrogates.
void appendCleanText(QString& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is read as one code point and both units are
        // consumed. Any other unit goes on alone, so a stray half reaches appendClean by itself.
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        appendClean(out, c);
    }
}

} // namespace

QString GalleryPlainText(QStringView raw)
{
    static const QStringView CdataStart = u"<![CDATA[";
    static const QStringView CdataEnd = u"]]>";
    QString plain;
    plain.reserve(raw.size());
    qsizetype i = 0;
    while (i < raw.size()) {
        if (raw[i] == u'<' && raw.sliced(i).startsWith(CdataStart)) {
            // A CDATA section's content is text as it is; one left open runs to the end.
            const qsizetype from = i + CdataStart.size();
            const qsizetype end = raw.indexOf(CdataEnd, from);
            const qsizetype to = end < 0 ? raw.size() : end;
            appendCleanText(plain, raw.sliced(from, to - from));
            i = end < 0 ? raw.size() : end + CdataEnd.size();
            continue;
        }
        // The text up to the next section or reference, then the reference decoded once.
        qsizetype next = i;
        while (next < raw.size() && raw[next] != u'&' && raw[next] != u'<')
            ++next;
        // When i is itself on '&' or '<', the span is that one unit. A '<' that opens no CDATA
        // section, or an '&' that DecodeCharacterReference does not take, is then kept as text,
        // and the scan moves on after it.
        if (next == i)
            ++next;
        if (raw[i] == u'&') {
            qsizetype length = 0;
            // A nonzero result is the decoded code point, and length is the number of units the
            // reference spans. The scan resumes after the reference, so the decoded character is
            // never read again as the start of another reference.
            if (const char32_t decoded = DecodeCharacterReference(raw, i, length)) {
                appendClean(plain, decoded);
                i += length;
                continue;
            }
        }
        appendCleanText(plain, raw.sliced(i, next - i));
        i = next;
    }
    return plain;
}

QString GalleryFoldKey(QStringView plain)
{
    const QString decomposed = plain.toString().normalized(QString::NormalizationForm_KD).toLower();
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
            c.category() == QChar::Mark_Enclosing)
            continue;
        // These letters have no Unicode decomposition, so NFKD leaves them whole and they are
        // spelt out here. The loop reads one UTF-16 unit at a time, so a character outside the BMP
        // passes through as its two surrogate units.
        switch (c.unicode()) {
        case u'œ':
            key += QStringLiteral("oe");
            break;
        case u'æ':
            key += QStringLiteral("ae");
            break;
        case u'ß':
            key += QStringLiteral("ss");
            break;
        case u'ø':
            key += u'o';
            break;
        case u'ł':
            key += u'l';
            break;
        case u'đ':
            key += u'd';
            break;
        default:
            key += c;
        }
    }
    return key;
}

int GalleryKeyCompare(QStringView a, QStringView b)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Two numbers: leading zeros skipped, then the longer is the larger, or the first
            // digit that differs decides.
            while (i < a.size() && a[i] == u'0')
                ++i;
            while (j < b.size() && b[j] == u'0')
                ++j;
            qsizetype endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Digit runs are compared as text and never converted, so a run of any length works
            // without overflow. For "film 2" against "film 10", the scan reaches '2' and '1',
            // finds one digit against two, and returns -1. Runs that differ only in leading zeros,
            // such as "07" and "7", compare equal.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            if (const int c = a.sliced(i, endA - i).compare(b.sliced(j, endB - j)))
                return c;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // A key that runs out first is the smaller: "film" against "film 2" gives 0 - 1 = -1. Two keys
    // that run out together give 0.
    return (a.size() - i > 0) - (b.size() - j > 0);
}

QString GalleryHtmlEscaped(QStringView plain)
{
    QString out;
    out.reserve(plain.size() + 16);
    for (QChar c : plain) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        // Both quote characters are escaped, so the result cannot end an attribute value quoted
        // either way.
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void AppendScriptString(QByteArray& out, QStringView text)
{
    static const char Hex[] = "0123456789abcdef";
    out += '"';
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7F && u != u'<' && u != u'>' && u != u'&') {
            out += char(u);
        } else {
            // Everything else, the markup characters included, as \uXXXX: the file stays ASCII.
            const char escape[] = {
                '\\', 'u', Hex[(u >> 12) & 15], Hex[(u >> 8) & 15], Hex[(u >> 4) & 15], Hex[u & 15]};
            out.append(escape, sizeof escape);
        }
    }
    out += '"';
}

QString GalleryPathLink(QStringView file)
{
    // toPercentEncoding encodes the text as UTF-8 and leaves '/' unescaped, so folders stay path
    // separators: "a b/é.jpg" gives "a%20b/%C3%A9.jpg".
    return QString::fromLatin1(QUrl::toPercentEncoding(file.toString(), "/"));
}

bool GalleryPrefixIsWebAddress(QStringView prefix)
{
    const QStringView trimmed = prefix.trimmed();
    return trimmed.startsWith(u"http://", Qt::CaseInsensitive) ||
           trimmed.startsWith(u"https://", Qt::CaseInsensitive);
}
