#include "learning/SessionHistory.h"
#include "common/AppError.h"
#include "quiz/MondaiRun.h"
#include "settings/Settings.h"
#include "users/UserFileLock.h"
#include <QDateTime>

TAnswerHistory SessionHistory;

qint64 HistoryNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

void SwitchHistoryUser(TAnswerHistory& history, const QString& userName)
{
    history.LogOff();
    history.FSaveAnswers = [userName](const QString& path, const THistoryAnswers& answers) {
        const UserFileLock lock(userName);
        AppendHistoryFile(path, answers);
    };
    history.LogOn(userName, HistoryNow());
}

void KeepRunAnswers(TMondaiRun& run, TAnswerHistory& history)
{
    run.FOnJudged = [&history](const TJudgedMondai& judged, const QString& level) {
        history.Record(MakeAnswer(judged.Judgement, level, HistoryNow()));
    };
    run.FOnSetEnd = [&history] { history.EndSet(); };
}

QSet<QString> DataSetKanzi(const TSettings& settings)
{
    TSettings ownLevelsOnly = settings;
    ownLevelsOnly.CheckUnderLevel = false;
    QSet<QString> kanzi;
    for (int file = 1; file <= 7; ++file) {
        try {
            for (const TMondaiRow& row : MondaiRows(MakeMondaiText(file, ownLevelsOnly)))
                kanzi.insert(row[MondaiField::Kanzi]);
        } catch (const AppError&) {
        }
    }
    return kanzi;
}
