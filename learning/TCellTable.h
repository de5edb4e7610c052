// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/SeisekiColumns.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <vector>

class QLabel;
class QTableView;
class QWidget;
class TBusyuPictures;

// The rows of a statistics table for a view. Sorting is asked of the
// window, which refills the rows in their new order.
class TCellTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    TCellTableModel(TBusyuPictures& pictures, QObject* parent = nullptr);
    void SetTitles(const QStringList& titles);
    void SetRows(std::vector<TCellRow> rows);
    // The order a column sorts in at its first click.
    void SetInitialSortOrders(std::vector<Qt::SortOrder> orders) { FInitialSortOrders = std::move(orders); }
    const TCell& Cell(int row, int column) const;
    const TBusyuPictures& Pictures() const { return FPictures; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // A column title was clicked: the window sorts the rows and refills them.
    void SortRequested(int column, Qt::SortOrder order);

private:
    TBusyuPictures& FPictures;
    QStringList FTitles;
    std::vector<TCellRow> FRows;
    std::vector<Qt::SortOrder> FInitialSortOrders;
};

// A view of `model` as the statistics tables show one: read-only, nothing
// selected, the radicals' pictures at their size, rows of one height, the
// columns at the fixed `widths` (fitting them to the contents would read
// every row and its picture), the last one stretched.
QTableView* NewCellTableView(TCellTableModel* model, const std::vector<int>& widths, QWidget* parent);

// The title above a statistics table or chart.
QLabel* NewTableHeading(const QString& text, QWidget* parent);

// A statistics table on a window: its column table, its rows in the order
// shown, and the model its view reads. Rows keep the order last chosen by a
// click on a column title when they are shown afresh.
template <typename Row>
class TShownTable {
public:
    TShownTable(const TSeisekiTable<Row>& table, TCellTableModel* model) : FTable(table), FModel(model)
    {
        FModel->SetTitles(ColumnTitles(table));
        std::vector<Qt::SortOrder> orders;
        for (const auto& c : table.Columns)
            orders.push_back(c.FirstOrder);
        FModel->SetInitialSortOrders(std::move(orders));
    }

    void Show(std::vector<Row> rows, const TCellLook& look)
    {
        FRows = std::move(rows);
        if (FSortColumn >= 0)
            SortRows(FTable, FRows, FSortColumn, FSortOrder);
        FModel->SetRows(CellRows(FTable, FRows, look));
    }

    void Sort(int column, Qt::SortOrder order, const TCellLook& look)
    {
        if (column < 0 || column >= int(FTable.Columns.size()))
            return;
        FSortColumn = column;
        FSortOrder = order;
        Show(std::move(FRows), look);
    }

    const TSeisekiTable<Row>& Table() const { return FTable; }
    const std::vector<Row>& Rows() const { return FRows; }
    QList<QStringList> Csv(const TCellLook& look) const { return CsvRows(FTable, FRows, look); }

private:
    const TSeisekiTable<Row>& FTable;
    TCellTableModel* FModel;
    std::vector<Row> FRows;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
