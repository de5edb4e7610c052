// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLatin1String>
#include <QString>

// n result records as the user file holds them, one per line, the levels
// and rates varying: the records the results benchmarks open and print.
inline QString BenchRecordLines(int n)
{
    static const char* const codes[] = {"6", "5", "4", "3", "2-", "2"};
    QString text;
    text.reserve(n * 32);
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("%1,%2,10,-,%3,2026/12/15\r\n")
                    .arg(i * 7 % 101).arg(i % 11).arg(QLatin1String(codes[i % 6]));
    return text;
}
