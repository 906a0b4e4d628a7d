// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/DialogHost.h"

#include "desktop/dialogs/DesktopServices.h"

#include "desktop/dialogs/QtDialogHost.h"

namespace Desktop
{

namespace
{
DialogHost* installed = nullptr;
} // namespace

DialogHost& dialogHost()
{
    // Built on first call and kept until exit; used whenever no other host is installed.
    static QtDialogHost qtHost;
    return installed ? *installed : qtHost;
}

DialogHost* setDialogHost(DialogHost* host)
{
    DialogHost* previous = installed;
    // Returning the previous host lets a test put it back when done.
    installed = host;
    return previous;
}

} // namespace Desktop

void Desktop::alert(const QString& message)
{
    dialogHost().showAlert(message);
}
