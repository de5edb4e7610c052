// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TFrmMain.h"
#include "common/AppError.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/Shortcuts.h"
#include "common/WindowLook.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "quiz/Picture.h"
#include "quiz/RomajiKana.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TMissedList.h"
#include "quiz/StruckName.h"
#include "settings/Settings.h"
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QCloseEvent>
#include <QShowEvent>

using namespace Colour;

namespace {

// Labels whose caption the program sets grow to their text, as the window
// system's auto-sized labels do: from the left edge, or for a right-aligned
// label from the right edge.
void setAutoSizedText(QLabel* l, const QString& text)
{
    l->setText(text);
    const int width = l->fontMetrics().horizontalAdvance(text);
    QRect g = l->geometry();
    // QRect::right() is left + width - 1, hence the + 1: a label from 100 to 149 with a text 30
    // wide gets left 120 and still ends at 149.
    if (l->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - width);
    else
        g.setWidth(width);
    l->setGeometry(g);
}

// The score screen: with missed questions listed, the score takes the band
// above the list (beside 正解率), the review's note and the list below it,
// six rows and more; otherwise the score is centred in the panel. GOOD or
// 残念 goes beside the score, or under it where the panel has no room.
const QRect ScoreAboveList(176, 74, 344, 100);
const QPoint MissedPlace(40, 198);
constexpr int MissedRowsShown = 6;
// A review's note, or the praise of the goal reached, between the score and
// a list of missed questions; without the list each has a place of its own.
const QRect NoteAboveList(40, 172, 694, 26);
const QRect ReviewNotePlace(40, 330, 470, 30);
const QRect GoalPraisePlace(40, 374, 460, 26);
// The word's place while questions run, and its size on the score screen too; ResetMondaiView
// brings it back here after PlaceSeigoBesideTheScore has moved it.
const QRect SeigoPlace(520, 275, 120, 40);

// A radio button's selection can be cleared only with the group rule off.
void clearSelection(QRadioButton* r)
{
    r->setAutoExclusive(false);
    r->setChecked(false);
    // Back on at once, or two choices could be selected together.
    r->setAutoExclusive(true);
}

} // namespace

// FLevel is initialised from FRun, so FRun must be declared before it in the class: members are
// initialised in the order of declaration, not of this list.
TFrmMain::TFrmMain(QWidget* parent)
    : QMainWindow(parent), FRun(Settings, LogonUserName, MondaiRandomizer), FLevel(FRun.Level())
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(WindowTitle::Main);
    // CustomizeWindowHint drops the default title bar hints, so what is wanted is listed in full.
    // There is no maximise button, in keeping with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(Font::Window());
    SetLightLook(this);
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(&AppEvents(), &TAppEvents::KanziFontChanged, this, &TFrmMain::ApplyKanziFont);
    connect(&AppEvents(), &TAppEvents::CaptionChanged, this, &TFrmMain::UpdateCaption);
    connect(&AppEvents(), &TAppEvents::SavingWaits, this, &TFrmMain::ShowSavingWait);
    FormCreate();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Done at each showing, so it stands before the return that ends all but the first centring.
    RenewDailyProgress();
    // Without a screen FCentred stays false and the next showing tries again; once centred, the
    // window keeps the place the user gives it.
    if (FCentred || !screen())
        return;
    FCentred = true;
    CentreOnScreen(this);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // Starts as false, so that a Quit that fails before it gives an answer leaves the window open.
    bool quit = false;
    Guarded([this, &quit] { quit = FRun.Quit(); });
    if (!quit) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

namespace {

bool isEnter(const QKeyEvent* event)
{
    // Key_Return is the main key, Key_Enter the keypad's.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

TPress pressOf(const QKeyEvent* event)
{
    // A key held down sends auto-repeated presses; the run is told of them and can treat them
    // apart from a press of their own.
    return event->isAutoRepeat() ? TPress::Repeat : TPress::Single;
}

// The slot of the keys 1 to ChoiceCount on the main keys or the keypad, 0
// for any other key.
int slotOfKey(const QKeyEvent* event)
{
    // The keypad modifier is not among these, so keypad digits count. With four choices Key_3
    // gives 3 and Key_5 gives 0.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->modifiers() & commands || event->key() < Qt::Key_1
        || event->key() >= Qt::Key_1 + TFrmMain::ChoiceCount)
        return 0;
    return event->key() - Qt::Key_0;
}

} // namespace

