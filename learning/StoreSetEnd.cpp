// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/StoreSetEnd.h"
#include "common/MessageBoxes.h"
#include "common/RoundOff.h"
#include "learning/StoreAnswers.h"
#include "learning/StoreReads.h"
#include "store/ProgramStore.h"
#include "users/SeisekiRecord.h"
#include <QDateTime>
#include <QLocale>
#include <QSysInfo>
#include <QTimer>

namespace {

const QString kKeptOnSeat = QStringLiteral(
    "学校のサーバーにつながらないので、成績と解答はこのパソコンにとっておきます。次に問題をといたときか、ログオンしたときに送ります。");
const QString kNotKept = QStringLiteral(
    "成績と解答を、学校のサーバーにも、このパソコンにも保存できませんでした（%1）。ほたる君を終わらせずに、次の問題をといてください。");

} // namespace

void TStoreSetEnd::SwitchUser(TAnswerHistory& history, const QString& userName)
{
    // The order matters: LogOff may still hand over the previous user's answers through the old
    // hooks, and Send must pass them on before the store logs off or the new user's history is
    // read.
    history.LogOff();
    Send();
    if (userName.isEmpty() && ProgramStore())
        WaitOffWindowThread([] { ProgramStore()->LogOff(); });
    attach(history);
    history.LogOn(userName, QDateTime::currentSecsSinceEpoch());
}

void TStoreSetEnd::BeforeLogon(TAnswerHistory& history)
{
    history.EndSet();
    Send();
}

void TStoreSetEnd::attach(TAnswerHistory& history)
{
    // Both hooks only gather answers for the pending set. An empty list is dropped, since
    // pending() would otherwise open a set with nothing in it.
    const auto take = [this](const QString&, const THistoryAnswers& answers) {
        if (!answers.empty())
            AddAnswers(answers);
    };
    history.FSaveAnswers = take;
    history.FKeepAnswers = take;
    history.FReadAnswers = [&history](const QString&, qint64) { return ReadStoreHistory(history.UserName()); };
}

TStoreSet& TStoreSetEnd::pending()
{
    // The timer fires when control is back in the event loop. If AddRecord comes first, it sends
    // answers and record together, and the timer's Send then finds nothing waiting.
    if (!FPending) {
        FPending.emplace();
        FPending->Id = QUuid::createUuid();
        // A set without a record goes once the window's turn is done.
        QTimer::singleShot(0, this, [this] { Send(); });
    }
    return *FPending;
}

void TStoreSetEnd::AddAnswers(const THistoryAnswers& answers)
{
    TStoreSet& set = pending();
    for (const THistoryAnswer& a : answers) {
        TStoreAnswer s = StoreAnswerOf(a);
        s.Id = QUuid::createUuid();
        set.Answers.push_back(s);
    }
}

void TStoreSetEnd::AddRecord(int seikaiCount, int mondaiKazu, const QString& hindo, const QString& level)
{
    TStoreRecord r;
    r.Id = QUuid::createUuid();
    // 100.0 keeps the fraction for RoundOff: 7 of 9 arrives as 77.78, not 77. No questions give 0
    // instead of a division by zero.
    r.Rate = mondaiKazu >= 1 ? RoundOff(seikaiCount * 100.0 / mondaiKazu) : 0;
    r.SeikaiCount = seikaiCount;
    r.MondaiKazu = mondaiKazu;
    r.Hindo = hindo;
    r.Level = level;
    r.Date = SeisekiDateText(QDate::currentDate(), QLocale::system());
    r.FinishedAt = QDateTime::currentSecsSinceEpoch();
    r.Seat = QSysInfo::machineHostName();
    pending().Record = r;
    Send();
}

void TStoreSetEnd::Send()
{
    if (!FPending || !ProgramStore())
        return;
    // The set is taken out before the call, so answers added while it runs open a new set and a
    // further Send cannot send this one twice. The reset is needed because a moved-from optional
    // still holds a value.
    const TStoreSet set = std::move(*FPending);
    FPending.reset();
    tell(CallProgramStore<TStoreReply<TSaveOutcome>>([&set](TStore& s) { return s.SaveSet(set); }));
}

void TStoreSetEnd::tell(const TStoreReply<TSaveOutcome>& reply)
{
    if (!reply.ok()) {
        FLastOutcome = TSaveOutcome::NotKept;
        ShowError(kNotKept.arg(reply.Reason));
        return;
    }
    FLastOutcome = reply.Value;
    if (reply.Value == TSaveOutcome::Sent) {
        FTold = false;
        return;
    }
    if (reply.Value == TSaveOutcome::NotKept) {
        ShowError(kNotKept.arg(reply.Reason));
        return;
    }
    // Outcomes kept, kept, sent, kept warn at the first and the fourth, as only a sent set clears
    // FTold.
    if (!FTold)
        ShowWarning(kKeptOnSeat);
    FTold = true;
}
