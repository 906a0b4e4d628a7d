// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The window's words for a failure the system reported: the same language as every other text
// of the window, whatever language the system's own messages are in.
namespace FailureText
{

// The reason for the system's error number: the window's own words for the common cases, the
// system's message otherwise.
QString SystemReason(int errorNumber);

// "« path » : reason." with the path as the system writes it.
QString AtPath(const QString& path, const QString& reason);

} // namespace FailureText
