// SPDX-License-Identifier: GPL-3.0-or-later
// The class window's model: reading a class folder (several learners, a
// damaged file, a file of another installation, a foreign file, a learner
// whose lock another copy holds), the learners' rows and the period filter,
// the class's statistics per radical, the kanji missed most, the CSV files,
// the worker threads, and the password reset.
#include "ClassFixtures.h"
#include "classroom/ClassLoader.h"
#include "classroom/ClassReading.h"
#include "classroom/ClassTable.h"
#include "learning/SeisekiColumns.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/PasswordQuality.h"
#include "classroom/PasswordReset.h"
#include "classroom/TeacherPassword.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/Look.h"
#include "common/ProgramFolder.h"
#include "settings/SettingsFile.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <unistd.h>

using namespace ClassFixture;

namespace {

// Pins down what a reading would otherwise take from the machine: the moment is T0, the zone is
// UTC and the locale is the C one. Counts such as "7 days" therefore come out the same on whatever
// day and computer the tests run.
TClassReadContext Context()
{
    TClassReadContext c;
    c.Now = T0;
    c.Zone = Zone;
    c.DataKanzi = DataKanzi();
    c.Locale = QLocale::c();
    c.SettingsPathOf = [](const QString& name) { return IniFileToRead(name); };
    return c;
}

// Searches by the name decoded from the user file, not by the file's name. The result points into
// cls.Learners, so it is good only while that class lives and its vector is unchanged; nullptr
// means the learner was not listed, and several callers dereference it unchecked.
const TLearner* Find(const TClassSeiseki& cls, const QString& name)
{
    for (const TLearner& l : cls.Learners)
        if (l.UserName == name)
            return &l;
    return nullptr;
}

// Rows refer to their learner by pointer, so the TClassSeiseki they were made from has to outlive
// them.
const TLearnerRow* Row(const std::vector<TLearnerRow>& rows, const QString& name)
{
    for (const TLearnerRow& r : rows)
        if (r.Learner->UserName == name)
            return &r;
    return nullptr;
}

// The two empty dates stand where a term's ends would go, so this serves Week, Month and All; a
// test of Term has to call MakeClassChoice with dates itself. Level -1 takes in every level, 0 is
// ６級, 1 is ５級.
TClassChoice ChoiceOf(TClassPeriod period, int level = -1)
{
    return MakeClassChoice(period, Today(), QDate(), QDate(), level);
}

// The same choice goes into the counting and into the rows. With two different ones the answers of
// a row would cover other days or levels than its sets.
std::vector<TLearnerRow> RowsOf(const TClassSeiseki& cls, const TClassChoice& choice, int gokakuLine = 70)
{
    return MakeLearnerRows(cls, CountClass(cls, choice), choice, gokakuLine);
}

std::vector<TLearnerRow> RowsOf(const TClassSeiseki& cls, TClassPeriod period, int gokakuLine = 70)
{
    return RowsOf(cls, ChoiceOf(period), gokakuLine);
}

// A cell of the learners' table as the window shows it.
TCell CellOf(const TLearnerRow& row, int column, int gokakuLine = 70)
{
    // at() throws for a column the table does not have, so a shifted or shortened table fails here
    // instead of reading past its end.
    return LearnerTable().Columns.at(size_t(column)).Cell(row, TCellLook{Zone, gokakuLine});
}

QString CellText(const TLearnerRow& row, int column)
{
    return CellOf(row, column).Text;
}

// The column of the weakest radicals, found from the end because the level columns lie before it.
// The columns the tests name by number are 2 last practice, 3 sets, 4 answers, 5 passed, 6 ６級 and
// 7 ５級.
const int LastColumn = int(LearnerTable().Columns.size()) - 1;

QStringList Names(const std::vector<TLearnerRow>& rows)
{
    QStringList names;
    for (const TLearnerRow& r : rows)
        names.append(r.Learner->UserName);
    return names;
}

// Every answer of every learner's history, as the statistics window would
// count them had they been one learner's.
THistoryAnswers AllAnswers(const TClassSeiseki& cls)
{
    // Goes back to the history files instead of using what ReadClass gathered, so that the
    // comparison in classBusyuIsTheSumOfTheLearners has a second source.
    THistoryAnswers all;
    for (const TLearner& l : cls.Learners) {
        const THistoryRead h = ReadHistoryFile(HistoryFilePath(l.FileUserName), T0);
        all.insert(all.end(), h.Answers.begin(), h.Answers.end());
    }
    // The histories were appended learner by learner, so the times jump back where one ends and
    // the next begins. Sorting restores the order a single learner's history would have; being
    // stable, it leaves answers of the same second in the order they were added.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.When < b.When; });
    return all;
}

} // namespace

