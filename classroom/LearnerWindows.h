// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include <QSet>
#include <QString>
#include <functional>

class QWidget;

// The windows the class window opens for one learner: that learner's
// results, 「部首別の成績」 and 「級の地図」, read-only, and the password reset.

// The learner's results window, its 削除 gone; its 部首別の成績 shows the
// learner's answers.
void OpenLearnerSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi);
// The learner's 「部首別の成績」, from the learner's answer history read now.
void ShowLearnerBusyuSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi);
// The learner's 「級の地図」 (at ６級), from the learner's answer history and
// its summary read now, judged by the class window's clock.
void ShowLearnerLevelMap(QWidget* owner, const TLearner& learner, const std::function<qint64()>& now);
// The reset dialog, modal to `parent`, writing into the learner's file in
// `folder`.
void RunPasswordResetDialog(QWidget* parent, const TLearner& learner, const QString& folder);
