// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "RadicalTable.h"
#include "Sources.h"

#include <QList>
#include <QString>
#include <cstdint>

// A small deterministic generator: the same seed gives the same data set
// on every machine and with every compiler.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    int Below(int k);   // uniform enough in 0 … k − 1, k ≥ 1
private:
    std::uint64_t state_;
};

// Everything the choices of one kanji are made from.
struct KanjiFacts {
    QString kanji;
    KanjidicEntry dictionary;
    TreeNode tree;
    int testRadical = 0;   // the test's own radical where it differs, else 0
};

// The table entry of the kanji's radical: the test's own radical where one
// is given; the classical radical itself for a kanji that is its radical
// (老 おい, not おいかんむり); else the form the kanji shows of its
// classical radical: 休 gives にんべん, 会 ひとやね, 海 さんずい; the
// classical radical itself when no form matches.
int CorrectRadical(const KanjiFacts& facts, const RadicalTable& table);

// True when the kanji is its own radical (斗, 革, 老); such a question
// shows no position.
bool IsOwnRadical(const QString& kanji, const Radical& correct, const RadicalTable& table);

// Three plausible wrong choices: other parts of the kanji that are radicals,
// then look-alikes of the correct radical, then radicals of the same
// position and a similar stroke count. No two choices share a picture, no
// two are forms of the same classical radical and no two are a confusable
// pair.
QList<int> WrongChoices(const KanjiFacts& facts, int correct, const RadicalTable& table, Dice& dice);

// One problem line: kanji, four choices with the correct one in a slot
// drawn by the dice, and the correct number.
QString ProblemLine(const KanjiFacts& facts, const RadicalTable& table, Dice& dice);
