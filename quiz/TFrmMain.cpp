// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TFrmMain.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/MessageBoxes.h"
#include "common/Seams.h"
#include "common/Shortcuts.h"
#include "common/WindowLook.h"
#include "common/Look.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "quiz/Picture.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TMissedList.h"
#include "quiz/RomajiKana.h"
#include "settings/Settings.h"
#include <QAction>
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

// The top of each choice slot's picture in GpBoxBusyu, slots 1..ChoiceCount.
constexpr int kSlotTop[TFrmMain::ChoiceCount + 1] = {0, 40, 96, 152, 208};

template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    W* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    return w;
}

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
    QPushButton* b = place<QPushButton>(parent, name, l, t, w, h);
    b->setText(text);
    b->setProperty("Tag", tag);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    return b;
}

QLabel* pictureBox(QWidget* parent, const char* name, int l, int t)
{
    QLabel* img = place<QLabel>(parent, name, l, t, 46, 46);
    img->setScaledContents(true);
    return img;
}

// Labels whose caption the program sets grow to their text, as the window
// system's auto-sized labels do: from the left edge, or for a right-aligned
// label from the right edge.
void setAutoSizedText(QLabel* l, const QString& text)
{
    l->setText(text);
    const int width = l->fontMetrics().horizontalAdvance(text);
    QRect g = l->geometry();
    if (l->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - width);
    else
        g.setWidth(width);
    l->setGeometry(g);
}

// A radio button's selection can be cleared only with the group rule off.
void clearSelection(QRadioButton* r)
{
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

} // namespace

TFrmMain::TFrmMain(QWidget* parent)
    : QMainWindow(parent), FRun(Settings, LogonUserName, MondaiRandomizer), FLevel(FRun.Level())
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(WindowTitle::Main);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(Font::Window());
    SetLightLook(this);
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    seams().kanziFontChanged = [this] { ApplyKanziFont(); };
    seams().updateMainCaption = [this] { UpdateCaption(); };
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    seams().kanziFontChanged = nullptr;
    seams().updateMainCaption = nullptr;
}

