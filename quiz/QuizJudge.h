// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Drill.h"
#include "quiz/MondaiSet.h"
#include <QString>
#include <vector>

struct TSettings;

// True when `typed`, exactly as typed, is one of the "+"-joined alternatives.
// No trimming and no folding; an empty alternative matches an empty name.
bool CheckBusyuMei(const QString& alternatives, const QString& typed);

// The part of the name text before its first "+" (the whole text without one).
QString FirstAlternative(const QString& alternatives);

// One step of a typed name set against a right one, kana by kana: a kana
// both have, one typed in place of another, one typed too many, or one the
// right name has and the typed one lacks.
struct TKanaStep {
    enum Kind { Same, Changed, Extra, Missing };
    Kind kind = Same;
    QChar typed; // Same, Changed, Extra
    QChar right; // Same, Changed, Missing
    bool operator==(const TKanaStep&) const = default;
};

// A wrong name set against the right name it comes nearest to, for showing
// which kana differ.
struct TNameAlignment {
    QString Right; // the alternative the typed name was set against
    std::vector<TKanaStep> Steps;
    // Per kana of the typed name and of the right one: true where it differs.
    std::vector<bool> TypedDiffers() const;
    std::vector<bool> RightDiffers() const;
    bool operator==(const TNameAlignment&) const = default;
};

// The alternative nearest to `typed` (the fewest kana changed, added or
// taken away; the first of equals) with the steps that turn one into the
// other, fewest first and a change before an addition and a removal.
TNameAlignment AlignName(const QString& alternatives, const QString& typed);

// The frequency text of a result: UnderLevelHindo when lower levels are
// mixed in, "-" otherwise.
QString HindoText(const TSettings& settings);

// One judged answer: what was asked, what the learner gave and what judging
// decided, before anything is shown.
struct TJudgement {
    QString Kanzi;
    QString SeikaiBusyu;   // the correct radical number as the row gives it
    int PickedSlot = 0;    // 1..4; 0: no radical picked
    QString PickedBusyu;   // the radical number in the picked slot ("" when none)
    QString Typed;         // the name exactly as typed
    int CorrectSlot = 0;   // 1..4, the last slot whose choice equals the correct text; 0: none
    bool BusyuRight = false;
    bool NameRight = false;
    QString NameText;      // the radical's "+"-joined names ("" when it has no entry)
    QString ItiText;       // the radical's position in this kanji ("" when it has no entry)
    bool allRight() const { return BusyuRight && NameRight; }
};

// The slot of the right radical in the row: the last slot whose choice
// equals the correct text, 0 for none.
int SeikaiSlot(const TMondaiRow& row);

// Judges row `row` against the radical table. `pickedSlot` is the selected
// radio button (1..4) or 0. Throws AppError when the correct field is not an
// integer; a number outside the table gives empty name and position texts.
TJudgement JudgeAnswers(const TMondaiRow& row, int pickedSlot, const QString& typed);

// The position number of a judged radical: 0 for none. Throws AppError when
// the position text is not an integer.
int ItiNumber(const QString& itiText);
