// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the window program is asked to do by its command line, read before any window exists:
// the help and version answers need no display, and a missing display is told in words
// instead of the toolkit's abort.
namespace StartArguments
{

enum class Action { Run, Help, Version, UsageError };

struct Request {
    Action action = Action::Run;
    // The catalogue to read at start: the package, or a file inside it; empty for none.
    QString catalogue;
    // The platform named on the command line ("-platform offscreen"), empty when none.
    QString platform;
    // Why the command line was refused.
    QString error;
};

// Reads the arguments after the program's name. Options of the toolkit ("-style fusion",
// "-platform offscreen", …) are left to it, with their values; "--" ends the options.
Request parse(const QStringList& arguments);

// The texts the two answers print.
QString helpText();
// "Usage: filmstashhtml [options] [CATALOGUE]", the help's first line, also shown with a usage
// error.
QString usageLine();
QString versionText();

// Whether the toolkit has a screen to open the window on: the platform named on the command
// line or in QT_QPA_PLATFORM ("offscreen" and the like need none; a list "wayland;xcb" is
// tried in its order), otherwise an X11 or Wayland display.
struct Environment {
    QString qpaPlatform;    // QT_QPA_PLATFORM
    QString x11Display;     // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
};
bool hasDisplay(const QString& platformArgument, const Environment& environment);
Environment currentEnvironment();

// The package a path names: a "DVD.plist" file stands for the package that holds it; any
// other path is taken as the package itself.
QString packageFor(const QString& path);

} // namespace StartArguments
