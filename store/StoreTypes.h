// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <vector>

// What the learners' store keeps, as plain values: the same for the user
// folder's files and for the school server. Every record and answer has an
// id made where it was made, so that sending it twice keeps it once.

// One result record: the six fields of a user file's record line, and when
// and from which seat it came.
struct TStoreRecord {
    QUuid Id;
    int Rate = 0;
    int SeikaiCount = 0;
    int MondaiKazu = 0;
    QString Hindo;      // "-" or the weight of the chosen level
    QString Level;      // the level code
    QString Date;       // the date as the seat wrote it
    qint64 FinishedAt = 0; // seconds since 1970 UTC by the seat's clock; 0: not known
    QString Seat;       // the computer's name

    // The record line of a user file: "70,7,10,-,3,2026/12/16".
    QString Line() const;
    bool operator==(const TStoreRecord&) const = default;
};

// One judged answer: the fields of an answer history line.
struct TStoreAnswer {
    QUuid Id;
    qint64 When = 0;    // seconds since 1970 UTC
    QString Level;
    QString Kanzi;
    int Seikai = 0;
    std::optional<int> Picked; // none when no choice was picked
    bool NameRight = false;
    bool Review = false;
    bool operator==(const TStoreAnswer&) const = default;
};
using TStoreAnswers = std::vector<TStoreAnswer>;

// What one set's end keeps: its answers, and its result record when the
// learner keeps results.
struct TStoreSet {
    QUuid Id;
    std::optional<TStoreRecord> Record;
    TStoreAnswers Answers;
    bool operator==(const TStoreSet&) const = default;
};

// The answers that a history's summary had rolled over into counts, as a
// user folder held them (brought in by --import-folder): alike in all but
// their time, with their count and the latest time.
struct TStoreAnswerGroup {
    QString Level;
    QString Kanzi;
    int Seikai = 0;
    std::optional<int> Picked;
    bool NameRight = false;
    bool Review = false;
    qint64 Count = 0;
    qint64 Latest = 0;
    bool operator==(const TStoreAnswerGroup&) const = default;
};
// The memory model's state of a kanji after the answers summarised.
struct TStoreKanziMemory {
    QString Kanzi;
    double Stability = 0;
    double Difficulty = 0;
    qint64 LastAsked = 0;
    int Asked = 0;
    int Missed = 0;
    int MissedInARow = 0;
    int Seikai = 0;
    bool operator==(const TStoreKanziMemory&) const = default;
};
struct TStoreSummary {
    qint64 Answers = 0;
    qint64 First = 0;
    qint64 Last = 0;
    std::vector<TStoreAnswerGroup> Groups;
    std::vector<TStoreKanziMemory> Memory;
    bool empty() const { return Answers == 0 && Groups.empty() && Memory.empty(); }
    bool operator==(const TStoreSummary&) const = default;
};

// A learner's whole history: the answers one by one, oldest first, and
// the summary of older ones.
struct TStoreHistory {
    TStoreAnswers Answers;
    TStoreSummary Summary;
};

// One setting as the settings file holds it.
struct TStoreSetting {
    QString Section;
    QString Key;
    QString Value;
    bool operator==(const TStoreSetting&) const = default;
};
struct TStoreSettings {
    QString FullName;
    std::vector<TStoreSetting> Values; // by section and key
    bool operator==(const TStoreSettings&) const = default;
};

// What a teacher asks: sets of a level (of some of its radicals only, or
// all of them) by a day, of the whole class or of one learner; the class
// window's 「かだい」 (learning/KadaiFile.h).
struct TAssignment {
    QUuid Id;
    QString Learner;    // the user name; empty: the whole class
    QString Level;      // a level code ("6" … "2-", "2")
    QList<int> Radicals; // empty: every radical of the level (at most 300)
    int Sets = 1;       // 1 … 100
    QDate Due;          // the last day
    QString SetBy;      // the teacher's user name (read only)
    int Number = 0;     // given by the server once, never again (read only)
    qint64 Made = 0;    // when it was given, seconds since 1970 UTC (read only)
    bool operator==(const TAssignment&) const = default;
};

// The periods the class window counts, each ending today.
enum class TStorePeriod { Week, Month, All };
constexpr int StorePeriodCount = 3;

// Answers of one learner alike in what the class window counts (the
// kanji, the right radical, whether the radical and the name were right,
// a first try or a review), counted per period.
struct TClassAnswerGroup {
    QString Kanzi;
    int Seikai = 0;
    bool BusyuRight = false;
    bool NameRight = false;
    bool Review = false;
    std::array<qint64, StorePeriodCount> Count{}; // by TStorePeriod
    qint64 Latest = 0;
    bool operator==(const TClassAnswerGroup&) const = default;
};

struct TClassMember {
    QString UserName;
    QString FullName;
    std::vector<TStoreRecord> Records;      // oldest first
    std::vector<TClassAnswerGroup> Answers; // by kanji
    bool operator==(const TClassMember&) const = default;
};

// Where each period starts (seconds since 1970 UTC): the first moment of
// its first day in the class's time zone. The whole time has none.
struct TClassPeriods {
    qint64 WeekStart = 0;
    qint64 MonthStart = 0;
};

// One learner's answers of a level, kanji and right radical as the class
// window counts them: first tries by what was right, and reviews apart.
struct TClassCount {
    QString Level;
    QString Kanzi;
    int Seikai = 0;
    qint64 Asked = 0;        // first tries
    qint64 BusyuRight = 0;   // of them, the radical right
    qint64 NameRight = 0;    // the name right
    qint64 AllRight = 0;     // both right
    qint64 Reviews = 0;      // answers of 「間違えた問題をもう一度」
    qint64 ReviewsRight = 0; // of them, both right
    qint64 Latest = 0;       // the latest first try; 0: none
    qint64 ReviewLatest = 0; // the latest review; 0: none
    bool operator==(const TClassCount&) const = default;
};

// What the class window counts: the answers of [From, To) (seconds since
// 1970 UTC; 0: no bound), at one level code (empty: every level).
struct TClassSpan {
    qint64 From = 0;
    qint64 To = 0;
    QString Level;
};

// A result record as far as the class window counts it.
struct TClassRecordFields {
    int Rate = 0;
    int SeikaiCount = 0;
    int MondaiKazu = 0;
    QString Level; // the level code
    QString Date;  // the date as the seat wrote it
    bool operator==(const TClassRecordFields&) const = default;
};

struct TClassCounts {
    QString UserName;
    QString FullName;
    std::vector<TClassRecordFields> Records; // every record, oldest first
    std::vector<TClassCount> Counts;   // the span's, one per level, kanji and radical, in no order
    qint64 LastAnswer = 0;             // the latest answer of all time and levels; 0: none
    bool operator==(const TClassCounts&) const = default;
};

// How a logon went.
struct TLogonInfo {
    bool MustChangePassword = false; // a one-time password: ask for a new one first
    bool Teacher = false;
    int SetsSent = 0;                // sets kept in the journal that went to the server now
    int SetsKept = 0;                // sets still waiting in the journal
};

// How a set's end went.
enum class TSaveOutcome {
    Sent,    // on the server (with every set the journal held)
    Kept,    // in the journal: the server could not be reached; it goes at the next set or logon
    NotKept, // neither the journal nor the server took it: it stays in memory for the next set
};
