// SPDX-License-Identifier: GPL-3.0-or-later
// The answer history in the program: the run reports each judged answer to
// the session's history, which saves a logged-on user's answers beside the
// user file when a set ends; 「苦手を優先」 draws sets by it.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/TextFile.h"
#include "common/FileKind.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include "learning/LearningTexts.h"
#include "learning/SessionHistory.h"
#include "learning/WeakFirstSession.h"
#include "quiz/MondaiRun.h"
#include "support/ScriptedMessageBoxes.h"
#include "users/InstallKeys.h"
#include "users/UserFileLock.h"
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString kSixDat = QStringLiteral("休,9,30,85,,9\r\n池,85,9,30,,85\r\n海,85,9,30,,85\r\n");

void WriteText(const QString& path, const QString& text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(EncodeFileText(text, TextEncoding::Utf8Bom));
}

QStringList KanziOf(const TMondai& set)
{
    QStringList k;
    for (const TMondaiRow& row : set)
        k << row[MondaiField::Kanzi];
    return k;
}

} // namespace

class TstSessionHistory : public QObject {
    Q_OBJECT

    // The problem file of ６級 and a radical table in the scratch folder.
    static void WriteDataSet(const ScratchFolder& folder)
    {
        WriteText(folder.path() + QStringLiteral("mondai/6.dat"), kSixDat);
        WriteText(folder.path() + QStringLiteral("busyu/busyu.dat"),
                  QStringLiteral("9,にんべん,1\r\n30,くち,1\r\n85,さんずい,1\r\n"));
        WriteText(folder.path() + QStringLiteral("busyu/iti.dat"), QStringLiteral("1,へん\r\n"));
        Settings.MondaiPath = folder.path() + QStringLiteral("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = folder.path() + QStringLiteral("busyu/");
        Settings.RandomMondai = false;
        Settings.MondaiKazu = 2;
    }

    // One set of ６級 in file order: 休 answered right, 池 with くち picked
    // and no name, then the score.
    static void PlayOneSet(TMondaiRun& run)
    {
        Settings.MondaiOrderNext = 1;
        run.ChooseLevel(6);
        run.Next(TAnswer{1, QStringLiteral("にんべん")});
        run.Next(TAnswer{});
        run.Next(TAnswer{3, QString()});
        run.Next(TAnswer{});
    }

    // The data set in a scratch folder, taro logged on, and a run whose
    // answers the history keeps, as the program wires them.
    struct ProgramOfTaro {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        MondaiRandom rng;
        TMondaiRun run{Settings, LogonUserName, rng};
        TAnswerHistory history;
        ProgramOfTaro()
        {
            WriteDataSet(folder);
            LogonUserName = QStringLiteral("taro");
            SwitchHistoryUser(history, LogonUserName);
            KeepRunAnswers(run, history, Settings);
        }
    };

private slots:
    void cleanup() { ResetProgramState(); }

    void aUsersSetGoesIntoTheHistoryFileAtItsEnd()
    {
        ProgramOfTaro program;
        ScriptedMessageBoxes& boxes = program.boxes;
        TMondaiRun& run = program.run;
        TAnswerHistory& history = program.history;

        const qint64 before = HistoryNow();
        PlayOneSet(run);
        const QString path = HistoryFilePath(LogonUserName);
        const THistoryAnswers kept = ReadHistoryFile(path, HistoryNow()).Answers;
        QCOMPARE(kept.size(), size_t(2));
        QCOMPARE(kept[0].Kanzi, QStringLiteral("休"));
        QVERIFY(kept[0].allRight());
        QCOMPARE(kept[1].Kanzi, QStringLiteral("池"));
        QCOMPARE(kept[1].Seikai, 85);
        QCOMPARE(kept[1].Picked, std::optional<int>(30));
        QVERIFY(!kept[1].NameRight);
        for (const THistoryAnswer& a : kept) {
            QCOMPARE(a.Level, QStringLiteral("6"));
            QVERIFY(a.When >= before && a.When <= HistoryNow());
        }
        QCOMPARE(history.Answers(), kept);
        QVERIFY(history.Unsaved().empty());
        QVERIFY(boxes.shown.isEmpty());
    }

    // With 成績を保存する off a learner's answers are kept for the session
    // only, as a guest's: the set uses them, nothing is written, and the
    // next logon no longer has them. Switched on again, the next set is kept.
    void answersStayForTheSessionWithSavingOff()
    {
        ProgramOfTaro program;
        Settings.CheckSeisekiSave = false;
        PlayOneSet(program.run);
        const QString path = HistoryFilePath(LogonUserName);
        QVERIFY(ReadHistoryFile(path, HistoryNow()).Answers.empty());
        QCOMPARE(program.history.Answers().size(), size_t(2));
        QVERIFY(program.history.Unsaved().empty());
        QVERIFY(AskedBefore(program.history, QStringLiteral("休")));
        SwitchHistoryUser(program.history, LogonUserName); // the next logon
        QVERIFY(program.history.Answers().empty());
        QVERIFY(!QFileInfo::exists(path) || ReadHistoryFile(path, HistoryNow()).Answers.empty());
        QVERIFY(program.boxes.shown.isEmpty());

        Settings.CheckSeisekiSave = true;
        PlayOneSet(program.run);
        QCOMPARE(ReadHistoryFile(path, HistoryNow()).Answers.size(), size_t(2));
    }

    // A question was asked before when the history holds an answer to its
    // kanji: given in this session, or read at logon.
    void askedBeforeByTheHistory()
    {
        ProgramOfTaro program;
        QVERIFY(!AskedBefore(program.history, QStringLiteral("休")));
        PlayOneSet(program.run);
        QVERIFY(AskedBefore(program.history, QStringLiteral("休")));
        QVERIFY(AskedBefore(program.history, QStringLiteral("池")));
        QVERIFY(!AskedBefore(program.history, QStringLiteral("海")));
        SwitchHistoryUser(program.history, LogonUserName); // read back from the file
        QVERIFY(AskedBefore(program.history, QStringLiteral("池")));
        QVERIFY(!AskedBefore(program.history, QStringLiteral("海")));
    }

    // The answers of 「間違えた問題をもう一度」 carry the review mark, in
    // memory and in the file; the set's first tries do not.
    void reviewAnswersAreMarked()
    {
        ProgramOfTaro program;
        TMondaiRun& run = program.run;
        PlayOneSet(run);                 // 池 missed
        QVERIFY(run.StartReview().Mondai);
        // Asked again, 池 shows its choices in a new order.
        run.Next(TAnswer{SeikaiSlot(run.MondaiSet()[0]), QStringLiteral("さんずい")});
        run.Next(TAnswer{});             // the review's score
        const THistoryAnswers kept = ReadHistoryFile(HistoryFilePath(LogonUserName), HistoryNow()).Answers;
        QCOMPARE(kept.size(), size_t(3));
        QCOMPARE(kept[2].Kanzi, QStringLiteral("池"));
        QVERIFY(kept[2].Review);
        QVERIFY(kept[2].allRight());
        QVERIFY(!kept[0].Review && !kept[1].Review);
        QCOMPARE(program.history.Answers(), kept);
        // The next set of the level is a first try again.
        run.ChooseLevel(6);
        run.Next(TAnswer{1, QStringLiteral("にんべん")});
        QVERIFY(!program.history.Answers().back().Review);
    }

    // The next user sees none of the last one's answers; a guest's stay in
    // memory and nothing is written.
    void theHistoryFollowsTheLoggedOnUser()
    {
        ProgramOfTaro program;
        ScratchFolder& folder = program.folder;
        ScriptedMessageBoxes& boxes = program.boxes;
        TMondaiRun& run = program.run;
        TAnswerHistory& history = program.history;
        PlayOneSet(run);

        LogonUserName.clear();
        SwitchHistoryUser(history, LogonUserName);
        QVERIFY(history.Answers().empty());
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        PlayOneSet(run);
        QCOMPARE(history.Answers().size(), size_t(2));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);

        LogonUserName = QStringLiteral("taro");
        SwitchHistoryUser(history, LogonUserName);
        QCOMPARE(history.Answers().size(), size_t(2)); // taro's own, read back
        QVERIFY(boxes.shown.isEmpty());
    }