void TFrmMain::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(744, 501);
    SetColours(client, clWindowText, clWhite);
    setCentralWidget(client);

    LblLevelChoice = label(client, "LblLevelChoice", 90, 33, 564, 40, MainText::LevelChoice, 40,
                           Qt::AlignHCenter | Qt::AlignTop);
    PnlLevel = place<TCaptionPanel>(client, "PnlLevel", 122, 118, 500, 300);
    SetColours(PnlLevel, clWindowText, clAqua);
    PnlLevel->setFont(Font::Pixel(20));
    BtnLevel6 = button(PnlLevel, "BtnLevel6", 55, 30, 160, 60, LevelCaption(6), 6);
    BtnLevel5 = button(PnlLevel, "BtnLevel5", 55, 120, 160, 60, LevelCaption(5), 5);
    BtnLevel4 = button(PnlLevel, "BtnLevel4", 55, 210, 160, 60, LevelCaption(4), 4);
    BtnLevel3 = button(PnlLevel, "BtnLevel3", 285, 30, 160, 60, LevelCaption(3), 3);
    BtnLevel2 = button(PnlLevel, "BtnLevel2", 285, 120, 160, 60, LevelCaption(2), 2);
    BtnLevel1 = button(PnlLevel, "BtnLevel1", 285, 210, 160, 60, LevelCaption(1), 1);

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
    LblKanzi = label(PnlMondai, "LblKanzi", 40, 155, 160, 161, QString(), 160, Qt::AlignCenter);
    SetColours(LblKanzi, clWindowText, clWhite);

    GpBoxBusyu = place<QGroupBox>(PnlMondai, "GpBoxBusyu", 250, 90, 155, 280);
    GpBoxBusyu->setTitle(MainText::Sentaku);
    GpBoxBusyu->setFont(Font::Pixel(20));
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        ImgBusyus[c] = pictureBox(GpBoxBusyu, ("ImgBusyu" + n).constData(), 64, kSlotTop[c]);
        ImgBusyus[c]->installEventFilter(this);
        PnlRdBtnBacks[c] = place<QWidget>(GpBoxBusyu, ("PnlRdBtnBack" + n).constData(), 16,
                                          kSlotTop[c] + 4, 30, 30);
        SetFill(PnlRdBtnBacks[c], clWhite);
        PnlRdBtnBacks[c]->hide();
    }
    // Created after the panels, so each radio button is drawn over its panel.
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        RdBtnBusyus[c] = place<QRadioButton>(GpBoxBusyu, ("RdBtnBusyu" + n).constData(), 24,
                                             kSlotTop[c] + 12, 14, 14);
        SetFill(RdBtnBusyus[c], clWhite);
        // Their own colours: the group box's caption colour must not reach
        // them, or a wrong pick would show in the colour of a right one.
        SetTextColour(RdBtnBusyus[c], clWindowText);
    }
    LblBusyuBatsu = label(GpBoxBusyu, "LblBusyuBatsu", 112, kSlotTop[1], 40, 46, MainText::Batsu, 40,
                          Qt::AlignCenter);
    SetTextColour(LblBusyuBatsu, clRed);
    LblBusyuBatsu->hide();

    GpBoxBusyuMei = place<QGroupBox>(PnlMondai, "GpBoxBusyuMei", 470, 90, 250, 80);
    GpBoxBusyuMei->setTitle(MainText::Nyuryoku);
    GpBoxBusyuMei->setFont(Font::Pixel(20));
    EdtBusyuMei = place<TBusyuMeiEdit>(GpBoxBusyuMei, "EdtBusyuMei", 16, 32, 225, 35);
    EdtBusyuMei->setFont(Font::Pixel(27));

    LblBusyuIti = label(PnlMondai, "LblBusyuIti", 600, 189, 54, 27, MainText::Iti, 27,
                        Qt::AlignRight | Qt::AlignTop);
    ImgBusyuIti = pictureBox(PnlMondai, "ImgBusyuIti", 665, 180);
    LblSeigo = label(PnlMondai, "LblSeigo", 520, 275, 120, 40, MainText::Seikai, 40,
                     Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(LblSeigo, clBlue);
    LblSeigo->hide();
    LblSeigoKigo = label(PnlMondai, "LblSeigoKigo", 500, 325, 160, 161, MainText::Maru, 160);
    SetTextColour(LblSeigoKigo, clBlue);
    LblSeigoKigo->hide();

    BtnNext = button(PnlMondai, "BtnNext", 136, 405, 265, 60, MainText::BtnNextDesign);
    BtnNext->setFont(Font::Pixel(33));
    BtnEnd = button(PnlMondai, "BtnEnd", 40, 415, 50, 50, MainText::BtnEnd);
    BtnEnd->setFont(Font::Pixel(20));
    BtnEnd->setShortcut(QKeySequence(Qt::Key_Escape)); // the window's cancel button

    LblSeigoHalves = label(PnlMondai, "LblSeigoHalves", 420, 236, 160, 26, QString(), 20);
    LblBusyuMeiTyped = label(PnlMondai, "LblBusyuMeiTyped", 580, 236, 154, 26, QString(), 20);
    QFont struck = LblBusyuMeiTyped->font();
    struck.setStrikeOut(true);
    LblBusyuMeiTyped->setFont(struck);
    for (QLabel* l : {LblSeigoHalves, LblBusyuMeiTyped}) {
        SetTextColour(l, clWindowText);
        l->hide();
    }
    StGrdMissed = place<TMissedList>(PnlMondai, "StGrdMissed", 184, 80, 550, 126);
    StGrdMissed->setFont(Font::Pixel(16));
    SetTableLook(StGrdMissed);
    StGrdMissed->hide();
    BtnReview = button(PnlMondai, "BtnReview", 415, 405, 305, 60, MainText::BtnReview);
    BtnReview->setFont(Font::Pixel(24));
    BtnReview->hide();
    LblReview = label(PnlMondai, "LblReview", 40, 330, 470, 30, MainText::Review, 20);
    SetTextColour(LblReview, clNavy);
    LblReview->hide();
    LblSetNote = label(PnlMondai, "LblSetNote", 40, 374, 460, 26, QString(), 20);
    SetTextColour(LblSetNote, clNavy);
    LblSetNote->hide();
    for (int c = 1; c <= ChoiceCount; ++c) {
        RdBtnBusyus[c]->setAccessibleName(MainText::AccChoice.arg(c));
        RdBtnBusyus[c]->setAccessibleDescription(MainText::AccChoiceDescription);
    }
    EdtBusyuMei->setAccessibleName(MainText::AccBusyuMei);
    EdtBusyuMei->setAccessibleDescription(MainText::AccBusyuMeiDescription);
    BtnEnd->setAccessibleDescription(MainText::AccEndDescription);
    StGrdMissed->setAccessibleName(MainText::AccMissed);
    StGrdMissed->setAccessibleDescription(MainText::AccMissedDescription);

    for (int c = 1; c < ChoiceCount; ++c)
        setTabOrder(RdBtnBusyus[c], RdBtnBusyus[c + 1]);
    setTabOrder(RdBtnBusyus[ChoiceCount], EdtBusyuMei);
    setTabOrder(EdtBusyuMei, BtnNext);
    setTabOrder(BtnNext, BtnReview);
    setTabOrder(BtnReview, StGrdMissed);
    setTabOrder(StGrdMissed, BtnEnd);
    BtnLevel6->setFocus();
}

void TFrmMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MnuMain"));
    MnuFile = bar->addMenu(MainText::MnuFile);
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuFileSeisekiOpen = MnuFile->addAction(MainText::MnuFileSeisekiOpen);
    MnuFileBusyuSeiseki = MnuFile->addAction(MenuText::BusyuSeiseki);
    MnuFileClass = MnuFile->addAction(MainText::MnuFileClass);
    MnuFile->addSeparator()->setObjectName(QStringLiteral("MnuFileSpl1"));
    MnuFileEnd = MnuFile->addAction(MainText::MnuFileEnd);
    MnuFileEnd->setShortcut(Shortcut::Quit);

    MnuSetup = bar->addMenu(MainText::MnuSetup);
    MnuSetup->setObjectName(QStringLiteral("MnuSetup"));
    MnuSetupOption = MnuSetup->addAction(MainText::MnuSetupOption);
    MnuSetupOption->setData(QVariant::fromValue(SetupPage::Option));
    MnuSetupUser = MnuSetup->addAction(MainText::MnuSetupUser);
    MnuSetupUser->setData(QVariant::fromValue(SetupPage::User));
    MnuSetupEnv = MnuSetup->addAction(MainText::MnuSetupEnv);
    MnuSetupEnv->setData(QVariant::fromValue(SetupPage::Env));

    MnuLogOnOff = bar->addAction(MainText::LogOn);
    MnuLogOnOff->setData(0);

    MnuHelp = bar->addMenu(MainText::MnuHelp);
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    MnuHelpHelp = MnuHelp->addAction(MainText::MnuHelpHelp);
    MnuHelpHelp->setShortcut(Shortcut::Help);
    MnuHelp->addSeparator()->setObjectName(QStringLiteral("N1"));
    MnuHelpVersion = MnuHelp->addAction(MainText::MnuHelpVersion);

    MnuFileSeisekiOpen->setObjectName(QStringLiteral("MnuFileSeisekiOpen"));
    MnuFileBusyuSeiseki->setObjectName(QStringLiteral("MnuFileBusyuSeiseki"));
    MnuFileClass->setObjectName(QStringLiteral("MnuFileClass"));
    MnuFileEnd->setObjectName(QStringLiteral("MnuFileEnd"));
    MnuSetupOption->setObjectName(QStringLiteral("MnuSetupOption"));
    MnuSetupUser->setObjectName(QStringLiteral("MnuSetupUser"));
    MnuSetupEnv->setObjectName(QStringLiteral("MnuSetupEnv"));
    MnuLogOnOff->setObjectName(QStringLiteral("MnuLogOnOff"));
    MnuHelpHelp->setObjectName(QStringLiteral("MnuHelpHelp"));
    MnuHelpVersion->setObjectName(QStringLiteral("MnuHelpVersion"));
}

