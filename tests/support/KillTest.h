// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <algorithm>

// What the crash tests share: they kill a process many times and read what
// it acknowledged before each kill.

// The number of kills: HOTARU_CRASH_KILLS when it is set, else `fallback`.
inline int CrashKills(int fallback)
{
    const int n = qEnvironmentVariableIntValue("HOTARU_CRASH_KILLS");
    return n > 0 ? n : fallback;
}

// The highest number the killed process printed on a whole line (one it
// finished before the kill), or `none`.
inline int LastAcknowledged(const QByteArray& out, int none)
{
    int last = none;
    for (const QByteArray& line : out.split('\n').mid(0, out.count('\n')))
        last = std::max(last, line.toInt());
    return last;
}
