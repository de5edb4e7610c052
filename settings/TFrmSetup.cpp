// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TFrmSetup.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/PasswordBox.h"
#include "common/ProgramFolder.h"
#include "common/Seams.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "settings/SettingDefs.h"
#include "settings/TUpDown.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// What the controls that show no text of their own, or too little, are
// called for those who hear them read out; the other boxes are named by
// their labels.
const QString kAccPages = QStringLiteral("設定のページ");
const QString kAccMondaiOrder = QStringLiteral("出題を始める問題の番号");
const QString kAccBrowse = QStringLiteral("%1のフォルダを選ぶ");
const QString kAccPasswordChange = QStringLiteral("パスワードを変更します。");

QLabel* label(const QString& text, QWidget* parent, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QLineEdit* edit(QWidget* parent, int x, int y, int w)
{
    auto* e = new QLineEdit(parent);
    e->setGeometry(x, y, w, 22);
    return e;
}

// A number box with its arrows over the setting's range, holding the
// setting's start value until the dialog fills it.
QLineEdit* numberBox(QWidget* parent, int x, int y, int w, SetupNumber number, TUpDown** upDown)
{
    const TSettingDef& def = SetupNumberDef(number);
    QLineEdit* e = edit(parent, x, y, w);
    *upDown = new TUpDown(e, def.Min, def.Max, parent);
    (*upDown)->setGeometry(x + w, y, 16, 22);
    e->setText(QString::number(def.Start));
    return e;
}

// The label that names a number box, as its refusal messages do.
QString boxName(SetupNumber number)
{
    return SettingText(SetupNumberDef(number).BoxName);
}

QCheckBox* checkBox(const QString& text, QWidget* parent, int x, int y)
{
    auto* c = new QCheckBox(text, parent);
    c->move(x, y);
    c->adjustSize();
    return c;
}

QPushButton* button(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(x, y, w, h);
    return b;
}

// The browser behind the "..." buttons: the name given beforehand need not
// exist, so the user can go to a folder and confirm.
QString realOpenDialog(QWidget* parent, const QString& folder, const QString& filter, const QString& fileName)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetLightLook(&dialog);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The folder part of a chosen path, with its trailing separator.
QString folderOf(const QString& path)
{
    const QString native = QDir::fromNativeSeparators(path);
    return native.left(native.lastIndexOf(u'/') + 1);
}

} // namespace

TFrmSetup::TFrmSetup(QWidget* parent, int setupFlag) : QDialog(parent), OpenDialogPath(realOpenDialog)
{
    setWindowTitle(WindowTitle::Setup);
    setFont(Font::Window());
    SetLightLook(this);
    setFixedSize(354, 281);

    PgCntSetup = new QTabWidget(this);
    PgCntSetup->setGeometry(4, 4, 346, 198);
    PgCntSetup->setAccessibleName(kAccPages);
    PgCntSetup->tabBar()->setAccessibleName(kAccPages);
    createOptionPage();
    createUserPage();
    createEnvPage();
    createButtons();
    AddHelpKey(this);
    FormCreate(setupFlag);
}

