// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// What the window's parts need to know of the program as a whole: whether it is idle (no
// import, no dialog, no handler running an event loop of its own), whether a dialog is up, and
// whether it is quitting. The application owns it and hands it to the window, which hands it to
// its parts; the controls and the menus follow the busy state through busyChanged.
class ProgramState : public QObject
{
    Q_OBJECT

public:
    bool idle() const { return m_idle; }
    // Marks the program idle or busy, and has the controls and the menus follow.
    void setIdle(bool idle)
    {
        m_idle = idle;
        emit busyChanged(idle);
    }
    // Marks it for the length of a dialog or of a handler's own event loop, without the
    // controls following: the timers that wait for idle wait, and the menus see the program
    // busy when they open.
    void holdIdle(bool idle) { m_idle = idle; }

    bool dialogUp() const { return m_dialogUp; }
    void setDialogUp(bool up) { m_dialogUp = up; }

    // True from the first close of the window, which saves the preferences and quits; the
    // handlers that run long stop then, and nothing opens after the window is gone.
    bool quitting() const { return m_quitting; }
    void setQuitting(bool quitting) { m_quitting = quitting; }

signals:
    void busyChanged(bool idle);

private:
    bool m_idle = false; // the window's Open makes the program idle
    bool m_dialogUp = false;
    bool m_quitting = false;
};

// Marks the program busy, without changing what the window shows, while a handler runs an
// event loop of its own (a page built beside the window, a long copy): the timers that wait for
// idle, such as the update check's, then wait for the handler's end instead of putting a box up
// in its middle.
class BusyScope
{
public:
    explicit BusyScope(ProgramState& state) : m_state(state), m_idleBefore(state.idle())
    {
        state.holdIdle(false);
    }
    ~BusyScope() { m_state.holdIdle(m_idleBefore); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ProgramState& m_state;
    const bool m_idleBefore;
};
