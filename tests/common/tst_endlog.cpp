// SPDX-License-Identifier: GPL-3.0-or-later
// The log of the program's ends: what an end asked by the session could not
// tell anyone goes there for the learner who was logged on, and comes back
// at that learner's next logon, once; lines of other learners, questions,
// a line not yet whole and lines of another form never do.
#include "common/EndingBoxes.h"
#include "common/FileError.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kTaro = QStringLiteral("041311070D27332137202C203E2E2C2733213720");
const QByteArray kTime = "2026-01-04T23:57:00 ";

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstEndLog : public QObject {
    Q_OBJECT

private slots:
    void untold_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QStringList>("untold");
        const QByteArray taro = kTime + kTaro.toLatin1() + ' ';
        const QByteArray jiro = kTime + "0A1B2C ";
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one message") << taro + "message 成績を残せませんでした。\r\n" << QStringList{"成績を残せませんでした。"};
        QTest::newRow("spaces kept") << taro + "message a  b c\r\n" << QStringList{"a  b c"};
        QTest::newRow("in order") << taro + "message a\r\n" + taro + "message b\n" << QStringList{"a", "b"};
        QTest::newRow("told before") << taro + "message a\r\n" + taro + "told\r\n" + taro + "message b\r\n"
                                     << QStringList{"b"};
        QTest::newRow("told last") << taro + "message a\r\n" + taro + "told\r\n" << QStringList();
        QTest::newRow("another learner's") << jiro + "message a\r\n" + jiro + "told\r\n" + taro + "message b\r\n"
                                           << QStringList{"b"};
        QTest::newRow("another learner told") << taro + "message a\r\n" + jiro + "told\r\n" << QStringList{"a"};
        QTest::newRow("nobody's") << kTime + "- message a\r\n" << QStringList();
        QTest::newRow("a question") << taro + "question もう一度保存しますか？\r\n" << QStringList();
        QTest::newRow("not yet whole") << taro + "message a\r\n" + taro + "message 成績を" << QStringList{"a"};
        QTest::newRow("no time") << "yesterday " + kTaro.toLatin1() + " message a\r\n" << QStringList();
        QTest::newRow("no text") << taro + "message\r\n" << QStringList();
        QTest::newRow("told with words") << taro + "message a\r\n" + taro + "told b\r\n" << QStringList{"a"};
        QTest::newRow("garbage between") << taro + "message a\r\n" + QByteArray("\0\0\xff \r\n", 6) + taro + "message b\r\n"
                                         << QStringList{"a", "b"};
    }
    void untold()
    {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, untold);
        QCOMPARE(UntoldEndMessages(log, kTaro), untold);
    }

    // What the ending boxes said, read back from the file and told once;
    // a question goes to the log but is never told; nothing goes to a box.
    void toldOnceFromTheFile()
    {
        QTemporaryDir dir;
        const QString log = EndLogPath(dir.path() + u'/');
        QVERIFY(ReadUntoldEndMessages(log, kTaro).isEmpty()); // no log yet
        EndingMessageBoxes boxes(log, kTaro);
        QCOMPARE(boxes.show(MsgKind::Error, QStringLiteral("解答を\n残せませんでした。"), MsgButtons::Ok), MsgAnswer::Ok);
        QCOMPARE(boxes.show(MsgKind::Confirmation, QStringLiteral("もう一度保存しますか？"), MsgButtons::YesNo),
                 MsgAnswer::No);
        QCOMPARE(boxes.show(MsgKind::Warning, QStringLiteral("続けますか？"), MsgButtons::OkCancel), MsgAnswer::Cancel);
        EndingMessageBoxes(log, QString()).show(MsgKind::Error, QStringLiteral("ゲストの"), MsgButtons::Ok);
        QCOMPARE(ReadUntoldEndMessages(log, kTaro), QStringList{"解答を 残せませんでした。"});
        QCOMPARE(readBytes(log).count("\r\n"), 4);
        QVERIFY(readBytes(log).contains("もう一度保存しますか？"));
        NoteEndMessagesTold(log, kTaro);
        QVERIFY(ReadUntoldEndMessages(log, kTaro).isEmpty());
        boxes.show(MsgKind::Error, QStringLiteral("次の"), MsgButtons::Ok);
        QCOMPARE(ReadUntoldEndMessages(log, kTaro), QStringList{"次の"});
    }

    // A long log is read from its last 256 KB: the untold messages there
    // are found, whatever comes before; one further back is not.
    void aLongLogIsReadFromItsEnd()
    {
        QTemporaryDir dir;
        const QString log = EndLogPath(dir.path() + u'/');
        EndingMessageBoxes(log, kTaro).show(MsgKind::Error, QStringLiteral("最初の"), MsgButtons::Ok);
        QCOMPARE(ReadUntoldEndMessages(log, kTaro), QStringList{"最初の"});
        QFile f(log);
        QVERIFY(f.open(QIODevice::Append));
        const QByteArray other = kTime + "0A1B2C message " + QByteArray(100, 'x') + "\r\n";
        for (int i = 0; i < 5000; ++i)
            QVERIFY(f.write(other) == other.size());
        f.close();
        EndingMessageBoxes(log, kTaro).show(MsgKind::Error, QStringLiteral("最後の"), MsgButtons::Ok);
        QCOMPARE(ReadUntoldEndMessages(log, kTaro), QStringList{"最後の"});
    }

    // A log that cannot be written: standard error has it all the same.
    void aLogThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString log = EndLogPath(dir.path() + u'/');
        QVERIFY(QDir().mkpath(log)); // a folder where the log would be
        EndingMessageBoxes boxes(log, kTaro);
        QCOMPARE(boxes.show(MsgKind::Error, QStringLiteral("a"), MsgButtons::Ok), MsgAnswer::Ok);
        QVERIFY(ReadUntoldEndMessages(log, kTaro).isEmpty());
        QVERIFY_THROWS_EXCEPTION(FileError, NoteEndMessagesTold(log, kTaro));
    }
};

QTEST_GUILESS_MAIN(TstEndLog)
#include "tst_endlog.moc"
