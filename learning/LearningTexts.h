// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Look.h"
#include <QString>

// Every text of the answer history and the statistics window, in one place.
namespace LearningText {
// Messages.
inline const QString HistoryDamaged = QStringLiteral(
    "解答の履歴のファイルの一部が壊れています（読めない行が %1 行）。"
    "読める解答だけを使い、ファイルはそのまま残します。");
inline const QString HistoryUnreadable =
    QStringLiteral("解答の履歴のファイルを読み込めません。これまでの解答を使わずに続けます。");
inline const QString HistoryUnsaved = QStringLiteral(
    "解答の履歴を保存できません。保存できなかった解答は、次の問題が終わったときにもう一度保存します。");
inline const QString HistoryKept = QStringLiteral(
    "解答の履歴を保存できません。保存できなかった解答は別のファイルに取っておき、"
    "次に保存できたときに履歴に加えます。");
inline const QString HistoryLost =
    QStringLiteral("解答の履歴を保存できなかったので、%1 問分の解答を残せませんでした。");

// What a set of 「苦手を優先」 holds, shown on the question screen while it runs.
inline const QString NoteReview = QStringLiteral("復習 %1");
inline const QString NoteWeak = QStringLiteral("苦手 %1");
inline const QString NoteNew = QStringLiteral("新しい漢字 %1");
inline const QString NoteSeparator = QStringLiteral("・");

// The test day (「検定日」), on the level screen: the days left, and under it
// the share of the level the learner would answer right on that day.
inline const QString TestDayLeft = QStringLiteral("検定日（けんていび）まで あと %1日");
inline const QString TestDayToday = QStringLiteral("今日は検定日（けんていび）です");
inline const QString TestDayForecast =
    QStringLiteral("%1の漢字で その日に答えられそうなのは　今やめると %2 %　毎日 %3 回やると %4 %");

// The statistics window.
inline const QString NotInData = QStringLiteral("（データにない漢字）");
inline const QString NoIti = QStringLiteral("（位置なし）");
inline const QString AllLevels = QStringLiteral("すべての級");
inline const QString LevelLabel = QStringLiteral("級：");
inline const QString BtnExport = QStringLiteral("書き出す");
inline const QString BtnClose = QStringLiteral("閉じる");
inline const QString ExportBusyu = QStringLiteral("部首別の成績を書き出す(&B)");
inline const QString ExportConfusion = QStringLiteral("取り違えた部首を書き出す(&C)");
inline const QString ExportIti = QStringLiteral("部首の位置ごとの正解率を書き出す(&P)");
inline const QString ExportHistory = QStringLiteral("解答の履歴をすべて書き出す(&H)");
// The exported files are named after these (and the learner).
inline const QString ExportBusyuTitle = QStringLiteral("部首別の成績");
inline const QString ExportHistoryTitle = QStringLiteral("解答の履歴");
inline const QString ExportProgress = QStringLiteral("解答の履歴を書き出しています…");
inline const QString BtnStop = QStringLiteral("中止");
inline const QString ReviewsNotCounted =
    QStringLiteral("「間違えた問題をもう一度」で答えた %1 問は数に入れていません");
inline const QString ChartTitle = QStringLiteral("正解率の低い部首");
inline const QString ChartEmpty = QStringLiteral("まだ間違えた部首はありません");
inline const QString ConfusionTitle = QStringLiteral("取り違えた部首");
inline const QString ItiTitle = QStringLiteral("部首の位置ごとの正解率");
inline const QString Times = QStringLiteral("%1 回");
inline const QString Percent = QStringLiteral("%1 %");
// Beside a bar of the chart: the share, and the fully right answers of all answers.
inline const QString ChartBar = QStringLiteral("%1 %（%2/%3）");

// An assignment as the learner reads it: what, how many sets, how many are
// left, by when.
inline const QString KadaiText = QStringLiteral("%1を %2回　%3　%4まで");
inline const QString KadaiLevelBusyu = QStringLiteral("%1（%2）");
inline const QString KadaiBusyuSeparator = QStringLiteral("・");
inline const QString KadaiLeft = QStringLiteral("あと%1回");
inline const QString KadaiDone = QStringLiteral("できました");
inline const QString KadaiDue = QStringLiteral("%1月%2日");
// Told at logon.
inline const QString KadaiAtLogon = QStringLiteral("先生からの「かだい」があります。\n\n%1\n\nはじめの画面の「かだいをする」からできます。");
inline const QString KadaiLine = QStringLiteral("・%1");
// What a set drawn for an assignment holds, under its questions.
inline const QString KadaiSetNote = QStringLiteral("かだい　%1");

// Column titles of the tables (SeisekiColumns.cpp) and their CSV files.
namespace Column {
inline const QString Busyu = QStringLiteral("部首");
inline const QString BusyuNumber = QStringLiteral("部首番号");
inline const QString BusyuName = QStringLiteral("部首名");
inline const QString BusyuMoji = QStringLiteral("部首の字");
inline const QString Asked = QStringLiteral("出題数");
inline const QString AllRate = QStringLiteral("正解率");
inline const QString BusyuRate = QStringLiteral("部首の正解率");
inline const QString NameRate = QStringLiteral("部首名の正解率");
inline const QString LastAsked = QStringLiteral("最後の出題");
inline const QString Picked = QStringLiteral("選んだ部首");
inline const QString PickedNumber = QStringLiteral("選んだ部首番号");
inline const QString PickedName = QStringLiteral("選んだ部首名");
inline const QString Seikai = QStringLiteral("正しい部首");
inline const QString SeikaiNumber = QStringLiteral("正しい部首番号");
inline const QString SeikaiName = QStringLiteral("正しい部首名");
inline const QString Times = QStringLiteral("回数");
inline const QString Iti = QStringLiteral("位置");
} // namespace Column

// Column titles of the CSV file of the whole history.
inline const QString HistoryCsvColumns = QStringLiteral(
    "日時,級,漢字,正しい部首番号,正しい部首名,選んだ部首番号,選んだ部首名,部首の正誤,部首名の正誤,もう一度");
inline const QString Right = QStringLiteral("○");
inline const QString Wrong = QStringLiteral("×");
} // namespace LearningText
