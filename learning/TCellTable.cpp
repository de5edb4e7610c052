// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TCellTable.h"
#include "learning/BusyuPictures.h"
#include "common/Look.h"
#include "common/WindowLook.h"
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {
// Serves ready-made cells to a Qt table view and sets up that view. The model never reorders its
// rows: a click on a title reaches sort, which only emits SortRequested, and the rows come back in
// their new order through SetRows. Titles decide the number of columns, so they are set before the
// view is built.
constexpr int TableRowHeight = 28;
}

TCellTableModel::TCellTableModel(TBusyuPictures& pictures, QObject* parent)
    : QAbstractTableModel(parent), FPictures(pictures)
{
}

void TCellTableModel::SetTitles(const QStringList& titles)
{
    beginResetModel();
    FTitles = titles;
    endResetModel();
}

void TCellTableModel::SetRows(std::vector<TCellRow> rows)
{
    // The reset makes the view drop its old indexes and read the row count again, as both the
    // order and the number of rows may change.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

const TCell& TCellTableModel::Cell(int row, int column) const
{
    return FRows.at(size_t(row)).at(size_t(column));
}

int TCellTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent must give 0, as Qt expects of a table model.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TCellTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FTitles.size());
}

QVariant TCellTableModel::data(const QModelIndex& index, int role) const
{
    // The column is checked against the row's own cells, not the titles, so a row shorter than the
    // titles shows blanks. Without this check the at() calls in Cell would throw.
    if (!index.isValid() || index.row() >= int(FRows.size())
        || index.column() >= int(FRows[size_t(index.row())].size()))
        return QVariant();
    const TCell& cell = Cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.Text;
    case Qt::DecorationRole:
        return cell.Picture > 0 ? QVariant(FPictures.Picture(cell.Picture)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(cell.Align | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return cell.Color.isValid() ? QVariant(cell.Color) : QVariant();
    default:
        return QVariant();
    }
}

QVariant TCellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return FTitles.value(section);
    // The header reads this role at the first click on a title; a column without an entry falls
    // through to an empty value.
    if (role == Qt::InitialSortOrderRole && section >= 0 && section < int(FInitialSortOrders.size()))
        return int(FInitialSortOrders[size_t(section)]);
    return QVariant();
}

void TCellTableModel::sort(int column, Qt::SortOrder order)
{
    emit SortRequested(column, order);
}

QTableView* NewCellTableView(TCellTableModel* model, const std::vector<int>& widths, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    // The model needs its titles by now: the header ignores a width for a column it does not have.
    for (size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(int(c), widths[c]);
    const int picture = model->Pictures().Size();
    view->setIconSize(QSize(picture, picture));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(TableRowHeight);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setStretchLastSection(true);
    SetTableLook(view);
    return view;
}

QLabel* NewTableHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Font::Pixel(15));
    return label;
}
