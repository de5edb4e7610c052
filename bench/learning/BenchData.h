// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
