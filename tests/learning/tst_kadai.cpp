// SPDX-License-Identifier: GPL-3.0-or-later
// The class's assignments: their file (lines, numbers never given twice,
// lines of other kinds kept, the lock, who may read it), what a learner's
// answers did of them, what the learner is shown, and the sets drawn for one.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/TextFile.h"
#include "learning/HistoryFields.h"
#include "learning/HistoryLines.h"
#include "learning/Kadai.h"
#include "learning/KadaiSession.h"
#include "learning/LearnerFiles.h"
#include "learning/WeakFirstSession.h"
#include "users/InstallKeys.h"
#include "users/UserFolderNames.h"
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

Q_DECLARE_METATYPE(TKadai)

namespace {

const QDate Today(2026, 12, 10);

TKadai Kadai(const QString& level, std::vector<int> busyu, int sets, const QDate& due)
{
    return TKadai{0, level, std::move(busyu), sets, due, T0};
}

QByteArray Scrambled(const QStringList& plain)
{
    QStringList checked;
    for (const QString& p : plain)
        checked.append(HistoryFields::WithCheck(p));
    return ScrambledLines(checked, ContentKey());
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

THistoryAnswer OfKadai(THistoryAnswer a, int kadai, bool setEnd)
{
    a.Kadai = kadai;
    a.KadaiSetEnd = setEnd;
    return a;
}

} // namespace

class TstKadai : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<ScratchFolder>();
        LoadSmallTables();
    }
    void cleanup() { m_folder.reset(); }

    void linesReadBack_data()
    {
        QTest::addColumn<TKadai>("kadai");
        QTest::newRow("some radicals") << Kadai("5", {85, 163}, 3, QDate(2026, 12, 20));
        QTest::newRow("every radical") << Kadai("6", {}, 1, QDate(2027, 1, 1));
        QTest::newRow("準２級, the most sets") << Kadai("2-", {9}, KadaiMaxSets, QDate(2030, 2, 28));
    }
    void linesReadBack()
    {
        QFETCH(TKadai, kadai);
        TKadaiList list;
        const int number = AddKadai(list, kadai);
        QCOMPARE(number, 1);
        kadai.Number = number;
        const TKadaiList back = ParseKadaiFile(ScrambledLines(KadaiLines(list), ContentKey()));
        QCOMPARE(back.Kadai.size(), size_t(1));
        QCOMPARE(back.Kadai[0], kadai);
        QCOMPARE(back.NextNumber, 2);
        QCOMPARE(back.Unreadable, 0);
        QVERIFY(back.KeptLines.isEmpty());
    }

    // A line that is not read is counted and kept as it was, and so is a
    // line of a kind a later program writes; neither stops the others.
    void linesNotReadAreKept_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("a later kind") << "Z,1,what a later program keeps" << false;
        QTest::newRow("a level no button has") << "A,7,7,3,20261220,1797000000," << true;
        QTest::newRow("no set") << "A,7,5,0,20261220,1797000000," << true;
        QTest::newRow("too many sets") << "A,7,5,101,20261220,1797000000," << true;
        QTest::newRow("no such day") << "A,7,5,3,20261231x,1797000000," << true;
        QTest::newRow("the 31st of November") << "A,7,5,3,20261131,1797000000," << true;
        QTest::newRow("a radical that is no number") << "A,7,5,3,20261220,1797000000,85+x" << true;
        QTest::newRow("number 0") << "A,0,5,3,20261220,1797000000," << true;
        QTest::newRow("a number given twice") << "A,1,5,3,20261220,1797000000," << true;
        QTest::newRow("a field missing") << "A,7,5,3,20261220" << true;
    }
    void linesNotReadAreKept()
    {
        QFETCH(QString, line);
        QFETCH(bool, unreadable);
        const QByteArray odd = Scrambled({line});
        const QByteArray bytes = Scrambled({"K,1,2", "A,1,6,3,20261220,1797000000,85+9"}) + odd
            + "not even scrambled\r\n";
        const TKadaiList list = ParseKadaiFile(bytes);
        QCOMPARE(list.Kadai.size(), size_t(1));
        QCOMPARE(list.Kadai[0].Busyu, (std::vector<int>{85, 9}));
        QCOMPARE(list.Unreadable, unreadable ? 2 : 1);
        QCOMPARE(list.KeptLines, odd + "not even scrambled\r\n");
    }

    // Numbers are never given twice in one folder, a removed one's neither:
    // a learner's answers for it must not count towards another.
    void numbersAreNeverGivenTwice()
    {
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) {
            AddKadai(l, Kadai("6", {}, 1, Today));
            AddKadai(l, Kadai("5", {}, 1, Today));
        });
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { QVERIFY(RemoveKadai(l, 2)); });
        int third = 0;
        ChangeKadaiFile(Settings.UserPath, [&third](TKadaiList& l) {
            QVERIFY(!RemoveKadai(l, 2));
            third = AddKadai(l, Kadai("4", {}, 1, Today));
        });
        QCOMPARE(third, 3);
        const TKadaiList list = ReadKadaiFile(Settings.UserPath);
        QCOMPARE(list.Kadai.size(), size_t(2));
        QCOMPARE(list.Kadai[0].Number, 1);
        QCOMPARE(list.Kadai[1].Number, 3);
        QCOMPARE(list.NextNumber, 4);
        // The head names the next number even when the last one was removed.
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { RemoveKadai(l, 3); });
        QCOMPARE(ReadKadaiFile(Settings.UserPath).NextNumber, 4);
    }

    // A change keeps what it cannot read, and writes nothing while another
    // copy holds the file's lock.
    void changesKeepLinesAndWaitForTheLock()
    {
        const QString path = KadaiFilePath(Settings.UserPath);
        const QByteArray later = Scrambled({"Z,2,later"});
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Scrambled({"K,1,5", "A,4,3,2,20261220,1797000000,"}) + later);
        f.close();
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { AddKadai(l, Kadai("6", {9}, 1, Today)); });
        TKadaiList list = ReadKadaiFile(Settings.UserPath);
        QCOMPARE(list.Kadai.size(), size_t(2));
        QCOMPARE(list.Kadai[1].Number, 5);
        QCOMPARE(list.KeptLines, later);

        const QByteArray before = FileBytes(path);
        FileLock otherCopy(path + LockSuffix, path);
        try {
            ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { l.Kadai.clear(); });
            QFAIL("the change did not wait for the lock");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::Busy);
        }
        QCOMPARE(FileBytes(path), before);
    }

    // Learners read the file, the teacher alone writes it: a new file is
    // 0644 whatever the umask; one an administrator set otherwise keeps its mode.
    void everyoneReadsTheFileItsMakerWritesIt()
    {
        const QString path = KadaiFilePath(Settings.UserPath);
        const mode_t mask = ::umask(002);
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { AddKadai(l, Kadai("6", {}, 1, Today)); });
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0644));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { AddKadai(l, Kadai("5", {}, 1, Today)); });
        ::umask(mask);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        QCOMPARE(LearnerFileNameOf(QFileInfo(path).fileName()).Kind, TLearnerFileKind::Kadai);
    }

    void noFileIsNoAssignment()
    {
        const TKadaiList list = ReadKadaiFile(Settings.UserPath);
        QVERIFY(list.Kadai.empty());
        QCOMPARE(list.NextNumber, 1);
        QVERIFY(!QFileInfo::exists(KadaiFilePath(Settings.UserPath))); // reading made nothing
    }

    // A set counts once its last question is answered; answers of a set
    // left unfinished count as answers only; reviews and other sets not at all.
    void progressFromTheAnswers()
    {
        const THistoryAnswers answers{
            OfKadai(Ans(T0, "池", 85, 85, true), 1, false),
            OfKadai(Ans(T0 + 60, "海", 85, 85, true), 1, true),   // set 1 of kadai 1 done
            OfKadai(Ans(T0 + 120, "池", 85, 85, false), 1, false), // a second set left unfinished
            OfKadai(Ans(T0 + 180, "郡", 163, 163, true), 2, true),
            Ans(T0 + 240, "陸", 170, 170, true),                   // no assignment's
        };
        const std::vector<TKadaiDone> progress = KadaiProgress(answers);
        QCOMPARE(KadaiDoneOf(progress, 1), (TKadaiDone{1, 1, 3, T0 + 120}));
        QCOMPARE(KadaiDoneOf(progress, 2), (TKadaiDone{2, 1, 1, T0 + 180}));
        QCOMPARE(KadaiDoneOf(progress, 3), (TKadaiDone{3, 0, 0, 0}));
        TKadai two = Kadai("5", {}, 2, Today);
        QVERIFY(!KadaiFinished(two, KadaiDoneOf(progress, 1)));
        two.Sets = 1;
        QVERIFY(KadaiFinished(two, KadaiDoneOf(progress, 1)));
    }

    // What the learner reads: open ones not yet done, oldest first; one past
    // its day or done is no longer offered.
    void whatTheLearnerIsOffered()
    {
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) {
            AddKadai(l, Kadai("5", {85, 163}, 3, Today.addDays(10)));
            AddKadai(l, Kadai("6", {}, 1, Today));           // its last day: still open
            AddKadai(l, Kadai("4", {}, 1, Today.addDays(-1))); // past
            AddKadai(l, Kadai("3", {}, 1, Today.addDays(5))); // done below
        });
        TKadaiSession session;
        session.Renew(Settings.UserPath);
        const THistoryAnswers answers{OfKadai(Ans(T0, "花", 140, 140, true, "3"), 4, true),
                                      OfKadai(Ans(T0, "郡", 163, 163, true, "5"), 1, true)};
        const std::vector<TKadaiChoice> choices = session.Choices(answers, Today);
        QCOMPARE(choices.size(), size_t(2));
        QCOMPARE(choices[0].Kadai, 1);
        QCOMPARE(choices[0].Tag, 5);
        QCOMPARE(choices[0].Text, QStringLiteral("５級（さんずい・おおざと）を 3回　あと2回　12月20日まで"));
        QCOMPARE(choices[1].Text, QStringLiteral("６級を 1回　あと1回　12月10日まで"));
        QCOMPARE(KadaiLogonText(choices),
                 QStringLiteral("先生からの「かだい」があります。\n\n・") + choices[0].Text + QStringLiteral("\n・")
                     + choices[1].Text + QStringLiteral("\n\nはじめの画面の「かだいをする」からできます。"));
        QVERIFY(session.Find(3));
        QVERIFY(!session.Find(5));

        // A file the learner cannot read offers nothing, and says nothing.
        QFile f(KadaiFilePath(Settings.UserPath));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(2 * 1024 * 1024, 'A')); // beyond the kind's bound
        f.close();
        session.Renew(Settings.UserPath);
        QVERIFY(session.Choices(answers, Today).empty());
    }

    // A set drawn for an assignment asks only its radicals, of its level's
    // own file, weak-first: the kanji missed before come first.
    void setsAskTheAssignmentsRadicals()
    {
        QDir(m_folder->path()).mkpath("mondai");
        const QString sixText = QStringLiteral("休,9,30,60,85,9\r\n池,85,30,9,60,85\r\n海,85,9,30,60,85\r\n"
                                               "郡,163,170,9,30,163\r\n陸,170,163,9,30,170\r\n泳,85,9,30,60,85\r\n");
        for (const auto& [file, text] : {std::pair{QStringLiteral("6.dat"), sixText},
                                         std::pair{QStringLiteral("7.dat"), QStringLiteral("汁,85,9,30,60,85\r\n")}}) {
            QFile f(m_folder->path() + "mondai/" + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EncodeFileText(text, TextEncoding::Cp932));
        }
        Settings.MondaiPath = m_folder->path() + "mondai/";
        Settings.CheckUnderLevel = true; // not for an assignment's sets
        Settings.MondaiKazu = 10;
        Settings.WeakFirstMondai = false; // an assignment's sets are weak-first all the same
        const TKadai kadai{1, QStringLiteral("6"), {85}, 1, Today, T0};
        const THistoryAnswers history{Ans(HistoryNow() - 3 * Day, "海", 85, 9, false)};
        TWeakFirstSession session(TWeakFirstSession::Fitting::Never);
        session.LogOn(history);
        MondaiRandom rng;
        rng.seed(3);
        TMondai set;
        const QString note = DrawKadaiSet(set, kadai, Settings, rng, history, session);
        QStringList kanzi;
        for (const TMondaiRow& row : set)
            kanzi.append(row[MondaiField::Kanzi]);
        QCOMPARE(kanzi.size(), 3); // the three of さんずい in ６級
        QCOMPARE(QSet<QString>(kanzi.begin(), kanzi.end()), (QSet<QString>{"池", "海", "泳"}));
        // Drawn weak-first: the kanji missed is one the learner is weak in.
        QCOMPARE(note, QStringLiteral("かだい　苦手 1・新しい漢字 2"));

        const TKadai every{2, QStringLiteral("6"), {}, 1, Today, T0};
        QCOMPARE(KadaiRows(every, MondaiRows(sixText)).size(), size_t(6));
        const std::vector<TLevelBusyu> busyu = LevelBusyu(MondaiRows(sixText));
        QCOMPARE(busyu.size(), size_t(4));
        QCOMPARE(busyu[1].Busyu, 85);
        QCOMPARE(busyu[1].Mondai, 3);
    }
};

QTEST_GUILESS_MAIN(TstKadai)
#include "tst_kadai.moc"
