// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WindowLook.h"
#include "common/Look.h"
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

QPalette LightPalette()
{
    // Written out rather than asked of the style: under a desktop theme the
    // style's standard palette may be the theme's dark one.
    static const QPalette light = [] {
        const QColor window(239, 239, 239);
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
    control->setAutoFillBackground(true);
}

void SetColours(QWidget* control, const QColor& text, const QColor& back)
{
    SetFill(control, back);
    SetTextColour(control, text);
}

void FitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window system has framed the window.
    const QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                         window->geometry().top() - window->frameGeometry().top(),
                         window->frameGeometry().right() - window->geometry().right(),
                         window->frameGeometry().bottom() - window->geometry().bottom());
    const QSize room = area.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    const QRect outer = window->frameGeometry();
    const int left = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    if (left != outer.left() || top != outer.top())
        window->move(left, top);
}

void PlaceOver(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    QRect r(QPoint(), window->sizeHint().expandedTo(window->size()));
    r.moveCenter(owner->frameGeometry().center());
    const QRect screen = owner->screen()->availableGeometry();
    r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
    window->move(r.topLeft());
}

void FitTextToWidth(QLabel* label, int width)
{
    QFont font = label->font();
    while (label->sizeHint().width() > width && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

void SetTableLook(QWidget* table)
{
    SetColours(table, Colour::clWindowText, Colour::clWhite);
    QPalette p = table->palette();
    p.setColor(QPalette::Button, Colour::clLightYellow);
    table->setPalette(p);
}
