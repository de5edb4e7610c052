// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include <QDate>
#include <QString>
#include <QTimeZone>
#include <array>
#include <optional>
#include <vector>

// What the class window shows, counted without any widget: every learner
// of the user folder with their records and what their answers came to in
// each period, and the files of the folder that could not be read.

// The periods the window offers; each ends today.
enum class TClassPeriod { Week, Month, All };
constexpr int ClassPeriodCount = 3;

// The first day of a period ending `today`: today and the 6 (or 29) days
// before it; nothing for the whole time.
std::optional<QDate> FirstDayOf(TClassPeriod period, const QDate& today);

constexpr int ClassLevelCount = 6; // ６級, ５級, ４級, ３級, 準２級, ２級

// One result record of a learner, as far as its fields could be read.
struct TClassRecord {
    QDate Date;       // invalid when the date field could not be read
    int Rate = 0;
    int SeikaiCount = 0;
    int MondaiKazu = 0;
    int Level = -1;   // the level column (ClassLevelOf); -1 for a code no level has
};

// How often the class (or a learner) was asked a kanji and missed it (not
// both the radical and its name right), and by how many learners.
struct TKanziMisses {
    QString Kanzi;
    int Asked = 0;
    int Missed = 0;
    int Learners = 0; // learners who missed it at least once
};

// What one learner's answers of one period came to: the statistics
// window's model of them, its rows and positions. The confused pairs are not
// kept (the class window does not show them, the learner's own
// 「部首別の成績」 does): a class of a thousand learners would hold them all.
struct TPeriodAnswers {
    int Answers = 0;
    TBusyuSeiseki Busyu;
};

// How often a learner was asked a kanji and missed it, in each period.
struct TKanziCounts {
    QString Kanzi;
    std::array<int, ClassPeriodCount> Asked{};
    std::array<int, ClassPeriodCount> Missed{};
};

// One learner of the user folder.
struct TLearner {
    QString FileName;     // the user file's name in the folder
    QString UserName;     // as the files give it back (users/UserNames.h)
    QString FileUserName; // the name that names the learner's files
    QString HistoryPath;  // the answer history's path
    QString FullName;     // from the learner's settings file; empty when none
    std::vector<TClassRecord> Records;
    std::array<TPeriodAnswers, ClassPeriodCount> Periods;
    std::vector<TKanziCounts> Kanzi; // every kanji asked
    qint64 LastAnswer = 0; // seconds since 1970 UTC; 0 when never
};

// A file of the user folder that is no learner's readable file.
enum class TFileProblemKind { Damaged, Foreign };
struct TFileProblem {
    QString FileName;
    TFileProblemKind Kind = TFileProblemKind::Damaged;
    QString Why;
};

// The whole class as read at one moment.
struct TClassSeiseki {
    QString Folder;
    QDate Today;                       // the day every period ends
    QTimeZone Zone;                    // the zone days are counted in
    std::vector<TLearner> Learners;    // by user name
    std::vector<TFileProblem> Problems; // by file name
};

// ---- One learner's row, for a period ------------------------------------

struct TLevelRates {
    std::optional<int> Best;
    std::optional<int> Latest;
};

struct TLearnerRow {
    const TLearner* Learner = nullptr;
    std::optional<QDate> LastPractice; // the later of the last record and the last answer
    int Sets = 0;                      // records of the period
    int Passed = 0;                    // of them, at or above the pass line
    int Answers = 0;                   // answers of the period
    std::array<TLevelRates, ClassLevelCount> Rates; // records of the period, by level
    std::vector<TBusyuRow> Weakest;    // the three weakest radicals of the period
    bool practised() const { return Sets > 0 || Answers > 0; }
};

// The level code of level column i (0: ６級 … 5: ２級) and its caption.
QString ClassLevelCode(int i);
QString ClassLevelCaption(int i);
// The level column of a level code; -1 for a code no level has.
int ClassLevelOf(const QString& code);

// The row of one learner. A record passes when its correct count reaches
// `gokakuLine` percent of its questions (the line itself passes).
TLearnerRow MakeLearnerRow(const TLearner& learner, const TClassSeiseki& cls, TClassPeriod period,
                           int gokakuLine);
// Every learner's row, in the class's order.
std::vector<TLearnerRow> MakeLearnerRows(const TClassSeiseki& cls, TClassPeriod period, int gokakuLine);

// The learners who practised nothing in the period.
std::vector<TLearnerRow> NotPractised(const std::vector<TLearnerRow>& rows);

// ---- The class as a whole ------------------------------------------------

// The statistics per radical of every learner's answers of the period,
// summed: rows by radical number (the row outside the data set last) and
// positions as MakeBusyuSeiseki gives them; no confused pairs.
TBusyuSeiseki ClassBusyuSeiseki(const TClassSeiseki& cls, TClassPeriod period);

// The kanji the class missed most in the period: by the misses, then the
// learners who missed them, then the share missed; at most `count`.
std::vector<TKanziMisses> MostMissedKanzi(const TClassSeiseki& cls, TClassPeriod period, int count);

// ---- Sorting the learners' table -------------------------------------------

enum class TLearnerColumn { Name, FullName, LastPractice, Sets, Answers, Passed, Level, Weakest };
// The column kinds in the table's order: the level columns are six.
constexpr int LearnerColumnCount = 7 + ClassLevelCount;
TLearnerColumn LearnerColumnKind(int column);
// The level column's level (0 … 5), for a level column.
int LearnerColumnLevel(int column);

// Sorts by one column of the table, ties by user name.
void SortLearnerRows(std::vector<TLearnerRow>& rows, int column, Qt::SortOrder order);
