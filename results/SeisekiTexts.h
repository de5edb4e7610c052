// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text the results window, its graph and its prints show, in one place.
namespace SeisekiText {
inline const QString NameSuffix = QStringLiteral(" さんの成績");
inline const QString ColumnTitles = QStringLiteral("回,正解率,正解数,出題数,級の頻度,級,日付");
inline const QString RateSuffix = QStringLiteral(" %");
inline const QString AskDelete = QStringLiteral("成績データを削除しますか");
// Said under AskDelete: what データの削除 leaves alone.
inline const QString DeleteKeepsHistory = QStringLiteral("（解答の履歴と「部首別の成績」は消えません）");
// Asked after the results are deleted, on its own.
inline const QString AskDeleteHistory = QStringLiteral(
    "解答の履歴も削除しますか？\n「部首別の成績」と「苦手を優先」に使う、これまでの答えがすべて消えます。");
inline const QString GraphDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の読み込みを中止します。");
inline const QString PrintDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の印刷を中止します。");
inline const QString GraphTitleSuffix = QStringLiteral(" さんの正解率");
inline const QString PrintUserPrefix = QStringLiteral("ユーザー名：");
inline const QString PrintFullNameOpen = QStringLiteral(" ( フルネーム：");
inline const QString GraphFullNameOpen = QStringLiteral(" ( ");
inline const QString FullNameClose = QStringLiteral(" )");
inline const QString PageNumberPrefix = QStringLiteral("　　No.");
inline const QString RateUnit = QStringLiteral("[%]");
// Beside the graph's pass line.
inline const QString PassLine = QStringLiteral("合格ライン %1％");
inline const QString TableTooSmall =
    QStringLiteral("用紙の印刷できる範囲が狭すぎるため、表を1行も印刷できません。印刷を中止します。");
inline const QString GraphTooSmall =
    QStringLiteral("用紙の印刷できる範囲が狭すぎるため、グラフを1回分も印刷できません。印刷を中止します。");
inline const QString CannotBeginPrint = QStringLiteral("印刷を開始できませんでした。");
inline const QString CannotFinishPrint =
    QStringLiteral("印刷を最後まで終えられませんでした。印刷したものは残していません。");
inline const QString PrintProgressTitle = QStringLiteral("印刷");
inline const QString PrintProgress = QStringLiteral("印刷しています（%1 / %2 ページ）");
inline const QString PrintStop = QStringLiteral("中止");
// The file 書き出す suggests: the user name, then this.
inline const QString ExportTitle = QStringLiteral("成績"); // the CSV file is named "<user>_成績.csv"
inline const QString NoPagesInRange =
    QStringLiteral("指定されたページは印刷する内容にありません。印刷を中止します。");

// Menu and button captions.
inline const QString MnuFile = QStringLiteral("ファイル(&F)");
inline const QString MnuDataRenew = QStringLiteral("データの更新(&N)");
inline const QString MnuDataDelete = QStringLiteral("データの削除(&D)");
inline const QString MnuFileTable = QStringLiteral("表を印刷(&T)");
inline const QString MnuFileGraph = QStringLiteral("グラフを印刷(&G)");
inline const QString MnuFilePrinter = QStringLiteral("プリンターの設定(&R)");
inline const QString MnuFileExport = QStringLiteral("書き出す(&E)...");
inline const QString MnuFileEnd = QStringLiteral("閉じる(&X)");
inline const QString BtnRenew = QStringLiteral("更新");
inline const QString BtnClose = QStringLiteral("閉じる");

// What the window's parts are called for those who hear them read out.
inline const QString AccGrid = QStringLiteral("成績の表");
inline const QString AccGridDescription =
    QStringLiteral("1行が1回分の成績です。回、正解率、正解数、出題数、級の頻度、級、日付の順に並びます。");
inline const QString AccGraph = QStringLiteral("正解率のグラフ");
inline const QString AccGraphDescription =
    QStringLiteral("回ごとの正解率を、級ごとの記号と色で表したグラフです。");
inline const QString AccRenewDescription = QStringLiteral("成績を読み込み直します。");
} // namespace SeisekiText
