// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include "learning/Kadai.h"
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// What the class window shows, counted without any widget: every learner
// of the user folder with their records and answers, and the files of the
// folder that could not be read. Every table counts what the teacher chose
// to look at: a span of days and a level.

// ---- What the teacher looks at ------------------------------------------

// The periods the window offers: the last 7 or 30 days (today included), a
// term of the teacher's own (from one day to another, both included), or
// all of the time.
enum class TClassPeriod { Week, Month, Term, All };

constexpr int ClassLevelCount = 6; // ６級, ５級, ４級, ３級, 準２級, ２級

// The days and the level every table, chart and CSV file of the window counts.
struct TClassChoice {
    std::optional<QDate> From; // the first day; none: from the very first answer
    std::optional<QDate> To;   // the last day; none: to the last answer
    int Level = -1;            // the level column (ClassLevelOf); -1: every level
    bool operator==(const TClassChoice&) const = default;
};

// The choice of a period that ends `today` (a term: `termFrom` to `termTo`,
// in whichever order they are given), at a level column (-1: every level).
TClassChoice MakeClassChoice(TClassPeriod period, const QDate& today, const QDate& termFrom, const QDate& termTo,
                             int level);

// The level code of level column i (0: ６級 … 5: ２級) and its caption as the
// level buttons write it.
QString ClassLevelCode(int i);
QString ClassLevelCaption(int i);
// The level column of a level code; -1 for a code no level has.
int ClassLevelOf(const QString& code);

// ---- What was read --------------------------------------------------------

// Kanji and level texts that many learners hold alike, kept once for the
// whole class as small numbers; the workers share it while they read. A
// text is looked up by its number once the reading has ended.
class TClassTexts {
public:
    quint32 KanziId(const QString& kanzi);
    quint16 LevelId(const QString& level);
    const QString& Kanzi(quint32 id) const { return FKanzi[id]; }
    const QString& Level(quint16 id) const { return FLevels[id]; }

private:
    QMutex FMutex;
    QHash<QString, quint32> FKanziIds;
    std::deque<QString> FKanzi;
    QHash<QString, quint16> FLevelIds;
    std::deque<QString> FLevels;
};

// A learner's answers of one day alike in level, kanji, radical and marks,
// counted together, or a group of the answers the history's summary holds
// (dated by its latest answer: a summary keeps no days).
struct TClassAnswerGroup {
    qint64 When = 0;   // the latest answer of the group
    quint32 Kanzi = 0; // TClassTexts
    qint32 Seikai = 0;
    quint32 Count = 0;
    quint16 Level = 0; // TClassTexts
    quint8 Marks = 0;  // TClassAnswerMark

    bool has(quint8 mark) const { return (Marks & mark) != 0; }
};
enum TClassAnswerMark : quint8 { BusyuRightMark = 1, NameRightMark = 2, ReviewMark = 4 };

// One result record of a learner, as far as its fields could be read.
struct TClassRecord {
    QDate Date;       // invalid when the date field could not be read
    int Rate = 0;
    int SeikaiCount = 0;
    int MondaiKazu = 0;
    int Level = -1;   // the level column (ClassLevelOf); -1 for a code no level has
};

// One learner of the user folder.
struct TLearner {
    QString FileName;     // the user file's name in the folder
    QString UserName;     // as the files give it back (users/UserNames.h)
    QString FileUserName; // the name that names the learner's files
    QString HistoryPath;  // the answer history's path
    QString FullName;     // from the learner's settings file; empty when none
    std::vector<TClassRecord> Records;
    std::vector<TClassAnswerGroup> Answers; // oldest first, the summary's among them
    qint64 LastAnswer = 0; // seconds since 1970 UTC; 0 when never
    std::vector<TKadaiDone> Kadai; // how far the learner got with each assignment
};

