// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that fuzzing (fuzz/) found to break a rule of the program, kept as
// regular cases so that they stay fixed.
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "results/SeisekiGraph.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kUser = QStringLiteral("taro");

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

} // namespace

class TstFuzzFinds : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        ResetProgramState();
        SetProgramFolderForTesting(m_dir.path() + u'/');
        Settings.UserPath = m_dir.path() + u'/';
        QFile::remove(UserFilePath(kUser));
    }
    void cleanup() { ResetProgramState(); }

    // A scrambled line that unscrambles to no text at all holds neither the
    // name nor the password: the file is damaged, and appending a record to
    // it must not make the record its first line.
    void userFileWithoutPlainText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one hex digit") << QByteArray("A\r\n");
        QTest::newRow("one other character") << QByteArray("o\r\n");
        QTest::newRow("one character, then NUL") << QByteArray("o\0r\0q\0tx\r\npw\r\n", 15);
    }
    void userFileWithoutPlainText()
    {
        QFETCH(QByteArray, bytes);
        const QString path = UserFilePath(kUser);
        writeBytes(path, bytes);
        ScriptedMessageBoxes boxes;

        QCOMPARE(LoadSeiseki(kUser), QString());
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("ユーザーデータのファイルが破壊されています。成績の読み込みを中止します。")});
        QCOMPARE(AddSeiseki(kUser, 7, 10, QStringLiteral("-"), QStringLiteral("3")),
                 AddSeisekiOutcome::FileDamaged);
        QCOMPARE(readBytes(path), bytes);
        QVERIFY_THROWS_EXCEPTION(AppError, CheckPassword(kUser, QStringLiteral("pw")));
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteSeiseki(kUser));
        QCOMPARE(readBytes(path), bytes);
    }

    // A hashed password line names its own cost. A damaged or planted line
    // that asks for more than the program ever writes would keep the logon
    // busy for minutes or take gigabytes of memory: it is a damaged file,
    // refused without hashing.
    void passwordLineAskingForHugeCost_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("forty passes") << "t=2," << "t=40,";
        QTest::newRow("a gibibyte of memory") << "m=65536," << "m=1048576,";
    }
    void passwordLineAskingForHugeCost()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        CreateUserFile(kUser, QStringLiteral("pw1"));
        QVERIFY(CheckPassword(kUser, QStringLiteral("pw1")));
        const QString path = UserFilePath(kUser);
        QStringList lines = SplitLines(DecodeText(SplitLines(DecodeFileBytes(readBytes(path))).first(), ContentKey()));
        QVERIFY2(lines[1].contains(from), qPrintable(lines[1]));
        lines[1].replace(from, to);
        const QByteArray bytes = (EncodeText(JoinLines(lines), ContentKey()) + QLatin1String("\r\n")).toLatin1();
        writeBytes(path, bytes);

        QVERIFY_THROWS_EXCEPTION(AppError, CheckPassword(kUser, QStringLiteral("pw1")));
        QCOMPARE(readBytes(path), bytes);
    }

    // A damaged record may carry any integer as its rate. Its point lies
    // beyond the graph on the side the rate says, and placing it must not
    // overflow (which put a huge negative rate above the graph).
    void graphPointOfHugeRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("above");
        QTest::newRow("largest integer") << INT_MAX << true;
        QTest::newRow("smallest integer") << INT_MIN << false;
        QTest::newRow("a billion") << 1000000000 << true;
        QTest::newRow("minus a billion") << -1000000000 << false;
    }
    void graphPointOfHugeRate()
    {
        QFETCH(int, rate);
        QFETCH(bool, above);
        const GraphPage page = ScreenGraphPage(3);
        const QPoint p = page.pointAt(2, rate);
        QCOMPARE(p.x(), page.pointAt(2, 50).x());
        if (above)
            QVERIFY2(p.y() < page.s.T, qPrintable(QString::number(p.y())));
        else
            QVERIFY2(p.y() > page.s.B, qPrintable(QString::number(p.y())));
    }
};

QTEST_GUILESS_MAIN(TstFuzzFinds)
#include "tst_fuzzfinds.moc"
