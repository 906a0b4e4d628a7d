// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's messages on standard error.

#include "cli/CliMessages.h"

#include "core/common/ToolLanguage.h"

#include <cstdio>

void printError(const QString& text)
{
    std::fprintf(stderr, "filmstashhtml-export: %s\n", qUtf8Printable(text));
}

void printWarning(const QString& text, bool quiet)
{
    if (!text.isEmpty() && !quiet)
        printError(ToolLanguage::text("warning: ", "avertissement : ") + text);
}
