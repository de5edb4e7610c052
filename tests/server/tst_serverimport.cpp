// SPDX-License-Identifier: GPL-3.0-or-later
// A class's shared user folder, written by the program's own file layer,
// brought into a real server: every learner with their records, answers
// (the summary of a rolled-over history and a journal included) and
// settings; names in kanji recovered from the settings files; files that
// cannot be read reported by name. The folder is left as it was; a second
// import adds nothing and keeps what the learners did on the server since;
// each new learner logs on with the one-time password printed, once asked
// to choose their own.
#include "ServerFixture.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "server/FolderImport.h"
#include "server/KadaiMapping.h"
#include "settings/IniFileName.h"
#include "settings/Settings.h"
#include "support/TestState.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include "users/UnitCode.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QtTest>

namespace {

const QString kTaro = QStringLiteral("taro"), kKanji = QStringLiteral("山田"), kSlash = QStringLiteral("a/b"),
              kSensei = QStringLiteral("sensei");

THistoryAnswer answer(qint64 when, const QString& kanzi, int seikai, std::optional<int> picked, bool name)
{
    THistoryAnswer a;
    a.When = when;
    a.Level = QStringLiteral("5");
    a.Kanzi = kanzi;
    a.Seikai = seikai;
    a.Picked = picked;
    a.NameRight = name;
    return a;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file of the folder and what it holds.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.insert(it.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

const TImportedLearner* learnerIn(const TImportReport& report, const QString& name)
{
    for (const TImportedLearner& l : report.Learners)
        if (l.UserName == name)
            return &l;
    return nullptr;
}

} // namespace

class TstServerImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
        ResetProgramState();
        SetProgramFolderForTesting(FProgram.path());
        FFolder = FUsers.path() + u'/';
        Settings.UserPath = FFolder;
        makeFolder();
    }
    void cleanupTestCase()
    {
        ResetProgramState();
        FFixture.Stop();
    }

