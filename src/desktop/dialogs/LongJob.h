// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

// A job of the window that may run long (a read, an export with its covers, a gallery): when it
// lasted long and the user went to another window meanwhile, its end is told through the
// desktop's notifications, whose "Ouvrir" brings the window back. The window's own message
// follows as always.
class LongJob
{
public:
    // Starts the job's clock.
    explicit LongJob(QWidget* window);

    // The job has ended: the notice goes out when it is due.
    void finished(const QString& summary, const QString& body) const;

    // How long a job runs before its end is worth a notice (5 s); a test seam.
    static void setLongAfterMs(int milliseconds) { s_longAfterMs = milliseconds; }
    static int longAfterMs() { return s_longAfterMs; }

private:
    static inline int s_longAfterMs = 5000;

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
};
