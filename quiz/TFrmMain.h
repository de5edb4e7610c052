// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/DailyProgress.h"
#include "quiz/MondaiRun.h"
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TBusyuMeiEdit;
class TCaptionPanel;
class TMissedList;
class TStruckName;

// The main window: the level choice, the question area of a run and the
// menus that open the other windows.
class TFrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Sets the caption and the two logon-dependent menu items from the
    // logon state.
    void UpdateCaption();
    // The kanji label takes the KanziFontName setting.
    void ApplyKanziFont();
    // The run of question sets the window shows, for the program to hook
    // the answer history to.
    TMondaiRun& Run() { return FRun; }

    SetupPage FSetupFlag = SetupPage::Option;
    // The run of question sets; the window shows what it says.
    TMondaiRun FRun;
    // The level code of the running set.
    const QString& FLevel;

    // Controls, named as the program's other parts and the tests know them.
    QLabel* LblLevelChoice;
    TCaptionPanel* PnlLevel;
    QPushButton* BtnLevel6;
    QPushButton* BtnLevel5;
    QPushButton* BtnLevel4;
    QPushButton* BtnLevel3;
    QPushButton* BtnLevel2;
    QPushButton* BtnLevel1;
    // The learner's test day on the level screen, under its title
    // (「検定日（けんていび）まで あと 23日」 and the forecast of the share of the level right
    // on the day), while the level choice is on show and a day is set.
    QLabel* LblKenteiDate;
    // Its type size; a long line takes a smaller one, to stand whole.
    static constexpr int TestDayPixels = 17;
    TCaptionPanel* PnlMondai;
    QLabel* LblLevel;
    QLabel* LblBusyu;
    QLabel* LblBusyuMei;
    QLabel* LblMondaiNo;
    QLabel* LblKanzi;
    QGroupBox* GpBoxBusyu;
    QGroupBox* GpBoxBusyuMei;
    TBusyuMeiEdit* EdtBusyuMei;
    QLabel* LblBusyuIti;
    QLabel* ImgBusyuIti;
    QLabel* LblSeigo;
    QLabel* LblSeigoKigo;
    QPushButton* BtnNext;
    QPushButton* BtnEnd;
    // The judged question in words: the ×-mark beside a wrongly picked
    // radical, which half was right, and the learner's wrong name struck
    // through.
    QLabel* LblBusyuBatsu;
    QLabel* LblSeigoHalves;
    TStruckName* LblBusyuMeiTyped;
    // The score screen's review: the missed questions, the button that asks
    // them again, and the note on the score of a review.
    TMissedList* StGrdMissed;
    QPushButton* BtnReview;
    QLabel* LblReview;
    // What the set on show holds (「復習 3・苦手 2・新しい漢字 5」), while its
    // questions are on show.
    QLabel* LblSetNote;
    // Asks for the name when Enter came with a radical picked and no name.
    QLabel* LblAskName;
    // While a save waits for a lock that another seat holds: who holds it.
    QLabel* LblSaving;
    // The level screen's goal of the day (「きょうは 1 / 2 セット　れんぞく 5日」)
    // and the button that opens the level's map; the word of praise on the
    // score of the set that reached the goal.
    QLabel* LblDailyProgress;
    QPushButton* BtnLevelMap;
    QLabel* LblGoalPraise;
    // Under the level buttons: the learner's open assignments and the
    // button that starts a set of the one chosen; hidden when there is none.
    QLabel* LblKadai;
    QComboBox* CobKadai;
    QPushButton* BtnKadai;

    // The choice slots, indexed 1..ChoiceCount (index 0 unused).
    static constexpr int ChoiceCount = MondaiField::ChoiceCount;
    // The top of each slot's picture in GpBoxBusyu (index 0 unused).
    static constexpr int SlotTop[ChoiceCount + 1] = {0, 40, 96, 152, 208};
    std::array<QLabel*, ChoiceCount + 1> ImgBusyus{};
    std::array<QRadioButton*, ChoiceCount + 1> RdBtnBusyus{};
    std::array<QWidget*, ChoiceCount + 1> PnlRdBtnBacks{};

    QMenu* MnuFile;
    QAction* MnuFileSeisekiOpen;
    QAction* MnuFileBusyuSeiseki;
    QAction* MnuFileLevelMap;
    QAction* MnuFileClass;
    QAction* MnuFileEnd;
    QMenu* MnuSetup;
    QAction* MnuSetupOption;
    QAction* MnuSetupUser;
    QAction* MnuSetupEnv;
    QAction* MnuLogOnOff;
    QMenu* MnuHelp;
    QAction* MnuHelpHelp;
    QAction* MnuHelpVersion;

    // The open results window, if any.
    QPointer<QWidget> FrmSeiseki;

    // What the program hands the window when it makes it; unset, the menu
    // items that need them do nothing.
    // The logon dialog: true when a user logged on.
    std::function<bool(QWidget* parent)> FRunLogonDialog;
    // Makes the results window (owned by parent, not yet shown).
    std::function<QWidget*(QWidget* parent)> FMakeSeisekiWindow;
    // Today's sets against the goal of the day, counted afresh.
    std::function<TDailyProgress()> FDailyProgress;

    // Counts today's sets again and shows them on the level screen (after a
    // logon, a set, a change of the settings, or a new day).
    void RenewDailyProgress();
    // What the level screen says of the learner's test day; empty for
    // nothing.
    std::function<QString()> FTestDayNote;

    // The level screen's line on the test day, afresh: after a logon, the
    // settings dialog and each set.
    void ShowTestDay();
    // The open assignments of the learner logged on, asked each time the
    // level choice shows.
    std::function<std::vector<TKadaiChoice>()> FOpenKadai;

    // Asks for the open assignments again and shows them.
    void ShowKadai();

