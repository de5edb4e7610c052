// SPDX-License-Identifier: GPL-3.0-or-later
// The requests to end on a POSIX system: SIGTERM, SIGHUP and SIGINT.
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

// The handler itself only writes the signal's number into a pipe, which is
// safe at any moment; the pipe is read on the thread of the event loop.
struct EndSignals::Watch {
    int readFd = -1;
    QSocketNotifier* notifier = nullptr;

    void readPipe(EndSignals* owner) const
    {
        unsigned char numbers[16];
        ssize_t n = 0;
        while ((n = ::read(readFd, numbers, sizeof numbers)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                owner->Arrived(numbers[i]);
    }
};

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action: the program ends at once
    FWatch = std::make_unique<Watch>();
    FWatch->readFd = fds[0];
    writeFd = fds[1];
    FWatch->notifier = new QSocketNotifier(FWatch->readFd, QSocketNotifier::Read, this);
    connect(FWatch->notifier, &QSocketNotifier::activated, this, [this] { FWatch->readPipe(this); });
    for (int signal : kEndSignals)
        setHandler(signal, onEndSignal);
}

EndSignals::~EndSignals()
{
    if (!FWatch)
        return;
    for (int signal : kEndSignals)
        setHandler(signal, SIG_DFL);
    const int fd = writeFd;
    writeFd = -1;
    ::close(fd);
    ::close(FWatch->readFd);
}

void IgnoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}