void TFrmMain::keyPressEvent(QKeyEvent* event)
{
    // Digits typed in the name box arrive here too, because TBusyuMeiEdit ignores them and the
    // event goes up to the window.
    if (const int slot = slotOfKey(event)) {
        Guarded([this, slot] { ImgBusyuClick(slot); });
        return;
    }
    // Enter belongs to the run only while the question panel shows; on the level choice it takes
    // the default way.
    if (isEnter(event) && PnlMondai->isVisible()) {
        Guarded([this, press = pressOf(event)] { EnterPressed(press); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Qt reports the second press of a double click as this event. It goes to the run as a Repeat,
    // and swallowing it keeps the button from making a second plain click of it.
    if (watched == BtnNext && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { BtnNextClick(TPress::Repeat); });
        return true;
    }
    // Only the repeats of a held Enter are caught, before the button or the box acts on them; the
    // first press goes on to the widget.
    if ((watched == BtnNext || watched == EdtBusyuMei) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key) && key->isAutoRepeat()) {
            Guarded([this] { EnterPressed(TPress::Repeat); });
            return true;
        }
    }
    // The mouse button is not looked at, so any button on a picture picks its slot.
    if (event->type() == QEvent::MouseButtonPress)
        for (int c = 1; c <= ChoiceCount; ++c)
            if (watched == ImgBusyus[c]) {
                Guarded([this, c] { ImgBusyuClick(c); });
                return true;
            }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The run of a set: the events go to the run, and the window shows what it says.

void TFrmMain::BtnKadaiClick()
{
    // An empty box gives -1. Otherwise the index is a position in FKadai, which ShowKadai fills in
    // the same order as the box.
    const int i = CobKadai->currentIndex();
    if (i < 0 || i >= int(FKadai.size()))
        return;
    ShowRunView(FRun.ChooseLevel(FKadai[size_t(i)].Tag, FKadai[size_t(i)].Kadai));
}

void TFrmMain::ShowKadai()
{
    // Replaced before the box is refilled, so that the rows and FKadai match by position. Without
    // FOpenKadai the list is empty and the controls are hidden.
    FKadai = FOpenKadai ? FOpenKadai() : std::vector<TKadaiChoice>();
    CobKadai->clear();
    for (const TKadaiChoice& k : FKadai)
        CobKadai->addItem(k.Text);
    // isHidden() asks for the panel's own state; isVisible() would be false as long as the window
    // itself is not shown.
    for (QWidget* w : std::initializer_list<QWidget*>{LblKadai, CobKadai, BtnKadai})
        w->setVisible(!FKadai.empty() && !PnlLevel->isHidden());
}

void TFrmMain::BtnLevelClick(QPushButton* button)
{
    // The level number travels in the button's "Tag" property, which ShowLevelChoice reads as
    // well.
    ShowRunView(FRun.ChooseLevel(button->property("Tag").toInt()));
}

void TFrmMain::BtnNextClick(TPress press)
{
    // Must run before CurrentAnswer reads the box: ほn becomes ほん and is not judged with a letter
    // at its end.
    EdtBusyuMei->finishRomaji();
    ShowRunView(FRun.Next(CurrentAnswer(), press));
}

void TFrmMain::EnterPressed(TPress press)
{
    EdtBusyuMei->finishRomaji();
    ShowRunView(FRun.NextByEnter(CurrentAnswer(), press));
}

void TFrmMain::BtnEndClick()
{
    ShowRunView(FRun.End());
}

void TFrmMain::RdBtnBusyuClick()
{
    EdtBusyuMei->setFocus();
}

// A slot's key or picture: as a click on its radio button, while the
// question waits for its answer and the slot holds a choice.
void TFrmMain::ImgBusyuClick(int slot)
{
    // Going through click() gives the same signals as the mouse and lets the group rule clear the
    // other choices.
    if (FRun.CanPick(slot))
        RdBtnBusyus[slot]->click();
}

void TFrmMain::BtnReviewClick()
{
    ShowRunView(FRun.StartReview());
}

TAnswer TFrmMain::CurrentAnswer() const
{
    TAnswer answer;
    // With no button selected PickedSlot keeps its default; the group rule allows one at most.
    for (int c = 1; c <= ChoiceCount; ++c)
        if (RdBtnBusyus[c]->isChecked())
            answer.PickedSlot = c;
    answer.Typed = AnswerText(EdtBusyuMei->text());
    return answer;
}

// Carries out what the run answered, and parts that are absent change nothing. The order matters:
// ResetMondaiView hides the set note and ShowMondai hides the question for the name, so both are
// shown after those calls. The message box and the settings come when the window is up to date.
void TFrmMain::ShowRunView(const TRunView& view)
{
    if (view.ResetView) {
        ResetMondaiView();
        NoteGoalAtSetStart();
    }
    if (view.EnterRun)
        EnterRun(*view.EnterRun);
    if (view.Mondai)
        ShowMondai(*view.Mondai);
    if (!view.SetNote.isEmpty()) {
        LblSetNote->setText(view.SetNote);
        LblSetNote->show();
    }
    if (!view.AskName.isEmpty())
        AskName(view.AskName);
    if (view.Judged)
        JudgeMondai(*view.Judged);
    if (view.Score)
        ShowSeikaiRitsu(*view.Score);
    if (const std::optional<TSeisekiHandOff>& h = view.HandOff)
        emit SeisekiHandedOff(*h);
    if (view.Message)
        messageBoxes().show(view.Message->Kind, view.Message->Text, MsgButtons::Ok);
    if (view.SetupPage)
        OpenSetupDialog(*view.SetupPage);
    if (view.LevelChoice)
        ShowLevelChoice();
    // Thrown last, so that the rest of the view has taken effect before the error goes to the
    // caller.
    if (!view.Error.isEmpty())
        throw AppError(view.Error);
}

void TFrmMain::SetRunMenusEnabled(bool enabled)
{
    MnuSetup->setEnabled(enabled);
    MnuSetup->menuAction()->setEnabled(enabled);
    MnuLogOnOff->setEnabled(enabled);
}

void TFrmMain::EnterRun(const QString& levelCaption)
{
    // The counterpart of ShowLevelChoice: what is hidden or disabled here for the run is given
    // back there, the settings and log-on menus included.
    PnlMondai->show();
    PnlLevel->hide();
    LblLevelChoice->hide();
    ShowProgressControls(false);
    LblKenteiDate->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{LblKadai, CobKadai, BtnKadai})
        w->hide();
    setAutoSizedText(LblLevel, levelCaption);
    SetRunMenusEnabled(false);
}