// The folder is made and read once, in initTestCase, and the tests then share m_class and the
// files on disk. A test that adds or changes something in the folder has to undo it, because the
// later ones, such as readingChangesNothing and loaderMatchesOneThread, read the same folder
// again.
class TstClassroom : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    // Held from before the first reading until cleanupTestCase, so every test here runs with the
    // learner "locked" in use elsewhere.
    std::unique_ptr<FileLock> m_otherCopysLock;
    // The reading most tests compare with. Rows made from it point into its learners, so it is not
    // assigned again after initTestCase.
    TClassSeiseki m_class;

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ScratchFolder>();
        // Comes before the first call of Context(), which copies DataKanzi() into the context;
        // radicals and kanji are counted with that table.
        LoadSmallTables();
        MakeClass(m_folder->path());
        // Another copy of the program is saving the learner "locked".
        m_otherCopysLock = std::make_unique<FileLock>(UserFileLockPath(QStringLiteral("locked")),
                                                      UserFilePath(QStringLiteral("locked")));
        // Read with the lock already held, so the presence of "locked" in m_class shows that a
        // held lock does not keep a learner out of the list.
        m_class = ReadClass(m_folder->path(), Context());
    }
    void cleanupTestCase()
    {
        // Let go before the folder is removed, since the lock's file lies in that folder.
        m_otherCopysLock.reset();
        m_folder.reset();
    }

    void learnersAndProblems()
    {
        QStringList names;
        for (const TLearner& l : m_class.Learners)
            names.append(l.UserName);
        // The order ignores case: by plain character codes "Kenta" would come first, as K (0x4B)
        // is below h (0x68). The learners of the damaged file and of the other installation's file
        // do not appear.
        QCOMPARE(names, (QStringList{"hanako", "Kenta", "locked", "taro"}));
        QCOMPARE(Find(m_class, "Kenta")->FullName, QStringLiteral("山田 健太"));
        QVERIFY(Find(m_class, "taro")->FullName.isEmpty());
        // The file is named after the scrambled user name, which is why a learner carries FileName
        // beside UserName.
        QCOMPARE(Find(m_class, "taro")->FileName, MakeUserFileName("taro") + ".snb");

        // A learner who saved at a seat whose program folder is read-only
        // keeps the settings beside the user file: the full name is found
        // there by a teacher whose program folder can be written.
        QTemporaryDir teachersProgramFolder;
        // Paths are made by appending a file name directly to the folder, so the closing slash is
        // needed.
        SetProgramFolderForTesting(teachersProgramFolder.path() + u'/');
        // With the program folder taken as read-only, IniFilePath gives the place beside the user
        // file. That path is fetched under this setting, then nullopt drops the override and the
        // reading runs as it would for a teacher with a writable folder.
        SetProgramFolderWritableForTesting(false);
        const QString keptWithTheUserFile = IniFilePath(QStringLiteral("taro"));
        SetProgramFolderWritableForTesting(std::nullopt);
        // Shows that the two settings really lead to different files; were they the same, the full
        // name found below would prove nothing about the place beside the user file.
        QVERIFY(keptWithTheUserFile != IniFilePath(QStringLiteral("taro")));
        QFile ini(keptWithTheUserFile);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Option]\r\nFullName=佐藤 太郎\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
        ini.close();
        const TClassSeiseki withSettings = ReadClass(m_folder->path(), Context());
        // The extra file and the changed program folder are undone before the last comparison of
        // the name, because a failing QCOMPARE returns from the test at once and would leave both
        // to the tests that follow.
        QFile::remove(keptWithTheUserFile);
        SetProgramFolderForTesting(m_folder->path());
        QCOMPARE(Find(withSettings, "taro")->FullName, QStringLiteral("佐藤 太郎"));

        QMap<QString, TFileProblemKind> problems;
        for (const TFileProblem& p : m_class.Problems) {
            QVERIFY2(!p.Why.isEmpty(), qPrintable(p.FileName));
            problems.insert(p.FileName, p.Kind);
        }
        // The damaged file, the other installation's file and notes.txt. Kentahotaru.ini lies in
        // the same folder and is not counted, being a learner's settings file.
        QCOMPARE(problems.size(), 3);
        // The two .snb problems differ in kind: text that cannot be unscrambled at all is damaged,
        // while text that unscrambles with the wrong content key belongs to somebody else.
        QCOMPARE(problems.value(DamagedFileName()), TFileProblemKind::Damaged);
        QCOMPARE(problems.value(OtherKeysFileName()), TFileProblemKind::Foreign);
        QCOMPARE(problems.value("notes.txt"), TFileProblemKind::Foreign);
    }

    // Every file the program keeps for a learner is the learner's, whatever
    // its kind; one without its learner's user file is a history left
    // behind; only what is not the program's is called foreign.
    void fileKindsOfTheFolder_data()
    {
        // The rows use readable words because the real base names come from MakeUserFileName;
        // fileKindsOfTheFolder puts those in. "taro" has a user file in the folder, "ghost" has
        // none.
        QTest::addColumn<QString>("name"); // "taro" and "ghost" stand for their scrambled base names
        QTest::addColumn<int>("listed");   // -1: passed over, else the problem's kind
        QTest::addColumn<QString>("why");
        const int damaged = int(TFileProblemKind::Damaged), foreign = int(TFileProblemKind::Foreign);
        // The same pair of rows for each suffix: beside taro.snb the file is passed over, and
        // without a user file it is reported as Damaged with the text about a history left behind,
        // not as Foreign.
        for (const char* suffix : {".snh", ".sns", ".snj", ".snx"}) {
            QTest::newRow(qPrintable(QStringLiteral("the learner's %1").arg(suffix)))
                << QStringLiteral("taro") + suffix << -1 << QString();
            QTest::newRow(qPrintable(QStringLiteral("a %1 without its user file").arg(suffix)))
                << QStringLiteral("ghost") + suffix << damaged << ClassText::HistoryWithoutUser;
        }
        QTest::newRow("the user file's lock") << "taro.lock" << -1 << QString();
        QTest::newRow("a stale lock's guard") << "taro.lock.rmlock" << -1 << QString();
        QTest::newRow("a settings file beside the user file") << "Kentahotaru.ini" << -1 << QString();
        QTest::newRow("a writer's temporary file") << ".hotaru-0123abcd.tmp" << -1 << QString();
        // The ending .ini alone does not make a settings file here: Kentahotaru.ini is passed over
        // and notes.ini is listed. Previous::isProgramsOwnFile is looser and passes over both.
        QTest::newRow("an ini file that is no settings file") << "notes.ini" << foreign << ClassText::FileNotOurs;
        QTest::newRow("a suffix alone") << ".snh" << -1 << QString(); // hidden
        // The suffix has to match to the end of the name; beginning with .snh is not enough.
        QTest::newRow("a look-alike suffix") << "taro.snh2" << foreign << ClassText::FileNotOurs;
    }
    void fileKindsOfTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(int, listed);
        // A subfolder of its own, made anew for each row, so the list holds taro's user file and
        // the one file under test and the counts below can be exact.
        const QString folder = m_folder->path() + QStringLiteral("kinds/");
        QVERIFY(QDir().mkpath(folder));
        const QString taro = MakeUserFileName(QStringLiteral("taro"));
        QVERIFY(QFile::copy(UserFilePath(QStringLiteral("taro")), folder + taro + ".snb"));
        // "taro.lock" becomes the scrambled name with .lock after it. Names that hold neither
        // word, such as Kentahotaru.ini or notes.ini, go through unchanged.
        name.replace(QStringLiteral("taro"), taro).replace(QStringLiteral("ghost"), MakeUserFileName("ghost"));
        QFile file(folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are no valid history or summary, yet "taro.snh" has to be passed over: what
        // the listing says must follow from the name.
        file.write("x\r\n");
        file.close();
        const TClassFolder list = ListClassFolder(folder);
        // Removed as soon as the list is taken, so that a failing check below does not leave files
        // for the next row.
        QDir(folder).removeRecursively();
        QCOMPARE(list.Learners.size(), size_t(1));
        if (listed < 0) {
            // QVERIFY2 can evaluate its message even when the check holds, so the message asks for
            // an empty list itself before it touches Problems[0].
            QVERIFY2(list.Problems.empty(), qPrintable(list.Problems.empty() ? QString() : list.Problems[0].Why));
            return;
        }
        QCOMPARE(list.Problems.size(), size_t(1));
        QCOMPARE(list.Problems[0].FileName, name);
        QCOMPARE(int(list.Problems[0].Kind), listed);
        QTEST(list.Problems[0].Why, "why");
    }

    // Reading writes, creates and locks nothing, takes no lock (the held one
    // stays held by its holder), and does not wait for it.
    void readingChangesNothing()
    {
        // The snapshot holds modification times as well as bytes, so a file rewritten with the
        // same contents would show up too.
        const auto before = Snapshot(m_folder->path());
        // Makes sure the held lock's file is among the files compared; otherwise the snapshot
        // would say nothing about it.
        QVERIFY(before.contains(QFileInfo(UserFileLockPath("locked")).fileName()));
        QElapsedTimer timer;
        timer.start();
        const TClassSeiseki again = ReadClass(m_folder->path(), Context());
        // WaitMs is how long a FileLock waits for its holder, so a reading that tried to take the
        // lock of "locked" would use up at least that time.
        QVERIFY(timer.elapsed() < FileLock::WaitMs);
        QCOMPARE(again.Learners.size(), m_class.Learners.size());
        QCOMPARE(Snapshot(m_folder->path()), before);
        QVERIFY(Find(again, "locked"));
        // Its one answer, 花, is counted although the lock is held: the learner is read in full,
        // not merely listed.
        QCOMPARE(CountLearner(*Find(again, "locked"), again, ChoiceOf(TClassPeriod::All)).Answers, 1);
    }

    // For 7 days taro has the sets of 3 days ago and today (90 % and 70 %, both passed at 70) and
    // the two answers of yesterday. 30 days add the failed 60 % set and two answers; all of the
    // time adds the 80 % set and one more, giving 4 sets, 3 passed and 5 answers.
    void learnerRows_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("level6"); // best/latest
        QTest::addColumn<QString>("level5");
        QTest::addColumn<QString>("weakest");
        const int week = int(TClassPeriod::Week), month = int(TClassPeriod::Month), all = int(TClassPeriod::All);
        // taro's records: 80 % (40 days ago), 60 % (10), 90 % at ５級 (3), 70 % (today).
        QTest::newRow("taro, 7 days") << week << "taro" << 2 << 2 << 2 << "70/70" << "90/90" << "おおざと";
        // おおざと was asked once and missed (0 of 1), さんずい got 1 of 3 fully right, since 池 had a
        // wrong radical once and 海 a wrong name. The one with the lower share stands first.
        QTest::newRow("taro, 30 days") << month << "taro" << 3 << 2 << 4 << "70/70" << "90/90"
                                        << "おおざと、さんずい";
        // The best and the latest set part here: 80 % is 40 days old, 70 % is today's. In the
        // shorter periods the 80 % set falls out and both figures are 70.
        QTest::newRow("taro, all") << all << "taro" << 4 << 3 << 5 << "80/70" << "90/90" << "おおざと、さんずい";
        // Kenta's set was at ４級, so the ６級 and ５級 cells stay empty; 5 of 10 is below the line, so
        // it counts as a set but not as passed.
        QTest::newRow("Kenta, 7 days") << week << "Kenta" << 1 << 0 << 3 << "" << "" << "おおざと、こざとへん";
        QTest::newRow("hanako, 30 days") << month << "hanako" << 0 << 0 << 0 << "" << "" << "";
        QTest::newRow("hanako, all") << all << "hanako" << 1 << 1 << 0 << "100/100" << "" << "";
    }
    void learnerRows()
    {
        QFETCH(int, period);
        QFETCH(QString, name);
        const TClassChoice choice = ChoiceOf(TClassPeriod(period));
        // Every radical missed counts among the weakest here, however seldom asked.
        const std::vector<TLearnerRow> rows = MakeLearnerRows(m_class, CountClass(m_class, choice), choice, 70, 1);
        // A learner without anything in the period still has a row, with zeros and empty cells;
        // hanako's 30 days depend on that.
        const TLearnerRow* row = Row(rows, name);
        QVERIFY(row);
        QTEST(row->Sets, "sets");
        QTEST(row->Passed, "passed");
        QTEST(row->Answers, "answers");
        QTEST(CellText(*row, 6), "level6");
        QTEST(CellText(*row, 7), "level5");
        QTEST(CellText(*row, LastColumn), "weakest");
    }

    // One pass rule for the count of passed sets and the colour of a
    // level's cell: the counts against the line, never the rounded rate.
    void passRule_data()
    {
        // The comparison is seikai * 100 against line * kazu. 16 of 23 is 69.57 %, shown as 70,
        // but 1600 is below 1610 and fails. 2 of 3 gives 200, which reaches 198 at a line of 66
        // and misses 201 at 67.
        QTest::addColumn<int>("seikai");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("passed");
        QTest::newRow("16 of 23 shows 70 and fails at 70") << 16 << 23 << 70 << false;
        QTest::newRow("7 of 10 is the line itself") << 7 << 10 << 70 << true;
        QTest::newRow("69 of 100 shows 69") << 69 << 100 << 70 << false;
        QTest::newRow("2 of 3 shows 67 and passes at 66") << 2 << 3 << 66 << true;
        QTest::newRow("2 of 3 fails at 67") << 2 << 3 << 67 << false;
    }
    void passRule()
    {
        QFETCH(int, seikai);
        QFETCH(int, kazu);
        QFETCH(int, line);
        QFETCH(bool, passed);
        // A class built by hand: one record and no answers are enough, and the counts can be
        // chosen freely without writing a user file.
        TClassSeiseki cls;
        cls.Zone = Zone;
        cls.Today = Today();
        TLearner learner;
        learner.UserName = QStringLiteral("yui");
        // The record carries the rounded percentage beside the two counts, so a rule that used the
        // wrong one would pass 16 of 23 and be caught. The last 0 is ６級, which puts the result in
        // column 6.
        learner.Records.push_back(TClassRecord{Today(), PercentOf(seikai, kazu), seikai, kazu, 0});
        const TLearnerRow row = MakeLearnerRow(learner, TLearnerCounts{}, cls, ChoiceOf(TClassPeriod::All), line);
        QCOMPARE(row.Passed, passed ? 1 : 0);
        const TCell level6 = CellOf(row, 6, line);
        // With a single record the best and the latest are the same, so one value fills both
        // places: 16 of 23 gives "70/70" even where the set failed and the cell is orange.
        QCOMPARE(level6.Text, QStringLiteral("%1/%1").arg(PercentOf(seikai, kazu)));
        QCOMPARE(level6.Color, QColor(passed ? Colour::clGreen : Colour::clOrangeRed));
    }

    // Every table counts the days and the level chosen.
    void choices_data()
    {
        // "from" and "to" matter in the Term rows alone; the rows for all of the time give 0 for
        // both, and the choice takes no notice of it.
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("from"); // a term: days ago
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("level"); // the level column; -1: every level
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("level6");
        QTest::addColumn<QString>("level5");
        const int all = int(TClassPeriod::All), term = int(TClassPeriod::Term);
        // taro's records: ６級 80 % 40 days ago, ６級 60 % 10 days ago, ５級 90 % 3 days ago, ６級 70 % today;
        // answers: ６級 50 days ago, ６級 twice 20 days ago, ５級 and ６級 1 day ago.
        QTest::newRow("all of the time, ６級") << all << 0 << 0 << 0 << 3 << 4 << "80/70" << "";
        QTest::newRow("all of the time, ５級") << all << 0 << 0 << 1 << 1 << 1 << "" << "90/90";
        // taro has no set or answer at ２級, so the counts are 0 and the cells are empty, but the
        // row itself has to be there.
        QTest::newRow("all of the time, ２級") << all << 0 << 0 << 5 << 0 << 0 << "" << "";
        // Takes in the 60 % set of 10 days ago and the two answers of 20 days ago. The sets of 40
        // and 3 days ago and the answers of 50 and 1 day ago lie outside.
        QTest::newRow("25 to 5 days ago") << term << 25 << 5 << -1 << 1 << 2 << "60/60" << "";
        QTest::newRow("the same, its ends given the other way") << term << 5 << 25 << -1 << 1 << 2 << "60/60" << "";
        // Both ends belong to the term, so one that starts and ends on the same day still covers
        // that whole day.
        QTest::newRow("a term of one day: 10 days ago") << term << 10 << 10 << -1 << 1 << 0 << "60/60" << "";
        QTest::newRow("a term of one day: 20 days ago") << term << 20 << 20 << -1 << 0 << 2 << "" << "";
        // The set lies exactly on the first day and is counted; today's ６級 set is inside the term
        // but not at the level.
        QTest::newRow("3 days ago to today, ５級") << term << 3 << 0 << 1 << 1 << 1 << "" << "90/90";
    }
    void choices()
    {
        QFETCH(int, period);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, level);
        const TClassChoice choice =
            MakeClassChoice(TClassPeriod(period), Today(), Today().addDays(-from), Today().addDays(-to), level);
        const std::vector<TLearnerRow> rows = RowsOf(m_class, choice);
        // Used without a check for nullptr, as every learner of the class gets a row whatever the
        // choice.
        const TLearnerRow* taro = Row(rows, "taro");
        QTEST(taro->Sets, "sets");
        QTEST(taro->Answers, "answers");
        QTEST(CellText(*taro, 6), "level6");
        QTEST(CellText(*taro, 7), "level5");
        // The class's tables count the same answers.
        const std::vector<TLearnerCounts> counts = CountClass(m_class, choice);
        // An answer is asked about one radical, so the Asked counts of all the rows add up to the
        // learners' answers. A review would be in Answers but not in Asked, and the two sums would
        // part.
        int asked = 0;
        for (const TBusyuRow& r : ClassBusyuSeiseki(counts).Rows)
            asked += r.Counts.Asked;
        int classAnswers = 0;
        for (const TLearnerCounts& c : counts)
            classAnswers += c.Answers;
        QCOMPARE(asked, classAnswers); // the fixture holds no review
    }

    // Week and Month count today as one of their days, hence 6 and 29 days back for 7 and 30. They
    // ignore the term's ends passed along with them; Term puts its ends in order, and All leaves
    // both open.
    void choiceOfEachPeriod()
    {
        const QDate today = Today();
        const QDate a = today.addDays(-40), b = today.addDays(-12);
        QCOMPARE(MakeClassChoice(TClassPeriod::Week, today, a, b, 2), (TClassChoice{today.addDays(-6), today, 2}));
        QCOMPARE(MakeClassChoice(TClassPeriod::Month, today, a, b, -1), (TClassChoice{today.addDays(-29), today, -1}));
        // Given the later day first on purpose; the choice still starts with the earlier one.
        QCOMPARE(MakeClassChoice(TClassPeriod::Term, today, b, a, -1), (TClassChoice{a, b, -1}));
        QCOMPARE(MakeClassChoice(TClassPeriod::All, today, a, b, 5), (TClassChoice{std::nullopt, std::nullopt, 5}));
        QCOMPARE(ChoiceText(MakeClassChoice(TClassPeriod::Term, today, a, b, 4)),
                 DaysAgo(40) + "～" + DaysAgo(12) + "、準２級");
        QCOMPARE(ChoiceCsvLine(MakeClassChoice(TClassPeriod::All, today, a, b, -1)),
                 (QStringList{"期間", "すべて", "級", "すべての級"}));
    }

    // The last practice is the later of the newest set and the newest answer. It does not follow
    // the chosen period: the rows are for 7 days, and hanako's day of 60 days ago is shown all the
    // same.
    void lastPractice()
    {
        const std::vector<TLearnerRow> rows = RowsOf(m_class, TClassPeriod::Week);
        QCOMPARE(CellText(*Row(rows, "taro"), 2), DaysAgo(0));   // today's record
        QCOMPARE(CellText(*Row(rows, "Kenta"), 2), DaysAgo(2));  // answers after the record
        QCOMPARE(CellText(*Row(rows, "hanako"), 2), DaysAgo(60));
    }

    // hanako's one set is 60 days old, outside both shorter periods. It is enough to take her off
    // the list for all of the time, although she has no history.
    void notPractised_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("idle");
        QTest::newRow("7 days") << int(TClassPeriod::Week) << QStringList{"hanako"};
        QTest::newRow("30 days") << int(TClassPeriod::Month) << QStringList{"hanako"};
        QTest::newRow("all") << int(TClassPeriod::All) << QStringList{};
    }
    void notPractised()
    {
        QFETCH(int, period);
        QTEST(Names(NotPractised(RowsOf(m_class, TClassPeriod(period)))), "idle");
    }

    // The class's table is the statistics window's model of every answer
    // of the class taken together (its rows and positions).
    void classBusyuIsTheSumOfTheLearners_data()
    {
        // 7 days hold 2 answers of taro's, 3 of Kenta's and 1 of locked's. 30 days add taro's two
        // of 20 days ago, and all of the time adds the one of 50 days ago.
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("answers");
        QTest::newRow("7 days") << int(TClassPeriod::Week) << 6;
        QTest::newRow("30 days") << int(TClassPeriod::Month) << 8;
        QTest::newRow("all") << int(TClassPeriod::All) << 9;
    }
    void classBusyuIsTheSumOfTheLearners()
    {
        QFETCH(int, period);
        const THistoryAnswers all = AllAnswers(m_class);
        // Empty for all of the time, and then no answer is left out. Otherwise the limit is the
        // start of that day in the fixture's zone, so an answer given early on the first day
        // counts. No upper limit is needed, as the fixture has nothing after today.
        const std::optional<QDate> first = ChoiceOf(TClassPeriod(period)).From;
        THistoryAnswers inPeriod;
        for (const THistoryAnswer& a : all)
            if (!first || a.When >= QDateTime(*first, QTime(0, 0), Zone).toSecsSinceEpoch())
                inPeriod.push_back(a);
        const TBusyuSeiseki expected = MakeBusyuSeiseki(inPeriod, DataKanzi(), QString());
        const TBusyuSeiseki sum = ClassBusyuSeiseki(CountClass(m_class, ChoiceOf(TClassPeriod(period))));
        QTEST(sum.Answers, "answers");
        QCOMPARE(sum.Answers, expected.Answers);
        QCOMPARE(sum.Rows.size(), expected.Rows.size());
        // Compared by position, so the sum has to give the radicals in the same order as one
        // merged history, not merely the same counts.
        for (size_t i = 0; i < sum.Rows.size(); ++i) {
            QCOMPARE(sum.Rows[i].Busyu, expected.Rows[i].Busyu);
            QCOMPARE(sum.Rows[i].Name, expected.Rows[i].Name);
            QCOMPARE(sum.Rows[i].Counts.Asked, expected.Rows[i].Counts.Asked);
            QCOMPARE(sum.Rows[i].Counts.AllRight, expected.Rows[i].Counts.AllRight);
            QCOMPARE(sum.Rows[i].Counts.BusyuRight, expected.Rows[i].Counts.BusyuRight);
            QCOMPARE(sum.Rows[i].Counts.NameRight, expected.Rows[i].Counts.NameRight);
            // The one figure of the row that is not added up: the sum has to keep the latest time
            // among the learners.
            QCOMPARE(sum.Rows[i].Counts.LastAsked, expected.Rows[i].Counts.LastAsked);
        }
        // The confused pairs are the learner's own window's; the class keeps none.
        QVERIFY(sum.Confusions.empty());
        QCOMPARE(sum.Iti.size(), expected.Iti.size());
        for (size_t i = 0; i < sum.Iti.size(); ++i) {
            QCOMPARE(sum.Iti[i].Iti, expected.Iti[i].Iti);
            QCOMPARE(sum.Iti[i].Counts.Asked, expected.Iti[i].Counts.Asked);
        }
    }

    void mostMissedKanzi()
    {
        // 郡 missed by taro and Kenta; 陸 by Kenta, 海 and 池 by taro (30 days).
        const std::vector<TLearnerCounts> counts = CountClass(m_class, ChoiceOf(TClassPeriod::Month));
        const std::vector<TKanziMisses> month = MostMissedKanzi(m_class, counts, 10);
        QStringList kanzi;
        for (const TKanziMisses& k : month)
            kanzi.append(k.Kanzi);
        // 郡 leads with two misses. 海 and 陸 were asked once and missed once, while 池 also has one
        // miss but in three questions (two of taro's, one of Kenta's). 花 was answered right and
        // does not appear.
        QCOMPARE(kanzi, (QStringList{"郡", "海", "陸", "池"})); // 池: missed once in three
        // Counts learners, not misses; here both are 2, one miss each by taro and Kenta.
        QCOMPARE(month[0].Learners, 2);
        QCOMPARE(month[0].Asked, 2);
        QCOMPARE(KanziRate(month[0]), 0);
        // The last argument caps the length of the list, after the ordering.
        QCOMPARE(MostMissedKanzi(m_class, counts, 1).size(), size_t(1));
    }

    // Every CSV file starts with the days and the level it counts; every
    // CSV row of a learner starts with the learner's name.
    void csvRowsNameTheLearner()
    {
        const TClassChoice all = ChoiceOf(TClassPeriod::All);
        const TCellLook look{Zone, 70};
        const std::vector<TLearnerRow> rows = RowsOf(m_class, all);
        const QList<QStringList> learners = ClassCsvRows(LearnerTable(), rows, all, look);
        // The line with the choice, the heading and the four learners; the learners' rows
        // therefore start at index 2.
        QCOMPARE(learners.size(), 6);
        QCOMPARE(learners[0], (QStringList{"期間", "すべて", "級", "すべての級"}));
        // Six columns before the levels, two for each level and three after them. The best and the
        // latest result have a column each in the file, while the window's table puts both in one
        // cell as "80/70".
        QCOMPARE(learners[1].size(), 6 + 2 * ClassLevelCount + 3);
        for (qsizetype i = 2; i < learners.size(); ++i) {
            // A row as long as the heading means that empty results are written as empty fields
            // and the later columns do not slip to the left.
            QCOMPARE(learners[i].size(), learners[1].size());
            QCOMPARE(learners[i][0], rows[size_t(i - 2)].Learner->UserName);
        }
        // taro is the fourth learner, behind the two lines at the top.
        const QStringList taro = learners[5];
        QCOMPARE(taro.mid(0, 6), (QStringList{"taro", "", DaysAgo(0), "4", "5", "3"}));
        QCOMPARE(taro.mid(6, 4), (QStringList{"80", "70", "90", "90"}));

        const QList<QStringList> perBusyu = LearnerBusyuCsvRows(m_class, CountClass(m_class, all), all);
        QCOMPARE(perBusyu[0], learners[0]);
        QCOMPARE(perBusyu[1].mid(0, 3), (QStringList{"名前", "フルネーム", "部首番号"}));
        QSet<QString> named;
        for (qsizetype i = 2; i < perBusyu.size(); ++i) {
            QVERIFY(Find(m_class, perBusyu[i][0]));
            named.insert(perBusyu[i][0]);
        }
        // This file has rows for radicals that were asked, so hanako, who has no answers, is not
        // in it.
        QCOMPARE(named, (QSet<QString>{"taro", "Kenta", "locked"}));
        // Level 0 narrows the week to ６級. locked practised today but at ３級, so it counts as idle
        // while its last practice still shows today; Kenta is not listed because of the 池 answered
        // two days ago.
        const TClassChoice week = ChoiceOf(TClassPeriod::Week, 0);
        const QList<QStringList> idle = ClassCsvRows(NotPractisedTable(), NotPractised(RowsOf(m_class, week)), week, look);
        QCOMPARE(idle, (QList<QStringList>{{"期間", DaysAgo(6) + "～" + DaysAgo(0), "級", "６級"},
                                           {"名前", "フルネーム", "最後の練習"},
                                           {"hanako", "", DaysAgo(60)},
                                           {"locked", "", DaysAgo(0)}}));
    }

    void sortLearners_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("answers, most first") << 4 << int(Qt::DescendingOrder)
                                             << QStringList{"taro", "Kenta", "locked", "hanako"};
        QTest::newRow("last practice, latest first")
            << 2 << int(Qt::DescendingOrder) << QStringList{"locked", "taro", "Kenta", "hanako"};
        // Kenta and locked have no ６級 set, and an empty result ranks below any number. taro's
        // 80/70 then comes before hanako's 100/100.
        QTest::newRow("６級, none first") << 6 << int(Qt::AscendingOrder)
                                          << QStringList{"Kenta", "locked", "taro", "hanako"};
    }
    void sortLearners()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        std::vector<TLearnerRow> rows = RowsOf(m_class, TClassPeriod::All);
        SortRows(LearnerTable(), rows, column, Qt::SortOrder(order));
        QTEST(Names(rows), "names");
    }

    // The workers give what one thread gives, and a stop ends them early.
    void loaderMatchesOneThread()
    {
        // Three workers share the six files and may finish them in any order; the results still
        // have to come out as ReadClass gives them.
        TClassLoader loader(m_folder->path(), Context(), 3);
        // The total is known as soon as the loader exists. notes.txt is not part of it, since its
        // name alone settles that it is foreign.
        QCOMPARE(loader.Total(), 6); // four learners, the damaged file and the other installation's
        // The check is repeated while events are processed. Take() comes after it, when no worker
        // is still adding to the result.
        QTRY_VERIFY_WITH_TIMEOUT(loader.Finished(), ReadingWaitMs);
        QCOMPARE(loader.Done(), 6);
        const TClassSeiseki cls = loader.Take();
        QCOMPARE(cls.Learners.size(), m_class.Learners.size());
        // Compared by index, so a list in the order the workers happened to finish would fail.
        for (size_t i = 0; i < cls.Learners.size(); ++i) {
            QCOMPARE(cls.Learners[i].UserName, m_class.Learners[i].UserName);
            QCOMPARE(cls.Learners[i].Records.size(), m_class.Learners[i].Records.size());
            QCOMPARE(cls.Learners[i].Answers.size(), m_class.Learners[i].Answers.size());
        }
        // Includes notes.txt, which no worker read: the problems found by listing and those found
        // by reading end up in one list.
        QCOMPARE(cls.Problems.size(), m_class.Problems.size());

        TClassLoader stopped(m_folder->path(), Context(), 1);
        stopped.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(stopped.Finished(), ReadingWaitMs);
        // The single worker may already have been busy with a file when Stop() came, so one file
        // may be done, but no second one may be started.
        QVERIFY(stopped.Done() <= 1);
    }

    // One row for each reason and the box it belongs to. "new pw" is long enough, so the blank is
    // what refuses it; "New1" against "new1" shows that case counts.
    void refusals_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("box");
        QTest::newRow("nothing typed") << "" << "" << ClassText::ResetEnterNew << int(TResetBox::NewPassword);
        QTest::newRow("a sign no password holds") << "new pw" << "new pw" << ClassText::ResetBadChar
                                                  << int(TResetBox::NewPassword);
        QTest::newRow("three characters") << "ne1" << "ne1" << ClassText::ResetTooShort.arg(4)
                                          << int(TResetBox::NewPassword);
        QTest::newRow("not typed again") << "new1" << "" << ClassText::ResetEnterAgain << int(TResetBox::Again);
        QTest::newRow("typed differently") << "new1" << "New1" << ClassText::ResetMismatch << int(TResetBox::Again);
    }
    void refusals()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        const std::optional<TResetRefusal> r = PasswordResetRefusal(password, again);
        QVERIFY(r);
        QTEST(r->Message, "message");
        QTEST(int(r->Box), "box");
        // The smallest pair that passes: four characters is exactly the minimum, and nullopt
        // stands for no refusal.
        QVERIFY(!PasswordResetRefusal("new1", "new1"));
    }

    void missingFolder()
    {
        const TClassFolder list = ListClassFolder(m_folder->path() + QStringLiteral("none/"));
        QVERIFY(list.Missing);
        QVERIFY(list.Learners.empty());
    }

    // A folder the teacher may enter but not list: said as such, not taken
    // for an empty class.
    void unreadableFolder()
    {
        // Root is not bound by the permissions taken away below, so the folder would be listed
        // after all.
        if (::geteuid() == 0)
            QSKIP("root reads anywhere");
        const QString path = m_folder->path();
        // Without the read permission the names cannot be listed, while the execute permission
        // still lets the folder be entered. It therefore exists, and Missing has to stay false.
        QFile::setPermissions(path, QFile::WriteOwner | QFile::ExeOwner);
        const TClassFolder list = ListClassFolder(path);
        // Given back before the checks, because a failing one returns at once and the folder could
        // then be neither listed nor emptied for removal.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!list.Missing);
        QVERIFY(list.Unreadable);
        QVERIFY(list.Learners.empty());
        // The same folder, listed again with its permissions back, shows that they were the cause.
        QVERIFY(!ListClassFolder(path).Unreadable);
    }
};

