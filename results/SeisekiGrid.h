// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiTable.h"
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

// The records of a SeisekiTable as rows of a view; the column titles are the
// horizontal header, which stays put like the grid's fixed row.
class TSeisekiTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(SeisekiTable table);
    const SeisekiTable& table() const { return FTable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SeisekiTable FTable;
};

// The results grid: seven columns, 25-pixel rows, grid lines between all
// cells, and every cell (header included) painted by one function given the
// grid's own row numbers (row 0 is the header row).
class TSeisekiGrid final : public QTableView {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter&, int col, int row, const QRect& cell)>;

    explicit TSeisekiGrid(QWidget* parent = nullptr);
    void setTable(SeisekiTable table) { FModel.setTable(std::move(table)); }
    const SeisekiTable& table() const { return FModel.table(); }
    // The grid's row count: the records and the header row.
    int RowCount() const { return FModel.table().rowCount(); }
    QString Cells(int col, int row) const { return FModel.table().cell(col, row); }
    // The rectangle of a cell in viewport coordinates (row 0: the header's).
    QRect CellRect(int col, int row) const;

    DrawCell OnDrawCell;

private:
    TSeisekiTableModel FModel;
};
