// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "quiz/MondaiSet.h"
#include <QSet>
#include <QString>

// The shipped data set, read by the learning benchmarks.

// The rows of problem file `file` (1..7): its lines of six fields or more.
TMondai ShippedRows(int file);

// Every kanji of the shipped problem files.
QSet<QString> ShippedKanzi();

// Loads the shipped radical and position tables and points BusyuPath at
// the shipped pictures.
void LoadShippedTables();

// The time the made answers start at: 2025-01-01.
constexpr qint64 BenchStart = 1735689600;

// n answers in sets of ten, 630 s from set to set, to kanji drawn from the
// problem files firstFile..lastFile, always the same for the same arguments.
THistoryAnswers MakeBenchAnswers(int n, int firstFile, int lastFile);

// A moment an hour after the last of n made answers.
qint64 BenchNowAfter(int n);
