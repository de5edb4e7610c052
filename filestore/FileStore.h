// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/Store.h"
#include <QSet>

// The learners' store kept in the user folder (Settings.UserPath): the user
// file with its held results, the answer history with its journal and the
// settings file, written by the same code and in the same formats as ever.
//
// The files keep no ids: a set, record or answer this store has taken once
// is not taken again from it (a seat sending a set twice), but two stores
// are not told apart. Records come back without their time and seat. A
// learner reads their own data only; the teacher's work on the files (the
// class, resets, assignments) is the class window's, after the teacher's
// password, so for a learner's store it is NotAllowed.
class TFileStore final : public TStore {
public:
    TStoreReply<bool> UserExists(const QString& userName) override;
    TStoreReply<TLogonInfo> CreateUser(const QString& userName, const QString& password) override;
    TStoreReply<TLogonInfo> LogOn(const QString& userName, const QString& password) override;
    void LogOff() override;
    TStoreReply<TNothing> ChangePassword(const QString& current, const QString& newPassword) override;
    TStoreReply<TNothing> ResetPassword(const QString& userName, const QString& newPassword) override;

    TStoreReply<TSaveOutcome> SaveSet(const TStoreSet& set) override;
    TStoreReply<int> SendJournal() override;
    TStoreReply<std::vector<TStoreRecord>> LoadSeiseki(const QString& userName) override;
    TStoreReply<int> DeleteSeiseki() override;
    TStoreReply<TStoreHistory> ReadAnswers(const QString& userName) override;
    TStoreReply<int> DeleteAnswers() override;

    TStoreReply<TStoreSettings> ReadSettings() override;
    TStoreReply<TNothing> WriteSettings(const TStoreSettings& settings) override;

    TStoreReply<std::vector<TAssignment>> ReadAssignments() override;
    TStoreReply<TNothing> WriteAssignment(const TAssignment& assignment) override;
    TStoreReply<TNothing> DeleteAssignment(const QUuid& id) override;

    TStoreReply<std::vector<TClassMember>> ReadClass(const TClassPeriods& periods) override;

private:
    TLogonInfo loggedOn(const QString& userName, const QString& password);
    TSaveOutcome saveAnswers(const TStoreAnswers& answers);
    TSaveOutcome saveRecord(const TStoreRecord& record);

    QString FUserName;
    QSet<QUuid> FTaken; // sets, records and answers taken from this store
};
