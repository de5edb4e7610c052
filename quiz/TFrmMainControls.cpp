// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, menus and their connections, placed as the
// window was designed.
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
#include "quiz/TFrmMain.h"
#include "quiz/TMissedList.h"
#include "quiz/StruckName.h"
#include "settings/Settings.h"
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

using namespace Colour;

namespace {

// The widget is made with `parent` as its Qt parent, which deletes it in time, so nothing here
// frees it. The coordinates are relative to that parent: a control in GpBoxBusyu counts from the
// box's corner, not the window's. The name is copied into a QString, so a temporary char pointer
// will do.
template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    W* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// The font is set on the label itself, so a size given to the panel around it does not reach it.
QLabel* label(QWidget* parent, const char* name, int l, int t, int w, int h, const QString& text,
              int px, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    QLabel* lbl = place<QLabel>(parent, name, l, t, w, h);
    lbl->setText(text);
    lbl->setFont(Font::Pixel(px));
    lbl->setAlignment(align);
    return lbl;
}

// Enter presses a button that has the focus, as Space does.
QPushButton* button(QWidget* parent, const char* name, int l, int t, int w, int h,
                    const QString& text, int tag = 0)
{
    // The font is left alone, so a button takes its parent's unless the caller sets one. The "Tag"
    // property carries a number for the click handler; the buttons that pass none hold 0.
    QPushButton* b = place<QPushButton>(parent, name, l, t, w, h);
    b->setText(text);
    b->setProperty("Tag", tag);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    return b;
}

// The box is fixed at 46 by 46, and scaled contents stretch a picture of another size to fill it,
// whatever its proportions.
QLabel* pictureBox(QWidget* parent, const char* name, int l, int t)
{
    QLabel* img = place<QLabel>(parent, name, l, t, 46, 46);
    img->setScaledContents(true);
    return img;
}

} // namespace

