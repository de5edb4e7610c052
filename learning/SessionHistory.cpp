// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/SessionHistory.h"
#include "common/AppError.h"
#include "common/FileLock.h"
#include "common/OffThread.h"
#include "quiz/MondaiRun.h"
#include "settings/Settings.h"
#include "users/UserFile.h"
#include "users/UserFileLock.h"
#include <algorithm>

// Ties the answer history to the logged-on user and to the runs that feed it. Switching users
// replaces the two saving callbacks, which carry the user's name for the file lock; a run then
// reports judged questions and set ends through signals.
TAnswerHistory SessionHistory;

namespace {

using THistoryWriter = void (*)(const QString& path, const THistoryAnswers& answers);

constexpr int kJournalWaitMs = 1000;

// Writes the answers under the learner's lock, off the window thread: a
// lock another seat holds is waited for while the window repaints. Where
// the lock was not this copy's to the end (a network client let another
// seat make it again at the same moment), the answers that seat's save
// undid are written again once the lock is free; where that cannot be
// done, the first write may well stand, and the learner is told that the
// folder does not keep locks.
void writeUnderLock(const QString& userName, const QString& path, const THistoryAnswers& answers, THistoryWriter write,
                    int waitMs = FileLock::WaitMs)
{
    WaitOffWindowThread([&] {
        UserFileLock lock(userName, path, waitMs);
        lock.CheckStillHeld();
        write(path, answers);
        if (lock.Release())
            return;
        try {
            for (int attempt = 0; attempt < 3; ++attempt) {
                UserFileLock again(userName, path);
                const THistoryAnswers undone = AnswersNotIn(path, answers);
                if (!undone.empty() && again.StillHeld())
                    write(path, undone);
                if (again.Release())
                    return;
            }
        } catch (const AppError&) {
        }
    });
    TellIfLocksNotKept();
}

} // namespace

void SaveLearnerAnswers(const QString& userName, const THistoryAnswers& answers)
{
    writeUnderLock(userName, HistoryFilePath(userName), answers, SaveHistoryAnswers);
}

// The journal takes what the history refused: where that was a lock
// waited for in vain, the same lock is not waited for as long again.
void KeepLearnerAnswersInJournal(const QString& userName, const THistoryAnswers& answers)
{
    writeUnderLock(userName, HistoryFilePath(userName), answers, KeepAnswersInJournal, kJournalWaitMs);
}

void SwitchHistoryUser(TAnswerHistory& history, const QString& userName)
{
    history.LogOff();
    history.FSaveAnswers = [userName](const QString&, const THistoryAnswers& answers) {
        SaveLearnerAnswers(userName, answers);
    };
    history.FKeepAnswers = [userName](const QString&, const THistoryAnswers& answers) {
        KeepLearnerAnswersInJournal(userName, answers);
    };
    // A history an older program grew beyond what the reader takes is
    // rolled over first: then it is read, and the journal can go into it.
    history.FReadAnswers = [userName](const QString& path, qint64 now) {
        if (HistoryBeyondBound(path)) {
            WaitOffWindowThread([&] {
                try {
                    const UserFileLock lock(userName, path);
                    if (HistoryBeyondBound(path))
                        RollOverHistory(path, HistoryRoom(), now);
                } catch (const AppError&) {
                    // the reader tells why the history cannot be read
                }
            });
        }
        return ReadHistoryFile(path, now);
    };
    history.LogOn(userName, HistoryNow());
}

void KeepRunAnswers(TMondaiRun& run, TAnswerHistory& history, const TSettings& settings)
{
    QObject::connect(&run, &TMondaiRun::MondaiJudged, &run,
                     [&history, &run, &settings](const TJudgedMondai& judged, const QString& level) {
                         THistoryAnswer answer = MakeAnswer(judged.Judgement, level, HistoryNow());
                         answer.Review = run.SetKind() == TSetKind::Review;
                         // A set drawn for an assignment counts towards it once its last question is judged.
                         if (!answer.Review && run.Kadai() > 0) {
                             answer.Kadai = run.Kadai();
                             answer.KadaiSetEnd = run.Step() == TMondaiStep::Score;
                         }
                         history.Record(answer, settings.CheckSeisekiSave);
                     });
    QObject::connect(&run, &TMondaiRun::SetEnded, &run, [&history] { history.EndSet(); });
}

bool AskedBefore(const TAnswerHistory& history, const QString& kanzi)
{
    if (history.Summary().Memory.contains(kanzi))
        return true;
    const THistoryAnswers& answers = history.Answers();
    return std::any_of(answers.rbegin(), answers.rend(), [&kanzi](const THistoryAnswer& a) { return a.Kanzi == kanzi; });
}

QSet<QString> DataSetKanzi(const TSettings& settings)
{
    TSettings ownLevelsOnly = settings;
    ownLevelsOnly.CheckUnderLevel = false;
    QSet<QString> kanzi;
    for (int file = 1; file <= ProblemFileCount; ++file) {
        try {
            for (const TMondaiRow& row : MondaiRows(MakeMondaiText(file, ownLevelsOnly)))
                kanzi.insert(row[MondaiField::Kanzi]);
        } catch (const AppError&) {
        }
    }
    return kanzi;
}
