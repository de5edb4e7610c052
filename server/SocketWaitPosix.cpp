// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SocketWait.h"
#include <cerrno>
#include <cstring>
#include <poll.h>

// Turns the asked events into a single poll call, without waiting again when a signal cuts it
// short.
bool WaitForSocket(int socket, short events, int ms, std::optional<QString>& failure)
{
    pollfd p{socket, short(((events & SocketReadable) ? POLLIN : 0) | ((events & SocketWritable) ? POLLOUT : 0)), 0};
    const int n = ::poll(&p, 1, ms);
    if (n < 0 && errno != EINTR)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    // An error or hang-up on the socket also counts as ready.
    return n > 0;
}
