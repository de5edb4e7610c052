// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TFrmPasswordReset.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/PasswordReset.h"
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

TFrmPasswordReset::TFrmPasswordReset(const QString& userName, QWidget* parent)
    : QDialog(parent), FUserName(userName)
{
    setWindowTitle(ClassText::ResetTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetLightLook(this);
    SetColours(this, Colour::clWindowText, Colour::clLightYellow);
    setFont(Font::Window());

    auto row = [this](const QString& label, QLabel*& lbl, QLineEdit*& edit) {
        lbl = new QLabel(label, this);
        edit = new QLineEdit(this);
        edit->setMinimumWidth(180);
        lbl->setBuddy(edit);
    };
    row(ClassText::ResetUserName, LblUserName, EdtUserName);
    EdtUserName->setText(userName);
    EdtUserName->setReadOnly(true);
    row(ClassText::ResetNew, LblNewPassword, EdtNewPassword);
    MakePasswordBox(EdtNewPassword);
    row(ClassText::ResetAgain, LblAgain, EdtAgain);
    MakePasswordBox(EdtAgain);
    BtnOk = new QPushButton(ClassText::ResetOk, this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(ClassText::BtnCancel, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 20, 16, 12);
    grid->setVerticalSpacing(12);
    grid->addWidget(LblUserName, 0, 0);
    grid->addWidget(EdtUserName, 0, 1);
    grid->addWidget(LblNewPassword, 1, 0);
    grid->addWidget(EdtNewPassword, 1, 1);
    grid->addWidget(LblAgain, 2, 0);
    grid->addWidget(EdtAgain, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setFixedSize(sizeHint());
    setTabOrder(EdtNewPassword, EdtAgain);
    setTabOrder(EdtAgain, BtnOk);
    setTabOrder(BtnOk, BtnCancel);
    EdtNewPassword->setFocus();
    AddHelpKey(this);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmPasswordReset::BtnOkClick()
{
    if (const std::optional<TResetRefusal> refusal = PasswordResetRefusal(EdtNewPassword->text(), EdtAgain->text())) {
        ShowMessage(refusal->Message);
        EdtAgain->clear();
        if (refusal->Box == TResetBox::NewPassword)
            EdtNewPassword->clear();
        (refusal->Box == TResetBox::NewPassword ? EdtNewPassword : EdtAgain)->setFocus();
        return;
    }
    const QString password = EdtNewPassword->text();
    TResetWay way = TResetWay::Written;
    const bool written = Guarded([this, &password, &way] {
        const TBusyCursor busy;
        if (FResetPassword)
            way = FResetPassword(password);
    });
    if (!written)
        return;
    ShowMessage((way == TResetWay::Written ? ClassText::ResetDone : ClassText::ResetLeft).arg(FUserName));
    accept();
}

void TFrmPasswordReset::done(int result)
{
    EdtNewPassword->clear();
    EdtAgain->clear();
    QDialog::done(result);
}
