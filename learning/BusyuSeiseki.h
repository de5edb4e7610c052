// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include <QSet>
#include <QString>
#include <vector>

// The statistics per radical behind the window 「部首別の成績」, counted
// from the answer history without any widget.

// What a group of answers came to.
struct TSeisekiCounts {
    int Asked = 0;
    int AllRight = 0;     // radical and name right
    int BusyuRight = 0;
    int NameRight = 0;
    qint64 LastAsked = 0; // seconds since 1970-01-01 UTC; 0 when never asked

    // One answer, or `count` alike (a group of the history's summary).
    void add(const THistoryAnswer& answer, qint64 count = 1);
};

// A share in whole percent, rounded half away from zero; 0 of nothing is 0.
int PercentOf(int part, int whole);

// One radical met. The answers whose kanji or radical the data set no
// longer has are gathered in one row of their own, with radical number 0
// and the name 「（データにない漢字）」.
struct TBusyuRow {
    int Busyu = 0;
    QString Name;         // the radical's first name
    TSeisekiCounts Counts;
    bool notInData() const { return Busyu == 0; }
};

// How often the radical `Picked` was chosen when `Seikai` was right.
struct TConfusion {
    int Picked = 0;
    QString PickedName;
    int Seikai = 0;
    QString SeikaiName;
    int Count = 0;
    qint64 LastAsked = 0;
};

// The most often confused first, then the latest, then by radical numbers.
bool OftenFirst(const TConfusion& x, const TConfusion& y);

// The answers whose question showed its radical at one position (へん,
// つくり …: the kanji's own position where the data set gives one, else the
// radical's); position 0 gathers the questions that show none.
struct TItiRow {
    int Iti = 0;
    QString Word;
    TSeisekiCounts Counts;
};

struct TBusyuSeiseki {
    std::vector<TBusyuRow> Rows;         // by radical number; the row outside the data set last
    std::vector<TConfusion> Confusions;  // the most often first
    std::vector<TItiRow> Iti;            // positions 1 .. 11 met, then those without one
    int Answers = 0;                     // answers counted
    int Reviews = 0;                     // answers of 「間違えた問題をもう一度」, not counted
};

// The statistics of the first tries at `level` (an empty level: every
// level), those rolled over into the summary included. An answer given
// again in 「間違えた問題をもう一度」, minutes after the right one was shown,
// says little of what the learner knows: it is only counted in Reviews.
// Names and positions come from the radical and position tables. A kanji
// not in `dataKanzi` (the kanji of the data set's problem files) counts as
// outside the data set; an empty `dataKanzi` leaves the kanji unchecked.
TBusyuSeiseki MakeBusyuSeiseki(const THistoryAnswers& answers, const QSet<QString>& dataKanzi,
                               const QString& level, const THistorySummary& summary = THistorySummary());

// The same for answers counted in groups (a summary's, or a class's).
TBusyuSeiseki MakeBusyuSeiseki(const std::vector<TAnswerGroup>& groups, const QSet<QString>& dataKanzi,
                               const QString& level);

// The radical table's columns, in the window's order (SeisekiColumns.h).
enum class TBusyuColumn { Busyu, Asked, AllRate, BusyuRate, NameRate, LastAsked };

// Sorts by one column, ties by radical number; the row outside the data set
// stays last either way.
void SortBusyuRows(std::vector<TBusyuRow>& rows, TBusyuColumn column, Qt::SortOrder order);

// The weakest radicals for the bar chart: those asked at least `minAsked`
// times with at least one answer not fully right, by their smoothed share
// of fully right answers, then the most asked; at most `count` of them.
std::vector<TBusyuRow> WeakestBusyu(const std::vector<TBusyuRow>& rows, int count, int minAsked = 1);
