// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

// A panel: a coloured area with a raised bevel and an optional caption
// drawn centred in the panel's font and text colour, behind its children.
class TCaptionPanel : public QWidget {
public:
    explicit TCaptionPanel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return FCaption; }
    // The caption's colour; the children keep their own.
    void setCaptionColour(const QColor& colour);
    QColor captionColour() const { return FColour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    QColor FColour = Qt::black;
};