void TFrmSetup::createOptionPage()
{
    TbShtOption = new QWidget;
    PgCntSetup->addTab(TbShtOption, QStringLiteral("オプション(&O)"));
    QWidget* p = TbShtOption;
    QLabel* mondaiKazu = label(boxName(SetupNumber::MondaiKazu), p, 8, 14);
    EdtMondaiKazu = numberBox(p, 74, 10, 40, SetupNumber::MondaiKazu, &UpDownMondaiKazu);
    mondaiKazu->setBuddy(EdtMondaiKazu);
    QLabel* gokakuLine = label(boxName(SetupNumber::GokakuLine), p, 160, 14);
    EdtGokakuLine = numberBox(p, 224, 10, 40, SetupNumber::GokakuLine, &UpDownGokakuLine);
    gokakuLine->setBuddy(EdtGokakuLine);
    label(QStringLiteral("％"), p, 284, 14);

    QLabel* kanziFont = label(QStringLiteral("漢字のフォント"), p, 8, 46);
    CobKanziFont = new QComboBox(p);
    kanziFont->setBuddy(CobKanziFont);
    CobKanziFont->setGeometry(96, 42, 224, 22);

    ChkUnderLevel = checkBox(QStringLiteral("下級の問題を出題する"), p, 8, 74);
    // Beside it, under 合格ライン: the page has no row to spare below.
    ChkWeakFirst = checkBox(QStringLiteral("苦手を優先して出題する(&W)"), p, 160, 74);
    LblUnderLevelHindo = label(QStringLiteral("下級の出題頻度： 当該級/下級 ＝"), p, 24, 102);
    EdtUnderLevelHindo = numberBox(p, 204, 98, 32, SetupNumber::UnderLevelHindo, &UpDownUnderLevelHindo);
    LblUnderLevelHindo->setBuddy(EdtUnderLevelHindo);
    LblUnderLevelHindoMax = label(QStringLiteral("（ %1 以内 ）").arg(SetupNumberDef(SetupNumber::UnderLevelHindo).Max), p, 256, 102);

    ChkNoRandom = checkBox(QStringLiteral("ランダムに出題しない"), p, 8, 132);
    EdtMondaiOrder = numberBox(p, 164, 130, 48, SetupNumber::MondaiOrderStart, &UpDownMondaiOrder);
    LblMondaiOrder = label(QStringLiteral("番目から"), p, 232, 134);
    EdtMondaiOrder->setAccessibleName(kAccMondaiOrder);

    ConnectGuarded(ChkUnderLevel, &QCheckBox::toggled, this, [this] { ChkUnderLevelClick(); });
    ConnectGuarded(ChkNoRandom, &QCheckBox::toggled, this, [this] { ChkNoRandomClick(); });
    ChkUnderLevelClick();
    ChkNoRandomClick();
}

