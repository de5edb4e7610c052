// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
//   1,<when>,<level>,<kanji>,<right radical>,<picked radical or empty>,<name 1/0>,<check>
// The kanji is written as its code points in decimal, joined by "+" when it
// has several (at most 16: a longer text is cut). <check> is the CRC-16 of everything before its comma, in
// decimal. A later program may add fields before <check>; they are ignored.

QString HistoryLine(const THistoryAnswer& answer);

// The answer a plain line holds; none for a line that is damaged, cut,
// unscrambled with another key or not a history line at all.
std::optional<THistoryAnswer> ParseHistoryLine(QStringView line);
