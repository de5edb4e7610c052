// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text the settings dialog and the settings file's reader and writer
// show, in one place. What the dialog calls each setting's own widget (a
// check box's text, a box's label) is in that setting's row of the table
// (SettingDefs.h), beside the rest of the setting.
namespace SetupText {
// Pages and the controls that belong to no setting.
inline const QString PageOption = QStringLiteral("オプション(&O)");
inline const QString PageUser = QStringLiteral("ユーザー設定(&U)");
inline const QString PageEnv = QStringLiteral("環境設定(&E)");
inline const QString Percent = QStringLiteral("％");
// After 下級の出題頻度 in its label.
inline const QString UnderLevelHindoTail = QStringLiteral("： 当該級/下級 ＝");
inline const QString UnderLevelHindoMax = QStringLiteral("（ %1 以内 ）");
inline const QString MondaiOrderTail = QStringLiteral("番目から");
// After the box of 1日の目標.
inline const QString DailyGoalTail = QStringLiteral("セット");
inline const QString UserName = QStringLiteral("ユーザー名");
inline const QString Password = QStringLiteral("パスワード");
inline const QString BtnPasswordChange = QStringLiteral("変更...");
inline const QString FilePaths = QStringLiteral("ファイルのパス");
inline const QString BtnBrowse = QStringLiteral("...");
// The browser's filter: the folder box's name, then the files it shows.
inline const QString BrowseFilter = QStringLiteral("%1 (%2)");
inline const QString BtnReset = QStringLiteral("リセット");
inline const QString BtnOk = QStringLiteral("OK");
inline const QString BtnCancel = QStringLiteral("キャンセル");
inline const QString BtnSave = QStringLiteral("保存(&S)");
inline const QString BtnHelp = QStringLiteral("ヘルプ(&H)");

// What the controls that show no text of their own, or too little, are
// called for those who hear them read out; the other boxes are named by
// their labels.
inline const QString AccPages = QStringLiteral("設定のページ");
inline const QString AccMondaiOrder = QStringLiteral("出題を始める問題の番号");
inline const QString AccBrowse = QStringLiteral("%1のフォルダを選ぶ");
inline const QString AccPasswordChange = QStringLiteral("パスワードを変更します。");

// Refusals and questions of OK and 保存, in the order they can come.
inline const QString NumberOutOfRange = QStringLiteral("%1には %2 から %3 までの整数を入力してください");
inline const QString AskMakeFolder = QStringLiteral("%1のフォルダが存在しません。新しくフォルダを作成しますか？");
inline const QString AskLoadNextTime = QStringLiteral("次回のログオン時にこの設定を読み込みますか？");

// The settings file.
inline const QString GuestCannotSave = QStringLiteral("ゲストの設定は保存できません");
inline const QString NotOverwritten = QStringLiteral("設定ファイルを読み込めないため、上書きしませんでした: %1%2");
inline const QString NotWritable = QStringLiteral("設定ファイルに書き込めません（%1）: %2");
inline const QString NotRead = QStringLiteral("設定ファイルを読み込めないため、設定を読み込みませんでした（%1）: %2");
} // namespace SetupText
