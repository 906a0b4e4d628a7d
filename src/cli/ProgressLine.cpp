// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's progress line on a terminal.

#include "cli/ProgressLine.h"

#include "core/common/ToolLanguage.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{

// A terminal redrawn more often than this only flickers.
constexpr qint64 RedrawEveryMs = 200;

QString duration(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace

ProgressLine::ProgressLine(bool quiet) : m_enabled(!quiet && ::isatty(STDERR_FILENO))
{
    // The tests lower the delay so as to see the line without a publication of several seconds.
    bool set = false;
    const int delay = qEnvironmentVariableIntValue("FILMSTASHHTML_PROGRESS_DELAY_MS", &set);
    if (set && delay >= 0)
        m_delayMs = delay;
    m_clock.start();
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(Step step, qint64 done, qint64 total, double fraction)
{
    if (!m_enabled)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock.elapsed();
    if (int(step) != m_step) {
        m_step = int(step);
        m_stepStartMs = now;
        m_stepStartFraction = fraction;
    }
    if (now < m_delayMs || (m_lastDrawMs >= 0 && now - m_lastDrawMs < RedrawEveryMs && fraction < 1))
        return;
    m_lastDrawMs = now;
    QString text =
        (step == Step::CopyingCovers
             ? ToolLanguage::text("covers copied: %1 of %2", "jaquettes copiées : %1 sur %2")
             : ToolLanguage::text("thumbnails: %1 of %2 covers", "vignettes : %1 jaquettes sur %2"))
            .arg(done)
            .arg(total);
    // The rate of this step so far gives the time left.
    const double stepDone = fraction - m_stepStartFraction;
    if (stepDone > 0 && fraction < 1 && now > m_stepStartMs) {
        const double left = double(now - m_stepStartMs) / stepDone * (1 - fraction) / 1000;
        text +=
            ToolLanguage::text(", about %1 left", ", environ %1 restantes").arg(duration(qint64(left + 0.5)));
    }
    draw(text);
}

void ProgressLine::clear()
{
    if (!m_enabled)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_drawnWidth > 0)
        std::fprintf(stderr, "\r%*s\r", int(m_drawnWidth), "");
    std::fflush(stderr);
    m_drawnWidth = 0;
    m_step = -1;
    m_lastDrawMs = -1;
}

void ProgressLine::draw(const QString& text)
{
    // A shorter line than the one drawn before is padded, so that nothing of the older stays.
    const qsizetype width = text.size();
    const QString padded = text + QString(std::max<qsizetype>(0, m_drawnWidth - width), QLatin1Char(' '));
    std::fprintf(stderr, "\r%s", qUtf8Printable(padded));
    std::fflush(stderr);
    m_drawnWidth = std::max(m_drawnWidth, width);
}
