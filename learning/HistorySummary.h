// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/KanziMemory.h"
#include <QByteArray>
#include <QHash>
#include <vector>

// The oldest answers of a long history, rolled over into counts: what the
// statistics and the memory model need of them, without the answers one by
// one. Kept in a file of its own beside the history (docs/answer-history.md).

// Answers alike in everything but their time, counted together: one level,
// kanji, right radical, radical picked, name mark and review mark.
struct TAnswerGroup {
    THistoryAnswer Answer; // When: the latest of the group's answers
    qint64 Count = 0;
};

// Which bytes at the start of the history file the summary holds already:
// a history rewritten after the summary was written no longer starts with
// them; one that a kill left unrewritten still does, and those bytes are
// then not read again.
struct TSummarisedBytes {
    qint64 Size = 0;       // the bytes summarised; 0: none
    QByteArray Fingerprint; // SHA-256, in hex, of the last bytes before Size
};

struct THistorySummary {
    std::vector<TAnswerGroup> Groups;
    // The memory model's state of each kanji after the summarised answers.
    QHash<QString, TKanziMemory> Memory;
    qint64 Answers = 0; // answers summarised
    qint64 First = 0;   // the time of the oldest of them, and of the newest
    qint64 Last = 0;
    TSummarisedBytes Covers;

    bool empty() const { return Groups.empty() && Memory.isEmpty(); }
    // Adds answers, oldest first, as if they had been given after the ones
    // summarised already.
    void Add(const THistoryAnswers& answers);
};

// The memory model at the end of the summarised answers, for the answers
// that follow them (MakeLearnerModel).
TLearnerModel SummaryModel(const THistorySummary& summary);

// The fingerprint of the `Size` bytes: of their last 4096 bytes at most.
QByteArray SummaryFingerprint(QByteArrayView lastBytes);
constexpr qint64 SummaryFingerprintBytes = 4096;

// ---- the summary file ----
//
// One plain line per record, each scrambled on its own as a history line
// is; the plain lines are ASCII, comma separated, with a CRC-16 check last:
//   S,1,<answers>,<first>,<last>,<summarised bytes>,<fingerprint>,<check>
//   G,<level>,<kanji>,<right radical>,<picked or empty>,<name 1/0>,<review 1/0>,<count>,<latest>,<check>
//   M,<kanji>,<stability>,<difficulty>,<last asked>,<asked>,<missed>,<missed in a row>,<right radical>,<check>

// The summary as the plain lines of its file, the head line first.
QStringList SummaryLines(const THistorySummary& summary);

// Reads one plain line into the summary. A whole line of a kind this
// program does not know (a later program's) is passed over.
enum class TSummaryLine { Read, Unknown, Damaged };
TSummaryLine ReadSummaryLine(QByteArrayView line, THistorySummary& summary, THistoryTexts& texts);
