// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The teacher's password, asked before the class window opens. OK checks
// it: right ends the dialog with OK; wrong says so and asks again; a line
// the program cannot use says how to set it anew and ends with Cancel.
class TFrmTeacherPassword final : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTeacherPassword(QWidget* parent = nullptr);

    QLabel* LblPassword;
    QLineEdit* EdtPassword;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void BtnOkClick();

protected:
    void done(int result) override;
};

// Asks for the teacher's password; true when it was given right. Without a
// teacher's password set it says how to set one and gives false without
// asking.
bool AskTeacherPassword(QWidget* parent);