    void importsTheClass()
    {
        const QMap<QString, QByteArray> before = snapshot(FFolder);
        const TFolderRead read = ReadFolderToImport(FFolder, FNow);
        auto admin = FFixture.Admin();
        const TImportReport report = ImportFolder(read, *admin, FFixture.Database());
        QCOMPARE(snapshot(FFolder), before);

        const TImportedLearner* taro = learnerIn(report, kTaro);
        const TImportedLearner* kanji = learnerIn(report, kKanji);
        const TImportedLearner* slash = learnerIn(report, kSlash);
        const TImportedLearner* sensei = learnerIn(report, kSensei);
        QVERIFY(taro && kanji && slash && sensei);
        QCOMPARE(report.Learners.size(), size_t(4));
        QVERIFY(taro->New && kanji->New && slash->New);
        QVERIFY(sensei->NameTaken);
        QCOMPARE(taro->Records, 3);
        QCOMPARE(taro->SkippedRecords, 0);
        QCOMPARE(taro->Answers, qint64(FTaroAnswers.size()));
        QVERIFY(taro->Summarised > 0);
        QCOMPARE(taro->Settings, 2);
        QCOMPARE(slash->Records, 1);
        QCOMPARE(slash->SkippedRecords, 1);
        // What could not be read is named: the damaged user file, the
        // history without a user file, the damaged record line.
        QStringList problems;
        for (const TImportProblem& p : report.Problems)
            problems << p.File;
        QStringList expected{FDamagedName, FOrphanHistory, MakeUserFileName(kSlash) + QStringLiteral(".snb")};
        problems.sort();
        expected.sort();
        QCOMPARE(problems, expected);

        FTaroPassword = taro->OneTimePassword;

        // The class's assignments, as the folder gave them, in its order.
        QCOMPARE(report.Kadai, 2);
        const std::vector<TKadai> folderKadai = ReadKadaiFile(FFolder).Kadai;
        auto teacher = FFixture.NewStore();
        FFixture.MakeTeacher(QStringLiteral("import-sensei"), QStringLiteral("pw-import"));
        QVERIFY(teacher->LogOn(QStringLiteral("import-sensei"), QStringLiteral("pw-import")).ok());
        const std::vector<TKadai> onServer = KadaiListOf(teacher->ReadAssignments().Value).Kadai;
        QCOMPARE(onServer.size(), folderKadai.size());
        for (size_t i = 0; i < onServer.size(); ++i) {
            TKadai fromFolder = folderKadai[i];
            fromFolder.Number = onServer[i].Number;
            QCOMPARE(onServer[i], fromFolder);
        }
        auto store = FFixture.NewStore();
        const TStoreReply<TLogonInfo> logon = store->LogOn(kTaro, FTaroPassword);
        QVERIFY2(logon.ok(), qPrintable(logon.Reason));
        QVERIFY(logon.Value.MustChangePassword);
        QStringList lines;
        for (const TStoreRecord& r : store->LoadSeiseki(kTaro).Value)
            lines << r.Line();
        QCOMPARE(lines, ReadUserFileLines(UserFilePath(kTaro)).mid(2));
        const TStoreHistory history = store->ReadAnswers(kTaro).Value;
        const THistoryRead folder = ReadHistoryFile(HistoryFilePath(kTaro), FNow);
        QCOMPARE(qint64(history.Answers.size()), qint64(folder.Answers.size()));
        for (size_t i = 0; i < history.Answers.size(); ++i) {
            const TStoreAnswer& a = history.Answers[i];
            const THistoryAnswer& f = folder.Answers[i];
            QCOMPARE(std::make_tuple(a.When, a.Level, a.Kanzi, a.Seikai, a.Picked, a.NameRight, a.Review),
                     std::make_tuple(f.When, f.Level, f.Kanzi, f.Seikai, f.Picked, f.NameRight, f.Review));
        }
        QCOMPARE(history.Summary.Answers, folder.Summary.Answers);
        QCOMPARE(history.Summary.Groups.size(), folder.Summary.Groups.size());
        QCOMPARE(history.Summary.Memory.size(), size_t(folder.Summary.Memory.size()));
        for (const TStoreKanziMemory& m : history.Summary.Memory) {
            QCOMPARE(m.Stability, folder.Summary.Memory.value(m.Kanzi).Stability); // to the bit
            QCOMPARE(m.Difficulty, folder.Summary.Memory.value(m.Kanzi).Difficulty);
        }
        const TStoreSettings settings = store->ReadSettings().Value;
        QCOMPARE(settings.FullName, QStringLiteral("山本 太郎"));
        QCOMPARE(settings.Values, (std::vector<TStoreSetting>{{"IniFile", "LoadIniFile", "1"}, {"Option", "MondaiKazu", "20"}}));
        QVERIFY(store->ChangePassword(FTaroPassword, QStringLiteral("mine123")).ok());
        QVERIFY(!store->LogOn(kTaro, QStringLiteral("mine123")).Value.MustChangePassword);

        auto kanjiStore = FFixture.NewStore();
        QVERIFY(kanjiStore->LogOn(kKanji, kanji->OneTimePassword).ok());
        QCOMPARE(kanjiStore->ReadSettings().Value.FullName, QStringLiteral("山田 花子"));
        QCOMPARE(kanjiStore->LoadSeiseki(kKanji).Value.size(), size_t(2));

        // The learner goes on on the server; a second import adds nothing
        // and takes nothing back.
        QVERIFY(store->SaveSet({QUuid::createUuid(), TStoreRecord{QUuid::createUuid(), 50, 1, 2, "-", "4", "2027/01/05", FNow, "PC"}, {}}).ok());
        QVERIFY(store->WriteSettings({QStringLiteral("山本 たろう"), {{"Option", "MondaiKazu", "30"}}}).ok());
        const TImportReport again = ImportFolder(ReadFolderToImport(FFolder, FNow), *admin, FFixture.Database());
        QCOMPARE(again.Kadai, 0);
        for (const TImportedLearner& l : again.Learners) {
            QVERIFY(!l.New);
            QCOMPARE(l.Records, 0);
            QCOMPARE(l.Answers, qint64(0));
            QCOMPARE(l.Settings, 0);
        }
        QCOMPARE(store->LoadSeiseki(kTaro).Value.size(), size_t(4));
        QCOMPARE(store->ReadAnswers(kTaro).Value.Answers.size(), folder.Answers.size());
        QCOMPARE(store->ReadSettings().Value.FullName, QStringLiteral("山本 たろう"));
        QCOMPARE(store->ReadSettings().Value.Values[1].Value, QStringLiteral("30"));
        QVERIFY(store->LogOn(kTaro, QStringLiteral("mine123")).ok());
        QVERIFY(FFixture.NewStore()->LogOn(kKanji, kanji->OneTimePassword).ok());
    }