void TFrmMain::ShowLevelChoice()
{
    PnlMondai->hide();
    PnlLevel->show();
    LblLevelChoice->show();
    ShowProgressControls(true);
    SetRunMenusEnabled(true);
    ShowTestDay();
    // Needs PnlLevel shown already, as ShowKadai keeps its controls hidden while that panel is.
    ShowKadai();
    // An Enter starts the level just played again.
    QPushButton* played = BtnLevel6;
    // BtnLevel6 stays the choice when no button's tag gives FLevel.
    for (QPushButton* b : {BtnLevel6, BtnLevel5, BtnLevel4, BtnLevel3, BtnLevel2, BtnLevel1})
        if (LevelCode(b->property("Tag").toInt()) == FLevel)
            played = b;
    played->setFocus();
}

void TFrmMain::AskName(const QString& line)
{
    // The words in brackets go on a line of their own.
    LblAskName->setText(QString(line).replace(QStringLiteral("（"), QStringLiteral("\n（")));
    LblAskName->show();
    EdtBusyuMei->setFocus();
}

void TFrmMain::SetBtnNext(const TNextButton& next)
{
    BtnNext->setText(next.Caption);
    SetTextColour(BtnNext, next.Colour);
}

void TFrmMain::ResetMondaiView()
{
    // Takes back what ShowSeikaiRitsu did to the panel. The position, the mark and the judged
    // texts stay hidden until a judgement shows them again.
    LblKanzi->show();
    setAutoSizedText(LblBusyu, MainText::Busyu);
    LblBusyuMei->show();
    GpBoxBusyu->show();
    GpBoxBusyuMei->show();
    PnlMondai->setCaption(QString());
    PnlMondai->setCaptionRect(QRect());
    PnlMondai->setAccessibleDescription(QString());
    LblSeigo->setGeometry(SeigoPlace);
    // The casts give the list one element type; with different widget classes the loop could not
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(StGrdMissed), static_cast<QWidget*>(BtnReview),
                       static_cast<QWidget*>(LblReview), static_cast<QWidget*>(LblSetNote)})
        w->hide();
}

