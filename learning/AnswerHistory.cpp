// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/AnswerHistory.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "learning/LearningTexts.h"

void TAnswerHistory::LogOn(const QString& userName, qint64 now)
{
    FUserName = userName;
    FAnswers.clear();
    FSummary = {};
    FUnsaved.clear();
    FToldUnsaved = false;
    if (userName.isEmpty())
        return;
    const QString path = HistoryFilePath(userName);
    THistoryRead read;
    try {
        read = FReadAnswers(path, now);
    } catch (const AppError& e) {
        ShowError(FileFailureText(e, LearningText::HistoryUnreadable));
        return;
    }
    FAnswers = std::move(read.Answers);
    FSummary = std::move(read.Summary);
    if (read.Unreadable > 0)
        ShowWarning(LearningText::HistoryDamaged.arg(read.Unreadable));
    // Answers kept in the journal last time go into the history now; when
    // they cannot yet, the next save tries again.
    if (read.Journaled > 0) {
        try {
            FSaveAnswers(path, {});
        } catch (const AppError&) {
        }
    }
}

void TAnswerHistory::LogOff()
{
    EndSet();
    if (!FUnsaved.empty())
        ShowError(LearningText::HistoryLost.arg(FUnsaved.size()));
    FUserName.clear();
    FAnswers.clear();
    FSummary = {};
    FUnsaved.clear();
}

void TAnswerHistory::Record(const THistoryAnswer& answer, bool keep)
{
    FAnswers.push_back(answer);
    if (keep && !FUserName.isEmpty())
        FUnsaved.push_back(answer);
}

void TAnswerHistory::EndSet()
{
    if (FUnsaved.empty())
        return;
    const QString path = HistoryFilePath(FUserName);
    try {
        FSaveAnswers(path, FUnsaved);
        FUnsaved.clear();
        FToldUnsaved = false;
        return;
    } catch (const AppError& failure) {
        try {
            FKeepAnswers(path, FUnsaved);
            FUnsaved.clear();
            TellOnce(FileFailureText(failure, LearningText::HistoryKept));
        } catch (const AppError&) {
            TellOnce(FileFailureText(failure, LearningText::HistoryUnsaved));
        }
    }
}

void TAnswerHistory::TellOnce(const QString& text)
{
    if (!FToldUnsaved)
        ShowError(text);
    FToldUnsaved = true;
}