// A learner whose history grew past its bound: most answers are in the
// summary now. The class counts them all, as the learner's own
// 「部首別の成績」 does.
class TstRolledOver : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    // The number written, as MakeRolledOverLearner counted it: 30 sets of 20, so 600, of which the
    // last two of each set, 60 in all, are reviews.
    int m_total = 0;

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ScratchFolder>();
        LoadSmallTables();
        m_total = MakeRolledOverLearner(QStringLiteral("yui"));
    }
    void cleanupTestCase() { m_folder.reset(); }

    void classCountsWhatTheLearnerCounts_data()
    {
        QTest::addColumn<QString>("level");
        // An empty level here becomes the choice -1 below. The sets alternate between the two
        // levels, so ６級 and ５級 have 300 answers each.
        QTest::newRow("every level") << QString();
        QTest::newRow("６級") << QStringLiteral("6");
        QTest::newRow("５級") << QStringLiteral("5");
    }
    void classCountsWhatTheLearnerCounts()
    {
        QFETCH(QString, level);
        // What the learner's own program reads at logon.
        const THistoryRead own = ReadHistoryFile(HistoryFilePath(QStringLiteral("yui")), T0);
        QVERIFY(own.Summary.Answers > qint64(own.Answers.size())); // most are in the summary
        // Moving answers into the summary may neither lose one nor leave it in both places, so the
        // two parts add up to what was written.
        QCOMPARE(own.Summary.Answers + qint64(own.Answers.size()), qint64(m_total));
        // The learner's own statistics, made from the remaining answers and the summary together;
        // everything below measures the class against it.
        const TBusyuSeiseki mine = MakeBusyuSeiseki(own.Answers, DataKanzi(), level, own.Summary);

        const TClassSeiseki cls = ReadClass(m_folder->path(), Context());
        QCOMPARE(cls.Learners.size(), size_t(1));
        QVERIFY(cls.Problems.empty());
        const TClassChoice choice = ChoiceOf(TClassPeriod::All, level.isEmpty() ? -1 : ClassLevelOf(level));
        const TLearnerCounts counts = CountLearner(cls.Learners[0], cls, choice);
        if (level.isEmpty())
            QCOMPARE(counts.Answers, m_total);
        // The learner's count in the class includes reviews, while Busyu keeps them apart: of 600
        // answers written, 540 are first answers and 60 are reviews.
        QCOMPARE(counts.Answers, mine.Answers + mine.Reviews);
        QCOMPARE(counts.Busyu.Answers, mine.Answers);
        QCOMPARE(counts.Busyu.Reviews, mine.Reviews);
        QCOMPARE(counts.Busyu.Rows.size(), mine.Rows.size());
        for (size_t i = 0; i < mine.Rows.size(); ++i) {
            QCOMPARE(counts.Busyu.Rows[i].Busyu, mine.Rows[i].Busyu);
            QCOMPARE(counts.Busyu.Rows[i].Counts.Asked, mine.Rows[i].Counts.Asked);
            QCOMPARE(counts.Busyu.Rows[i].Counts.AllRight, mine.Rows[i].Counts.AllRight);
            QCOMPARE(counts.Busyu.Rows[i].Counts.BusyuRight, mine.Rows[i].Counts.BusyuRight);
            QCOMPARE(counts.Busyu.Rows[i].Counts.NameRight, mine.Rows[i].Counts.NameRight);
        }
        const TLearnerRow row = MakeLearnerRow(cls.Learners[0], counts, cls, choice, 70);
        QCOMPARE(row.Answers, counts.Answers);
        // The kanji the class misses count the rolled-over answers too.
        int asked = 0;
        for (const TKanziMisses& k : MostMissedKanzi(cls, {counts}, 100))
            asked += k.Asked;
        // Can be smaller than the answers, because a kanji that was never missed is not in the
        // list. More than own.Answers holds means that the summary was counted.
        QVERIFY(asked <= counts.Answers);
        QVERIFY(asked > int(own.Answers.size()));
    }
};

