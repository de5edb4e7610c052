// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchData.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include "common/Drill.h"
#include <QFileInfo>
#include <random>

namespace {
const QString kData = QStringLiteral(HOTARU_DATA_DIR);
}

TMondai ShippedRows(int file)
{
    TMondai rows;
    for (const QString& line : SplitLines(LoadTextFile(kData + QStringLiteral("/mondai/%1.dat").arg(file)))) {
        const QStringList f = SplitFields(line);
        if (f.size() >= 6)
            rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return rows;
}

QSet<QString> ShippedKanzi()
{
    QSet<QString> kanzi;
    for (int file = 1; file <= 7; ++file)
        for (const TMondaiRow& r : ShippedRows(file))
            kanzi.insert(r[MondaiField::Kanzi]);
    return kanzi;
}

void LoadShippedTables()
{
    Settings.BusyuPath = kData + QStringLiteral("/busyu/");
    LoadBusyuTable(LoadTextFile(Settings.BusyuPath + QStringLiteral("busyu.dat")));
    LoadBusyuItiTable(LoadTextFile(Settings.BusyuPath + QStringLiteral("iti.dat")));
    if (QFileInfo::exists(Settings.BusyuPath + KanziItiName))
        LoadKanziItiTable(LoadTextFile(Settings.BusyuPath + KanziItiName));
}

THistoryAnswers MakeBenchAnswers(int n, int firstFile, int lastFile)
{
    std::vector<std::pair<TMondaiRow, QString>> rows;
    for (int file = firstFile; file <= lastFile; ++file)
        for (const TMondaiRow& r : ShippedRows(file))
            rows.emplace_back(r, LevelCode(file));
    std::mt19937 rng(2026);
    THistoryAnswers answers;
    answers.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto& [row, level] = rows[rng() % rows.size()];
        THistoryAnswer a;
        a.When = BenchStart + qint64(i / 10) * 630 + i % 10 * 30;
        a.Level = level;
        a.Kanzi = row[0];
        a.Seikai = row[5].toInt();
        const int pick = 1 + int(rng() % 4);
        a.Picked = rng() % 10 < 7 || row[pick].isEmpty() ? a.Seikai : row[pick].toInt();
        a.NameRight = rng() % 10 < 6;
        answers.push_back(a);
    }
    return answers;
}

qint64 BenchNowAfter(int n)
{
    return BenchStart + qint64(n) / 10 * 630 + 3600;
}