void TFrmSetup::createUserPage()
{
    TbShtUser = new QWidget;
    PgCntSetup->addTab(TbShtUser, QStringLiteral("ユーザー設定(&U)"));
    QWidget* p = TbShtUser;
    LblUserName = label(QStringLiteral("ユーザー名"), p, 8, 18);
    EdtUserName = edit(p, 80, 14, 160);
    LblPassword = label(QStringLiteral("パスワード"), p, 8, 50);
    EdtPassword = edit(p, 80, 46, 160);
    BtnPasswordChange = button(QStringLiteral("変更..."), p, 248, 45, 72, 24);
    LblFullName = label(QStringLiteral("フルネーム"), p, 8, 82);
    EdtFullName = edit(p, 80, 78, 240);
    ChkSeisekiSave = checkBox(QStringLiteral("成績を保存する"), p, 8, 114);
    LblUserName->setBuddy(EdtUserName);
    LblPassword->setBuddy(EdtPassword);
    LblFullName->setBuddy(EdtFullName);
    BtnPasswordChange->setAccessibleDescription(kAccPasswordChange);

    for (QLineEdit* e : {EdtUserName, EdtPassword}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    MakePasswordBox(EdtPassword);
    ChkSeisekiSave->setChecked(true);
    ConnectGuarded(BtnPasswordChange, &QPushButton::clicked, this, [this] { BtnPasswordChangeClick(); });
}

void TFrmSetup::createEnvPage()
{
    TbShtEnv = new QWidget;
    PgCntSetup->addTab(TbShtEnv, QStringLiteral("環境設定(&E)"));
    QWidget* p = TbShtEnv;
    label(QStringLiteral("ファイルのパス"), p, 8, 8);
    const QString captions[] = {QStringLiteral("問題データ"), QStringLiteral("部首ファイル"),
                                QStringLiteral("部首位置ファイル"), QStringLiteral("ユーザーデータ")};
    QLineEdit** boxes[] = {&EdtMondaiPath, &EdtBusyuPath, &EdtBusyuItiPath, &EdtUserPath};
    QPushButton** buttons[] = {&BtnMondaiPath, &BtnBusyuPath, &BtnBusyuItiPath, &BtnUserPath};
    for (int i = 0; i < 4; ++i) {
        const int y = 30 + i * 32;
        QLabel* caption = label(captions[i], p, 16, y + 4);
        *boxes[i] = edit(p, 116, y, 180);
        caption->setBuddy(*boxes[i]);
        // Tab goes to the browse buttons, not into the folder boxes.
        (*boxes[i])->setFocusPolicy(Qt::ClickFocus);
        *buttons[i] = button(QStringLiteral("..."), p, 300, y, 24, 22);
        (*buttons[i])->setAccessibleName(kAccBrowse.arg(captions[i]));
        ConnectGuarded(*buttons[i], &QPushButton::clicked, this, [this, i] { BtnPathClick(i); });
    }
}

void TFrmSetup::createButtons()
{
    ChkIni = checkBox(QStringLiteral("次回のログオン時にINIファイルを読み込む"), this, 10, 212);
    BtnReset = button(QStringLiteral("リセット"), this, 274, 208, 72, 24);
    BtnOk = button(QStringLiteral("OK"), this, 8, 246, 78, 26);
    BtnCancel = button(QStringLiteral("キャンセル"), this, 94, 246, 78, 26);
    BtnSave = button(QStringLiteral("保存(&S)"), this, 180, 246, 78, 26);
    BtnHelp = button(QStringLiteral("ヘルプ(&H)"), this, 266, 246, 78, 26);
    BtnOk->setDefault(true);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    ConnectGuarded(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
    ConnectGuarded(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
}

void TFrmSetup::FormCreate(int setupFlag)
{
    PgCntSetup->setCurrentIndex(setupFlag >= 0 && setupFlag <= 2 ? setupFlag : 0);
    CobKanziFont->addItems(QFontDatabase::families());
    ShowValues(OpeningSetupValues());
    if (!LogonUserName.isEmpty()) {
        EdtUserName->setText(LogonUserName);
        EdtPassword->setText(LogonPassword);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EdtUserName, EdtPassword, EdtFullName, LblUserName,
                                                      LblPassword, LblFullName, BtnPasswordChange,
                                                      ChkSeisekiSave, ChkIni, BtnSave})
        w->setEnabled(false);
}

TSetupValues TFrmSetup::Values() const
{
    TSetupValues v;
    v.MondaiKazu = EdtMondaiKazu->text();
    v.GokakuLine = EdtGokakuLine->text();
    v.KanziFontName = CobKanziFont->currentText();
    v.CheckUnderLevel = ChkUnderLevel->isChecked();
    v.UnderLevelHindo = EdtUnderLevelHindo->text();
    v.NoRandomMondai = ChkNoRandom->isChecked();
    v.WeakFirstMondai = ChkWeakFirst->isChecked();
    v.MondaiOrderStart = EdtMondaiOrder->text();
    v.FullName = EdtFullName->text();
    v.CheckSeisekiSave = ChkSeisekiSave->isChecked();
    v.MondaiPath = EdtMondaiPath->text();
    v.BusyuPath = EdtBusyuPath->text();
    v.BusyuItiPath = EdtBusyuItiPath->text();
    v.UserPath = EdtUserPath->text();
    v.LoadIniFile = ChkIni->isChecked();
    return v;
}

void TFrmSetup::ShowValues(const TSetupValues& v)
{
    EdtMondaiKazu->setText(v.MondaiKazu);
    EdtGokakuLine->setText(v.GokakuLine);
    ShowFontName(v.KanziFontName);
    ChkUnderLevel->setChecked(v.CheckUnderLevel);
    EdtUnderLevelHindo->setText(v.UnderLevelHindo);
    ChkNoRandom->setChecked(v.NoRandomMondai);
    ChkWeakFirst->setChecked(v.WeakFirstMondai);
    EdtMondaiOrder->setText(v.MondaiOrderStart);
    EdtFullName->setText(v.FullName);
    ChkSeisekiSave->setChecked(v.CheckSeisekiSave);
    EdtMondaiPath->setText(v.MondaiPath);
    EdtBusyuPath->setText(v.BusyuPath);
    EdtBusyuItiPath->setText(v.BusyuItiPath);
    EdtUserPath->setText(v.UserPath);
    ChkIni->setChecked(v.LoadIniFile);
}

// The font box chooses from the installed fonts; a name that none of them
// has (such as a substituted one) is added so that it shows as it stands.
void TFrmSetup::ShowFontName(const QString& name)
{
    int index = CobKanziFont->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        CobKanziFont->insertItem(0, name);
        index = 0;
    }
    CobKanziFont->setCurrentIndex(index);
}

void TFrmSetup::ChkUnderLevelClick()
{
    const bool on = ChkUnderLevel->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LblUnderLevelHindo, EdtUnderLevelHindo,
                                                      UpDownUnderLevelHindo, LblUnderLevelHindoMax})
        w->setEnabled(on);
}

