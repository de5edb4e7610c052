// SPDX-License-Identifier: GPL-3.0-or-later
// Building a question set: joining the problem files and taking rows at
// random or in file order.
#include "common/AppError.h"
#include "quiz/MondaiSet.h"
#include "settings/Settings.h"
#include "support/TestState.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "k,1,2,3,4,1" lines whose kanji field is the line number.
QString numberedLines(int count, int blankLine = 0)
{
    // Line numbers start at 1, so the default blankLine of 0 blanks nothing. A blanked line still
    // uses up its number: numberedLines(4, 3) holds 1, 2, an empty line and 4.
    QString text;
    for (int i = 1; i <= count; ++i)
        text += i == blankLine ? QString("\r\n") : QString("%1,1,2,3,4,1\r\n").arg(i);
    return text;
}

// A row left empty gives an empty string here, so padding rows show up in the comparisons instead
// of vanishing.
QStringList kanziOf(const TMondai& set)
{
    QStringList k;
    for (const TMondaiRow& row : set)
        k.append(row[MondaiField::Kanzi]);
    return k;
}

QStringList range(int from, int to)
{
    QStringList r;
    for (int i = from; i <= to; ++i)
        r.append(QString::number(i));
    return r;
}

} // namespace

class TstMondaiSet : public QObject {
    Q_OBJECT

private:
    MondaiRandom m_rng;
    // MakeMondaiSet reads its options from here and writes MondaiOrderNext back, so successive
    // calls within one test continue from each other.
    TSettings m_s;
    TMondai m_set;

private slots:
    // Qt Test runs this before every test function and every data row, so no file position, option
    // or generator state leaks from one case to the next.
    void init()
    {
        ResetProgramState();
        // Several tests lean on the defaults: random drawing, ten rows per set and a file position
        // of 1.
        m_s = TSettings{};
        m_rng.seed(7);
        m_set.clear();
    }

    void levelCodes()
    {
        QCOMPARE(LevelCode(1), QString("2"));
        QCOMPARE(LevelCode(2), QString("2-"));
        QCOMPARE(LevelCode(3), QString("3"));
        QCOMPARE(LevelCode(6), QString("6"));
    }

