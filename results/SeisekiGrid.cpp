// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiGrid.h"
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

void TSeisekiTableModel::setTable(SeisekiTable table)
{
    beginResetModel();
    FTable = std::move(table);
    endResetModel();
}

int TSeisekiTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FTable.records.size());
}

int TSeisekiTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SeisekiColumnCount;
}

QVariant TSeisekiTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return FTable.cell(index.column(), index.row() + 1);
}

QVariant TSeisekiTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return FTable.cell(section, 0);
}

namespace {
// Cells of record rows go to the grid's cell painter.
class SeisekiCellDelegate final : public QStyledItemDelegate {
public:
    explicit SeisekiCellDelegate(TSeisekiGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (FGrid->OnDrawCell)
            FGrid->OnDrawCell(*painter, index.column(), index.row() + 1, option.rect);
    }

private:
    TSeisekiGrid* FGrid;
};

// The header row goes to the same painter, with the grid's lines around it.
class SeisekiHeaderView final : public QHeaderView {
public:
    explicit SeisekiHeaderView(TSeisekiGrid* grid)
        : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        if (FGrid->OnDrawCell)
            FGrid->OnDrawCell(*painter, logicalIndex, 0, cell);
        painter->save();
        painter->setPen(FGrid->palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TSeisekiGrid* FGrid;
};
}

TSeisekiGrid::TSeisekiGrid(QWidget* parent) : QTableView(parent)
{
    setFont(SeisekiCellFont());
    setModel(&FModel);
    setItemDelegate(new SeisekiCellDelegate(this));
    setHorizontalHeader(new SeisekiHeaderView(this));
    // A section holds its cell and one grid line.
    constexpr int line = 1;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(SeisekiRowHeight + line);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < SeisekiColumnCount; ++c)
        setColumnWidth(c, SeisekiColWidths[c] + line);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(SeisekiRowHeight + line);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTable(SeisekiTable{SeisekiColumnTitles(), {}});
}

QRect TSeisekiGrid::CellRect(int col, int row) const
{
    if (row == 0) {
        const int x = horizontalHeader()->sectionViewportPosition(col);
        return QRect(x, 0, columnWidth(col) - 1, horizontalHeader()->height() - 1);
    }
    return visualRect(FModel.index(row - 1, col));
}
