// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/LogonDecision.h"
#include "users/ResetRequest.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// Checks what the logon, registration and password-change dialogs decide, without opening a
// window. The Decide functions get the box contents as plain strings, scripted answers take the
// place of the user's clicks, and the returned action, boxes to empty and focus are compared with
// expected values. Further slots call the functions that carry a decision out and then look at the
// user files, their modes and the logged-on name and password. All of this runs through shared
// state: Settings.UserPath selects the folder, LogonUserName and LogonPassword hold the logon, and
// some slots change the current directory. init() puts the path and the logon back before each
// slot and data row, but files left in the shared user folder stay.
Q_DECLARE_METATYPE(LogonAction)
Q_DECLARE_METATYPE(LogonBox)
Q_DECLARE_METATYPE(QList<LogonBox>)
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(QList<MsgAnswer>)

namespace {

using Boxes = QList<LogonBox>;
using Answers = QList<MsgAnswer>;
const LogonBox Name = LogonBox::UserName, Pw = LogonBox::Password, New = LogonBox::NewPassword,
               Re = LogonBox::NewPasswordReinput, NoBox = LogonBox::None;
const MsgAnswer Ok = MsgAnswer::Ok, Cancel = MsgAnswer::Cancel, Yes = MsgAnswer::Yes, No = MsgAnswer::No,
                Dismissed = MsgAnswer::Dismissed;

// These texts are compared by exact equality, line breaks included, so a change of wording in the
// program needs the same change here. verifyBoxKinds also recognises a box by its text alone.
const QString mFolder = QStringLiteral("ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？");
const QString mMakeFolder = QStringLiteral("ログオンするためにはユーザーデータのフォルダを作成してください");
const QString mName = QStringLiteral("ユーザー名を入力してください");
const QString mPw = QStringLiteral("パスワードを入力してください");
const QString mInUse = QStringLiteral("このユーザー名か、ほたる君には見分けのつかない別のユーザー名が、\nすでに使用されています");
const QString mExisting = QStringLiteral("既存のユーザー名でログオンしますか");
const QString mWrong = QStringLiteral("パスワードが間違っています");
// The question names the user.
QString mNewName(const QString& name)
{
    // The name stands in the middle of the sentence, so verifyBoxKinds can match only the fixed
    // words before it.
    return QStringLiteral("新規のユーザー名「%1」でログオンしますか？").arg(name);
}
const QString mNewHanako = mNewName(QStringLiteral("hanako"));
// A name that differs from a registered one only in letter case or width.
QString mLookAlike(const QString& name, const QString& existing)
{
    // The two names go in with one arg() call, which replaces both places of %1 and of %2 in a
    // single pass. With chained calls, a name that itself contained "%2" would be filled in a
    // second time.
    return QStringLiteral("「%1」は、すでに登録されている「%2」と、大文字と小文字や全角と半角がちがうだけの名前です。"
                          "「%1」で新しく登録すると、「%2」の成績とは別になります。新しく登録しますか？")
        .arg(name, existing);
}
const QString mBad = QStringLiteral("パスワードに不正な文字が使われています");
const QString mShort = QStringLiteral("パスワードは 4 文字以上にしてください");
const QString mNewShort = QStringLiteral("新パスワードは 4 文字以上にしてください");
const QString mCur = QStringLiteral("現パスワードを入力してください");
const QString mNew = QStringLiteral("新パスワードを入力してください");
const QString mRe = QStringLiteral("新パスワードを再入力してください");
const QString mCurWrong = QStringLiteral("現パスワードが間違っています");
const QString mNewBad = QStringLiteral("新パスワードに不正な文字が使われています");
const QString mSame = QStringLiteral("現パスワードと新パスワードが同じです");
const QString mReWrong = QStringLiteral("新パスワードの再入力が間違っています");
const QString mTooLong =
    QStringLiteral("ユーザー名が長すぎて、ファイルの名前にできません。短いユーザー名にしてください");

// The current directory, for a test, is a fresh folder with an empty
// "user" folder: the default user folder "./user/" of a registration.
class InFreshFolder {
public:
    // The old directory is read in the initialiser list, before the body moves away from it.
    InFreshFolder() : m_old(QDir::currentPath())
    {
        // Registration uses the relative path "./user/", so moving the current directory is what
        // keeps its files inside the temporary folder.
        QDir::setCurrent(m_dir.path());
        QDir().mkdir(QStringLiteral("user"));
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary folder by the time QTemporaryDir deletes it.
    ~InFreshFolder() { QDir::setCurrent(m_old); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// Returns the permission bits, or 0 when the path can't be read, which no expected mode here
// equals. lstat looks at a link itself and not at its target.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    // The mask 07777 drops the file type and keeps the setuid, setgid and sticky bits, so an
    // unexpected one of those would fail a comparison too.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The kind and buttons each text must be shown with.
void verifyBoxKinds(const ScriptedMessageBoxes& boxes)
{
    for (const auto& s : boxes.shown) {
        // Only the in-use question that DecideLogon asks is a warning with two buttons.
        // RegisterNewUser shows the same text as an error, so its boxes must not be passed through
        // here.
        if (s.text == mFolder || s.text == mInUse) {
            QCOMPARE(s.kind, MsgKind::Warning);
            QCOMPARE(s.buttons, MsgButtons::OkCancel);
        } else if (s.text == mExisting || s.text.startsWith(QStringLiteral("新規のユーザー名「"))) {
            QCOMPARE(s.kind, MsgKind::Confirmation);
            QCOMPARE(s.buttons, MsgButtons::YesNo);
        } else if (s.text.contains(QStringLiteral("大文字と小文字や全角と半角"))) {
            // The look-alike text begins with the user's own name, so a fixed piece from its
            // middle identifies it.
            QCOMPARE(s.kind, MsgKind::Warning);
            QCOMPARE(s.buttons, MsgButtons::OkCancel);
        } else {
            // A text not matched above must be a plain notice with one button, so a new question
            // needs its own branch here.
            QCOMPARE(s.kind, MsgKind::Plain);
            QCOMPARE(s.buttons, MsgButtons::Ok);
        }
    }
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. The slots share one temporary folder, so a user file
// that a slot creates there is still present for the later ones unless the slot removes it.
class TstLogonDecision : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both folder paths end in a slash, like the default "./user/" that registration sets.
    QString m_userDir;
    QString m_missingDir;

private slots:
    void initTestCase()
    {
        // The program's globals are reset first, because the settings made below would otherwise
        // be lost again.
        ResetProgramState();
        SetProgramFolderForTesting(m_dir.path());
        m_userDir = m_dir.filePath("user/");
        QVERIFY(QDir().mkpath(m_userDir));
        // The path must be set before the users are created, since their files go into the folder
        // it names.
        Settings.UserPath = m_userDir;
        CreateUserFile("taro", "right1");
        // CreateUserFile takes this one-character password without complaint: the minimum length
        // is a rule of the Decide functions, not of the file.
        CreateUserFile("kai", "a"); // registered before a password had to be long
    }

    // Runs before every data row as well as before every plain slot, so a row that points the path
    // at the missing folder doesn't affect the next one.
    void init()
    {
        Settings.UserPath = m_userDir;
        // A new random name is needed each time, because a row that answers Ok creates the folder
        // and it would no longer be missing for the row after it.
        m_missingDir = m_dir.filePath(QStringLiteral("none%1/").arg(QRandomGenerator::global()->generate()));
        ClearLogon();
    }

    // Each row gives the dialog's state, the answers in the order they are used, and the expected
    // result. Only boxes with a choice use up an answer: the first row shows two boxes, but the
    // second has just an Ok button, so one Cancel is enough.
    void decideLogon_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("newUser");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<LogonAction>("action");
        QTest::addColumn<Boxes>("emptied");
        QTest::addColumn<LogonBox>("focus");
        const auto Stay = LogonAction::Stay, Existing = LogonAction::LogOnExisting,
                   Register = LogonAction::RegisterNew;

        // Refusing to create the folder ends the decision before the name or password is looked
        // at: nothing is emptied and no box gets the focus.
        QTest::newRow("folder missing, Cancel")
            << false << "taro" << "right1" << false << Answers{Cancel}
            << QStringList{mFolder, mMakeFolder} << Stay << Boxes{} << NoBox;
        // Ok creates the folder and the checks carry on, so the empty name is reported in the same
        // call.
        QTest::newRow("folder check before the empty boxes")
            << false << "" << "" << false << Answers{Ok} << QStringList{mFolder, mName} << Stay
            << Boxes{} << Name;
        QTest::newRow("both empty: only the name")
            << true << "" << "" << false << Answers{} << QStringList{mName} << Stay << Boxes{} << Name;
        // The box for a new user is ticked and taro exists, yet there is no in-use warning: empty
        // boxes are reported before the name is looked up.
        QTest::newRow("empty password") << true << "taro" << "" << true << Answers{}
                                        << QStringList{mPw} << Stay << Boxes{} << Pw;
        QTest::newRow("existing, right password")
            << true << "taro" << "right1" << false << Answers{} << QStringList{} << Existing
            << Boxes{} << NoBox;
        // The name is kept, as only the password has to be typed again.
        QTest::newRow("existing, wrong password empties only it")
            << true << "taro" << "wrong1" << false << Answers{} << QStringList{mWrong} << Stay
            << Boxes{Pw} << Pw;
        QTest::newRow("existing, password in other case")
            << true << "taro" << "RIGHT1" << false << Answers{} << QStringList{mWrong} << Stay
            << Boxes{Pw} << Pw;
        QTest::newRow("existing ticked: warning, confirmation, logon")
            << true << "taro" << "right1" << true << Answers{Ok, Yes}
            << QStringList{mInUse, mExisting} << Existing << Boxes{} << NoBox;
        // Turning down the name empties both boxes, since the password belonged to that name.
        QTest::newRow("existing ticked: Cancel at the warning")
            << true << "taro" << "right1" << true << Answers{Cancel} << QStringList{mInUse} << Stay
            << Boxes{Name, Pw} << Name;
        QTest::newRow("existing ticked: No at the confirmation")
            << true << "taro" << "right1" << true << Answers{Ok, No}
            << QStringList{mInUse, mExisting} << Stay << Boxes{Name, Pw} << Name;
        // Closing a Yes/No box is not the same as No: the boxes keep their contents and the focus
        // stays where it was.
        QTest::newRow("existing ticked: confirmation dismissed changes nothing")
            << true << "taro" << "right1" << true << Answers{Ok, Dismissed}
            << QStringList{mInUse, mExisting} << Stay << Boxes{} << NoBox;
        // The password is checked only after both questions, so the wrong one is reported last and
        // the accepted name is kept.
        QTest::newRow("existing ticked: then a wrong password")
            << true << "taro" << "wrong1" << true << Answers{Ok, Yes}
            << QStringList{mInUse, mExisting, mWrong} << Stay << Boxes{Pw} << Pw;
        QTest::newRow("new ticked: registered without a question")
            << true << "hanako" << "pw12" << true << Answers{} << QStringList{} << Register << Boxes{}
            << NoBox;
        // With the box unticked, an unknown name may be a typing error, so the user is asked
        // before it is registered.
        QTest::newRow("new unticked: Yes registers")
            << true << "hanako" << "pw12" << false << Answers{Yes} << QStringList{mNewHanako} << Register
            << Boxes{} << NoBox;
        QTest::newRow("new unticked: No empties name and password")
            << true << "hanako" << "pw12" << false << Answers{No} << QStringList{mNewHanako} << Stay
            << Boxes{Name, Pw} << Name;
        QTest::newRow("new unticked: dismissed changes nothing")
            << true << "hanako" << "pw12" << false << Answers{Dismissed} << QStringList{mNewHanako}
            << Stay << Boxes{} << NoBox;
        // A new password has four characters at least.
        QTest::newRow("new with three characters keeps the name")
            << true << "hanako" << "pw1" << true << Answers{} << QStringList{mShort} << Stay << Boxes{Pw} << Pw;
        // The question about the new name comes before the length check: Yes is answered first,
        // and only then is the short password refused.
        QTest::newRow("new with one letter")
            << true << "hanako" << "a" << false << Answers{Yes} << QStringList{mNewHanako, mShort} << Stay
            << Boxes{Pw} << Pw;
        // The minimum length applies to new passwords only. Checking it before the name is looked
        // up would lock out users like kai.
        QTest::newRow("existing with a password set before the rule logs on")
            << true << "kai" << "a" << false << Answers{} << QStringList{} << Existing << Boxes{} << NoBox;
        QTest::newRow("new with a bad password keeps the name")
            << true << "hanako" << "pw 1" << true << Answers{} << QStringList{mBad} << Stay
            << Boxes{Pw} << Pw;
        // This password has only two characters, but the bad characters are reported and not the
        // length, so the character check runs first.
        QTest::newRow("new unticked, bad password after Yes")
            << true << "hanako" << QStringLiteral("ぱす") << false << Answers{Yes}
            << QStringList{mNewHanako, mBad} << Stay << Boxes{Pw} << Pw;
        // Another letter case or width names another file: a new user, but
        // the learner is warned, both names shown, instead of the question.
        QTest::newRow("existing name in other case: warned, OK registers")
            << true << "Taro" << "right1" << false << Answers{Ok} << QStringList{mLookAlike("Taro", "taro")}
            << Register << Boxes{} << NoBox;
        // The file name is made from the low 8 bits of each character: the wide ｔ is U+FF54 and
        // gives 54, while t gives 74. The name therefore leads to another file than taro's, and
        // the look-alike warning appears instead of the in-use one.
        QTest::newRow("existing name in full width: warned, Cancel empties name and password")
            << true << QStringLiteral("ｔａｒｏ") << "right1" << true << Answers{Cancel}
            << QStringList{mLookAlike(QStringLiteral("ｔａｒｏ"), "taro")} << Stay << Boxes{Name, Pw} << Name;
        // This box has Ok and Cancel, and closing it counts as Cancel, so both boxes are emptied.
        // Closing a Yes/No question changes nothing.
        QTest::newRow("look-alike warning dismissed is Cancel")
            << true << "TARO" << "right1" << false << Answers{Dismissed}
            << QStringList{mLookAlike("TARO", "taro")} << Stay << Boxes{Name, Pw} << Name;
        QTest::newRow("look-alike, then a bad password")
            << true << "Taro" << "pw 1" << true << Answers{Ok} << QStringList{mLookAlike("Taro", "taro"), mBad}
            << Stay << Boxes{Pw} << Pw;
        QTest::newRow("a name that only starts alike is no look-alike")
            << true << "taro2" << "pw12" << false << Answers{Yes} << QStringList{mNewName("taro2")}
            << Register << Boxes{} << NoBox;
        // Spaces are not trimmed, so a name of two spaces does not count as empty.
        QTest::newRow("name of spaces is a name")
            << true << "  " << "pw12" << true << Answers{} << QStringList{} << Register << Boxes{}
            << NoBox;
        QTest::newRow("Japanese name") << true << QStringLiteral("山田 太郎") << "pw12" << true
                                       << Answers{} << QStringList{} << Register << Boxes{} << NoBox;
        // The user file's name is two characters per character of the user
        // name, the settings file's the name in UTF-8; with their locks,
        // each must stay within 255 bytes.
        QTest::newRow("121 characters fit the user file's name")
            << true << QString(121, u'a') << "pw12" << true << Answers{} << QStringList{} << Register
            << Boxes{} << NoBox;
        QTest::newRow("122 characters are refused, the name kept")
            << true << QString(122, u'a') << "pw12" << true << Answers{} << QStringList{mTooLong} << Stay
            << Boxes{} << Name;
        // A kanji takes two characters in the user file's name but three bytes in UTF-8, so here
        // the settings file sets the limit: 77 give 231 bytes and 78 give 234. The rest of that
        // name, with its lock, must therefore take 22 to 24 bytes.
        QTest::newRow("77 kanji fit the settings file's name")
            << true << QString(77, QChar(0x6F22)) << "pw12" << true << Answers{} << QStringList{} << Register
            << Boxes{} << NoBox;
        // The length is checked after the question, so Yes is used up before the name is refused.
        // The name stays in its box to be shortened.
        QTest::newRow("78 kanji are refused")
            << true << QString(78, QChar(0x6F22)) << "pw12" << false << Answers{Yes}
            << QStringList{mNewName(QString(78, QChar(0x6F22))), mTooLong} << Stay << Boxes{} << Name;
    }
    void decideLogon()
    {
        QFETCH(bool, folderExists);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, newUser);
        QFETCH(Answers, answers);
        QFETCH(QStringList, messages);
        QFETCH(LogonAction, action);
        QFETCH(Boxes, emptied);
        QFETCH(LogonBox, focus);
        if (!folderExists)
            Settings.UserPath = m_missingDir;
        // The answers are queued before the call, because DecideLogon asks its questions while it
        // runs and returns only when it has decided.
        ScriptedMessageBoxes boxes;
        for (MsgAnswer a : answers)
            boxes.answer(a);

        const LogonDecision d = DecideLogon(name, password, newUser);
        // The texts are compared first: a missing, additional or reordered box shows best which
        // check went wrong.
        QCOMPARE(boxes.texts(), messages);
        verifyBoxKinds(boxes);
        // An answer left over means that a question expected by the row was not asked.
        QVERIFY(boxes.answers.isEmpty());
        QCOMPARE(d.action, action);
        QCOMPARE(d.boxesToEmpty, emptied);
        QCOMPARE(d.focus, focus);
        // Deciding logs nobody on and writes no file.
        QVERIFY(LogonUserName.isEmpty());
        QVERIFY(!QFileInfo::exists(UserFilePath("hanako")));
        // The folder may exist afterwards only if the user agreed to create it. value(0) gives a
        // default answer for an empty list, where at(0) would not be allowed.
        if (!folderExists)
            QCOMPARE(QDir(m_missingDir).exists(), answers.value(0) == Ok);
    }

    // A new user's password the second time: both filled, valid, the same.
    void decideRegistration_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reinput");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<LogonAction>("action");
        QTest::addColumn<Boxes>("emptied");
        QTest::addColumn<LogonBox>("focus");
        // These texts belong to registration alone. verifyBoxKinds is not called in this test, so
        // only their wording and order are checked.
        const QString again = QStringLiteral("確認のため、同じパスワードを「再入力」にもう一度入れてください");
        const QString differs = QStringLiteral("２回入れたパスワードがちがいます。パスワードを２回とも入れなおしてください");
        QTest::newRow("the same") << "pass1" << "pass1" << QStringList{} << LogonAction::RegisterNew << Boxes{} << NoBox;
        // Nobody can tell which of the two entries has the typo, so both are emptied and typing
        // starts again at the first.
        QTest::newRow("a typo") << "pass1" << "pass2" << QStringList{differs} << LogonAction::Stay << Boxes{Pw, Re}
                                << Pw;
        QTest::newRow("other case") << "pass1" << "PASS1" << QStringList{differs} << LogonAction::Stay
                                    << Boxes{Pw, Re} << Pw;
        // A box left empty is not a mistake in the other one, so the first password is kept and
        // only the focus moves.
        QTest::newRow("the second left empty") << "pass1" << "" << QStringList{again} << LogonAction::Stay
                                               << Boxes{} << Re;
        QTest::newRow("the first emptied") << "" << "pass1" << QStringList{mPw} << LogonAction::Stay << Boxes{}
                                           << Pw;
        // The entries agree, so this row shows that matching alone is not enough: the password is
        // still checked for characters that are not allowed.
        QTest::newRow("both the same, not valid") << "pa ss" << "pa ss"
                                                  << QStringList{"パスワードに不正な文字が使われています"}
                                                  << LogonAction::Stay << Boxes{Pw, Re} << Pw;
    }
    void decideRegistration()
    {
        QFETCH(QString, password);
        QFETCH(QString, reinput);
        QFETCH(QStringList, messages);
        QFETCH(LogonAction, action);
        QFETCH(Boxes, emptied);
        QFETCH(LogonBox, focus);
        ScriptedMessageBoxes boxes;
        const LogonDecision d = DecideRegistration(password, reinput);
        QCOMPARE(boxes.texts(), messages);
        QCOMPARE(d.action, action);
        QCOMPARE(d.boxesToEmpty, emptied);
        QCOMPARE(d.focus, focus);
    }