// The class's order of learners: by user name, letter case aside first.
bool LearnerBefore(const TLearner& a, const TLearner& b);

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
    QDate Today;                       // the day the periods end
    QTimeZone Zone;                    // the zone days are counted in
    std::vector<TLearner> Learners;    // by user name
    std::vector<TFileProblem> Problems; // by file name
    std::shared_ptr<TClassTexts> Texts = std::make_shared<TClassTexts>();
    QSet<QString> DataKanzi;           // the data set's kanji when the class was read (MakeBusyuSeiseki)
    TKadaiList Kadai;                  // the class's assignments
};

// ---- What a learner's answers came to ---------------------------------------

// How often a learner (or the class) was asked a kanji and missed it (not
// both the radical and its name right).
struct TKanziCount {
    quint32 Kanzi = 0; // TClassTexts
    int Asked = 0;
    int Missed = 0;
};

// A learner's answers of the choice: counted as the learner's own
// 「部首別の成績」 counts them (first tries only, the answers rolled over into
// the summary included), without the confused pairs, which the class
// window does not show; and every kanji asked.
struct TLearnerCounts {
    int Answers = 0; // every answer, those of 「間違えた問題をもう一度」 included
    TBusyuSeiseki Busyu;
    std::vector<TKanziCount> Kanzi;
};

TLearnerCounts CountLearner(const TLearner& learner, const TClassSeiseki& cls, const TClassChoice& choice);
// Every learner's, in the class's order.
std::vector<TLearnerCounts> CountClass(const TClassSeiseki& cls, const TClassChoice& choice);

// ---- One learner's row ----------------------------------------------------

struct TLevelRates {
    std::optional<int> Best;
    std::optional<int> Latest;
    bool LatestPassed = false; // the latest record passed (IsGokaku)
};

struct TLearnerRow {
    const TLearner* Learner = nullptr;
    std::optional<QDate> LastPractice; // the later of the last record and the last answer, at any level
    int Sets = 0;                      // records of the choice
    int Passed = 0;                    // of them, at or above the pass line
    int Answers = 0;                   // answers of the choice
    std::array<TLevelRates, ClassLevelCount> Rates; // records of the choice, by level
    std::vector<TBusyuRow> Weakest;    // the three weakest radicals of the choice
    bool practised() const { return Sets > 0 || Answers > 0; }
};

// A radical counts among a learner's weakest, and the class's, once it was
// asked this often: one or two answers missed say little.
constexpr int ClassWeakMinAnswers = 5;

// A record passes by its counts, as a set's score does (IsGokaku: the line
// itself passes); one whose counts were lost passes by its rate.
bool RecordPassed(const TClassRecord& record, int gokakuLine);

// The row of one learner, from the learner's counts of the same choice;
// its weakest radicals were asked at least `weakMinAnswers` times.
TLearnerRow MakeLearnerRow(const TLearner& learner, const TLearnerCounts& counts, const TClassSeiseki& cls,
                           const TClassChoice& choice, int gokakuLine, int weakMinAnswers = ClassWeakMinAnswers);
// Every learner's row, in the class's order (`counts` in the same order).
std::vector<TLearnerRow> MakeLearnerRows(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                         const TClassChoice& choice, int gokakuLine,
                                         int weakMinAnswers = ClassWeakMinAnswers);

// The learners who practised nothing in the choice.
std::vector<TLearnerRow> NotPractised(const std::vector<TLearnerRow>& rows);

// ---- The class as a whole ------------------------------------------------

// The statistics per radical of every learner's answers, summed: rows by
// radical number (the row outside the data set last) and positions as
// MakeBusyuSeiseki gives them; no confused pairs.
TBusyuSeiseki ClassBusyuSeiseki(const std::vector<TLearnerCounts>& counts);

// How often the class was asked a kanji and missed it, and by how many learners.
struct TKanziMisses {
    QString Kanzi;
    int Asked = 0;
    int Missed = 0;
    int Learners = 0; // learners who missed it at least once
};

// The kanji the class missed most: by the misses, then the learners who
// missed them, then the share missed; at most `count`.
std::vector<TKanziMisses> MostMissedKanzi(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                          int count);
