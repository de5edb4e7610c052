// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

// How a radical's picture is drawn: at the size the font gives it (Full),
// squeezed as a left-hand (Narrow) or top part (Flat), or, for a pair a
// learner must tell apart at a glance, small and centred (Small), filling
// its square (Filled), or stretched across the upper (Upper) or lower half
// (Lower) as it stands in a kanji.
enum class Drawing { Full, Narrow, Flat, Small, Filled, Upper, Lower };
enum class Lead { None, Left, Top };

// One entry of the radical table: a classical radical (1 … 214) or one of
// its forms (215 … 280).
struct Radical {
    int number = 0;
    int classical = 0;        // the classical radical this is a form of
    QString glyph;            // what its picture shows
    QString names;            // hiragana, usual name first, joined by "+"
    int position = 0;         // line of the position table, 0 for none
    int strokes = 0;
    QStringList shapes;       // glyphs of the composition that mean this form
    Lead lead = Lead::None;   // how the kanji must be split for leadGlyphs
    QStringList leadGlyphs;   // glyphs that mean this form as the kanji's first part
    Drawing drawing = Drawing::Full;

    // Two entries with the same key would show the same picture.
    QString PictureKey() const { return glyph + QChar(u'0' + int(drawing)); }
};

class RadicalTable {
public:
    static constexpr int Count = 280;

    // Loads the curated tables compiled into the generator. Throws
    // std::runtime_error when they are incomplete.
    static RadicalTable Load();

    const Radical& At(int number) const { return entries_.at(number - 1); }
    const QList<Radical>& All() const { return entries_; }
    // The forms (215 … 280) of a classical radical, in table order.
    QList<const Radical*> FormsOf(int classical) const;
    // The entry a composition glyph stands for when it is not the answer:
    // a classical radical or a form with its own shape; 0 when none.
    int EntryForGlyph(const QString& glyph) const { return byGlyph_.value(glyph); }
    // Groups of look-alike entries.
    const QList<QList<int>>& Lookalikes() const { return lookalikes_; }
    // Two entries whose pictures a learner cannot tell apart; they are
    // never offered in one question.
    bool Confusable(int a, int b) const { return confusable_.contains({std::min(a, b), std::max(a, b)}); }

private:
    QList<Radical> entries_;
    QHash<QString, int> byGlyph_;
    QList<QList<int>> lookalikes_;
    QSet<std::pair<int, int>> confusable_;
};

// The lines of a curated table compiled into the generator, without
// comments and blank lines, cut at tabs; each must have `columns` cells.
// Throws std::runtime_error.
QList<QStringList> ReadTableRows(const QString& resource, int columns);

// The drawings of tables/pictures.tsv, which replace the drawing of the
// entries they name. Throws std::runtime_error on a damaged row.
QHash<int, Drawing> LoadPictureDrawings();

// The position words, 1 … 11.
QStringList LoadPositionWords();
