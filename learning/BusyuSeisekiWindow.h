// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"

class QWidget;

// One statistics window 「部首別の成績」 at a time, over `history`: a second
// call brings it to the front, counted afresh.
void ShowBusyuSeisekiWindow(QWidget* owner, const TAnswerHistory& history);
// Closes it: the next user must not see the last one's answers.
void CloseBusyuSeisekiWindow();
