// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the answer history between program versions: the previous
// program (its reading, kept in PreviousHistoryReader.h) reads every history
// file this one writes, review marks and roll-overs included, and this one
// reads every file, damaged or not, exactly as the previous one did.
#include "LearningFixtures.h"
#include "PreviousHistoryReader.h"
#include "learning/HistoryFields.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// An answer as the previous program reads it: without the marks of a
// review and of an assignment, which it passes over.
THistoryAnswer WithoutReview(THistoryAnswer a)
{
    a.Review = false;
    a.Kadai = 0;
    a.KadaiSetEnd = false;
    return a;
}

THistoryAnswers WithoutReviews(THistoryAnswers answers)
{
    for (THistoryAnswer& a : answers)
        a = WithoutReview(a);
    return answers;
}

THistoryAnswer Review(THistoryAnswer a)
{
    a.Review = true;
    return a;
}

THistoryAnswer OfKadai(THistoryAnswer a, int kadai, bool setEnd)
{
    a.Kadai = kadai;
    a.KadaiSetEnd = setEnd;
    return a;
}

THistoryAnswers SomeAnswers(int n, qint64 from)
{
    THistoryAnswers answers;
    for (int i = 0; i < n; ++i) {
        THistoryAnswer a = Ans(from + 30 * i, QString(QChar(char16_t(0x4E00 + i % 300))), 1 + i % 280,
                               i % 5 == 0 ? std::nullopt : std::optional<int>(1 + (i + i / 3) % 280), i % 3 != 0,
                               QStringLiteral("2-"));
        a.Review = i % 4 == 1;
        if (i % 7 == 2) // some of a set drawn for an assignment, its last answer too
            a = OfKadai(a, 1 + i % 3, i % 14 == 2);
        answers.push_back(a);
    }
    return answers;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString Checked(const QString& body)
{
    QByteArray bytes;
    for (const QChar c : body)
        bytes += char(c.unicode());
    return body + u',' + QString::number(qChecksum(bytes));
}

// A line changed the way damage or another program might change it: a
// character replaced, dropped or doubled, a field added or emptied; with
// its check made right again half of the time, so that the fields are read.
QString Mutated(const QString& line, QRandomGenerator& rng)
{
    static const QString alphabet = QStringLiteral("0123456789,+-$xX aA.\u00FF\u0080\u0001");
    QString body = line.left(line.lastIndexOf(u','));
    const int edits = 1 + int(rng.bounded(3));
    for (int e = 0; e < edits; ++e) {
        const int at = body.isEmpty() ? 0 : int(rng.bounded(quint32(body.size())));
        const QChar c = alphabet[int(rng.bounded(quint32(alphabet.size())))];
        switch (rng.bounded(6)) {
        case 0: if (!body.isEmpty()) body[at] = c; break;
        case 1: body.remove(at, 1); break;
        case 2: body.insert(at, c); break;
        case 3: body += u',' + QString(c); break;
        case 4: body.insert(at, QStringLiteral("00")); break;
        default: body.replace(QStringLiteral(",1,"), QStringLiteral(",,")); break;
        }
    }
    return rng.bounded(2) ? Checked(body) : body + line.mid(line.lastIndexOf(u','));
}

} // namespace

