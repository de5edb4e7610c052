#include "learning/HistoryDeletion.h"
#include "common/FileWriter.h"
#include "learning/AnswerHistory.h"
#include "learning/SessionHistory.h"
#include "users/UserFileLock.h"
#include <QFileInfo>

void DeleteHistory(TAnswerHistory& history)
{
    const QString user = history.UserName();
    if (user.isEmpty())
        return;
    const QString path = HistoryFilePath(user);
    {
        const UserFileLock lock(user);
        if (QFileInfo::exists(path))
            SaveFileAtomically(path, QByteArray(), FileKind::AnswerHistory);
    }
    // Read afresh: the file is empty now.
    history.LogOn(user, HistoryNow());
}
