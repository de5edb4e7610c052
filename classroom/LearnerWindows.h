// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include <QSet>
#include <QString>

class QWidget;

// The windows the class window opens for one learner: that learner's
// results and 「部首別の成績」, read-only, and the password reset.

// The learner's results window, its 削除 gone; its 部首別の成績 shows the
// learner's answers.
void OpenLearnerSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi);
// The learner's 「部首別の成績」, from the learner's answer history read now.
void ShowLearnerBusyuSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi);
// Another read-only view of one learner (the map of the learner's level)
// goes beside these two: a function here that opens it over `owner` from
// the learner's files, connected in OpenLearnerSeiseki to the results
// window's request for it, as 部首別の成績 is.

// The reset dialog, modal to `parent`, writing into the learner's file in
// `folder` (or leaving the new password beside it, classroom/PasswordReset.h).
void RunPasswordResetDialog(QWidget* parent, const TLearner& learner, const QString& folder);
