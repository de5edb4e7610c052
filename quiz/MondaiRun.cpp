// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/MondaiRun.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/Look.h"
#include "common/StrictInt.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "settings/Settings.h"
#include <algorithm>

using namespace Colour;

TNextButton NextButtonFor(TMondaiStep step)
{
    switch (step) {
    case TMondaiStep::Judge:
        return {MainText::BtnJudge, clGreen};
    case TMondaiStep::NextMondai:
        return {MainText::BtnNextMondai, clBlue};
    case TMondaiStep::Score:
        return {MainText::BtnRitsu, clRed};
    case TMondaiStep::NewSet:
        break;
    }
    return {MainText::BtnNewSet, clMaroon};
}

QString BusyuPicturePath(const TSettings& settings, const QString& busyu)
{
    return settings.BusyuPath + busyu + QStringLiteral(".jpg");
}

QString BusyuItiPicturePath(const TSettings& settings, const QString& itiText)
{
    return settings.BusyuItiPath + QStringLiteral("iti") + itiText + QStringLiteral(".jpg");
}

namespace {

const QString& seigoKigo(bool right)
{
    return right ? MainText::Maru : MainText::Batsu;
}

void markJudgement(TJudgedView& view, const TJudgement& j)
{
    view.Judgement = j;
    view.Seigo = j.allRight() ? MainText::Seikai : MainText::Machigai;
    view.SeigoKigo = seigoKigo(j.allRight());
    view.SeigoColour = j.allRight() ? clLime : clRed;
    view.PanelColour = j.BusyuRight ? clLime : clRed;
    view.NameBoxColour = j.NameRight ? clLime : clRed;
    // A wrong name is set against the right name nearest to it, and the
    // box shows that one; an empty box shows the first.
    if (!j.NameRight && !j.Typed.isEmpty()) {
        view.NameMarks = AlignName(j.NameText, j.Typed);
        view.NameBoxText = view.NameMarks->Right;
    } else if (!j.NameRight) {
        view.NameBoxText = FirstAlternative(j.NameText);
    }
    view.SeigoHalves = MainText::SeigoHalves.arg(seigoKigo(j.BusyuRight), seigoKigo(j.NameRight));
    if (j.PickedSlot != 0 && !j.BusyuRight)
        view.BatsuSlot = j.PickedSlot;
    if (!j.NameRight && !j.Typed.isEmpty())
        view.StruckName = j.Typed;
}

bool hasItiEntry(int p)
{
    return p >= 1 && p <= BusyuItiCount;
}

// The position of the judged radical: a word and a picture for 1..11,
// nothing for 0 or a number without an entry. Throws AppError for a radical
// without a table line and for a position text that is not an integer.
void markIti(TJudgedView& view, const TJudgement& j)
{
    if (j.NameText.isEmpty() && j.ItiText.isEmpty())
        throw AppError(MainText::NoBusyuEntry.arg(j.SeikaiBusyu));
    const int p = ItiNumber(j.ItiText);
    if (!hasItiEntry(p))
        return;
    view.ItiNumber = p;
    view.ItiWord = BusyuItiWord(p);
    view.ItiText = j.ItiText;
}

// A missed question as the score screen lists it. Nothing here throws: a
// damaged position text was reported when the question was judged.
TMissedMondai missedMondai(const TJudgement& j)
{
    TMissedMondai m;
    m.Judgement = j;
    m.BusyuMei = FirstAlternative(j.NameText);
    const std::optional<int> p = TryStrToInt(j.ItiText);
    if (p && hasItiEntry(*p))
        m.ItiWord = BusyuItiWord(*p);
    if (const std::optional<int> picked = TryStrToInt(j.PickedBusyu))
        m.PickedBusyuMei = FirstAlternative(BusyuName(*picked));
    if (!j.NameRight && !j.Typed.isEmpty())
        m.TypedMarks = AlignName(j.NameText, j.Typed);
    return m;
}

// The filled choice slots of a row (1..ChoiceCount).
std::vector<int> filledSlots(const TMondaiRow& row)
{
    std::vector<int> filled;
    for (int c = 1; c <= MondaiField::ChoiceCount; ++c)
        if (!row[MondaiField::Choice1 + c - 1].isEmpty())
            filled.push_back(c);
    return filled;
}

int countOf(const TMondaiRow& row, const QString& choice)
{
    int n = 0;
    for (int c = 0; c < MondaiField::ChoiceCount; ++c)
        n += row[MondaiField::Choice1 + c] == choice ? 1 : 0;
    return n;
}

QString drawPlainSet(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng)
{
    MakeMondaiSet(set, text, settings, rng);
    return {};
}

} // namespace

