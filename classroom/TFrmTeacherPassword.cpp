// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TFrmTeacherPassword.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/TeacherPassword.h"
#include "common/BusyCursor.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/PasswordBox.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmTeacherPassword::TFrmTeacherPassword(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ClassText::TeacherPasswordTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetLightLook(this);
    SetColours(this, Colour::clWindowText, Colour::clLightYellow);
    setFont(Font::Window());

    LblPassword = new QLabel(ClassText::TeacherPasswordLabel, this);
    EdtPassword = new QLineEdit(this);
    MakePasswordBox(EdtPassword);
    EdtPassword->setMinimumWidth(180);
    LblPassword->setBuddy(EdtPassword);
    BtnOk = new QPushButton(ClassText::BtnOk, this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(ClassText::BtnCancel, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 20, 16, 12);
    grid->setVerticalSpacing(16);
    grid->addWidget(LblPassword, 0, 0);
    grid->addWidget(EdtPassword, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    setFixedSize(sizeHint());
    AddHelpKey(this);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmTeacherPassword::BtnOkClick()
{
    TTeacherCheck check;
    {
        const TBusyCursor busy; // the hash is slow on purpose
        check = CheckTeacherPassword(EdtPassword->text());
    }
    switch (check) {
    case TTeacherCheck::Right:
        accept();
        return;
    case TTeacherCheck::Wrong:
        ShowMessage(ClassText::TeacherPasswordWrong);
        EdtPassword->clear();
        EdtPassword->setFocus();
        return;
    case TTeacherCheck::NotSet:
        ShowMessage(ClassText::TeacherPasswordNotSet);
        reject();
        return;
    case TTeacherCheck::Unusable:
        ShowError(ClassText::TeacherPasswordUnusable);
        reject();
        return;
    }
}

// What was typed goes as soon as the dialog ends.
void TFrmTeacherPassword::done(int result)
{
    EdtPassword->clear();
    QDialog::done(result);
}

bool AskTeacherPassword(QWidget* parent)
{
    bool set = false;
    if (!Guarded([&set] { set = TeacherPasswordIsSet(); }))
        return false;
    if (!set) {
        ShowMessage(ClassText::TeacherPasswordNotSet);
        return false;
    }
    TFrmTeacherPassword dialog(parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}
