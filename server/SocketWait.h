// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// What a wait for a socket waits for: either or both.
inline constexpr short SocketReadable = 1;
inline constexpr short SocketWritable = 2;

// Waits at most `ms` milliseconds until the socket `socket` (libpq's) is as
// `events` asks. True when it is, false when the time ran out first or the
// wait failed; a failed wait gives the system's reason in `failure` (a wait
// a signal broke off is no failure). One implementation for each kind of
// system (SocketWait*.cpp, chosen by the build).
bool WaitForSocket(int socket, short events, int ms, std::optional<QString>& failure);
