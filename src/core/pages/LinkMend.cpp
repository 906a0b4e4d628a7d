// SPDX-License-Identifier: GPL-3.0-or-later
// The search-link mend shared by the classic pages and the gallery.

#include "core/pages/LinkMend.h"

namespace
{

// Exactly the characters XML 1.0 allows: tab, LF, CR and the listed ranges. The other C0 controls,
// the surrogates and U+FFFE/U+FFFF are left out.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Returns -1 for anything that is not a digit; letters count only when hex is true.
int digitValue(char16_t c, bool hex)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (hex && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

char32_t NumericCharacterReference(QStringView name)
{
    // A leading x or X selects hex: "x41" reads as 0x41, 'A', and "65" reads as 65, also 'A'. A
    // lone "x", or an empty name, has no digits and gives 0.
    const bool hex = !name.isEmpty() && (name[0] == u'x' || name[0] == u'X');
    const QStringView digits = name.sliced(hex ? 1 : 0);
    if (digits.isEmpty())
        return 0;
    char32_t value = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c.unicode(), hex);
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        // Checked after each digit, the value never passes 0x10FFFF before the next multiply, so
        // it cannot wrap. The check also ends very long digit strings early.
        if (value > 0x10FFFF)
            return 0;
    }
    // Zero is not an XML character, so "&#0;" gives 0, the same as a failure.
    return isXmlCharacter(value) ? value : 0;
}

char32_t DecodeCharacterReference(QStringView text, qsizetype at, qsizetype& length)
{
    // The name is short: the ";" is looked for nearby only, so a long title costs no rescan.
    qsizetype end = at + 1;
    // Example: "&amp;" at 0 stops at end 4, giving name "amp" and length 5. The name can be at
    // most 11 characters long; a longer one returns 0 with length unchanged.
    while (end < text.size() && end - at <= 12 && text[end] != u';')
        ++end;
    if (end >= text.size() || end - at > 12)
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
    return NumericCharacterReference(name.sliced(1));
}

// Example: "Tom & Jerry" with replacement "+" gives "Tom+%26+Jerry". A space is not a control
// character, so it reaches the replacement branch.
QString LinkMendQuery(QStringView plainTitle, QStringView replacement)
{
    static const char Hex[] = "0123456789ABCDEF";
    QString query;
    query.reserve(plainTitle.size() + 8);
    for (QChar c : plainTitle) {
        const char16_t u = c.unicode();
        if (LinkMendEscapes(u)) {
            // Every such character lies below U+0100: one or two UTF-8 bytes.
            const auto percent = [&query](unsigned byte) {
                query += u'%';
                query += QLatin1Char(Hex[(byte >> 4) & 15]);
                query += QLatin1Char(Hex[byte & 15]);
            };
            if (u < 0x80) {
                percent(u);
            } else {
                // Two-byte UTF-8 of a character from U+0080 to U+00FF. Example: U+0085 gives
                // "%C2%85".
                percent(0xC0 | (u >> 6));
                percent(0x80 | (u & 0x3F));
            }
        } else if (u == u' ') {
            query += replacement;
        } else {
            query += c;
        }
    }
    return query;
}
