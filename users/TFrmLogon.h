// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "users/LogonDecision.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The logon dialog: logs a user on, registers a new user name or lets the
// learner go on as a guest (Tag 0); changes the logged-on user's password
// (Tag 1). Set Tag before showing it; it is created for each opening.
class TFrmLogon : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLogon(QWidget* parent = nullptr);

    int Tag = 0; // 0 logon, 1 password change

    QLabel* LblUserName;
    QLineEdit* EdtUserName;
    QLabel* LblPassword;
    QLineEdit* EdtPassword;
    QCheckBox* ChkNewUser;
    QLabel* LblNotice;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QLabel* LblNewPassword;
    QLineEdit* EdtNewPassword;
    QLabel* LblNewPasswordReinput;
    QLineEdit* EdtNewPasswordReinput;

    void BtnOkClick();
    void BtnCancelClick();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void LogonOk();
    // Registration's second password: the box 再入力 in place of the notice.
    void ShowReinput(bool shown);
    QString FRegistering; // the new user name whose password is asked again
    void PasswordChangeOk();
    void CarryOutRefusal(const LogonDecision& decision);
    QLineEdit* BoxOf(LogonBox box) const;
};
