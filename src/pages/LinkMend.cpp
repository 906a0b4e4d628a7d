// SPDX-License-Identifier: GPL-3.0-or-later
// The search-link mend shared by the classic pages and the gallery.

#include "pages/LinkMend.h"

// Reads the reference whose '&' is at text[at]; the ';' must lie within 12 characters of it.
// length is set once the ';' is found, even when the name is then rejected, so callers use it only
// on a non-zero result. Example: "&#x41;" is hex, value 4*16+1 = 65, returned as 'A' with length
// 6.
char32_t DecodeCharacterReference(QStringView text, qsizetype at, qsizetype& length)
{
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > 12)
        return 0;
    const QStringView name = text.sliced(at + 1, end - at - 1);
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
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        // Checked after every digit, so value never grows past the Unicode maximum and cannot wrap
        // round however many digits follow.
        if (value > 0x10FFFF)
            return 0;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

QString LinkMendQuery(QStringView plainTitle, QStringView replacement)
{
    static const char Hex[] = "0123456789ABCDEF";
    QString query;
    query.reserve(plainTitle.size() + 8);
    for (QChar c : plainTitle) {
        const char16_t u = c.unicode();
        // An escaped character becomes '%' and two upper-case hex digits of the code unit's low
        // eight bits: '#' gives %23.
        if (LinkMendEscapes(u)) {
            query += u'%';
            query += QLatin1Char(Hex[(u >> 4) & 15]);
            query += QLatin1Char(Hex[u & 15]);
        } else if (u == u' ') {
            query += replacement;
        } else {
            query += c;
        }
    }
    return query;
}
