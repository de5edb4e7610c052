// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files a learner exports: cells a spreadsheet would run as formulas
// are written as text, new files are private, and the whole history is
// written row by row, byte for byte as the table of rows would be, in any
// time zone, or not at all when stopped.
#include "LearningFixtures.h"
#include "common/CsvFile.h"
#include "common/TextFile.h"
#include "learning/LearningCsv.h"
#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Answers every 7 minutes and 13 seconds over two years, some reviews.
THistoryAnswers AnswersOverTwoYears(int n)
{
    THistoryAnswers answers;
    for (int i = 0; i < n; ++i) {
        THistoryAnswer a = Ans(1735689600 + qint64(i) * (2 * 365 * Day / n), i % 2 ? QStringLiteral("池") : QStringLiteral("郡"),
                               i % 2 ? 85 : 163, i % 3 ? std::optional<int>(30) : std::nullopt, i % 5 != 0,
                               QStringLiteral("2-"));
        a.Review = i % 9 == 4;
        answers.push_back(a);
    }
    return answers;
}

} // namespace

class TstCsvExport : public QObject {
    Q_OBJECT

private slots:
    void init() { LoadSmallTables(); }
    void cleanup()
    {
        ClearBusyuTables();
        ResetProgramState();
    }

    void formulaCellsAreText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("=") << "=1+2" << "\"'=1+2\"";
        QTest::newRow("@") << "@SUM(A1:A9)" << "\"'@SUM(A1:A9)\"";
        QTest::newRow("+ and text") << "+cmd|' /C calc'!A0" << "\"'+cmd|' /C calc'!A0\"";
        QTest::newRow("- and text") << "-2+3+cmd" << "\"'-2+3+cmd\"";
        QTest::newRow("a tab first") << "\t=1" << "\"'\t=1\"";
        QTest::newRow("a CR first") << "\r=1" << "\"'\r=1\"";
        QTest::newRow("a quote inside") << "=\"x\"" << "\"'=\"\"x\"\"\"";
        QTest::newRow("a negative number stays a number") << "-5" << "-5";
        QTest::newRow("a signed decimal") << "+3.25" << "+3.25";
        QTest::newRow("a lone minus (no frequency)") << "-" << "-";
        QTest::newRow("= inside") << "a=b" << "a=b";
        QTest::newRow("a full-width equals sign") << QStringLiteral("＝1") << QStringLiteral("＝1");
        QTest::newRow("empty") << "" << "";
    }
    void formulaCellsAreText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(CsvBytes({{QStringLiteral("a"), cell}}), EncodeFileText(QStringLiteral("a,") + written + "\r\n", TextEncoding::Utf8Bom));
    }

    // An export is the learner's results: a new file is readable by its
    // owner alone; a file that was there keeps its mode.
    void exportsArePrivate()
    {
        ScratchFolder folder;
        const mode_t oldMask = ::umask(022);
        const QString fresh = folder.path() + QStringLiteral("new.csv");
        SaveCsvFile(fresh, {{QStringLiteral("x")}});
        const QString streamed = folder.path() + QStringLiteral("streamed.csv");
        QVERIFY(SaveHistoryCsv(streamed, FixedHistory(), QTimeZone::utc(), {}));
        const QString existing = folder.path() + QStringLiteral("old.csv");
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(existing).constData(), 0644), 0);
        SaveCsvFile(existing, {{QStringLiteral("x")}});
        ::umask(oldMask);
        QCOMPARE(ModeOf(fresh), mode_t(0600));
        QCOMPARE(ModeOf(streamed), mode_t(0600));
        QCOMPARE(ModeOf(existing), mode_t(0644));
    }

    // Row by row, the file is what the whole table would give, in zones
    // with summer time, with a half-hour shift, and without.
    void theHistoryWrittenRowByRow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Lord Howe: a half-hour summer time") << QByteArray("Australia/Lord_Howe");
        QTest::newRow("Kathmandu: +5:45") << QByteArray("Asia/Kathmandu");
    }
    void theHistoryWrittenRowByRow()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        ScratchFolder folder;
        const THistoryAnswers answers = AnswersOverTwoYears(30000);
        const QString path = folder.path() + QStringLiteral("history.csv");
        QList<qint64> told;
        QVERIFY(SaveHistoryCsv(path, answers, tz, [&](qint64 done, qint64 total) {
            told.append(done);
            return total == qint64(answers.size());
        }));
        QCOMPARE(ReadBytes(path), CsvBytes(HistoryCsvRows(answers, tz)));
        QCOMPARE(told.last(), qint64(answers.size()));
        QVERIFY(told.size() > 5);
        // Every second of the hours around each change of the clock.
        THistoryCsvRows rows(tz);
        const auto changes = tz.transitions(QDateTime::fromSecsSinceEpoch(answers.front().When),
                                            QDateTime::fromSecsSinceEpoch(answers.back().When));
        for (const QTimeZone::OffsetData& change : changes) {
            const qint64 at = change.atUtc.toSecsSinceEpoch();
            for (qint64 t = at - 3600; t < at + 3600; ++t)
                QCOMPARE(rows.Row(Ans(t, QStringLiteral("池"), 85, 85, true)).first(), DateTimeText(t, tz));
        }
    }

    void answersOfLongAgoAndFarAhead()
    {
        THistoryCsvRows rows(QTimeZone("America/New_York"));
        for (const qint64 t : {qint64(0), qint64(59), qint64(253402300799), qint64(253402300800), qint64(9e18)})
            QCOMPARE(rows.Row(Ans(t, QStringLiteral("池"), 85, 85, true)).first(), DateTimeText(t, QTimeZone("America/New_York")));
    }

    // 中止: nothing is written and nothing is left behind.
    void stoppedWritesNothing()
    {
        ScratchFolder folder;
        const QString path = folder.path() + QStringLiteral("history.csv");
        const THistoryAnswers answers = AnswersOverTwoYears(20000);
        QVERIFY(!SaveHistoryCsv(path, answers, QTimeZone::utc(), [](qint64 done, qint64) { return done < 8000; }));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A file that was there stays as it was.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("before");
        f.close();
        QVERIFY(!SaveHistoryCsv(path, answers, QTimeZone::utc(), [](qint64, qint64) { return false; }));
        QCOMPARE(ReadBytes(path), QByteArray("before"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("history.csv")});
    }
};

QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
