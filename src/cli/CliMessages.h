// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's exit statuses and its messages on standard error.

#include <QString>

// FolderBusy is EX_TEMPFAIL: another export held the folder for the whole wait, so that a
// timer or a script retries later rather than treating it as a failure.
enum ExitCode { Success = 0, CatalogueUnreadable = 1, WrongUsage = 2, OutputUnwritable = 3, FolderBusy = 75 };

// "filmstashhtml-export: TEXT" on standard error.
void printError(const QString& text);
// "filmstashhtml-export: warning: TEXT" on standard error, unless text is empty or the run is
// quiet (--quiet: errors only).
void printWarning(const QString& text, bool quiet);
