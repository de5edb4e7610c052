// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/StoreTypes.h"
#include <QString>
#include <QUuid>
#include <vector>

// The learners' store: accounts, results, answers, settings, assignments
// and the class, reached the same way whether they are kept in the user
// folder's files or on the school server. A store is logged on as one
// learner (or teacher) at a time; what it is asked about the learner's own
// data is that learner's, and only a teacher reads the class.
//
// Every operation answers with an outcome that names what failed and a
// text for the learner, and never shows anything itself. Operations may
// wait for a network: call them from a worker thread (store/StoreQueue.h),
// never from the window thread.

enum class TStoreOutcome {
    Done,
    Unreachable,     // the store cannot be reached now (a server down, a network gone, a timeout)
    WrongPassword,   // the name and the password do not go together
    NameTaken,       // registration: the name is someone's already
    NameInvalid,     // registration: an empty name, or one too long for the store
    PasswordInvalid, // a password the store cannot take (empty)
    NotFound,        // no learner of that name
    NotAllowed,      // not the logged-on user's to do (only a teacher resets a password)
    Failed,          // anything else (a damaged store, one that is not set up): Reason says what
};

struct TNothing {
    bool operator==(const TNothing&) const = default;
};

template <class T>
struct TStoreReply {
    TStoreOutcome Outcome = TStoreOutcome::Done;
    T Value{};
    QString Reason; // what to tell the user when not Done
    bool ok() const { return Outcome == TStoreOutcome::Done; }
};

class TStore {
public:
    virtual ~TStore() = default;

    // ---- accounts
    // Whether a learner (or anyone else) has that user name.
    virtual TStoreReply<bool> UserExists(const QString& userName) = 0;
    // Registers a new learner and logs on as them; NameTaken when the name is
    // someone's (of two registering one name at once, exactly one is Done).
    virtual TStoreReply<TLogonInfo> CreateUser(const QString& userName, const QString& password) = 0;
    // Logs on (checking the password), then sends what the journal kept.
    virtual TStoreReply<TLogonInfo> LogOn(const QString& userName, const QString& password) = 0;
    virtual void LogOff() = 0;
    // The logged-on user's own password: WrongPassword when `current` is not it.
    virtual TStoreReply<TNothing> ChangePassword(const QString& current, const QString& newPassword) = 0;
    // A teacher sets a learner's new password; NotAllowed for anyone else,
    // NotFound for a name that is no learner's.
    virtual TStoreReply<TNothing> ResetPassword(const QString& userName, const QString& newPassword) = 0;

    // ---- results and answers
    // A set's end: its answers and result record go to the journal first,
    // then to the store with every set the journal held, in one transaction.
    virtual TStoreReply<TSaveOutcome> SaveSet(const TStoreSet& set) = 0;
    // Sends what the journal holds; the number of sets sent.
    virtual TStoreReply<int> SendJournal() = 0;
    // A learner's records, oldest first: a learner's own, any learner's for a
    // teacher; NotAllowed for anyone else's.
    virtual TStoreReply<std::vector<TStoreRecord>> LoadSeiseki(const QString& userName) = 0;
    // Deletes the logged-on learner's records; the number deleted.
    virtual TStoreReply<int> DeleteSeiseki() = 0;
    // A learner's answers, oldest first, with the summary of older ones
    // (whose, as for LoadSeiseki).
    virtual TStoreReply<TStoreHistory> ReadAnswers(const QString& userName) = 0;
    // Deletes the logged-on learner's answers and summary; the answers deleted.
    virtual TStoreReply<int> DeleteAnswers() = 0;

    // ---- settings of the logged-on learner
    virtual TStoreReply<TStoreSettings> ReadSettings() = 0;
    // Sets the full name and the values given; other keys stay as they are.
    virtual TStoreReply<TNothing> WriteSettings(const TStoreSettings& settings) = 0;

    // ---- assignments: a learner reads their own and the class's, a teacher
    // reads and sets all of them
    virtual TStoreReply<std::vector<TAssignment>> ReadAssignments() = 0;
    virtual TStoreReply<TNothing> WriteAssignment(const TAssignment& assignment) = 0;
    virtual TStoreReply<TNothing> DeleteAssignment(const QUuid& id) = 0;

    // ---- the class, for a teacher: every learner, by user name
    virtual TStoreReply<std::vector<TClassMember>> ReadClass(const TClassPeriods& periods) = 0;
};