void TFrmMain::ConnectHandlers()
{
    for (QPushButton* b : {BtnLevel6, BtnLevel5, BtnLevel4, BtnLevel3, BtnLevel2, BtnLevel1})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnLevelClick(b); });
    ConnectGuarded(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    ConnectGuarded(BtnEnd, &QPushButton::clicked, this, [this] { BtnEndClick(); });
    ConnectGuarded(BtnReview, &QPushButton::clicked, this, [this] { BtnReviewClick(); });
    ConnectGuarded(EdtBusyuMei, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });
    for (int c = 1; c <= ChoiceCount; ++c)
        ConnectGuarded(RdBtnBusyus[c], &QRadioButton::clicked, this, [this] { RdBtnBusyuClick(); });
    ConnectGuarded(MnuFileSeisekiOpen, &QAction::triggered, this, [this] { MnuFileSeisekiOpenClick(); });
    ConnectGuarded(MnuFileBusyuSeiseki, &QAction::triggered, this, [this] { MnuFileBusyuSeisekiClick(); });
    ConnectGuarded(MnuFileClass, &QAction::triggered, this, [this] { MnuFileClassClick(); });
    ConnectGuarded(MnuFileEnd, &QAction::triggered, this, [this] { MnuFileEndClick(); });
    for (QAction* a : {MnuSetupOption, MnuSetupUser, MnuSetupEnv})
        ConnectGuarded(a, &QAction::triggered, this, [this, a] { MnuSetupClick(a); });
    ConnectGuarded(MnuLogOnOff, &QAction::triggered, this, [this] { MnuLogOnOffClick(); });
    ConnectGuarded(MnuHelpHelp, &QAction::triggered, this, [this] { MnuHelpHelpClick(); });
    ConnectGuarded(MnuHelpVersion, &QAction::triggered, this, [this] { MnuHelpVersionClick(); });
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FCentred || !screen())
        return;
    FCentred = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

namespace {

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The slot of the keys 1 to ChoiceCount on the main keys or the keypad, 0
// for any other key.
int slotOfKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->modifiers() & commands || event->key() < Qt::Key_1
        || event->key() >= Qt::Key_1 + TFrmMain::ChoiceCount)
        return 0;
    return event->key() - Qt::Key_0;
}

} // namespace