void TFrmMain::ShowMondai(const TMondaiView& m)
{
    setAutoSizedText(LblMondaiNo, m.MondaiNo);
    LblKanzi->setText(m.Kanzi);
    GpBoxBusyu->setTitle(MainText::Sentaku);
    SetTextColour(GpBoxBusyu, clBlue);
    GpBoxBusyuMei->setTitle(MainText::NyuryokuHiragana);
    SetTextColour(GpBoxBusyuMei, clBlue);
    SetTextColour(EdtBusyuMei, clWindowText);
    // The change of text also takes away the marks JudgeMondai set on the last name.
    EdtBusyuMei->clear();
    SetBtnNext(m.Next);
    for (QWidget* w : {static_cast<QWidget*>(LblSeigo), static_cast<QWidget*>(LblSeigoKigo),
                       static_cast<QWidget*>(LblBusyuIti), static_cast<QWidget*>(ImgBusyuIti),
                       static_cast<QWidget*>(LblBusyuBatsu), static_cast<QWidget*>(LblSeigoHalves),
                       static_cast<QWidget*>(LblBusyuMeiTyped), static_cast<QWidget*>(LblAskName)})
        w->hide();
    bool warned = false;
    for (int c = 1; c <= ChoiceCount; ++c) {
        // Cleared ahead of the test for an empty choice, or a slot hidden now could keep the last
        // question's selection and CurrentAnswer would report it.
        PnlRdBtnBacks[c]->hide();
        clearSelection(RdBtnBusyus[c]);
        // Slots count from 1 and Choices from 0: slot 3 shows Choices[2].
        const QString& busyu = m.Choices[c - 1];
        if (busyu.isEmpty()) {
            ImgBusyus[c]->hide();
            RdBtnBusyus[c]->hide();
            continue;
        }
        // The folder is read for each picture: the settings dialog opened
        // after a missing one may have put it right for the others.
        const QString path = BusyuPicturePath(Settings, busyu);
        const TPicture picture = LoadPicture(path, devicePixelRatioF());
        // The slot stays answerable with an empty picture; one warning and
        // one settings dialog per question are enough.
        if (picture.problem != TPicture::Problem::None && !warned) {
            warned = true;
            ShowWarning(PictureFailureText(picture, MainText::NoBusyuPicture, MainText::BusyuPictureTooLarge.arg(path)));
            OpenSetupDialog(SetupPage::Env);
        }
        // Set even after a failure, when it is empty, so that the last question's picture does not
        // stay in the slot.
        ImgBusyus[c]->setPixmap(picture.pixmap);
        SetFill(RdBtnBusyus[c], clWhite);
        ImgBusyus[c]->show();
        RdBtnBusyus[c]->show();
    }
    EdtBusyuMei->setFocus();
}