signals:
    // A set ended whose result is kept in the logged-on user's file.
    void SeisekiHandedOff(const TSeisekiHandOff& handOff);
    // 部首別の成績 was chosen: the statistics window opens over `owner`
    // (this window).
    void BusyuSeisekiRequested(QWidget* owner);
    // クラスの成績 was chosen: the teacher's password, then the class window,
    // over `owner` (this window).
    void ClassWindowRequested(QWidget* owner);
    // 級の地図 was chosen (the menu or the level screen's button): the map of
    // `level` (the code of the level last chosen; empty before any) opens
    // over `owner` (this window).
    void LevelMapRequested(QWidget* owner, const QString& level);

protected:
    void showEvent(QShowEvent* event) override;
    // The close box, 終了 and Ctrl+Q ask as 終 does before a set's answers
    // are left without a score.
    void closeEvent(QCloseEvent* event) override;
    // 1..ChoiceCount (main keys or keypad) pick the choice in that slot;
    // Enter does what BtnNext does, but leaves an untouched question alone
    // (the name box says so itself). Keys reach the window when the control
    // with the focus leaves them.
    void keyPressEvent(QKeyEvent* event) override;
    // A click on a radical picture picks its choice. The second press of a
    // double click on BtnNext, and a held Enter, only repeat the press
    // before them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Coming back to the window (after another window, a dialog, or over
    // midnight) counts today's sets again.
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void CreateProgressControls(QWidget* client);
    void CreateMenus();
    void ConnectHandlers();

    void FormCreate();
    void BtnLevelClick(QPushButton* button);
    void BtnKadaiClick();
    void BtnNextClick(TPress press = TPress::Single);
    void EnterPressed(TPress press = TPress::Single);
    void BtnEndClick();
    void RdBtnBusyuClick();
    void ImgBusyuClick(int slot);
    void BtnReviewClick();
    void MnuFileSeisekiOpenClick();
    void MnuFileBusyuSeisekiClick();
    void MnuFileClassClick();
    void MnuFileLevelMapClick();
    void MnuFileEndClick();
    void MnuSetupClick(QAction* item);
    void MnuLogOnOffClick();
    void MnuHelpHelpClick();
    void MnuHelpVersionClick();

    TAnswer CurrentAnswer() const;
    void ShowRunView(const TRunView& view);
    void ResetMondaiView();
    void EnterRun(const QString& levelCaption);
    void ShowMondai(const TMondaiView& mondai);
    void JudgeMondai(const TJudgedView& judged);
    void ShowBusyuIti(const QString& word, const QString& itiText);
    void ShowSeikaiRitsu(const TScoreView& score);
    void ShowJudgedInWords(const TJudgedView& judged);
    void ShowMissed(const TScoreView& score);
    void PlaceSeigoBesideTheScore();
    void ShowLevelChoice();
    void AskName(const QString& line);
    void SetRunMenusEnabled(bool enabled);
    void SetBtnNext(const TNextButton& next);
    void CloseSeiseki();
    void ShowSavingWait(const QString& holder);
    void ShowProgressControls(bool shown);
    void NoteGoalAtSetStart();
    void ShowGoalPraise();

    bool FCentred = false;
    // Whether today's goal had been met when the set on show began.
    bool FGoalMetAtSetStart = false;
    std::vector<TKadaiChoice> FKadai; // as CobKadai lists them
};
