// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    // StartUp builds the menu bar and main window before the event loop runs.
    app.StartUp();
    return app.exec();
}
