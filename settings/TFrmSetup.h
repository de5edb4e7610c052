// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/SetupLogic.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TUpDown;

// The settings dialog: three pages (options, user, folders), OK applies,
// 保存 writes the user's settings file, リセット puts the page on show back
// to its start values. Each setting's widget carries the object name its
// row of the settings table gives (SettingDefs.h); the dialog reads and
// shows them all, and focuses a refused one, by walking the table. Its
// decisions are made by SetupLogic.
class TFrmSetup : public QDialog {
    Q_OBJECT
public:
    // Opens at the given page; a value that names no page shows the options.
    TFrmSetup(QWidget* parent, SetupPage page);

    // The password change (パスワードの変更): true when the password was
    // changed, LogonPassword then holding it. Unset, the button does nothing.
    using PasswordChangeFunc = std::function<bool(QWidget* parent)>;
    PasswordChangeFunc FRunPasswordChangeDialog;

    // What the settings' widgets show.
    TSetupBoxes Boxes() const;
    // The widget of a setting; nullptr for a setting the dialog does not show.
    QWidget* BoxOf(const TSettingDef& def) const;

    QTabWidget* PgCntSetup;
    QWidget* TbShtOption;
    QWidget* TbShtUser;
    QWidget* TbShtEnv;

    QLineEdit* EdtMondaiKazu;
    TUpDown* UpDownMondaiKazu;
    QLineEdit* EdtGokakuLine;
    TUpDown* UpDownGokakuLine;
    QComboBox* CobKanziFont;
    QCheckBox* ChkUnderLevel;
    QLabel* LblUnderLevelHindo;
    QLineEdit* EdtUnderLevelHindo;
    TUpDown* UpDownUnderLevelHindo;
    QLabel* LblUnderLevelHindoMax;
    QCheckBox* ChkNoRandom;
    QLineEdit* EdtMondaiOrder;
    TUpDown* UpDownMondaiOrder;
    QLabel* LblMondaiOrder;
    QCheckBox* ChkWeakFirst;

    QLabel* LblUserName;
    QLineEdit* EdtUserName;
    QLabel* LblPassword;
    QLineEdit* EdtPassword;
    QPushButton* BtnPasswordChange;
    QLabel* LblFullName;
    QLineEdit* EdtFullName;
    QCheckBox* ChkSeisekiSave;
    QLineEdit* EdtDailyGoal;
    TUpDown* UpDownDailyGoal;

    QLineEdit* EdtMondaiPath;
    QLineEdit* EdtBusyuPath;
    QLineEdit* EdtBusyuItiPath;
    QLineEdit* EdtUserPath;
    QPushButton* BtnMondaiPath;
    QPushButton* BtnBusyuPath;
    QPushButton* BtnBusyuItiPath;
    QPushButton* BtnUserPath;

    QCheckBox* ChkIni;
    QPushButton* BtnReset;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnSave;
    QPushButton* BtnHelp;

private:
    void createOptionPage();
    void createUserPage();
    void createEnvPage();
    void createButtons();
    QLineEdit* folderRow(const TSettingDef& def, int row, QPushButton** browse);
    void FormCreate(SetupPage page);
    void ShowBoxes(const TSetupBoxes& boxes);
    void FocusBox(const TSettingDef& def);
    void CarryOut(const TSetupBoxes& boxes, const TSetupOutcome& outcome);

    void ChkUnderLevelClick();
    void ChkNoRandomClick();
    void BtnPathClick(const TSettingDef& def);
    void BtnOkClick();
    void BtnSaveClick();
    void BtnResetClick();
    void BtnHelpClick();
    void BtnPasswordChangeClick();
};

// Shows the settings dialog modally at the given page over `parent` and
// returns when it has closed; its password button runs `runPasswordChange`.
void ShowSetupDialog(QWidget* parent, SetupPage page, const TFrmSetup::PasswordChangeFunc& runPasswordChange);
