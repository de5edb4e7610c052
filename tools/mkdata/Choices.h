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
};

// The table entry of the form the kanji shows of its classical radical:
// 休 gives にんべん, 会 ひとやね, 海 さんずい; the classical radical itself
// when no form matches.
int CorrectRadical(const KanjiFacts& facts, const RadicalTable& table);

// Three plausible wrong choices: other parts of the kanji that are radicals,
// then look-alikes of the correct radical, then radicals of the same
// position and a similar stroke count. No two choices share a picture and
// no two are forms of the same classical radical.
QList<int> WrongChoices(const KanjiFacts& facts, int correct, const RadicalTable& table, Dice& dice);

// One problem line: kanji, four choices with the correct one in a slot
// drawn by the dice, and the correct number.
QString ProblemLine(const KanjiFacts& facts, const RadicalTable& table, Dice& dice);