    // The command tells what it read and what it could not, and prints the
    // passwords of the learners new to the server, and only those.
    // The class window's assignments given through the server and read back
    // as the level screen reads the file: what was given, numbered by the
    // server in the order given, in a form the file takes as it is.
    void kadaiThroughTheServer()
    {
        const QString teacherName = UniqueName(QStringLiteral("kadai-sensei"));
        FFixture.MakeTeacher(teacherName, QStringLiteral("pw-kadai"));
        auto teacher = FFixture.NewStore();
        QVERIFY(teacher->LogOn(teacherName, QStringLiteral("pw-kadai")).ok());
        const std::vector<TKadai> given{{0, QStringLiteral("5"), {85, 163}, 3, QDate(2026, 12, 20), 0},
                                        {0, QStringLiteral("2-"), {}, 100, QDate(2027, 1, 31), 0}};
        QSet<QUuid> ids;
        for (const TKadai& k : given) {
            const TAssignment a = AssignmentOfKadai(k);
            ids.insert(a.Id);
            QVERIFY(teacher->WriteAssignment(a).ok());
        }
        TAssignment forOne = AssignmentOfKadai(given[0]);
        ids.insert(forOne.Id);
        const QString learner = UniqueName(QStringLiteral("kadai-learner"));
        QVERIFY(FFixture.NewStore()->CreateUser(learner, QStringLiteral("pw-learner")).ok());
        forOne.Learner = learner;
        QVERIFY(teacher->WriteAssignment(forOne).ok());

        auto seat = FFixture.NewStore();
        QVERIFY(seat->LogOn(learner, QStringLiteral("pw-learner")).ok());
        const TStoreReply<std::vector<TAssignment>> read = seat->ReadAssignments();
        QVERIFY(read.ok());
        std::vector<TAssignment> mine; // those given here, not those brought in from the folder
        for (const TAssignment& a : read.Value)
            if (ids.contains(a.Id))
                mine.push_back(a);
        QCOMPARE(mine.size(), size_t(3));
        const TKadaiList list = KadaiListOf(mine);
        QCOMPARE(list.Kadai.size(), given.size()); // the one learner's own is not the class's
        for (size_t i = 0; i < given.size(); ++i) {
            TKadai expected = given[i];
            expected.Number = list.Kadai[i].Number;
            expected.Made = list.Kadai[i].Made;
            QCOMPARE(list.Kadai[i], expected);
            QVERIFY(std::abs(list.Kadai[i].Made - QDateTime::currentSecsSinceEpoch()) < 120);
        }
        QVERIFY(list.Kadai[0].Number < list.Kadai[1].Number);
        QCOMPARE(list.NextNumber, mine.back().Number + 1);
        QTemporaryDir folder;
        ChangeKadaiFile(folder.path(), [&](TKadaiList& file) { file = list; });
        const TKadaiList again = ReadKadaiFile(folder.path());
        QCOMPARE(again.Unreadable, 0);
        QCOMPARE(again.Kadai, list.Kadai);
        QCOMPARE(again.NextNumber, list.NextNumber);
    }

    void theCommand()
    {
        writeFile(FProgram.filePath(QLatin1String(InstallSettingsFileName)),
                  QStringLiteral("[Server]\nHost=%1\nPort=%2\nDatabase=%3\nTlsMode=disable\n")
                      .arg(FFixture.Settings().Host)
                      .arg(FFixture.Settings().Port)
                      .arg(FFixture.Database())
                      .toUtf8());
        CreateUserFile(QStringLiteral("late"), QStringLiteral("pw"));
        QStringList said, printed;
        TAdminConsole console = TServerFixture::QuietConsole(&said);
        console.Print = [&printed](const QString& line) { printed << line; };
        QCOMPARE(RunImportFolder(FFolder, console), 0);
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed[0].startsWith(QStringLiteral("late\t")));
        QVERIFY(FFixture.NewStore()->LogOn(QStringLiteral("late"), printed[0].mid(5)).ok());
        const QString all = said.join(u'\n');
        QVERIFY2(all.contains(FDamagedName) && all.contains(FOrphanHistory), qPrintable(all));
        QVERIFY(!all.contains(printed[0].mid(5)));
        QCOMPARE(RunImportFolder(FFolder + QStringLiteral("nothing-here"), console), 1);
        QFile::remove(FProgram.filePath(QLatin1String(InstallSettingsFileName)));
    }