void TFrmMain::JudgeMondai(const TJudgedView& judged)
{
    LblAskName->hide();
    SetBtnNext(judged.Next);
    BtnNext->setFocus();
    // Without a judgement only the next button, the focus and the question for the name change;
    // the question stays as it stands.
    if (!judged.Judgement)
        return;
    const TJudgement& j = *judged.Judgement;
    LblSeigo->setText(judged.Seigo);
    LblSeigoKigo->setText(judged.SeigoKigo);
    SetTextColour(LblSeigo, judged.SeigoColour);
    SetTextColour(LblSeigoKigo, judged.SeigoColour);
    // 0 means that no choice equals the correct number, and then no slot is coloured.
    if (j.CorrectSlot != 0) {
        SetFill(PnlRdBtnBacks[j.CorrectSlot], judged.PanelColour);
        PnlRdBtnBacks[j.CorrectSlot]->show();
    }
    // The text comes before the marks, since a change of text clears them. The box now holds the
    // right name, hence RightDiffers with one flag for each of its kana.
    if (judged.NameBoxText)
        EdtBusyuMei->setText(*judged.NameBoxText);
    if (judged.NameMarks)
        EdtBusyuMei->setMarks(judged.NameMarks->RightDiffers());
    SetTextColour(EdtBusyuMei, judged.NameBoxColour);
    LblSeigo->show();
    LblSeigoKigo->show();
    for (QGroupBox* g : {GpBoxBusyu, GpBoxBusyuMei}) {
        g->setTitle(MainText::Seikaiwa);
        SetTextColour(g, clGreen);
    }
    ShowJudgedInWords(judged);
    // Comes last because it throws when the picture fails; the judgement is on the screen by then.
    if (judged.ItiNumber != 0)
        ShowBusyuIti(judged.ItiWord, judged.ItiText);
}

// One line under the position: which half was right, then the learner's
// wrong name struck through (cut short with … when it is too long; the
// whole name is its tool tip).
void TFrmMain::ShowJudgedInWords(const TJudgedView& judged)
{
    setAutoSizedText(LblSeigoHalves, judged.SeigoHalves);
    LblSeigoHalves->show();
    if (judged.BatsuSlot != 0) {
        // Only the height changes, to the row of the slot given; the column stays.
        LblBusyuBatsu->move(LblBusyuBatsu->x(), SlotTop[judged.BatsuSlot]);
        LblBusyuBatsu->show();
    }
    if (!judged.StruckName)
        return;
    QRect g = LblBusyuMeiTyped->geometry();
    // The name starts half a font size after the line just set, so that line must have its final
    // width first: at 24 pixels the space is 12.
    g.setLeft(LblSeigoHalves->geometry().right() + LblSeigoHalves->font().pixelSize() / 2);
    g.setRight(PnlMondai->width() - 10);
    LblBusyuMeiTyped->setGeometry(g);
    // The margin counts twice, for the strike line's overhang at both ends: 300 pixels leave 292
    // for the text with a margin of 4. Comparing the result with the full name tells below whether
    // it was cut; marks would make PaintStruckName draw the kana of the steps instead of this
    // text.
    const QString shown = LblBusyuMeiTyped->fontMetrics().elidedText(*judged.StruckName, Qt::ElideRight,
                                                                     g.width() - 2 * StruckNameMargin);
    LblBusyuMeiTyped->setText(shown);
    // A name cut short is struck without its marks.
    LblBusyuMeiTyped->setMarks(shown == *judged.StruckName ? judged.NameMarks : std::nullopt);
    LblBusyuMeiTyped->setToolTip(*judged.StruckName);
    LblBusyuMeiTyped->show();
}

void TFrmMain::ShowBusyuIti(const QString& word, const QString& itiText)
{
    setAutoSizedText(LblBusyuIti, word);
    const QString path = BusyuItiPicturePath(Settings, itiText);
    const TPicture picture = LoadPicture(path, devicePixelRatioF());
    // A failed picture is set as well: it empties the label, so that an earlier position is not
    // shown with this word. The error is thrown after that.
    ImgBusyuIti->setPixmap(picture.pixmap);
    LblBusyuIti->show();
    ImgBusyuIti->show();
    if (picture.problem != TPicture::Problem::None)
        throw AppError(
            PictureFailureText(picture, MainText::NoItiPicture.arg(path), MainText::ItiPictureTooLarge.arg(path)));
}

