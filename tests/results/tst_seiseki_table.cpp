// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CsvFile.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiCsv.h"
#include "results/SeisekiTable.h"
#include "SeisekiFixtures.h"
#include <QtTest>

// Checks how a user's results text becomes a count, a table, CSV bytes and cell styles. Record
// lines pass through UserText into ShowSeisekiTable, and the resulting table is then read cell by
// cell or handed on to SeisekiCsvRows and CsvBytes or to SeisekiCellRule. Qt Test runs a slot once
// for each row its _data partner adds, so the tests share no state and may run in any order. Table
// row 0 is the header throughout, which makes a record's row equal to its running number.
class TstSeisekiTable : public QObject {
    Q_OBJECT

private slots:
    void countSeiseki_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // An empty text counts as -2, not 0, which keeps a failed load apart from a file that has
        // its name and password but no records yet.
        QTest::newRow("empty text (load failed)") << QString() << -2;
        QTest::newRow("name and password only") << UserText({}) << 0;
        QTest::newRow("three records") << UserText({"70,7,10,-,6,d1", "80,8,10,-,5,d2", "90,9,10,-,4,d3"}) << 3;
        // The first two lines are not records, and a last line without a break still counts: three
        // lines here give one record.
        QTest::newRow("no final line break") << QStringLiteral("a\r\nb\r\n70,7,10,-,6,d1") << 1;
        // A lone LF or a lone CR ends a line just as CR LF does, and the break at the very end
        // does not start another record.
        QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\r70,7,10,-,6,d1\n") << 1;
    }
    void countSeiseki()
    {
        // QFETCH finds a column by the variable's name and type, so both must match the addColumn
        // call in the _data slot.
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(CountSeiseki(text), count);
    }

    // One record line and the seven cells its row shows.
    void recordRow_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("full record")
            << "70,7,10,-,6,2026/12/15" << QStringList{"1", "70 %", "7", "10", "-", "6", "2026/12/15"};
        QTest::newRow("準２級 shows its code")
            << "85,17,20,3,2-,2026/12/15" << QStringList{"1", "85 %", "17", "20", "3", "2-", "2026/12/15"};
        // The date cell stops at the first blank, so a time of day after it is not shown.
        QTest::newRow("date with a blank shows its first part")
            << "0,0,10,-,2,2026/12/15 10:30" << QStringList{"1", "0 %", "0", "10", "-", "2", "2026/12/15"};
        QTest::newRow("fields beyond the seventh cell are dropped")
            << "50,5,10,-,3,d,extra,more" << QStringList{"1", "50 %", "5", "10", "-", "3", "d"};
        // The rate cell gets its " %" only when there is a rate to show; an empty field leaves the
        // cell empty, not as a bare percent sign.
        QTest::newRow("empty line: number only")
            << "" << QStringList{"1", "", "", "", "", "", ""};
        QTest::newRow("too few fields: as they stand")
            << "50,5" << QStringList{"1", "50 %", "5", "", "", "", ""};
        // The percent sign is added without checking that the field is a number, so damaged text
        // stays visible in the table.
        QTest::newRow("rate not a number: as it stands")
            << "abc,5,10,-,6,d" << QStringList{"1", "abc %", "5", "10", "-", "6", "d"};
    }
    void recordRow()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        const SeisekiTable t = ShowSeisekiTable(UserText({line}));
        // Header plus one record. This holds for the empty line too, which still takes up a row.
        QCOMPARE(t.rowCount(), 2);
        for (int c = 0; c < SeisekiColumnCount; ++c)
            QCOMPARE(t.cell(c, 1), cells.at(c));
    }

    void rows()
    {
        const SeisekiTable t = ShowSeisekiTable(UserText({"70,7,10,-,6,d1", "80,8,10,-,5,d2", "90,9,10,-,4,d3"}));
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.titles, QStringList({"回", "正解率", "正解数", "出題数", "級の頻度", "級", "日付"}));
        // The header is read through the same cell() call as the records, so row 0 has to mirror
        // the titles.
        for (int c = 0; c < SeisekiColumnCount; ++c)
            QCOMPARE(t.cell(c, 0), t.titles.at(c));
        // numbered in the order of the file, the oldest first
        QCOMPARE(t.cell(0, 1), QStringLiteral("1"));
        QCOMPARE(t.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(t.cell(0, 3), QStringLiteral("3"));
        QCOMPARE(t.cell(6, 1), QStringLiteral("d1"));
        QCOMPARE(t.cell(6, 3), QStringLiteral("d3"));
        QCOMPARE(t.cell(1, 2), QStringLiteral("80 %"));
    }

    void headerRowAloneWithoutRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("load failed") << QString();
        // With even the password line absent there are fewer lines than the two that precede the
        // records; the header row must still be there.
        QTest::newRow("name line only") << QStringLiteral("taro\r\n");
        QTest::newRow("name and password") << UserText({});
    }
    void headerRowAloneWithoutRecords()
    {
        QFETCH(QString, text);
        const SeisekiTable t = ShowSeisekiTable(text);
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.cell(1, 0), QStringLiteral("正解率"));
        // Row 1 does not exist here: reading past the last row gives an empty string.
        QCOMPARE(t.cell(1, 1), QString());
    }

    void damagedLinesNeverStopTheFilling()
    {
        // The two damaged lines stand between good ones, so skipping either would shift the last
        // record away from row 4 and number 4.
        const SeisekiTable t = ShowSeisekiTable(UserText({"70,7,10,-,6,d1", "", "x", "80,8,10,-,5,d4"}));
        QCOMPARE(t.rowCount(), 5);
        QCOMPARE(t.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(t.cell(1, 3), QStringLiteral("x %"));
        QCOMPARE(t.cell(0, 4), QStringLiteral("4"));
        QCOMPARE(t.cell(6, 4), QStringLiteral("d4"));
    }

    // The records as 書き出す writes them, byte for byte: a byte-order mark,
    // the column titles, one row per record, CR LF after each.
    void csvBytes_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("rows");
        // Without records the export still holds the byte-order mark and the title line.
        QTest::newRow("no record") << QStringList() << QString();
        QTest::newRow("records in file order")
            << QStringList{"70,7,10,-,6,2026/12/15", "67,2,3,3,2-,2026/12/16"}
            << "1,70,7,10,-,6,2026/12/15\r\n2,67,2,3,3,2-,2026/12/16\r\n";
        QTest::newRow("fields beyond the table dropped") << QStringList{"80,8,10,2,4,2026/12/17,extra"}
                                                        << "1,80,8,10,2,4,2026/12/17\r\n";
        QTest::newRow("date cut at its blank") << QStringList{"80,8,10,-,4,2026/12/17 9:05:00"}
                                              << "1,80,8,10,-,4,2026/12/17\r\n";
        // A short record ends at its last field and is not padded with commas, while an empty
        // field inside it, as in "90,,10", keeps its place.
        QTest::newRow("damaged records as they stand") << QStringList{"5", "abc,1,10,-,6,d2", "90,,10"}
                                                      << "1,5\r\n2,abc,1,10,-,6,d2\r\n3,90,,10\r\n";
        QTest::newRow("empty line keeps its number") << QStringList{"", "70,7,10,-,6,d"}
                                                    << "1\r\n2,70,7,10,-,6,d\r\n";
        // The quotes keep 7,5 together as one field when the record is read, and they must be
        // written again or the row would gain a column.
        QTest::newRow("quoted field with a comma") << QStringList{"\"7,5\",1,10,-,6,d"}
                                                  << "1,\"7,5\",1,10,-,6,d\r\n";
    }
    void csvBytes()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, rows);
        const QString titles = QStringLiteral("回,正解率,正解数,出題数,級の頻度,級,日付\r\n");
        // toUtf8() writes no byte-order mark, so its three bytes are put in front by hand.
        const QByteArray expected = "\xEF\xBB\xBF" + (titles + rows).toUtf8();
        // The table shows "70 %" but the file holds a plain 70, so the percent sign must be gone
        // by the time the bytes are made.
        QCOMPARE(CsvBytes(SeisekiCsvRows(ShowSeisekiTable(UserText(records)))), expected);
    }

    // The cell rule on a table of one record (row 1) under its header (row
    // 0). The rate cell is coloured by the pass rule on the record's counts,
    // 正解数 of 出題数, not on its rounded rate: 16 of 23 shows 70 % and fails
    // at 70, as on the score screen.
    void cellRule_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("gokakuLine");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QColor>("textColor");
        const QColor white(255, 255, 255), header(255, 255, 224), black(0, 0, 0),
            green(0, 128, 0), orange(255, 69, 0);
        const int right = Qt::AlignRight, centre = Qt::AlignHCenter, left = Qt::AlignLeft;
        // The tail shared by most records, with its leading comma, so a row spells out just rate,
        // correct answers and questions.
        const QString d = QStringLiteral(",-,6,2026/12/15");
        QTest::newRow("header row") << 1 << 0 << "70,7,10" + d << 70 << header << centre << black;
        QTest::newRow("header date") << 6 << 0 << "70,7,10" + d << 70 << header << centre << black;
        QTest::newRow("7 of 10 at line 70 passes") << 1 << 1 << "70,7,10" + d << 70 << white << right << green;
        QTest::newRow("69 of 100 at line 70 fails") << 1 << 1 << "69,69,100" + d << 70 << white << right << orange;
        // 16 x 100 = 1600 is below 70 x 23 = 1610, so it fails although 69.57 rounds to 70.
        QTest::newRow("16 of 23 shows 70 and fails at 70") << 1 << 1 << "70,16,23" + d << 70 << white << right << orange;
        QTest::newRow("17 of 23 passes at 70") << 1 << 1 << "74,17,23" + d << 70 << white << right << green;
        // 2 x 100 = 200 against 67 x 3 = 201: one short, despite the displayed 67.
        QTest::newRow("2 of 3 shows 67 and fails at 67") << 1 << 1 << "67,2,3" + d << 67 << white << right << orange;
        QTest::newRow("10 of 10 at line 100") << 1 << 1 << "100,10,10" + d << 100 << white << right << green;
        // Reaching the line exactly is a pass, even at zero.
        QTest::newRow("0 of 10 at line 0") << 1 << 1 << "0,0,10" + d << 0 << white << right << green;
        QTest::newRow("0 of 10 at line 1") << 1 << 1 << "0,0,10" + d << 1 << white << right << orange;
        // The counts alone would pass, but without a readable rate the cell stays black.
        QTest::newRow("rate empty") << 1 << 1 << ",7,10" + d << 70 << white << right << black;
        QTest::newRow("rate not a number") << 1 << 1 << "abc,7,10" + d << 70 << white << right << black;
        QTest::newRow("count not a number") << 1 << 1 << "70,x,10" + d << 70 << white << right << black;
        QTest::newRow("question count not a number") << 1 << 1 << "70,7,ten" + d << 70 << white << right << black;
        // With zero questions both sides of the comparison would be 0 and count as a pass, so this
        // case has to stay uncoloured.
        QTest::newRow("no questions") << 1 << 1 << "0,0,0" + d << 0 << white << right << black;
        QTest::newRow("rate only") << 1 << 1 << "70" << 70 << white << right << black;
        QTest::newRow("rate cell of an empty line") << 1 << 1 << "" << 70 << white << right << black;
        QTest::newRow("number column") << 0 << 1 << "70,7,10" + d << 70 << white << right << black;
        QTest::newRow("count column is never coloured") << 2 << 1 << "69,69,100" + d << 70 << white << right << black;
        QTest::newRow("frequency") << 4 << 1 << "70,7,10" + d << 70 << white << right << black;
        QTest::newRow("level 2- centred") << 5 << 1 << "70,7,10,-,2-,d" << 70 << white << centre << black;
        QTest::newRow("date left") << 6 << 1 << "70,7,10" + d << 70 << white << left << black;
    }
    void cellRule()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, record);
        QFETCH(int, gokakuLine);
        QFETCH(QColor, fill);
        QFETCH(int, alignment);
        QFETCH(QColor, textColor);
        const SeisekiTable table = ShowSeisekiTable(UserText({record}));
        const SeisekiCellStyle s = SeisekiCellRule(table, col, row, gokakuLine);
        QCOMPARE(s.fill, fill);
        // Compared as a whole number, so an extra flag such as a vertical alignment would fail the
        // test too.
        QCOMPARE(int(s.alignment), alignment);
        QCOMPARE(s.textColor, textColor);
    }
};

// QColor works without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TstSeisekiTable)
#include "tst_seiseki_table.moc"