class TstHistoryCompat : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ResetProgramState(); }

    // A review is marked by a field before the check, an assignment's
    // answer by two more, which the previous program passes over: it reads
    // the answer as a first try.
    void reviewLinesReadInThePreviousProgram_data()
    {
        QTest::addColumn<THistoryAnswer>("answer");
        QTest::newRow("radical and name right") << Review(Ans(T0, QStringLiteral("休"), 9, 9, true));
        QTest::newRow("nothing picked") << Review(Ans(T0, QStringLiteral("郡"), 163, std::nullopt, false, QStringLiteral("3")));
        QTest::newRow("two characters") << Review(Ans(T0, QStringLiteral("々木"), 75, 2, true, QStringLiteral("2-")));
        QTest::newRow("a first try") << Ans(T0, QStringLiteral("池"), 85, 30, false);
        QTest::newRow("an assignment's answer") << OfKadai(Ans(T0, QStringLiteral("池"), 85, 85, true), 3, false);
        QTest::newRow("an assignment's set done") << OfKadai(Ans(T0, QStringLiteral("海"), 85, 9, true), 12, true);
    }
    void reviewLinesReadInThePreviousProgram()
    {
        QFETCH(THistoryAnswer, answer);
        const QString line = HistoryLine(answer);
        QCOMPARE(line.endsWith(u',' + QString::number(qChecksum(line.left(line.lastIndexOf(u',')).toLatin1()))), true);
        QCOMPARE(line.count(u','), answer.Kadai > 0 ? 10 : answer.Review ? 8 : 7);
        QCOMPARE(Previous::ParseHistoryLine(line), std::optional<THistoryAnswer>(WithoutReview(answer)));
        QCOMPARE(ParseHistoryLine(line), std::optional<THistoryAnswer>(answer));
    }

    // The check the lines carry is Qt's CRC-16, computed faster.
    void theCheckIsQtsChecksum()
    {
        QRandomGenerator rng(7);
        for (int length = 0; length < 600; ++length) {
            QByteArray bytes(length, Qt::Uninitialized);
            for (char& c : bytes)
                c = char(rng.bounded(256));
            QCOMPARE(HistoryFields::LineCheck(bytes), qChecksum(bytes));
        }
    }

    // Whatever a line holds, both read it alike (the marks aside).
    void bothParsersReadEveryLineAlike()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        const THistoryAnswers answers = SomeAnswers(50, T0);
        int readByBoth = 0;
        for (int i = 0; i < 20000; ++i) {
            const QString line = Mutated(HistoryLine(answers[size_t(i) % answers.size()]), rng);
            const auto before = Previous::ParseHistoryLine(line);
            auto now = ParseHistoryLine(line);
            if (now)
                now = WithoutReview(*now);
            QVERIFY2(before == now, qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(line)));
            readByBoth += before.has_value();
        }
        QVERIFY(readByBoth > 1000);
    }

    // Files of any content read as they did: the same answers, the same
    // count of lines that cannot be read.
    void bothReadersReadEveryFileAlike()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        const THistoryAnswers answers = SomeAnswers(40, T0);
        for (int file = 0; file < 200; ++file) {
            QByteArray bytes;
            for (int l = int(rng.bounded(30)); l > 0; --l) {
                const THistoryAnswer& a = answers[rng.bounded(quint32(answers.size()))];
                QString plain = HistoryLine(rng.bounded(10) == 0 ? Ans(T0 + 5 * Day, a.Kanzi, 1, 1, true) : a);
                if (rng.bounded(3) == 0)
                    plain = Mutated(plain, rng);
                QByteArray line = EncodeText(plain, ContentKey()).toLatin1();
                switch (rng.bounded(8)) {
                case 0: line.chop(int(rng.bounded(5))); break;
                case 1: line = QByteArray(int(rng.bounded(5000)), 'A'); break;
                case 2: line.clear(); break;
                case 3: line.insert(int(rng.bounded(quint32(line.size() + 1))), "zz"); break;
                default: break;
                }
                bytes += line + (rng.bounded(4) == 0 ? "\n" : "\r\n");
            }
            if (rng.bounded(3) == 0)
                bytes.chop(int(rng.bounded(3)));
            WriteBytes(path, bytes);
            const THistoryRead before = Previous::ReadHistoryFile(path, T0);
            const THistoryRead now = ReadHistoryFile(path, T0);
            QVERIFY2(before.Answers == WithoutReviews(now.Answers), qPrintable(QStringLiteral("seed %1").arg(seed)));
            QCOMPARE(now.Unreadable, before.Unreadable);
        }
    }

    // What this program writes (review marks, a roll-over into the summary,
    // a journal added) the previous one reads without a damaged line: the
    // answers kept one by one. The summary and the journal are files it
    // never opens.
    void filesWrittenNowReadInThePreviousProgram()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        const THistoryRoom room{8000, 3000};
        const THistoryAnswers answers = SomeAnswers(300, T0);
        for (size_t i = 0; i + 10 <= answers.size(); i += 10)
            AppendHistoryFile(path, THistoryAnswers(answers.begin() + qsizetype(i), answers.begin() + qsizetype(i + 10)), room);
        KeepAnswersInJournal(path, SomeAnswers(3, T0 + Day));
        FlushHistoryJournal(path, room);
        const THistoryRead now = ReadHistoryFile(path, T0 + 2 * Day);
        QVERIFY(!now.Summary.empty());
        const THistoryRead before = Previous::ReadHistoryFile(path, T0 + 2 * Day);
        QCOMPARE(before.Unreadable, 0);
        QCOMPARE(before.Answers, WithoutReviews(now.Answers));
        QVERIFY(QFile::exists(SummaryFilePath(path)));
    }
};

QTEST_GUILESS_MAIN(TstHistoryCompat)
#include "tst_historycompat.moc"
