// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader met in a catalogue file: its kind, told from its first bytes, and how it ends.

#include "core/catalogue/CatalogueFindings.h"

#include "core/common/ToolLanguage.h"

#include <QStringList>

namespace
{

// The four XML whitespace bytes.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only the text side is folded, and only ASCII letters, so lowerPrefix must already be lower case.
bool startsWithIgnoringCase(QByteArrayView text, QByteArrayView lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lowerPrefix[i])
            return false;
    }
    return true;
}

// A "<plist" start tag: the name must end there ("<plistx" is another element).
bool holdsPlistElement(QByteArrayView head)
{
    // Every '<' in the head is tried, not only the first. A head ending right after "<plist" (size
    // 6) still counts, since the tag may be cut at the end of the head.
    for (qsizetype at = head.indexOf('<'); at >= 0; at = head.indexOf('<', at + 1)) {
        const QByteArrayView rest = head.sliced(at);
        if (startsWithIgnoringCase(rest, "<plist") &&
            (rest.size() == 6 || isBlank(rest[6]) || rest[6] == '>' || rest[6] == '/'))
            return true;
    }
    return false;
}

// UTF-16 text without a byte-order mark: ASCII and Latin letters leave every other byte zero.
// Told apart from UTF-8 by most of one half of the bytes being zero and few of the other.
bool looksLikeUtf16(QByteArrayView head)
{
    // At most 256 bytes, rounded down to an even count so that every pair is whole; fewer than 2
    // bytes cannot be judged.
    const qsizetype n = qMin<qsizetype>(head.size(), 256) & ~qsizetype(1);
    if (n < 2)
        return false;
    qsizetype zerosEven = 0;
    qsizetype zerosOdd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        zerosEven += head[i] == '\0';
        zerosOdd += head[i + 1] == '\0';
    }
    const qsizetype pairs = n / 2;
    // "Most" is at least three quarters of the pairs, "few" under a quarter. For "A\0B\0…" over
    // 128 pairs, the odd bytes give 128 zeros and the even bytes none, so it is UTF-16; both byte
    // orders are checked.
    const auto most = [pairs](qsizetype zeros) { return zeros * 4 >= pairs * 3; };
    const auto few = [pairs](qsizetype zeros) { return zeros * 4 < pairs; };
    return (most(zerosOdd) && few(zerosEven)) || (most(zerosEven) && few(zerosOdd));
}

QString filmsRead(qint64 films)
{
    // Only exactly one film takes the singular; zero takes the plural.
    return (films == 1 ? ToolLanguage::text("%1 film read", "%1 film lu")
                       : ToolLanguage::text("%1 films read", "%1 films lus"))
        .arg(films);
}

} // namespace

CatalogueKind CatalogueKindOf(QByteArrayView head)
{
    // The order matters: the byte-order marks and "bplist" are tested before the zero-byte count
    // and before any blank is skipped, since their bytes are not ASCII text.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return CatalogueKind::Utf16WithBom;
    if (head.startsWith("bplist"))
        return CatalogueKind::BinaryPropertyList;
    if (looksLikeUtf16(head))
        return CatalogueKind::Utf16WithoutBom;
    // A UTF-8 byte-order mark is skipped, then blanks; an empty head, or one holding only the mark
    // and blanks, ends at its size and is Empty.
    qsizetype start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < head.size() && isBlank(head[start]))
        ++start;
    if (start == head.size())
        return CatalogueKind::Empty;
    const QByteArrayView rest = head.sliced(start, qMin(CatalogueHeadSize, head.size() - start));
    // "<?xml" must open the slice, while a <plist> element may come anywhere within its first
    // CatalogueHeadSize bytes, for example after a comment or a DOCTYPE.
    if (startsWithIgnoringCase(rest, "<?xml") || holdsPlistElement(rest))
        return CatalogueKind::XmlPropertyList;
    return CatalogueKind::Other;
}