void TFrmMain::ShowSeikaiRitsu(const TScoreView& score)
{
    PnlMondai->setCaptionColour(score.Colour);
    LblSeigo->setText(score.Seigo);
    SetTextColour(LblSeigo, score.Colour);
    LblSeigo->show();
    setAutoSizedText(LblMondaiNo, MainText::Ritsu);
    LblKanzi->hide();
    setAutoSizedText(LblBusyu, score.GokakuLine);
    // Hides what belongs to a single question; ResetMondaiView, ShowMondai and JudgeMondai bring
    // the parts back when they are needed.
    for (QWidget* w : {static_cast<QWidget*>(GpBoxBusyu), static_cast<QWidget*>(LblBusyuMei),
                       static_cast<QWidget*>(GpBoxBusyuMei), static_cast<QWidget*>(LblBusyuIti),
                       static_cast<QWidget*>(ImgBusyuIti), static_cast<QWidget*>(LblSeigoKigo),
                       static_cast<QWidget*>(LblSeigoHalves), static_cast<QWidget*>(LblBusyuMeiTyped),
                       static_cast<QWidget*>(LblSetNote)})
        w->hide();
    PnlMondai->setCaption(score.Score);
    // The score is painted and is no widget's text, so assistive tools get it through the
    // description.
    PnlMondai->setAccessibleDescription(MainText::AccScore.arg(score.Score));
    SetBtnNext(score.Next);
    // ShowMissed decides the area and with it the size of the score. PlaceSeigoBesideTheScore
    // measures the result, so it has to follow both setCaption and ShowMissed.
    ShowMissed(score);
    PlaceSeigoBesideTheScore();
    ShowGoalPraise();
    BtnNext->setFocus();
}

void TFrmMain::PlaceSeigoBesideTheScore()
{
    const QRect score = PnlMondai->captionBounds();
    const int gap = LblSeigo->font().pixelSize() / 2;
    QRect seigo = SeigoPlace;
    // With the score's ink ending at 400, a gap of 20 and a word 120 wide, the word ends at 540
    // and stays beside the score in a panel of 560 or more. In a narrower one it goes centred
    // under the score.
    if (score.right() + gap + seigo.width() <= PnlMondai->width() - gap)
        seigo.moveTo(score.right() + gap, score.bottom() - seigo.height());
    else
        seigo.moveTo(score.center().x() - seigo.width() / 2, score.bottom() + gap);
    LblSeigo->setGeometry(seigo);
}

void TFrmMain::ShowSavingWait(const QString& holder)
{
    // An empty holder means the wait is over and hides the label; otherwise it is raised above its
    // sibling widgets.
    LblSaving->setText(holder.isEmpty() ? QString() : MainText::SavingWaits.arg(holder));
    LblSaving->setVisible(!holder.isEmpty());
    LblSaving->raise();
}

void TFrmMain::ShowMissed(const TScoreView& score)
{
    const bool missed = !score.Missed.empty();
    // The area also limits the caption's width, so a long score is drawn in a smaller font above
    // the list than in the whole panel.
    PnlMondai->setCaptionRect(missed ? ScoreAboveList : QRect());
    StGrdMissed->setGeometry(QRect(MissedPlace, QSize(694, StGrdMissed->HeightForRows(MissedRowsShown))));
    LblReview->setGeometry(missed ? NoteAboveList : ReviewNotePlace);
    // Only placed here; ShowSeikaiRitsu calls ShowGoalPraise afterwards.
    LblGoalPraise->setGeometry(missed ? NoteAboveList : GoalPraisePlace);
    LblReview->setVisible(score.Review);
    // The path is built from Settings each time the list asks for a picture, so a folder changed
    // in the meantime is taken into account.
    StGrdMissed->ShowMissed(
        score.Missed, [](const QString& busyu) { return BusyuPicturePath(Settings, busyu); },
        Settings.KanziFontName);
    StGrdMissed->setVisible(missed);
    BtnReview->setVisible(missed);
}
