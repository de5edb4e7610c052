// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr double Margin = 3;
constexpr double Inner = PictureSize - 2 * Margin;
// The font's em square fills this much of the picture; a glyph's ink
// rarely reaches the em square's edge.
constexpr double EmSize = PictureSize - 2;
// Left-hand and top forms are drawn squeezed to this share of their width
// or height, as they stand in a kanji.
constexpr double Squeeze = 0.6;

// A white picture on which a painter draws in logical pixels.
QImage WhiteSquare(int scale)
{
    QImage image(PictureSize * scale, PictureSize * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QPainterPath GlyphPath(const QFont& font, const QString& glyph)
{
    QFont sized(font);
    sized.setPixelSize(int(EmSize));
    QPainterPath path;
    path.addText(0, 0, sized, glyph);
    return path;
}

// Every glyph keeps the size the font gives it within its em square, so
// that 口 stays smaller than 囗 and 曰 wider than 日; only its ink is
// centred. Narrowed and flattened forms keep the look of a left-hand or
// top part.
QTransform TrueSizeTransform(const QRectF& ink, Drawing drawing)
{
    const double sx = drawing == Drawing::Narrow ? Squeeze : 1.0;
    const double sy = drawing == Drawing::Flat ? Squeeze : 1.0;
    QTransform t;
    t.translate(PictureSize / 2.0, PictureSize / 2.0);
    t.scale(sx, sy);
    t.translate(-ink.center().x(), -ink.center().y());
    return t;
}

// The ink mapped onto `box`: uniformly (kept in shape) or stretched to it.
QTransform BoxTransform(const QRectF& ink, const QRectF& box, bool keepShape)
{
    double sx = box.width() / ink.width(), sy = box.height() / ink.height();
    if (keepShape)
        sx = sy = std::min(sx, sy);
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-ink.center().x(), -ink.center().y());
    return t;
}

// Boxes of the drawings that set a pair apart: 口 takes half the side of
// 囗, which fills the square; 夂 and 夊 each take one half.
constexpr double SmallSide = 21;
constexpr double HalfWidth = 36;
constexpr double HalfHeight = 20;

QTransform InkTransform(const QRectF& ink, Drawing drawing)
{
    const double c = PictureSize / 2.0;
    switch (drawing) {
    case Drawing::Small:
        return BoxTransform(ink, QRectF(c - SmallSide / 2, c - SmallSide / 2, SmallSide, SmallSide), true);
    case Drawing::Filled:
        return BoxTransform(ink, QRectF(Margin, Margin, Inner, Inner), true);
    case Drawing::Upper:
        return BoxTransform(ink, QRectF(c - HalfWidth / 2, Margin, HalfWidth, HalfHeight), false);
    case Drawing::Lower:
        return BoxTransform(ink, QRectF(c - HalfWidth / 2, PictureSize - Margin - HalfHeight, HalfWidth, HalfHeight), false);
    case Drawing::Full:
    case Drawing::Narrow:
    case Drawing::Flat:
        break;
    }
    return TrueSizeTransform(ink, drawing);
}

// Rectangles of the filled part, in a 40 × 40 square at (3, 3).
QList<QRectF> PositionParts(int position)
{
    const double m = Margin, s = Inner, band = 12, half = 16;
    const QRectF left(m, m, half, s), right(m + s - half, m, half, s);
    const QRectF top(m, m, s, band), bottom(m, m + s - band, s, band);
    const QRectF leftBand(m, m, band, s), rightBand(m + s - band, m, band, s);
    switch (position) {
    case 1: return {left};
    case 2: return {right};
    case 3: return {QRectF(m, m, s, half)};
    case 4: return {QRectF(m, m + s - half, s, half)};
    case 5: return {top, leftBand};
    case 6: return {leftBand, bottom};
    case 7: return {top, bottom, leftBand, rightBand};
    case 8: return {top, leftBand, rightBand};
    case 9: return {top, leftBand, bottom};
    case 10: return {leftBand, bottom, rightBand};
    case 11: return {top, rightBand};
    default: throw std::runtime_error("no such position");
    }
}

} // namespace

QImage DrawRadicalPicture(const Radical& radical, const QFont& font, int scale)
{
    QImage image = WhiteSquare(scale);
    const QPainterPath path = GlyphPath(font, radical.glyph);
    if (path.isEmpty())
        throw std::runtime_error("the font has no glyph for radical " + std::to_string(radical.number));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.fillPath(InkTransform(path.boundingRect(), radical.drawing).map(path), Qt::black);
    return image;
}

QImage DrawPositionPicture(int position, int scale)
{
    QImage image = WhiteSquare(scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(Margin, Margin, Inner, Inner), QColor(225, 225, 225));
    for (const QRectF& part : PositionParts(position))
        painter.fillRect(part, QColor(200, 40, 30));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawRect(QRectF(Margin - 0.5, Margin - 0.5, Inner + 1, Inner + 1));
    return image;
}

void SavePicture(const QImage& image, const QString& path)
{
    const bool png = path.endsWith(".png");
    if (!image.save(path, png ? "PNG" : "JPEG", png ? -1 : 95))
        throw std::runtime_error("cannot write " + path.toStdString());
}