bool EndsWithPlistClose(QByteArrayView text)
{
    // Blanks, comments and processing instructions may follow the closing tag.
    qsizetype end = text.size();
    // Each turn strips trailing blanks, then one trailing comment or processing instruction.
    // "</plist>\n<!-- x -->\n" loses "\n", then "<!-- x -->", then "\n", and stops at "</plist>".
    // The new end is always smaller, so the loop ends.
    for (;;) {
        while (end > 0 && isBlank(text[end - 1]))
            --end;
        const QByteArrayView before = text.first(end);
        qsizetype open = -1;
        if (before.endsWith("-->"))
            open = QByteArrayView(before.first(end - 3)).lastIndexOf(QByteArrayView("<!--"));
        else if (before.endsWith("?>"))
            open = QByteArrayView(before.first(end - 2)).lastIndexOf(QByteArrayView("<?"));
        if (open < 0)
            break;
        end = open;
    }
    const QByteArrayView close("</plist>");
    // The closing tag must end exactly where the trailing blanks, comments and processing
    // instructions begin.
    return end >= close.size() && startsWithIgnoringCase(text.sliced(end - close.size()), close);
}

bool CatalogueFindings::flagged() const
{
    // An unread file is never flagged and a property list only when cut; every other kind is
    // flagged whatever its film count.
    switch (kind) {
    case CatalogueKind::NotRead:
        return false;
    case CatalogueKind::XmlPropertyList:
        return unclosedRecord || missingPlistEnd;
    default:
        return true;
    }
}

QString CatalogueFindings::description() const
{
    QString found;
    switch (kind) {
    case CatalogueKind::NotRead:
        return QString();
    case CatalogueKind::XmlPropertyList: {
        QString why = ToolLanguage::text("the file looks cut short", "le fichier semble tronqué");
        if (unclosedRecord && missingPlistEnd) {
            found = ToolLanguage::text(
                "ends inside a record that is never closed and without its closing </plist>",
                "se termine dans un enregistrement jamais fermé et sans son </plist> final");
        } else if (unclosedRecord) {
            found = ToolLanguage::text(
                "ends inside a record that is never closed, though with its closing </plist>",
                "se termine dans un enregistrement jamais fermé, bien qu'avec son </plist> final");
            // Closed with </plist> yet holding an open record means damage inside the file, not a
            // cut end.
            why = ToolLanguage::text("the file is damaged", "le fichier est endommagé");
        } else if (missingPlistEnd) {
            found =
                ToolLanguage::text("ends without its closing </plist>", "se termine sans son </plist> final");
        } else {
            // A whole property list speaks only when it holds no film, as noFilm() does.
            return films == 0 ? ToolLanguage::text("holds no film", "ne contient aucun film") : QString();
        }
        // The French format puts a space before the colon.
        return ToolLanguage::text("%1 (%2): %3", "%1 (%2) : %3").arg(found, filmsRead(films), why);
    }
    case CatalogueKind::Empty:
        found = ToolLanguage::text("is an empty file", "est un fichier vide");
        break;
    case CatalogueKind::BinaryPropertyList:
        found = ToolLanguage::text("is a binary property list", "est une liste de propriétés binaire");
        break;
    case CatalogueKind::Utf16WithBom:
        found = ToolLanguage::text("is UTF-16 text (with a byte-order mark)",
                                   "est du texte UTF-16 (avec indicateur d'ordre des octets)");
        break;
    case CatalogueKind::Utf16WithoutBom:
        found = ToolLanguage::text("is UTF-16 text (without a byte-order mark)",
                                   "est du texte UTF-16 (sans indicateur d'ordre des octets)");
        break;
    case CatalogueKind::Other:
        found = ToolLanguage::text("does not look like an XML property list (no XML declaration or <plist> "
                                   "element at its start)",
                                   "ne ressemble pas à une liste de propriétés XML (ni déclaration XML ni "
                                   "élément <plist> à son début)");
        break;
    }
    // The other kinds give what was found and the film count, with no reason.
    return QStringLiteral("%1 (%2)").arg(found, filmsRead(films));
}

QString TitleForMessage(const QString& title)
{
    // Counted in characters: a surrogate pair is one, and is never cut in two.
    qsizetype cut = 0;
    qsizetype characters = 0;
    // At the 80th character its start index is kept as the cut. Reaching an 81st means the text is
    // too long: 79 characters plus "…" give 80. A title of exactly 80 characters ends the loop
    // first and comes back whole.
    for (qsizetype i = 0; i < title.size(); ++characters) {
        if (characters == 79)
            cut = i;
        if (characters == 80) // an 81st character follows
            return title.first(cut) + QChar(0x2026);
        const bool pair =
            title.at(i).isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate();
        // A high surrogate without a low one after it counts as one character alone.
        i += pair ? 2 : 1;
    }
    return title;
}
