// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/SessionHistory.h"
#include "common/AppError.h"
#include "common/OffThread.h"
#include "quiz/MondaiRun.h"
#include "settings/Settings.h"
#include "users/UserFileLock.h"

TAnswerHistory SessionHistory;

void SwitchHistoryUser(TAnswerHistory& history, const QString& userName)
{
    history.LogOff();
    // Off the window thread: a lock another seat holds is waited for while
    // the window repaints.
    history.FSaveAnswers = [userName](const QString& path, const THistoryAnswers& answers) {
        WaitOffWindowThread([&] {
            const UserFileLock lock(userName, path);
            SaveHistoryAnswers(path, answers);
        });
    };
    history.FKeepAnswers = [userName](const QString& path, const THistoryAnswers& answers) {
        WaitOffWindowThread([&] {
            const UserFileLock lock(userName, path);
            KeepAnswersInJournal(path, answers);
        });
    };
    history.LogOn(userName, HistoryNow());
}

void KeepRunAnswers(TMondaiRun& run, TAnswerHistory& history)
{
    QObject::connect(&run, &TMondaiRun::MondaiJudged, &run,
                     [&history, &run](const TJudgedMondai& judged, const QString& level) {
                         THistoryAnswer answer = MakeAnswer(judged.Judgement, level, HistoryNow());
                         answer.Review = run.SetKind() == TSetKind::Review;
                         history.Record(answer);
                     });
    QObject::connect(&run, &TMondaiRun::SetEnded, &run, [&history] { history.EndSet(); });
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
