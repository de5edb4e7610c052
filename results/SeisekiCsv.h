#pragma once
#include <QList>
#include <QStringList>

// The result records as rows of a CSV file: the table's column titles, then
// one row per record with its running number and its fields as stored (the
// rate as a bare number, without " %"), fields beyond the table's columns
// dropped. A damaged record is written as it stands.
QList<QStringList> SeisekiCsvRows(const QList<QStringList>& records);
