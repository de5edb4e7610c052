// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/StoreReads.h"
#include "common/AppError.h"
#include "common/MessageBoxes.h"
#include "common/TextFile.h"
#include "learning/StoreAnswers.h"
#include "store/ProgramStore.h"
#include <QDateTime>

namespace {

// Turns a failed reply into an AppError with the store's reason. It returns a copy, not the
// reference, because callers pass a temporary that is gone after the full expression.
template <class R>
R orThrow(const R& reply)
{
    if (!reply.ok())
        throw AppError(reply.Reason);
    return reply;
}

} // namespace

QString StoreSeisekiText(const QString& userName)
{
    const TStoreReply<std::vector<TStoreRecord>> r = CallProgramStore<TStoreReply<std::vector<TStoreRecord>>>(
        [&](TStore& s) { return s.LoadSeiseki(userName); });
    if (!r.ok()) {
        ShowError(r.Reason);
        return QString();
    }
    // These two lines are there even without records, so a learner with no results yet gives a
    // text that differs from the empty one of a failed read.
    QStringList lines{userName, QStringLiteral("-")};
    for (const TStoreRecord& record : r.Value)
        lines.append(record.Line());
    return JoinLines(lines);
}

void DeleteStoreSeiseki()
{
    orThrow(CallProgramStore<TStoreReply<int>>([](TStore& s) { return s.DeleteSeiseki(); }));
}

void DeleteStoreHistory(TAnswerHistory& history)
{
    // A failure throws here, before the session's history is touched by the new logon.
    orThrow(CallProgramStore<TStoreReply<int>>([](TStore& s) { return s.DeleteAnswers(); }));
    // Read afresh: the server holds none now.
    history.LogOn(history.UserName(), QDateTime::currentSecsSinceEpoch());
}

THistoryRead ReadStoreHistory(const QString& userName)
{
    const TStoreReply<TStoreHistory> r =
        orThrow(CallProgramStore<TStoreReply<TStoreHistory>>([&](TStore& s) { return s.ReadAnswers(userName); }));
    THistoryRead read;
    for (const TStoreAnswer& a : r.Value.Answers)
        read.Answers.push_back(HistoryAnswerOf(a));
    // The summary of a history brought in from a user folder.
    read.Summary = HistorySummaryOf(r.Value.Summary);
    // A history with only a summary is not missing: both parts must be empty.
    read.Missing = read.Answers.empty() && read.Summary.empty();
    return read;
}
