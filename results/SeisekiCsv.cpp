// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiCsv.h"
#include "results/SeisekiTexts.h"

QList<QStringList> SeisekiCsvRows(const SeisekiTable& table)
{
    QList<QStringList> rows;
    rows.reserve(table.records.size() + 1);
    rows.append(table.titles);
    for (QStringList row : table.records) {
        if (row.size() > 1 && row[1].endsWith(SeisekiText::RateSuffix))
            row[1].chop(SeisekiText::RateSuffix.size());
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
        rows.append(row);
    }
    return rows;
}
