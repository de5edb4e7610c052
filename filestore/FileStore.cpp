// SPDX-License-Identifier: GPL-3.0-or-later
#include "filestore/FileStore.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/FileError.h"
#include "filestore/FileStoreValues.h"
#include "learning/HistoryDeletion.h"
#include "learning/HistoryFile.h"
#include "learning/KadaiFile.h"
#include "learning/SessionHistory.h"
#include "settings/SettingDefs.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SetupTexts.h"
#include "users/LogonTexts.h"
#include "users/Password.h"
#include "users/ResetRequest.h"
#include "users/UserFile.h"
#include <QFileInfo>

namespace {

// The ids the files' assignments get: one for each number of the folder's list.
const QUuid kKadaiIds = QUuid::fromString(QStringLiteral("{5d0c2f4e-8a71-4b3e-9c6d-2e1f0a7b8c93}"));

// What the files say when a user does what only a teacher may.
const QString kTeachersOnly = QStringLiteral("それは先生のそうさです。");

// T appears only in the result, so each caller has to name it. Value keeps its default.
template <class T>
TStoreReply<T> refusal(TStoreOutcome outcome, const QString& reason = QString())
{
    TStoreReply<T> r;
    r.Outcome = outcome;
    r.Reason = reason;
    return r;
}

// Sets only Value; the outcome is the one a new TStoreReply starts with.
template <class T>
TStoreReply<T> done(T value)
{
    TStoreReply<T> r;
    r.Value = std::move(value);
    return r;
}

// Runs `work`; a file that fails turns into a Failed reply with its words.
template <class F>
auto guarded(F&& work) -> decltype(work())
{
    using Reply = decltype(work());
    // Only AppError becomes a reply; any other exception goes on to the caller.
    try {
        return work();
    } catch (const AppError& e) {
        Reply r;
        r.Outcome = TStoreOutcome::Failed;
        r.Reason = e.message();
        return r;
    }
}

// The first two lines of the user file are not results and are dropped. A shorter file gives an
// empty list.
QStringList recordLinesOf(const QString& userName)
{
    return ReadUserFileLines(UserFilePath(userName)).mid(2);
}

} // namespace

TStoreReply<bool> TFileStore::UserExists(const QString& userName)
{
    // The empty name is ruled out before a path is made of it. No logon is needed to ask.
    return done(!userName.isEmpty() && QFileInfo::exists(UserFilePath(userName)));
}

// The last step shared by CreateUser and LogOn. Setting FUserName is what opens the other methods,
// which refuse or do nothing while it is empty. Results held from earlier are then written, and
// SetsKept tells how many still wait.
TLogonInfo TFileStore::loggedOn(const QString& userName, const QString& password)
{
    FUserName = userName;
    TLogonInfo info;
    // A password set before the rule on their length logs on once more.
    info.MustChangePassword = !IsLongEnoughPassword(password);
    info.SetsKept = FlushHeldSeiseki(userName);
    return info;
}

TStoreReply<TLogonInfo> TFileStore::CreateUser(const QString& userName, const QString& password)
{
    // Whoever was logged on is logged off first, so a refused name or password leaves nobody
    // logged on.
    LogOff();
    if (userName.isEmpty() || !UserNameFitsFileNames(userName))
        return refusal<TLogonInfo>(TStoreOutcome::NameInvalid, LogonText::NameTooLong);
    if (password.isEmpty() || !IsValidPassword(password))
        return refusal<TLogonInfo>(TStoreOutcome::PasswordInvalid, LogonText::BadPassword);
    return guarded([&] {
        try {
            CreateUserFile(userName, password);
        } catch (const FileError& e) {
            // Whether the name is taken is learned from the creation itself, not from a check
            // beforehand. Other file problems are thrown on to guarded.
            if (e.problem() == FileProblem::Exists)
                return refusal<TLogonInfo>(TStoreOutcome::NameTaken, LogonText::NameInUse);
            throw;
        }
        return done(loggedOn(userName, password));
    });
}

TStoreReply<TLogonInfo> TFileStore::LogOn(const QString& userName, const QString& password)
{
    LogOff();
    // An unknown user gets the same reply as a wrong password.
    if (userName.isEmpty() || password.isEmpty() || !QFileInfo::exists(UserFilePath(userName)))
        return refusal<TLogonInfo>(TStoreOutcome::WrongPassword, LogonText::WrongPassword);
    return guarded([&] {
        if (!::CheckPassword(userName, password)) {
            // The teacher's new password, left beside a file the teacher
            // could not write: the learner's own logon writes it in.
            if (!ResetRequestMatches(userName, password))
                return refusal<TLogonInfo>(TStoreOutcome::WrongPassword, LogonText::WrongPassword);
            ::ChangePassword(userName, password);
        }
        return done(loggedOn(userName, password));
    });
}

