// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SocketWait.h"
#include <winsock2.h>

// Asks WSAPoll once for the wanted events and turns a failure of the call into readable text.
bool WaitForSocket(int socket, short events, int ms, std::optional<QString>& failure)
{
    WSAPOLLFD p{SOCKET(socket),
                short(((events & SocketReadable) ? POLLRDNORM : 0) | ((events & SocketWritable) ? POLLWRNORM : 0)), 0};
    const int n = WSAPoll(&p, 1, ms);
    if (n == SOCKET_ERROR) {
        wchar_t* text = nullptr;
        // The system allocates the buffer and stores its address in `text`, hence the cast; if it
        // stays null, the error number is given instead.
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(WSAGetLastError()), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        failure = text ? QString::fromWCharArray(text).trimmed() : QString::number(WSAGetLastError());
        LocalFree(text);
    }
    return n > 0;
}