// The control pointers have no initial value, so this must run before any method that uses them,
// ConnectHandlers included. The order of creation counts too: among children of one parent, a
// later one is drawn over an earlier one.
void TFrmMain::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // PnlMondai takes up this whole area, and the places of the other controls are reckoned for
    // this size, as no layout moves them.
    client->setFixedSize(744, 501);
    SetColours(client, clWindowText, clWhite);
    setCentralWidget(client);

    LblLevelChoice = label(client, "LblLevelChoice", 90, 33, 564, 40, MainText::LevelChoice, 40,
                           Qt::AlignHCenter | Qt::AlignTop);
    PnlLevel = place<TCaptionPanel>(client, "PnlLevel", 122, 118, 500, 300);
    SetColours(PnlLevel, clWindowText, clAqua);
    // The level buttons set no font of their own and take this one from the panel.
    PnlLevel->setFont(Font::Pixel(20));
    // The tag is the level number, 6 down to 1. The two columns leave equal margins: 55 at the
    // left, and 285 + 160 = 445 of 500 at the right, which is 55 again. Rows start 90 apart for a
    // height of 60, so 30 stays free between them.
    BtnLevel6 = button(PnlLevel, "BtnLevel6", 55, 30, 160, 60, LevelCaption(6), 6);
    BtnLevel5 = button(PnlLevel, "BtnLevel5", 55, 120, 160, 60, LevelCaption(5), 5);
    BtnLevel4 = button(PnlLevel, "BtnLevel4", 55, 210, 160, 60, LevelCaption(4), 4);
    BtnLevel3 = button(PnlLevel, "BtnLevel3", 285, 30, 160, 60, LevelCaption(3), 3);
    BtnLevel2 = button(PnlLevel, "BtnLevel2", 285, 120, 160, 60, LevelCaption(2), 2);
    BtnLevel1 = button(PnlLevel, "BtnLevel1", 285, 210, 160, 60, LevelCaption(1), 1);
    // Between the title and the level buttons: the learner's test day, when
    // one is set (below the buttons is the day's own line).
    LblKenteiDate = label(client, "LblKenteiDate", 20, 76, 704, 40, QString(), TestDayPixels, Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(LblKenteiDate, clNavy);
    // It has no text yet; ShowTestDay is what fills it in.
    LblKenteiDate->hide();
    // Below the goal of the day: the learner's open assignments.
    LblKadai = label(client, "LblKadai", 40, 465, 78, 28, MainText::Kadai, 20, Qt::AlignRight | Qt::AlignVCenter);
    // The list starts at PnlLevel's left edge, 122, and BtnKadai ends at its right edge, 522 + 100
    // = 622.
    CobKadai = place<QComboBox>(client, "CobKadai", 122, 463, 390, 32);
    CobKadai->setFont(Font::Pixel(15));
    LblKadai->setBuddy(CobKadai);
    CobKadai->setAccessibleName(MainText::Kadai);
    CobKadai->view()->setAccessibleName(MainText::Kadai); // its list, before it first drops down
    BtnKadai = button(client, "BtnKadai", 522, 462, 100, 34, MainText::BtnKadai);
    BtnKadai->setFont(Font::Pixel(15));
    // Hidden until ShowKadai has asked for the open assignments.
    for (QWidget* w : std::initializer_list<QWidget*>{LblKadai, CobKadai, BtnKadai})
        w->hide();

    // Made after the level controls above, so it lies over them when shown. The controls that
    // CreateProgressControls adds to `client` come later still and would lie over this panel, so
    // they have to be hidden while a run is on show.
    PnlMondai = place<TCaptionPanel>(client, "PnlMondai", 0, 0, 744, 501);
    SetColours(PnlMondai, clWindowText, clWhite);
    PnlMondai->setFont(Font::Pixel(107));
    PnlMondai->hide();
    LblLevel = label(PnlMondai, "LblLevel", 44, 16, 40, 40, MainText::Level, 40);
    SetTextColour(LblLevel, clOlive);
    LblBusyu = label(PnlMondai, "LblBusyu", 240, 40, 194, 33, MainText::Busyu, 33);
    LblBusyuMei = label(PnlMondai, "LblBusyuMei", 460, 40, 231, 33, MainText::BusyuMei, 33);
    // The captions that never change keep within their place in any face.
    for (QLabel* caption : {LblLevelChoice, LblBusyu, LblBusyuMei})
        FitTextToWidth(caption, caption->width());
    LblMondaiNo = label(PnlMondai, "LblMondaiNo", 52, 90, 80, 40, MainText::MondaiNo, 40);
    SetTextColour(LblMondaiNo, clNavy);
    // The text is one character of 160 pixels, centred in a label of about that size, so a larger
    // font here needs a larger label.
    LblKanzi = label(PnlMondai, "LblKanzi", 40, 155, 160, 161, QString(), 160, Qt::AlignCenter);
    SetColours(LblKanzi, clWindowText, clWhite);

    GpBoxBusyu = place<QGroupBox>(PnlMondai, "GpBoxBusyu", 250, 90, 155, 280);
    GpBoxBusyu->setTitle(MainText::Sentaku);
    GpBoxBusyu->setFont(Font::Pixel(20));
    // Slots count from 1, and entry 0 of each array stays null, so loops over them must start at 1
    // as well. The tops lie 56 apart and a picture is 46 high, which leaves a gap of 10.
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        ImgBusyus[c] = pictureBox(GpBoxBusyu, ("ImgBusyu" + n).constData(), 64, SlotTop[c]);
        // A QLabel has no clicked signal, so the window watches the picture's events to notice a
        // click.
        ImgBusyus[c]->installEventFilter(this);
        // The panel is a 30 by 30 patch behind the 14 by 14 radio button, with a rim of 8 on each
        // side. In slot 2, with its top at 96, the panel spans 100 to 130 and the button 108 to
        // 122. Moving one means moving the other.
        PnlRdBtnBacks[c] = place<QWidget>(GpBoxBusyu, ("PnlRdBtnBack" + n).constData(), 16,
                                          SlotTop[c] + 4, 30, 30);
        SetFill(PnlRdBtnBacks[c], clWhite);
        PnlRdBtnBacks[c]->hide();
    }
    // Created after the panels, so each radio button is drawn over its panel.
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        // The radio buttons share GpBoxBusyu as parent, and Qt makes such siblings exclusive, so
        // picking one clears the others without a button group.
        RdBtnBusyus[c] = place<QRadioButton>(GpBoxBusyu, ("RdBtnBusyu" + n).constData(), 24,
                                             SlotTop[c] + 12, 14, 14);
        SetFill(RdBtnBusyus[c], clWhite);
        // Their own colours: the group box's caption colour must not reach
        // them, or a wrong pick would show in the colour of a right one.
        SetTextColour(RdBtnBusyus[c], clWindowText);
    }
    // Placed on slot 1's row to begin with, just right of the pictures, which end at 64 + 46 =
    // 110. Its own right edge, 152, still fits in the box's width of 155.
    LblBusyuBatsu = label(GpBoxBusyu, "LblBusyuBatsu", 112, SlotTop[1], 40, 46, MainText::Batsu, 40,
                          Qt::AlignCenter);
    SetTextColour(LblBusyuBatsu, clRed);
    LblBusyuBatsu->hide();

    GpBoxBusyuMei = place<QGroupBox>(PnlMondai, "GpBoxBusyuMei", 470, 90, 250, 80);
    GpBoxBusyuMei->setTitle(MainText::Nyuryoku);
    GpBoxBusyuMei->setFont(Font::Pixel(20));
    EdtBusyuMei = place<TBusyuMeiEdit>(GpBoxBusyuMei, "EdtBusyuMei", 16, 32, 225, 35);
    EdtBusyuMei->setFont(Font::Pixel(27));
    // The window sees the name box's events before the box itself does.
    EdtBusyuMei->installEventFilter(this);

    LblBusyuIti = label(PnlMondai, "LblBusyuIti", 600, 189, 54, 27, MainText::Iti, 27,
                        Qt::AlignRight | Qt::AlignTop);
    ImgBusyuIti = pictureBox(PnlMondai, "ImgBusyuIti", 665, 180);
    // This word and the big mark below it share a centre line: 520 + 60 and 500 + 80 are both 580.
    // Both start out with the text and colour of a right answer.
    LblSeigo = label(PnlMondai, "LblSeigo", 520, 275, 120, 40, MainText::Seikai, 40,
                     Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(LblSeigo, clBlue);
    LblSeigo->hide();
    LblSeigoKigo = label(PnlMondai, "LblSeigoKigo", 500, 325, 160, 161, MainText::Maru, 160);
    SetTextColour(LblSeigoKigo, clBlue);
    LblSeigoKigo->hide();

    BtnNext = button(PnlMondai, "BtnNext", 136, 405, 265, 60, MainText::BtnNextDesign);
    BtnNext->setFont(Font::Pixel(33));
    // The clicked signal does not say whether a press merely repeats the one before, so the window
    // has to look at the button's raw events as well.
    BtnNext->installEventFilter(this);
    BtnEnd = button(PnlMondai, "BtnEnd", 40, 415, 50, 50, MainText::BtnEnd);
    BtnEnd->setFont(Font::Pixel(20));
    // This has to follow the setting of the text, since QAbstractButton::setText replaces the
    // shortcut with the text's own mnemonic or clears it. A later setText on this button would
    // need the shortcut set again. While the button is hidden, Escape does not reach it.
    BtnEnd->setShortcut(QKeySequence(Qt::Key_Escape)); // the window's cancel button

    // This label ends at 420 + 160 = 580, just where LblBusyuMeiTyped starts at the same height,
    // so the two read as one line.
    LblSeigoHalves = label(PnlMondai, "LblSeigoHalves", 420, 236, 160, 26, QString(), 20);
    LblBusyuMeiTyped = place<TStruckName>(PnlMondai, "LblBusyuMeiTyped", 580, 236, 154, 26);
    QFont struck = Font::Pixel(20);
    struck.setStrikeOut(true);
    LblBusyuMeiTyped->setFont(struck);
    // The cast gives both entries the type QLabel*; a braced list with two pointer types would not
    // compile here.
    for (QLabel* l : {LblSeigoHalves, static_cast<QLabel*>(LblBusyuMeiTyped)}) {
        SetTextColour(l, clWindowText);
        l->hide();
    }
    // The list covers part of the places of GpBoxBusyu and GpBoxBusyuMei, so it and the question's
    // controls cannot be on show together.
    StGrdMissed = place<TMissedList>(PnlMondai, "StGrdMissed", 184, 80, 550, 126);
    StGrdMissed->setFont(Font::Pixel(16));
    SetTableLook(StGrdMissed);
    StGrdMissed->hide();
    // On the same row as BtnNext, which ends at 136 + 265 = 401, so both can be shown side by
    // side.
    BtnReview = button(PnlMondai, "BtnReview", 415, 405, 305, 60, MainText::BtnReview);
    BtnReview->setFont(Font::Pixel(24));
    BtnReview->hide();
    LblReview = label(PnlMondai, "LblReview", 40, 330, 470, 30, MainText::Review, 20);
    SetTextColour(LblReview, clNavy);
    LblReview->hide();
    // LblGoalPraise has exactly this rectangle, so one of the two must be hidden before the other
    // shows.
    LblSetNote = label(PnlMondai, "LblSetNote", 40, 374, 460, 26, QString(), 20);
    SetTextColour(LblSetNote, clNavy);
    LblSetNote->hide();
    // The space runs from 176, just under the name box, to 232, just above the judgement in words
    // at 236. It also crosses LblBusyuIti and ImgBusyuIti, so those must not show at the same
    // time.
    LblAskName = label(PnlMondai, "LblAskName", 410, 176, 324, 56, QString(), 17);
    LblAskName->setWordWrap(true);
    SetTextColour(LblAskName, clBlue);
    LblAskName->hide();
    // Its row, 374 to 400, crosses the mark of LblSeigoKigo, which spans 325 to 486. It must be
    // made after that label, because its fill hides the mark only from above.
    LblSaving = label(PnlMondai, "LblSaving", 40, 374, 694, 26, QString(), 16);
    SetTextColour(LblSaving, clMaroon);
    SetFill(LblSaving, clWhite); // over the judgement's big mark, which would show through the words
    LblSaving->hide();
    // Called only now because it puts a label into PnlMondai and ties its button into the tab
    // order after BtnLevel1; both must exist by then.
    CreateProgressControls(client);
    // The radio buttons have no text, so without these names a screen reader could not tell the
    // choices apart.
    for (int c = 1; c <= ChoiceCount; ++c) {
        RdBtnBusyus[c]->setAccessibleName(MainText::AccChoice.arg(c));
        RdBtnBusyus[c]->setAccessibleDescription(MainText::AccChoiceDescription);
    }
    EdtBusyuMei->setAccessibleName(MainText::AccBusyuMei);
    EdtBusyuMei->setAccessibleDescription(MainText::AccBusyuMeiDescription);
    BtnEnd->setAccessibleDescription(MainText::AccEndDescription);
    StGrdMissed->setAccessibleName(MainText::AccMissed);
    StGrdMissed->setAccessibleDescription(MainText::AccMissedDescription);

    // Each call puts the second control right after the first, so the chain is built from front to
    // back: the choices in slot order, the name box, BtnNext, BtnReview, the missed list and
    // BtnEnd last. By order of creation, BtnEnd would come right after BtnNext.
    for (int c = 1; c < ChoiceCount; ++c)
        setTabOrder(RdBtnBusyus[c], RdBtnBusyus[c + 1]);
    setTabOrder(RdBtnBusyus[ChoiceCount], EdtBusyuMei);
    setTabOrder(EdtBusyuMei, BtnNext);
    setTabOrder(BtnNext, BtnReview);
    setTabOrder(BtnReview, StGrdMissed);
    setTabOrder(StGrdMissed, BtnEnd);
    // If the window is not yet shown, Qt remembers this and gives the button the focus once the
    // window becomes active.
    BtnLevel6->setFocus();
}