    // The rows fix the order of the checks: the folder, then empty boxes from top to bottom, then
    // the current password, and only then the new one. Several rows contain two mistakes and
    // expect only the earlier one to be reported.
    void decidePasswordChange_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("reinput");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<LogonAction>("action");
        QTest::addColumn<Boxes>("emptied");
        QTest::addColumn<LogonBox>("focus");
        const auto Stay = LogonAction::Stay;

        // Without a folder there is no password to change, so the dialog closes, while the logon
        // dialog stays open in the same case.
        QTest::newRow("folder missing, Cancel closes")
            << false << "right1" << "new1" << "new1" << QStringList{mFolder, mMakeFolder}
            << LogonAction::Close << Boxes{} << NoBox;
        QTest::newRow("all empty: the current password first")
            << true << "" << "" << "" << QStringList{mCur} << Stay << Boxes{} << Pw;
        QTest::newRow("new empty") << true << "right1" << "" << "x" << QStringList{mNew} << Stay
                                   << Boxes{} << New;
        QTest::newRow("re-input empty") << true << "right1" << "new1" << "" << QStringList{mRe}
                                        << Stay << Boxes{} << Re;
        // All three entries are the same wrong password. Reporting that new and current are equal
        // would hint that the current one was right, so the wrong current password comes first and
        // everything is emptied.
        QTest::newRow("wrong current checked before new equals current")
            << true << "wrong1" << "wrong1" << "wrong1" << QStringList{mCurWrong} << Stay
            << Boxes{Pw, New, Re} << Pw;
        QTest::newRow("bad character reported before a differing re-input")
            << true << "right1" << "new 1" << "other" << QStringList{mNewBad} << Stay
            << Boxes{New, Re} << New;
        QTest::newRow("a new one of three characters") << true << "right1" << "new" << "new"
                                                       << QStringList{mNewShort} << Stay << Boxes{New, Re} << New;
        QTest::newRow("same as current") << true << "right1" << "right1" << "right1"
                                         << QStringList{mSame} << Stay << Boxes{New, Re} << New;
        // Only the re-input is emptied, because the new password itself has passed its checks.
        QTest::newRow("re-input differs") << true << "right1" << "new1" << "new2"
                                          << QStringList{mReWrong} << Stay << Boxes{Re} << Re;
        QTest::newRow("all good") << true << "right1" << "new1" << "new1" << QStringList{}
                                  << LogonAction::ChangePassword << Boxes{} << NoBox;
        // Passwords are compared with their letter case, so RIGHT1 is a real change from right1.
        QTest::newRow("other case is another password")
            << true << "right1" << "RIGHT1" << "RIGHT1" << QStringList{}
            << LogonAction::ChangePassword << Boxes{} << NoBox;
    }
    void decidePasswordChange()
    {
        QFETCH(bool, folderExists);
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, reinput);
        QFETCH(QStringList, messages);
        QFETCH(LogonAction, action);
        QFETCH(Boxes, emptied);
        QFETCH(LogonBox, focus);
        if (!folderExists)
            Settings.UserPath = m_missingDir;
        ScriptedMessageBoxes boxes;
        // Only the row with the missing folder asks a question. The other rows leave this answer
        // unused, so the test does not check that the queue is empty.
        boxes.answer(Cancel);

