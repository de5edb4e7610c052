#include "common/WindowLook.h"
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

QPalette LightPalette()
{
    static const QPalette light = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p = fusion->standardPalette();
        // Every colour set as its own, so that no role of any state (the
        // disabled boxes' among them) falls back to the desktop's scheme.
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

void FitTextToWidth(QLabel* label, int width)
{
    QFont font = label->font();
    while (label->sizeHint().width() > width && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}
