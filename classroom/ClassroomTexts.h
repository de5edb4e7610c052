// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Every text of the teacher's password, the class window and its dialogs,
// in one place.
namespace ClassText {
// The window's title (the main window's menu item is MainText::MnuFileClass).
inline const QString Title = QStringLiteral("クラスの成績");

// The teacher's password, asked before the window opens.
inline const QString TeacherPasswordTitle = QStringLiteral("先生のパスワード");
inline const QString TeacherPasswordLabel = QStringLiteral("先生のパスワード");
inline const QString TeacherPasswordWrong = QStringLiteral("先生のパスワードが間違っています");
inline const QString TeacherPasswordNotSet = QStringLiteral(
    "先生のパスワードがまだ設定されていません。\n"
    "このコンピューターの管理者が、端末で次のように入力して設定してください。\n\n"
    "    hotaru --set-teacher-password");
inline const QString TeacherPasswordUnusable = QStringLiteral(
    "先生のパスワードの設定が読めません。"
    "管理者が端末で hotaru --set-teacher-password を実行して、設定し直してください。");
inline const QString BtnOk = QStringLiteral("OK");
inline const QString BtnCancel = QStringLiteral("キャンセル");

// Setting the teacher's password from a terminal.
inline const QString SetIntro = QStringLiteral("先生のパスワードを設定します（%1）。");
inline const QString SetChangeIntro = QStringLiteral("先生のパスワードを設定し直します（%1）。");
inline const QString SetRules = QStringLiteral(
    "%1文字以上で、英小文字、英大文字、数字、記号のうち%2種類以上をまぜてください。"
    "使える記号は ! # $ % & * + - ^ _ | です。辞書にある言葉や、その並べかえは使えません。入力した文字は表示されません。");
inline const QString SetAsk = QStringLiteral("新しい先生のパスワード: ");
inline const QString SetAskAgain = QStringLiteral("もう一度入力してください: ");
inline const QString SetWeak = QStringLiteral("このパスワードは使えません：%1");
// Why libpwquality refuses a teacher's password.
inline const QString WeakTooShort = QStringLiteral("%1文字以上にしてください。");
inline const QString WeakClasses = QStringLiteral("英小文字、英大文字、数字、記号のうち%1種類以上をまぜてください。");
inline const QString WeakDictionary = QStringLiteral("辞書にある言葉をもとにしているか、かんたんすぎる文字の並びです。");
inline const QString WeakPalindrome = QStringLiteral("前から読んでも後ろから読んでも同じです。");
inline const QString WeakRepeats = QStringLiteral("同じ文字や、続いた文字の並びがくり返されています。");
inline const QString WeakNames = QStringLiteral("ユーザー名や、その人の名前が入っています。");
inline const QString WeakEmpty = QStringLiteral("何も入力されていません。");
inline const QString WeakOther = QStringLiteral("安全なパスワードではありません（%1）。");
inline const QString SetBadChar = QStringLiteral("パスワードに使えない文字があります。");
inline const QString SetMismatch = QStringLiteral("2回の入力がちがいます。");
inline const QString SetUnchanged = QStringLiteral("先生のパスワードは変わっていません。");
inline const QString SetDone = QStringLiteral("先生のパスワードを設定しました。");
inline const QString SetNotWritable = QStringLiteral(
    "%1 に書き込めません（%2）。このファイルに書き込める人（管理者）が実行してください。");

// The window's controls.
inline const QString PeriodLabel = QStringLiteral("期間：");
inline const QString PeriodWeek = QStringLiteral("最近の7日間");
inline const QString PeriodMonth = QStringLiteral("最近の30日間");
inline const QString PeriodTerm = QStringLiteral("期間を指定");
inline const QString PeriodAll = QStringLiteral("すべて");
inline const QString TermTo = QStringLiteral("～");
inline const QString TermFromName = QStringLiteral("期間の初めの日");
inline const QString TermToName = QStringLiteral("期間の終わりの日");
inline const QString Days = QStringLiteral("%1～%2");
inline const QString ChoiceText = QStringLiteral("%1、%2");
inline const QString BtnRenew = QStringLiteral("更新");
inline const QString BtnStop = QStringLiteral("中止");
inline const QString BtnExport = QStringLiteral("書き出す");
inline const QString BtnPrint = QStringLiteral("印刷");
inline const QString BtnClose = QStringLiteral("閉じる");
inline const QString BtnSeiseki = QStringLiteral("成績を開く");
inline const QString BtnBusyuSeiseki = QStringLiteral("部首別の成績");
inline const QString BtnResetPassword = QStringLiteral("パスワードの再設定...");
inline const QString LearnerWindowTitle = QStringLiteral("%1 － %2"); // a learner's 部首別の成績
inline const QString TabLearners = QStringLiteral("学習者ごと");
inline const QString TabBusyu = QStringLiteral("部首別（クラス全体）");
inline const QString TabProblems = QStringLiteral("読めなかったファイル（%1）");
inline const QString NotPractisedTitle = QStringLiteral("この期間に練習していない人");
inline const QString MissedKanziTitle = QStringLiteral("クラスでよく間違える漢字");
inline const QString ChartNote = QStringLiteral("%1回以上出された部首から、苦手な順に表示しています");
inline const QString Reading = QStringLiteral("読み込んでいます（%1 / %2 人）");
inline const QString Stopped = QStringLiteral("読み込みを中止しました。「更新」でもう一度読み込みます。");
inline const QString Summary = QStringLiteral("%1 人　%2");
inline const QString SummaryProblems = QStringLiteral("%1 人　読めなかったファイル %2 件　%3");
inline const QString NoUserFolder = QStringLiteral("ユーザーデータのフォルダがありません: %1");
inline const QString UnreadableUserFolder =
    QStringLiteral("ユーザーデータのフォルダの中を読めません（アクセスする権限がありません）: %1");

// The export menu and the files it suggests.
inline const QString ExportLearners = QStringLiteral("クラスの表を書き出す(&C)");
inline const QString ExportClassBusyu = QStringLiteral("部首別の成績（クラス全体）を書き出す(&B)");
inline const QString ExportLearnerBusyu = QStringLiteral("部首別の成績（一人ずつ）を書き出す(&L)");
inline const QString ExportMissedKanzi = QStringLiteral("よく間違える漢字を書き出す(&K)");
inline const QString ExportNotPractised = QStringLiteral("練習していない人を書き出す(&N)");
inline const QString ExportProblems = QStringLiteral("読めなかったファイルを書き出す(&F)");
inline const QString ExportLearnersFile = QStringLiteral("クラスの成績_%1.csv");
inline const QString ExportClassBusyuFile = QStringLiteral("クラスの部首別の成績_%1.csv");
inline const QString ExportLearnerBusyuFile = QStringLiteral("一人ずつの部首別の成績_%1.csv");
inline const QString ExportMissedKanziFile = QStringLiteral("よく間違える漢字_%1.csv");
inline const QString ExportNotPractisedFile = QStringLiteral("練習していない人_%1.csv");
inline const QString ExportProblemsFile = QStringLiteral("読めなかったファイル_%1.csv");

// The line that heads every CSV file: the days and the level it counts.
inline const QString CsvPeriod = QStringLiteral("期間");
inline const QString CsvLevel = QStringLiteral("級");

// The learners' table; the level columns show the best and the latest rate.
inline const QString ColName = QStringLiteral("名前");
inline const QString ColFullName = QStringLiteral("フルネーム");
inline const QString ColLastPractice = QStringLiteral("最後の練習");
inline const QString ColSets = QStringLiteral("回数");
inline const QString ColAnswers = QStringLiteral("解答数");
inline const QString ColPassed = QStringLiteral("合格");
inline const QString ColLevel = QStringLiteral("%1\n最高/最新");
inline const QString ColWeakest = QStringLiteral("苦手な部首");
inline const QString LevelRates = QStringLiteral("%1/%2");
inline const QString CsvLevelBest = QStringLiteral("%1の最高");
inline const QString CsvLevelLatest = QStringLiteral("%1の最新");
inline const QString CsvWeakest = QStringLiteral("苦手な部首%1");
inline const QString WeakestSeparator = QStringLiteral("、");
inline const QString NeverPractised = QStringLiteral("まだ練習していません");

// The kanji the class misses, the learners who did not practise and the
// files that could not be read.
inline const QString KanziColumns = QStringLiteral("漢字,出題数,間違えた回数,間違えた人数,正解率");
inline const QString NotPractisedColumns = QStringLiteral("名前,フルネーム,最後の練習");
inline const QString ProblemColumns = QStringLiteral("ファイル,読めなかったわけ");
inline const QString LearnerBusyuNameColumns = QStringLiteral("名前,フルネーム");

// Why a file of the user folder is listed.
inline const QString FileDamaged = QStringLiteral("ユーザーデータのファイルが破壊されています");
inline const QString FileOtherKeys =
    QStringLiteral("このほたる君のキーでは読めません（ほかのほたる君で作られたファイルです）");
inline const QString FileNotOurs = QStringLiteral("ほたる君のファイルではありません");
inline const QString HistoryWithoutUser = QStringLiteral("ユーザーデータのファイルがない解答の履歴です");
inline const QString HistoryUnreadable = QStringLiteral("解答の履歴を読み込めません");
inline const QString HistoryUnreadableWhy = QStringLiteral("解答の履歴を読み込めません（%1）");
inline const QString HistoryDamagedLines = QStringLiteral("解答の履歴に読めない行が %1 行あります");
inline const QString RecordsDamaged = QStringLiteral("読めない成績が %1 件あります");
inline const QString OutOfMemory = QStringLiteral("メモリが足りないため読み込めません");
inline const QString KadaiUnreadable = QStringLiteral("かだいのファイルを読み込めません（%1）");
inline const QString KadaiDamagedLines = QStringLiteral("かだいのファイルに読めない行が %1 行あります");

// The print menu, and each table's title on paper: its name, the days and
// the level, the day it was read.
inline const QString PrintLearnersItem = QStringLiteral("クラスの表を印刷(&C)");
inline const QString PrintNotPractisedItem = QStringLiteral("練習していない人を印刷(&N)");
inline const QString PrintBusyuItem = QStringLiteral("部首別の成績（クラス全体）を印刷(&B)");
inline const QString PrintMissedKanziItem = QStringLiteral("よく間違える漢字を印刷(&K)");
inline const QString PrintTitle = QStringLiteral("%1（%2、%3 現在）%4");
inline const QString PrintLevelNote = QStringLiteral("　級の欄は正解率の 最高/最新");

// Setting a learner's password anew.
inline const QString ResetTitle = QStringLiteral("パスワードの再設定");
inline const QString ResetUserName = QStringLiteral("ユーザー名");
inline const QString ResetNew = QStringLiteral("新パスワード");
inline const QString ResetAgain = QStringLiteral("再入力");
inline const QString ResetOk = QStringLiteral("設定");
inline const QString ResetEnterNew = QStringLiteral("新しいパスワードを入力してください");
inline const QString ResetEnterAgain = QStringLiteral("新しいパスワードをもう一度入力してください");
inline const QString ResetBadChar = QStringLiteral(
    "パスワードに使えない文字があります。使えるのは、半角の英字、数字と ! # $ % & * + - ^ _ | です");
inline const QString ResetMismatch = QStringLiteral("2回入力したパスワードがちがいます");
inline const QString ResetTooShort = QStringLiteral("パスワードは %1 文字以上にしてください");
inline const QString ResetDone =
    QStringLiteral("%1 さんのパスワードを設定し直しました。これまでの成績は、そのまま残っています。");
// The user file belongs to the learner's account: the new password waits beside it.
inline const QString ResetLeft = QStringLiteral(
    "%1 さんの新しいパスワードを用意しました。%1 さんが次にそのパスワードでログオンしたときから使えます。"
    "これまでの成績は、そのまま残っています。");
inline const QString FolderChanged =
    QStringLiteral("ユーザーデータのフォルダの設定が変わりました。「更新」で読み込み直してから、もう一度してください");
inline const QString ChooseLearner = QStringLiteral("表から学習者を選んでください");

// The class's assignments (「かだい」).
inline const QString TabKadai = QStringLiteral("かだい");
inline const QString BtnKadaiNew = QStringLiteral("新しいかだい...");
inline const QString BtnKadaiRemove = QStringLiteral("かだいを取り消す");
inline const QString KadaiLearnersTitle = QStringLiteral("だれが、どこまでできたか");
inline const QString KadaiLearnersOf = QStringLiteral("だれが、どこまでできたか：%1");
inline const QString ChooseKadai = QStringLiteral("表からかだいを選んでください");
inline const QString AskRemoveKadai =
    QStringLiteral("このかだいを取り消しますか？\n%1\n学習者がしたことは、成績にそのまま残ります。");
inline const QString KadaiColumns = QStringLiteral("級,部首,回数,しめきり,できた人");
inline const QString KadaiCsvColumns = QStringLiteral("級,部首番号,部首名,回数,しめきり,できた人,クラスの人数");
inline const QString KadaiAllBusyu = QStringLiteral("（すべての部首）");
inline const QString KadaiFinishedOf = QStringLiteral("%1 / %2 人");
inline const QString KadaiLearnerColumns = QStringLiteral("名前,フルネーム,できた回数,解答数,最後にした日,できた");
inline const QString KadaiSetsOf = QStringLiteral("%1 / %2");
inline const QString KadaiFinishedMark = QStringLiteral("○");
inline const QString KadaiPastDueMark = QStringLiteral("（しめきりが過ぎました）");
inline const QString ExportKadai = QStringLiteral("かだいのようすを書き出す(&A)");
inline const QString ExportKadaiFile = QStringLiteral("かだい_%1.csv");
inline const QString PrintKadaiItem = QStringLiteral("かだいのようすを印刷(&A)");
inline const QString PrintKadaiTitle = QStringLiteral("かだい：%1、%2 まで（%3 現在）");
// The dialog that gives one.
inline const QString KadaiTitle = QStringLiteral("新しいかだい");
inline const QString KadaiLevel = QStringLiteral("級(&L)");
inline const QString KadaiBusyu = QStringLiteral("部首(&B)");
inline const QString KadaiBusyuNote = QStringLiteral("何も選ばなければ、その級のすべての部首から出ます");
inline const QString KadaiBusyuItem = QStringLiteral("%1（%2問）");
inline const QString KadaiSets = QStringLiteral("回数(&S)");
inline const QString KadaiSetsSuffix = QStringLiteral(" 回");
inline const QString KadaiDue = QStringLiteral("しめきり(&D)");
inline const QString KadaiOk = QStringLiteral("出す");
inline const QString KadaiNoLevel = QStringLiteral("級を選んでください");
inline const QString KadaiBadSets = QStringLiteral("回数は 1 回から %1 回までにしてください");
inline const QString KadaiPastDue = QStringLiteral("しめきりの日が、もう過ぎています");
} // namespace ClassText
