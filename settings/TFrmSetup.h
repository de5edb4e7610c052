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
// Save writes the user's settings file, Reset puts the page on show back
// to its defaults. Its decisions are made by SetupLogic; the dialog reads
// its controls into TSetupValues and shows the values it gets back.
class TFrmSetup : public QDialog {
    Q_OBJECT
public:
    // setupFlag: the page to show, 0 options, 1 user, 2 folders; any other
    // value shows the options.
    TFrmSetup(QWidget* parent, int setupFlag);

    // The file browser of the four "..." buttons: opens in `folder` with a
    // filter and a file name given beforehand; gives the chosen path, or an
    // empty text when the user cancels. Tests put their own in its place.
    using OpenDialogFunc = std::function<QString(QWidget* parent, const QString& folder, const QString& filter,
                                                 const QString& fileName)>;
    OpenDialogFunc OpenDialogPath;

    // What the controls show.
    TSetupValues Values() const;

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
    void FormCreate(int setupFlag);
    void ShowValues(const TSetupValues& values);
    void ShowFontName(const QString& name);
    void FocusNumberBox(SetupNumber box);

    void ChkUnderLevelClick();
    void ChkNoRandomClick();
    void BtnPathClick(int number);
    void BtnOkClick();
    void BtnSaveClick();
    void BtnResetClick();
    void BtnHelpClick();
    void BtnPasswordChangeClick();
};

// Shows the settings dialog modally at the given page over `parent` and
// returns when it has closed.
void ShowSetupDialog(QWidget* parent, int page);
