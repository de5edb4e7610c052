// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting a learner's answer history: the file is emptied under the user
// file's lock, the session forgets every answer, and a lock held elsewhere
// leaves both as they were.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "learning/HistoryDeletion.h"
#include "learning/HistoryFile.h"
#include "learning/SessionHistory.h"
#include "support/ScriptedMessageBoxes.h"
#include "users/UserFileLock.h"
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class TstHistoryDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> FFolder;
    std::unique_ptr<ScriptedMessageBoxes> FBoxes;

    // Yesterday: answers dated later than now would not be read back.
    static qint64 past() { return HistoryNow() - Day; }

    // taro's history: two answers in the file, one more given since.
    void GiveHistory(TAnswerHistory& history)
    {
        AppendHistoryFile(HistoryFilePath(QStringLiteral("taro")),
                          {Ans(past(), QStringLiteral("休"), 9, 9, true),
                           Ans(past() + 60, QStringLiteral("池"), 85, 30, true)});
        SwitchHistoryUser(history, QStringLiteral("taro"));
        history.Record(Ans(past() + 120, QStringLiteral("海"), 85, 85, false));
        QCOMPARE(history.Answers().size(), size_t(3));
        QCOMPARE(history.Unsaved().size(), size_t(1));
    }

private slots:
    void init()
    {
        FFolder = std::make_unique<ScratchFolder>();
        FBoxes = std::make_unique<ScriptedMessageBoxes>();
        LogonUserName = QStringLiteral("taro");
    }
    void cleanup()
    {
        FBoxes.reset();
        FFolder.reset();
    }

    void fileEmptiedAndSessionForgets()
    {
        TAnswerHistory history;
        GiveHistory(history);
        DeleteHistory(history);
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(ReadHistoryFile(path, HistoryNow()).Answers.empty());
        QVERIFY(history.Answers().empty());
        QVERIFY(history.Unsaved().empty());
        QCOMPARE(history.UserName(), QStringLiteral("taro"));
        QVERIFY(FBoxes->shown.isEmpty());
        // The answers given afterwards are kept as before.
        history.Record(Ans(past() + 180, QStringLiteral("休"), 9, 9, true));
        history.EndSet();
        QCOMPARE(ReadHistoryFile(path, HistoryNow()).Answers.size(), size_t(1));
        // The lock is released: the file can be changed again.
        const UserFileLock lock(QStringLiteral("taro"));
    }

    // Answers rolled over into the summary, kept in the journal or set aside
    // are part of the history too: none of them is read back afterwards.
    void otherFilesOfTheHistoryRemoved()
    {
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        for (int set = 0; set < 6; ++set) {
            THistoryAnswers answers;
            for (int i = 0; i < 3; ++i)
                answers.push_back(Ans(past() + set * 10 + i, QStringLiteral("休"), 9, 9, true));
            AppendHistoryFile(path, answers, THistoryRoom{400, 200});
        }
        QVERIFY(QFileInfo::exists(SummaryFilePath(path)));
        for (const QString& other : {JournalFilePath(path), SetAsideFilePath(path)}) {
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left by an earlier session\n");
        }
        TAnswerHistory history;
        SwitchHistoryUser(history, QStringLiteral("taro"));
        DeleteHistory(history);
        for (const QString& other : HistoryFilePaths(path).mid(1))
            QVERIFY2(!QFileInfo::exists(other), qPrintable(other));
        const THistoryRead read = ReadHistoryFile(path, HistoryNow());
        QVERIFY(read.Answers.empty());
        QVERIFY(read.Summary.empty());
        QVERIFY(history.Answers().empty());
    }

    void noFileNoneMade()
    {
        TAnswerHistory history;
        SwitchHistoryUser(history, QStringLiteral("taro"));
        DeleteHistory(history);
        QVERIFY(!QFileInfo::exists(HistoryFilePath(QStringLiteral("taro"))));
    }

    void guestHasNothingToDelete()
    {
        TAnswerHistory history;
        SwitchHistoryUser(history, QString());
        history.Record(Ans(past(), QStringLiteral("休"), 9, 9, true));
        DeleteHistory(history);
        QCOMPARE(history.Answers().size(), size_t(1));
    }

    // Another copy of the program holds the user file's lock (a result being
    // saved at another seat): nothing is deleted, and the failure is thrown
    // for the general error report.
    void busyLockChangesNothing()
    {
        TAnswerHistory history;
        GiveHistory(history);
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        const qint64 before = QFileInfo(path).size();
        const UserFileLock heldElsewhere(QStringLiteral("taro"));
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteHistory(history));
        QCOMPARE(QFileInfo(path).size(), before);
        QCOMPARE(history.Answers().size(), size_t(3));
        QCOMPARE(history.Unsaved().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TstHistoryDeletion)
#include "tst_historydeletion.moc"
