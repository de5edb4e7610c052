// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/HistoryFile.h"

// The sets the history crash victim writes: set s holds ten answers whose
// times are T + 100 s + i (i = 0 … 9), so that every answer read back tells
// its set and its place in it.
constexpr int CrashSetSize = 10;
constexpr qint64 CrashEpoch = 1797000000;
// A room of about 90 answers, 40 of them kept one by one at a roll-over.
constexpr THistoryRoom CrashRoom{6000, 2600};

inline QString CrashUser()
{
    return QStringLiteral("crash-hanako");
}

inline THistoryAnswers CrashSet(int set)
{
    THistoryAnswers answers;
    for (int i = 0; i < CrashSetSize; ++i) {
        THistoryAnswer a;
        a.When = CrashEpoch + 100 * qint64(set) + i;
        a.Level = QStringLiteral("2-");
        a.Kanzi = QString(QChar(char16_t(0x4E00 + (set * CrashSetSize + i) % 20000)));
        a.Seikai = 1 + (set + i) % 280;
        a.Picked = i % 3 == 0 ? std::optional<int>() : std::optional<int>(a.Seikai + i % 2);
        a.NameRight = i % 2 == 0;
        answers.push_back(a);
    }
    return answers;
}

inline int CrashSetOf(const THistoryAnswer& a)
{
    return int((a.When - CrashEpoch) / 100);
}

inline int CrashPlaceOf(const THistoryAnswer& a)
{
    return int((a.When - CrashEpoch) % 100);
}
