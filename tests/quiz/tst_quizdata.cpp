// SPDX-License-Identifier: GPL-3.0-or-later
// The radical and position tables: loading their text and loading the two
// files while the main window is created.
#include "common/AppError.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Feeds the table loaders small texts and temporary files, then looks at the tables and at what
// the lookup functions answer. The text tests call a loader directly with a string; the start
// tests write files into a temporary folder, point Settings at it and go through
// LoadBusyuTablesAtStart or ReloadBusyuTables. Tables, Settings and the BusyuTablesLoaded flag are
// shared program state, so init resets them before a test runs. Loading does not roll back: lines
// stored before an AppError stay in the table, and several rows depend on that.
class TstQuizData : public QObject {
    Q_OBJECT

private:
    // Table files are written as the data set has them: Shift_JIS, no mark.
    static void writeFile(const QString& path, const QString& text)
    {
        // A bare string literal converts to both QString and QByteArray, so callers name the type
        // to choose between this overload and the raw one below.
        writeFile(path, EncodeFileText(text, TextEncoding::Cp932));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // WriteOnly truncates, so writing the same path again replaces the old content. The file
        // is closed when f goes out of scope, before a loader opens it.
        QFile f(path);
        // A QVERIFY here would only return from this helper and let the test go on without its
        // file; qFatal ends the run instead.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    }

    // Whether loading a table text stopped with AppError.
    template <typename Load>
    static bool stopsWithError(Load load)
    {
        // Only AppError counts as a stop. Another exception type passes through and fails the test
        // rather than being taken for the expected error.
        try {
            load();
        } catch (const AppError&) {
            return true;
        }
        return false;
    }

    // The warnings the loading named to the window; it opens no window of
    // its own.
    QStringList m_asked;
    AskForTableFolder recordAsked()
    {
        // The lambda holds this and appends to the member, which init does not empty. A test that
        // checks m_asked therefore clears it first.
        return [this](const QString& warning) { m_asked.append(warning); };
    }

private slots:
    void init()
    {
        // Qt Test calls init before each data row as well as before each plain test, so a row
        // never sees entries left by the row before it.
        ResetProgramState();
        ClearBusyuTables();
    }

    // kind: "busyu" or "iti". checks: "n:name:position" for the radical
    // table, "p:word" for the position table; index 0 checks that nothing
    // was stored outside the numbered entries.
    void tableText_data()
    {
        // The values streamed into a row must follow the order and types of these columns, and
        // QFETCH asks for them by the same names.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("two fields give position 0")
            << "busyu" << "12,にんべん\r\n" << false << QStringList{"12:にんべん:0"};
        QTest::newRow("three fields")
            << "busyu" << "12,にんべん,1\r\n" << false << QStringList{"12:にんべん:1"};
        QTest::newRow("fourth field ignored")
            << "busyu" << "30,くち+くちへん,1,x\r\n" << false << QStringList{"30:くち+くちへん:1"};
        // The second line replaces the whole entry: position 3 from the first line does not
        // survive, and the missing third field gives 0.
        QTest::newRow("later line wins, position reset")
            << "busyu" << "5,a,3\r\n5,b\r\n" << false << QStringList{"5:b:0"};
        QTest::newRow("radical without a line stays empty")
            << "busyu" << "5,a,3\r\n" << false << QStringList{"6::", "1::"};
        QTest::newRow("blank lines passed over")
            << "busyu" << "\r\n \t \r\n7,しち\r\n\r\n" << false << QStringList{"7:しち:0"};
        // 0, 281 and -1 are numeric, so they are skipped without an error, while both ends of the
        // range, 1 and 280, are stored.
        QTest::newRow("numbers outside 1..280 passed over")
            << "busyu" << "0,zero,1\r\n281,big\r\n-1,neg\r\n280,last,2\r\n1,first\r\n" << false
            << QStringList{"0::", "280:last:2", "1:first:0"};
        // The two fields are treated differently: $0A is read as the number 10, but the position
        // is kept as the text 0x2 and not converted.
        QTest::newRow("hexadecimal number")
            << "busyu" << "$0A,じゅう,0x2\r\n" << false << QStringList{"10:じゅう:0x2"};
        QTest::newRow("quoted name keeps spaces and commas")
            << "busyu" << "\"8\",\"は ち,八\"\r\n" << false << QStringList{"8:は ち,八:0"};
        // Radical 3 is stored before the bad line throws, and the good line for 4 after it is
        // never reached.
        QTest::newRow("non-numeric number stops, lines before stay")
            << "busyu" << "3,さん\r\nx,bad\r\n4,よん\r\n" << true << QStringList{"3:さん:0", "4::"};
        QTest::newRow("one field stops, lines before stay")
            << "busyu" << "3,さん\r\n4\r\n5,ご\r\n" << true << QStringList{"3:さん:0", "4::", "5::"};
        // Positions run from 1 to 11 here, so 12 and 0 are skipped, and the second line for 3
        // replaces the first.
        QTest::newRow("position words, later wins, outside passed over")
            << "iti" << "3,上\r\n12,外\r\n0,零\r\n3,下\r\n11,右\r\n" << false
            << QStringList{"3:下", "11:右", "0:"};
        QTest::newRow("position number not numeric stops")
            << "iti" << "1,へん\r\nb,c\r\n2,つくり\r\n" << true << QStringList{"1:へん", "2:"};
        QTest::newRow("position line with one field stops")
            << "iti" << "1,へん\r\n2\r\n" << true << QStringList{"1:へん", "2:"};
    }
    void tableText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, fails);
        QFETCH(QStringList, checks);
        QCOMPARE(stopsWithError([&] { kind == "busyu" ? LoadBusyuTable(text) : LoadBusyuItiTable(text); }), fails);
        for (const QString& check : checks) {
            // split keeps empty parts, so "4::" still gives three strings and c[2] exists; "0:"
            // gives the two the position table needs.
            const QStringList c = check.split(':');
            const int n = c[0].toInt();
            if (kind == "busyu") {
                // The arrays are read directly and not through BusyuName or BusyuIti, so that a
                // wrongly stored entry 0 would show.
                QCOMPARE(BusyuTable[n].Name, c[1]);
                QCOMPARE(BusyuTable[n].Iti, c[2]);
            } else {
                QCOMPARE(BusyuItiTable[n], c[1]);
            }
        }
    }

    // Over the radicals 62 (position 11) and 68 (position 2); checks:
    // "kanji:n:position text" as the judging asks for it.
    void kanziItiText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("checks");
        // 戦 with 62 has its own line and gets 2. 成 has none and falls back to 11 from radical 62,
        // and 戦 with 68 falls back to 2 because its line names another radical.
        QTest::newRow("the kanji's line, else the radical's")
            << "戦,62,2\r\n" << false << QStringList{"戦:62:2", "成:62:11", "戦:68:2"};
        // A stored 0 is an answer of its own and must not be taken for a missing line: 斗 gives 0,
        // not the 2 of radical 68.
        QTest::newRow("a position of none")
            << "斗,68,0\r\n" << false << QStringList{"斗:68:0", "料:68:2"};
        QTest::newRow("later line wins, fourth field ignored")
            << "戦,62,2\r\n戦,62,7,x\r\n" << false << QStringList{"戦:62:7"};
        // The two lines are dropped without an error. 戦 keeps the fallback 11 for radical 62, and
        // asking for radical 0 or 281 gives an empty text.
        QTest::newRow("radical numbers outside 1..280 passed over")
            << "戦,0,2\r\n戦,281,2\r\n" << false << QStringList{"戦:62:11", "戦:0:", "戦:281:"};
        QTest::newRow("two fields stop, lines before stay")
            << "斗,68,0\r\n戦,62\r\n成,62,3\r\n" << true << QStringList{"斗:68:0", "成:62:11"};
        QTest::newRow("radical number not numeric stops")
            << "戦,ほこ,2\r\n" << true << QStringList{"戦:62:11"};
    }
    void kanziItiText()
    {
        QFETCH(QString, text);
        QFETCH(bool, fails);
        QFETCH(QStringList, checks);
        // The fallback positions come from this table, so it has to be filled before the lookups
        // below.
        LoadBusyuTable("62,ほこづくり,11\r\n68,とます,2\r\n");
        QCOMPARE(stopsWithError([&] { LoadKanziItiTable(text); }), fails);
        for (const QString& check : checks) {
            const QStringList c = check.split(':');
            QCOMPARE(BusyuItiOf(c[0], c[1].toInt()), c[2]);
        }
    }

    // An older data set has no kanziiti.dat; a damaged one is reported like
    // a damaged radical table.
    void kanziItiFileAtStart_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("iti");
        // An empty byte array stands for a file that is not written at all, not for a file of
        // length zero.
        QTest::newRow("no file") << QByteArray() << true << "11";
        QTest::newRow("UTF-8 file") << QByteArray("\xEF\xBB\xBF\xE6\x88\xA6,62,2\r\n") << true << "2";
        // The line has two fields, so loading stops and the flag stays false, yet the lookup still
        // finds 11 from the radical table read before.
        QTest::newRow("damaged file") << QByteArray("\xEF\xBB\xBF\xE6\x88\xA6,62\r\n") << false << "11";
    }
    void kanziItiFileAtStart()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, loaded);
        QFETCH(QString, iti);
        QTemporaryDir dir;
        writeFile(dir.filePath("busyu.dat"), QString("62,ほこづくり,11\r\n"));
        writeFile(dir.filePath("iti.dat"), QString("2,つくり\r\n11,かまえ\r\n"));
        if (!file.isEmpty())
            writeFile(dir.filePath(KanziItiName), file);
        Settings.BusyuPath = Settings.BusyuItiPath = dir.path() + "/";
        ScriptedMessageBoxes boxes;
        m_asked.clear();
        // The error reaches the caller without the callback being asked: m_asked stays empty even
        // for the damaged file.
        QCOMPARE(stopsWithError([this] { LoadBusyuTablesAtStart(recordAsked()); }), !loaded);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(BusyuTablesLoaded, loaded);
        QCOMPARE(BusyuItiOf(QString::fromUtf8("戦"), 62), iti);
    }

    // The radicals' characters are for the CSV files only: without the file,
    // or with one that cannot be read, the drill starts all the same, and
    // quietly, without them.
    void busyuMojiFileAtStart_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("moji");
        QTest::newRow("no file") << QByteArray() << "";
        // The literal is split after the mark because a hex escape takes in the hex digits that
        // follow; joined, \xBF62 would be read as one escape.
        QTest::newRow("UTF-8 file") << QByteArray("\xEF\xBB\xBF" "62,\xE6\x88\x88\r\n") << QStringLiteral("戈");
        QTest::newRow("a line without its character") << QByteArray("\xEF\xBB\xBF" "62\r\n") << "";
        QTest::newRow("a number that is no number") << QByteArray("x,\xE6\x88\x88\r\n") << "";
    }
    void busyuMojiFileAtStart()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, moji);
        QTemporaryDir dir;
        writeFile(dir.filePath("busyu.dat"), QString("62,ほこづくり,11\r\n"));
        writeFile(dir.filePath("iti.dat"), QString("2,つくり\r\n11,かまえ\r\n"));
        if (!file.isEmpty())
            writeFile(dir.filePath(BusyuMojiName), file);
        Settings.BusyuPath = Settings.BusyuItiPath = dir.path() + "/";
        ScriptedMessageBoxes boxes;
        m_asked.clear();
        // Unlike a damaged kanziiti.dat, a damaged file here must not throw, so this holds for
        // each row and the flag is true each time.
        QVERIFY(!stopsWithError([this] { LoadBusyuTablesAtStart(recordAsked()); }));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(BusyuTablesLoaded);
        QCOMPARE(BusyuMoji(62), moji);
        QVERIFY(BusyuMoji(0).isEmpty() && BusyuMoji(281).isEmpty());
        // Reloading reads the same folder again and must neither lose the character nor fail on a
        // file that was tolerated at the start.
        ReloadBusyuTables();
        QCOMPARE(BusyuMoji(62), moji);
    }

    void lookupsStayInsideTables()
    {
        // Only the ends of the ranges are filled, 1 and 280 here and 1 and 11 below, so a bound
        // that is off by one shows.
        LoadBusyuTable("1,いち,3\r\n280,last,4\r\n");
        LoadBusyuItiTable("1,上\r\n11,外\r\n");
        QCOMPARE(BusyuName(1), QString("いち"));
        QCOMPARE(BusyuIti(280), QString("4"));
        QCOMPARE(BusyuItiWord(11), QString("外"));
        // The lookups take numbers from outside the range and answer with an empty text instead of
        // indexing the array.
        for (int n : {0, -1, 281, 1000000})
            QVERIFY(BusyuName(n).isEmpty() && BusyuIti(n).isEmpty());
        for (int p : {0, 12, -5})
            QVERIFY(BusyuItiWord(p).isEmpty());
    }

    // Loading at creation of the main window: which files exist at first,
    // whether the settings dialog points the folders at the real files.
    void loadAtStart_data()
    {
        QTest::addColumn<bool>("busyuThere");
        QTest::addColumn<bool>("itiThere");
        QTest::addColumn<bool>("dialogMends");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("both there") << true << true << false << QStringList{} << true;
        QTest::newRow("radical table missing, dialog mends")
            << false << true << true << QStringList{"部首ファイルが見つかりません"} << true;
        // One warning and loaded true together mean that the folder is looked at again after the
        // callback returns.
        QTest::newRow("position table missing, dialog mends")
            << true << false << true << QStringList{"部首位置ファイルが見つかりません"} << true;
        // A table that is still missing after the callback is not asked about a second time: one
        // warning is recorded, then AppError is thrown.
        QTest::newRow("radical table missing twice")
            << false << true << false << QStringList{"部首ファイルが見つかりません"} << false;
        QTest::newRow("position table missing twice")
            << true << false << false << QStringList{"部首位置ファイルが見つかりません"} << false;
    }
    void loadAtStart()
    {
        QFETCH(bool, busyuThere);
        QFETCH(bool, itiThere);
        QFETCH(bool, dialogMends);
        QFETCH(QStringList, warnings);
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        const QString good = dir.filePath("good/");
        const QString empty = dir.filePath("empty/");
        QDir().mkpath(good);
        QDir().mkpath(empty);
        writeFile(good + "busyu.dat", QString("9,きゅう,2\r\n"));
        writeFile(good + "iti.dat", QString("2,つくり\r\n"));
        Settings.BusyuPath = busyuThere ? good : empty;
        Settings.BusyuItiPath = itiThere ? good : empty;
        // The window shows the warning and the settings dialog, where the
        // learner may mend the folders.
        QStringList asked;
        ScriptedMessageBoxes boxes;
        bool failed = false;
        try {
            // The callback changes Settings while the loader is still running, so the loader must
            // read the paths afresh afterwards and not work on earlier copies.
            LoadBusyuTablesAtStart([&](const QString& warning) {
                asked.append(warning);
                if (dialogMends)
                    Settings.BusyuPath = Settings.BusyuItiPath = good;
            });
        } catch (const AppError&) {
            failed = true;
        }
        QCOMPARE(asked, warnings);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(failed, !loaded);
        QCOMPARE(BusyuTablesLoaded, loaded);
        // With the position table missing twice the start fails, but the radical table has already
        // been read, so its name is expected even though the flag is false.
        QCOMPARE(BusyuName(9), busyuThere || dialogMends ? QString("きゅう") : QString());
        if (loaded)
            QCOMPARE(BusyuItiWord(2), QString("つくり"));
    }

    void damagedTableLeavesTablesUnloaded()
    {
        QTemporaryDir dir;
        // The first line is good and the second has no number, so radical 9 is stored before
        // loading throws.
        writeFile(dir.filePath("busyu.dat"), QString("9,きゅう\r\nbad,line\r\n"));
        writeFile(dir.filePath("iti.dat"), QString("2,つくり\r\n"));
        Settings.BusyuPath = Settings.BusyuItiPath = dir.path() + "/";
        ScriptedMessageBoxes boxes;
        m_asked.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, LoadBusyuTablesAtStart(recordAsked()));
        QVERIFY(!BusyuTablesLoaded);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(BusyuName(9), QString("きゅう"));

        // The repaired file replaces the damaged one, and reloading alone must bring the flag to
        // true without another start. The new name also shows that the entry left by the failed
        // load is overwritten.
        writeFile(dir.filePath("busyu.dat"), QString("9,く\r\n"));
        ReloadBusyuTables();
        QVERIFY(BusyuTablesLoaded);
        QCOMPARE(BusyuName(9), QString("く"));
        QCOMPARE(BusyuItiWord(2), QString("つくり"));
    }

    void utf8MarkIsNotPartOfTheNumber()
    {
        QTemporaryDir dir;
        // The two files differ in encoding within one folder, so it has to be settled for each
        // file. If the mark stayed in the text, the first field would not be the plain number 85
        // and the line would stop the loading.
        writeFile(dir.filePath("busyu.dat"), QByteArray("\xEF\xBB\xBF" "85,さんずい+みず,1\r\n"));
        writeFile(dir.filePath("iti.dat"), QByteArray("1,\x82\xD0\x82\xA9\x82\xE8\r\n")); // ひかり in Shift_JIS
        Settings.BusyuPath = Settings.BusyuItiPath = dir.path() + "/";
        LoadBusyuTablesAtStart(recordAsked());
        QCOMPARE(BusyuName(85), QString("さんずい+みず"));
        QCOMPARE(BusyuItiWord(1), QString("ひかり"));
    }
};

// This defines main with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstQuizData)
#include "tst_quizdata.moc"
