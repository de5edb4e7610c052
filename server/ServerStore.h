// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/Store.h"
#include "users/InstallKeys.h"
#include <QSet>
#include <memory>

class TPgConnection;
struct TPgLogin;

// The store on the school server (docs/server.md). It connects as the
// learner, with the learner's own password, so that the server's roles and
// row-level security decide what the learner may read and change; the
// password is held in memory for the session only. Registration connects as
// the registration role of the installation file, which may do nothing but
// register.
//
// Every call gives up after a few seconds (TStoreTimeouts) whatever the
// network does, and refuses to run on the window thread. A connection that
// broke (the server restarted) is made anew once within the call. The
// journal of the sets not yet sent lies in `journalFolder`, the user's own.

struct TStoreTimeouts {
    int CallMs = 5000;   // connecting, or one statement
    int ClassMs = 30000; // reading the whole class
};

class TServerStore final : public TStore {
public:
    TServerStore(TServerSettings server, QString journalFolder, QString seat, TStoreTimeouts timeouts = {});
    ~TServerStore() override;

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
    // The class as the server keeps it counted, for a teacher: every
    // learner with their records and the counts of their answers of `span`.
    TStoreReply<std::vector<TClassCounts>> ReadClassCounts(const TClassSpan& span);

    // The logged-on user's journal; empty while nobody is logged on.
    QString JournalPath() const;
    // Sets that neither the journal nor the server took, kept for the next set.
    int SetsInMemory() const { return int(FUnjournaled.size()); }

    // The role of a user name on this server: "<database>/<name>".
    QString RoleOf(const QString& userName) const;

private:
    TPgLogin loginAs(const QString& role, const QString& password) const;
    TPgConnection& connected();
    template <class F>
    auto onConnection(F&& f) -> decltype(f(std::declval<TPgConnection&>()));
    template <class F>
    auto readClassWith(F&& read) -> decltype(read(std::declval<TPgConnection&>()));
    TLogonInfo logOn(const QString& userName, const QString& password);
    struct TSent {
        QSet<QUuid> Ids; // the sets the server took
        int Kept = 0;    // those still waiting
    };
    TSent sendWaitingSets();
    void sendSets(const std::vector<TStoreSet>& sets);
    void keepInJournal(const TStoreSet& set);
    QString userNameOf(const QString& role) const;
    void mayRead(const QString& userName) const;

    TServerSettings FServer;
    QString FJournalFolder;
    QString FSeat;
    TStoreTimeouts FTimeouts;
    QString FUserName;
    QString FPassword;
    bool FTeacher = false;
    std::unique_ptr<TPgConnection> FConn;
    std::vector<TStoreSet> FUnjournaled;
};
