// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting for an advisory lock (flock) the way "flock -w" does: the calling thread sleeps in a
// blocking flock that a timer of its own interrupts at the deadline, instead of trying again and
// again. The process spends no time while it waits.

#include <functional>

enum class WakeUps {
    AtDeadlineOnly, // the wait is only woken by its deadline or by a signal the program catches
    Periodically,   // also every tenth of a second, for a caller that must keep handling events
};

// Takes an exclusive flock on fd, waiting up to seconds. shouldStop is asked whenever the wait
// wakes up without the lock (a signal caught, or a periodic wake-up) and ends it when it answers
// true. Answers 0 once locked, EWOULDBLOCK when the time ran out, EINTR when stopped, or the
// system's reason.
int FlockWithin(int fd, double seconds, WakeUps wakeUps, const std::function<bool()>& shouldStop);