    // Each problem file n holds the single line "n,1,2,3,4,1", so the
    // kanji fields of the text's lines spell the files read in order.
    void mondaiText_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("under");
        QTest::addColumn<int>("hindo");
        QTest::addColumn<bool>("with7");
        QTest::addColumn<QString>("files"); // "" = fails
        // With mixing off the hindo of 3 has no effect, and the level's own file is read once.
        QTest::newRow("own file only") << 4 << false << 3 << true << "4";
        // Hindo is the number of copies of the level's own file; each higher file up to 7 then
        // follows once. Level 4 with hindo 3 gives 4, 4, 4, 5, 6, 7.
        QTest::newRow("4 with hindo 3") << 4 << true << 3 << true << "444567";
        QTest::newRow("6 with hindo 2") << 6 << true << 2 << true << "667";
        QTest::newRow("hindo 0 skips own file") << 5 << true << 0 << true << "67";
        QTest::newRow("level 1 mixed") << 1 << true << 1 << true << "1234567";
        QTest::newRow("no 7.dat, mixing off") << 6 << false << 1 << false << "6";
        QTest::newRow("no 7.dat, mixing on fails") << 6 << true << 1 << false << "";
    }
    void mondaiText()
    {
        QFETCH(int, level);
        QFETCH(bool, under);
        QFETCH(int, hindo);
        QFETCH(bool, with7);
        QFETCH(QString, files);
        QTemporaryDir dir;
        for (int n = 1; n <= (with7 ? 7 : 6); ++n) {
            // The file object ends with each pass of the loop, which flushes and closes the file
            // before MakeMondaiText reads it.
            QFile f(dir.filePath(QString("%1.dat").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QString("%1,1,2,3,4,1").arg(n).toLatin1()); // no final break
        }
        m_s.MondaiPath = dir.path() + "/";
        m_s.CheckUnderLevel = under;
        m_s.UnderLevelHindo = hindo;
        if (files.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AppError, MakeMondaiText(level, m_s));
            return;
        }
        // The files end without a line break, yet each line is expected with one. Without that
        // added break, repeated copies of a file would run together into a single line.
        QString expected;
        for (QChar c : files)
            expected += QString("%1,1,2,3,4,1\r\n").arg(c);
        QCOMPARE(MakeMondaiText(level, m_s), expected);
    }

    void fileOrderRunsOnAcrossSets()
    {
        m_s.RandomMondai = false;
        const QString text = numberedLines(25);
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(kanziOf(m_set), range(1, 10));
        QCOMPARE(m_s.MondaiOrderNext, 11);
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(kanziOf(m_set), range(11, 20));
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(kanziOf(m_set), range(21, 25) + QStringList(5, QString()));
        QCOMPARE(m_s.MondaiOrderNext, 31);
        for (int r = 5; r < 10; ++r)
            QCOMPARE(m_set[r], TMondaiRow{});
        MakeMondaiSet(m_set, numberedLines(30), m_s, m_rng);
        QCOMPARE(kanziOf(m_set), QStringList(10, QString()));
    }

    void fileOrderPassesOverBlankLines()
    {
        m_s.RandomMondai = false;
        m_s.MondaiKazu = 4;
        MakeMondaiSet(m_set, numberedLines(8, 3) + " \t\r\n", m_s, m_rng);
        QCOMPARE(kanziOf(m_set), (QStringList{"1", "2", "4", "5"}));
        QCOMPARE(m_s.MondaiOrderNext, 6);
    }

    void fileOrderEmptyTextGivesEmptyRows()
    {
        m_s.RandomMondai = false;
        m_s.MondaiKazu = 3;
        MakeMondaiSet(m_set, QString(), m_s, m_rng);
        QCOMPARE(m_set, TMondai(3));
        QCOMPARE(m_s.MondaiOrderNext, 4);
    }

    void linesFollowTheLineRule()
    {
        m_s.RandomMondai = false;
        m_s.MondaiKazu = 5;
        QString text = "a,1,2,3,4,1\rb,1,2,3,4,1\nc,1,2,3,4,1\r\nd,1,2,3,4,1";
        // The null character is appended on its own because a C string literal would be cut off
        // there. It ends the text, so the fifth row stays empty instead of holding e.
        text += QChar(0);
        text += "e,1,2,3,4,1\r\n";
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(kanziOf(m_set), (QStringList{"a", "b", "c", "d", ""}));
        QCOMPARE(m_s.MondaiOrderNext, 6);
    }

    void rowTakesFirstSixFields()
    {
        m_s.RandomMondai = false;
        m_s.MondaiKazu = 2;
        // Blanks around a comma belong to the separator, but a blank alone also separates. In the
        // second line "3 4" becomes two fields, which makes seven, and the final 12 is dropped.
        MakeMondaiSet(m_set, " 総 , 12 ,34,5,6, 12\r\n総,12,3 4,5,6,12\r\n", m_s, m_rng);
        QCOMPARE(m_set[0], (TMondaiRow{"総", "12", "34", "5", "6", "12"}));
        QCOMPARE(m_set[1], (TMondaiRow{"総", "12", "3", "4", "5", "6"}));
    }

    void randomDrawsOnlyFilledLinesWithRepeats()
    {
        m_s.MondaiKazu = 100;
        const QString text = "\r\n a,1,2,3,4,1\r\n\r\n\r\nb,1,2,3,4,1\r\n \r\nc,1,2,3,4,1\r\n";
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(int(m_set.size()), 100);
        QMap<QString, int> seen;
        for (const QString& k : kanziOf(m_set))
            ++seen[k];
        // QMap returns its keys sorted, so the check does not depend on the order of drawing. An
        // empty key would reveal a blank line that had been drawn.
        QCOMPARE(seen.keys(), (QStringList{"a", "b", "c"}));
        QCOMPARE(m_s.MondaiOrderNext, 1); // random drawing leaves the file position alone

        const TMondai first = m_set;
        // Seeding again with the value from init must replay the same draws, so the set may depend
        // on no other source of chance.
        m_rng.seed(7);
        MakeMondaiSet(m_set, text, m_s, m_rng);
        QCOMPARE(m_set, first);
    }

    void randomDrawIsUniform()
    {
        // Blank lines between the filled ones must not shift the odds.
        m_s.MondaiKazu = 100;
        const QString text = "a,1,2,3,4,1\r\n\r\n\r\n\r\nb,1,2,3,4,1\r\n";
        int a = 0;
        for (int set = 0; set < 40; ++set) {
            MakeMondaiSet(m_set, text, m_s, m_rng);
            a += kanziOf(m_set).count("a");
        }
        // Of 4000 draws about 2000 should be a, with a standard deviation near 32, so the limits
        // leave ample room. Moving on from a blank line to the next filled one would give a only
        // one line in five, about 800.
        QVERIFY2(a > 1800 && a < 2200, qPrintable(QString::number(a)));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<int>("orderNext");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rowsTaken");
        QTest::newRow("random, empty text") << true << 1 << 5 << "" << 0;
        QTest::newRow("random, only blank lines") << true << 1 << 5 << "\r\n \r\n\t\r\n" << 0;
        QTest::newRow("random, short line") << true << 1 << 5 << "a,1,2,3,4\r\n" << 0;
        // Lines are checked as they are taken, so the first two rows are already filled when the
        // third throws.
        QTest::newRow("file order, short third line")
            << false << 1 << 5 << "a,1,2,3,4,1\r\nb,1,2,3,4,1\r\nc,1,2,3,4\r\n" << 2;
        QTest::newRow("file order, next below 1") << false << 0 << 5 << "a,1,2,3,4,1\r\n" << 0;
        QTest::newRow("no questions asked for") << false << 1 << 0 << "a,1,2,3,4,1\r\n" << 0;
    }
    void failures()
    {
        QFETCH(bool, random);
        QFETCH(int, orderNext);
        QFETCH(int, kazu);
        QFETCH(QString, text);
        QFETCH(int, rowsTaken);
        m_s.RandomMondai = random;
        m_s.MondaiOrderNext = orderNext;
        m_s.MondaiKazu = kazu;
        QVERIFY_THROWS_EXCEPTION(AppError, MakeMondaiSet(m_set, text, m_s, m_rng));
        // The set may be left partly filled after a failure: rows before rowsTaken must hold data
        // and any others must be empty. An empty set passes without a comparison.
        for (int r = 0; r < int(m_set.size()); ++r)
            QCOMPARE(m_set[r][MondaiField::Kanzi].isEmpty(), r >= rowsTaken);
        if (orderNext < 1)
            QCOMPARE(m_s.MondaiOrderNext, orderNext);
    }

    void shortLineNeverTakenIsNoFault()
    {
        m_s.RandomMondai = false;
        m_s.MondaiKazu = 2;
        // The third line has too few fields, but two rows are complete before it is reached, so it
        // raises no exception.
        MakeMondaiSet(m_set, "a,1,2,3,4,1\r\nb,1,2,3,4,1\r\nc,1,2\r\n", m_s, m_rng);
        QCOMPARE(kanziOf(m_set), (QStringList{"a", "b"}));
    }
};

// The tests need no window system, so this main sets up only a core application.
QTEST_GUILESS_MAIN(TstMondaiSet)
#include "tst_mondaiset.moc"
