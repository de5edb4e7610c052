// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/Store.h"
#include <QHash>
#include <QMetaType>
#include <functional>
#include <memory>
#include <vector>

// The store's table of cases: scripts of calls at seats, each checked
// against what the earlier calls of the script did. They run against any
// back end of the store (the school server now; the user folder's files
// too). A back end without teachers' accounts leaves out the rows that
// need a teacher.

class TStoreBackEnd {
public:
    virtual ~TStoreBackEnd() = default;
    // A store at a seat of its own (its own journal).
    virtual std::unique_ptr<TStore> NewStore(const QString& seat) = 0;
    // A teacher of the class, with a password.
    virtual void MakeTeacher(const QString& userName, const QString& password) = 0;
    // What the back end keeps of a record and of an answer (the files keep
    // no ids, no time of a record and no seat).
    virtual TStoreRecord Kept(const TStoreRecord& record) const { return record; }
    virtual TStoreAnswer Kept(const TStoreAnswer& answer) const { return answer; }
    // A name too long for the store (the server's role names take 63
    // bytes; the files' names, 255 bytes for two characters of each).
    virtual QString TooLongName() const { return QString(60, u'長'); }
};

// What a script has done so far: its seats, its learners (each script's
// names are its own, so scripts never meet), their passwords and the sets
// they saved.
class TStoreWorld {
public:
    explicit TStoreWorld(TStoreBackEnd& backEnd) : FBackEnd(backEnd) {}
    TStore& Seat(const QString& seat);
    // The name a script's name stands for in this run.
    QString Name(const QString& user);
    QString& Password(const QString& user) { return FPasswords[user]; }
    std::vector<TStoreSet>& SetsOf(const QString& user) { return FSets[user]; }
    TStoreBackEnd& BackEnd() { return FBackEnd; }

private:
    TStoreBackEnd& FBackEnd;
    QHash<QString, std::shared_ptr<TStore>> FSeats;
    QHash<QString, QString> FNames;
    QHash<QString, QString> FPasswords;
    QHash<QString, std::vector<TStoreSet>> FSets;
};

using TStoreStep = std::function<void(TStoreWorld&)>;
using TStoreScript = std::vector<TStoreStep>;
Q_DECLARE_METATYPE(TStoreScript)

// The rows of the table: one column "script"; the rows with a teacher
// only `withTeachers`.
void AddStoreCases(bool withTeachers = true);
// Runs one row's script; stops at the first step that fails.
void RunStoreScript(TStoreBackEnd& backEnd, const TStoreScript& script);

// A set of `answers` answers at `level`, with a result record unless
// `record` is false; every id new, the answers `age` seconds old.
TStoreSet MakeStoreSet(const QString& level, int answers, bool record = true, qint64 age = 60);
