// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/ProgramFolder.h"
#include "learning/Answer.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiSet.h"
#include "settings/Settings.h"
#include "support/TestState.h"
#include <QMetaType>
#include <QSet>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(THistoryAnswer)
Q_DECLARE_METATYPE(TMondaiRow)
Q_DECLARE_METATYPE(std::optional<int>)

// A moment in December 2026, and one day.
constexpr qint64 T0 = 1797000000;
constexpr qint64 Day = 24 * 60 * 60;

inline THistoryAnswer Ans(qint64 when, const QString& kanzi, int seikai, std::optional<int> picked, bool nameRight,
                   const QString& level = QStringLiteral("6"))
{
    THistoryAnswer a;
    a.When = when;
    a.Level = level;
    a.Kanzi = kanzi;
    a.Seikai = seikai;
    a.Picked = picked;
    a.NameRight = nameRight;
    return a;
}

// A scratch folder as the program folder and the user folder, with the
// default keys.
struct ScratchFolder {
    QTemporaryDir dir;
    ScratchFolder()
    {
        ResetProgramState();
        SetProgramFolderForTesting(path());
        Settings.UserPath = path();
    }
    ~ScratchFolder() { ResetProgramState(); }
    QString path() const { return dir.path() + u'/'; }
};

// A radical table of a few entries: 9 ひと (no position), 30 くち+くちへん
// (へん), 60 ぎょうにんべん (へん), 85 さんずい+みず (へん), 140 くさかんむり
// (かんむり), 163 おおざと (つくり), 170 こざとへん (へん).
inline void LoadSmallTables()
{
    ClearBusyuTables();
    LoadBusyuTable(QStringLiteral("9,ひと,0\r\n30,くち+くちへん,1\r\n60,ぎょうにんべん,1\r\n"
                                  "85,さんずい+みず,1\r\n140,くさかんむり,3\r\n163,おおざと,2\r\n"
                                  "170,こざとへん,1\r\n"));
    LoadBusyuItiTable(QStringLiteral("1,へん\r\n2,つくり\r\n3,かんむり\r\n"));
}

// Nine answers over three days and three levels. 鬱 is no kanji of the data
// set; radical 999 is in no table.
inline THistoryAnswers FixedHistory()
{
    return {
        Ans(T0, QStringLiteral("休"), 9, 9, true, QStringLiteral("6")),
        Ans(T0 + 60, QStringLiteral("池"), 85, 30, true, QStringLiteral("6")),
        Ans(T0 + 120, QStringLiteral("海"), 85, 85, false, QStringLiteral("6")),
        Ans(T0 + 180, QStringLiteral("郡"), 163, 170, false, QStringLiteral("5")),
        Ans(T0 + Day, QStringLiteral("陸"), 170, 163, true, QStringLiteral("5")),
        Ans(T0 + Day + 60, QStringLiteral("郡"), 163, 170, true, QStringLiteral("5")),
        Ans(T0 + 2 * Day, QStringLiteral("鬱"), 9, 9, true, QStringLiteral("4")),
        Ans(T0 + 2 * Day + 60, QStringLiteral("花"), 999, 999, false, QStringLiteral("4")),
        Ans(T0 + 2 * Day + 120, QStringLiteral("花"), 140, std::nullopt, false, QStringLiteral("4")),
    };
}

inline QSet<QString> DataKanzi()
{
    return {QStringLiteral("休"), QStringLiteral("池"), QStringLiteral("海"), QStringLiteral("郡"),
            QStringLiteral("陸"), QStringLiteral("花")};
}

