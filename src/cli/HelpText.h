// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's --help and --version texts, in the form GNU tools give them.

#include <QCommandLineOption>
#include <QList>
#include <QString>

// The usage line, without a line end.
QString UsageLine();

// The whole help: usage, options (those marked hidden left out), exit statuses and where the
// manual page is; every line at most 79 columns wide.
QString HelpText(const QList<QCommandLineOption>& options);

// The version, the copyright line and the licence notice.
QString VersionText();

// Writes text to standard output and flushes it. A closed or failing output is told on
// standard error and answers 3; a text written whole answers 0.
int WriteInformation(const QString& text, bool outputClosed);