// Below the level buttons: the goal of the day and the map; on the score,
// the praise (where the set's note stood while its questions were asked).
void TFrmMain::CreateProgressControls(QWidget* client)
{
    // The line and the map button share a middle height: 426 + 14 and 423 + 17 are both 440. They
    // fill the strip between PnlLevel, which ends at 418, and the assignments, which start at 462.
    LblDailyProgress = label(client, "LblDailyProgress", 122, 426, 362, 28, QString(), 20);
    SetTextColour(LblDailyProgress, clNavy);
    LblDailyProgress->hide();
    BtnLevelMap = button(client, "BtnLevelMap", 492, 423, 130, 34, MenuText::LevelMap);
    BtnLevelMap->setFont(Font::Pixel(20));
    // The map button is made after the question's controls and would come behind them in the tab
    // order; this brings it straight after the last level button.
    setTabOrder(BtnLevel1, BtnLevelMap);
    LblGoalPraise = label(PnlMondai, "LblGoalPraise", 40, 374, 460, 26, MainText::GoalPraise, 20);
    SetTextColour(LblGoalPraise, clGreen);
    LblGoalPraise->hide();
}

// Fills in the menu pointers, which have no value before, so it must run before ConnectHandlers
// and before the menu items are used.
void TFrmMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MnuMain"));
    MnuFile = bar->addMenu(MainText::MnuFile);
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuFileSeisekiOpen = MnuFile->addAction(MainText::MnuFileSeisekiOpen);
    MnuFileBusyuSeiseki = MnuFile->addAction(MenuText::BusyuSeiseki);
    MnuFileLevelMap = MnuFile->addAction(MenuText::LevelMap);
    MnuFileClass = MnuFile->addAction(MainText::MnuFileClass);
    MnuFile->addSeparator()->setObjectName(QStringLiteral("MnuFileSpl1"));
    MnuFileEnd = MnuFile->addAction(MainText::MnuFileEnd);
    MnuFileEnd->setShortcut(Shortcut::Quit);

    MnuSetup = bar->addMenu(MainText::MnuSetup);
    MnuSetup->setObjectName(QStringLiteral("MnuSetup"));
    MnuSetupOption = MnuSetup->addAction(MainText::MnuSetupOption);
    // The three setup items share one handler, which is handed the item clicked; the page stored
    // in it tells them apart.
    MnuSetupOption->setData(QVariant::fromValue(SetupPage::Option));
    MnuSetupUser = MnuSetup->addAction(MainText::MnuSetupUser);
    MnuSetupUser->setData(QVariant::fromValue(SetupPage::User));
    MnuSetupEnv = MnuSetup->addAction(MainText::MnuSetupEnv);
    MnuSetupEnv->setData(QVariant::fromValue(SetupPage::Env));

    // This item stands on the bar itself, with no menu beneath it, so choosing it triggers it at
    // once. It starts with the logon text.
    MnuLogOnOff = bar->addAction(MainText::LogOn);
    MnuLogOnOff->setData(0);

    MnuHelp = bar->addMenu(MainText::MnuHelp);
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    MnuHelpHelp = MnuHelp->addAction(MainText::MnuHelpHelp);
    MnuHelpHelp->setShortcut(Shortcut::Help);
    MnuHelp->addSeparator()->setObjectName(QStringLiteral("N1"));
    MnuHelpVersion = MnuHelp->addAction(MainText::MnuHelpVersion);

    // addAction gives an action no object name, so each gets its member's name here, for lookup
    // with findChild.
    MnuFileSeisekiOpen->setObjectName(QStringLiteral("MnuFileSeisekiOpen"));
    MnuFileBusyuSeiseki->setObjectName(QStringLiteral("MnuFileBusyuSeiseki"));
    MnuFileLevelMap->setObjectName(QStringLiteral("MnuFileLevelMap"));
    MnuFileClass->setObjectName(QStringLiteral("MnuFileClass"));
    MnuFileEnd->setObjectName(QStringLiteral("MnuFileEnd"));
    MnuSetupOption->setObjectName(QStringLiteral("MnuSetupOption"));
    MnuSetupUser->setObjectName(QStringLiteral("MnuSetupUser"));
    MnuSetupEnv->setObjectName(QStringLiteral("MnuSetupEnv"));
    MnuLogOnOff->setObjectName(QStringLiteral("MnuLogOnOff"));
    MnuHelpHelp->setObjectName(QStringLiteral("MnuHelpHelp"));
    MnuHelpVersion->setObjectName(QStringLiteral("MnuHelpVersion"));
}