        const LogonDecision d = DecidePasswordChange("taro", current, newPassword, reinput);
        QCOMPARE(boxes.texts(), messages);
        verifyBoxKinds(boxes);
        QCOMPARE(d.action, action);
        QCOMPARE(d.boxesToEmpty, emptied);
        QCOMPARE(d.focus, focus);
        // The row with the missing folder has moved the path away, and CheckPassword would look
        // for taro there.
        Settings.UserPath = m_userDir;
        // Deciding never changes the file.
        QVERIFY(CheckPassword("taro", "right1"));
    }

    // A file that can't be read as a user file is not treated as a wrong password: both functions
    // let the AppError through and show no box, so the caller has to catch it.
    void damagedFileReachesTheCaller()
    {
        QFile f(UserFilePath("broken"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("XYZ\r\n");
        // Closing writes out the buffered bytes, so the functions below read the full content.
        f.close();
        ScriptedMessageBoxes boxes;
        QVERIFY_THROWS_EXCEPTION(AppError, DecideLogon("broken", "pw", false));
        QVERIFY_THROWS_EXCEPTION(AppError, DecidePasswordChange("broken", "pw", "pw2", "pw2"));
        QVERIFY(boxes.shown.isEmpty());
    }

    void logOnExistingReadsTheSettings()
    {
        QFile ini(IniFilePath("taro"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // 25 differs from the default of 10, so it can only have come from this file. UserPath
        // repeats the folder already in use, so loading the settings does not move the user files.
        ini.write("[IniFile]\r\nLoadIniFile=1\r\n\r\n[Option]\r\nMondaiKazu=25\r\n\r\n"
                  "[Path]\r\nUserPath=" + m_userDir.toUtf8() + "\r\n");
        ini.close();
        LogOnExistingUser("taro", "right1");
        QCOMPARE(LogonUserName, "taro");
        QCOMPARE(LogonPassword, "right1");
        QCOMPARE(Settings.MondaiKazu, 25);
        QVERIFY(Settings.LoadIniFile);
        // Removed so that these settings are not there for a later slot.
        QVERIFY(ini.remove());
    }

    // Registration puts the settings to their defaults, so the file goes to
    // the default folder "./user/" below the current directory.
    void registerNewUser()
    {
        QTemporaryDir cwd;
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        QVERIFY(QDir().mkdir("user"));
        // Set away from the default, so that the 10 expected below proves that registering resets
        // the settings.
        Settings.MondaiKazu = 25;
        ScriptedMessageBoxes boxes;

        // Three characters are enough here: RegisterNewUser does not repeat the length check, so a
        // caller must have had the password accepted by a Decide function before.
        QVERIFY(RegisterNewUser("hanako", "pw1"));
        QCOMPARE(LogonUserName, "hanako");
        QCOMPARE(LogonPassword, "pw1");
        QCOMPARE(Settings.MondaiKazu, 10);
        QCOMPARE(Settings.UserPath, "./user/");
        QVERIFY(QFileInfo::exists(cwd.filePath("user/" + MakeUserFileName("hanako") + ".snb")));
        QVERIFY(CheckPassword("hanako", "pw1"));
        QVERIFY(boxes.shown.isEmpty());

        // The name is taken in the default folder: nobody is logged on, the
        // error is shown, the dialog stays open.
        ClearLogon();
        // hanako has no file in this folder. The refusal below can therefore only come from
        // registration going back to the default folder before it creates the file.
        Settings.UserPath = m_userDir;
        QVERIFY(!RegisterNewUser("hanako", "other"));
        QVERIFY(LogonUserName.isEmpty());
        QVERIFY(LogonPassword.isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, MsgKind::Error);
        QCOMPARE(boxes.shown[0].text, mInUse);
        // The first registration's file is untouched: the old password still matches, not "other".
        QVERIFY(CheckPassword("hanako", "pw1"));

        // Any other failure (no default folder): shown with its reason, and
        // nobody is logged on, who could never keep a result.
        QVERIFY(QDir("user").removeRecursively());
        QVERIFY(!RegisterNewUser("jiro", "pw2"));
        QVERIFY(LogonUserName.isEmpty());
        QVERIFY(LogonPassword.isEmpty());
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[1].kind, MsgKind::Error);
        QVERIFY2(boxes.shown[1].text.contains(QStringLiteral("フォルダが見つかりません")),
                 qPrintable(boxes.shown[1].text));
        // The box can be seen by others near the screen, so the reason must not contain the
        // password.
        QVERIFY(!boxes.shown[1].text.contains("pw2"));
        QVERIFY(QDir::setCurrent(oldCwd));
    }

    // Two copies register one new name at once: both found no file, one
    // creates it, the other is told the name is taken and logs nobody on.
    void registrationRaceLoserIsToldTheNameIsTaken()
    {
        InFreshFolder cwd;
        ScriptedMessageBoxes boxes;
        // The decision finds no file and answers RegisterNew, but it reserves nothing. Between
        // this call and RegisterNewUser the name can still be taken.
        QCOMPARE(DecideLogon("saburo", "mine1", true).action, LogonAction::RegisterNew);
        // The other copy's file must lie in the default folder, as that is where RegisterNewUser
        // is going to create its own.
        Settings.UserPath = "./user/";
        CreateUserFile("saburo", "theirs1"); // the other copy, in between
        const QByteArray theirs = [] {
            QFile f(UserFilePath("saburo"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QVERIFY(!RegisterNewUser("saburo", "mine1"));
        QVERIFY(LogonUserName.isEmpty());
        QCOMPARE(boxes.texts(), QStringList{mInUse});
        QFile f(UserFilePath("saburo"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Comparing all bytes also catches a file that was rewritten with the same password.
        QCOMPARE(f.readAll(), theirs);
        QVERIFY(CheckPassword("saburo", "theirs1"));
    }

    // 山田 and 乱田 name one file (the file name keeps the low 8 bits of each
    // character): the second learner to register is told that their name,
    // or one the program cannot tell from it, is in use, which is true
    // whichever of the two registered first; the file stays as it was.
    void nameThatNamesAnotherLearnersFile()
    {
        // 山 is U+5C71 and 乱 is U+4E71, so both keep 71, and 田 is the same in the two names. The
        // file names are therefore equal.
        const QString yamada = QStringLiteral("山田"), randa = QStringLiteral("乱田");
        QCOMPARE(MakeUserFileName(randa), MakeUserFileName(yamada));
        CreateUserFile(yamada, "yama1");
        ScriptedMessageBoxes boxes;
        boxes.answer(Cancel);
        // The name is new to this learner, but its file exists, so the ticked box leads to the
        // in-use warning and Cancel keeps the dialog open.
        const LogonDecision d = DecideLogon(randa, "randa1", true);
        QCOMPARE(boxes.texts(), QStringList{mInUse});
        QCOMPARE(d.action, LogonAction::Stay);
        QVERIFY(CheckPassword(yamada, "yama1"));
        // Removed because the folder is shared with the slots that follow.
        QVERIFY(QFile::remove(UserFilePath(yamada)));
    }

    // The teacher's new password left beside a learner's file: the
    // learner's next logon with it writes it into the user file, and then
    // it no longer applies; one not written by the folder's owner (or root)
    // never does.
    void teachersNewPasswordLeftBeside()
    {
        CreateUserFile("mio", "mio1");
        WriteResetRequest("mio", "fresh7");
        QVERIFY(CheckPassword("mio", "mio1")); // nothing changed yet
        QVERIFY(ResetRequestMatches("mio", "fresh7"));
        QVERIFY(!ResetRequestMatches("mio", "fresh8"));
        ScriptedMessageBoxes boxes;
        // Here the decision itself writes: a matching request replaces the password in the user
        // file before LogOnExisting is returned, as the next two checks show.
        QCOMPARE(DecideLogon("mio", "fresh7", false).action, LogonAction::LogOnExisting);
        QVERIFY(CheckPassword("mio", "fresh7"));
        QVERIFY(!CheckPassword("mio", "mio1"));
        QVERIFY(!ResetRequestMatches("mio", "fresh7")); // stale: the password line has changed
        QVERIFY(boxes.texts().isEmpty());
        // The learner's own change must not bring the old request back to life, so the teacher's
        // password is now simply wrong.
        ApplyPasswordChange("mio", "mine2");
        QCOMPARE(DecideLogon("mio", "fresh7", false).action, LogonAction::Stay);
        QCOMPARE(boxes.texts(), QStringList{mWrong});

        // One that another account wrote is none.
        WriteResetRequest("mio", "fresh9");
        QVERIFY(ResetRequestMatches("mio", "fresh9"));
        // QSKIP leaves the slot at this point. Without root the ownership part does not run, but
        // the checks above have already been made.
        if (::geteuid() != 0)
            QSKIP("only root can give the request another owner");
        QCOMPARE(::chown(QFile::encodeName(ResetRequestPath("mio")).constData(), 65534, 65534), 0);
        QVERIFY(!ResetRequestMatches("mio", "fresh9"));
        QCOMPARE(DecideLogon("mio", "fresh9", false).action, LogonAction::Stay);
        // A request that is turned down must leave the learner's password as it was.
        QVERIFY(CheckPassword("mio", "mine2"));
    }

    // In a shared folder anyone may plant a link named as the file of a user
    // not yet registered: registering never creates the file at its target.
    void registrationNeverWritesThroughAPlantedLink()
    {
        InFreshFolder cwd;
        Settings.UserPath = "./user/";
        const QString planted = UserFilePath("shiro");
        const QString target = cwd.filePath("elsewhere.snb");
        // The first argument is the target and the second is the link. The target does not exist,
        // so the link points to nothing.
        QVERIFY(QFile::link(target, planted));
        ScriptedMessageBoxes boxes;
        // A link that points to nothing does not count as a user file, so the decision allows the
        // registration. Refusing the link is left to the step that creates the file.
        QCOMPARE(DecideLogon("shiro", "pw12", true).action, LogonAction::RegisterNew);
        QVERIFY(!RegisterNewUser("shiro", "pw12"));
        QVERIFY(LogonUserName.isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("シンボリックリンク")), qPrintable(boxes.shown[0].text));
        // Both sides are checked: nothing was created at the target, and the link itself was not
        // replaced by a file.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(planted).isSymLink());
    }

    // A learner's files are readable by their owner only when the program
    // makes them; what already exists keeps its mode.
    void privateModes()
    {
        Settings.UserPath = m_missingDir;
        ScriptedMessageBoxes boxes;
        boxes.answer(Ok); // make the folder
        QCOMPARE(DecideLogon("goro", "pw12", true).action, LogonAction::RegisterNew);
        // Only the owner may enter a folder that the program creates.
        QCOMPARE(modeOf(m_missingDir), mode_t(0700));
        CreateUserFile("goro", "pw1");
        QCOMPARE(modeOf(UserFilePath("goro")), mode_t(0600));
        // Saving a result changes the file's content, and the mode is checked again because
        // rewriting a file could give it a new one.
        QCOMPARE(AddSeiseki("goro", 1, 2, "-", "3"), AddSeisekiOutcome::Saved);
        QCOMPARE(modeOf(UserFilePath("goro")), mode_t(0600));
        // Adds group reading, which makes 0600 into 0640. The two changes below must keep that
        // choice and not go back to the mode of a new file.
        QVERIFY(QFile::setPermissions(UserFilePath("goro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        ChangePassword("goro", "pw2");
        DeleteSeiseki("goro");
        QCOMPARE(modeOf(UserFilePath("goro")), mode_t(0640));
    }

    void applyPasswordChange()
    {
        Settings.UserPath = m_userDir;
        CreateUserFile("saburo", "old1");
        // The logon is set by hand, since ApplyPasswordChange has to update LogonPassword along
        // with the file.
        LogonUserName = "saburo";
        LogonPassword = "old1";
        ApplyPasswordChange("saburo", "new1");
        QCOMPARE(LogonPassword, "new1");
        QVERIFY(CheckPassword("saburo", "new1"));
        QVERIFY(!CheckPassword("saburo", "old1"));

        // A failed change leaves LogonPassword as the file still has it.
        QVERIFY(QFile::remove(UserFilePath("saburo")));
        QVERIFY_THROWS_EXCEPTION(AppError, ApplyPasswordChange("saburo", "new2"));
        QCOMPARE(LogonPassword, "new1");
    }
};

QTEST_GUILESS_MAIN(TstLogonDecision)
#include "tst_logondecision.moc"
