// SPDX-License-Identifier: GPL-3.0-or-later
// The store on the user folder's files: the store's table of cases (those
// without a teacher's account), and what it writes is what the windows of
// the files read, in their formats.
#include "StoreCases.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "filestore/FileStore.h"
#include "learning/HistoryFile.h"
#include "learning/StoreAnswers.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "users/UserFile.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {

class TFileBackEnd final : public TStoreBackEnd {
public:
    std::unique_ptr<TStore> NewStore(const QString&) override { return std::make_unique<TFileStore>(); }
    void MakeTeacher(const QString&, const QString&) override { QFAIL("the files have no teachers' accounts"); }
    TStoreRecord Kept(const TStoreRecord& record) const override
    {
        TStoreRecord kept = record;
        kept.Id = QUuid();
        kept.FinishedAt = 0;
        kept.Seat.clear();
        return kept;
    }
    QString TooLongName() const override { return QString(130, u'長'); }
    TStoreAnswer Kept(const TStoreAnswer& answer) const override
    {
        TStoreAnswer kept = answer;
        kept.Id = QUuid();
        return kept;
    }
};

} // namespace

class TstFileStore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(FDir.isValid());
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("users")));
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("program")));
        Settings.UserPath = FDir.filePath(QStringLiteral("users/"));
        SetProgramFolderForTesting(FDir.filePath(QStringLiteral("program")));
    }

    void storeCases_data() { AddStoreCases(false); }
    void storeCases()
    {
        QFETCH(TStoreScript, script);
        TFileBackEnd backEnd;
        RunStoreScript(backEnd, script);
    }

    // A set saved through the store is in the user file and the history as
    // the results window and the history read them; the settings written
    // are the settings file's; the password is the user file's.
    void writesTheFilesFormats()
    {
        TFileStore store;
        const QString name = QStringLiteral("はなこ");
        QVERIFY(store.CreateUser(name, QStringLiteral("abcd1")).ok());
        const TStoreSet set = MakeStoreSet(QStringLiteral("5"), 4);
        const TStoreReply<TSaveOutcome> saved = store.SaveSet(set);
        QVERIFY2(saved.ok(), qPrintable(saved.Reason));
        QCOMPARE(saved.Value, TSaveOutcome::Sent);

        const QStringList lines = ReadUserFileLines(UserFilePath(name));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[2], set.Record->Line());
        const THistoryRead read = ReadHistoryFile(HistoryFilePath(name), HistoryNow());
        QCOMPARE(int(read.Answers.size()), 4);
        QCOMPARE(read.Answers[3].Kanzi, set.Answers[3].Kanzi);
        QCOMPARE(read.Answers[3].Review, set.Answers[3].Review);
        QVERIFY(CheckPassword(name, QStringLiteral("abcd1")));

        QVERIFY(store.WriteSettings({QStringLiteral("山田 花子"),
                                     {{QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("20")},
                                      {QStringLiteral("IniFile"), QStringLiteral("LoadIniFile"), QStringLiteral("1")}}})
                    .ok());
        LogonUserName = name;
        Settings.MondaiKazu = 10;
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 20);
        QCOMPARE(Settings.FullName, QStringLiteral("山田 花子"));
        LogonUserName.clear();
    }

    // A learner whose password is shorter than a new one may be logs on and
    // is asked to change it; the teacher's new password left beside a
    // user file logs on and goes into it.
    void logOnAsTheFilesDo()
    {
        const QString name = QStringLiteral("taro");
        CreateUserFile(name, QStringLiteral("ab"));
        TFileStore store;
        const TStoreReply<TLogonInfo> short_ = store.LogOn(name, QStringLiteral("ab"));
        QVERIFY(short_.ok());
        QVERIFY(short_.Value.MustChangePassword);
        QCOMPARE(store.ChangePassword(QStringLiteral("ab"), QStringLiteral("bad pw")).Outcome,
                 TStoreOutcome::PasswordInvalid);
        QVERIFY(store.ChangePassword(QStringLiteral("ab"), QStringLiteral("abcd")).ok());
        QVERIFY(CheckPassword(name, QStringLiteral("abcd")));
        QVERIFY(!store.LogOn(name, QStringLiteral("ab")).ok());
        QVERIFY(!store.LogOn(name, QStringLiteral("abcd")).Value.MustChangePassword);
    }

    // A history's summary as the store keeps it and back (the server's
    // copy of an imported history is read into the session so): every
    // group, count and kanji's memory is what it was.
    void summaryBothWays()
    {
        THistorySummary summary;
        THistoryAnswers answers;
        for (const TStoreAnswer& a : MakeStoreSet(QStringLiteral("4"), 12, false, 3600).Answers)
            answers.push_back(HistoryAnswerOf(a));
        answers.push_back(answers.front()); // one group of two
        summary.Add(answers);
        const TStoreSummary kept = StoreSummaryOf(summary);
        QVERIFY(!kept.Groups.empty());
        QVERIFY(!kept.Memory.empty());
        QCOMPARE(kept.Answers, qint64(13));
        const THistorySummary back = HistorySummaryOf(kept);
        QCOMPARE(StoreSummaryOf(back), kept);
        QCOMPARE(back.Memory.size(), summary.Memory.size());
        for (auto it = summary.Memory.cbegin(); it != summary.Memory.cend(); ++it) {
            QCOMPARE(back.Memory.value(it.key()).Stability, it->Stability);
            QCOMPARE(back.Memory.value(it.key()).MissedInARow, it->MissedInARow);
        }
    }

private:
    QTemporaryDir FDir;
};

QTEST_GUILESS_MAIN(TstFileStore)
#include "tst_filestore.moc"
