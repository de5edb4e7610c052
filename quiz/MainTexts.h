// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Look.h"
#include "common/Version.h"
#include <QString>

// Every text the main window shows, the run of a set's included, in one place.
namespace MainText {
inline const QString CaptionGuest = WindowTitle::Main + QStringLiteral("     ようこそ ゲスト さん");
inline const QString CaptionUser = WindowTitle::Main + QStringLiteral("     ようこそ %1 さん");
inline const QString LevelChoice = QStringLiteral("チャレンジする級を選んでください");
// The assignments under the level buttons.
inline const QString Kadai = QStringLiteral("かだい");
inline const QString BtnKadai = QStringLiteral("かだいをする");
inline const QString Level = QStringLiteral("級");
inline const QString Busyu = QStringLiteral("部首はどれ？");
inline const QString BusyuMei = QStringLiteral("部首の名前は？");
inline const QString MondaiNo = QStringLiteral("問題");
inline const QString MondaiNoN = QStringLiteral("問題 %1");
inline const QString Sentaku = QStringLiteral("[選択]");
inline const QString Nyuryoku = QStringLiteral("[入力]");
inline const QString NyuryokuHiragana = QStringLiteral("[入力（ひらがな）]");
inline const QString Seikaiwa = QStringLiteral("[正解は]");
inline const QString Iti = QStringLiteral("位置");
inline const QString Seikai = QStringLiteral("正解");
inline const QString Machigai = QStringLiteral("間違い");
inline const QString Maru = QStringLiteral("○");
inline const QString Batsu = QStringLiteral("×");
inline const QString SeigoHalves = QStringLiteral("部首 %1　名前 %2");
inline const QString BtnNextDesign = QStringLiteral("正解をみる");
inline const QString BtnJudge = QStringLiteral("正解をみる（&N）");
inline const QString BtnNextMondai = QStringLiteral("次の問題（&N）");
inline const QString BtnRitsu = QStringLiteral("正解率（&N）");
inline const QString BtnNewSet = QStringLiteral("新たな問題（&N）");
inline const QString BtnEnd = QStringLiteral("終");
inline const QString Ritsu = QStringLiteral("正解率");
inline const QString Good = QStringLiteral("GOOD");
inline const QString Zannen = QStringLiteral("残念");
inline const QString GokakuLine = QStringLiteral("合格ラインは%1％");
inline const QString Score = QStringLiteral("%1 / %2");
// Enter with a radical picked and no name typed.
inline const QString AskName = QStringLiteral("名前も入れてね（わからないときは、もう一度 Enter）");
inline const QString BtnReview = QStringLiteral("間違えた問題をもう一度");
inline const QString Review = QStringLiteral("間違えた問題の復習です（成績には記録されません）");
inline const QString MissedKanzi = QStringLiteral("漢字");
inline const QString MissedBusyu = QStringLiteral("正しい部首");
inline const QString MissedIti = QStringLiteral("位置");
inline const QString MissedPicked = QStringLiteral("選んだ部首");
inline const QString MissedTyped = QStringLiteral("入力した名前");
inline const QString NotPicked = QStringLiteral("未選択");
inline const QString NotTyped = QStringLiteral("未入力");
inline const QString NoMondaiFile = QStringLiteral("問題データのファイルが見つかりません");
inline const QString AllAsked = QStringLiteral("問題をすべて出題しました。出題を終わります。");
inline const QString NoBusyuPicture = QStringLiteral("部首の画像が見つかりません。問題の表示を中止します。");
inline const QString NoItiPicture = QStringLiteral("部首の位置の画像が見つかりません: %1");
inline const QString BusyuPictureTooLarge =
    QStringLiteral("部首の画像が大きすぎて表示できません。問題の表示を中止します。\n%1");
inline const QString ItiPictureTooLarge = QStringLiteral("部首の位置の画像が大きすぎて表示できません: %1");
inline const QString NoBusyuEntry = QStringLiteral("正解の部首 %1 は部首ファイルにありません");
inline const QString TablesNotLoaded = QStringLiteral(
    "部首ファイルが読み込まれていないため出題できません。環境設定で部首ファイルの場所を確かめてください。");
inline const QString AskLogOff = QStringLiteral("ログオフしますか");
inline const QString AskEnd = QStringLiteral("この問題を終わりますか？（成績は記録されません）");
// The goal of the day on the level screen, and the word of praise on the
// score of the set that reached it.
inline const QString DailySets = QStringLiteral("きょうは %1 / %2 セット");
inline const QString DailyStreak = QStringLiteral("れんぞく %1日");
inline const QString DailySeparator = QStringLiteral("　");
inline const QString GoalPraise = QStringLiteral("きょうの目標をクリア！　よくがんばったね");
// The version box: the whole version.
inline const QString Version = QStringLiteral("ほたる君 ver." HOTARU_VERSION);
inline const QString MnuFile = QStringLiteral("ファイル(&F)");
// Drawing a set.
inline const QString NoMondaiInData = QStringLiteral("問題データに問題がありません");
inline const QString MondaiKazuBelowOne = QStringLiteral("出題数は1以上にしてください");
inline const QString MnuFileSeisekiOpen = QStringLiteral("成績を開く(&O)");
inline const QString MnuFileClass = QStringLiteral("クラスの成績(&C)...");
inline const QString MnuFileEnd = QStringLiteral("終了(&X)");
inline const QString MnuSetup = QStringLiteral("設定(&S)");
inline const QString MnuSetupOption = QStringLiteral("オプション(&O)");
inline const QString MnuSetupUser = QStringLiteral("ユーザー設定(&U)");
inline const QString MnuSetupEnv = QStringLiteral("環境設定(&E)");
inline const QString LogOn = QStringLiteral("ログオン(&L)");
inline const QString LogOff = QStringLiteral("ログオフ(&L)");
inline const QString MnuHelp = QStringLiteral("ヘルプ(&H)");
inline const QString MnuHelpHelp = QStringLiteral("ヘルプ(&H)");
inline const QString MnuHelpVersion = QStringLiteral("バージョン情報(&V)");

// A save waits for another seat's lock (who holds it).
inline const QString SavingWaits = QStringLiteral("ほかの席のほたる君が保存しているので、終わるのを待っています（%1）");

// What the controls are called for those who hear them read out. The
// choices are named by their place only, never by their radical.
inline const QString AccChoice = QStringLiteral("選択肢%1");
inline const QString AccChoiceDescription = QStringLiteral("この漢字の部首だと思う選択肢を選びます。");
inline const QString AccBusyuMei = QStringLiteral("部首の名前");
inline const QString AccBusyuMeiDescription = QStringLiteral("部首の名前をひらがなで入力します。");
inline const QString AccMissed = QStringLiteral("間違えた問題");
inline const QString AccMissedDescription = QStringLiteral("間違えた問題の一覧です（漢字、正しい部首、位置、選んだ部首、入力した名前）。");
inline const QString AccEndDescription = QStringLiteral("この問題を終わって、級の選択に戻ります。");
inline const QString AccScore = QStringLiteral("得点（正解した問題の数 / 出題数）：%1");
} // namespace MainText
