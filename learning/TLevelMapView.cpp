// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TLevelMapView.h"
#include "common/ErrorReport.h"
#include "learning/BusyuPictures.h"
#include "learning/LevelMapLook.h"
#include "learning/LevelMapTexts.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
// Room around the cells for the frame of the tile the keyboard is on.
constexpr int kMargin = 6;
}

TLevelMapView::TLevelMapView(TBusyuPictures& pictures, QWidget* parent) : QWidget(parent), FPictures(pictures)
{
    // Strong focus lets both Tab and a click give the view the keyboard, which the arrow keys
    // need.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(LevelMapText::AccMap);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and the map's height would not
    // follow its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TLevelMapView::SetMap(TLevelMap map, const QString& family)
{
    // Compared before the move below, which replaces the old map.
    const bool sameTiles = map.Kanzi == FMap.Kanzi;
    FMap = std::move(map);
    FFamily = family;
    // The layout starts at 0,0 and knows nothing of the margin: both sides are taken off its width
    // here, and TileRect and paintEvent shift the result by kMargin.
    FLayout = LayOutLevelMap(FMap, width() - 2 * kMargin, CellSize);
    // Keeps FCurrent at -1 exactly when there are no tiles. CurrentChanged is not emitted here, so
    // a caller that follows the current tile has to read it again after SetMap.
    if (FLayout.Tiles.empty())
        FCurrent = -1;
    else if (!sameTiles || FCurrent < 0)
        FCurrent = 0;
    DescribeCurrent();
    updateGeometry();
    update();
}

// Lays the map out afresh for the width asked about and leaves FLayout alone, as Qt may ask about
// widths the widget never gets.
int TLevelMapView::heightForWidth(int width) const
{
    return LayOutLevelMap(FMap, width - 2 * kMargin, CellSize).Size.height() + 2 * kMargin;
}

QSize TLevelMapView::sizeHint() const
{
    // Room for 22 cells with gaps of a tenth of a cell: 22 * (32 + 3) + 12 = 782 pixels.
    const int width = 22 * (CellSize + CellSize / 10) + 2 * kMargin;
    return QSize(width, heightForWidth(width));
}

void TLevelMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FLayout = LayOutLevelMap(FMap, width() - 2 * kMargin, CellSize);
}

QRect TLevelMapView::TileRect(int tile) const
{
    // An index out of range, such as FCurrent at -1, gives an empty rectangle, so callers need not
    // check first.
    if (tile < 0 || tile >= int(FLayout.Tiles.size()))
        return {};
    return FLayout.Cells[std::size_t(FLayout.Tiles[std::size_t(tile)])].Rect.translated(kMargin, kMargin);
}

const TMapTile* TLevelMapView::CurrentTile() const
{
    // CurrentGroup has checked FCurrent against the tiles, so the lookups below need no check of
    // their own.
    const TMapGroup* group = CurrentGroup();
    return group ? &group->Tiles[std::size_t(FLayout.Cells[std::size_t(FLayout.Tiles[std::size_t(FCurrent)])].Tile)]
                 : nullptr;
}

const TMapGroup* TLevelMapView::CurrentGroup() const
{
    if (FCurrent < 0 || FCurrent >= int(FLayout.Tiles.size()))
        return nullptr;
    // Tiles holds places in Cells, and a cell names its group and its tile within it. The pointer
    // leads into FMap and does not outlast the next SetMap.
    return &FMap.Groups[std::size_t(FLayout.Cells[std::size_t(FLayout.Tiles[std::size_t(FCurrent)])].Group)];
}

void TLevelMapView::SetCurrent(int tile)
{
    if (tile < 0 || tile >= int(FLayout.Tiles.size()) || tile == FCurrent)
        return;
    // The old tile is marked for repainting before FCurrent changes, the new one after; both are
    // widened by the margin because the focus frame lies outside the tile.
    update(TileRect(FCurrent).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    FCurrent = tile;
    update(TileRect(FCurrent).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    DescribeCurrent();
    // Emitted last, so that a slot already finds the new tile and its description in place.
    emit CurrentChanged(FCurrent);
}

// Read out as 「休、おぼえた、部首 にんべん」.
void TLevelMapView::DescribeCurrent()
{
    const TMapTile* tile = CurrentTile();
    setAccessibleDescription(tile ? LevelMapText::AccTile.arg(tile->Kanzi, MapStateLook(tile->State).Name,
                                                              CurrentGroup()->BusyuName)
                                  : QString());
}

void TLevelMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    PaintLevelMap(painter, FMap, FLayout, QPoint(kMargin, kMargin), FFamily,
                  [this](int busyu) { return FPictures.Picture(busyu); }, event->rect());
    // Drawn after the map so that no tile covers the frame.
    if (hasFocus() && FCurrent >= 0)
        PaintMapFocus(painter, TileRect(FCurrent));
}

void TLevelMapView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(TileRect(FCurrent).adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

void TLevelMapView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(TileRect(FCurrent).adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

int TLevelMapView::TileAt(QPoint p) const
{
    for (std::size_t t = 0; t < FLayout.Tiles.size(); ++t)
        if (TileRect(int(t)).contains(p))
            return int(t);
    return -1;
}

// The tile `lines` lines above (negative) or below the tile `from` whose
// middle is nearest to its middle; `from` itself when there is no such line.
int TLevelMapView::TileInLine(int from, int lines) const
{
    const QRect here = TileRect(from);
    const int step = FLayout.Cell + std::max(1, FLayout.Cell / 10); // as the layout spaces its lines
    // Lines are found by exact top edge: with cells of 32 the step is 35, so from a tile at 41 one
    // line up is 6. A step that differs from the layout's would match nothing, and the arrow keys
    // would stay put.
    const int top = here.top() + lines * step;
    int best = from;
    int bestDistance = INT_MAX;
    for (std::size_t t = 0; t < FLayout.Tiles.size(); ++t) {
        const QRect r = TileRect(int(t));
        if (r.top() != top)
            continue;
        const int distance = std::abs(r.center().x() - here.center().x());
        // On a tie the earlier tile in the map's order wins.
        if (distance < bestDistance) {
            best = int(t);
            bestDistance = distance;
        }
    }
    return best;
}

void TLevelMapView::keyPressEvent(QKeyEvent* event)
{
    const int last = int(FLayout.Tiles.size()) - 1;
    // Ctrl and Alt combinations go to the base class, which leaves them to the parent widgets.
    if (last < 0 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        SetCurrent(std::max(0, FCurrent - 1));
        break;
    case Qt::Key_Right:
        SetCurrent(std::min(last, FCurrent + 1));
        break;
    case Qt::Key_Up:
        SetCurrent(TileInLine(FCurrent, -1));
        break;
    case Qt::Key_Down:
        SetCurrent(TileInLine(FCurrent, 1));
        break;
    case Qt::Key_Home:
        SetCurrent(0);
        break;
    case Qt::Key_End:
        SetCurrent(last);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Guarded([this] { emit TileChosen(FCurrent); });
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached also when the tile did not change, so an arrow key at the map's edge does not pass
    // on to the parent.
    event->accept();
}

void TLevelMapView::mousePressEvent(QMouseEvent* event)
{
    const int tile = TileAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || tile < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Made current before it is chosen, so CurrentChanged comes ahead of TileChosen; a click on
    // the tile already current emits TileChosen alone.
    SetCurrent(tile);
    Guarded([this, tile] { emit TileChosen(tile); });
}
