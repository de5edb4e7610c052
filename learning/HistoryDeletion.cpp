// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistoryDeletion.h"
#include "common/FileError.h"
#include "common/FileWriter.h"
#include "learning/AnswerHistory.h"
#include "learning/HistoryFile.h"
#include "learning/SessionHistory.h"
#include "users/UserFileLock.h"
#include <QFile>
#include <QFileInfo>

namespace {

void removeIfThere(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw FileError(FileProblem::NotWritable, path, file.errorString());
}

} // namespace

void DeleteHistoryFiles(const QString& user)
{
    const QString path = HistoryFilePath(user);
    const UserFileLock lock(user, path);
    // The summary, the journal and the set-aside lines go first: a kill
    // in between leaves no summary counting answers the history lost.
    for (const QString& other : HistoryFilePaths(path).mid(1))
        removeIfThere(other);
    if (QFileInfo::exists(path))
        SaveFileAtomically(path, QByteArray(), FileKind::AnswerHistory);
}

void DeleteHistory(TAnswerHistory& history)
{
    const QString user = history.UserName();
    if (user.isEmpty())
        return;
    DeleteHistoryFiles(user);
    // Read afresh: the file is empty now.
    history.LogOn(user, HistoryNow());
}
