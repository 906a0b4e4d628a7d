// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: its command line is read before the toolkit starts, so that the help,
// the version and a missing display are answered in words rather than by an abort.

#include "core/common/StartArguments.h"
#include "desktop/app/App.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartArguments::Request request = StartArguments::parse(arguments);
    switch (request.action) {
    case StartArguments::Action::Help:
        std::fputs(qUtf8Printable(StartArguments::helpText()), stdout);
        return 0;
    case StartArguments::Action::Version:
        std::fputs(qUtf8Printable(StartArguments::versionText()), stdout);
        return 0;
    case StartArguments::Action::UsageError:
        std::fprintf(stderr, "filmstashhtml: %s\n%s\nTry 'filmstashhtml --help'.\n",
                     qUtf8Printable(request.error), qUtf8Printable(StartArguments::usageLine()));
        return 2;
    case StartArguments::Action::Run:
        break;
    }
    if (!StartArguments::hasDisplay(request.platform, StartArguments::currentEnvironment())) {
        std::fputs("filmstashhtml: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                   "set).\nfilmstashhtml-export publishes a catalogue without a window.\n",
                   stderr);
        return 1;
    }
    App app(argc, argv);
    if (app.handOverToRunningWindow(request.catalogue))
        return 0;
    app.StartUp(request.catalogue);
    return app.exec();
}
