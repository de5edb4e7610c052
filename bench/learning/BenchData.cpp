// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchData.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include <QFileInfo>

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
