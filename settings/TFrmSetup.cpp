// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TFrmSetup.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/PasswordBox.h"
#include "common/ProgramFolder.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "settings/SetupTexts.h"
#include "settings/TUpDown.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

QString caption(const TSettingDef& def)
{
    return SettingText(def.Caption);
}

// A setting's widget carries the name its row of the table gives it.
template <class W>
W* named(W* widget, const TSettingDef& def)
{
    widget->setObjectName(SettingText(def.Widget));
    return widget;
}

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

QLineEdit* textBox(const TSettingDef& def, QWidget* parent, int x, int y, int w)
{
    return named(edit(parent, x, y, w), def);
}

// A number box with its arrows over the setting's range, holding the
// setting's start value until the dialog fills it.
QLineEdit* numberBox(const TSettingDef& def, QWidget* parent, int x, int y, int w, TUpDown** upDown)
{
    QLineEdit* e = textBox(def, parent, x, y, w);
    *upDown = new TUpDown(e, def.Min, def.Max, parent);
    (*upDown)->setGeometry(x + w, y, 16, 22);
    e->setText(QString::number(def.Start));
    return e;
}

QCheckBox* checkBox(const TSettingDef& def, QWidget* parent, int x, int y)
{
    auto* c = named(new QCheckBox(caption(def), parent), def);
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

// The font list chooses from the fonts it offers; a name that none of them
// has is added after the shipped default, so that it shows as it stands.
void showInList(QComboBox* list, const QString& name)
{
    int index = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        index = std::min(1, list->count());
        list->insertItem(index, name);
    }
    list->setCurrentIndex(index);
}

QString widgetText(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return qobject_cast<const QComboBox*>(w)->currentText();
}

void showInWidget(QWidget* w, const TSettingDef& def, const TSetupBoxes& boxes)
{
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(boxes.Checked(def));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(boxes.Text(def));
    else
        showInList(qobject_cast<QComboBox*>(w), boxes.Text(def));
}

// The folder part of a chosen path, with its trailing separator.
QString folderOf(const QString& path)
{
    const QString native = QDir::fromNativeSeparators(path);
    return native.left(native.lastIndexOf(u'/') + 1);
}

} // namespace

TFrmSetup::TFrmSetup(QWidget* parent, SetupPage page) : QDialog(parent)
{
    setWindowTitle(WindowTitle::Setup);
    setFont(Font::Window());
    SetLightLook(this);
    setFixedSize(354, 281);

    PgCntSetup = new QTabWidget(this);
    PgCntSetup->setGeometry(4, 4, 346, 198);
    PgCntSetup->setAccessibleName(SetupText::AccPages);
    PgCntSetup->tabBar()->setAccessibleName(SetupText::AccPages);
    createOptionPage();
    createUserPage();
    createEnvPage();
    createButtons();
    AddPageKeys(this, PgCntSetup);
    AddHelpKey(this);
    FormCreate(page);
}

void TFrmSetup::createOptionPage()
{
    TbShtOption = new QWidget;
    PgCntSetup->addTab(TbShtOption, SetupText::PageOption);
    QWidget* p = TbShtOption;
    const TSettingDef& kazu = SettingDef(u"MondaiKazu");
    QLabel* mondaiKazu = label(caption(kazu), p, 8, 14);
    EdtMondaiKazu = numberBox(kazu, p, 74, 10, 40, &UpDownMondaiKazu);
    mondaiKazu->setBuddy(EdtMondaiKazu);
    const TSettingDef& gokaku = SettingDef(u"GokakuLine");
    QLabel* gokakuLine = label(caption(gokaku), p, 160, 14);
    EdtGokakuLine = numberBox(gokaku, p, 224, 10, 40, &UpDownGokakuLine);
    gokakuLine->setBuddy(EdtGokakuLine);
    label(SetupText::Percent, p, 284, 14);

    const TSettingDef& font = SettingDef(u"KanziFontName");
    QLabel* kanziFont = label(caption(font), p, 8, 46);
    CobKanziFont = named(new QComboBox(p), font);
    kanziFont->setBuddy(CobKanziFont);
    CobKanziFont->setGeometry(96, 42, 224, 22);

    ChkUnderLevel = checkBox(SettingDef(u"CheckUnderLevel"), p, 8, 74);
    // Beside it, under 合格ライン: the page has no row to spare below.
    ChkWeakFirst = checkBox(SettingDef(u"WeakFirstMondai"), p, 160, 74);
    const TSettingDef& hindo = SettingDef(u"UnderLevelHindo");
    LblUnderLevelHindo = label(caption(hindo) + SetupText::UnderLevelHindoTail, p, 24, 102);
    EdtUnderLevelHindo = numberBox(hindo, p, 204, 98, 32, &UpDownUnderLevelHindo);
    LblUnderLevelHindo->setBuddy(EdtUnderLevelHindo);
    LblUnderLevelHindoMax = label(SetupText::UnderLevelHindoMax.arg(hindo.Max), p, 256, 102);

    ChkNoRandom = checkBox(SettingDef(u"RandomMondai"), p, 8, 132);
    EdtMondaiOrder = numberBox(SettingDef(u"MondaiOrderStart"), p, 164, 130, 48, &UpDownMondaiOrder);
    LblMondaiOrder = label(SetupText::MondaiOrderTail, p, 232, 134);
    EdtMondaiOrder->setAccessibleName(SetupText::AccMondaiOrder);

    ConnectGuarded(ChkUnderLevel, &QCheckBox::toggled, this, [this] { ChkUnderLevelClick(); });
    ConnectGuarded(ChkNoRandom, &QCheckBox::toggled, this, [this] { ChkNoRandomClick(); });
    ChkUnderLevelClick();
    ChkNoRandomClick();
}

