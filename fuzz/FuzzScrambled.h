// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/HistoryLines.h"
#include "users/InstallKeys.h"
#include <QByteArray>
#include <QStringList>

// Plain lines (cut at "\n"), each scrambled on its own as the answer
// history's files and the class's assignments hold them, so that a fuzzer
// reaches the line reader behind the scrambler.
inline QByteArray ScrambledFuzzLines(const QByteArray& plain)
{
    QStringList lines;
    for (const QByteArray& line : plain.split('\n'))
        lines.append(QString::fromLatin1(line));
    return ScrambledLines(lines, ContentKey());
}
