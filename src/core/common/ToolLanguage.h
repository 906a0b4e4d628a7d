// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool speaks one language in a run: its pages' texts, its messages and the system's
// reasons are all French or all English. The language is the default locale's
// (QLocale::setDefault, set once at the start of the run): English, or French for any other.
// Each message is written in both languages where it is used, so that none can lack its
// translation.

#include <QString>

namespace ToolLanguage
{

// Whether the run speaks French.
bool french();

// The text of the run's language; both are UTF-8.
QString text(const char* english, const char* french);

// The system's reason for a failure (an errno) in the run's language, rather than in whatever
// language the C library's messages are installed for: the C library's English, or French.
QString systemReason(int errorNumber);

} // namespace ToolLanguage
