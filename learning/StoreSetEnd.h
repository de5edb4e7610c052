// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"
#include "store/Store.h"
#include <QObject>
#include <optional>

// A set's end on the program's store (store/ProgramStore.h: the school
// server). The set's answers (the history's save at the set's end) and the
// result record that the main window hands off just after go to the store
// as one set, which the store keeps in its journal first and then sends in
// one transaction. A set without a record (a review, results not kept, a
// set left with 終) goes at the next turn of the event loop, and whatever
// waits goes when the history logs off.
//
// When the store cannot reach the server the set stays in its journal and
// goes with the next set or logon; the learner is told once, until a set
// is sent again.
class TStoreSetEnd : public QObject {
public:
    // Starts the history of the user now logged on to the store (a guest
    // when empty: the store logs off), its saves and its read through the
    // store. Whatever waits of the previous user must have gone before the
    // store logged on anew (Send).
    void SwitchUser(TAnswerHistory& history, const QString& userName);

    // Before the logon dialog: the answers of a set still running, and
    // whatever waits, go now, as the learner they are, before the store
    // may log on as another (their set goes on; its later answers go at
    // its end).
    void BeforeLogon(TAnswerHistory& history);

    void AddAnswers(const THistoryAnswers& answers);
    void AddRecord(int seikaiCount, int mondaiKazu, const QString& hindo, const QString& level);
    // Sends what waits (nothing when nothing does).
    void Send();

    // The last outcome of a send, for the windows' tests.
    std::optional<TSaveOutcome> LastOutcome() const { return FLastOutcome; }

private:
    void attach(TAnswerHistory& history);
    TStoreSet& pending();
    void tell(const TStoreReply<TSaveOutcome>& reply);

    std::optional<TStoreSet> FPending;
    std::optional<TSaveOutcome> FLastOutcome;
    bool FTold = false;
};
