// SPDX-License-Identifier: GPL-3.0-or-later
// The answer history beyond its one file: the oldest answers rolled over
// into the summary when the history reaches its bound (counted once, for
// the statistics and the memory model alike), the journal that keeps
// answers which could not be saved, and the session that keeps them across
// a log-off.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/FileKind.h"
#include "learning/AnswerHistory.h"
#include "learning/BusyuSeiseki.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include "learning/KanziMemory.h"
#include "learning/LearningTexts.h"
#include "learning/SessionHistory.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString kUser = QStringLiteral("taro");

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray FileLines(const THistoryAnswers& answers)
{
    QStringList lines;
    for (const THistoryAnswer& a : answers)
        lines.append(HistoryLine(a));
    return ScrambledLines(lines, ContentKey());
}

// n answers a minute apart to the small tables' kanji, at three levels,
// right, half right and wrong in turn, every seventh a review.
THistoryAnswers ManyAnswers(int n, qint64 from = T0)
{
    struct Q {
        const char16_t* kanzi;
        int seikai;
        int wrong;
    };
    static const Q qs[] = {{u"休", 9, 30}, {u"池", 85, 30}, {u"海", 85, 9}, {u"郡", 163, 170},
                           {u"陸", 170, 163}, {u"花", 140, 85}, {u"鬱", 9, 30}};
    static const char* levels[] = {"6", "5", "4"};
    THistoryAnswers answers;
    for (int i = 0; i < n; ++i) {
        const Q& q = qs[i % 7];
        const int grade = (i / 7) % 3;
        THistoryAnswer a = Ans(from + 60 * i, QString::fromUtf16(q.kanzi), q.seikai,
                               grade == 2 ? std::optional<int>(q.wrong) : std::optional<int>(q.seikai), grade == 0,
                               QString::fromLatin1(levels[(i / 5) % 3]));
        if (i % 11 == 3)
            a.Picked.reset();
        a.Review = i % 7 == 6 && i % 2 == 0;
        answers.push_back(a);
    }
    return answers;
}

void AppendInSets(const QString& path, const THistoryAnswers& answers, const THistoryRoom& room)
{
    for (size_t i = 0; i < answers.size(); i += 10)
        AppendHistoryFile(path, THistoryAnswers(answers.begin() + qsizetype(i),
                                                answers.begin() + qsizetype(std::min(i + 10, answers.size()))),
                          room);
}

QStringList Describe(const TBusyuSeiseki& s)
{
    QStringList out{QStringLiteral("answers %1 reviews %2").arg(s.Answers).arg(s.Reviews)};
    for (const TBusyuRow& r : s.Rows)
        out.append(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.Busyu).arg(r.Counts.Asked).arg(r.Counts.AllRight)
                       .arg(r.Counts.BusyuRight).arg(r.Counts.NameRight).arg(r.Counts.LastAsked));
    for (const TConfusion& c : s.Confusions)
        out.append(QStringLiteral("%1>%2 %3 %4").arg(c.Picked).arg(c.Seikai).arg(c.Count).arg(c.LastAsked));
    for (const TItiRow& r : s.Iti)
        out.append(QStringLiteral("iti %1 %2 %3 %4").arg(r.Iti).arg(r.Counts.Asked).arg(r.Counts.BusyuRight)
                       .arg(r.Counts.NameRight));
    return out;
}

QStringList Describe(const TLearnerModel& m)
{
    QStringList out;
    for (auto it = m.Kanzi.cbegin(); it != m.Kanzi.cend(); ++it)
        out.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(it.key()).arg(it->Stability, 0, 'g', 17).arg(it->Difficulty, 0, 'g', 17)
                       .arg(it->LastAsked).arg(it->Asked).arg(it->Missed).arg(it->MissedInARow).arg(it->Seikai));
    for (auto it = m.Busyu.cbegin(); it != m.Busyu.cend(); ++it)
        out.append(QStringLiteral("busyu %1 %2 %3").arg(it.key()).arg(it->Asked).arg(it->AllRight));
    out.sort();
    return out;
}

qint64 Total(const THistoryRead& read)
{
    return read.Summary.Answers + qint64(read.Answers.size());
}

const THistoryRoom SmallRoom{12000, 5000};
constexpr qint64 Later = T0 + 400 * Day;

} // namespace

class TstHistoryFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { LoadSmallTables(); }
    void cleanup()
    {
        ClearBusyuTables();
        ResetProgramState();
    }

    // ---- the roll-over into the summary ----

    // Whatever was rolled over still counts, exactly as before, in the
    // statistics at every level and in the memory model.
    void rolledOverAnswersCountOnce_data()
    {
        QTest::addColumn<int>("answers");
        QTest::newRow("one roll-over") << 250;
        QTest::newRow("many roll-overs") << 1200;
    }
    void rolledOverAnswersCountOnce()
    {
        QFETCH(int, answers);
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const THistoryAnswers all = ManyAnswers(answers);
        AppendInSets(path, all, SmallRoom);
        const THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(read.Unreadable, 0);
        QVERIFY(!read.Summary.empty());
        QCOMPARE(Total(read), qint64(answers));
        QCOMPARE(read.Summary.First, all.front().When);
        QVERIFY(QFileInfo(path).size() <= SmallRoom.MaxBytes);
        // The answers kept one by one are the newest ones.
        QCOMPARE(read.Answers, THistoryAnswers(all.end() - qsizetype(read.Answers.size()), all.end()));
        for (const QString& level : {QString(), QStringLiteral("6"), QStringLiteral("4")})
            QCOMPARE(Describe(MakeBusyuSeiseki(read.Answers, DataKanzi(), level, read.Summary)),
                     Describe(MakeBusyuSeiseki(all, DataKanzi(), level)));
        QCOMPARE(Describe(MakeLearnerModel(read.Answers, SummaryModel(read.Summary))),
                 Describe(MakeLearnerModel(all)));
    }

    // The newest lines stay as they were; the file is cut at a line.
    void theNewestLinesStayByteForByte()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        AppendHistoryFile(path, ManyAnswers(150));
        const QByteArray before = ReadBytes(path);
        RollOverHistory(path, SmallRoom);
        const QByteArray after = ReadBytes(path);
        QVERIFY(after.size() <= SmallRoom.KeptBytes);
        QVERIFY(after.size() > SmallRoom.KeptBytes - 200);
        QVERIFY(before.endsWith(after));
        QCOMPARE(before.at(before.size() - after.size() - 1), '\n');
    }

    // A kill after the summary was written and before the history was
    // replaced: the history's first bytes are already in the summary, and
    // the next roll-over finishes the job.
    void aKillBetweenTheTwoFilesCountsNothingTwice()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const THistoryAnswers all = ManyAnswers(150);
        AppendHistoryFile(path, all);
        const QByteArray before = ReadBytes(path);
        RollOverHistory(path, SmallRoom);
        WriteBytes(path, before); // the history as the kill left it
        THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(Total(read), qint64(150));
        QCOMPARE(read.Unreadable, 0);
        QCOMPARE(Describe(MakeBusyuSeiseki(read.Answers, {}, QString(), read.Summary)),
                 Describe(MakeBusyuSeiseki(all, {}, QString())));
        // The next roll-over drops the bytes counted already, even with
        // nothing more to roll over.
        const QByteArray kept = ReadBytes(path).mid(before.size() - QFileInfo(path).size());
        RollOverHistory(path, THistoryRoom{SmallRoom.MaxBytes, 2 * SmallRoom.MaxBytes});
        QVERIFY(ReadBytes(path).size() < before.size());
        QVERIFY(before.endsWith(ReadBytes(path)));
        QCOMPARE(Total(ReadHistoryFile(path, Later)), qint64(150));
        AppendHistoryFile(path, ManyAnswers(10, T0 + 200 * Day), SmallRoom);
        read = ReadHistoryFile(path, Later);
        QCOMPARE(Total(read), qint64(160));
        QVERIFY(QFileInfo(path).size() <= SmallRoom.MaxBytes);
    }

    // Lines that cannot be read are never dropped: those among the answers
    // rolled over are set aside as they were.
    void damagedLinesAreSetAside()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const QByteArray garbage = "hello, world\r\n";
        const QByteArray foreign = EncodeText(HistoryLine(ManyAnswers(1).front()), QStringLiteral("zz")).toLatin1() + "\r\n";
        WriteBytes(path, FileLines(ManyAnswers(20)) + garbage + foreign + FileLines(ManyAnswers(150, T0 + Day)));
        QCOMPARE(ReadHistoryFile(path, Later).Unreadable, 2);
        RollOverHistory(path, SmallRoom);
        QCOMPARE(ReadBytes(SetAsideFilePath(path)), garbage + foreign);
        const THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(read.Unreadable, 0);
        QCOMPARE(Total(read), qint64(170));
    }

    // The bound is never a dead end: a history as full as an older program
    // could make it (the reader's bound, where that program refused every
    // set) rolls over at its next append, and the append goes through.
    void theRealBoundRollsOver()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const THistoryRoom room = HistoryRoom();
        const qint64 bound = RulesOf(FileKind::AnswerHistory).maxBytes;
        const QByteArray line = FileLines(ManyAnswers(1));
        QByteArray full;
        full.reserve(bound);
        const QByteArray block = FileLines(ManyAnswers(1000));
        qint64 answers = 0;
        for (; full.size() + block.size() <= bound; answers += 1000)
            full += block;
        for (; full.size() + line.size() <= bound; ++answers)
            full += line;
        WriteBytes(path, full);
        AppendHistoryFile(path, ManyAnswers(10, T0 + 100 * Day));
        const qint64 size = QFileInfo(path).size();
        QVERIFY2(size <= room.KeptBytes + FileLines(ManyAnswers(10, T0 + 100 * Day)).size(), qPrintable(QString::number(size)));
        const THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(Total(read), answers + 10);
    }

    // ---- the summary file ----

    void summaryFileRoundTrip()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        THistorySummary summary;
        summary.Add(ManyAnswers(60));
        summary.Covers = {1234, QByteArray(64, 'a')};
        WriteBytes(SummaryFilePath(path), ScrambledLines(SummaryLines(summary), ContentKey()));
        const THistoryRead read = ReadHistoryFile(path, Later);
        QVERIFY(!read.Missing);
        QCOMPARE(read.Unreadable, 0);
        QCOMPARE(SummaryLines(read.Summary), SummaryLines(summary));
        QCOMPARE(read.Summary.Answers, qint64(60));
    }

    void summaryLinesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("unreadable");
        const auto checked = [](const QString& body) {
            return body + u',' + QString::number(qChecksum(QByteArrayView(body.toLatin1())));
        };
        QTest::newRow("a later program's kind is passed over") << checked(QStringLiteral("Z,1,2,3")) << 0;
        QTest::newRow("a wrong check") << QStringLiteral("G,6,20241,9,9,1,0,3,1797000000,1") << 1;
        QTest::newRow("no count") << checked(QStringLiteral("G,6,20241,9,9,1,0,,1797000000")) << 1;
        QTest::newRow("a count of nothing") << checked(QStringLiteral("G,6,20241,9,9,1,0,0,1797000000")) << 1;
        QTest::newRow("a stability that is no number") << checked(QStringLiteral("M,20241,x,5,1797000000,3,1,0,9")) << 1;
        QTest::newRow("an endless stability") << checked(QStringLiteral("M,20241,inf,5,1797000000,3,1,0,9")) << 1;
        QTest::newRow("a good memory line") << checked(QStringLiteral("M,20241,2.5,5,1797000000,3,1,0,9")) << 0;
    }
    void summaryLinesThatCannotBeRead()
    {
        QFETCH(QString, line);
        QFETCH(int, unreadable);
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        THistorySummary summary;
        summary.Add(ManyAnswers(5));
        QStringList lines = SummaryLines(summary);
        lines.append(line);
        WriteBytes(SummaryFilePath(path), ScrambledLines(lines, ContentKey()));
        const THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(read.Unreadable, unreadable);
        QCOMPARE(read.Summary.Answers, qint64(5));
    }

    // ---- the journal ----

    void journaledAnswersAreReadAndThenAdded()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const THistoryAnswers answers = ManyAnswers(3);
        AppendHistoryFile(path, {answers[0]});
        KeepAnswersInJournal(path, {answers[1]});
        KeepAnswersInJournal(path, {answers[2]});
        THistoryRead read = ReadHistoryFile(path, Later);
        QCOMPARE(read.Answers, answers);
        QCOMPARE(read.Journaled, 2);
        FlushHistoryJournal(path);
        QVERIFY(!QFile::exists(JournalFilePath(path)));
        QCOMPARE(ReadBytes(path), FileLines(answers));
        read = ReadHistoryFile(path, Later);
        QCOMPARE(read.Answers, answers);
        QCOMPARE(read.Journaled, 0);
    }

    // A kill after the journal's answers reached the history and before
    // the journal was removed: nothing is read or added twice, and a set
    // kept afterwards does not bring the old journal back.
    void aJournalLeftBehindIsNotAddedTwice()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        const THistoryAnswers answers = ManyAnswers(4);
        AppendHistoryFile(path, {answers[0]});
        KeepAnswersInJournal(path, {answers[1], answers[2]});
        const QByteArray journal = ReadBytes(JournalFilePath(path));
        FlushHistoryJournal(path);
        const QByteArray history = ReadBytes(path);
        WriteBytes(JournalFilePath(path), journal);
        QCOMPARE(ReadHistoryFile(path, Later).Answers, THistoryAnswers(answers.begin(), answers.begin() + 3));
        KeepAnswersInJournal(path, {answers[3]});
        QCOMPARE(ReadBytes(JournalFilePath(path)), FileLines({answers[3]}));
        QCOMPARE(ReadHistoryFile(path, Later).Answers, answers);
        FlushHistoryJournal(path);
        QCOMPARE(ReadBytes(path), history + FileLines({answers[3]}));
    }

    // A folder planted in the journal's place is told of at logon, and
    // keeps no set out of the history.
    void aJournalThatCannotBeReadDoesNotStopSaving()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(kUser);
        QVERIFY(QDir().mkpath(JournalFilePath(path)));
        SaveHistoryAnswers(path, ManyAnswers(2));
        try {
            ReadHistoryFile(path, Later);
            QFAIL("the journal was read");
        } catch (const FileError& e) {
            QCOMPARE(e.path(), JournalFilePath(path));
        }
        QDir().rmdir(JournalFilePath(path));
        QCOMPARE(ReadHistoryFile(path, Later).Answers, ManyAnswers(2));
    }

    // ---- the session keeps what it cannot save ----

    // 70 answers judged; the disk fills after 50 were saved. Nothing is
    // lost at log-off, and the next logon adds the other 20 to the history.
    void heldAnswersSurviveLogOff()
    {
        REQUIRE_FILE_SIZE_LIMIT();
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        TAnswerHistory h;
        SwitchHistoryUser(h, kUser);
        const QString path = HistoryFilePath(kUser);
        const THistoryAnswers all = ManyAnswers(70, HistoryNow() - Day);
        for (int i = 0; i < 50; ++i) {
            h.Record(all[size_t(i)]);
            if (i % 10 == 9)
                h.EndSet();
        }
        QCOMPARE(qint64(QFileInfo(path).size()), qint64(FileLines(THistoryAnswers(all.begin(), all.begin() + 50)).size()));

        // The history may not grow any more (a file-size limit, as a full
        // disk would refuse it); a journal of a few lines still fits.
        {
            const FileSizeLimit limit(QFileInfo(path).size() + 40);
            for (int i = 50; i < 70; ++i) {
                h.Record(all[size_t(i)]);
                if (i % 7 == 6 && i < 69)
                    h.EndSet();
            }
            h.LogOff(); // quitting with a set open
        }

        QCOMPARE(boxes.shown.size(), 1); // told once, that the answers are kept
        QVERIFY2(boxes.texts().first().startsWith(LearningText::HistoryKept), qPrintable(boxes.texts().first()));
        QVERIFY(QFile::exists(JournalFilePath(path)));

        SwitchHistoryUser(h, kUser);
        QCOMPARE(h.Answers(), all);
        QVERIFY(!QFile::exists(JournalFilePath(path)));
        QCOMPARE(ReadBytes(path), FileLines(all));
        QCOMPARE(boxes.shown.size(), 1);
        h.LogOff();
    }

    // Answers that neither the history nor the journal takes are told of
    // when they are given up, once: the log-off promises no later save.
    void answersThatGoNowhereAreTold()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        TAnswerHistory h;
        h.FSaveAnswers = [](const QString&, const THistoryAnswers&) { throw AppError(QStringLiteral("full")); };
        h.FKeepAnswers = h.FSaveAnswers;
        h.LogOn(kUser, T0);
        const THistoryAnswers answers = ManyAnswers(3);
        for (const THistoryAnswer& a : answers)
            h.Record(a);
        h.LogOff();
        QCOMPARE(boxes.texts(), QStringList{LearningText::HistoryLost.arg(3)});
        QCOMPARE(boxes.shown.last().kind, MsgKind::Error);
    }

    // Kept in the journal: told once however many sets follow, and again
    // after a save that went through.
    void keptAnswersAreToldOnce()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        TAnswerHistory h;
        bool full = true;
        THistoryAnswers kept;
        h.FSaveAnswers = [&](const QString&, const THistoryAnswers&) {
            if (full)
                throw AppError(QStringLiteral("full"));
        };
        h.FKeepAnswers = [&](const QString&, const THistoryAnswers& answers) {
            kept.insert(kept.end(), answers.begin(), answers.end());
        };
        h.LogOn(kUser, T0);
        const THistoryAnswers answers = ManyAnswers(4);
        for (size_t i = 0; i < 3; ++i) {
            h.Record(answers[i]);
            h.EndSet();
        }
        QCOMPARE(kept, THistoryAnswers(answers.begin(), answers.begin() + 3));
        QVERIFY(h.Unsaved().empty());
        QCOMPARE(boxes.texts(), QStringList{LearningText::HistoryKept});
        full = false;
        h.Record(answers[3]);
        h.EndSet();
        full = true;
        h.Record(answers[3]);
        h.EndSet();
        QCOMPARE(boxes.shown.size(), 2);
        h.LogOff();
        QCOMPARE(boxes.shown.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstHistoryFiles)
#include "tst_historyfiles.moc"
