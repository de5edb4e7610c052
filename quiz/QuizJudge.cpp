// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/QuizJudge.h"
#include "common/AppError.h"
#include "common/StrictInt.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"

bool CheckBusyuMei(const QString& alternatives, const QString& typed)
{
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

QString HindoText(const TSettings& settings)
{
    return settings.CheckUnderLevel ? QString::number(settings.UnderLevelHindo)
                                    : QStringLiteral("-");
}

int SeikaiSlot(const TMondaiRow& row)
{
    int slot = 0;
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
    if (pickedSlot >= 1 && pickedSlot <= MondaiField::ChoiceCount) {
        j.PickedSlot = pickedSlot;
        j.PickedBusyu = row[MondaiField::Choice1 + pickedSlot - 1];
    }
    j.NameText = BusyuName(*n);
    j.ItiText = BusyuItiOf(row[MondaiField::Kanzi], *n);
    j.CorrectSlot = SeikaiSlot(row);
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
