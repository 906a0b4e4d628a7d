// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a film's title becomes the query of its search link: the character references it may
// carry, and the characters that would end or change the query if left as they are. The
// classic pages and the gallery mend their links the same way.

#include <QString>
#include <QStringView>

// The character that a reference "&...;" starting at text[at] stands for, and its length: a
// predefined entity or a numeric character reference to a character a page may hold (not a
// control character, a surrogate or a non-character). Returns 0 for anything else.
char32_t DecodeCharacterReference(QStringView text, qsizetype at, qsizetype& length);

// The character of the numeric reference "&#NNN;" or "&#xHH;" whose digits are name (without
// "&#" and ";"), or 0 when it stands for none a page may hold.
char32_t NumericCharacterReference(QStringView name);

// The control characters (C0, DEL and C1): a page that held one raw inside a link would show
// the film's line cut in two, or the browser would drop it from the search.
constexpr bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// True for the characters a link writes percent-encoded (as the %XX of their UTF-8 bytes): "%",
// "&", "#", "+", '"', "<", ">" and the control characters.
constexpr bool LinkMendEscapes(char32_t c)
{
    if (IsControlCharacter(c))
        return true;
    switch (c) {
    case U'%':
    case U'&':
    case U'#':
    case U'+':
    case U'"':
    case U'<':
    case U'>':
        return true;
    default:
        return false;
    }
}

// The query of a search link for a title already in plain text (its references decoded): the
// characters above percent-encoded, each space replaced by replacement, every other one kept.
QString LinkMendQuery(QStringView plainTitle, QStringView replacement);
