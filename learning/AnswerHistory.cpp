// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/AnswerHistory.h"
#include "common/AppError.h"
#include "common/MessageBoxes.h"
#include "learning/LearningTexts.h"

void TAnswerHistory::LogOn(const QString& userName, qint64 now)
{
    FUserName = userName;
    FAnswers.clear();
    FUnsaved.clear();
    FToldUnsaved = false;
    if (userName.isEmpty())
        return;
    THistoryRead read;
    try {
        read = FReadAnswers(HistoryFilePath(userName), now);
    } catch (const AppError&) {
        ShowError(LearningText::HistoryUnreadable);
        return;
    }
    FAnswers = std::move(read.Answers);
    if (read.Unreadable > 0)
        ShowWarning(LearningText::HistoryDamaged.arg(read.Unreadable));
}

void TAnswerHistory::LogOff()
{
    EndSet();
    FUserName.clear();
    FAnswers.clear();
    FUnsaved.clear();
}

void TAnswerHistory::Record(const THistoryAnswer& answer)
{
    FAnswers.push_back(answer);
    if (!FUserName.isEmpty())
        FUnsaved.push_back(answer);
}

void TAnswerHistory::EndSet()
{
    if (FUnsaved.empty())
        return;
    try {
        FSaveAnswers(HistoryFilePath(FUserName), FUnsaved);
    } catch (const AppError&) {
        if (!FToldUnsaved)
            ShowError(LearningText::HistoryUnsaved);
        FToldUnsaved = true;
        return;
    }
    FUnsaved.clear();
    FToldUnsaved = false;
}
