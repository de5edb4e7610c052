// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

struct TJudgement;

// One judged answer, as the answer history keeps it.
struct THistoryAnswer {
    qint64 When = 0;            // seconds since 1970-01-01 00:00 UTC
    QString Level;              // the level code of the set ("6" … "3", "2-", "2")
    QString Kanzi;              // the kanji shown
    int Seikai = 0;             // the right radical's number
    std::optional<int> Picked;  // the radical picked; none when no choice was picked
    bool NameRight = false;
    bool Review = false;        // asked again in 「間違えた問題をもう一度」, not a first try
    int Kadai = 0;              // the assignment the set was drawn for (learning/KadaiFile.h); 0: none
    bool KadaiSetEnd = false;   // the last answer of a set drawn for it: the set is done

    bool busyuRight() const { return Picked && *Picked == Seikai; }
    bool allRight() const { return busyuRight() && NameRight; }
    bool operator==(const THistoryAnswer&) const = default;
};

using THistoryAnswers = std::vector<THistoryAnswer>;

// The answer judging decided, for the history: the radical picked is the
// number in the picked slot's choice field (none when no slot was picked
// or the field is not a number). Throws AppError when the right radical is
// not a number (judging has refused such a row already).
THistoryAnswer MakeAnswer(const TJudgement& judgement, const QString& level, qint64 when);

// ---- one answer as one line of the history file ----
//
// The plain line (before scrambling) is ASCII only, comma separated:
//   1,<when>,<level>,<kanji>,<right radical>,<picked radical or empty>,<name 1/0>[,<review 1/0>[,<assignment>,<set done 1/0>]],<check>
// The kanji is written as its code points in decimal, joined by "+" when it
// has several (at most 16: a longer text is cut). The review mark is written
// only for an answer of 「間違えた問題をもう一度」 or of a set drawn for an
// assignment, which adds the assignment's number and whether the answer
// ended its set; a first try's line is what it always was, and a program
// made before assignments reads such a line as the same answer (it reads
// no field after the review mark). <check> is the CRC-16 of everything before its
// comma, in decimal. A later program may add fields before <check>; they
// are ignored.

QString HistoryLine(const THistoryAnswer& answer);

// The kanji and level texts of many answers, one shared copy each.
class THistoryTexts {
public:
    QString Kanzi(const char32_t* codes, int count);
    QString Level(QByteArrayView code);

private:
    // A kanji of one code point is found first by its code's last bits.
    struct TRecent {
        char32_t Code = 0;
        QString Text;
    };
    std::vector<TRecent> FRecent;
    QHash<char32_t, QString> FSingleKanzi;
    QSet<QString> FOtherKanzi;
    QHash<quint64, QString> FLevels;
};

// The answer a plain line holds; none for a line that is damaged, cut,
// unscrambled with another key or not a history line at all. The line as
// bytes (each byte one character) takes its texts from `texts`.
std::optional<THistoryAnswer> ParseHistoryLine(QStringView line);
std::optional<THistoryAnswer> ParseHistoryLine(QByteArrayView line, THistoryTexts& texts);
