// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's signal handling and its guard of the standard streams.

#include "cli/StopSignals.h"

#include "cli/CliOptions.h"
#include "core/catalogue/CatalogueText.h"

#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Holds the number of the last stop signal caught, or 0 while none has been. The handler does
// nothing but store it, and caught() and endBySignal() read it afterwards.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onStopSignal(int signalNumber)
{
    caughtSignal = signalNumber;
}

// Filled by CatalogueShrinkGuard before its handler is installed, so the handler only has to write
// these bytes and leave with _Exit, without destructors or flushing.
QByteArray busMessage;

extern "C" void onCatalogueShrunk(int)
{
    const ssize_t written = ::write(STDERR_FILENO, busMessage.constData(), size_t(busMessage.size()));
    (void)written;
    std::_Exit(CatalogueUnreadable);
}

} // namespace

StopSignals::StopSignals()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The previous actions are kept so that the destructor can put each one back as it was.
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

StopSignals::~StopSignals()
{
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
}

bool StopSignals::caught()
{
    return caughtSignal != 0;
}

void StopSignals::endBySignal()
{
    const int signalNumber = caughtSignal;
    // With the default action restored and the signal raised, the program ends as the signal
    // itself would end it. 128 plus the signal's number is the shell's status for that, used if
    // the raise returns.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

CatalogueShrinkGuard::CatalogueShrinkGuard(const QString& package)
{
    busMessage = "filmstashhtml-export: cannot read the catalogue " +
                 QDir(package).filePath(CatalogueFileName).toUtf8() + ": it changed while it was read\n";
    struct sigaction action = {};
    action.sa_handler = onCatalogueShrunk;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &m_previous);
}

CatalogueShrinkGuard::~CatalogueShrinkGuard()
{
    sigaction(SIGBUS, &m_previous, nullptr);
}

bool guardStandardStreams()
{
    bool outputClosed = false;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        if (fd == STDOUT_FILENO)
            outputClosed = true;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // open takes the lowest free number, usually fd itself when fd is closed, and that number
        // is then kept. A failed open leaves fd closed.
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return outputClosed;
}
