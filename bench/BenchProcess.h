// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// The medians of the wall-clock time and of the processor time the process
// took (on a busy machine the wall clock also counts the waits for a core).
struct MedianTimes {
    double wall = 0;
    double cpu = 0;
};

inline MedianTimes TimeMedians(int runs, const std::function<void()>& f)
{
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const double c = CpuMs();
        f();
        cpu.push_back(CpuMs() - c);
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    return {Median(wall), Median(cpu)};
}

// "median 12.3 ms (processor 11.0 ms)"; the text lasts until the next call.
inline const char* ShowTimes(const MedianTimes& t)
{
    static char text[64];
    std::snprintf(text, sizeof text, "median %.1f ms (processor %.1f ms)", t.wall, t.cpu);
    return text;
}
