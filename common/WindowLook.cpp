// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WindowLook.h"
#include <QtMath>
#include "common/Look.h"
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

// Colours windows and controls through their palettes, and sizes and places windows on the screen.
// The colour functions change a few roles in a copy of the control's present palette and set it
// back, so calls for different roles add up. The placing functions reckon with the frame from
// WindowFrame, except PlaceOver, which goes by the window's own size.
QPalette LightPalette()
{
    // Written out rather than asked of the style: under a desktop theme the
    // style's standard palette may be the theme's dark one.
    static const QPalette light = [] {
        const QColor window(239, 239, 239);
        // The arguments are, in order, window text, button, light, dark, mid, text, bright text,
        // base and window.
        QPalette p(Qt::black, window, Qt::white, QColor(159, 159, 159), QColor(184, 184, 184), Qt::black,
                   Qt::white, Qt::white, window);
        p.setColor(QPalette::Midlight, QColor(202, 202, 202));
        p.setColor(QPalette::Shadow, QColor(118, 118, 118));
        p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
        p.setColor(QPalette::Highlight, QColor(48, 140, 198));
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
        p.setColor(QPalette::ToolTipText, Qt::black);
        p.setColor(QPalette::Link, QColor(0, 0, 255));
        p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
        p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
        // A colour set without a group goes to every group, so the disabled colours must come
        // after the general ones or they would be overwritten.
        const QColor disabledText(190, 190, 190);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, r, disabledText);
        p.setColor(QPalette::Disabled, QPalette::Base, window);
        p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
        // Every colour set as its own, so that no role of any state falls
        // back to the desktop's scheme.
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r)
                p.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                           p.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
        return p;
    }();
    return light;
}

void SetLightLook(QWidget* window)
{
    window->setAttribute(Qt::WA_WindowPropagation);
    window->setPalette(LightPalette());
}

void SetTextColour(QWidget* control, const QColor& text)
{
    // Three roles, because kinds of control differ in the one they draw with: labels use
    // WindowText, buttons ButtonText and entry fields Text.
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    control->setPalette(p);
}

void SetFill(QWidget* control, const QColor& back)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    control->setPalette(p);
    // Without this a plain child widget leaves its background to its parent and the new colour
    // would not show.
    control->setAutoFillBackground(true);
}

void SetColours(QWidget* control, const QColor& text, const QColor& back)
{
    SetFill(control, back);
    SetTextColour(control, text);
}

QMargins WindowFrame(const QWidget* window)
{
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // Qt measures in logical pixels, so the minimum is divided by the screen's scale and rounded
    // up: at 1.5 the border is 3 and the title bar 20.
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    const int border = qCeil(4 / ratio), title = qCeil(30 / ratio);
    return QMargins(std::max(drawn.left(), border), std::max(drawn.top(), title), std::max(drawn.right(), border),
                    std::max(drawn.bottom(), border));
}

namespace {

// Puts the window's inside at `inner`; move() places a window by its frame
// once it has one.
void moveInsideTo(QWidget* window, QPoint inner)
{
    // pos() counts the frame and geometry() does not. Their difference is the offset move() needs,
    // and is zero while there is no frame.
    const QPoint frameOffset = window->geometry().topLeft() - window->pos();
    if (inner != window->geometry().topLeft())
        window->move(inner - frameOffset);
}

// The window within `area`, its frame included, the title bar kept on it.
void placeWithin(QWidget* window, const QRect& area, QRect outer, const QMargins& frame)
{
    // The upper limit is applied first and the area's edge last, so the left edge wins for a
    // window that is too wide. In an area from 0 to 999, a width of 800 at 300 moves to 200, and a
    // width of 1200 goes to 0. The + 1 is there because right() is the last pixel inside.
    const int left = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    moveInsideTo(window, QPoint(left + frame.left(), top + frame.top()));
}

} // namespace

void FitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = WindowFrame(window);
    const QSize room = area.size().shrunkBy(frame);
    // The minimum size is applied last, so it wins over the room. The resize must come before
    // placeWithin, which reads the new geometry.
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    placeWithin(window, area, window->geometry().marginsAdded(frame), frame);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = WindowFrame(window);
    // The outer rectangle is centred, frame included, then the inside is placed within it.
    // FitOnScreen afterwards corrects a window that is larger than the screen.
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(screen->availableGeometry().center());
    moveInsideTo(window, outer.topLeft() + QPoint(frame.left(), frame.top()));
    FitOnScreen(window);
}

void PlaceOver(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    // The larger of the hint and the present size is used, since a window not yet shown may still
    // grow to its hint.
    QRect r(QPoint(), window->sizeHint().expandedTo(window->size()));
    r.moveCenter(owner->frameGeometry().center());
    const QRect screen = owner->screen()->availableGeometry();
    // std::clamp needs its upper limit to be no less than the lower one. The inner max ensures
    // that for a window wider than the screen, which then starts at the left edge.
    r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
    window->move(r.topLeft());
}

void FitTextToWidth(QLabel* label, int width)
{
    QFont font = label->font();
    // Stops at 8 pixels even if the text is still too wide. The font must be sized in pixels: one
    // sized in points reports -1 and is left as it is.
    while (label->sizeHint().width() > width && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

void SetTableLook(QWidget* table)
{
    SetColours(table, Colour::clWindowText, Colour::clWhite);
    // Read after SetColours, so that the copy keeps the colours just set and only the Button role
    // changes.
    QPalette p = table->palette();
    p.setColor(QPalette::Button, Colour::clLightYellow);
    table->setPalette(p);
}