void TFrmSetup::ChkNoRandomClick()
{
    const bool on = ChkNoRandom->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdtMondaiOrder, UpDownMondaiOrder, LblMondaiOrder})
        w->setEnabled(on);
    // Weak-first chooses among the lines a set draws; file order draws none.
    ChkWeakFirst->setEnabled(!on);
}

void TFrmSetup::BtnPathClick(int number)
{
    struct Browse {
        const char16_t* filter;
        QString fileName;
        QLineEdit* box;
    };
    const Browse table[] = {
        {u"問題データ (*.dat)", QStringLiteral("1.dat,2.dat,3.dat,4.dat,5.dat,6.dat"), EdtMondaiPath},
        {u"部首ファイル (*.dat)", Settings.BusyuName, EdtBusyuPath},
        {u"部首位置ファイル (*.dat)", Settings.BusyuItiName, EdtBusyuItiPath},
        {u"ユーザーデータ (*.snb)", QString(), EdtUserPath},
    };
    const Browse& b = table[number];
    const QString chosen = OpenDialogPath(this, ProgramFolder(), QString::fromUtf16(b.filter), b.fileName);
    if (!chosen.isEmpty())
        b.box->setText(folderOf(chosen));
}

void TFrmSetup::FocusNumberBox(SetupNumber box)
{
    QLineEdit* const boxes[] = {EdtMondaiKazu, EdtGokakuLine, EdtUnderLevelHindo, EdtMondaiOrder};
    QLineEdit* e = boxes[static_cast<int>(box)];
    PgCntSetup->setCurrentWidget(TbShtOption);
    e->setFocus();
    e->selectAll();
}

void TFrmSetup::BtnOkClick()
{
    TSetupValues v = Values();
    const TSetupOutcome outcome = SetupOk(v);
    ShowValues(v);
    if (outcome.refused)
        FocusNumberBox(*outcome.refused);
    if (outcome.close)
        accept();
}

void TFrmSetup::BtnSaveClick()
{
    TSetupValues v = Values();
    const TSetupOutcome outcome = SetupSave(v);
    ShowValues(v);
    if (outcome.refused)
        FocusNumberBox(*outcome.refused);
}

void TFrmSetup::BtnResetClick()
{
    TSetupValues v = Values();
    ResetSetupPage(v, static_cast<SetupPage>(PgCntSetup->currentIndex()));
    ShowValues(v);
}

void TFrmSetup::BtnHelpClick()
{
    CallSeam(seams().showHelp);
}

void TFrmSetup::BtnPasswordChangeClick()
{
    if (CallSeam(seams().runPasswordChangeDialog, this))
        EdtPassword->setText(LogonPassword);
}

void ShowSetupDialog(QWidget* parent, int page)
{
    TFrmSetup dialog(parent, page);
    // Modal to the main window only, so that the help window opened from
    // the dialog can still be used.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.exec();
}
