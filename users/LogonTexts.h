// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text the logon dialog shows, its own and those of its decisions
// (LogonDecision), in one place.
namespace LogonText {
// The dialog.
inline const QString UserName = QStringLiteral("ユーザー名");
inline const QString PasswordLogon = QStringLiteral("パスワード");
inline const QString PasswordCurrent = QStringLiteral("現パスワード");
inline const QString NewUser = QStringLiteral("初めてのユーザー名でログオン");
inline const QString Notice = QStringLiteral("キャンセルしても使用できますが、成績を残せません");
inline const QString NewPassword = QStringLiteral("新パスワード");
inline const QString NewPasswordReinput = QStringLiteral("再入力");
inline const QString BtnOkLogon = QStringLiteral("OK");
inline const QString BtnOkChange = QStringLiteral("変更");
inline const QString BtnCancel = QStringLiteral("キャンセル");
// Read out for the check box and the buttons besides their captions; the
// boxes are named by their labels.
inline const QString NewUserDescription = QStringLiteral("入力したユーザー名で新しく登録してログオンします。");
inline const QString CancelDescription = QStringLiteral("ログオンせずにゲストとして使います。成績は残りません。");

// The decisions, in the order their steps can show them.
inline const QString NoUserFolder =
    QStringLiteral("ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？");
inline const QString MakeUserFolder = QStringLiteral("ログオンするためにはユーザーデータのフォルダを作成してください");
inline const QString EnterUserName = QStringLiteral("ユーザー名を入力してください");
inline const QString EnterPassword = QStringLiteral("パスワードを入力してください");
// The user file's name keeps only part of each character of the user name
// (山田 and 乱田 name one file), and nothing in the file tells which of
// such names it was made for: the text says both.
inline const QString NameInUse = QStringLiteral("このユーザー名か、ほたる君には見分けのつかない別のユーザー名が、\nすでに使用されています");
inline const QString LogOnExisting = QStringLiteral("既存のユーザー名でログオンしますか");
inline const QString WrongPassword = QStringLiteral("パスワードが間違っています");
// Names the user, so that a name typed wrongly is seen before it becomes a
// new learner.
inline const QString LogOnNew = QStringLiteral("新規のユーザー名「%1」でログオンしますか？");
// A name that differs from a registered one only in letter case or width
// would split one learner's results in two.
inline const QString LookAlike = QStringLiteral(
    "「%1」は、すでに登録されている「%2」と、大文字と小文字や全角と半角がちがうだけの名前です。"
    "「%1」で新しく登録すると、「%2」の成績とは別になります。新しく登録しますか？");
inline const QString NameSeparator = QStringLiteral("」「");
inline const QString BadPassword = QStringLiteral("パスワードに不正な文字が使われています");
inline const QString ShortPassword = QStringLiteral("パスワードは %1 文字以上にしてください");
inline const QString NameTooLong =
    QStringLiteral("ユーザー名が長すぎて、ファイルの名前にできません。短いユーザー名にしてください");
// Registration: the new password a second time.
inline const QString ReinputNew = QStringLiteral("確認のため、同じパスワードを「再入力」にもう一度入れてください");
inline const QString ReinputDiffers =
    QStringLiteral("２回入れたパスワードがちがいます。パスワードを２回とも入れなおしてください");
inline const QString EnterCurrent = QStringLiteral("現パスワードを入力してください");
inline const QString EnterNew = QStringLiteral("新パスワードを入力してください");
inline const QString EnterReinput = QStringLiteral("新パスワードを再入力してください");
inline const QString WrongCurrent = QStringLiteral("現パスワードが間違っています");
inline const QString BadNew = QStringLiteral("新パスワードに不正な文字が使われています");
inline const QString ShortNew = QStringLiteral("新パスワードは %1 文字以上にしてください");
// After a logon with a password shorter than a new one may be.
inline const QString ChangeShortPassword = QStringLiteral(
    "パスワードが短いので、ほかの人にあてられてしまうかもしれません。\n"
    "%1 文字以上の新しいパスワードに変えてください。");
// After a logon with a password the teacher gave for one time only.
inline const QString ChangeOneTimePassword =
    QStringLiteral("このパスワードは、先生がくれた一回だけのものです。\n自分だけの新しいパスワードに変えてください。");
inline const QString SamePassword = QStringLiteral("現パスワードと新パスワードが同じです");
inline const QString WrongReinput = QStringLiteral("新パスワードの再入力が間違っています");
} // namespace LogonText
