// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/LongJob.h"

#include "desktop/dialogs/DialogHost.h"

LongJob::LongJob(QWidget* window) : m_window(window)
{
    m_clock.start();
}

void LongJob::finished(const QString& summary, const QString& body) const
{
    // A user who watched the window sees its message; only one who is elsewhere needs a notice.
    if (!m_window || m_window->isActiveWindow() || m_clock.elapsed() < s_longAfterMs)
        return;
    Desktop::dialogHost().notify(summary, body, [window = m_window] {
        if (!window)
            return;
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
}