TMondaiRun::TMondaiRun(TSettings& settings, const QString& logonUserName, MondaiRandom& rng)
    : FSettings(settings), FLogonUserName(logonUserName), FRng(rng), FDrawMondaiSet(drawPlainSet)
{
}

TMondaiRow ShuffledChoices(const TMondaiRow& row, int avoidSlot, MondaiRandom& rng)
{
    std::vector<int> filled = filledSlots(row);
    if (filled.size() < 2)
        return row;
    std::vector<QString> choices;
    for (int c : filled)
        choices.push_back(row[MondaiField::Choice1 + c - 1]);
    const QString& seikai = row[MondaiField::Seikai];
    // The right choice first takes one of the other slots; the rest are
    // spread over what is left.
    std::vector<int> order = filled;
    if (countOf(row, seikai) == 1) {
        std::vector<int> targets;
        for (int c : filled)
            if (c != avoidSlot)
                targets.push_back(c);
        const int target = targets[rng.draw(int(targets.size()))];
        std::erase(order, target);
        order.insert(order.begin(), target);
        const auto right = std::find(choices.begin(), choices.end(), seikai);
        std::rotate(choices.begin(), right, right + 1);
    }
    const size_t fixed = countOf(row, seikai) == 1 ? 1 : 0;
    for (size_t k = choices.size() - 1; k > fixed; --k)
        std::swap(choices[k], choices[fixed + rng.draw(int(k - fixed + 1))]);
    TMondaiRow shuffled = row;
    for (size_t k = 0; k < order.size(); ++k)
        shuffled[MondaiField::Choice1 + order[k] - 1] = choices[k];
    return shuffled;
}

void TMondaiRun::SetAskedBefore(std::function<bool(const QString& kanzi)> askedBefore)
{
    FAskedBefore = std::move(askedBefore);
}

void TMondaiRun::SetDrawMondaiSet(TDrawMondaiSet draw)
{
    FDrawMondaiSet = draw ? std::move(draw) : TDrawMondaiSet(drawPlainSet);
}

// The tables may have been put right in the settings since start-up: one
// more attempt to read them, without asking anything.
std::optional<QString> TMondaiRun::TablesNotReady()
{
    if (BusyuTablesLoaded)
        return std::nullopt;
    try {
        ReloadBusyuTables();
        return std::nullopt;
    } catch (const AppError& e) {
        return FileFailureText(e, MainText::TablesNotLoaded);
    }
}

TRunView TMondaiRun::ChooseLevel(int tag, int kadai)
{
    TRunView view;
    FKadai = kadai;
    if (const std::optional<QString> warning = TablesNotReady()) {
        view.Message = TRunMessage{MsgKind::Warning, *warning};
        view.SetupPage = SetupPage::Env;
        return view;
    }
    view.ResetView = true;
    FMondaiIndex = 0;
    FMondaiText.clear();
    FLevel = LevelCode(tag);
    try {
        FMondaiText = MakeMondaiText(tag, FSettings);
        view.EnterRun = LevelCaption(tag);
        DrawSet();
        BeginSet(view);
    } catch (const AppError& e) {
        // The step stays as it was: a failed start is no run.
        view.Message = TRunMessage{MsgKind::Warning, FileFailureText(e, MainText::NoMondaiFile)};
        view.SetupPage = SetupPage::Env;
        view.LevelChoice = true;
        FInRun = false;
    }
    return view;
}