    // 「苦手を優先」 puts the kanji missed yesterday before those answered
    // right; unseen kanji are mixed in.
    // A history an older program grew beyond what the reader takes (it
    // refused sets only at a bound of its own), with answers kept in the
    // journal meanwhile: the logon rolls it over, under the lock and off the
    // window thread, so that it is read and nothing is told; the journal
    // goes into it, as its message promised, and the next set's answers go
    // into the history itself. Every answer is counted once, one by one or
    // in the summary.
    void aHistoryBeyondTheBoundIsRolledOverAtLogon()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        LogonUserName = QStringLiteral("taro");
        const QString path = HistoryFilePath(LogonUserName);
        const QStringList kanzi{QStringLiteral("休"), QStringLiteral("池"), QStringLiteral("海")};
        QStringList block;
        for (int i = 0; i < 10000; ++i)
            block.append(HistoryLine(Ans(T0 - Day + i, kanzi[i % 3], 85, 9 + i % 2, i % 5 != 0)));
        const QByteArray blockBytes = ScrambledLines(block, ContentKey());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        qint64 written = 0;
        int blocks = 0;
        for (; written <= RulesOf(FileKind::AnswerHistory).maxBytes; ++blocks)
            written += f.write(blockBytes);
        f.close();
        QVERIFY(HistoryBeyondBound(path));
        const THistoryAnswers journaled{Ans(T0, kanzi[0], 9, 9, true), Ans(T0 + 1, kanzi[1], 85, 30, false)};
        KeepAnswersInJournal(path, journaled);

