// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Drill.h"
#include <QString>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

struct TSettings;

// Field positions within a row: the kanji, the choices (radical numbers as
// text) and the correct radical number.
namespace MondaiField {
constexpr int Kanzi = 0;
constexpr int Choice1 = 1;
// The radical choices a question offers, in slots 1..ChoiceCount.
constexpr int ChoiceCount = 4;
constexpr int Seikai = Choice1 + ChoiceCount;
constexpr int Count = Seikai + 1;
}

// One question. Empty fields stand for no question and end a run.
using TMondaiRow = std::array<QString, MondaiField::Count>;
using TMondai = std::vector<TMondaiRow>;

// The uniform draw the random sets are taken with. Seedable, so tests can
// repeat a set.
class MondaiRandom {
public:
    MondaiRandom();
    void seed(std::uint32_t value);
    void seedFromClock();
    // A uniform integer from 0 to k - 1 (k >= 1).
    int draw(int k);

private:
    std::mt19937 FEngine;
};

extern MondaiRandom MondaiRandomizer;

// The problem files for file number n (1..7) joined into one text: the
// level's own file alone, or with the lower levels mixed in, the level's
// file UnderLevelHindo times followed by every higher file number up to 7.
// Throws AppError when a file cannot be read.
QString MakeMondaiText(int n, const TSettings& settings);

// Throws AppError when the set size (MondaiKazu) is below 1.
void CheckMondaiKazu(const TSettings& settings);
// Throws AppError when a drawn set holds no question: the data has none.
void CheckMondaiDrawn(const TMondai& set);

// Replaces `set` with settings.MondaiKazu rows taken from `text` (drawn at
// random or in file order from settings.MondaiOrderNext, which advances).
// Throws AppError on a line of fewer than six fields, on random drawing from
// a text without a non-blank line, on a MondaiOrderNext below 1 and on a
// MondaiKazu below 1; the rows taken before the failure stay in `set`.
void MakeMondaiSet(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng);

// Every line of `text` with six fields or more, as rows in file order, for
// a way of drawing that looks at all of them. Blank and shorter lines are
// passed over: they could never be asked.
TMondai MondaiRows(const QString& text);
