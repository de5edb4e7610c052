// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/PasswordReset.h"
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Sets a new password for one learner: the teacher types it twice. 設定
// checks the two boxes (PasswordResetRefusal), then writes the password
// through FResetPassword and tells the teacher; a failure is told and the
// dialog stays open with the old password in the file.
class TFrmPasswordReset final : public QDialog {
    Q_OBJECT
public:
    TFrmPasswordReset(const QString& userName, QWidget* parent = nullptr);

    // Writes the new password and tells how; throws on failure (the
    // program wires ResetLearnerPassword in).
    std::function<TResetWay(const QString& password)> FResetPassword;

    QLabel* LblUserName;
    QLineEdit* EdtUserName;
    QLabel* LblNewPassword;
    QLineEdit* EdtNewPassword;
    QLabel* LblAgain;
    QLineEdit* EdtAgain;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void BtnOkClick();

protected:
    void done(int result) override;

private:
    QString FUserName;
};