TRunView TMondaiRun::Next(const TAnswer& answer, TPress press)
{
    if (press == TPress::Repeat)
        return {};
    switch (FStep) {
    case TMondaiStep::Judge:
        return JudgeMondai(answer);
    case TMondaiStep::NextMondai: {
        TRunView view;
        FStep = TMondaiStep::Judge;
        ShowMondai(view, FMondaiIndex);
        return view;
    }
    case TMondaiStep::Score:
        return ShowSeikaiRitsu();
    case TMondaiStep::NewSet:
        break;
    }
    return NewSet();
}

TRunView TMondaiRun::NextByEnter(const TAnswer& answer, TPress press)
{
    if (press == TPress::Repeat || (FStep == TMondaiStep::Judge && answer.untouched()))
        return {};
    if (FStep == TMondaiStep::Judge && answer.PickedSlot != 0 && answer.Typed.isEmpty() && !FNameAsked) {
        FNameAsked = true;
        TRunView view;
        view.AskName = MainText::AskName;
        return view;
    }
    return Next(answer);
}

// A set with judged questions whose score is not yet shown: ending it now
// loses what was answered.
bool TMondaiRun::EndLosesScore() const
{
    return FInRun && !FJudged.empty() && FStep != TMondaiStep::NewSet;
}

TRunView TMondaiRun::End()
{
    if (EndLosesScore() && AskConfirmation(MainText::AskEnd, MsgDefault::Second) != MsgAnswer::Yes)
        return {};
    TRunView view;
    view.LevelChoice = true;
    if (FInRun && FStep != TMondaiStep::NewSet)
        EndSet();
    FInRun = false;
    return view;
}

bool TMondaiRun::Quit()
{
    return End().LevelChoice;
}

TRunView TMondaiRun::StartSet(TMondai set, TSetKind kind)
{
    TRunView view;
    view.ResetView = true;
    FSeikaiCount = 0;
    FMondaiSet = std::move(set);
    FSetNote.clear();
    FSetKind = kind;
    BeginSet(view);
    return view;
}

TRunView TMondaiRun::StartReview()
{
    if (FStep != TMondaiStep::NewSet || !FInRun)
        return {};
    TMondai missed;
    for (const TJudgedMondai& judged : FJudged)
        if (!judged.Judgement.allRight())
            missed.push_back(judged.Mondai);
    if (missed.empty())
        return {};
    return StartSet(std::move(missed), TSetKind::Review);
}

bool TMondaiRun::CanPick(int slot) const
{
    if (!FInRun || FStep != TMondaiStep::Judge || slot < 1 || slot > MondaiField::ChoiceCount)
        return false;
    if (FMondaiIndex < 0 || FMondaiIndex >= static_cast<int>(FMondaiSet.size()))
        return false;
    return !FMondaiSet[FMondaiIndex][MondaiField::Choice1 + slot - 1].isEmpty();
}

void TMondaiRun::DrawSet()
{
    FSeikaiCount = 0;
    FSetKind = TSetKind::Level;
    FSetNote.clear(); // a drawing that fails leaves none
    FSetNote = FDrawMondaiSet(FMondaiSet, FMondaiText, FSettings, FRng);
}

void TMondaiRun::BeginSet(TRunView& view)
{
    FMondaiIndex = 0;
    FStep = TMondaiStep::Judge;
    FJudged.clear();
    ShowMondai(view, 0);
    if (view.Mondai)
        view.SetNote = FSetNote;
}

// Row i, or the end of the run when the set holds no question there (a set
// in file order that ran out of lines).
void TMondaiRun::ShowMondai(TRunView& view, int i)
{
    const bool inSet = i >= 0 && i < static_cast<int>(FMondaiSet.size());
    if (!inSet || FMondaiSet[i][MondaiField::Kanzi].isEmpty()) {
        view.Message = TRunMessage{MsgKind::Plain, MainText::AllAsked};
        view.LevelChoice = true;
        if (FInRun)
            EndSet();
        FInRun = false;
        return;
    }
    FInRun = true;
    FNameAsked = false;
    ShuffleIfAskedAgain(FMondaiSet[i]);
    const TMondaiRow& row = FMondaiSet[i];
    TMondaiView m;
    m.MondaiNo = MainText::MondaiNoN.arg(i + 1);
    m.Kanzi = row[MondaiField::Kanzi];
    for (int c = 0; c < MondaiField::ChoiceCount; ++c)
        m.Choices[c] = row[MondaiField::Choice1 + c];
    m.Next = NextButtonFor(TMondaiStep::Judge);
    view.Mondai = m;
}