void TFrmMain::keyPressEvent(QKeyEvent* event)
{
    if (const int slot = slotOfKey(event)) {
        Guarded([this, slot] { ImgBusyuClick(slot); });
        return;
    }
    if (isEnter(event) && PnlMondai->isVisible()) {
        Guarded([this] { EnterPressed(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int c = 1; c <= ChoiceCount; ++c)
            if (watched == ImgBusyus[c]) {
                Guarded([this, c] { ImgBusyuClick(c); });
                return true;
            }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Creation, caption and menus

void TFrmMain::FormCreate()
{
    MondaiRandomizer.seedFromClock();
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QString n = QString::number(c);
        RdBtnBusyus[c] = findChild<QRadioButton*>(QStringLiteral("RdBtnBusyu") + n);
        PnlRdBtnBacks[c] = findChild<QWidget*>(QStringLiteral("PnlRdBtnBack") + n);
        ImgBusyus[c] = findChild<QLabel*>(QStringLiteral("ImgBusyu") + n);
    }
    ApplyKanziFont();
    // A table that cannot be loaded reaches the general error report; the
    // window still opens, and BusyuTablesLoaded keeps the level buttons from
    // putting questions until the tables are there. The caption follows the
    // logon state either way, so the menus never contradict it.
    Guarded([] {
        LoadBusyuTablesAtStart([](const QString& warning) {
            ShowWarning(warning);
            OpenSetupDialog(SetupPage::Env);
        });
    });
    UpdateCaption();
}

void TFrmMain::ApplyKanziFont()
{
    LblKanzi->setFont(Font::Pixel(160, Settings.KanziFontName));
}

void TFrmMain::UpdateCaption()
{
    const bool guest = LogonUserName.isEmpty();
    if (guest) {
        setWindowTitle(MainText::CaptionGuest);
    } else {
        setWindowTitle(MainText::CaptionUser.arg(ShownUserName(Settings.FullName)));
    }
    MnuFileSeisekiOpen->setEnabled(!guest);
    MnuLogOnOff->setText(guest ? MainText::LogOn : MainText::LogOff);
    MnuLogOnOff->setData(guest ? 0 : 1);
}

void TFrmMain::MnuFileSeisekiOpenClick()
{
    if (FrmSeiseki) {
        // At most one results window: a second choice brings it to the front.
        FrmSeiseki->show();
        FrmSeiseki->raise();
        FrmSeiseki->activateWindow();
        SeisekiOpen = true;
        return;
    }
    FrmSeiseki = CallSeam(seams().createSeisekiWindow, this);
    if (!FrmSeiseki)
        return;
    FrmSeiseki->show();
    SeisekiOpen = true;
}

void TFrmMain::MnuFileEndClick()
{
    close();
}

void TFrmMain::MnuSetupClick(QAction* item)
{
    FSetupFlag = item->data().value<SetupPage>();
    OpenSetupDialog(FSetupFlag);
}

void TFrmMain::MnuLogOnOffClick()
{
    if (MnuLogOnOff->data().toInt() == 0) {
        if (CallSeam(seams().runLogonDialog, this)) {
            CallSeam(seams().logonChanged);
            ReadIni();
            ApplyKanziFont();
            UpdateCaption();
        }
        return;
    }
    if (AskWarning(MainText::AskLogOff) != MsgAnswer::Ok)
        return;
    ClearLogon();
    CallSeam(seams().logonChanged);
    Settings.FullName.clear();
    CloseSeiseki();
    UpdateCaption();
}

// The statistics per radical, of a guest's answers too.
void TFrmMain::MnuFileBusyuSeisekiClick()
{
    CallSeam(seams().showBusyuSeiseki, this);
}

// The class window, for a guest as for a learner: the teacher's password
// decides.
void TFrmMain::MnuFileClassClick()
{
    CallSeam(seams().showClassWindow, this);
}

void TFrmMain::CloseSeiseki()
{
    // A results window that was only hidden still holds the old user's
    // records; it goes too, so the next user never sees them.
    SeisekiOpen = false;
    if (FrmSeiseki) {
        FrmSeiseki->close();
        delete FrmSeiseki.data();
    }
}

void TFrmMain::MnuHelpHelpClick()
{
    CallSeam(seams().showHelp);
}

void TFrmMain::MnuHelpVersionClick()
{
    ShowMessage(MainText::Version);
}

// ---------------------------------------------------------------------------
// The run of a set: the events go to the run, and the window shows what it says.

void TFrmMain::BtnLevelClick(QPushButton* button)
{
    ShowRunView(FRun.ChooseLevel(button->property("Tag").toInt()));
}

void TFrmMain::BtnNextClick()
{
    EdtBusyuMei->finishRomaji();
    ShowRunView(FRun.Next(CurrentAnswer()));
}

void TFrmMain::EnterPressed()
{
    EdtBusyuMei->finishRomaji();
    ShowRunView(FRun.NextByEnter(CurrentAnswer()));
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
    for (int c = 1; c <= ChoiceCount; ++c)
        if (RdBtnBusyus[c]->isChecked())
            answer.PickedSlot = c;
    answer.Typed = AnswerText(EdtBusyuMei->text());
    return answer;
}

void TFrmMain::ShowRunView(const TRunView& view)
{
    if (view.ResetView)
        ResetMondaiView();
    if (view.EnterRun)
        EnterRun(*view.EnterRun);
    if (view.Mondai)
        ShowMondai(*view.Mondai);
    if (!view.SetNote.isEmpty()) {
        LblSetNote->setText(view.SetNote);
        LblSetNote->show();
    }
    if (view.Judged)
        JudgeMondai(*view.Judged);
    if (view.Score)
        ShowSeikaiRitsu(*view.Score);
    if (const std::optional<TSeisekiHandOff>& h = view.HandOff)
        CallSeam(seams().addSeiseki, h->User, h->SeikaiCount, h->MondaiKazu, h->Hindo, h->Level);
    if (view.Message)
        messageBoxes().show(view.Message->Kind, view.Message->Text, MsgButtons::Ok);
    if (view.SetupPage)
        OpenSetupDialog(*view.SetupPage);
    if (view.LevelChoice)
        ShowLevelChoice();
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
    PnlMondai->show();
    PnlLevel->hide();
    LblLevelChoice->hide();
    setAutoSizedText(LblLevel, levelCaption);
    SetRunMenusEnabled(false);
}

void TFrmMain::ShowLevelChoice()
{
    PnlMondai->hide();
    PnlLevel->show();
    LblLevelChoice->show();
    SetRunMenusEnabled(true);
    BtnLevel6->setFocus();
}

void TFrmMain::SetBtnNext(const TNextButton& next)
{
    BtnNext->setText(next.Caption);
    SetTextColour(BtnNext, next.Colour);
}

void TFrmMain::ResetMondaiView()
{
    LblKanzi->show();
    setAutoSizedText(LblBusyu, MainText::Busyu);
    LblBusyuMei->show();
    GpBoxBusyu->show();
    GpBoxBusyuMei->show();
    PnlMondai->setCaption(QString());
    PnlMondai->setAccessibleDescription(QString());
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
    EdtBusyuMei->clear();
    SetBtnNext(m.Next);
    for (QWidget* w : {static_cast<QWidget*>(LblSeigo), static_cast<QWidget*>(LblSeigoKigo),
                       static_cast<QWidget*>(LblBusyuIti), static_cast<QWidget*>(ImgBusyuIti),
                       static_cast<QWidget*>(LblBusyuBatsu), static_cast<QWidget*>(LblSeigoHalves),
                       static_cast<QWidget*>(LblBusyuMeiTyped)})
        w->hide();
    bool warned = false;
    for (int c = 1; c <= ChoiceCount; ++c) {
        PnlRdBtnBacks[c]->hide();
        clearSelection(RdBtnBusyus[c]);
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
        ImgBusyus[c]->setPixmap(picture.pixmap);
        SetFill(RdBtnBusyus[c], clWhite);
        ImgBusyus[c]->show();
        RdBtnBusyus[c]->show();
    }
    EdtBusyuMei->setFocus();
}

void TFrmMain::JudgeMondai(const TJudgedView& judged)
{
    SetBtnNext(judged.Next);
    BtnNext->setFocus();
    if (!judged.Judgement)
        return;
    const TJudgement& j = *judged.Judgement;
    LblSeigo->setText(judged.Seigo);
    LblSeigoKigo->setText(judged.SeigoKigo);
    SetTextColour(LblSeigo, judged.SeigoColour);
    SetTextColour(LblSeigoKigo, judged.SeigoColour);
    if (j.CorrectSlot != 0) {
        SetFill(PnlRdBtnBacks[j.CorrectSlot], judged.PanelColour);
        PnlRdBtnBacks[j.CorrectSlot]->show();
    }
    if (judged.NameBoxText)
        EdtBusyuMei->setText(*judged.NameBoxText);
    SetTextColour(EdtBusyuMei, judged.NameBoxColour);
    LblSeigo->show();
    LblSeigoKigo->show();
    for (QGroupBox* g : {GpBoxBusyu, GpBoxBusyuMei}) {
        g->setTitle(MainText::Seikaiwa);
        SetTextColour(g, clGreen);
    }
    ShowJudgedInWords(judged);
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
        LblBusyuBatsu->move(LblBusyuBatsu->x(), kSlotTop[judged.BatsuSlot]);
        LblBusyuBatsu->show();
    }
    if (!judged.StruckName)
        return;
    QRect g = LblBusyuMeiTyped->geometry();
    g.setLeft(LblSeigoHalves->geometry().right() + LblSeigoHalves->font().pixelSize() / 2);
    g.setRight(PnlMondai->width() - 10);
    LblBusyuMeiTyped->setGeometry(g);
    LblBusyuMeiTyped->setText(
        LblBusyuMeiTyped->fontMetrics().elidedText(*judged.StruckName, Qt::ElideRight, g.width()));
    LblBusyuMeiTyped->setToolTip(*judged.StruckName);
    LblBusyuMeiTyped->show();
}

void TFrmMain::ShowBusyuIti(const QString& word, const QString& itiText)
{
    setAutoSizedText(LblBusyuIti, word);
    const QString path = BusyuItiPicturePath(Settings, itiText);
    const TPicture picture = LoadPicture(path, devicePixelRatioF());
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
    for (QWidget* w : {static_cast<QWidget*>(GpBoxBusyu), static_cast<QWidget*>(LblBusyuMei),
                       static_cast<QWidget*>(GpBoxBusyuMei), static_cast<QWidget*>(LblBusyuIti),
                       static_cast<QWidget*>(ImgBusyuIti), static_cast<QWidget*>(LblSeigoKigo),
                       static_cast<QWidget*>(LblSeigoHalves), static_cast<QWidget*>(LblBusyuMeiTyped),
                       static_cast<QWidget*>(LblSetNote)})
        w->hide();
    PnlMondai->setCaption(score.Score);
    PnlMondai->setAccessibleDescription(MainText::AccScore.arg(score.Score));
    SetBtnNext(score.Next);
    ShowMissed(score);
    BtnNext->setFocus();
}

void TFrmMain::ShowMissed(const TScoreView& score)
{
    LblReview->setVisible(score.Review);
    const bool missed = !score.Missed.empty();
    StGrdMissed->ShowMissed(
        score.Missed, [](const QString& busyu) { return BusyuPicturePath(Settings, busyu); },
        Settings.KanziFontName);
    StGrdMissed->setVisible(missed);
    BtnReview->setVisible(missed);
}
