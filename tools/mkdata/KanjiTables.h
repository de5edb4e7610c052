// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "RadicalTable.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The reviewed per-kanji tables: the test's own radicals and the kanji whose
// radical does not stand in its usual place.
class KanjiTables {
public:
    // Loads both tables compiled into the generator. Throws
    // std::runtime_error on a damaged row.
    static KanjiTables Load();

    // The test's own radical of a kanji, or 0 where the dictionary's holds.
    int TestRadical(const QString& kanji) const { return testRadicals_.value(kanji); }

    // The position a question of this kanji shows: none for a kanji that is
    // its own radical, the reviewed exception, else the radical's usual one.
    int Position(const QString& kanji, const Radical& correct, const RadicalTable& radicals) const;

    // Records that a kanji was made into a question. Throws when a kanji of
    // a row has not been, so that no row goes stale unnoticed.
    void Use(const QString& kanji) { used_.insert(kanji); }
    void CheckAllUsed() const;

private:
    QHash<QString, int> testRadicals_;
    QHash<QString, int> positions_;
    QSet<QString> used_;
};

// The lines of busyu/kanziiti.dat for one question, "kanji,radical,position",
// or none when the radical's usual position holds.
QStringList KanziItiLines(const QString& kanji, const Radical& correct, int position);
