// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <vector>

// The tables of 「部首別の成績」, each as one array of columns that the
// window, the sort and the CSV file all read: a new column is one row.

// One cell of a statistics table: its text, the radical whose picture goes
// before it (0: none), its alignment and its colour (invalid: the window
// text colour).
struct TCell {
    QString Text;
    int Picture = 0;
    Qt::Alignment Align = Qt::AlignLeft;
    QColor Color;
};
using TCellRow = std::vector<TCell>;

// A count, right-aligned.
TCell NumberCell(int n);
// The colour of a rate that passes (IsGokaku), and of one that does not.
QColor PassColour(bool passed);
// A share in percent, coloured by the pass rule on the counts themselves, as
// the rates of the results table.
TCell RateCell(int part, int whole, int gokakuLine);

// What the cells depend on besides their row: the zone dates are given in
// and the pass line that colours the rates.
struct TCellLook {
    QTimeZone Zone;
    int GokakuLine = 0;
};

template <typename Row>
struct TSeisekiColumn {
    QString Title;            // on the window
    QStringList CsvTitles;    // in the CSV file: one column or more (a radical is its number and its name)
    int Width;                // on the window, in pixels
    Qt::SortOrder FirstOrder; // at the first click on the title
    TCell (*Cell)(const Row&, const TCellLook&);
    QStringList (*CsvCells)(const Row&, const TCellLook&);
    double (*SortKey)(const Row&);
    // A column of texts sorts by this instead (its SortKey then unused).
    QString (*SortText)(const Row&) = nullptr;
};

template <typename Row>
struct TSeisekiTable {
    std::vector<TSeisekiColumn<Row>> Columns;
    // The order of rows whose keys are equal, whichever way they are sorted.
    bool (*Before)(const Row&, const Row&);
    // Rows that stay last whatever the order (none when unset).
    bool (*Last)(const Row&) = nullptr;
};

const TSeisekiTable<TBusyuRow>& BusyuSeisekiTable();
const TSeisekiTable<TConfusion>& ConfusionTable();
const TSeisekiTable<TItiRow>& ItiTable();

template <typename Row>
QStringList ColumnTitles(const TSeisekiTable<Row>& table)
{
    QStringList titles;
    for (const auto& c : table.Columns)
        titles.append(c.Title);
    return titles;
}

template <typename Row>
std::vector<TCellRow> CellRows(const TSeisekiTable<Row>& table, const std::vector<Row>& rows, const TCellLook& look)
{
    std::vector<TCellRow> cells;
    cells.reserve(rows.size());
    for (const Row& r : rows) {
        TCellRow row;
        for (const auto& c : table.Columns)
            row.push_back(c.Cell(r, look));
        cells.push_back(std::move(row));
    }
    return cells;
}

// The table as the CSV file holds it: a title row, then the rows as given.
template <typename Row>
QList<QStringList> CsvRows(const TSeisekiTable<Row>& table, const std::vector<Row>& rows, const TCellLook& look)
{
    QList<QStringList> csv;
    csv.reserve(qsizetype(rows.size()) + 1);
    QStringList titles;
    for (const auto& c : table.Columns)
        titles += c.CsvTitles;
    csv.append(titles);
    for (const Row& r : rows) {
        QStringList line;
        for (const auto& c : table.Columns)
            line += c.CsvCells(r, look);
        csv.append(line);
    }
    return csv;
}

// Sorts by one column (out of range: nothing changes).
template <typename Row>
void SortRows(const TSeisekiTable<Row>& table, std::vector<Row>& rows, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(table.Columns.size()))
        return;
    const auto end = table.Last
        ? std::stable_partition(rows.begin(), rows.end(), [&](const Row& r) { return !table.Last(r); })
        : rows.end();
    const auto& c = table.Columns[size_t(column)];
    std::stable_sort(rows.begin(), end, [&](const Row& x, const Row& y) {
        if (c.SortText) {
            const int d = c.SortText(x).compare(c.SortText(y));
            if (d != 0)
                return order == Qt::AscendingOrder ? d < 0 : d > 0;
        } else {
            const double a = c.SortKey(x);
            const double b = c.SortKey(y);
            if (a != b)
                return order == Qt::AscendingOrder ? a < b : a > b;
        }
        return table.Before(x, y);
    });
}
