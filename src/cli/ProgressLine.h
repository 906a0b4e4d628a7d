// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line that tells, on a terminal, how far a long publication is: the covers copied or the
// thumbnails made, of how many, and the time left. It is redrawn in place and cleared at the
// end of each step, so that the warnings and the summary that follow start on a clean line.
// Nothing is drawn when standard error is not a terminal (cron, a pipe, a log) or the run is
// quiet, nor while the publication has lasted less than two seconds.

#include <QElapsedTimer>
#include <QString>
#include <mutex>

class ProgressLine
{
public:
    explicit ProgressLine(bool quiet);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    enum class Step { CopyingCovers, MakingThumbnails };
    // done of total covers; fraction: how much of the step's work is done (the bytes, for a
    // copy), from which the time left is estimated. May be called from any thread.
    void show(Step step, qint64 done, qint64 total, double fraction);
    void clear();

private:
    void draw(const QString& text);

    bool m_enabled = false;
    qint64 m_delayMs = 2000;
    QElapsedTimer m_clock; // since the publication began
    qint64 m_lastDrawMs = -1;
    qint64 m_stepStartMs = 0;
    double m_stepStartFraction = 0;
    int m_step = -1;
    qsizetype m_drawnWidth = 0;
    std::mutex m_mutex;
};
