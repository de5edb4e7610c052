// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EndSignals.h"
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no instance exists.
volatile sig_atomic_t writeFd = -1;

extern "C" void onEndSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a full pipe already holds a request to end.
    [[maybe_unused]] const ssize_t written = ::write(writeFd, &number, 1);
    errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls under way go on after the handler: the program's writes and
    // sleeps need not see EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action: the program ends at once
    FReadFd = fds[0];
    writeFd = fds[1];
    FNotifier = new QSocketNotifier(FReadFd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &EndSignals::ReadPipe);
    for (int signal : kEndSignals)
        setHandler(signal, onEndSignal);
}

EndSignals::~EndSignals()
{
    if (FReadFd < 0)
        return;
    for (int signal : kEndSignals)
        setHandler(signal, SIG_DFL);
    const int fd = writeFd;
    writeFd = -1;
    ::close(fd);
    ::close(FReadFd);
}

void EndSignals::ReadPipe()
{
    unsigned char numbers[16];
    ssize_t n = 0;
    while ((n = ::read(FReadFd, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (FReceived == 0)
                FReceived = numbers[i];
            emit Requested(numbers[i]);
        }
    }
}

void IgnoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}