        TAnswerHistory history;
        SwitchHistoryUser(history, LogonUserName);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(u'|')));
        QVERIFY(!HistoryBeyondBound(path));
        QVERIFY(QFileInfo(path).size() <= HistoryRoom().KeptBytes + 4096);
        QVERIFY(!QFileInfo::exists(JournalFilePath(path)));
        QVERIFY(!QFileInfo::exists(UserFileLockPath(LogonUserName)));
        QVERIFY(!QFileInfo::exists(SetAsideFilePath(path)));
        const qint64 all = qint64(blocks) * block.size() + qint64(journaled.size());
        QCOMPARE(history.Summary().Answers + qint64(history.Answers().size()), all);
        QVERIFY(history.Summary().Answers > 0);
        QCOMPARE(THistoryAnswers(history.Answers().end() - 2, history.Answers().end()), journaled);

        const THistoryAnswer next = Ans(T0 + 2, kanzi[2], 85, 85, true);
        history.Record(next);
        history.EndSet();
        const THistoryRead read = ReadHistoryFile(path, HistoryNow());
        QCOMPARE(read.Journaled, 0);
        QCOMPARE(read.Answers.back(), next);
        QCOMPARE(read.Summary.Answers + qint64(read.Answers.size()), all + 1);
        QVERIFY(boxes.shown.isEmpty());
    }

    void weakFirstDrawsByTheHistory_data()
    {
        QTest::addColumn<THistoryAnswers>("history");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QStringList>("first");
        const qint64 yesterday = HistoryNow() - Day;
        const THistoryAnswers allSeen{Ans(yesterday, QStringLiteral("休"), 9, 9, true),
                                      Ans(yesterday, QStringLiteral("池"), 85, 9, false),
                                      Ans(yesterday, QStringLiteral("海"), 85, 85, true)};
        QTest::newRow("the missed kanji first") << allSeen << 1 << QStringList{QStringLiteral("池")};
        QTest::newRow("no kanji twice, however many are asked for")
            << allSeen << 10 << QStringList{QStringLiteral("池")};
    }
    void weakFirstDrawsByTheHistory()
    {
        QFETCH(THistoryAnswers, history);
        QFETCH(int, kazu);
        QFETCH(QStringList, first);
        Settings.WeakFirstMondai = true;
        Settings.RandomMondai = true;
        Settings.MondaiKazu = kazu;
        MondaiRandom rng;
        TMondai set;
        DrawMondaiSetByHistory(set, kSixDat, Settings, rng, history);
        const QStringList drawn = KanziOf(set);
        QCOMPARE(drawn.mid(0, first.size()), first);
        QCOMPARE(drawn.size(), std::min(kazu, 3));
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
    }

    // Without 「苦手を優先」 or a test day ahead, or in file order, the set is
    // drawn as it always was, whatever the history says.
    void otherDrawingsTakeNoNoticeOfTheHistory_data()
    {
        QTest::addColumn<bool>("weakFirst");
        QTest::addColumn<bool>("random");
        QTest::addColumn<int>("testInDays"); // 0: no test day
        QTest::newRow("random") << false << true << 0;
        QTest::newRow("file order") << false << false << 0;
        QTest::newRow("weak-first ticked, file order") << true << false << 0;
        QTest::newRow("a test day ahead, file order") << false << false << 10;
        QTest::newRow("the test day gone by") << false << true << -1;
    }
    void otherDrawingsTakeNoNoticeOfTheHistory()
    {
        QFETCH(bool, weakFirst);
        QFETCH(bool, random);
        QFETCH(int, testInDays);
        Settings.WeakFirstMondai = weakFirst;
        Settings.RandomMondai = random;
        if (testInDays != 0)
            Settings.KenteiDate = QDate::currentDate().addDays(testInDays).toString(Qt::ISODate);
        Settings.MondaiKazu = 5;
        Settings.MondaiOrderNext = 2;
        TSettings plain = Settings;
        MondaiRandom rng1, rng2;
        rng1.seed(7);
        rng2.seed(7);
        TMondai expected, drawn;
        MakeMondaiSet(expected, kSixDat, plain, rng1);
        const THistoryAnswers history{Ans(HistoryNow() - Day, QStringLiteral("海"), 85, 9, false)};
        DrawMondaiSetByHistory(drawn, kSixDat, Settings, rng2, history);
        QCOMPARE(drawn, expected);
        QCOMPARE(Settings.MondaiOrderNext, plain.MondaiOrderNext);
    }

    // A test day ahead plans the sets for it, 「苦手を優先」 ticked or not: the
    // set is the plan's, and the line tells what it holds.
    void aTestDayAheadPlansTheSets_data()
    {
        QTest::addColumn<bool>("weakFirst");
        QTest::newRow("weak-first ticked") << true;
        QTest::newRow("weak-first not ticked") << false;
    }
    void aTestDayAheadPlansTheSets()
    {
        QFETCH(bool, weakFirst);
        Settings.WeakFirstMondai = weakFirst;
        Settings.RandomMondai = true;
        Settings.MondaiKazu = 3;
        const QDate day = QDate::currentDate().addDays(3);
        Settings.KenteiDate = day.toString(Qt::ISODate);
        const THistoryAnswers history{Ans(HistoryNow() - 9 * Day, QStringLiteral("休"), 9, 9, true),
                                      Ans(HistoryNow() - 2 * Day, QStringLiteral("池"), 85, 9, false)};
        MondaiRandom a, b;
        a.seed(2);
        b.seed(2);
        TMondai set;
        const QString note = DrawMondaiSetByHistory(set, kSixDat, Settings, a, history);
        const TWeakFirstSet planned =
            DrawTestDaySet(MondaiRows(kSixDat), MakeLearnerModel(history), 3, HistoryNow(), {TestMoment(day), 2}, b);
        QCOMPARE(KanziOf(set), KanziOf(planned.Set));
        QCOMPARE(note, WeakFirstNote(planned));
        QVERIFY(!note.isEmpty());
    }

    void weakFirstRefusesWhatRandomDrawingRefuses()
    {
        Settings.WeakFirstMondai = Settings.RandomMondai = true;
        MondaiRandom rng;
        TMondai set;
        Settings.MondaiKazu = 0;
        QVERIFY_THROWS_EXCEPTION(AppError, DrawMondaiSetByHistory(set, kSixDat, Settings, rng, {}));
        Settings.MondaiKazu = 3;
        QVERIFY_THROWS_EXCEPTION(AppError, DrawMondaiSetByHistory(set, QStringLiteral("\r\n \r\n"), Settings, rng, {}));
    }

    // The kanji of the data set: every problem file there is, the lower
    // levels not repeated; a missing file adds none.
    void dataSetKanzi()
    {
        ScratchFolder folder;
        WriteDataSet(folder);
        WriteText(folder.path() + QStringLiteral("mondai/5.dat"), QStringLiteral("郡,163,170,,,163\r\nshort,1\r\n"));
        Settings.CheckUnderLevel = true;
        Settings.UnderLevelHindo = 10;
        const QSet<QString> expected{QStringLiteral("休"), QStringLiteral("池"), QStringLiteral("海"),
                                     QStringLiteral("郡")};
        QCOMPARE(DataSetKanzi(Settings), expected);
    }
};

QTEST_GUILESS_MAIN(TstSessionHistory)
#include "tst_sessionhistory.moc"
