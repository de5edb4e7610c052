// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "settings/Settings.h"
#include "support/RealMessageBox.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include "users/UnitCode.h"
#include "users/UnitLogon.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The real dialog, offscreen, driven through its controls.
class TstFrmLogon : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Working directory of the process before the suite; cleanupTestCase() goes back to it, so the
    // process no longer stands in m_dir when that folder is deleted.
    QString m_oldCwd;

    // Sends key events to the box, so the text goes in at the cursor and is added to what is
    // there. A test that types into a box twice needs it emptied in between, by the dialog or by
    // clear().
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    // Waits until the window is active and not just visible: QApplication::focusWidget(), which
    // many tests compare, names a control only while its window has the focus.
    static void showAndWait(TFrmLogon& dlg)
    {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }

private slots:
    // Makes m_dir the current directory, so that relative paths such as "user" in init() and
    // "./user/" in the settings land in the temporary folder.
    void initTestCase()
    {
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    // QtTest runs this before each test function and again before each data row. The "hanako"
    // registered by the row "the same" is therefore gone when "a typo" checks that no such file
    // exists.
    void init()
    {
        ResetProgramState();
        SetProgramFolderForTesting(m_dir.path());
        QDir("user").removeRecursively();
        // mkdir() fails on a folder that already exists, so this check also proves that the
        // removal above it worked.
        QVERIFY(QDir().mkdir("user"));
    }

    // Checks the dialog as constructed, before any show, so the captions are those from before a
    // mode has been applied. Visibility is left to the two OnShow tests.
    void layout()
    {
        TFrmLogon dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("ほたる君 ver.2"));
        QCOMPARE(dlg.size(), QSize(289, 206));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.windowType(), Qt::Tool);
        QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(dlg.palette().color(QPalette::Window), QColor(255, 255, 224));
        QCOMPARE(dlg.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(dlg.font().pixelSize(), 12);

        // Each geometry is x, y, width, height. Some controls share a place on purpose, since the
        // modes show one or the other: ChkNewUser and LblNewPassword both start at y 94, LblNotice
        // and LblNewPasswordReinput at y 129.
        const struct {
            QWidget* w;
            QRect geometry;
        } controls[] = {
            {dlg.LblUserName, {16, 24, 60, 12}},          {dlg.EdtUserName, {105, 22, 160, 20}},
            {dlg.LblPassword, {16, 59, 54, 12}},          {dlg.EdtPassword, {105, 57, 160, 20}},
            {dlg.LblNewPassword, {16, 94, 66, 12}},       {dlg.ChkNewUser, {40, 94, 184, 12}},
            {dlg.EdtNewPassword, {105, 92, 160, 20}},     {dlg.LblNotice, {11, 129, 266, 12}},
            {dlg.LblNewPasswordReinput, {16, 129, 36, 12}}, {dlg.EdtNewPasswordReinput, {105, 127, 160, 20}},
            {dlg.BtnOk, {45, 170, 80, 25}},               {dlg.BtnCancel, {170, 170, 80, 25}},
        };
        // Labels keep their place and height and grow to their text (a line
        // that would pass the dialog's edge takes a smaller font instead); the
        // check box grows about its middle line to show its whole indicator.
        for (const auto& c : controls) {
            if (c.w == dlg.ChkNewUser) {
                QCOMPARE(c.w->x(), c.geometry.x());
                QCOMPARE(c.w->width(), c.geometry.width());
                // One pixel of play, because QRect::center() rounds to whole pixels. The box of
                // height 12 at y 94 covers 94 to 105 and has its centre at 99; a taller one must
                // keep its centre between 98 and 100.
                QVERIFY(qAbs(c.w->geometry().center().y() - c.geometry.center().y()) <= 1);
                QVERIFY(c.w->height() >= c.geometry.height());
                QVERIFY(c.w->height() >= c.w->sizeHint().height());
            } else if (qobject_cast<QLabel*>(c.w)) {
                QCOMPARE(c.w->pos(), c.geometry.topLeft());
                QCOMPARE(c.w->height(), c.geometry.height());
                QVERIFY(c.w->width() >= c.geometry.width());
                // A label narrower than its size hint would cut its text off, which depends on the
                // font the machine really has.
                QVERIFY(c.w->width() >= c.w->sizeHint().width());
                // ... but never beyond the dialog's edge, whatever the face.
                QVERIFY2(c.w->geometry().right() < dlg.width(), qPrintable(c.w->objectName()));
            } else {
                // Edit boxes and buttons have no leeway: place and size must match the table
                // exactly.
                QCOMPARE(c.w->geometry(), c.geometry);
            }
        }

        QCOMPARE(dlg.LblUserName->text(), QStringLiteral("ユーザー名"));
        QCOMPARE(dlg.LblPassword->text(), QStringLiteral("パスワード"));
        QCOMPARE(dlg.LblNewPassword->text(), QStringLiteral("新パスワード"));
        QCOMPARE(dlg.ChkNewUser->text(), QStringLiteral("初めてのユーザー名でログオン"));
        QCOMPARE(dlg.LblNotice->text(), QStringLiteral("キャンセルしても使用できますが、成績を残せません"));
        QCOMPARE(dlg.LblNewPasswordReinput->text(), QStringLiteral("再入力"));
        QCOMPARE(dlg.BtnCancel->text(), QStringLiteral("キャンセル"));
        QVERIFY(dlg.BtnOk->isDefault());
        QVERIFY(!dlg.ChkNewUser->isChecked());

        // The three password boxes must hide their text and keep the input method away, which
        // would otherwise show or remember what is composed in it.
        for (QLineEdit* e : {dlg.EdtPassword, dlg.EdtNewPassword, dlg.EdtNewPasswordReinput}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QVERIFY(!e->testAttribute(Qt::WA_InputMethodEnabled));
            // Masks the hints first, so the check asks for these three bits and lets others be set
            // as well.
            QCOMPARE(e->inputMethodHints() & (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText),
                     Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
            // The style hint gives the mask character as a code point, so it is compared with the
            // number of the asterisk. existingUserLogsOnWithEnter() sees the same setting through
            // displayText().
            QCOMPARE(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e), int('*'));
        }
        QCOMPARE(dlg.EdtUserName->echoMode(), QLineEdit::Normal);
    }

    // Walks through each mode with the Tab key from the user name on and compares every stop with
    // the expected list. Controls hidden in a mode are missing from its list.
    void tabOrder()
    {
        for (int tag : {0, 1}) {
            LogonUserName = "taro";
            TFrmLogon dlg;
            // Tag chooses the mode: 0 logs on, 1 changes the password. It has to be set between
            // construction and show, because the texts, the visible controls and the first focus
            // are checked right after the show.
            dlg.Tag = tag;
            showAndWait(dlg);
            QList<QWidget*> expected = tag == 0
                ? QList<QWidget*>{dlg.EdtUserName, dlg.EdtPassword, dlg.ChkNewUser, dlg.BtnOk, dlg.BtnCancel}
                : QList<QWidget*>{dlg.EdtUserName, dlg.EdtPassword, dlg.EdtNewPassword,
                                  dlg.EdtNewPasswordReinput, dlg.BtnOk, dlg.BtnCancel};
            dlg.EdtUserName->setFocus();
            // Starts at 1 because the first entry got its focus from setFocus(). Each Tab goes to
            // whatever has the focus now, so one wrong stop shows up at its own step.
            for (qsizetype i = 1; i < expected.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), expected[i]);
            }
        }
    }

    void logonModeOnShow()
    {
        TFrmLogon dlg;
        dlg.Tag = 0;
        // A name left from an earlier logon must not appear in the box: logon mode starts with an
        // empty, editable user name.
        LogonUserName = "ignored";
        showAndWait(dlg);
        QCOMPARE(dlg.BtnOk->text(), "OK");
        QVERIFY(dlg.ChkNewUser->isVisible());
        QVERIFY(dlg.LblNotice->isVisible());
        // The casts give the list one element type; label and edit pointers side by side would not
        // let the compiler deduce it.
        for (QWidget* w : {static_cast<QWidget*>(dlg.LblNewPassword), static_cast<QWidget*>(dlg.EdtNewPassword),
                           static_cast<QWidget*>(dlg.LblNewPasswordReinput),
                           static_cast<QWidget*>(dlg.EdtNewPasswordReinput)})
            QVERIFY(!w->isVisible());
        QVERIFY(dlg.EdtUserName->text().isEmpty());
        QVERIFY(!dlg.EdtUserName->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), dlg.EdtUserName);
    }

    void passwordChangeModeOnShow()
    {
        // Set before the show, since the dialog takes the name from this variable. In this mode it
        // stands in a read-only box and the focus starts one box further on, at the current
        // password.
        LogonUserName = QStringLiteral("山田");
        TFrmLogon dlg;
        dlg.Tag = 1;
        showAndWait(dlg);
        QCOMPARE(dlg.LblPassword->text(), QStringLiteral("現パスワード"));
        // The caption here is longer than the one the label was laid out with, so the label has to
        // be widened again when the mode changes its text.
        QVERIFY(dlg.LblPassword->width() >= dlg.LblPassword->sizeHint().width());
        QCOMPARE(dlg.BtnOk->text(), QStringLiteral("変更"));
        QVERIFY(!dlg.ChkNewUser->isVisible());
        QVERIFY(!dlg.LblNotice->isVisible());
        QVERIFY(dlg.LblNewPassword->isVisible());
        QVERIFY(dlg.EdtNewPassword->isVisible());
        QVERIFY(dlg.LblNewPasswordReinput->isVisible());
        QVERIFY(dlg.EdtNewPasswordReinput->isVisible());
        QCOMPARE(dlg.EdtUserName->text(), QStringLiteral("山田"));
        QVERIFY(dlg.EdtUserName->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), dlg.EdtPassword);
    }

    void existingUserLogsOnWithEnter()
    {
        CreateUserFile("taro", "pass1");
        // Written before the logon, with a value that the last checks look for: GokakuLine is 55
        // afterwards only because logging on read this file.
        QFile ini(IniFilePath("taro"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[IniFile]\r\nLoadIniFile=1\r\n\r\n[Option]\r\nGokakuLine=55\r\n");
        ini.close();
        // Declared before the dialog, so it is destroyed after it and catches every message the
        // dialog can show in its lifetime.
        ScriptedMessageBoxes boxes;
        TFrmLogon dlg;
        showAndWait(dlg);
        type(dlg.EdtUserName, "taro");
        type(dlg.EdtPassword, "pass1");
        QCOMPARE(dlg.EdtPassword->displayText(), "*****");
        // Return in an edit box presses the default button, BtnOk, so this takes the same path as
        // a click on it.
        QTest::keyClick(dlg.EdtPassword, Qt::Key_Return);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(LogonUserName, "taro");
        QCOMPARE(LogonPassword, "pass1");
        QCOMPARE(Settings.GokakuLine, 55); // the user's settings file was read
        // The password must not stay behind in the closed dialog's box.
        QVERIFY(dlg.EdtPassword->text().isEmpty());
        QVERIFY(ini.remove());
    }

    // A refused password costs the learner just that box: the name stays, the focus goes back to
    // the password and nobody is logged on.
    void wrongPasswordEmptiesOnlyThePassword()
    {
        CreateUserFile("taro", "pass1");
        ScriptedMessageBoxes boxes;
        TFrmLogon dlg;
        showAndWait(dlg);
        type(dlg.EdtUserName, "taro");
        type(dlg.EdtPassword, "pass2");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("パスワードが間違っています")});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.EdtUserName->text(), "taro");
        QVERIFY(dlg.EdtPassword->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), dlg.EdtPassword);
        QVERIFY(LogonUserName.isEmpty());
        // The text typed as a password must not be repeated in a message, even when it was wrong.
        QVERIFY(!boxes.texts().join("").contains("pass2"));
    }

    void newUserRegistersInTheDefaultFolder()
    {
        // The folder and MondaiKazu are both moved away from their defaults first. Otherwise the
        // checks at the end could not tell a registration that puts the defaults back from one
        // that leaves the settings alone.
        Settings.UserPath = m_dir.filePath("elsewhere/");
        QVERIFY(QDir().mkdir(Settings.UserPath));
        Settings.MondaiKazu = 30;
        ScriptedMessageBoxes boxes;
        TFrmLogon dlg;
        showAndWait(dlg);
        type(dlg.EdtUserName, "hanako");
        // The space is the character that gets refused. As the check box is ticked, no question
        // about the new name comes first, so the refusal is the only message up to that point.
        type(dlg.EdtPassword, "pa ss");
        QTest::mouseClick(dlg.ChkNewUser, Qt::LeftButton);
        QVERIFY(dlg.ChkNewUser->isChecked());
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("パスワードに不正な文字が使われています")});
        QCOMPARE(dlg.EdtUserName->text(), "hanako");
        QVERIFY(dlg.EdtPassword->text().isEmpty());
        QVERIFY(dlg.isVisible());

        // The refusal emptied the box, so this types the whole password and not an addition to the
        // old one.
        type(dlg.EdtPassword, "pass#1");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton); // the password is asked again
        QVERIFY(dlg.EdtNewPasswordReinput->isVisible());
        type(dlg.EdtNewPasswordReinput, "pass#1");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(LogonUserName, "hanako");
        QCOMPARE(Settings.MondaiKazu, 10);
        QCOMPARE(Settings.UserPath, "./user/");
        // The relative path proves that the file went to the default folder and not to
        // "elsewhere/", which exists and was the user folder when the dialog opened.
        QVERIFY(QFileInfo::exists("user/" + MakeUserFileName("hanako") + ".snb"));
        QVERIFY(CheckPassword("hanako", "pass#1"));
    }

    // Registration asks the new password a second time, in 再入力 where the
    // notice was: typed the same, the user is registered; typed otherwise,
    // both boxes are emptied and nothing is made; another name starts over.
    void registrationAsksThePasswordTwice_data()
    {
        // The columns are what is typed into the second box, the message that this brings, and
        // whether the user is registered. A registered row has no message, and the test returns
        // before it would compare one.
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("registered");
        QTest::newRow("the same") << "pass1" << "" << true;
        QTest::newRow("a typo") << "pass2" << "２回入れたパスワードがちがいます。パスワードを２回とも入れなおしてください"
                                << false;
        QTest::newRow("left empty") << "" << "確認のため、同じパスワードを「再入力」にもう一度入れてください" << false;
    }
    void registrationAsksThePasswordTwice()
    {
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(bool, registered);
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Yes); // 新規のユーザー名「hanako」でログオンしますか？
        TFrmLogon dlg;
        showAndWait(dlg);
        QVERIFY(!dlg.EdtNewPasswordReinput->isVisible());
        type(dlg.EdtUserName, "hanako");
        type(dlg.EdtPassword, "pass1");
        QTest::keyClick(dlg.EdtPassword, Qt::Key_Return);
        // The outer parentheses keep the comma between the two strings from splitting the macro's
        // arguments.
        QCOMPARE(boxes.texts(), (QStringList{"新規のユーザー名「hanako」でログオンしますか？",
                                             "確認のため、同じパスワードを「再入力」にもう一度入れてください"}));
        QVERIFY(dlg.isVisible());
        // The first OK only asks for the password again; no file may exist until the second entry
        // has matched.
        QVERIFY(!QFileInfo::exists(UserFilePath("hanako")));
        QVERIFY(dlg.EdtNewPasswordReinput->isVisible() && dlg.LblNewPasswordReinput->isVisible());
        QVERIFY(!dlg.LblNotice->isVisible());
        QCOMPARE(QApplication::focusWidget(), dlg.EdtNewPasswordReinput);
        type(dlg.EdtNewPasswordReinput, again);
        QTest::keyClick(dlg.EdtNewPasswordReinput, Qt::Key_Return);
        // Two boxes have been shown by now, the question about the name and the request to repeat
        // the password. A mismatch or an empty box adds a third.
        QCOMPARE(boxes.shown.size(), registered ? 2 : 3);
        // Rejected is also the result of a dialog that has not been closed yet, so for the refused
        // rows it is the later isVisible() check that shows the dialog is still open.
        QCOMPARE(dlg.result(), registered ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(QFileInfo::exists(UserFilePath("hanako")), registered);
        QCOMPARE(LogonUserName, registered ? QString("hanako") : QString());
        if (registered) {
            QVERIFY(CheckPassword("hanako", "pass1"));
            return;
        }
        QCOMPARE(boxes.texts().last(), message);
        QVERIFY(dlg.isVisible());
        // With "pass2" typed, both sides are true: the password box was emptied. With nothing
        // typed, both are false: "pass1" is still there, and without the clear() below, typing
        // would make it "pass1pass3".
        QCOMPARE(dlg.EdtPassword->text().isEmpty(), !again.isEmpty()); // a typo empties both boxes
        // Typed twice the same now, without the name asked about again.
        dlg.EdtPassword->clear();
        dlg.EdtNewPasswordReinput->clear();
        type(dlg.EdtPassword, "pass3");
        type(dlg.EdtNewPasswordReinput, "pass3");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(CheckPassword("hanako", "pass3"));
        // Still three boxes: the name was already confirmed, so the second attempt brought neither
        // its question nor another request.
        QCOMPARE(boxes.shown.size(), 3);
    }

    // A name changed while the password is asked again is another
    // registration: its own question, then its own second password.
    void anotherNameStartsTheRegistrationAgain()
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Yes);
        boxes.answer(MsgAnswer::Yes);
        TFrmLogon dlg;
        showAndWait(dlg);
        type(dlg.EdtUserName, "hanako");
        type(dlg.EdtPassword, "pass1");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QVERIFY(dlg.EdtNewPasswordReinput->isVisible());
        type(dlg.EdtNewPasswordReinput, "pass1");
        dlg.EdtUserName->setFocus();
        // End puts the cursor behind the name, so the one key typed next makes "hanako2".
        QTest::keyClick(dlg.EdtUserName, Qt::Key_End);
        QTest::keyClicks(dlg.EdtUserName, "2");
        // Editing the name is enough to take the second box away and empty it; no OK is needed.
        // The "pass1" repeated for "hanako" thus cannot count for "hanako2".
        QVERIFY(!dlg.EdtNewPasswordReinput->isVisible());
        QVERIFY(dlg.EdtNewPasswordReinput->text().isEmpty());
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        // Skips the two messages of the first name, leaving the same pair for the new one.
        QCOMPARE(boxes.texts().mid(2), (QStringList{"新規のユーザー名「hanako2」でログオンしますか？",
                                                    "確認のため、同じパスワードを「再入力」にもう一度入れてください"}));
        QVERIFY(!QFileInfo::exists(UserFilePath("hanako")) && !QFileInfo::exists(UserFilePath("hanako2")));
    }

    // Both ways out of logon mode must give the same guest state. The name and password are filled
    // beforehand, so the checks see them cleared and not merely unset.
    void cancelAndEscapeLeaveAGuest()
    {
        for (bool escape : {false, true}) {
            LogonUserName = "left";
            LogonPassword = "over";
            TFrmLogon dlg;
            showAndWait(dlg);
            type(dlg.EdtUserName, "taro");
            if (escape)
                QTest::keyClick(dlg.EdtUserName, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(!dlg.isVisible());
            QVERIFY(LogonUserName.isEmpty());
            QVERIFY(LogonPassword.isEmpty());
        }
    }

    // Esc or the close box on either yes/no question, through the real
    // message boxes: no answer, so both boxes keep their text, nobody logs
    // on, no file is made and the dialog stays open.
    void dismissedQuestionChangesNothing_data()
    {
        // An existing name is tried with the check box for new users ticked and a new name with it
        // clear. This contradiction between name and box is what raises the questions.
        QTest::addColumn<bool>("existingName");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("existing name, Esc") << true << false;
        QTest::newRow("existing name, close box") << true << true;
        QTest::newRow("new name, Esc") << false << false;
        QTest::newRow("new name, close box") << false << true;
    }
    void dismissedQuestionChangesNothing()
    {
        QFETCH(bool, existingName);
        QFETCH(bool, closeBox);
        CreateUserFile(QStringLiteral("taro"), QStringLiteral("pass1"));
        const QString name = existingName ? QStringLiteral("taro") : QStringLiteral("hanako");
        // Real boxes are installed by hand here, so unlike ScriptedMessageBoxes nothing takes them
        // out again by itself; the test does so after the click.
        QtMessageBoxes real;
        setMessageBoxes(&real);
        TFrmLogon dlg;
        showAndWait(dlg);
        type(dlg.EdtUserName, name);
        type(dlg.EdtPassword, QStringLiteral("pass1"));
        if (existingName)
            QTest::mouseClick(dlg.ChkNewUser, Qt::LeftButton);

        // Filled while the click below is running, from inside the box's event loop, so it has to
        // outlive the lambdas that refer to it.
        SeenMessageBox question;
        auto dismissQuestion = [closeBox, &question] {
            WhenMessageBoxShows(closeBox ? PressCloseBox : PressEscape, &question);
        };
        // An existing name first meets the warning that the name is in use
        // (OK goes on to the question); a new name meets the question at once.
        if (existingName)
            WhenMessageBoxShows([&](QMessageBox& inUse) {
                // Arms the action for the question before OK is clicked, because that click lets
                // the dialog go on and open the question.
                dismissQuestion();
                ClickButton(inUse, QStringLiteral("OK"));
            });
        else
            dismissQuestion();
        // Returns only when the message boxes have closed, since each runs its own event loop
        // inside the click. After it, `question` is complete.
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        // Done before the first check: a failing QCOMPARE returns at once and would leave the
        // program pointing at the destroyed `real`.
        setMessageBoxes(nullptr);

        QCOMPARE(question.text, existingName ? QStringLiteral("既存のユーザー名でログオンしますか")
                                             : QStringLiteral("新規のユーザー名「hanako」でログオンしますか？"));
        QCOMPARE(question.buttons, QStringList({QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.EdtUserName->text(), name);
        QCOMPARE(dlg.EdtPassword->text(), QStringLiteral("pass1"));
        // The tick must be as the test left it: set for the existing name, clear for the new one.
        QCOMPARE(dlg.ChkNewUser->isChecked(), existingName);
        QVERIFY(LogonUserName.isEmpty());
        QVERIFY(!QFileInfo::exists(UserFilePath(QStringLiteral("hanako"))));
    }

    void folderQuestionInBothModes()
    {
        // This folder does not exist, and both turns of the loop rely on that. Cancelling must not
        // create it, which is checked at the end of each turn.
        Settings.UserPath = m_dir.filePath("missing/");
        LogonUserName = "taro";
        LogonPassword = "pass1";
        for (int tag : {0, 1}) {
            ScriptedMessageBoxes boxes;
            boxes.answer(MsgAnswer::Cancel);
            TFrmLogon dlg;
            dlg.Tag = tag;
            showAndWait(dlg);
            // Nothing has been typed, yet no message complains of it: the missing folder is dealt
            // with before the contents of the boxes in both modes.
            QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
            QCOMPARE(boxes.texts(),
                     QStringList({QStringLiteral("ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？"),
                                  QStringLiteral("ログオンするためにはユーザーデータのフォルダを作成してください")}));
            // Logon mode stays open and asks again; password change closes.
            QCOMPARE(dlg.isVisible(), tag == 0);
            QVERIFY(!QDir(Settings.UserPath).exists());
        }
        QCOMPARE(LogonUserName, "taro");
    }

    void changePassword()
    {
        CreateUserFile("taro", "pass1");
        LogonUserName = "taro";
        LogonPassword = "pass1";
        ScriptedMessageBoxes boxes;
        TFrmLogon dlg;
        dlg.Tag = 1;
        showAndWait(dlg);
        type(dlg.EdtPassword, "pass1");
        type(dlg.EdtNewPassword, "pass2");
        // The current password is right and only the repetition differs, so the other two boxes
        // keep their text and just this one is emptied and focused.
        type(dlg.EdtNewPasswordReinput, "pass3");
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("新パスワードの再入力が間違っています")});
        QCOMPARE(dlg.EdtPassword->text(), "pass1");
        QCOMPARE(dlg.EdtNewPassword->text(), "pass2");
        QVERIFY(dlg.EdtNewPasswordReinput->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), dlg.EdtNewPasswordReinput);

        type(dlg.EdtNewPasswordReinput, "pass2");
        QTest::keyClick(dlg.EdtNewPasswordReinput, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The password kept in memory must follow the change, and the user file must agree with
        // it: the new password opens it and the old one no longer does.
        QCOMPARE(LogonPassword, "pass2");
        QCOMPARE(LogonUserName, "taro");
        QVERIFY(CheckPassword("taro", "pass2"));
        QVERIFY(!CheckPassword("taro", "pass1"));
    }

    void changeModeCancelChangesNothing()
    {
        // Unlike a cancelled logon, which clears both values, cancelling here keeps the learner
        // logged on with the old password.
        LogonUserName = "taro";
        LogonPassword = "pass1";
        TFrmLogon dlg;
        dlg.Tag = 1;
        showAndWait(dlg);
        QTest::keyClick(dlg.EdtPassword, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(LogonUserName, "taro");
        QCOMPARE(LogonPassword, "pass1");
    }

    // An unreadable user file: in logon mode the error is shown and the
    // dialog stays open; in password-change mode it closes unchanged.
    void damagedFileInBothModes()
    {
        // Written directly and not through CreateUserFile(), so the file is there under the right
        // name but its contents cannot be read as a user file.
        QFile f(UserFilePath("taro"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not scrambled\r\n");
        f.close();
        for (int tag : {0, 1}) {
            LogonUserName = tag == 1 ? "taro" : "";
            LogonPassword = tag == 1 ? "pass1" : "";
            ScriptedMessageBoxes boxes;
            TFrmLogon dlg;
            dlg.Tag = tag;
            showAndWait(dlg);
            // In password-change mode the dialog has already filled in the name, and its box is
            // read-only.
            if (tag == 0)
                type(dlg.EdtUserName, "taro");
            type(dlg.EdtPassword, "pass1");
            type(dlg.EdtNewPassword, "pass2");
            type(dlg.EdtNewPasswordReinput, "pass2");
            QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
            // One error box and no more: the failure must not be followed by a second message,
            // such as one about a wrong password.
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown[0].kind, MsgKind::Error);
            QCOMPARE(dlg.isVisible(), tag == 0);
            QCOMPARE(LogonPassword, tag == 1 ? "pass1" : "");
            QVERIFY(LogonUserName == (tag == 1 ? "taro" : ""));
        }
    }

    void runDialogsThroughTheirEntryPoints()
    {
        CreateUserFile("taro", "pass1");
        ScriptedMessageBoxes boxes;
        // RunLogonDialog() does not return until its dialog closes, so the input is queued
        // beforehand and runs in the dialog's own event loop, where the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->Tag, 0);
            type(dlg->EdtUserName, "taro");
            type(dlg->EdtPassword, "pass1");
            QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        });
        QVERIFY(RunLogonDialog(nullptr));
        QCOMPARE(LogonUserName, "taro");

        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->Tag, 1);
            QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
        });
        // False means cancelled; the learner logged on by the first half stays logged on.
        QVERIFY(!RunPasswordChangeDialog(nullptr));
        QCOMPARE(LogonUserName, "taro");

        AddSeisekiOrShowFolder(LogonUserName, 3, 4, "-", "5");
        // The record starts with the percentage: 3 right of 4 gives 75, then come 3, 4, the
        // frequency field "-" and the level "5". The line break in front ties the match to the
        // start of a record, and what follows the level is left open.
        QVERIFY(LoadSeiseki("taro").contains("\r\n75,3,4,-,5,"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // A password set before passwords had to be four characters long
    // still logs on; the learner is then told why and asked for a new one
    // at once, and one who cancels stays logged on and is asked next time.
    void aShortOldPasswordLogsOnAndIsAskedToChange_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("changed") << true;
        QTest::newRow("cancelled") << false;
    }
    void aShortOldPasswordLogsOnAndIsAskedToChange()
    {
        QFETCH(bool, change);
        // Creates the file directly with a one-character password, which the dialog itself would
        // refuse.
        CreateUserFile("kai", "k");
        ScriptedMessageBoxes boxes;
        // Two nested timers for two nested dialogs. The inner one must be queued before the click
        // on OK, because that click does not return until the password-change dialog has closed
        // too.
        QTimer::singleShot(0, [change] {
            auto* dlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->Tag, 0);
            type(dlg->EdtUserName, "kai");
            type(dlg->EdtPassword, "k");
            // The question comes through the scripted boxes; then the change dialog.
            QTimer::singleShot(0, [change] {
                auto* changeDlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
                QVERIFY(changeDlg);
                QCOMPARE(changeDlg->Tag, 1);
                if (!change) {
                    QTest::mouseClick(changeDlg->BtnCancel, Qt::LeftButton);
                    return;
                }
                type(changeDlg->EdtPassword, "k");
                // Two characters are below the minimum of four. The retry types just the new
                // password and its repetition, so it relies on the refusal emptying these two
                // boxes and keeping "k" in the first.
                type(changeDlg->EdtNewPassword, "ab");
                type(changeDlg->EdtNewPasswordReinput, "ab");
                QTest::mouseClick(changeDlg->BtnOk, Qt::LeftButton); // too short again: refused, stays
                QVERIFY(changeDlg->isVisible());
                type(changeDlg->EdtNewPassword, "kai7");
                type(changeDlg->EdtNewPasswordReinput, "kai7");
                QTest::mouseClick(changeDlg->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        });
        // True in both rows: the logon has succeeded, whether or not the change that follows is
        // cancelled.
        QVERIFY(RunLogonDialog(nullptr));
        QCOMPARE(LogonUserName, "kai");
        QStringList expected{QStringLiteral("パスワードが短いので、ほかの人にあてられてしまうかもしれません。\n"
                                            "4 文字以上の新しいパスワードに変えてください。")};
        if (change)
            expected << QStringLiteral("新パスワードは 4 文字以上にしてください");
        // Compares only as many messages as are expected, so a further one after a successful
        // change does not matter here.
        QCOMPARE(boxes.texts().mid(0, expected.size()), expected);
        // Exactly one of the two passwords opens the file: "kai7" after the change, "k" after
        // cancelling.
        QCOMPARE(CheckPassword("kai", "kai7"), change);
        QCOMPARE(CheckPassword("kai", "k"), !change);
        QCOMPARE(LogonPassword, change ? "kai7" : "k");
    }
};

// Supplies main() with the QApplication that real widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstFrmLogon)
#include "tst_frmlogon.moc"
