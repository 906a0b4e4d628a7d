// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/QuitSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but what is global: the write end of the pipe, set before
// the handlers are installed. Writing to a socket is safe in a handler; the rest happens in the
// event loop.
std::atomic<int>& signalWriteEnd()
{
    static std::atomic<int> writeEnd{-1};
    return writeEnd;
}

void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    const int fd = signalWriteEnd().load();
    if (fd >= 0) {
        // A full socket already holds signals enough to end the program: nothing is lost.
        const ssize_t written = ::write(fd, &number, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(qintptr(m_readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPending);
}

QuitSignals::~QuitSignals()
{
    if (m_readEnd < 0)
        return;
    for (const int number : EndingSignals)
        ::signal(number, SIG_DFL);
    signalWriteEnd() = -1;
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

bool QuitSignals::arm()
{
    if (m_readEnd < 0)
        return false;
    signalWriteEnd() = m_writeEnd;
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // Back to the usual effect once taken: a second signal ends the program even if the orderly
    // end hangs. SA_RESTART: the toolkit's own calls go on undisturbed.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    bool armed = true;
    for (const int number : EndingSignals)
        armed = ::sigaction(number, &action, nullptr) == 0 && armed;
    return armed;
}

void QuitSignals::readPending()
{
    unsigned char numbers[16];
    const ssize_t count = ::read(m_readEnd, numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i)
        emit received(numbers[i]);
}
