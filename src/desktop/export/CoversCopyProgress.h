// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/ExportFiles.h"

#include <QPointer>
#include <functional>

class ProgramState;
class QProgressDialog;

class QWidget;

// Runs a covers copy on a thread of its own, so that the window keeps drawing however many
// covers there are. Once the copy has lasted a moment a dialog shows how far it has got, with
// a button to cancel it; until then user input waits, and while the dialog shows, its
// modality keeps the input away from the window.
class CoversCopyProgress
{
public:
    // The dialog is a child of the window; the copy stops when the program quits.
    CoversCopyProgress(QWidget* window, ProgramState& state);
    ~CoversCopyProgress();
    CoversCopyProgress(const CoversCopyProgress&) = delete;
    CoversCopyProgress& operator=(const CoversCopyProgress&) = delete;

    // Runs copy, handing it the progress function to pass to the core, and returns its result
    // once it has ended.
    CoversCopyResult run(const std::function<CoversCopyResult(const CopyProgressFn&)>& copy);

    // How long a copy runs before the dialog shows: a second, unless a test asks for the
    // dialog at once (0) to drive it.
    static int showAfterMs() { return s_showAfterMs; }
    static void setShowAfterMs(int milliseconds) { s_showAfterMs = milliseconds; }

private:
    static inline int s_showAfterMs = 1000;

    ProgramState& m_state;
    QPointer<QProgressDialog> m_dialog;
};