void TFileStore::LogOff()
{
    // Both fields belong to one logon. With FTaken emptied, a set sent again after the next logon
    // is taken as new.
    FUserName.clear();
    FTaken.clear();
}

// The current password is checked before the new one is judged, so when both are wrong the reply
// is about the current one. The :: is needed to reach the free function, which this method's name
// hides.
TStoreReply<TNothing> TFileStore::ChangePassword(const QString& current, const QString& newPassword)
{
    if (FUserName.isEmpty())
        return refusal<TNothing>(TStoreOutcome::NotAllowed);
    return guarded([&] {
        if (!::CheckPassword(FUserName, current))
            return refusal<TNothing>(TStoreOutcome::WrongPassword, LogonText::WrongCurrent);
        if (newPassword.isEmpty() || !IsValidPassword(newPassword))
            return refusal<TNothing>(TStoreOutcome::PasswordInvalid, LogonText::BadNew);
        ::ChangePassword(FUserName, newPassword);
        return done(TNothing{});
    });
}

TStoreReply<TNothing> TFileStore::ResetPassword(const QString&, const QString&)
{
    return refusal<TNothing>(TStoreOutcome::NotAllowed, kTeachersOnly);
}

// Saves the answers not taken before. Sent means they are in the history or there was nothing to
// add, Kept that they went to the journal, and NotKept that both failed. An answer with a null id
// cannot be recognised again and is added every time.
TSaveOutcome TFileStore::saveAnswers(const TStoreAnswers& answers)
{
    THistoryAnswers adding;
    for (const TStoreAnswer& a : answers)
        if (a.Id.isNull() || !FTaken.contains(a.Id))
            adding.push_back(HistoryAnswerOf(a));
    if (adding.empty())
        return TSaveOutcome::Sent;
    TSaveOutcome outcome = TSaveOutcome::Sent;
    try {
        SaveLearnerAnswers(FUserName, adding);
    } catch (const AppError&) {
        try {
            KeepLearnerAnswersInJournal(FUserName, adding);
            outcome = TSaveOutcome::Kept;
        } catch (const AppError&) {
            // Returns before any id is remembered, so that the same answers can be sent again.
            return TSaveOutcome::NotKept;
        }
    }
    // Answers in the journal count as taken too; otherwise sending them again would store them
    // twice. A null id may get in here, but the checks test for null before they look in the set.
    for (const TStoreAnswer& a : answers)
        FTaken.insert(a.Id);
    return outcome;
}

TSaveOutcome TFileStore::saveRecord(const TStoreRecord& record)
{
    if (!record.Id.isNull() && FTaken.contains(record.Id))
        return TSaveOutcome::Sent;
    // A record the user file did not take is held beside it (or in memory)
    // and goes in at the next save or logon, as every result of the files.
    const AddSeisekiOutcome saved = KeepSeisekiRecords(FUserName, {record.Line()});
    // Remembered even when the record is only held, since it is written later from there and a
    // second copy would count twice.
    FTaken.insert(record.Id);
    return saved == AddSeisekiOutcome::Saved ? TSaveOutcome::Sent : TSaveOutcome::Kept;
}

// Saves the answers, then the record, each with its own check for repeats. If the answers fail and
// the record is saved, the reply is NotKept; when the set comes again, the record is skipped and
// only the answers are tried.
TStoreReply<TSaveOutcome> TFileStore::SaveSet(const TStoreSet& set)
{
    if (FUserName.isEmpty())
        return refusal<TSaveOutcome>(TStoreOutcome::NotAllowed, LogonText::WrongPassword);
    if (!set.Id.isNull() && FTaken.contains(set.Id))
        return done(TSaveOutcome::Sent);
    TSaveOutcome outcome = saveAnswers(set.Answers);
    // saveRecord stands before the test of outcome so that the record is saved even when the
    // answers were not. The record can only turn Sent into Kept; a NotKept from the answers stays.
    if (set.Record && saveRecord(*set.Record) != TSaveOutcome::Sent && outcome == TSaveOutcome::Sent)
        outcome = TSaveOutcome::Kept;
    // A set that was not wholly sent is not remembered, so sending it again goes through its parts
    // once more.
    if (outcome == TSaveOutcome::Sent)
        FTaken.insert(set.Id);
    return done(outcome);
}

TStoreReply<int> TFileStore::SendJournal()
{
    if (FUserName.isEmpty())
        return done(0);
    const int before = HeldSeisekiCount(FUserName);
    const int after = FlushHeldSeiseki(FUserName);
    // The reply is the number written now: with 5 held before and 2 after, it is 3. Should more be
    // held afterwards, it is 0.
    return done(std::max(0, before - after));
}