void TFrmSetup::createUserPage()
{
    TbShtUser = new QWidget;
    PgCntSetup->addTab(TbShtUser, SetupText::PageUser);
    QWidget* p = TbShtUser;
    LblUserName = label(SetupText::UserName, p, 8, 18);
    EdtUserName = edit(p, 80, 14, 160);
    LblPassword = label(SetupText::Password, p, 8, 50);
    EdtPassword = edit(p, 80, 46, 160);
    BtnPasswordChange = button(SetupText::BtnPasswordChange, p, 248, 45, 72, 24);
    const TSettingDef& fullName = SettingDef(u"FullName");
    LblFullName = label(caption(fullName), p, 8, 82);
    EdtFullName = textBox(fullName, p, 80, 78, 240);
    ChkSeisekiSave = checkBox(SettingDef(u"CheckSeisekiSave"), p, 8, 114);
    const TSettingDef& goal = SettingDef(u"DailyGoal");
    QLabel* dailyGoal = label(caption(goal), p, 8, 150);
    EdtDailyGoal = numberBox(goal, p, 80, 146, 32, &UpDownDailyGoal);
    dailyGoal->setBuddy(EdtDailyGoal);
    label(SetupText::DailyGoalTail, p, 132, 150);
    LblUserName->setBuddy(EdtUserName);
    LblPassword->setBuddy(EdtPassword);
    LblFullName->setBuddy(EdtFullName);
    BtnPasswordChange->setAccessibleDescription(SetupText::AccPasswordChange);

    for (QLineEdit* e : {EdtUserName, EdtPassword}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    MakePasswordBox(EdtPassword);
    ConnectGuarded(BtnPasswordChange, &QPushButton::clicked, this, [this] { BtnPasswordChangeClick(); });
}

void TFrmSetup::createEnvPage()
{
    TbShtEnv = new QWidget;
    PgCntSetup->addTab(TbShtEnv, SetupText::PageEnv);
    label(SetupText::FilePaths, TbShtEnv, 8, 8);
    EdtMondaiPath = folderRow(SettingDef(u"MondaiPath"), 0, &BtnMondaiPath);
    EdtBusyuPath = folderRow(SettingDef(u"BusyuPath"), 1, &BtnBusyuPath);
    EdtBusyuItiPath = folderRow(SettingDef(u"BusyuItiPath"), 2, &BtnBusyuItiPath);
    EdtUserPath = folderRow(SettingDef(u"UserPath"), 3, &BtnUserPath);
}

// One row of the folders page: the label, the folder box and its browse
// button.
QLineEdit* TFrmSetup::folderRow(const TSettingDef& def, int row, QPushButton** browse)
{
    const int y = 30 + row * 32;
    QLabel* name = label(caption(def), TbShtEnv, 16, y + 4);
    QLineEdit* box = textBox(def, TbShtEnv, 116, y, 180);
    name->setBuddy(box);
    // Tab goes to the browse buttons, not into the folder boxes.
    box->setFocusPolicy(Qt::ClickFocus);
    *browse = button(SetupText::BtnBrowse, TbShtEnv, 300, y, 24, 22);
    (*browse)->setAccessibleName(SetupText::AccBrowse.arg(caption(def)));
    ConnectGuarded(*browse, &QPushButton::clicked, this, [this, d = &def] { BtnPathClick(*d); });
    return box;
}

void TFrmSetup::createButtons()
{
    ChkIni = checkBox(SettingDef(u"LoadIniFile"), this, 10, 212);
    BtnReset = button(SetupText::BtnReset, this, 274, 208, 72, 24);
    BtnOk = button(SetupText::BtnOk, this, 8, 246, 78, 26);
    BtnCancel = button(SetupText::BtnCancel, this, 94, 246, 78, 26);
    BtnSave = button(SetupText::BtnSave, this, 180, 246, 78, 26);
    BtnHelp = button(SetupText::BtnHelp, this, 266, 246, 78, 26);
    BtnOk->setDefault(true);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    ConnectGuarded(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
    ConnectGuarded(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
}

void TFrmSetup::FormCreate(SetupPage page)
{
    const int index = static_cast<int>(page);
    PgCntSetup->setCurrentIndex(index >= 0 && index < PgCntSetup->count() ? index : 0);
    CobKanziFont->addItems(KanziFontChoices(QFontDatabase::families(QFontDatabase::Japanese)));
    ShowBoxes(OpeningSetupBoxes());
    if (!LogonUserName.isEmpty()) {
        EdtUserName->setText(LogonUserName);
        EdtPassword->setText(LogonPassword);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EdtUserName, EdtPassword, LblUserName, LblPassword,
                                                      LblFullName, BtnPasswordChange, BtnSave})
        w->setEnabled(false);
    for (const TSettingDef& def : SettingDefs)
        if (def.UserOnly)
            BoxOf(def)->setEnabled(false);
}

QWidget* TFrmSetup::BoxOf(const TSettingDef& def) const
{
    if (!HasWidget(def))
        return nullptr;
    return findChild<QWidget*>(SettingText(def.Widget));
}

TSetupBoxes TFrmSetup::Boxes() const
{
    TSetupBoxes boxes;
    for (const TSettingDef& def : SettingDefs) {
        const QWidget* w = BoxOf(def);
        if (!w)
            continue;
        if (IsCheckBox(def))
            boxes.Checked(def) = qobject_cast<const QCheckBox*>(w)->isChecked();
        else
            boxes.Text(def) = widgetText(w);
    }
    return boxes;
}

void TFrmSetup::ShowBoxes(const TSetupBoxes& boxes)
{
    for (const TSettingDef& def : SettingDefs)
        if (QWidget* w = BoxOf(def))
            showInWidget(w, def, boxes);
}

void TFrmSetup::FocusBox(const TSettingDef& def)
{
    if (def.Page)
        PgCntSetup->setCurrentIndex(static_cast<int>(*def.Page));
    QWidget* w = BoxOf(def);
    // A refused box that its check box keeps disabled can be put right all
    // the same: it and its arrows take input until the check box is changed.
    if (!w->isEnabled()) {
        w->setEnabled(true);
        for (TUpDown* arrows : findChildren<TUpDown*>())
            if (arrows->associate() == w)
                arrows->setEnabled(true);
    }
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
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

void TFrmSetup::BtnPathClick(const TSettingDef& def)
{
    const QString fileName = def.BrowseFileSetting ? Settings.*def.BrowseFileSetting : SettingText(def.BrowseFile);
    const QString filter = SetupText::BrowseFilter.arg(caption(def), SettingText(def.BrowsePattern));
    const QString chosen = messageBoxes().browseFilePath(this, ProgramFolder(), filter, fileName);
    if (!chosen.isEmpty())
        qobject_cast<QLineEdit*>(BoxOf(def))->setText(folderOf(chosen));
}

void TFrmSetup::CarryOut(const TSetupBoxes& boxes, const TSetupOutcome& outcome)
{
    ShowBoxes(boxes);
    if (outcome.refused)
        FocusBox(*outcome.refused);
    if (outcome.close)
        accept();
}

void TFrmSetup::BtnOkClick()
{
    TSetupBoxes boxes = Boxes();
    const TSetupOutcome outcome = SetupOk(boxes);
    CarryOut(boxes, outcome);
}

void TFrmSetup::BtnSaveClick()
{
    TSetupBoxes boxes = Boxes();
    const TSetupOutcome outcome = SetupSave(boxes);
    CarryOut(boxes, outcome);
}

void TFrmSetup::BtnResetClick()
{
    TSetupBoxes boxes = Boxes();
    ResetSetupPage(boxes, static_cast<SetupPage>(PgCntSetup->currentIndex()));
    ShowBoxes(boxes);
}

void TFrmSetup::BtnHelpClick()
{
    emit AppEvents().HelpRequested();
}

void TFrmSetup::BtnPasswordChangeClick()
{
    if (FRunPasswordChangeDialog && FRunPasswordChangeDialog(this))
        EdtPassword->setText(LogonPassword);
}

void ShowSetupDialog(QWidget* parent, SetupPage page, const TFrmSetup::PasswordChangeFunc& runPasswordChange)
{
    TFrmSetup dialog(parent, page);
    dialog.FRunPasswordChangeDialog = runPasswordChange;
    // Modal to the main window only, so that the help window opened from
    // the dialog can still be used.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.exec();
}
