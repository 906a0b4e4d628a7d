// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's side of the export folder's lock: while another export (the export tool run by
// a script, say) writes into the chosen folder, the window says so and offers to wait again or
// to cancel.

#include "core/export/ExportLock.h"

#include <QString>

class Dialogs;

class ExportLockPrompt
{
public:
    // Takes the lock of folder for the window's export. Answers false when the user cancelled or
    // the lock could not be taken (then told). Inside the covers folder of package, where the
    // export writes nothing (it refuses), no lock file is made either, and the answer is true.
    static bool acquire(ExportFolderLock& lock, const QString& folder, const QString& package,
                        const Dialogs& dialogs);

    // How long one wait lasts before the question comes back (ten seconds; a test shortens it);
    // the window keeps drawing meanwhile.
    static double waitSeconds() { return s_waitSeconds; }
    static void setWaitSeconds(double seconds) { s_waitSeconds = seconds; }

private:
    static inline double s_waitSeconds = 10;
};
