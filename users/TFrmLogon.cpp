// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/TFrmLogon.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/PasswordBox.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "users/LogonTexts.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int kLblPasswordWidth = 54;

// Labels grow to their text, as the layout's widths are those of the
// designer's font; they never shrink below them.
void setLabelText(QLabel* label, const QString& text, int minWidth)
{
    label->setText(text);
    label->resize(std::max(minWidth, label->sizeHint().width()), 12);
}

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(parent);
    label->move(x, y);
    setLabelText(label, text, w);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, int y)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(105, y, 160, 20);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& text, int x)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, 170, 80, 25);
    return button;
}

} // namespace

TFrmLogon::TFrmLogon(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(WindowTitle::Main);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(289, 206);
    SetLightLook(this);
    SetColours(this, Colour::clWindowText, Colour::clLightYellow);
    setFont(Font::Window());

    LblUserName = makeLabel(this, LogonText::UserName, 16, 24, 60);
    EdtUserName = makeEdit(this, 22);
    EdtUserName->setInputMethodHints(Qt::ImhPreferLatin);
    LblPassword = makeLabel(this, LogonText::PasswordLogon, 16, 59, kLblPasswordWidth);
    EdtPassword = makeEdit(this, 57);
    MakePasswordBox(EdtPassword);
    ChkNewUser = new QCheckBox(LogonText::NewUser, this);
    // The box is 12 pixels high; the style's indicator is taller, so the box
    // grows about the same middle line rather than clip it.
    const int chkHeight = qMax(12, ChkNewUser->sizeHint().height());
    ChkNewUser->setGeometry(40, 94 - (chkHeight - 12) / 2, 184, chkHeight);
    LblNotice = makeLabel(this, LogonText::Notice, 11, 129, 266);
    FitTextToWidth(LblNotice, 266);
    LblNotice->resize(266, 12);
    BtnOk = makeButton(this, LogonText::BtnOkLogon, 45);
    BtnOk->setDefault(true);
    BtnCancel = makeButton(this, LogonText::BtnCancel, 170);
    LblNewPassword = makeLabel(this, LogonText::NewPassword, 16, 94, 66);
    EdtNewPassword = makeEdit(this, 92);
    MakePasswordBox(EdtNewPassword);
    LblNewPasswordReinput = makeLabel(this, LogonText::NewPasswordReinput, 16, 129, 36);
    EdtNewPasswordReinput = makeEdit(this, 127);
    MakePasswordBox(EdtNewPasswordReinput);

    LblUserName->setBuddy(EdtUserName);
    LblPassword->setBuddy(EdtPassword);
    LblNewPassword->setBuddy(EdtNewPassword);
    LblNewPasswordReinput->setBuddy(EdtNewPasswordReinput);
    ChkNewUser->setAccessibleDescription(LogonText::NewUserDescription);
    AddHelpKey(this);

    setTabOrder(EdtUserName, EdtPassword);
    setTabOrder(EdtPassword, ChkNewUser);
    setTabOrder(ChkNewUser, EdtNewPassword);
    setTabOrder(EdtNewPassword, EdtNewPasswordReinput);
    setTabOrder(EdtNewPasswordReinput, BtnOk);
    setTabOrder(BtnOk, BtnCancel);

    // Another name is another registration: the password is asked again
    // only for the name it was asked for.
    connect(EdtUserName, &QLineEdit::textEdited, this, [this] {
        if (Tag == 0)
            ShowReinput(false);
    });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

void TFrmLogon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmLogon::FormShow()
{
    const bool change = Tag == 1;
    setLabelText(LblPassword, change ? LogonText::PasswordCurrent : LogonText::PasswordLogon, kLblPasswordWidth);
    BtnOk->setText(change ? LogonText::BtnOkChange : LogonText::BtnOkLogon);
    LblNewPassword->setVisible(change);
    EdtNewPassword->setVisible(change);
    LblNewPasswordReinput->setVisible(change);
    EdtNewPasswordReinput->setVisible(change);
    ChkNewUser->setVisible(!change);
    LblNotice->setVisible(!change);
    FRegistering.clear();
    EdtUserName->setText(change ? LogonUserName : QString());
    EdtUserName->setReadOnly(change);
    BtnCancel->setAccessibleDescription(change ? QString() : LogonText::CancelDescription);
    (change ? EdtPassword : EdtUserName)->setFocus();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmLogon::BtnOkClick()
{
    if (Tag == 0) {
        LogonOk();
        return;
    }
    // In password-change mode an error (an unreadable user file, a failed
    // rewrite) is shown and the dialog closes with the password unchanged.
    if (!Guarded([this] { PasswordChangeOk(); }))
        reject();
}

void TFrmLogon::ShowReinput(bool shown)
{
    FRegistering = shown ? EdtUserName->text() : QString();
    if (!shown)
        EdtNewPasswordReinput->clear();
    LblNotice->setVisible(!shown);
    LblNewPasswordReinput->setVisible(shown);
    EdtNewPasswordReinput->setVisible(shown);
}

void TFrmLogon::LogonOk()
{
    const QString name = EdtUserName->text();
    const QString password = EdtPassword->text();
    const bool again = !FRegistering.isEmpty() && FRegistering == name;
    const LogonDecision d = again ? DecideRegistration(password, EdtNewPasswordReinput->text())
                                  : DecideLogon(name, password, ChkNewUser->isChecked());
    switch (d.action) {
    case LogonAction::LogOnExisting:
        LogOnExistingUser(name, password);
        accept();
        break;
    case LogonAction::RegisterNew:
        if (!again) {
            ShowReinput(true);
            CarryOutRefusal(AskPasswordAgain());
        } else if (RegisterNewUser(name, password)) {
            accept();
        }
        break;
    case LogonAction::Stay:
        CarryOutRefusal(d);
        break;
    case LogonAction::ChangePassword:
    case LogonAction::Close:
        break;
    }
}

void TFrmLogon::PasswordChangeOk()
{
    const LogonDecision d = DecidePasswordChange(LogonUserName, EdtPassword->text(),
                                                 EdtNewPassword->text(), EdtNewPasswordReinput->text());
    switch (d.action) {
    case LogonAction::ChangePassword:
        ApplyPasswordChange(LogonUserName, EdtNewPassword->text());
        accept();
        break;
    case LogonAction::Close:
        reject();
        break;
    case LogonAction::Stay:
        CarryOutRefusal(d);
        break;
    case LogonAction::LogOnExisting:
    case LogonAction::RegisterNew:
        break;
    }
}

void TFrmLogon::CarryOutRefusal(const LogonDecision& decision)
{
    for (LogonBox box : decision.boxesToEmpty)
        BoxOf(box)->clear();
    if (QLineEdit* focus = BoxOf(decision.focus))
        focus->setFocus();
}

QLineEdit* TFrmLogon::BoxOf(LogonBox box) const
{
    switch (box) {
    case LogonBox::UserName:
        return EdtUserName;
    case LogonBox::Password:
        return EdtPassword;
    case LogonBox::NewPassword:
        return EdtNewPassword;
    case LogonBox::NewPasswordReinput:
        return EdtNewPasswordReinput;
    case LogonBox::None:
        break;
    }
    return nullptr;
}

void TFrmLogon::BtnCancelClick()
{
    if (Tag == 0)
        ClearLogon();
    reject();
}

// Escape is the Cancel button; the close box only closes.
void TFrmLogon::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BtnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The typed passwords go as soon as the dialog ends.
void TFrmLogon::done(int result)
{
    if (Tag == 0)
        ShowReinput(false);
    EdtPassword->clear();
    EdtNewPassword->clear();
    EdtNewPasswordReinput->clear();
    QDialog::done(result);
}
