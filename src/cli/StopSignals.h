// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's signal handling: an interrupt or a termination stops an export at its next
// check, and a catalogue shortened while it is read ends the tool with a message.

#include <QString>
#include <csignal>

// What a step of the tool answers when an interrupt or a termination stopped it: what it staged
// is gone, and its caller clears up its own before ending the tool by the signal.
constexpr int StoppedBySignal = -1;

// While it lives, SIGINT, SIGTERM and SIGHUP are caught instead of ending the program: the
// export checks caught() between its steps, removes what it staged, then endBySignal() ends the
// program by the signal caught, as the signal would have. Once the final renames have begun the
// export no longer checks, so that it finishes them and ends with its own status.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool caught();
    [[noreturn]] static void endBySignal();

private:
    static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[3];
};

// The catalogue is read through a map of its file. Should the catalogue application shorten the
// file in place while it is read, the pages past its new end are gone and reading them raises
// SIGBUS: while this guard lives, the tool then says so and ends as for an unreadable
// catalogue. Nothing is written before the catalogue is read, so nothing is left behind.
class CatalogueShrinkGuard
{
public:
    explicit CatalogueShrinkGuard(const QString& package);
    ~CatalogueShrinkGuard();
    CatalogueShrinkGuard(const CatalogueShrinkGuard&) = delete;
    CatalogueShrinkGuard& operator=(const CatalogueShrinkGuard&) = delete;

private:
    struct sigaction m_previous;
};

// A standard stream that the caller closed is given /dev/null, so that no file the tool opens
// later takes its number and receives its messages; answers whether standard output was closed.
bool guardStandardStreams();
