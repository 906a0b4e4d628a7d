// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line and the display check that precede the application object.

#include "core/common/StartArguments.h"

#include <QFileInfo>
#include <QSet>

namespace StartArguments
{

namespace
{

// The toolkit's options that take the next argument as their value.
bool takesValue(const QString& option)
{
    // The set is built on the first call and kept for later calls. Names are looked up without
    // their dashes, so "-style" and "--style" are the same entry.
    static const QSet<QString> withValue{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
        QStringLiteral("style"),           QStringLiteral("stylesheet"),
        QStringLiteral("display"),         QStringLiteral("geometry"),
        QStringLiteral("title"),           QStringLiteral("name"),
        QStringLiteral("qmljsdebugger"),
    };
    return withValue.contains(option);
}

// The toolkit's options that stand alone (QApplication's and those of its X11 platform).
bool isToolkitFlag(const QString& option)
{
    static const QSet<QString> flags{
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("qmljsdebugger"),
    };
    return flags.contains(option);
}

// The option's name without its dashes and without an attached "=value".
QString optionName(const QString& argument)
{
    // One leading dash or two are dropped, then anything from "=" on. For example,
    // "--style=fusion" becomes "style=fusion" and then "style", and "-platform" becomes
    // "platform".
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

// Platforms that draw without a display server.
bool needsNoDisplay(const QString& platform)
{
    static const QSet<QString> serverless{
        QStringLiteral("offscreen"),    QStringLiteral("minimal"), QStringLiteral("minimalegl"),
        QStringLiteral("vnc"),          QStringLiteral("linuxfb"), QStringLiteral("eglfs"),
        QStringLiteral("vkkhrdisplay"),
    };
    return serverless.contains(platform);
}

// Tells whether one entry of a platform list can start here. Serverless platforms always can.
// "xcb" can only with DISPLAY set. Any name beginning "wayland" (such as "wayland-egl") can only
// with WAYLAND_DISPLAY set.
bool platformUsable(const QString& entry, const Environment& environment)
{
    // "offscreen:configfile=…": the plugin's name comes before its settings.
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
    if (needsNoDisplay(name))
        return true;
    if (name == QLatin1String("xcb"))
        return !environment.x11Display.isEmpty();
    if (name.startsWith(QLatin1String("wayland")))
        return !environment.waylandDisplay.isEmpty();
    // A platform this check does not know: the toolkit says whether it can start.
    return !name.isEmpty();
}

} // namespace

// Reads the arguments once, in order. Help and version answer at once and drop whatever was read
// before them. An unknown option, an empty path or a second path stops with a usage error.
Request parse(const QStringList& arguments)
{
    Request request;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A lone "-" is not an option (its size is 1), so it can be the catalogue. After "--"
        // nothing is an option, so "-- -h" takes "-h" as the catalogue.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (isOption && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return {Action::Help, {}, {}, {}};
        } else if (isOption && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            return {Action::Version, {}, {}, {}};
        } else if (isOption) {
            const QString name = optionName(argument);
            if (!takesValue(name) && !isToolkitFlag(name)) {
                // A mistyped option would otherwise be taken for the toolkit's, and ignored.
                request.action = Action::UsageError;
                request.error = QStringLiteral("unknown option %1").arg(argument);
                return request;
            }
            // An attached "=value" wins. Otherwise an option that takes a value consumes the next
            // argument, and i moves past it so that the loop does not read it as the catalogue.
            // For example, "-platform offscreen films" gives platform "offscreen" and catalogue
            // "films". At the end of the list the value stays empty.
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            QString value;
            if (equals >= 0)
                value = argument.mid(equals + 1);
            else if (takesValue(name) && i + 1 < arguments.size())
                value = arguments.at(++i);
            // Only the platform is kept, for hasDisplay; the other toolkit options are checked and
            // passed over, as the toolkit reads them from the command line itself.
            if (name == QLatin1String("platform"))
                request.platform = value;
        } else if (request.catalogue.isEmpty() && !argument.isEmpty()) {
            request.catalogue = argument;
        } else {
            request.action = Action::UsageError;
            request.error = argument.isEmpty() ? QStringLiteral("an empty catalogue path was given")
                                               : QStringLiteral("give one catalogue only");
            return request;
        }
    }
    return request;
}

QString helpText()
{
    return usageLine() +
           QStringLiteral("\n"
                          "Publishes a Cinetrove film catalogue as web pages, in a window.\n"
                          "\n"
                          "CATALOGUE is the package Filmstash.fsdb or the DVD.plist inside it; the window\n"
                          "opens and reads it.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Shows this help and exits.\n"
                          "  -v, --version  Shows the version and exits.\n"
                          "  --             Ends the options: what follows is the catalogue.\n"
                          "Qt's own options (-style, -platform, …) are understood too.\n"
                          "\n"
                          "filmstashhtml-export publishes the catalogue without a window.\n");
}

QString usageLine()
{
    return QStringLiteral("Usage: filmstashhtml [options] [CATALOGUE]");
}

QString versionText()
{
    // FILMSTASH_VERSION has to expand to a string literal, since it is joined at compile time to
    // the literals on either side of it.
    return QStringLiteral("filmstashhtml " FILMSTASH_VERSION "\n");
}

bool hasDisplay(const QString& platformArgument, const Environment& environment)
{
    // A platform on the command line takes precedence over QT_QPA_PLATFORM. With neither, either
    // kind of display is enough.
    const QString platforms = platformArgument.isEmpty() ? environment.qpaPlatform : platformArgument;
    if (platforms.trimmed().isEmpty())
        return !environment.x11Display.isEmpty() || !environment.waylandDisplay.isEmpty();
    // Entries are tried in list order, and the first usable one answers. For example,
    // "wayland;xcb" with only DISPLAY set fails on "wayland" and passes on "xcb". A list of
    // separators alone, such as ";", yields no entry and answers false.
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (platformUsable(entry, environment))
            return true;
    }
    return false;
}

Environment currentEnvironment()
{
    // A variable that is not set reads as an empty string, which the checks above treat as absent.
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY")};
}

QString packageFor(const QString& path)
{
    const QFileInfo info(path);
    // The file name is compared without regard to case. For example, "/a/Pack/dvd.plist" gives
    // "/a/Pack". A folder that happens to be named DVD.plist is taken as the package itself.
    // Relative paths are made absolute against the current directory.
    if (info.fileName().compare(QLatin1String("DVD.plist"), Qt::CaseInsensitive) == 0 && !info.isDir())
        return info.absolutePath();
    return info.absoluteFilePath();
}

} // namespace StartArguments
