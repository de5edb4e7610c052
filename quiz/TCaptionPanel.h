// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

// A panel: a coloured area with a raised bevel and an optional caption
// drawn centred in the panel's font and text colour, behind its children:
// centred in the whole panel, or in a part of it, the font made smaller
// where the caption would not fit across that part.
class TCaptionPanel : public QWidget {
public:
    explicit TCaptionPanel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return FCaption; }
    // The caption's colour; the children keep their own.
    void setCaptionColour(const QColor& colour);
    QColor captionColour() const { return FColour; }
    // The part the caption is centred in; an empty one is the whole panel.
    void setCaptionRect(const QRect& area);
    // Where the caption's ink lies (empty without a caption).
    QRect captionBounds() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect CaptionArea() const;
    QFont CaptionFont() const;
    QString FCaption;
    QRect FArea;
    QColor FColour = Qt::black;
};
