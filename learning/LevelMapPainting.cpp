// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LevelMapPainting.h"
#include "learning/LevelMapLook.h"
#include "learning/LevelMapTexts.h"
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// Turns a counted level map into rectangles and paints them, with the keyboard frame and the
// legend, in the units of the painter's device. LayOutLevelMap runs the groups through a TFlow,
// whose moving cursor leaves cells that hold only a rectangle and indexes. PaintLevelMap looks the
// kanji and states up by those indexes, so it must be given the map the layout was made from. Map
// and legend both draw their tiles through PaintMapTile.
int gapOf(int cell)
{
    return std::max(1, cell / 10);
}

QFont pixelFont(const QString& family, int pixels)
{
    QFont f(family);
    f.setPixelSize(std::max(1, pixels));
    return f;
}

// Places the groups' cells one after the other.
class TFlow {
public:
    TFlow(int width, int cell) : FWidth(width), FCell(cell), FStep(cell + gapOf(cell)) {}

    // Keeps a group on one line if it fits there. With a cell of 20 the step is 22, so a radical
    // and 3 tiles need 88; the gap after the last tile may hang over the edge, hence the gap added
    // to the width. At the start of a line no new one is begun, or a group too long for any line
    // would leave an empty one above it.
    void Group(TMapLayout& layout, int group, int tiles)
    {
        const int need = (tiles + 1) * FStep;
        if (FX > 0 && FX + need > FWidth + gapOf(FCell))
            NewLine(0);
        Put(layout, group, -1);
        const int indent = FX;
        for (int t = 0; t < tiles; ++t) {
            // The second test lets the first tile stay beside its radical even when the width is
            // too small for both.
            if (FX + FCell > FWidth && FX > indent)
                NewLine(indent);
            // Taken before Put appends the cell, so it is the index this tile is about to get.
            layout.Tiles.push_back(int(layout.Cells.size()));
            Put(layout, group, t);
        }
        FX += FCell / 3; // a little room between two groups
    }
    // The right edge is that of the widest line, not of the last one; no gap is counted below the
    // last line.
    QSize Size() const { return QSize(FRight, FY + FCell); }

private:
    void NewLine(int x)
    {
        FX = x;
        FY += FStep;
    }
    void Put(TMapLayout& layout, int group, int tile)
    {
        layout.Cells.push_back({QRect(FX, FY, FCell, FCell), group, tile});
        FRight = std::max(FRight, FX + FCell);
        FX += FStep;
    }

    int FWidth, FCell, FStep;
    int FX = 0, FY = 0;
    int FRight = 0;
};

} // namespace

TMapLayout LayOutLevelMap(const TLevelMap& map, int width, int cell)
{
    TMapLayout layout;
    layout.Cell = std::max(1, cell);
    TFlow flow(std::max(width, 2 * layout.Cell), layout.Cell);
    for (std::size_t g = 0; g < map.Groups.size(); ++g)
        flow.Group(layout, int(g), int(map.Groups[g].Tiles.size()));
    // Without any cell the flow would still report the height of one line.
    layout.Size = layout.Cells.empty() ? QSize(0, 0) : flow.Size();
    return layout;
}

namespace {

// Diagonal lines across a tile, as many whatever its size (a pattern brush
// would be drawn in device pixels, too fine to see on paper), leaving the
// corner of the mark plain.
void paintHatch(QPainter& painter, const QRect& rect, const QRect& corner, const QColor& colour)
{
    painter.save();
    QRegion room(rect);
    // Intersecting keeps the hatch inside a clip the caller has already set.
    painter.setClipRegion(room.subtracted(QRegion(corner)), Qt::IntersectClip);
    painter.setPen(QPen(colour, std::max(1.0, rect.width() / 20.0)));
    // At least 3: a width below 5 would otherwise give a step of 0 and a loop without end.
    const int step = std::max(3, rect.width() / 5);
    // Starting one height to the left covers the upper left half too: a tile of 48 gets 11 lines,
    // 9 apart.
    for (int d = -rect.height(); d < rect.width(); d += step)
        painter.drawLine(QPointF(rect.left() + d, rect.bottom() + 1), QPointF(rect.left() + d + rect.height(), rect.top()));
    painter.restore();
}

} // namespace