TStoreReply<std::vector<TStoreRecord>> TFileStore::LoadSeiseki(const QString& userName)
{
    if (FUserName.isEmpty() || userName != FUserName)
        return refusal<std::vector<TStoreRecord>>(TStoreOutcome::NotAllowed, kTeachersOnly);
    return guarded([&] {
        std::vector<TStoreRecord> records;
        // Lines that do not parse as a result are left out without an error.
        for (const QString& line : recordLinesOf(userName))
            if (const std::optional<TStoreRecord> r = StoreRecordOfLine(line))
                records.push_back(*r);
        return done(records);
    });
}

TStoreReply<int> TFileStore::DeleteSeiseki()
{
    if (FUserName.isEmpty())
        return refusal<int>(TStoreOutcome::NotAllowed);
    return guarded([&] {
        // Counted before the deletion, while the lines are still there. Every line after the first
        // two counts, even one LoadSeiseki would leave out.
        const int records = int(recordLinesOf(FUserName).size());
        ::DeleteSeiseki(FUserName);
        return done(records);
    });
}

TStoreReply<TStoreHistory> TFileStore::ReadAnswers(const QString& userName)
{
    if (FUserName.isEmpty() || userName != FUserName)
        return refusal<TStoreHistory>(TStoreOutcome::NotAllowed, kTeachersOnly);
    return guarded([&] {
        // The file's answers and its summary are converted separately into the store's types.
        const THistoryRead read = ReadHistoryFile(HistoryFilePath(userName), HistoryNow());
        TStoreHistory history;
        for (const THistoryAnswer& a : read.Answers)
            history.Answers.push_back(StoreAnswerOf(a));
        history.Summary = StoreSummaryOf(read.Summary);
        return done(history);
    });
}

TStoreReply<int> TFileStore::DeleteAnswers()
{
    if (FUserName.isEmpty())
        return refusal<int>(TStoreOutcome::NotAllowed);
    return guarded([&] {
        // The history has to be read before its files are deleted, as the reply is the number of
        // answers it held. If reading throws, nothing is deleted.
        const int answers = int(ReadHistoryFile(HistoryFilePath(FUserName), HistoryNow()).Answers.size());
        DeleteHistoryFiles(FUserName);
        return done(answers);
    });
}

TStoreReply<TStoreSettings> TFileStore::ReadSettings()
{
    if (FUserName.isEmpty())
        return refusal<TStoreSettings>(TStoreOutcome::NotAllowed);
    return guarded([&] { return done(StoreSettingsOf(ReadUserIni(FUserName))); });
}

TStoreReply<TNothing> TFileStore::WriteSettings(const TStoreSettings& settings)
{
    if (FUserName.isEmpty())
        return refusal<TNothing>(TStoreOutcome::NotAllowed, SetupText::GuestCannotSave);
    return guarded([&] {
        // The full name is a field of its own, so its section and key come from its definition,
        // while the other values bring theirs along. They are written after it, so one with the
        // same section and key would replace it.
        const TSettingDef& fullName = SettingDef(u"FullName");
        ChangeUserIni(FUserName, [&](TMemIniFile& ini) {
            ini.WriteString(SectionName(fullName.Section), SettingText(fullName.Key), settings.FullName);
            for (const TStoreSetting& s : settings.Values)
                ini.WriteString(s.Section, s.Key, s.Value);
        });
        return done(TNothing{});
    });
}

TStoreReply<std::vector<TAssignment>> TFileStore::ReadAssignments()
{
    if (FUserName.isEmpty())
        return refusal<std::vector<TAssignment>>(TStoreOutcome::NotAllowed);
    return guarded([&] {
        std::vector<TAssignment> all;
        for (const TKadai& k : ReadKadaiFile(Settings.UserPath).Kadai) {
            TAssignment a;
            // The id is computed from the fixed kKadaiIds and the number, so an assignment has the
            // same id at every reading though the file stores none. Changing kKadaiIds would
            // change them all.
            a.Id = QUuid::createUuidV5(kKadaiIds, QString::number(k.Number));
            a.Level = k.Level;
            a.Radicals = QList<int>(k.Busyu.begin(), k.Busyu.end());
            a.Sets = k.Sets;
            a.Due = k.Due;
            all.push_back(a);
        }
        return done(all);
    });
}

TStoreReply<TNothing> TFileStore::WriteAssignment(const TAssignment&)
{
    return refusal<TNothing>(TStoreOutcome::NotAllowed, kTeachersOnly);
}

TStoreReply<TNothing> TFileStore::DeleteAssignment(const QUuid&)
{
    return refusal<TNothing>(TStoreOutcome::NotAllowed, kTeachersOnly);
}

// Refused before any file is touched, whether or not somebody is logged on.
TStoreReply<std::vector<TClassMember>> TFileStore::ReadClass(const TClassPeriods&)
{
    return refusal<std::vector<TClassMember>>(TStoreOutcome::NotAllowed, kTeachersOnly);
}
