// SPDX-License-Identifier: GPL-3.0-or-later
// A blocking flock bounded by a timer that signals the waiting thread alone.

#include "core/export/BoundedFlock.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

constexpr long PeriodicWakeNs = 100'000'000;

// A real-time signal of its own, so that no handler of the program's is disturbed.
int wakeSignal()
{
    return SIGRTMIN + 4;
}

extern "C" void onWake(int) {}

// The handler does nothing: its only use is that the signal interrupts the blocking flock
// (no SA_RESTART). It stays installed once set, as a timer of another thread may still fire.
void installWakeHandler()
{
    struct sigaction action = {};
    action.sa_handler = onWake;
    sigemptyset(&action.sa_mask);
    sigaction(wakeSignal(), &action, nullptr);
}

timespec fromSeconds(double seconds)
{
    timespec time{};
    time.tv_sec = time_t(seconds);
    time.tv_nsec = long((seconds - double(time.tv_sec)) * 1e9);
    if (time.tv_sec == 0 && time.tv_nsec == 0)
        time.tv_nsec = 1; // zero would disarm the timer
    return time;
}

double secondsSince(const timespec& start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// A timer that signals this thread: first at the deadline (or the first periodic wake-up), then
// every tenth of a second, so that a signal that came just before flock was entered is repeated.
class WakeTimer
{
public:
    WakeTimer(double seconds, WakeUps wakeUps)
    {
        installWakeHandler();
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_UNBLOCK, &wake, &m_previousMask);
        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event._sigev_un._tid = pid_t(::syscall(SYS_gettid));
        if (timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0) {
            m_error = errno;
            return;
        }
        m_created = true;
        itimerspec when = {};
        when.it_interval.tv_nsec = PeriodicWakeNs;
        when.it_value =
            wakeUps == WakeUps::Periodically && seconds > 0.1 ? fromSeconds(0.1) : fromSeconds(seconds);
        if (timer_settime(m_timer, 0, &when, nullptr) != 0)
            m_error = errno;
    }
    ~WakeTimer()
    {
        if (m_created)
            timer_delete(m_timer);
        // A wake-up already sent must not interrupt a later call of this thread.
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_BLOCK, &wake, nullptr);
        const timespec none = {};
        while (sigtimedwait(&wake, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;
    int error() const { return m_error; }

private:
    timer_t m_timer{};
    bool m_created = false;
    int m_error = 0;
    sigset_t m_previousMask;
};

} // namespace

int FlockWithin(int fd, double seconds, WakeUps wakeUps, const std::function<bool()>& shouldStop)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK)
        return errno;
    if (seconds <= 0)
        return EWOULDBLOCK;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const WakeTimer timer(seconds, wakeUps);
    if (timer.error())
        return timer.error();
    if (shouldStop && shouldStop())
        return EINTR;
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
        if (shouldStop && shouldStop())
            return EINTR;
        if (secondsSince(start) >= seconds)
            return EWOULDBLOCK;
    }
}
