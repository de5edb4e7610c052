// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/AnswerHistory.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "learning/LearningTexts.h"
#include <utility>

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
    // Answers judged while a save waited go with the next one. No save
    // comes after this one: answers that go nowhere are told lost, and why.
    QString why;
    while (!FUnsaved.empty() && SaveUnsaved(&why)) {
    }
    if (!FUnsaved.empty())
        ShowError(LearningText::HistoryLost.arg(FUnsaved.size()) + why);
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
    SaveUnsaved();
}

// The answers to save leave the unsaved list while they are written: a save
// waits off the window thread, which goes on handling events meanwhile, and
// an answer judged then joins the list for the next save instead of being
// dropped with the written ones (and is never read by the writer while it
// is added). True when they went into the history or the journal. When
// they went nowhere and `lastTry` is given, no later save will try again:
// instead of the promise to, why is given there.
bool TAnswerHistory::SaveUnsaved(QString* lastTry)
{
    if (FUnsaved.empty())
        return false;
    const THistoryAnswers saving = std::exchange(FUnsaved, {});
    const QString path = HistoryFilePath(FUserName);
    try {
        FSaveAnswers(path, saving);
        FToldUnsaved = false;
        return true;
    } catch (const AppError& failure) {
        try {
            FKeepAnswers(path, saving);
            TellOnce(FileFailureText(failure, LearningText::HistoryKept));
            return true;
        } catch (const AppError&) {
            FUnsaved.insert(FUnsaved.begin(), saving.begin(), saving.end());
            if (lastTry)
                *lastTry = FileFailureText(failure, QString());
            else
                TellOnce(FileFailureText(failure, LearningText::HistoryUnsaved));
            return false;
        }
    }
}

void TAnswerHistory::TellOnce(const QString& text)
{
    if (!FToldUnsaved)
        ShowError(text);
    FToldUnsaved = true;
}
