// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <vector>

class TBusyuPictures;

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

    std::function<void(int column, Qt::SortOrder order)> OnSort;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    TBusyuPictures& FPictures;
    QStringList FTitles;
    std::vector<TCellRow> FRows;
    std::vector<Qt::SortOrder> FInitialSortOrders;
};
