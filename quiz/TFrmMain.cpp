#include "quiz/TFrmMain.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "common/Seams.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiSet.h"
#include "quiz/Picture.h"
#include "quiz/QuizJudge.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "settings/Settings.h"
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Every text the main window shows.
namespace Txt {
const QString DesignCaption = QStringLiteral("ほたる君 ver.2");
const QString CaptionGuest = QStringLiteral("ほたる君 ver.2     ようこそ ゲスト さん");
const QString CaptionUser = QStringLiteral("ほたる君 ver.2     ようこそ %1 さん");
const QString LevelChoice = QStringLiteral("チャレンジする級を選んでください");
const QString Level = QStringLiteral("級");
const QString Busyu = QStringLiteral("部首はどれ？");
const QString BusyuMei = QStringLiteral("部首の名前は？");
const QString MondaiNo = QStringLiteral("問題");
const QString MondaiNoN = QStringLiteral("問題 %1");
const QString Sentaku = QStringLiteral("[選択]");
const QString Nyuryoku = QStringLiteral("[入力]");
const QString NyuryokuHiragana = QStringLiteral("[入力（ひらがな）]");
const QString Seikaiwa = QStringLiteral("[正解は]");
const QString Iti = QStringLiteral("位置");
const QString Seikai = QStringLiteral("正解");
const QString Machigai = QStringLiteral("間違い");
const QString Maru = QStringLiteral("○");
const QString Batsu = QStringLiteral("×");
const QString BtnJudge = QStringLiteral("正解をみる（&N）");
const QString BtnNextMondai = QStringLiteral("次の問題（&N）");
const QString BtnRitsu = QStringLiteral("正解率（&N）");
const QString BtnNewSet = QStringLiteral("新たな問題（&N）");
const QString BtnEnd = QStringLiteral("終");
const QString Ritsu = QStringLiteral("正解率");
const QString Good = QStringLiteral("GOOD");
const QString Zannen = QStringLiteral("残念");
const QString GokakuLine = QStringLiteral("合格ラインは%1％");
const QString Score = QStringLiteral("%1 / %2");
const QString NoMondaiFile = QStringLiteral("問題データのファイルが見つかりません");
const QString AllAsked = QStringLiteral("問題をすべて出題しました。出題を終わります。");
const QString NoBusyuPicture = QStringLiteral("部首の画像が見つかりません。問題の表示を中止します。");
const QString NoItiPicture = QStringLiteral("部首の位置の画像が見つかりません: %1");
const QString BusyuPictureTooLarge =
    QStringLiteral("部首の画像が大きすぎて表示できません。問題の表示を中止します。\n%1");
const QString ItiPictureTooLarge = QStringLiteral("部首の位置の画像が大きすぎて表示できません: %1");
const QString NoBusyuEntry = QStringLiteral("正解の部首 %1 は部首ファイルにありません");
const QString TablesNotLoaded = QStringLiteral(
    "部首ファイルが読み込まれていないため出題できません。環境設定で部首ファイルの場所を確かめてください。");
const QString AskLogOff = QStringLiteral("ログオフしますか");
const QString Version = QStringLiteral("ほたる君 ver.2.0");
const QString MnuFile = QStringLiteral("ファイル(&F)");
const QString MnuFileSeisekiOpen = QStringLiteral("成績を開く(&O)");
const QString MnuFileEnd = QStringLiteral("終了(&X)");
const QString MnuSetup = QStringLiteral("設定(&S)");
const QString MnuSetupOption = QStringLiteral("オプション(&O)");
const QString MnuSetupUser = QStringLiteral("ユーザー設定(&U)");
const QString MnuSetupEnv = QStringLiteral("環境設定(&E)");
const QString LogOn = QStringLiteral("ログオン(&L)");
const QString LogOff = QStringLiteral("ログオフ(&L)");
const QString MnuHelp = QStringLiteral("ヘルプ(&H)");
const QString MnuHelpHelp = QStringLiteral("ヘルプ(&H)");
const QString MnuHelpVersion = QStringLiteral("バージョン情報(&V)");
} // namespace Txt

