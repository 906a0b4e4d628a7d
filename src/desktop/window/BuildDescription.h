// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Desktop
{

// What the program runs on and what built it, as "Linux x86_64 - Qt (GCC 12.2.0)": the
// operating system, the processor, the toolkit and, in parentheses, the compiler.
QString buildDescription();

// The short version text the window shows, "v.1.0.0".
QString shortVersion();

} // namespace Desktop