// The reset runs on a class of its own: it changes files.
class TstPasswordReset : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    // Kept for the life of the test object, while m_folder is replaced for each test.
    QTemporaryDir m_made; // the class as made once (hashing passwords takes a while)

private slots:
    void initTestCase()
    {
        // Lives in this function alone. MakeClass writes through UserFilePath and ProgramFolder as
        // well as to the path it is given, so it needs a scratch folder in place; the copies in
        // m_made remain when it goes.
        ScratchFolder folder;
        MakeClass(folder.path());
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder.path() + name, m_made.filePath(name)));
    }
    // Gives each test an untouched copy of the class, so a password changed by one is the old one
    // again in the next. No lock is held here, not even for "locked"; a test that needs one takes
    // it.
    void init()
    {
        m_folder = std::make_unique<ScratchFolder>();
        LoadSmallTables();
        for (const QString& name : QDir(m_made.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_made.filePath(name), m_folder->path() + name));
    }
    void cleanup() { m_folder.reset(); }

    void resetKeepsRecords()
    {
        // The reset works on a learner of a class read before, and on the folder that class was
        // read from, just as the window would do it.
        const TClassSeiseki cls = ReadClass(m_folder->path(), Context());
        const TLearner* taro = Find(cls, "taro");
        QVERIFY(taro);
        const QStringList before = ReadUserFileLines(UserFilePath("taro"));
        const QByteArray history = [] {
            QFile f(HistoryFilePath("taro"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        ResetLearnerPassword(*taro, cls.Folder, "fresh7");
        const QStringList after = ReadUserFileLines(UserFilePath("taro"));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after.mid(2), before.mid(2));
        QVERIFY(after[1] != before[1]);
        QVERIFY(CheckPassword("taro", "fresh7"));
        // The old password has to stop working; a reset that merely added the new one would pass
        // the check before this.
        QVERIFY(!CheckPassword("taro", PasswordOf("taro")));
        QFile f(HistoryFilePath("taro"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), history);
        // The others are untouched.
        QVERIFY(CheckPassword("Kenta", PasswordOf("Kenta")));
        // The lock taken for the change has left no file behind.
        QVERIFY(!QFileInfo::exists(UserFileLockPath("taro")));
    }

    // A name in kanji comes back garbled (8 bits a character), line breaks
    // among them as "?": the learner is still listed, and the reset finds
    // the file.
    void kanjiNamedLearner()
    {
        CreateUserFile(QStringLiteral("上田"), "pw1"); // 上 is U+4E0A: a line feed in 8 bits
        const TClassSeiseki cls = ReadClass(m_folder->path(), Context());
        const QString fileName = MakeUserFileName(QStringLiteral("上田")) + ".snb";
        // Looked up by file name because the decoded name is garbled and Find could not match it
        // with 上田.
        const auto it = std::find_if(cls.Learners.begin(), cls.Learners.end(),
                                     [&](const TLearner& l) { return l.FileName == fileName; });
        QVERIFY(it != cls.Learners.end());
        // The low byte of 上 (U+4E0A) is 0x0A, a line feed, which is shown as "?". 田 is U+7530, and
        // its low byte 0x30 is the character "0".
        QCOMPARE(it->UserName, QStringLiteral("?0"));
        for (const TFileProblem& p : cls.Problems)
            QVERIFY(p.FileName != fileName);
        // The garbled name "?0" would lead to another file, so the reset has to go by the file
        // name the learner was listed with. The check with the real name proves that it did.
        ResetLearnerPassword(*it, cls.Folder, "fresh7");
        QVERIFY(CheckPassword(QStringLiteral("上田"), "fresh7"));
    }

    // A learner's file another copy is changing: the reset waits, then
    // says so, and the old password stays.
    void resetWhileLockedChangesNothing()
    {
        const TClassSeiseki cls = ReadClass(m_folder->path(), Context());
        const QByteArray before = [] {
            QFile f(UserFilePath("locked"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Stands for the other copy, and stays held to the end of the test, so the checks below
        // also run under the lock.
        FileLock otherCopy(UserFileLockPath("locked"), UserFilePath("locked"));
        try {
            ResetLearnerPassword(*Find(cls, "locked"), cls.Folder, "fresh7");
            // Reached when the reset returned normally. An exception other than FileError is not
            // caught here and fails the test through the framework.
            QFAIL("the reset did not wait for the lock");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::Busy);
        }
        QFile f(UserFilePath("locked"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(CheckPassword("locked", PasswordOf("locked")));
    }

    // The user folder setting changed after the class was read: the reset
    // would go to another folder, and is refused.
    void resetRefusedInAnotherFolder()
    {
        const TClassSeiseki cls = ReadClass(m_folder->path(), Context());
        QTemporaryDir other;
        // The class keeps the folder it was read from, so cls.Folder and the setting now disagree,
        // and that is what the reset has to notice.
        Settings.UserPath = other.path() + u'/';
        QVERIFY_THROWS_EXCEPTION(AppError, ResetLearnerPassword(*Find(cls, "taro"), cls.Folder, "fresh7"));
        // Put back before CheckPassword, which has to find taro's file in the class's folder
        // again.
        Settings.UserPath = m_folder->path();
        QVERIFY(CheckPassword("taro", PasswordOf("taro")));
        // Refused before anything was written: not even a lock or a temporary file has been put in
        // the other folder.
        QVERIFY(QDir(other.path()).isEmpty());
    }
};

// A terminal that answers from a list and keeps what it was told.
class ScriptedTerminal final : public TTerminal {
public:
    explicit ScriptedTerminal(QStringList lines) : FLines(std::move(lines)) {}
    // nullopt is the end of the input, which differs from an empty line typed. The prompt is noted
    // even when no answer is left.
    std::optional<QString> ReadSecret(const QString& prompt) override
    {
        Prompts.append(prompt);
        if (FLines.isEmpty())
            return std::nullopt;
        return FLines.takeFirst();
    }
    void Say(const QString& text) override { Told.append(text); }

    QStringList Prompts;
    QStringList Told;

private:
    // Used up from the front, so a command that asks more often than expected meets the end of the
    // input.
    QStringList FLines;
};

// Each test starts with an installation file that has both keys and no [Teacher] section, so no
// password is set at first. The tests then go through RunSetTeacherPassword or write the line
// themselves, and judge by CheckTeacherPassword and the bytes of the file.
class TstTeacherPassword : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    // Worked out at each call because init() puts a new folder in m_folder for every test.
    QString installFile() const { return m_folder->path() + QLatin1String(InstallSettingsFileName); }

private slots:
    void init()
    {
        m_folder = std::make_unique<ScratchFolder>();
        QFile f(installFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed, and its buffer written out, when f goes out of scope at the end of
        // init(), before the test reads it.
        f.write("; the keys\r\n[Keys]\r\nContentKey=classkey\r\nNameKey=namekey\r\n");
    }
    void cleanup() { m_folder.reset(); }

    // The rows for refused passwords give one line of input. A command that asked for it a second
    // time would meet the end of the input and report a mismatch, so they also prove that the
    // judgement comes first.
    void command_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told"); // the last thing said
        QTest::newRow("typed twice alike") << QStringList{"Kumo7-Sora#Ame", "Kumo7-Sora#Ame"} << 0 << ClassText::SetDone;
        QTest::newRow("typed differently") << QStringList{"Kumo7-Sora#Ame", "Kumo7-Sora#Amf"} << 1
                                           << ClassText::SetMismatch + ClassText::SetUnchanged;
        // Weak passwords, told why in Japanese (libpwquality's judgement).
        QTest::newRow("too short") << QStringList{"Short1-x"} << 1
                                   << ClassText::SetWeak.arg(ClassText::WeakTooShort.arg(10)) + ClassText::SetUnchanged;
        QTest::newRow("password") << QStringList{"password"} << 1
                                  << ClassText::SetWeak.arg(ClassText::WeakTooShort.arg(10)) + ClassText::SetUnchanged;
        QTest::newRow("12345678") << QStringList{"12345678"} << 1
                                  << ClassText::SetWeak.arg(ClassText::WeakTooShort.arg(10)) + ClassText::SetUnchanged;
        // Ten characters, so the length is enough and the next rule shows: one kind where three
        // are asked for. "Password12" has three kinds as well and gets as far as the dictionary.
        QTest::newRow("one kind of character") << QStringList{"abcdefghij"} << 1
                                               << ClassText::SetWeak.arg(ClassText::WeakClasses.arg(3)) + ClassText::SetUnchanged;
        QTest::newRow("a dictionary word") << QStringList{"Password12"} << 1
                                           << ClassText::SetWeak.arg(ClassText::WeakDictionary) + ClassText::SetUnchanged;
        QTest::newRow("too simple") << QStringList{"abcABC123def"} << 1
                                    << ClassText::SetWeak.arg(ClassText::WeakDictionary) + ClassText::SetUnchanged;
        QTest::newRow("a blank in it") << QStringList{"Kumo7 Sora#Ame"} << 1
                                       << ClassText::SetBadChar + ClassText::SetUnchanged;
        QTest::newRow("input ends") << QStringList{} << 1 << ClassText::SetUnchanged;
        // The missing second time is reported as a mismatch, while input that ends before the
        // first line only says that nothing was changed.
        QTest::newRow("input ends before the second time") << QStringList{"Kumo7-Sora#Ame"} << 1
                                                            << ClassText::SetMismatch + ClassText::SetUnchanged;
    }
    void command()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, status);
        QFETCH(QString, told);
        const QByteArray before = [this] {
            QFile f(installFile());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        ScriptedTerminal terminal(typed);
        QCOMPARE(RunSetTeacherPassword(terminal), status);
        QCOMPARE(terminal.Told.last(), told);
        QFile f(installFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        // The password never appears in the clear, in the file or in what was said.
        for (const QString& t : typed) {
            QVERIFY(!after.contains(t.toLatin1()));
            QVERIFY(!terminal.Told.join(u' ').contains(t));
        }
        if (status != 0) {
            // Compared byte for byte: a refusal must not even rewrite the file in another form.
            QCOMPARE(after, before);
            QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Ame"), TTeacherCheck::NotSet);
            return;
        }
        QVERIFY(after.startsWith(before)); // the keys and the comment kept
        QCOMPARE(ContentKey(), "classkey");
        QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Ame"), TTeacherCheck::Right);
        QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Amf"), TTeacherCheck::Wrong);
        // Once a password is set, an empty one is wrong; it is not taken as none being set.
        QCOMPARE(CheckTeacherPassword(""), TTeacherCheck::Wrong);
    }

    // A program folder that carries cracklib's dictionary, as the Windows
    // build's does, is judged by that dictionary rather than the system's.
    void shippedDictionary()
    {
        const QString password = QStringLiteral("Hotarukunquux7");
        // The first judgement, with no dictionary beside the program, finds nothing wrong. The
        // second, further down, differs in the folder alone, so the dictionary has to be looked up
        // at each call and not remembered from this one.
        QCOMPARE(WeakPasswordReason(password), std::nullopt);
        // Lies beside the test program, outside the scratch folder, so cleanup() does not reach it
        // and the test removes it itself.
        const QString folder = ExecutableFolder() + QStringLiteral("cracklib");
        QVERIFY(QDir().mkpath(folder));
        QProcess packer;
        packer.start(QStringLiteral("cracklib-packer"), {folder + QStringLiteral("/pw_dict")});
        QVERIFY(packer.waitForStarted());
        packer.write("hotarukunquux\n");
        // The packer reads words until its input ends; with the channel left open it would go on
        // waiting and waitForFinished would run out.
        packer.closeWriteChannel();
        QVERIFY(packer.waitForFinished());
        QCOMPARE(packer.exitCode(), 0);
        // The password is the packed word with a capital and a digit at the end, which is still
        // close enough to be recognised.
        QCOMPARE(WeakPasswordReason(password), std::optional<QString>(ClassText::WeakDictionary));
        QVERIFY(QDir(folder).removeRecursively());
    }

    void changedPasswordReplacesTheOld()
    {
        SetTeacherPassword("Kumo7-Sora#Ame");
        ScriptedTerminal terminal({"Tsuki5-Hoshi", "Tsuki5-Hoshi"});
        QCOMPARE(RunSetTeacherPassword(terminal), 0);
        // With a password already in place the command opens with a different text, naming the
        // file it is going to change.
        QCOMPARE(terminal.Told.first(), ClassText::SetChangeIntro.arg(installFile()));
        QCOMPARE(CheckTeacherPassword("Tsuki5-Hoshi"), TTeacherCheck::Right);
        QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Ame"), TTeacherCheck::Wrong);
        // One hash in the line means that the new one took the old one's place and was not put
        // after it.
        QCOMPARE(TeacherPasswordLine().count(QStringLiteral("$argon2id$")), 1);
    }

    void unusableLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a password in the clear") << QByteArray("Kumo7-Sora#Ame");
        QTest::newRow("not a hash") << QByteArray("$2y$10$abcdefghijklmnopqrstuv");
        // In Argon2's notation m is in KiB, so this asks for 4 GiB and 100 passes. Such a line has
        // to be turned down before the hash is computed, or one logon would tie up the machine.
        QTest::newRow("a cost the program never writes")
            << QByteArray("$argon2id$v=19$m=4194304,t=100,p=1$c29tZXNhbHQ$aGFzaGhhc2hoYXNoaGFzaA");
    }
    void unusableLines()
    {
        QFETCH(QByteArray, line);
        QFile f(installFile());
        QVERIFY(f.open(QIODevice::Append));
        // The file from init() ends without a [Teacher] section, so the section can simply be
        // appended.
        f.write("[Teacher]\r\nPasswordHash=" + line + "\r\n");
        f.close();
        // A line is there, so the password counts as set even though it cannot be used. It must
        // not be mistaken for NotSet, which would look like an installation where none was ever
        // chosen.
        QVERIFY(TeacherPasswordIsSet());
        // In the first row the password typed is the very text in the file, and still the answer
        // is not Right: what stands there is never compared in the clear.
        QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Ame"), TTeacherCheck::Unusable);
    }

    // Whoever may not write the installation file may not set the password.
    void readOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root writes anywhere");
        // The folder can be read and entered but takes no new file, while the installation file in
        // it can still be read.
        QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::ExeOwner);
        // The same input that succeeds in the first row of command(), so the refusal can only come
        // from the folder.
        ScriptedTerminal terminal({"Kumo7-Sora#Ame", "Kumo7-Sora#Ame"});
        QCOMPARE(RunSetTeacherPassword(terminal), 1);
        // Given back before the checks, so that cleanup() can remove the folder even if one of
        // them fails.
        QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The beginning of the message carries the reason for the failure, so only its end is
        // compared.
        QVERIFY(terminal.Told.last().endsWith(ClassText::SetUnchanged));
        QCOMPARE(CheckTeacherPassword("Kumo7-Sora#Ame"), TTeacherCheck::NotSet);
    }
};

// Runs the four test objects one after the other, each in a block of its own so that it is
// destroyed before the next is made. qExec returns the number of failures, and joining these with
// "or" makes the exit status non-zero if any of the four had one, while the later ones still run.
int main(int argc, char* argv[])
{
    // Has to exist before the tests, which process events while waiting for the loader and start a
    // process for the dictionary.
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TstClassroom t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TstRolledOver t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TstPasswordReset t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TstTeacherPassword t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_classroom.moc"
