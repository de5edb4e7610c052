// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text of 「級の地図」, in one place: words a child reads alone, with
// no kanji above the fourth school year.
namespace LevelMapText {
// 「６級 193字のうち 120字 おぼえた」 and the same a week before.
inline const QString Count = QStringLiteral("%1 %2字のうち %3字 おぼえた");
// The same while a test day is set and still to come, when the colours
// tell what the model expects of that day.
inline const QString CountOnTestDay = QStringLiteral("%1 %2字のうち 検定日（けんていび）に おぼえていそうなのは %3字");
inline const QString WeekAgo = QStringLiteral("1週間前は %1字");
// The states, from the least known on, and how many kanji are in each.
inline const QString Unseen = QStringLiteral("まだ出ていない");
inline const QString Weak = QStringLiteral("苦手");
inline const QString Learning = QStringLiteral("練習中");
inline const QString Known = QStringLiteral("おぼえた");
inline const QString StateCount = QStringLiteral("%1 %2字");
// The marks beside the colours, for a screen or a print without colour.
inline const QString MarkWeak = QStringLiteral("×");
inline const QString MarkLearning = QStringLiteral("△");
inline const QString MarkKnown = QStringLiteral("○");

inline const QString LevelLabel = QStringLiteral("級(&L)：");
inline const QString Hint = QStringLiteral("漢字をクリックするか、やじるしキーでえらんで Enter を押（お）すと、くわしく出ます。");
inline const QString BtnPrint = QStringLiteral("印刷(&P)");
inline const QString BtnClose = QStringLiteral("とじる");
// The window of a learner the teacher looks at.
inline const QString LearnerTitle = QStringLiteral("%1 － %2");
// The page printed: 「級の地図　６級　taro（山田 太郎）」.
inline const QString PrintTitle = QStringLiteral("%1　%2　%3");
inline const QString PrintFullName = QStringLiteral("%1（%2）");
inline const QString PrintSeparator = QStringLiteral("　");

// One kanji chosen (its radical is shown as its picture).
inline const QString BusyuNames = QStringLiteral("部首の名前：%1");
inline const QString NameSeparator = QStringLiteral("、");
inline const QString Iti = QStringLiteral("位置：%1");
inline const QString State = QStringLiteral("いまは：%1");
inline const QString StateOnTestDay = QStringLiteral("検定日（けんていび）には：%1");
inline const QString LastAnswers = QStringLiteral("最近の答え");
inline const QString NoAnswers = QStringLiteral("まだ答えていません");
// 「12月16日 15:20」 and under it 「部首 ○　名前 ×」, and which radical was
// picked instead.
inline const QString Answer = QStringLiteral("%1\n　部首 %2　名前 %3");
inline const QString AnswerDate = QStringLiteral("M月d日 H:mm");
inline const QString Right = QStringLiteral("○");
inline const QString Wrong = QStringLiteral("×");
inline const QString Picked = QStringLiteral("（選んだのは %1）");
inline const QString NotPicked = QStringLiteral("（えらばなかった）");
inline const QString Review = QStringLiteral("（もう一度）");

// What the map is called for those who hear it read out.
inline const QString AccMap = QStringLiteral("級の地図の漢字");
inline const QString AccTile = QStringLiteral("%1、%2、部首 %3");
} // namespace LevelMapText
