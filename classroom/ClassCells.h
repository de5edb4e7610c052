// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include "learning/TCellTable.h"
#include <QTimeZone>
#include <vector>

// The class window's tables as cells, as the screen shows them (and the
// paper, for the learners' table): numbers to the right, rates in percent
// coloured against the pass line, radicals with their pictures.

// The learners: the level columns coloured by the latest rate.
std::vector<TCellRow> LearnerCellRows(const std::vector<TLearnerRow>& rows, int gokakuLine);
// The learners who did not practise: name, full name, last practice.
std::vector<TCellRow> NotPractisedCellRows(const std::vector<TLearnerRow>& rows);
// The class's statistics per radical, in the statistics window's columns.
std::vector<TCellRow> BusyuCellRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone, int gokakuLine);
// The kanji the class misses most.
std::vector<TCellRow> KanziCellRows(const std::vector<TKanziMisses>& kanzi, int gokakuLine);
// The files that could not be read.
std::vector<TCellRow> ProblemCellRows(const std::vector<TFileProblem>& problems);
