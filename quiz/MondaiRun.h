// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include "common/SetupPage.h"
#include "quiz/MondaiSet.h"
#include "quiz/QuizJudge.h"
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct TSettings;

// What the next press of BtnNext does.
enum class TMondaiStep {
    NextMondai = 1, // show the next question
    Judge = 2,      // judge the question on show
    Score = 3,      // show the score of the set
    NewSet = 4,     // start a new set of the same level
};

// BtnNext's caption and font colour: they announce what its next press does.
struct TNextButton {
    QString Caption;
    QColor Colour;
};
TNextButton NextButtonFor(TMondaiStep step);

// How a press of BtnNext or Enter came: a press of its own, or one that
// only repeats the press before it (a held key's repeat, the second press
// of a double click).
enum class TPress {
    Single,
    Repeat,
};

// What the learner gave for the question on show.
struct TAnswer {
    int PickedSlot = 0; // 1..ChoiceCount; 0: no radical picked
    QString Typed;      // the name as typed
    // Nothing picked and nothing typed.
    bool untouched() const { return PickedSlot == 0 && Typed.isEmpty(); }
};

// A question put before the learner.
struct TMondaiView {
    QString MondaiNo; // "問題 3"
    QString Kanzi;
    // The radical numbers of slots 1..ChoiceCount (at 0..ChoiceCount - 1);
    // an empty one hides its slot.
    std::array<QString, MondaiField::ChoiceCount> Choices;
    TNextButton Next;
};

// The marks of a judged question.
struct TJudgedView {
    TNextButton Next; // set even when the row cannot be judged
    // Empty when the row could not be judged at all (the view's Error says why).
    std::optional<TJudgement> Judgement;
    QString Seigo;     // 正解 or 間違い
    QString SeigoKigo; // ○ or ×
    QColor SeigoColour;
    QColor PanelColour; // the panel behind Judgement->CorrectSlot, when there is one
    std::optional<QString> NameBoxText; // replaces a wrong name; a right one stays as typed
    QColor NameBoxColour;
    // Which half was right, in words beside the colours: 部首 ○　名前 ×
    QString SeigoHalves;
    // The slot the learner picked wrongly, marked with a ×; 0: none.
    int BatsuSlot = 0;
    // The learner's own name when it was wrong, shown struck through beside
    // the right one (nothing when the box was left empty).
    std::optional<QString> StruckName;
    // That name set against the right name nearest to it, which the name
    // box then shows: which kana differ.
    std::optional<TNameAlignment> NameMarks;
    // The position word and picture, shown when ItiNumber is 1..BusyuItiCount.
    int ItiNumber = 0;
    QString ItiWord;
    QString ItiText; // names the picture file
};

// A question of the set that was not answered fully right, as the score
// screen lists it.
struct TMissedMondai {
    TJudgement Judgement;  // what was asked and what the learner gave
    QString BusyuMei;      // the right radical's name (the first of its names)
    QString ItiWord;       // its position word ("" when it has none)
    QString PickedBusyuMei; // the first name of the radical picked ("" when none)
    std::optional<TNameAlignment> TypedMarks; // a wrong name typed, against the nearest right one
};

// Where a set's questions came from.
enum class TSetKind {
    Level,  // drawn from the level, or given; scored and handed off
    Review, // the questions just missed, once more: scored, never handed off
};

// The score screen after the last question of a set.
struct TScoreView {
    bool Gokaku = false;
    QColor Colour;      // of the score and of LblSeigo
    QString Seigo;      // GOOD or 残念
    QString GokakuLine; // 合格ラインは70％
    QString Score;      // 7 / 10
    TNextButton Next;
    bool Review = false; // the set was a review; its result is not kept
    // The set's questions not answered fully right, in the order asked; a
    // review of them is offered when there are any.
    std::vector<TMissedMondai> Missed;
};

// A finished set's result for the user file.
struct TSeisekiHandOff {
    QString User;
    int SeikaiCount = 0;
    int MondaiKazu = 0;
    QString Hindo;
    QString Level;
};

// A message box the window shows with an OK button.
struct TRunMessage {
    MsgKind Kind = MsgKind::Plain;
    QString Text;
};

// What the main window shows after an event of the run: the parts it carries
// out, in the order they are declared.
struct TRunView {
    bool ResetView = false;         // the question area as at the start of a set
    std::optional<QString> EnterRun; // the question area replaces the level choice, menus off; LblLevel's caption
    std::optional<TMondaiView> Mondai;
    // A radical picked, no name typed, Enter: the name box takes the focus
    // and this line asks for the name.
    QString AskName;
    // What the set just begun holds, in one line shown under its questions
    // until its score; empty for a set drawn without one.
    QString SetNote;
    std::optional<TJudgedView> Judged;
    std::optional<TScoreView> Score;
    std::optional<TSeisekiHandOff> HandOff;
    std::optional<TRunMessage> Message;
    std::optional<::SetupPage> SetupPage; // the settings dialog at this page
    bool LevelChoice = false;       // back to the level choice, menus on
    QString Error;                  // for the general error report, after all the rest
};

// One judged question of the set on show: the row asked and the judgement.
struct TJudgedMondai {
    TMondaiRow Mondai;
    TJudgement Judgement;
};

// An assignment the level screen offers: the program (learning/) tells
// what it is; the run only carries its number through the sets drawn for it.
struct TKadaiChoice {
    int Kadai = 0; // its number
    int Tag = 0;   // its level's button
    QString Text;  // as the learner reads it
};

