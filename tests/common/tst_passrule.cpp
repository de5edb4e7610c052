// SPDX-License-Identifier: GPL-3.0-or-later
// One pass rule for the three places that show it: the score screen of a
// set, the rate in the results table (from the record the set leaves) and
// the rate in 「部首別の成績」. Each case is a set of questions of which some
// were answered right, under one pass line; all three must agree with the
// rule, which counts exactly and never rounds.
#include "common/AppState.h"
#include "common/Drill.h"
#include "common/Look.h"
#include "learning/TCellTable.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiRun.h"
#include "results/SeisekiTable.h"
#include "settings/Settings.h"
#include "support/TestState.h"
#include "users/SeisekiRecord.h"
#include <QtTest>

class TstPassRule : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        LoadBusyuTable(QStringLiteral("9,にんべん,1\r\n30,くち,1\r\n"));
        LoadBusyuItiTable(QStringLiteral("1,へん\r\n"));
    }
    void cleanup() { ClearBusyuTables(); }

    void oneRuleEverywhere_data()
    {
        QTest::addColumn<int>("seikai");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("pass");
        QTest::newRow("16 of 23 (shown 70 %) at 70") << 16 << 23 << 70 << false;
        QTest::newRow("17 of 23 at 70") << 17 << 23 << 70 << true;
        QTest::newRow("7 of 10 at 70: on the line") << 7 << 10 << 70 << true;
        QTest::newRow("6 of 10 at 70") << 6 << 10 << 70 << false;
        QTest::newRow("2 of 3 (shown 67 %) at 67") << 2 << 3 << 67 << false;
        QTest::newRow("2 of 3 at 66") << 2 << 3 << 66 << true;
        QTest::newRow("1 of 3 (shown 33 %) at 33") << 1 << 3 << 33 << true;
        QTest::newRow("199 of 200 (shown 100 %) at 100") << 199 << 200 << 100 << false;
        QTest::newRow("10 of 10 at 100") << 10 << 10 << 100 << true;
        QTest::newRow("0 of 5 at 0") << 0 << 5 << 0 << true;
        QTest::newRow("0 of 5 at 1") << 0 << 5 << 1 << false;
    }
    void oneRuleEverywhere()
    {
        QFETCH(int, seikai);
        QFETCH(int, kazu);
        QFETCH(int, line);
        QFETCH(bool, pass);
        Settings.GokakuLine = line;
        QCOMPARE(IsGokaku(seikai, kazu, line), pass);

        // The score screen of a set of `kazu` questions, `seikai` answered right.
        MondaiRandom rng;
        TMondaiRun run(Settings, LogonUserName, rng);
        run.StartSet(TMondai(kazu, TMondaiRow{"休", "9", "30", "", "", "9"}));
        std::optional<TScoreView> score;
        for (int q = 0; q < kazu; ++q) {
            // Asked again, the question shows its choices in a new order.
            const int right = SeikaiSlot(run.MondaiSet()[run.MondaiIndex()]);
            run.Next(TAnswer{right, q < seikai ? QStringLiteral("にんべん") : QStringLiteral("x")});
            const TRunView next = run.Next(TAnswer{});
            if (next.Score)
                score = next.Score;
        }
        QVERIFY(score);
        QCOMPARE(score->Gokaku, pass);
        QCOMPARE(score->Colour, pass ? Colour::clGreen : Colour::clOrangeRed);

        // The results table, from the record the set leaves in the user file.
        const QString record = MakeSeisekiRecord(seikai, kazu, QStringLiteral("-"), QStringLiteral("6"),
                                                 QStringLiteral("2026/12/15"));
        const SeisekiTable table = ShowSeisekiTable(QList<QStringList>{record.split(u',')});
        QCOMPARE(SeisekiCellRule(table, 1, 1, line).textColor, pass ? Colour::clGreen : Colour::clOrangeRed);

        // 「部首別の成績」, over the same answers.
        THistoryAnswers answers;
        for (int q = 0; q < kazu; ++q) {
            THistoryAnswer a;
            a.When = 1797000000 + q;
            a.Level = QStringLiteral("6");
            a.Kanzi = QStringLiteral("休");
            a.Seikai = 9;
            a.Picked = 9;
            a.NameRight = q < seikai;
            answers.push_back(a);
        }
        TFrmBusyuSeiseki window;
        window.FAnswers = [&answers]() -> const THistoryAnswers& { return answers; };
        window.RenewBusyuSeiseki();
        const TCellTableModel& cells = window.BusyuCells();
        QCOMPARE(cells.rowCount(), 1);
        QCOMPARE(cells.Cell(0, int(TBusyuColumn::AllRate)).Color, pass ? Colour::clGreen : Colour::clOrangeRed);
    }
};

QTEST_MAIN(TstPassRule)
#include "tst_passrule.moc"
