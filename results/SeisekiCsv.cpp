#include "results/SeisekiCsv.h"
#include "results/SeisekiTable.h"

QList<QStringList> SeisekiCsvRows(const QList<QStringList>& records)
{
    QList<QStringList> rows;
    rows.reserve(records.size() + 1);
    rows.append(SeisekiColumnTitles());
    for (qsizetype i = 0; i < records.size(); ++i) {
        QStringList row = records.at(i).mid(0, SeisekiColumnCount - 1);
        row.prepend(QString::number(i + 1));
        rows.append(row);
    }
    return rows;
}