void PaintMapTile(QPainter& painter, const QRect& rect, const QString& kanzi, TMapState state,
                  const QString& family)
{
    const TMapStateLook& look = MapStateLook(state);
    // QRect::right() is the last column inside, hence the + 1. In a tile of 48 the corner is 19
    // wide and ends flush with the right edge.
    const QRect corner(rect.right() + 1 - rect.width() * 40 / 100, rect.top(), rect.width() * 40 / 100,
                       rect.height() * 40 / 100);
    painter.save();
    painter.fillRect(rect, look.Fill);
    if (look.Hatched)
        paintHatch(painter, rect, corner, look.HatchColour);
    const qreal line = std::max(1.0, rect.width() / 24.0);
    painter.setPen(QPen(look.Border, line, look.BorderStyle));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width is taken off each side to keep the border
    // inside the tile.
    painter.drawRect(QRectF(rect).adjusted(line / 2, line / 2, -line / 2, -line / 2));
    painter.setPen(look.Ink);
    painter.setFont(pixelFont(family, rect.height() * 60 / 100));
    // Cutting an eighth off the top and the right moves the kanji down and left, away from the
    // mark: by 3 each way in a tile of 48.
    painter.drawText(rect.adjusted(0, rect.height() / 8, -rect.width() / 8, 0), Qt::AlignCenter, kanzi);
    if (!look.Mark.isEmpty()) {
        QFont markFont = pixelFont(family, rect.height() * 34 / 100);
        markFont.setBold(true);
        painter.setFont(markFont);
        painter.drawText(corner, Qt::AlignCenter, look.Mark);
    }
    painter.restore();
}

void PaintLevelMap(QPainter& painter, const TLevelMap& map, const TMapLayout& layout, QPoint origin,
                   const QString& family, const TBusyuPictureFunc& picture, const QRect& exposed)
{
    for (const TMapCell& c : layout.Cells) {
        const QRect rect = c.Rect.translated(origin);
        if (!rect.intersects(exposed))
            continue;
        const TMapGroup& group = map.Groups[std::size_t(c.Group)];
        if (!c.isBusyu()) {
            const TMapTile& tile = group.Tiles[std::size_t(c.Tile)];
            PaintMapTile(painter, rect, tile.Kanzi, tile.State, family);
            continue;
        }
        painter.fillRect(rect, MapLook::BusyuFill);
        // An empty function must not be called; without a picture the cell keeps its plain grey
        // fill.
        const QPixmap p = picture ? picture(group.Busyu) : QPixmap();
        if (!p.isNull()) {
            const int inset = rect.width() / 8;
            painter.drawPixmap(rect.adjusted(inset, inset, -inset, -inset), p);
        }
    }
}

// For a tile of 48 the dark line is 4 wide and lies wholly outside `rect`, so a repaint has to
// cover that margin as well; the light line, 2 wide, lies just inside.
void PaintMapFocus(QPainter& painter, const QRect& rect)
{
    const int w = std::max(2, rect.width() / 12);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(MapLook::Focus, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(rect).adjusted(-w / 2.0, -w / 2.0, w / 2.0, w / 2.0));
    painter.setPen(QPen(MapLook::FocusInner, std::max(1, w / 2)));
    painter.drawRect(QRectF(rect).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
    painter.restore();
}

QString MapLegendText(const TLevelMap& map, TMapState state)
{
    return LevelMapText::StateCount.arg(MapStateLook(state).Name).arg(map.count(state));
}

namespace {

constexpr TMapState kLegendOrder[] = {TMapState::Known, TMapState::Learning, TMapState::Weak, TMapState::Unseen};

// Swatch, a quarter of a cell, text, then a cell of space: 20 + 5 + 100 + 20 = 145 for a text of
// 100. Measuring and painting share this sum, so they agree as long as the font is the same.
int legendItemWidth(const QFontMetrics& fm, const TLevelMap& map, TMapState s, int cell)
{
    return cell + cell / 4 + fm.horizontalAdvance(MapLegendText(map, s)) + cell;
}

} // namespace

QSize MapLegendSize(const QFontMetrics& metrics, const TLevelMap& map, int cell)
{
    int width = 0;
    for (TMapState s : kLegendOrder)
        width += legendItemWidth(metrics, map, s, cell);
    return QSize(width, std::max(cell, metrics.height()));
}

// Leaves the painter's pen black; a caller that needs its own pen afterwards must save and restore
// it.
void PaintMapLegend(QPainter& painter, const TLevelMap& map, QPoint origin, int cell)
{
    const QFont font = painter.font();
    const QFontMetrics fm = painter.fontMetrics();
    const int height = std::max(cell, fm.height());
    int x = origin.x();
    for (TMapState s : kLegendOrder) {
        // Centres the swatch on the line when the font is taller than the cell.
        const QRect swatch(x, origin.y() + (height - cell) / 2, cell, cell);
        PaintMapTile(painter, swatch, QString(), s, font.family());
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRect text(swatch.right() + 1 + cell / 4, origin.y(), fm.horizontalAdvance(MapLegendText(map, s)) + 1,
                         height);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, MapLegendText(map, s));
        x += legendItemWidth(fm, map, s, cell);
    }
}
