// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Underlined letters of captions (Alt + letter presses a button, or focuses a label's field).
// They are chosen from the captions as they read in the user's language, so that a translation
// never leaves two controls on one letter.
namespace Mnemonics
{

// Marks, in each caption in turn, the first letter or digit (a to z, 0 to 9: the keys every
// keyboard has) that neither an earlier caption nor the taken ones use; letter case does not
// count. A caption with no free letter stays unmarked. An "&" of the caption is doubled so that
// it shows as itself.
QStringList assign(const QStringList& captions, const QString& taken = QString());

// The caption with its mark at that letter, or unmarked when the letter is not in it.
QString markAt(const QString& caption, QChar letter);

// The letter a caption marks, lower case; a null character when it marks none.
QChar markedLetter(const QString& caption);

// The caption as it reads, without its mark.
QString plain(const QString& caption);

} // namespace Mnemonics
