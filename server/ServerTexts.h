// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text of the school server's parts, in one place: what a failed
// call says, and what `hotaru --init-server` and `hotaru --import-folder`
// tell whoever runs them.
namespace ServerText {

// A call that failed; %1 is the server's or the network's own words.
inline const QString Unreachable = QStringLiteral("学校のサーバーにつながりません（%1）。");
// Has no placeholder: when the time runs out there is no answer whose words could be quoted.
inline const QString TimedOut = QStringLiteral("学校のサーバーから、決まった時間のうちに返事がありません。");
inline const QString Lost = QStringLiteral("学校のサーバーとのつながりが切れました（%1）。");
// Leaves open which of the two was wrong, so the text does not tell whether the user name exists.
inline const QString WrongPassword = QStringLiteral("ユーザー名かパスワードが間違っています。");
inline const QString NotAllowed = QStringLiteral("学校のサーバーで、このそうさはできません（%1）。");
inline const QString NotSetUp =
    QStringLiteral("学校のサーバーの準備ができていません（%1）。hotaru --init-server で準備してください。");
// The reverse of NotSetUp: the server's data, whose form %1 gives, is ahead of the program, so the
// remedy is a newer program and not a run of --init-server.
inline const QString TooNew = QStringLiteral(
    "学校のサーバーのデータの形（%1）は、このほたる君より新しいものです。ほたる君を新しくしてください。");
inline const QString Rejected = QStringLiteral("学校のサーバーが受け付けませんでした（%1）。");
inline const QString NoVerifier = QStringLiteral("パスワードを送る形にできませんでした（%1）。");
inline const QString OnWindowThread =
    QStringLiteral("学校のサーバーへの問い合わせが、画面を動かすスレッドから呼ばれました。");

// The installation file.
inline const QString NoServerSection =
    QStringLiteral("インストールファイル %1 に [Server] がありません（docs/server.md）。");
// %1 is the file and %2 the reason. Filling both in one arg(a, b) call keeps a "%2" inside the
// file name from being taken for the second placeholder, as chained arg calls would.
inline const QString BadServerSection = QStringLiteral("インストールファイル %1 の [Server] が使えません: %2");

// hotaru --init-server
inline const QString InitConnecting = QStringLiteral("%1 のデータベース %2 に接続します。");
inline const QString InitCreatedDatabase = QStringLiteral("データベース %1 を作りました。");
inline const QString InitApplied = QStringLiteral("%1 を適用しました。");
inline const QString InitUpToDate = QStringLiteral("データベース %1 は新しい形です（版 %2）。");
inline const QString InitRegistrarSet = QStringLiteral("登録用のロール %1 にパスワードを設定しました。");
inline const QString InitAskRegistrar = QStringLiteral("登録用のロール %1 のパスワード: ");
inline const QString InitAskRegistrarAgain = QStringLiteral("もう一度: ");
// Promises that nothing was changed, so it is true only before the first change to the server.
inline const QString InitRegistrarMismatch = QStringLiteral("二つのパスワードがちがいます。何も変えませんでした。");
inline const QString InitNoRegistrarPassword = QStringLiteral(
    "登録用のロールのパスワードがありません。インストールファイルの [Server] RegistrationPassword に書くか、"
    "ここで入力してください。");
inline const QString AskAdminPassword = QStringLiteral("%1 のパスワード（サーバーの管理者）: ");
inline const QString Failed = QStringLiteral("できませんでした: %1");

// hotaru --import-folder
inline const QString ImportReading = QStringLiteral("%1 を読み込みます。");
inline const QString ImportNoFolder = QStringLiteral("フォルダ %1 がありません。");
// Takes the name first, then the counts of records, single answers, summarised answers and
// settings; a changed order still compiles but mislabels the numbers.
inline const QString ImportLearner = QStringLiteral("%1: 成績 %2 件、解答 %3 件、まとめた解答 %4 件、設定 %5 件");
// Names no learner and has no placeholder, so it makes sense only beside a learner's line.
inline const QString ImportNewLearner = QStringLiteral("（新しく登録）");
inline const QString ImportKnownLearner = QStringLiteral("（登録ずみ。足りないものを足しました）");
inline const QString ImportNameTaken =
    QStringLiteral("%1: この名前はサーバーで学習者でない人が使っているので、読み込みませんでした。");
inline const QString ImportUnreadable = QStringLiteral("%1: 読み込めません（%2）");
inline const QString ImportSkippedRecords = QStringLiteral("%1: 読めない成績の行 %2 行をとばしました。");
inline const QString ImportSkippedAnswers = QStringLiteral("%1: 読めない解答の行 %2 行をとばしました。");
inline const QString ImportSkippedKadai = QStringLiteral("読めないかだいの行 %1 行をとばしました。");
inline const QString ImportKadai = QStringLiteral("クラスのかだい %1 件を足しました。");
// %2 is the part of %1 that is new. %6 counts what could not be read and stands outside the
// imported totals.
inline const QString ImportSummary = QStringLiteral(
    "学習者 %1 人（新しく %2 人）、成績 %3 件、解答 %4 件、設定 %5 件を読み込みました。読み込めなかったもの: %6 件。");
inline const QString ImportPasswordsHead = QStringLiteral(
    "新しく登録した学習者の、一度だけ使うパスワードです。一人ずつ渡してください。"
    "最初のログオンで、自分のパスワードに変えてもらいます。");

} // namespace ServerText
