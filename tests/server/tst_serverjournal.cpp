// SPDX-License-Identifier: GPL-3.0-or-later
// The seat's journal of sets the server has not taken yet: its lines read
// back what was kept, a damaged or cut set is never read half, a set kept
// again after a cut copy is read whole, taking out what was sent keeps what
// another copy kept meanwhile; and a process killed at random moments while
// it keeps sets leaves every acknowledged set whole. HOTARU_CRASH_KILLS
// sets the number of kills (default 200).
#include "ClientSets.h"
#include "server/ServerJournal.h"
#include "common/AppError.h"
#include "support/KillTest.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Builds sets in memory with ClientSet from a user, a number and an answer count, and checks that
// the journal gives them back equal. The table-driven tests pass bytes from JournalLines straight
// to ParseJournal, while the later ones go through a file with KeepSetInJournal, ReadJournal and
// DropSentSets. A set's number can be read from its record's date after the first character, so a
// test can rebuild the expected set from what it read and compare it whole. The last test lets a
// separate process do the keeping, kills it, and holds the journal against the acknowledgements
// that process printed.
TStoreSet oddSet()
{
    TStoreSet set = ClientSet(QStringLiteral("odd"), 1, 3);
    set.Answers[0].Kanzi = QStringLiteral("𠮷"); // beyond the basic plane
    set.Answers[1].Level = QStringLiteral("2-");
    set.Answers[2].Picked.reset();
    set.Answers[2].Review = true;
    set.Answers[2].Seikai = -1;
    // The comma also separates the fields of a journal line and CR LF ends one, so this text reads
    // back only if both are escaped. The %41 would come back as A if percent codes were decoded
    // without the percent sign itself having been escaped.
    set.Record->Seat = QStringLiteral("PC 7, 職員室 %41\r\n");
    set.Record->Date = QStringLiteral("2026/12/16");
    set.Record->Hindo = QStringLiteral("10");
    return set;
}

QByteArray linesOf(const std::vector<TStoreSet>& sets)
{
    QByteArray out;
    for (const TStoreSet& s : sets)
        out += JournalLines(s);
    return out;
}

// The bytes of the journal's `line` (0: the first), without its CR LF.
QByteArray& lineAt(QList<QByteArray>& lines, int line)
{
    return lines[line];
}

} // namespace

