// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFile>
#include <algorithm>
#include <time.h>
#include <vector>

// What the benchmarks read about their own process, and their medians.

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 when unknown.
inline long ProcKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return 0;
}

// Starts the peak (VmHWM) afresh from the present size.
inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The processor time the whole process has used, in milliseconds.
inline double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The middle value; for an even count, the mean of the two middle ones.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    const size_t half = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + half, v.end());
    const double upper = v[half];
    if (v.size() % 2 == 1)
        return upper;
    return (*std::max_element(v.begin(), v.begin() + half) + upper) / 2;
}