// Needs both CreateControls and CreateMenus to have run, as it connects buttons and menu items
// alike.
void TFrmMain::ConnectHandlers()
{
    // The button is captured by value, because the loop variable is gone by the time of a click.
    // The shared handler learns from it which level was chosen.
    for (QPushButton* b : {BtnLevel6, BtnLevel5, BtnLevel4, BtnLevel3, BtnLevel2, BtnLevel1})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnLevelClick(b); });
    ConnectGuarded(BtnKadai, &QPushButton::clicked, this, [this] { BtnKadaiClick(); });
    // The call takes the default, TPress::Single, so a click that arrives by this signal counts as
    // a press of its own.
    ConnectGuarded(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    ConnectGuarded(BtnEnd, &QPushButton::clicked, this, [this] { BtnEndClick(); });
    ConnectGuarded(BtnReview, &QPushButton::clicked, this, [this] { BtnReviewClick(); });
    // Enter in the name box goes to EnterPressed rather than straight to BtnNextClick, so that a
    // missing name can be asked for first.
    ConnectGuarded(EdtBusyuMei, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });
    // The handler is not told the slot, so it has to find the checked button itself. QRadioButton
    // emits clicked when the user picks it but not on setChecked, so setting or clearing a choice
    // from code does not run the handler.
    for (int c = 1; c <= ChoiceCount; ++c)
        ConnectGuarded(RdBtnBusyus[c], &QRadioButton::clicked, this, [this] { RdBtnBusyuClick(); });
    ConnectGuarded(MnuFileSeisekiOpen, &QAction::triggered, this, [this] { MnuFileSeisekiOpenClick(); });
    ConnectGuarded(MnuFileBusyuSeiseki, &QAction::triggered, this, [this] { MnuFileBusyuSeisekiClick(); });
    ConnectGuarded(MnuFileClass, &QAction::triggered, this, [this] { MnuFileClassClick(); });
    ConnectGuarded(MnuFileLevelMap, &QAction::triggered, this, [this] { MnuFileLevelMapClick(); });
    // The level screen's button runs the menu item's handler, so both ways to the map behave
    // alike.
    ConnectGuarded(BtnLevelMap, &QPushButton::clicked, this, [this] { MnuFileLevelMapClick(); });
    ConnectGuarded(MnuFileEnd, &QAction::triggered, this, [this] { MnuFileEndClick(); });
    for (QAction* a : {MnuSetupOption, MnuSetupUser, MnuSetupEnv})
        ConnectGuarded(a, &QAction::triggered, this, [this, a] { MnuSetupClick(a); });
    ConnectGuarded(MnuLogOnOff, &QAction::triggered, this, [this] { MnuLogOnOffClick(); });
    ConnectGuarded(MnuHelpHelp, &QAction::triggered, this, [this] { MnuHelpHelpClick(); });
    ConnectGuarded(MnuHelpVersion, &QAction::triggered, this, [this] { MnuHelpVersionClick(); });
}
