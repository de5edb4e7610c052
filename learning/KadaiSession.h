// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"
#include "learning/Kadai.h"
#include "quiz/MondaiRun.h"
#include <vector>

class TWeakFirstSession;
struct TSettings;

// The learner's side of the assignments: read from the user folder, only
// read, whenever the level screen shows them.
class TKadaiSession {
public:
    // Reads the folder's assignments again. A file that cannot be read
    // gives none: the learner cannot mend it, the teacher's window names it.
    void Renew(const QString& folder);
    const TKadai* Find(int number) const;
    // The open ones the learner has not done yet, in the order they were
    // given, with their texts.
    std::vector<TKadaiChoice> Choices(const THistoryAnswers& answers, const QDate& today) const;

private:
    TKadaiList FList;
};

// What the learner is told at logon when there are open assignments.
QString KadaiLogonText(const std::vector<TKadaiChoice>& choices);

// A set drawn for an assignment: its level's own questions (the lower
// levels never mixed in) of its radicals, weak-first (「苦手を優先」)
// whatever the settings say, as many as a set has. Gives the line that
// tells what the set holds.
QString DrawKadaiSet(TMondai& set, const TKadai& kadai, TSettings& settings, MondaiRandom& rng,
                     const THistoryAnswers& history, TWeakFirstSession& session);