// The window system's named colours.
const QColor clWhite(255, 255, 255);
const QColor clAqua(0, 255, 255);
const QColor clLime(0, 255, 0);
const QColor clGreen(0, 128, 0);
const QColor clRed(255, 0, 0);
const QColor clMaroon(128, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clNavy(0, 0, 128);
const QColor clOlive(128, 128, 0);
const QColor clFailed(255, 69, 0); // 17919: a failed set

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

QFont pxFont(int pixels, const QString& family = kGothic)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// The font colour of a control, whatever kind it is.
void setFontColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setBackColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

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
    lbl->setFont(pxFont(px));
    lbl->setAlignment(align);
    return lbl;
}

QPushButton* button(QWidget* parent, const char* name, int l, int t, int w, int h,
                    const QString& text, int tag = 0)
{
    QPushButton* b = place<QPushButton>(parent, name, l, t, w, h);
    b->setText(text);
    b->setProperty("Tag", tag);
    b->setFocusPolicy(Qt::StrongFocus);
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
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(Txt::DesignCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(pxFont(12));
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
    setBackColour(client, clWhite);
    setCentralWidget(client);

    LblLevelChoice = label(client, "LblLevelChoice", 90, 33, 564, 40, Txt::LevelChoice, 40,
                           Qt::AlignHCenter | Qt::AlignTop);
    PnlLevel = place<TCaptionPanel>(client, "PnlLevel", 122, 118, 500, 300);
    setBackColour(PnlLevel, clAqua);
    PnlLevel->setFont(pxFont(20));
    BtnLevel6 = button(PnlLevel, "BtnLevel6", 55, 30, 160, 60, QStringLiteral("６級"), 6);
    BtnLevel5 = button(PnlLevel, "BtnLevel5", 55, 120, 160, 60, QStringLiteral("５級"), 5);
    BtnLevel4 = button(PnlLevel, "BtnLevel4", 55, 210, 160, 60, QStringLiteral("４級"), 4);
    BtnLevel3 = button(PnlLevel, "BtnLevel3", 285, 30, 160, 60, QStringLiteral("３級"), 3);
    BtnLevel2 = button(PnlLevel, "BtnLevel2", 285, 120, 160, 60, QStringLiteral("準２級"), 2);
    BtnLevel1 = button(PnlLevel, "BtnLevel1", 285, 210, 160, 60, QStringLiteral("２級"), 1);

    PnlMondai = place<TCaptionPanel>(client, "PnlMondai", 0, 0, 744, 501);
    setBackColour(PnlMondai, clWhite);
    PnlMondai->setFont(pxFont(107));
    PnlMondai->hide();
    LblLevel = label(PnlMondai, "LblLevel", 44, 16, 40, 40, Txt::Level, 40);
    setFontColour(LblLevel, clOlive);
    LblBusyu = label(PnlMondai, "LblBusyu", 240, 40, 194, 33, Txt::Busyu, 33);
    LblBusyuMei = label(PnlMondai, "LblBusyuMei", 460, 40, 231, 33, Txt::BusyuMei, 33);
    LblMondaiNo = label(PnlMondai, "LblMondaiNo", 52, 90, 80, 40, Txt::MondaiNo, 40);
    setFontColour(LblMondaiNo, clNavy);
    LblKanzi = label(PnlMondai, "LblKanzi", 40, 155, 160, 161, QString(), 160, Qt::AlignCenter);
    setBackColour(LblKanzi, clWhite);

    GpBoxBusyu = place<QGroupBox>(PnlMondai, "GpBoxBusyu", 250, 90, 155, 280);
    GpBoxBusyu->setTitle(Txt::Sentaku);
    GpBoxBusyu->setFont(pxFont(20));
    const int rows[5] = {0, 40, 96, 152, 208};
    for (int c = 1; c <= 4; ++c) {
        const QByteArray n = QByteArray::number(c);
        ImgBusyus[c] = pictureBox(GpBoxBusyu, ("ImgBusyu" + n).constData(), 64, rows[c]);
        PnlRdBtnBacks[c] = place<QWidget>(GpBoxBusyu, ("PnlRdBtnBack" + n).constData(), 16,
                                          rows[c] + 4, 30, 30);
        setBackColour(PnlRdBtnBacks[c], clWhite);
        PnlRdBtnBacks[c]->hide();
    }
    // Created after the panels, so each radio button is drawn over its panel.
    for (int c = 1; c <= 4; ++c) {
        const QByteArray n = QByteArray::number(c);
        RdBtnBusyus[c] = place<QRadioButton>(GpBoxBusyu, ("RdBtnBusyu" + n).constData(), 24,
                                             rows[c] + 12, 14, 14);
        setBackColour(RdBtnBusyus[c], clWhite);
    }

    GpBoxBusyuMei = place<QGroupBox>(PnlMondai, "GpBoxBusyuMei", 470, 90, 250, 80);
    GpBoxBusyuMei->setTitle(Txt::Nyuryoku);
    GpBoxBusyuMei->setFont(pxFont(20));
    EdtBusyuMei = place<TBusyuMeiEdit>(GpBoxBusyuMei, "EdtBusyuMei", 16, 32, 225, 35);
    EdtBusyuMei->setFont(pxFont(27));

    LblBusyuIti = label(PnlMondai, "LblBusyuIti", 600, 189, 54, 27, Txt::Iti, 27,
                        Qt::AlignRight | Qt::AlignTop);
    ImgBusyuIti = pictureBox(PnlMondai, "ImgBusyuIti", 665, 180);
    LblSeigo = label(PnlMondai, "LblSeigo", 520, 275, 120, 40, Txt::Seikai, 40,
                     Qt::AlignHCenter | Qt::AlignTop);
    setFontColour(LblSeigo, clBlue);
    LblSeigo->hide();
    LblSeigoKigo = label(PnlMondai, "LblSeigoKigo", 500, 325, 160, 161, Txt::Maru, 160);
    setFontColour(LblSeigoKigo, clBlue);
    LblSeigoKigo->hide();

    BtnNext = button(PnlMondai, "BtnNext", 136, 405, 265, 60, QStringLiteral("正解をみる"));
    BtnNext->setFont(pxFont(33));
    BtnEnd = button(PnlMondai, "BtnEnd", 40, 415, 50, 50, Txt::BtnEnd);
    BtnEnd->setFont(pxFont(20));
    BtnEnd->setShortcut(QKeySequence(Qt::Key_Escape)); // the window's cancel button

    setTabOrder(RdBtnBusyus[1], RdBtnBusyus[2]);
    setTabOrder(RdBtnBusyus[2], RdBtnBusyus[3]);
    setTabOrder(RdBtnBusyus[3], RdBtnBusyus[4]);
    setTabOrder(RdBtnBusyus[4], EdtBusyuMei);
    setTabOrder(EdtBusyuMei, BtnNext);
    setTabOrder(BtnNext, BtnEnd);
}

void TFrmMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MnuMain"));
    MnuFile = bar->addMenu(Txt::MnuFile);
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuFileSeisekiOpen = MnuFile->addAction(Txt::MnuFileSeisekiOpen);
    MnuFile->addSeparator()->setObjectName(QStringLiteral("MnuFileSpl1"));
    MnuFileEnd = MnuFile->addAction(Txt::MnuFileEnd);

    MnuSetup = bar->addMenu(Txt::MnuSetup);
    MnuSetup->setObjectName(QStringLiteral("MnuSetup"));
    MnuSetupOption = MnuSetup->addAction(Txt::MnuSetupOption);
    MnuSetupOption->setData(0);
    MnuSetupUser = MnuSetup->addAction(Txt::MnuSetupUser);
    MnuSetupUser->setData(1);
    MnuSetupEnv = MnuSetup->addAction(Txt::MnuSetupEnv);
    MnuSetupEnv->setData(2);

    MnuLogOnOff = bar->addAction(Txt::LogOn);
    MnuLogOnOff->setData(0);

    MnuHelp = bar->addMenu(Txt::MnuHelp);
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    MnuHelpHelp = MnuHelp->addAction(Txt::MnuHelpHelp);
    MnuHelp->addSeparator()->setObjectName(QStringLiteral("N1"));
    MnuHelpVersion = MnuHelp->addAction(Txt::MnuHelpVersion);

    MnuFileSeisekiOpen->setObjectName(QStringLiteral("MnuFileSeisekiOpen"));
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
    // Every handler body runs inside the general error report.
    auto guarded = [](auto body) { return [body] { Guarded(body); }; };
    for (QPushButton* b : {BtnLevel6, BtnLevel5, BtnLevel4, BtnLevel3, BtnLevel2, BtnLevel1})
        connect(b, &QPushButton::clicked, this, guarded([this, b] { BtnLevelClick(b); }));
    connect(BtnNext, &QPushButton::clicked, this, guarded([this] { BtnNextClick(); }));
    connect(BtnEnd, &QPushButton::clicked, this, guarded([this] { BtnEndClick(); }));
    for (int c = 1; c <= 4; ++c)
        connect(RdBtnBusyus[c], &QRadioButton::clicked, this, guarded([this] { RdBtnBusyuClick(); }));
    connect(MnuFileSeisekiOpen, &QAction::triggered, this,
            guarded([this] { MnuFileSeisekiOpenClick(); }));
    connect(MnuFileEnd, &QAction::triggered, this, guarded([this] { MnuFileEndClick(); }));
    for (QAction* a : {MnuSetupOption, MnuSetupUser, MnuSetupEnv})
        connect(a, &QAction::triggered, this, guarded([this, a] { MnuSetupClick(a); }));
    connect(MnuLogOnOff, &QAction::triggered, this, guarded([this] { MnuLogOnOffClick(); }));
    connect(MnuHelpHelp, &QAction::triggered, this, guarded([this] { MnuHelpHelpClick(); }));
    connect(MnuHelpVersion, &QAction::triggered, this, guarded([this] { MnuHelpVersionClick(); }));
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_centred || !screen())
        return;
    m_centred = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

