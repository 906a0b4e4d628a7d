// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing and reading the underlined letters of captions.

#include "core/common/Mnemonics.h"

namespace Mnemonics
{

namespace
{

// Callers lower-case first, so only ASCII letters and digits can become keys; accented letters and
// punctuation are passed over.
bool isKey(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Qt would underline the letter after a single "&", so every literal ampersand is doubled.
QString escaped(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Each caption gets its first letter not yet used; with nothing taken, "File" then "Find" give
// "&File" and "F&ind". A caption with no free letter comes back escaped, with no mark.
QStringList assign(const QStringList& captions, const QString& taken)
{
    QString used = taken.toLower();
    QStringList marked;
    for (const QString& caption : captions) {
        QString result = escaped(caption);
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar c = caption.at(i).toLower();
            if (isKey(c) && !used.contains(c)) {
                used += c;
                result = markAt(caption, caption.at(i));
                break;
            }
        }
        marked << result;
    }
    return marked;
}

QString markAt(const QString& caption, QChar letter)
{
    const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return escaped(caption);
    // The halves are escaped apart so that the inserted "&" stays single: "R&B" marked at "B"
    // gives "R&&" + "&" + "B".
    return escaped(caption.left(at)) + QLatin1Char('&') + escaped(caption.mid(at));
}

QChar markedLetter(const QString& caption)
{
    // The loop stops one short of the end, since a final "&" marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        ++i; // "&&" is an ampersand
    }
    return QChar();
}

QString plain(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Each "&" is dropped and the next character is kept as it is, so "&&" becomes "&" and
        // "F&ind" becomes "Find"; a final lone "&" is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption.at(i);
    }
    return text;
}

} // namespace Mnemonics
