// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/App.h"

#include "desktop/dialogs/Fncts.h"
#include "desktop/window/WinMain.h"

void App::EnableMenuBoutons()
{
    // The flag is read once; the window then receives this same value after the menu items are
    // updated.
    const bool idle = Fncts::DrapMenu;
    if (App* app = instance())
        app->EnableMenuItems();
    WinMain* window = WinMain::existing();
    // Without a window, only the menu items follow the busy state.
    if (!window)
        return;
    window->followBusyState(idle);
}