// ---------------------------------------------------------------------------
// Creation, caption and menus

void TFrmMain::FormCreate()
{
    MondaiRandomizer.seedFromClock();
    for (int c = 1; c <= 4; ++c) {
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
    Guarded([] { LoadBusyuTablesAtStart(); });
    UpdateCaption();
}

void TFrmMain::ApplyKanziFont()
{
    LblKanzi->setFont(pxFont(160, Settings.KanziFontName));
}

void TFrmMain::UpdateCaption()
{
    const bool guest = LogonUserName.isEmpty();
    if (guest) {
        setWindowTitle(Txt::CaptionGuest);
    } else {
        const QString shown = Settings.FullName.isEmpty() ? LogonUserName : Settings.FullName;
        setWindowTitle(Txt::CaptionUser.arg(shown));
    }
    MnuFileSeisekiOpen->setEnabled(!guest);
    MnuLogOnOff->setText(guest ? Txt::LogOn : Txt::LogOff);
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
    if (!seams().createSeisekiWindow)
        return;
    FrmSeiseki = seams().createSeisekiWindow(this);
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
    FSetupFlag = item->data().toInt();
    OpenSetupDialog(FSetupFlag);
}

void TFrmMain::MnuLogOnOffClick()
{
    if (MnuLogOnOff->data().toInt() == 0) {
        if (seams().runLogonDialog && seams().runLogonDialog(this)) {
            ReadIni();
            ApplyKanziFont();
            UpdateCaption();
        }
        return;
    }
    if (AskWarning(Txt::AskLogOff) != MsgAnswer::Ok)
        return;
    ClearLogon();
    Settings.FullName.clear();
    CloseSeiseki();
    UpdateCaption();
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
    if (seams().showHelp)
        seams().showHelp();
}

void TFrmMain::MnuHelpVersionClick()
{
    ShowMessage(Txt::Version);
}

// ---------------------------------------------------------------------------
// The run of a set

void TFrmMain::SetRunMenusEnabled(bool enabled)
{
    MnuSetup->setEnabled(enabled);
    MnuSetup->menuAction()->setEnabled(enabled);
    MnuLogOnOff->setEnabled(enabled);
}

void TFrmMain::ShowLevelChoice()
{
    PnlMondai->hide();
    PnlLevel->show();
    LblLevelChoice->show();
    SetRunMenusEnabled(true);
}

void TFrmMain::SetBtnNext(const QString& caption, const QColor& colour)
{
    BtnNext->setText(caption);
    setFontColour(BtnNext, colour);
}

bool TFrmMain::EnsureTablesLoaded()
{
    if (BusyuTablesLoaded)
        return true;
    // The folders may have been put right in the settings since start-up.
    try {
        ReloadBusyuTables();
        return true;
    } catch (const AppError& e) {
        ShowWarning(FileFailureText(e, Txt::TablesNotLoaded));
        OpenSetupDialog(2);
        return false;
    }
}

void TFrmMain::BtnLevelClick(QPushButton* button)
{
    if (!EnsureTablesLoaded())
        return;
    ResetMondaiView();
    MondaiText.clear();
    const int tag = button->property("Tag").toInt();
    FLevel = LevelCode(tag);
    try {
        MondaiText = MakeMondaiText(tag, Settings);
        PnlMondai->show();
        PnlLevel->hide();
        LblLevelChoice->hide();
        setAutoSizedText(LblLevel, button->text());
        SetRunMenusEnabled(false);
        MakeMondaiSet(MondaiText, Settings, MondaiRandomizer);
        MondaiIndex = 0;
        ShowMondai(0);
        MondaiStep = 2;
    } catch (const AppError& e) {
        ShowWarning(FileFailureText(e, Txt::NoMondaiFile));
        OpenSetupDialog(2);
        ShowLevelChoice();
    }
}

void TFrmMain::BtnNextClick()
{
    EdtBusyuMei->finishRomaji();
    const int rows = static_cast<int>(MondaiSet.size());
    switch (MondaiStep) {
    case 2: {
        // The step moves on before judging, so a failure while judging (a
        // missing position picture) can neither stop the run nor make the
        // next press judge and count the same question again.
        const int i = MondaiIndex;
        const bool more = i + 1 < rows;
        if (more)
            ++MondaiIndex;
        MondaiStep = more ? 1 : 3;
        JudgeMondai(i);
        break;
    }
    case 1:
        MondaiStep = 2;
        ShowMondai(MondaiIndex);
        break;
    case 3:
        MondaiStep = 4; // the result is handed off once per set
        ShowSeikaiRitsu();
        break;
    case 4:
        ResetMondaiView();
        MondaiRandomizer.seedFromClock();
        MakeMondaiSet(MondaiText, Settings, MondaiRandomizer);
        MondaiIndex = 0;
        MondaiStep = 2;
        ShowMondai(0);
        break;
    default:
        break;
    }
}

void TFrmMain::BtnEndClick()
{
    ShowLevelChoice();
}

void TFrmMain::RdBtnBusyuClick()
{
    EdtBusyuMei->setFocus();
}

void TFrmMain::ResetMondaiView()
{
    LblKanzi->show();
    setAutoSizedText(LblBusyu, Txt::Busyu);
    LblBusyuMei->show();
    GpBoxBusyu->show();
    GpBoxBusyuMei->show();
    PnlMondai->setCaption(QString());
    MondaiIndex = 0;
}

void TFrmMain::ShowMondai(int i)
{
    const bool inSet = i >= 0 && i < static_cast<int>(MondaiSet.size());
    if (!inSet || MondaiSet[i][MondaiField::Kanzi].isEmpty()) {
        ShowMessage(Txt::AllAsked);
        ShowLevelChoice();
        return;
    }
    const TMondaiRow& row = MondaiSet[i];
    setAutoSizedText(LblMondaiNo, Txt::MondaiNoN.arg(i + 1));
    LblKanzi->setText(row[MondaiField::Kanzi]);
    GpBoxBusyu->setTitle(Txt::Sentaku);
    setFontColour(GpBoxBusyu, clBlue);
    GpBoxBusyuMei->setTitle(Txt::NyuryokuHiragana);
    setFontColour(GpBoxBusyuMei, clBlue);
    setFontColour(EdtBusyuMei, palette().color(QPalette::Active, QPalette::Text));
    EdtBusyuMei->clear();
    SetBtnNext(Txt::BtnJudge, clGreen);
    for (QWidget* w : {static_cast<QWidget*>(LblSeigo), static_cast<QWidget*>(LblSeigoKigo),
                       static_cast<QWidget*>(LblBusyuIti), static_cast<QWidget*>(ImgBusyuIti)})
        w->hide();
    bool warned = false;
    for (int c = 1; c <= 4; ++c) {
        PnlRdBtnBacks[c]->hide();
        clearSelection(RdBtnBusyus[c]);
        const QString& field = row[MondaiField::Choice1 + c - 1];
        if (field.isEmpty()) {
            ImgBusyus[c]->hide();
            RdBtnBusyus[c]->hide();
            continue;
        }
        const QString path = Settings.BusyuPath + field + QStringLiteral(".jpg");
        const TPicture picture = LoadPicture(path);
        // The slot stays answerable with an empty picture; one warning and
        // one settings dialog per question are enough.
        if (picture.problem != TPicture::Problem::None && !warned) {
            warned = true;
            ShowWarning(PictureFailureText(picture, Txt::NoBusyuPicture, Txt::BusyuPictureTooLarge.arg(path)));
            OpenSetupDialog(2);
        }
        ImgBusyus[c]->setPixmap(picture.pixmap);
        setBackColour(RdBtnBusyus[c], clWhite);
        ImgBusyus[c]->show();
        RdBtnBusyus[c]->show();
    }
}

void TFrmMain::JudgeMondai(int i)
{
    const bool more = i + 1 < static_cast<int>(MondaiSet.size());
    if (more)
        SetBtnNext(Txt::BtnNextMondai, clBlue);
    else
        SetBtnNext(Txt::BtnRitsu, clRed);

    const TMondaiRow& row = MondaiSet[i];
    int picked = 0;
    for (int c = 1; c <= 4; ++c)
        if (RdBtnBusyus[c]->isChecked())
            picked = c;
    const TJudgement j = JudgeAnswers(row, picked, EdtBusyuMei->text());
    if (j.allRight())
        ++SeikaiCount;

    const QColor mark = j.allRight() ? clLime : clRed;
    LblSeigo->setText(j.allRight() ? Txt::Seikai : Txt::Machigai);
    LblSeigoKigo->setText(j.allRight() ? Txt::Maru : Txt::Batsu);
    setFontColour(LblSeigo, mark);
    setFontColour(LblSeigoKigo, mark);
    if (j.CorrectSlot != 0) {
        setBackColour(PnlRdBtnBacks[j.CorrectSlot], j.BusyuRight ? clLime : clRed);
        PnlRdBtnBacks[j.CorrectSlot]->show();
    }
    if (j.NameRight) {
        setFontColour(EdtBusyuMei, clLime);
    } else {
        EdtBusyuMei->setText(FirstAlternative(j.NameText));
        setFontColour(EdtBusyuMei, clRed);
    }
    LblSeigo->show();
    LblSeigoKigo->show();
    for (QGroupBox* g : {GpBoxBusyu, GpBoxBusyuMei}) {
        g->setTitle(Txt::Seikaiwa);
        setFontColour(g, clGreen);
    }
    if (j.NameText.isEmpty() && j.ItiText.isEmpty())
        throw AppError(Txt::NoBusyuEntry.arg(row[MondaiField::Seikai]));
    ShowBusyuIti(j.ItiText);
}

void TFrmMain::ShowBusyuIti(const QString& itiText)
{
    const int p = ItiNumber(itiText);
    if (p < 1 || p > BusyuItiCount)
        return; // 0: no position for this radical; others have no entry
    setAutoSizedText(LblBusyuIti, BusyuItiWord(p));
    const QString path = Settings.BusyuItiPath + QStringLiteral("iti") + itiText + QStringLiteral(".jpg");
    const TPicture picture = LoadPicture(path);
    ImgBusyuIti->setPixmap(picture.pixmap);
    LblBusyuIti->show();
    ImgBusyuIti->show();
    if (picture.problem != TPicture::Problem::None)
        throw AppError(PictureFailureText(picture, Txt::NoItiPicture.arg(path), Txt::ItiPictureTooLarge.arg(path)));
}

void TFrmMain::ShowSeikaiRitsu()
{
    const int kazu = static_cast<int>(MondaiSet.size());
    const bool pass = IsGokaku(SeikaiCount, kazu, Settings.GokakuLine);
    const QColor colour = pass ? clGreen : clFailed;
    PnlMondai->setCaptionColour(colour);
    LblSeigo->setText(pass ? Txt::Good : Txt::Zannen);
    setFontColour(LblSeigo, colour);
    LblSeigo->show();
    setAutoSizedText(LblMondaiNo, Txt::Ritsu);
    LblKanzi->hide();
    setAutoSizedText(LblBusyu, Txt::GokakuLine.arg(Settings.GokakuLine));
    for (QWidget* w : {static_cast<QWidget*>(GpBoxBusyu), static_cast<QWidget*>(LblBusyuMei),
                       static_cast<QWidget*>(GpBoxBusyuMei), static_cast<QWidget*>(LblBusyuIti),
                       static_cast<QWidget*>(ImgBusyuIti), static_cast<QWidget*>(LblSeigoKigo)})
        w->hide();
    PnlMondai->setCaption(Txt::Score.arg(SeikaiCount).arg(kazu));
    SetBtnNext(Txt::BtnNewSet, clMaroon);
    if (Settings.CheckSeisekiSave && !LogonUserName.isEmpty() && seams().addSeiseki)
        seams().addSeiseki(LogonUserName, SeikaiCount, kazu, HindoText(Settings), FLevel);
}
