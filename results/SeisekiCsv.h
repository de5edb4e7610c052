// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiTable.h"
#include <QList>
#include <QStringList>

// The results table as rows of a CSV file: the column titles, then one row
// per record as the table shows it, with its running number and its fields
// as stored (the rate as a bare number, without " %"). The empty cells
// after a record's last field are left out, so a damaged record is written
// as it stands.
QList<QStringList> SeisekiCsvRows(const SeisekiTable& table);
