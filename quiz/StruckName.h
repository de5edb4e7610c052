// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/QuizJudge.h"
#include <QColor>
#include <QLabel>
#include <optional>

class QPainter;

// A wrong name struck through: the line is red, thicker than a kana's
// stroke and reaches past both ends of the name, so that it shows on a
// single kana whose own stroke lies where the line does (き, あ). With
// `marks`, the kana that differ from the right name lie on yellow, and a
// kana the right name has and the typed one lacks is a yellow gap.
void PaintStruckName(QPainter& painter, const QRect& rect, const QFont& font, const QColor& text,
                     const QString& name, const std::optional<TNameAlignment>& marks);

// The room the painting needs around a name: the line's overhang.
constexpr int StruckNameMargin = 4;

// A label that paints its text as a struck name. Its font keeps strikeOut
// set, so that its text reads as struck to whatever reads the font.
class TStruckName : public QLabel {
public:
    explicit TStruckName(QWidget* parent = nullptr);
    // The marks of the name shown; none for a name cut short.
    void setMarks(std::optional<TNameAlignment> marks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TNameAlignment> FMarks;
};