// A kanji asked before gets its choices in a new order; the slot its
// right radical is shown in is remembered for the next time.
void TMondaiRun::ShuffleIfAskedAgain(TMondaiRow& row)
{
    const QString& kanzi = row[MondaiField::Kanzi];
    const auto shown = FShownSlot.constFind(kanzi);
    if (shown != FShownSlot.cend())
        row = ShuffledChoices(row, *shown, FRng);
    else if (FAskedBefore && FAskedBefore(kanzi))
        row = ShuffledChoices(row, SeikaiSlot(row), FRng);
    FShownSlot.insert(kanzi, SeikaiSlot(row));
}

TRunView TMondaiRun::JudgeMondai(const TAnswer& answer)
{
    TRunView view;
    const int i = FMondaiIndex;
    const int rows = static_cast<int>(FMondaiSet.size());
    if (i < 0 || i >= rows)
        return view;
    // The step moves on before judging, so a failure while judging can
    // neither stop the run nor have the next press judge and count the same
    // question again.
    const bool more = i + 1 < rows;
    if (more)
        ++FMondaiIndex;
    FStep = more ? TMondaiStep::NextMondai : TMondaiStep::Score;
    TJudgedView judged;
    judged.Next = NextButtonFor(FStep);
    try {
        const TJudgement j = JudgeAnswers(FMondaiSet[i], answer.PickedSlot, answer.Typed);
        if (j.allRight())
            ++FSeikaiCount;
        FJudged.push_back(TJudgedMondai{FMondaiSet[i], j});
        emit MondaiJudged(FJudged.back(), FLevel);
        markJudgement(judged, j);
        markIti(judged, j);
    } catch (const AppError& e) {
        view.Error = e.message();
    }
    view.Judged = judged;
    return view;
}

TRunView TMondaiRun::ShowSeikaiRitsu()
{
    // The result is handed off once per set.
    FStep = TMondaiStep::NewSet;
    const int kazu = static_cast<int>(FMondaiSet.size());
    TScoreView score;
    score.Gokaku = IsGokaku(FSeikaiCount, kazu, FSettings.GokakuLine);
    score.Colour = score.Gokaku ? clGreen : clOrangeRed;
    score.Seigo = score.Gokaku ? MainText::Good : MainText::Zannen;
    score.GokakuLine = MainText::GokakuLine.arg(FSettings.GokakuLine);
    score.Score = MainText::Score.arg(FSeikaiCount).arg(kazu);
    score.Next = NextButtonFor(TMondaiStep::NewSet);
    score.Review = FSetKind == TSetKind::Review;
    score.Missed = MissedMondai();
    EndSet();
    TRunView view;
    view.Score = score;
    // A review asks again what a kept result already counted.
    if (!score.Review && FSettings.CheckSeisekiSave && !FLogonUserName.isEmpty())
        view.HandOff = TSeisekiHandOff{FLogonUserName, FSeikaiCount, kazu, HindoText(FSettings), FLevel};
    return view;
}

// A new set of the same level. A failure while drawing it is left to the
// general error report: the step stays, and the next press tries again.
TRunView TMondaiRun::NewSet()
{
    TRunView view;
    view.ResetView = true;
    FMondaiIndex = 0;
    FRng.seedFromClock();
    try {
        DrawSet();
    } catch (const AppError& e) {
        view.Error = e.message();
        return view;
    }
    BeginSet(view);
    return view;
}

void TMondaiRun::EndSet()
{
    emit SetEnded();
}

std::vector<TMissedMondai> TMondaiRun::MissedMondai() const
{
    std::vector<TMissedMondai> missed;
    for (const TJudgedMondai& judged : FJudged)
        if (!judged.Judgement.allRight())
            missed.push_back(missedMondai(judged.Judgement));
    return missed;
}