class TstServerJournal : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasKept_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("a set with its record") << 0;
        QTest::newRow("answers only") << 1;
        QTest::newRow("a record only") << 2;
        QTest::newRow("texts of every kind") << 3;
    }
    void readsBackWhatWasKept()
    {
        QFETCH(int, which);
        TStoreSet set = ClientSet(QStringLiteral("u"), 7, 10);
        if (which == 1)
            set.Record.reset();
        if (which == 2)
            set.Answers.clear();
        if (which == 3)
            set = oddSet();
        const TJournalRead read = ParseJournal(JournalLines(set));
        QCOMPARE(read.Sets, std::vector<TStoreSet>{set});
        QCOMPARE(read.Damaged, 0);
        QCOMPARE(read.CutSets, 0);
        // Equality alone would not show how the text is stored. This also requires printable ASCII
        // besides the line ends, even for the Japanese texts of oddSet.
        const QByteArray lines = JournalLines(set);
        QVERIFY(std::all_of(lines.begin(), lines.end(),
                            [](char c) { return c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f); }));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sets");    // whole sets read
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("cut");
        const TStoreSet a = ClientSet(QStringLiteral("u"), 1, 3), b = ClientSet(QStringLiteral("u"), 2, 3);
        const QByteArray two = linesOf({a, b});
        // The last line's end leaves an empty element at the back of the list, so joining with a
        // line feed restores the bytes exactly.
        QList<QByteArray> lines = two.split('\n'); // S R A A A E of a, then of b; each ends in CR
        // Holds the list by reference, so each call joins the lines as they stand at that moment,
        // with whatever change a row has just made.
        const auto joined = [&lines] { return lines.join('\n'); };

        QTest::newRow("two sets") << two << 2 << 0 << 0;
        QTest::newRow("line ends without CR, blank lines")
            << QByteArray(two).replace("\r\n", "\n").replace("\n", "\n\n") << 2 << 0 << 0;
        // An end line here takes at most 46 bytes: 4 for its start, 32 for the id, 2 for the
        // count, up to 6 for the checksum with its comma, and CR LF. Taking off 60 therefore also
        // tears the last answer, which gives one damaged line besides the cut set.
        QTest::newRow("cut in the second set's answers") << two.left(two.size() - 60) << 1 << 1 << 1;
        // The cut falls exactly between two lines, so no line is damaged and only the missing end
        // shows that the set is incomplete.
        QTest::newRow("cut before the second set's end") << two.left(two.lastIndexOf("E,1")) << 1 << 0 << 1;
        {
            // The added line end closes the torn line. Without it the second copy's opening line
            // would be joined to the fragment and lost with it.
            const QByteArray cut = linesOf({a}) + JournalLines(b).left(90) + "\r\n" + JournalLines(b);
            QTest::newRow("a cut copy, then the set kept again") << cut << 2 << 1 << 1;
        }
        // Swaps in a digit sure to differ from the one there, in the middle answer of the first
        // set, and leaves the line's checksum as it was. The set still reaches its end line, so it
        // counts as damaged lines and not as cut.
        lineAt(lines, 3)[10] = lineAt(lines, 3)[10] == '0' ? '1' : '0';
        QTest::newRow("a digit changed in an answer") << joined() << 1 << 5 << 0;
        // Starts again from the intact bytes, since the previous row altered the list.
        lines = two.split('\n');
        // Takes off the CR and the last two characters of the checksum. With its end line
        // unusable, the first set is still open when the second begins, hence one damaged line and
        // one cut set.
        lineAt(lines, 5).replace("E,1,", "E,1,").chop(3);
        QTest::newRow("an end line that fails its check") << joined() << 1 << 1 << 1;
        {
            QByteArray wrongCount = linesOf({a});
            // The checksum is computed over the altered body, so it is valid and only the count
            // can give the set away.
            const QByteArray body = "E,1," + a.Id.toByteArray(QUuid::Id128) + ",3";
            wrongCount = wrongCount.left(wrongCount.lastIndexOf("E,1")) + body + ','
                + QByteArray::number(qChecksum(body, Qt::ChecksumIso3309)) + "\r\n";
            QTest::newRow("an end line naming another count") << wrongCount << 0 << 5 << 0;
        }
        {
            // The line carries a valid checksum, yet the set around it must be refused and not
            // read without the unknown part.
            const QByteArray body = "X,1," + a.Id.toByteArray(QUuid::Id128) + ",later";
            QByteArray later = linesOf({a});
            later.insert(later.indexOf("\r\n") + 2, body + ',' + QByteArray::number(qChecksum(body, Qt::ChecksumIso3309)) + "\r\n");
            QTest::newRow("a line of a kind this program does not know") << later << 0 << 6 << 0;
        }
        QTest::newRow("a line too long") << QByteArray(5000, 'A') + "\r\n" + two << 2 << 1 << 0;
        QTest::newRow("not a journal at all") << QByteArray("[Option]\r\nMondaiKazu=10\r\n") << 0 << 2 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        const TJournalRead read = ParseJournal(bytes);
        QTEST(int(read.Sets.size()), "sets");
        QTEST(read.Damaged, "damaged");
        QTEST(read.CutSets, "cut");
        for (const TStoreSet& s : read.Sets) // whatever is read is read whole
            QCOMPARE(s, ClientSet(QStringLiteral("u"), s.Record->Date.mid(1).toInt(), 3));
    }

    void takingOutWhatWasSent()
    {
        QTemporaryDir dir;
        const QString path = ServerJournalPath(dir.path(), QStringLiteral("h"), 5432, QStringLiteral("d"),
                                               QStringLiteral("u"));
        // A journal that does not exist yet reads as empty and is no error.
        QVERIFY(ReadJournal(path).Sets.empty());
        const TStoreSet a = ClientSet(QStringLiteral("u"), 1, 4), b = ClientSet(QStringLiteral("u"), 2, 4),
                        c = ClientSet(QStringLiteral("u"), 3, 4);
        KeepSetInJournal(path, a);
        KeepSetInJournal(path, b);
        const std::vector<TStoreSet> sending = ReadJournal(path).Sets;
        QCOMPARE(sending, (std::vector<TStoreSet>{a, b}));
        KeepSetInJournal(path, c); // another copy, while a and b are sent
        // Sets are taken out by id from the journal as it is now. Writing back only the remainder
        // of the earlier read would lose c.
        DropSentSets(path, {a.Id, b.Id});
        QCOMPARE(ReadJournal(path).Sets, std::vector<TStoreSet>{c});
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        DropSentSets(path, {c.Id});
        QVERIFY(!QFileInfo::exists(path));
        DropSentSets(path, {c.Id}); // nothing there: nothing to do
    }

    void journalPaths()
    {
        const QString base = ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("u"));
        QVERIFY(QRegularExpression(QStringLiteral("^/f/server-[0-9a-f]{32}\\.snq$")).match(base).hasMatch());
        QCOMPARE(ServerJournalPath(QStringLiteral("/f/"), QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("u")), base);
        // Each of these differs from the base in one argument, including the user's letter case
        // and a line break inside the host, and each must get a file of its own.
        const QStringList others{
            ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h2"), 1, QStringLiteral("d"), QStringLiteral("u")),
            ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h"), 2, QStringLiteral("d"), QStringLiteral("u")),
            ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h"), 1, QStringLiteral("d2"), QStringLiteral("u")),
            ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("U")),
            ServerJournalPath(QStringLiteral("/f"), QStringLiteral("h\n1"), 1, QStringLiteral("d"), QStringLiteral("u"))};
        for (const QString& other : others)
            QVERIFY(other != base);
    }

    // Someone else's link in the journal's place is never written through.
    void noLinkFollowed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("server-x.snq"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        // The link's target does not exist, so a write that followed the link would create it,
        // which the last check would notice.
        QVERIFY(QFile::link(elsewhere, path));
        QVERIFY_THROWS_EXCEPTION(AppError, KeepSetInJournal(path, ClientSet(QStringLiteral("u"), 1, 2)));
        QVERIFY_THROWS_EXCEPTION(AppError, ReadJournal(path));
        QVERIFY(!QFileInfo::exists(elsewhere));
    }

    void killedWhileKeeping()
    {
        // The same journal serves all the rounds, so each read checks the sets of earlier rounds
        // too, and each new process has to cope with the torn end its predecessor may have left.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("server-victim.snq"));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        std::vector<int> acknowledged;
        int next = 0, cutSeen = 0;
        const int kills = CrashKills(200);
        for (int k = 0; k < kills; ++k) {
            QProcess victim;
            victim.start(QStringLiteral(JOURNAL_VICTIM), {path, QString::number(next), QStringLiteral("40")});
            QVERIFY2(victim.waitForStarted(), qPrintable(victim.errorString()));
            // Waiting for the first output puts the kill after the process has begun to report,
            // and the random sleep of under 60 ms then varies the moment.
            victim.waitForReadyRead(30000);
            QThread::usleep(rng.bounded(60000));
            victim.kill();
            victim.waitForFinished();
            // A process that had ended by itself would make the round prove nothing about kills.
            QVERIFY2(victim.exitStatus() == QProcess::CrashExit, victim.readAllStandardError().constData());
            const QByteArray out = victim.readAllStandardOutput();
            // Drops the piece after the last line feed, which the kill may have cut short: from
            // "ack 11\nack 1" only 11 is taken, as the second could have been the start of 12.
            for (const QByteArray& line : out.split('\n').mid(0, out.count('\n')))
                if (line.startsWith("ack ")) {
                    acknowledged.push_back(line.mid(4).toInt());
                    next = acknowledged.back() + 1;
                }
            const TJournalRead read = ReadJournal(path);
            std::vector<int> numbers;
            for (const TStoreSet& s : read.Sets) {
                QCOMPARE(s, ClientSet(QStringLiteral("victim"), s.Record->Date.mid(1).toInt(), 40));
                numbers.push_back(s.Record->Date.mid(1).toInt());
            }
            // Every set acknowledged, in order; beyond them at most the one
            // in flight (kept before the kill, not yet acknowledged).
            QVERIFY2(numbers.size() >= acknowledged.size() && numbers.size() <= acknowledged.size() + 1,
                     qPrintable(QStringLiteral("seed %1").arg(seed)));
            // Reads as many numbers as there are acknowledgements, which the size check before it
            // has made sure exist.
            QVERIFY(std::equal(acknowledged.begin(), acknowledged.end(), numbers.begin()));
            if (numbers.size() > acknowledged.size()) {
                // With 0 to 4 acknowledged and 0 to 5 in the journal, the extra set must be number
                // 5. It is then counted as acknowledged and the next process starts at 6, so no
                // number is kept twice and the order still matches in later rounds.
                QCOMPARE(numbers.back(), next);
                acknowledged.push_back(next++);
            }
            // Assigned and not added up, because cut sets stay in the journal and each read counts
            // those of earlier kills again.
            cutSeen = read.CutSets;
            QVERIFY(read.Damaged <= k + 1); // a cut line per kill at most
        }
        qInfo("%d kills, %d sets kept whole, %d cut by a kill", kills, int(acknowledged.size()), cutSeen);
    }
};

QTEST_GUILESS_MAIN(TstServerJournal)
#include "tst_serverjournal.moc"