// Draws the rows of a set from a level's text, as MakeMondaiSet does (the
// default): random or file order by the settings. Another way of choosing
// questions puts its own in, and returns a line that tells what the set
// holds (empty: nothing to tell).
using TDrawMondaiSet =
    std::function<QString(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng)>;

// The run of question sets in the main window, without the window: the set,
// its step and its counts, moved on by the learner's events. Each event
// gives what the window shows next.
class TMondaiRun : public QObject {
    Q_OBJECT
public:
    // The settings, the logged-on user's name (empty: a guest) and the random
    // generator are read when events come, so they may change between runs.
    TMondaiRun(TSettings& settings, const QString& logonUserName, MondaiRandom& rng);

    void SetDrawMondaiSet(TDrawMondaiSet draw);
    // Whether a kanji was asked before this run began (the answer history
    // knows); the run itself knows what it asked since. A question asked
    // again shows its choices in a new order, the right one in another
    // slot, so that a right answer is never only a remembered place.
    void SetAskedBefore(std::function<bool(const QString& kanzi)> askedBefore);

    // A level button (its tag: the number of the level's problem file); or
    // an assignment of the level (its number), whose sets the drawing draws
    // for it until the level choice is back.
    TRunView ChooseLevel(int tag, int kadai = 0);
    // BtnNext, with what the learner's controls hold at the press. A
    // repeated press does nothing: a double click or a held key must not
    // step past what a judgement or the score shows.
    TRunView Next(const TAnswer& answer, TPress press = TPress::Single);
    // Enter, which does what BtnNext does, except on a question waiting for
    // its answer: with nothing picked and nothing typed one Enter too many
    // would cost the question, so it does nothing; with a radical picked and
    // no name typed the first Enter asks for the name, and the next one
    // judges.
    TRunView NextByEnter(const TAnswer& answer, TPress press = TPress::Single);
    // BtnEnd and Esc: back to the level choice; the set and its counts stay
    // as they are. Once a question of the set has been judged and its score
    // is not yet shown, it first asks whether to end the set (いいえ by
    // default); nothing happens unless the answer is はい.
    TRunView End();
    // The window is being closed (its close box, 終了, Ctrl+Q): asks as End
    // does; true when it may close, the set ended.
    bool Quit();
    // A set of the given questions within the run (same level).
    TRunView StartSet(TMondai set, TSetKind kind = TSetKind::Level);
    // A review set of the questions missed in the set just scored; nothing
    // happens when none was missed or no score is on show.
    TRunView StartReview();
    // True while the question on show waits for its answer and has a
    // radical choice in `slot` (1..ChoiceCount): the slot can be picked.
    bool CanPick(int slot) const;

    TMondaiStep Step() const { return FStep; }
    int SeikaiCount() const { return FSeikaiCount; }
    int MondaiIndex() const { return FMondaiIndex; }
    const TMondai& MondaiSet() const { return FMondaiSet; }
    const QString& MondaiText() const { return FMondaiText; }
    const QString& Level() const { return FLevel; } // the level code of the run
    TSetKind SetKind() const { return FSetKind; }
    // The assignment the run's sets are drawn for; 0: none.
    int Kadai() const { return FKadai; }
    // What was answered in the set on show so far, in the order asked.
    const std::vector<TJudgedMondai>& Judged() const { return FJudged; }

signals:
    // Each question judged (with the run's level code), and the end of each
    // set: its score shown, left with 終, or its questions run out. The
    // answer history keeps what they tell.
    void MondaiJudged(const TJudgedMondai& judged, const QString& level);
    void SetEnded();

private:
    // The tables are loaded, or the warning that says why they are not.
    std::optional<QString> TablesNotReady();
    void DrawSet();
    void BeginSet(TRunView& view);
    void ShowMondai(TRunView& view, int i);
    void ShuffleIfAskedAgain(TMondaiRow& row);
    TRunView JudgeMondai(const TAnswer& answer);
    TRunView ShowSeikaiRitsu();
    TRunView NewSet();
    std::vector<TMissedMondai> MissedMondai() const;
    bool EndLosesScore() const;
    void EndSet();

    TSettings& FSettings;
    const QString& FLogonUserName;
    MondaiRandom& FRng;
    TDrawMondaiSet FDrawMondaiSet;
    std::function<bool(const QString&)> FAskedBefore;
    // The slot the right radical was last shown in, by kanji.
    QHash<QString, int> FShownSlot;
    bool FNameAsked = false; // the question on show asked for its name

    QString FLevel;
    QString FMondaiText;
    TMondai FMondaiSet;
    QString FSetNote; // what the drawing said the set holds
    int FMondaiIndex = 0;
    int FSeikaiCount = 0;
    TMondaiStep FStep = TMondaiStep::NextMondai;
    TSetKind FSetKind = TSetKind::Level;
    int FKadai = 0;
    bool FInRun = false; // a question or the score is on show
    std::vector<TJudgedMondai> FJudged;
};

// The row with its radical choices in a new order: the filled slots keep
// their places and take the choices among them, the right one (when exactly
// one slot holds it) in a slot other than `avoidSlot`.
TMondaiRow ShuffledChoices(const TMondaiRow& row, int avoidSlot, MondaiRandom& rng);

// The pictures the question area loads, with the folders as they are now.
QString BusyuPicturePath(const TSettings& settings, const QString& busyu);
QString BusyuItiPicturePath(const TSettings& settings, const QString& itiText);
