// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/QuizJudge.h"
#include "common/AppError.h"
#include "common/StrictInt.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include <QStringList>
#include <algorithm>

// Judges a question's answer against the radical table and works out which kana of a wrong name
// differ. JudgeAnswers takes the row, the picked slot and the typed name, looks up the names and
// the position, and decides the two halves separately, the name half through CheckBusyuMei.
// AlignName splits the same "+"-joined names, takes the nearest by edit distance and keeps the
// steps between the two, which TypedDiffers and RightDiffers turn into flags for either side.
// Nothing is kept here between calls.
bool CheckBusyuMei(const QString& alternatives, const QString& typed)
{
    // The added "+" closes the last alternative, so indexOf finds one on each pass. "あ+い" becomes
    // "あ+い+": あ is compared, then い, then the text is used up and the answer is false.
    QString work = alternatives + u'+';
    for (;;) {
        const qsizetype plus = work.indexOf(u'+');
        if (QStringView(work).left(plus) == typed)
            return true;
        work.remove(0, plus + 1);
        if (work.isEmpty())
            return false;
    }
}

QString FirstAlternative(const QString& alternatives)
{
    const qsizetype plus = alternatives.indexOf(u'+');
    return plus < 0 ? alternatives : alternatives.left(plus);
}

namespace {

// The edit distance table of `a` against `b`: d[i][j] the fewest steps from
// the first i units of a to the first j of b.
std::vector<std::vector<int>> distances(const QString& a, const QString& b)
{
    // One row and one column more than the names have units, for the empty beginnings; two empty
    // names still give a table of one cell.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            d[i][j] = std::min({d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
    return d;
}

QString reversed(const QString& s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

// From the first kana on, so that what differs comes as late as it can:
// the table is of the names' ends (d[i][j]: the last i of typed against the
// last j of right).
std::vector<TKanaStep> stepsOf(const QString& typed, const QString& right)
{
    // With both names reversed, d[i][j] is the cost of what is still to be walked. For かわ against
    // かわら the walk starts at d[2][3] = 1, takes か and わ as Same, and ends with ら as Missing.
    const auto d = distances(reversed(typed), reversed(right));
    std::vector<TKanaStep> steps;
    qsizetype i = typed.size(), j = right.size();
    while (i > 0 || j > 0) {
        const QChar t = i > 0 ? typed[typed.size() - i] : QChar();
        const QChar r = j > 0 ? right[right.size() - j] : QChar();
        // The order of the tests settles ties: a pair first, then Extra, and Missing as what
        // remains. Once j is 0 the Extra test holds for each i left, so the last branch is not
        // reached without a kana of the right name.
        if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + (t == r ? 0 : 1)) {
            steps.push_back({t == r ? TKanaStep::Same : TKanaStep::Changed, t, r});
            --i;
            --j;
        } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
            steps.push_back({TKanaStep::Extra, t, QChar()});
            --i;
        } else {
            steps.push_back({TKanaStep::Missing, QChar(), r});
            --j;
        }
    }
    return steps;
}

} // namespace

std::vector<bool> TNameAlignment::TypedDiffers() const
{
    std::vector<bool> differs;
    // A Missing step has no typed kana and is passed over, so that entry k belongs to typed kana
    // k.
    for (const TKanaStep& s : Steps)
        if (s.kind != TKanaStep::Missing)
            differs.push_back(s.kind != TKanaStep::Same);
    return differs;
}

std::vector<bool> TNameAlignment::RightDiffers() const
{
    std::vector<bool> differs;
    // An Extra step has no kana in the right name; the flags then match Right in length, which
    // TBusyuMeiEdit::paintMarks needs.
    for (const TKanaStep& s : Steps)
        if (s.kind != TKanaStep::Extra)
            differs.push_back(s.kind != TKanaStep::Same);
    return differs;
}

TNameAlignment AlignName(const QString& alternatives, const QString& typed)
{
    TNameAlignment best;
    int bestDistance = -1;
    for (const QString& right : alternatives.split(u'+')) {
        // The last cell is the distance of the whole names. An empty text still splits into one
        // empty alternative, so Right is set and every typed kana becomes Extra.
        const int distance = distances(typed, right).back().back();
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.Right = right;
        }
    }
    best.Steps = stepsOf(typed, best.Right);
    return best;
}

QString HindoText(const TSettings& settings)
{
    return settings.CheckUnderLevel ? QString::number(settings.UnderLevelHindo)
                                    : QStringLiteral("-");
}

int SeikaiSlot(const TMondaiRow& row)
{
    int slot = 0;
    // The loop runs to the end on purpose of the last match: choices 5, 9, 5, 2 with 5 correct
    // give slot 3.
    for (int c = 1; c <= MondaiField::ChoiceCount; ++c)
        if (row[MondaiField::Choice1 + c - 1] == row[MondaiField::Seikai])
            slot = c;
    return slot;
}

TJudgement JudgeAnswers(const TMondaiRow& row, int pickedSlot, const QString& typed)
{
    const QString& seikai = row[MondaiField::Seikai];
    const auto n = TryStrToInt(seikai);
    if (!n)
        throw AppError(QStringLiteral("正解の部首番号が数値ではありません: %1").arg(seikai));
    TJudgement j;
    j.Kanzi = row[MondaiField::Kanzi];
    j.SeikaiBusyu = seikai;
    j.Typed = typed;
    // Any slot outside the choices leaves PickedSlot 0 and PickedBusyu empty, which counts as
    // nothing picked.
    if (pickedSlot >= 1 && pickedSlot <= MondaiField::ChoiceCount) {
        j.PickedSlot = pickedSlot;
        j.PickedBusyu = row[MondaiField::Choice1 + pickedSlot - 1];
    }
    j.NameText = BusyuName(*n);
    j.ItiText = BusyuItiOf(row[MondaiField::Kanzi], *n);
    j.CorrectSlot = SeikaiSlot(row);
    // The texts are compared, not the slots: where two slots hold the correct number either is
    // right, though CorrectSlot names the last.
    j.BusyuRight = j.PickedSlot != 0 && j.PickedBusyu == seikai;
    j.NameRight = CheckBusyuMei(j.NameText, typed);
    return j;
}

int ItiNumber(const QString& itiText)
{
    const auto p = TryStrToInt(itiText);
    if (!p)
        throw AppError(QStringLiteral("部首の位置が数値ではありません: \"%1\"").arg(itiText));
    return *p;
}
