// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/KadaiSession.h"
#include "common/AppError.h"
#include "learning/HistoryFile.h"
#include "learning/LearningTexts.h"
#include "learning/WeakFirstSession.h"
#include "settings/Settings.h"

// Finds the assignments still to do and draws a question set for one of them. Renew fills FList,
// which Find and Choices then read. KadaiLogonText joins what Choices gives into one message,
// while DrawKadaiSet draws through the caller's TWeakFirstSession.
void TKadaiSession::Renew(const QString& folder)
{
    try {
        FList = ReadKadaiFile(folder);
    } catch (const AppError&) {
        FList = {};
    }
}

// The pointer leads into FList, so it must not be kept past the next Renew; null when no
// assignment has the number.
const TKadai* TKadaiSession::Find(int number) const
{
    for (const TKadai& k : FList.Kadai)
        if (k.Number == number)
            return &k;
    return nullptr;
}

std::vector<TKadaiChoice> TKadaiSession::Choices(const THistoryAnswers& answers, const QDate& today) const
{
    const std::vector<TKadaiDone> progress = KadaiProgress(answers);
    std::vector<TKadaiChoice> choices;
    for (const TKadai& k : FList.Kadai) {
        const TKadaiDone done = KadaiDoneOf(progress, k.Number);
        if (KadaiOpen(k, today) && !KadaiFinished(k, done) && KadaiTag(k) > 0)
            choices.push_back(TKadaiChoice{k.Number, KadaiTag(k), KadaiText(k, done)});
    }
    return choices;
}

QString KadaiLogonText(const std::vector<TKadaiChoice>& choices)
{
    QStringList lines;
    for (const TKadaiChoice& c : choices)
        lines.append(LearningText::KadaiLine.arg(c.Text));
    return LearningText::KadaiAtLogon.arg(lines.join(u'\n'));
}

QString DrawKadaiSet(TMondai& set, const TKadai& kadai, TSettings& settings, MondaiRandom& rng,
                     const THistoryAnswers& history, TWeakFirstSession& session)
{
    // A copy, so that turning CheckUnderLevel off for this draw leaves the caller's settings as
    // they were.
    TSettings ownLevel = settings;
    ownLevel.CheckUnderLevel = false;
    CheckMondaiKazu(settings);
    const TMondai rows = KadaiRows(kadai, MondaiRows(MakeMondaiText(KadaiTag(kadai), ownLevel)));
    const TWeakFirstSet drawn = session.Draw(rows, history, settings.MondaiKazu, HistoryNow(), rng);
    CheckMondaiDrawn(drawn.Set);
    // Assigned after the check, so that a throw from it leaves the caller's set untouched.
    set = drawn.Set;
    return LearningText::KadaiSetNote.arg(WeakFirstNote(drawn));
}
