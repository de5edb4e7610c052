// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"
#include "quiz/MondaiSet.h"

class QWidget;
class TFrmLevelMap;
struct TSettings;

// The problem rows of one level's own file (the lower levels never mixed
// in), in the settings' folder: the kanji its map shows. Throws AppError
// when the file cannot be read.
TMondai LevelMapRows(const TSettings& settings, int tag);

// A map window reading the problem files of the settings, not yet shown.
TFrmLevelMap* NewLevelMapWindow(QWidget* owner);

// One 「級の地図」 at a time over `history` (the session's: a guest's answers
// too), at the level of `level` (６級 for none): a second call brings it to
// the front at that level, counted afresh.
void ShowLevelMapWindow(QWidget* owner, const TAnswerHistory& history, const QString& level);
// Closes it: the next user must not see the last one's map.
void CloseLevelMapWindow();