private:
    // taro: records, a history rolled over into a summary, a journal, a
    // settings file; 山田: a name the user file's name does not keep,
    // recovered from the settings file; a/b: a damaged record line; sensei:
    // a name that is a teacher's on the server; a user file that does not
    // decode and a history without a user file.
    void makeFolder()
    {
        CreateUserFile(kTaro, QStringLiteral("pw1"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(AddSeiseki(kTaro, i + 5, 10, QStringLiteral("-"), QStringLiteral("5")), AddSeisekiOutcome::Saved);
        const QString history = HistoryFilePath(kTaro);
        THistoryAnswers first, second;
        for (int i = 0; i < 300; ++i)
            (i < 200 ? first : second)
                .push_back(answer(FNow - 86400 * 10 + i * 60, i % 2 ? QStringLiteral("休") : QStringLiteral("𠮷"),
                                  9 + i % 3, i % 5 ? std::optional<int>(9 + i % 3) : std::nullopt, i % 4 != 0));
        first.push_back(first.back()); // an answer alike in every field
        SaveHistoryAnswers(history, first);
        RollOverHistory(history, THistoryRoom{6000, 3000}, FNow);
        SaveHistoryAnswers(history, second);
        KeepAnswersInJournal(history, {answer(FNow - 60, QStringLiteral("花"), 30, 30, true)});
        FTaroAnswers = ReadHistoryFile(history, FNow).Answers;
        writeFile(FFolder + IniFileName(kTaro),
                  "[IniFile]\r\nLoadIniFile=1\r\n\r\n[Option]\r\nMondaiKazu=20\r\nFullName=\x8eR\x96{ \x91\xbe\x98Y\r\n");

        CreateUserFile(kKanji, QStringLiteral("pw2"));
        AddSeiseki(kKanji, 1, 2, QStringLiteral("-"), QStringLiteral("6"));
        AddSeiseki(kKanji, 2, 2, QStringLiteral("-"), QStringLiteral("6"));
        writeFile(FFolder + IniFileName(kKanji), QStringLiteral("\xFEFF[Option]\r\nFullName=山田 花子\r\n").toUtf8());

        const QString slash = FFolder + MakeUserFileName(kSlash) + QStringLiteral(".snb");
        const QString plain = QStringLiteral("a/b\r\n$argon2id$x\r\n70,7,10,-,3,2026/12/16\r\nseventy,7,10,-,3,x\r\n");
        writeFile(slash, (EncodeText(plain, ContentKey()) + QStringLiteral("\r\n")).toLatin1());
        writeFile(FFolder + IniFileName(kSlash), "[Option]\r\nMondaiKazu=5\r\n");

        CreateUserFile(kSensei, QStringLiteral("pw3"));
        FFixture.MakeTeacher(kSensei, RandomPassword());

        // The class's assignments: one of two radicals, one of the whole level.
        ChangeKadaiFile(FFolder, [this](TKadaiList& list) {
            AddKadai(list, {0, QStringLiteral("5"), {85, 163}, 3, QDate(2026, 12, 20), FNow - 3600});
            AddKadai(list, {0, QStringLiteral("4"), {}, 2, QDate(2027, 1, 10), FNow - 60});
        });

        FDamagedName = MakeUserFileName(QStringLiteral("broken")) + QStringLiteral(".snb");
        writeFile(FFolder + FDamagedName, "not hexadecimal at all\r\n");
        FOrphanHistory = MakeUserFileName(QStringLiteral("gone")) + QStringLiteral(".snh");
        writeFile(FFolder + FOrphanHistory, "");
    }

    TServerFixture FFixture;
    QTemporaryDir FProgram;
    QTemporaryDir FUsers;
    QString FFolder;
    const qint64 FNow = QDateTime::currentSecsSinceEpoch();
    THistoryAnswers FTaroAnswers;
    QString FTaroPassword;
    QString FDamagedName;
    QString FOrphanHistory;
};

QTEST_GUILESS_MAIN(TstServerImport)
#include "tst_serverimport.moc"
