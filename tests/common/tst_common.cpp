// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppError.h"
#include "common/EndSignals.h"
#include "common/ErrorReport.h"
#include "common/RoundOff.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "support/ScriptedMessageBoxes.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TstCommon : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
        return path;
    }

private slots:
    void roundOff_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5 not to even") << 2.5 << 3;
        QTest::newRow("2.49") << 2.49 << 2;
        QTest::newRow("-0.5") << -0.5 << -1;
        QTest::newRow("-2.5") << -2.5 << -3;
        QTest::newRow("-0.4") << -0.4 << 0;
        QTest::newRow("2 of 3 percent") << 200.0 / 3.0 << 67;
        QTest::newRow("5 of 8 percent") << 500.0 / 8.0 << 63;
        QTest::newRow("1 of 8 percent") << 100.0 / 8.0 << 13;
        QTest::newRow("rate 85 in pixels") << 85.0 / 10.0 * 80.0 << 680;
    }
    void roundOff()
    {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(RoundOff(x), expected);
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "42" << true << 42;
        QTest::newRow("plus sign") << "+7" << true << 7;
        QTest::newRow("minus sign") << "-13" << true << -13;
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("leading blank") << " 1" << false << 0;
        QTest::newRow("trailing blank") << "1 " << false << 0;
        QTest::newRow("word") << "True" << false << 0;
        QTest::newRow("hex digit in decimal") << "1A" << false << 0;
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = TryStrToInt(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
        else
            QVERIFY_THROWS_EXCEPTION(AppError, StrToInt(text));
    }

    void splitFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty middle field") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("blanks around fields") << QString::fromUtf8(" 総 , 12 ,3")
                                              << QStringList{QString::fromUtf8("総"), "12", "3"};
        QTest::newRow("blank splits a field") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("comma then blank") << "a, " << QStringList{"a"};
        QTest::newRow("six empty fields") << ",,,,," << QStringList{"", "", "", "", "", ""};
        QTest::newRow("blank line") << " \t " << QStringList{};
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("quoted keeps comma and blank") << "\"a, b\",c" << QStringList{"a, b", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("unterminated quote") << "\"abc" << QStringList{"abc"};
        QTest::newRow("ideographic space is no blank")
            << QString::fromUtf8("a\u3000b,c") << QStringList{QString::fromUtf8("a\u3000b"), "c"};
        QTest::newRow("problem line with blanks")
            << QString::fromUtf8(" 総 , 12 ,34,5,6, 12")
            << QStringList{QString::fromUtf8("総"), "12", "34", "5", "6", "12"};
        QTest::newRow("blank inside a choice gives seven fields")
            << QString::fromUtf8("総,12,3 4,5,6,12")
            << QStringList{QString::fromUtf8("総"), "12", "3", "4", "5", "6", "12"};
        QTest::newRow("record") << "70,7,10,-,3,2026/12/15"
                                << QStringList{"70", "7", "10", "-", "3", "2026/12/15"};
    }
    void splitFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitFields(line), fields);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lf") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
        QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
        QTest::newRow("nul ends the text") << QString("a\nb") + QChar(0) + "c\nd" << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("single break") << "\r\n" << QStringList{""};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(text), lines);
    }

    void loadTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString busyu = QString::fromUtf8("部首,1\r\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("部首,1").toUtf8()
                                         << busyu;
        QTest::newRow("shift_jis without mark") << QByteArray("\x95\x94\x8E\xF1,1\n") << busyu;
        QTest::newRow("utf-16le with mark")
            << QByteArray("\xFF\xFE\xE8\x90\x96\x99,\x00" "1\x00", 10) << busyu;
        QTest::newRow("utf-16be with mark")
            << QByteArray("\xFE\xFF\x90\xE8\x99\x96\x00,\x00" "1", 10) << busyu;
        QTest::newRow("wave dash of code page 932") << QByteArray("\x81\x60") << QString::fromUtf8("\uFF5E\r\n");
        QTest::newRow("utf-8 bytes read as shift_jis without mark")
            << QByteArray("a") << QString("a\r\n");
        QTest::newRow("lf and no final break") << QByteArray("a\nb") << QString("a\r\nb\r\n");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void loadTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(LoadTextFile(writeFile("t.txt", bytes)), text);
    }

    void loadTextFileFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("missing.txt");
        QTest::newRow("directory") << m_dir.path();
    }
    void loadTextFileFails()
    {
        QFETCH(QString, path);
        QVERIFY_THROWS_EXCEPTION(AppError, LoadTextFile(path));
    }

    void encodingRoundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("cp932") << int(TextEncoding::Cp932);
        QTest::newRow("utf-8") << int(TextEncoding::Utf8Bom);
        QTest::newRow("utf-16le") << int(TextEncoding::Utf16LE);
        QTest::newRow("utf-16be") << int(TextEncoding::Utf16BE);
    }
    void encodingRoundTrip()
    {
        QFETCH(int, encoding);
        const QString text = QString::fromUtf8("[Option]\r\nFullName=山田 太郎\r\n");
        TextEncoding detected;
        QCOMPARE(DecodeFileBytes(EncodeFileText(text, TextEncoding(encoding)), &detected), text);
        QCOMPARE(int(detected), encoding);
    }

    void fitsCp932()
    {
        QVERIFY(FitsCp932(QString::fromUtf8("ＭＳ 明朝")));
        QVERIFY(!FitsCp932(QString::fromUtf8("𠮷野家")));
        QVERIFY(!FitsCp932(QString::fromUtf8("é")));
    }

    void saveFileAtomically()
    {
        const QString path = writeFile("s.txt", "old");
        SaveFileAtomically(path, "new contents", FileKind::UserSettings);
        QCOMPARE(ReadFileBytes(path, FileKind::UserSettings), QByteArray("new contents"));
        const QString missingFolder = m_dir.filePath("no/such/folder/s.txt");
        QVERIFY_THROWS_EXCEPTION(AppError, SaveFileAtomically(missingFolder, "x", FileKind::UserSettings));
        QVERIFY(!QFile::exists(missingFolder));
    }

    void guardedShowsTheErrorsOwnMessage()
    {
        ScriptedMessageBoxes boxes;
        bool after = false;
        QVERIFY(!Guarded([&] {
            throw AppError(QStringLiteral("壊れています"));
            after = true;
        }));
        QVERIFY(!after);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, MsgKind::Error);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("壊れています"));
        QVERIFY(Guarded([] {}));
        QCOMPARE(boxes.shown.size(), 1);
    }

    void endSignalsAreReadByTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    // A signal asking the program to end does not end the process: it is
    // read where the event loop runs, each time one comes, and the first
    // is remembered. Once the reader is gone the default action is back.
    void endSignalsAreReadByTheEventLoop()
    {
        QFETCH(int, signal);
        {
            EndSignals endSignals;
            QList<int> requested;
            connect(&endSignals, &EndSignals::Requested, this, [&](int s) { requested.append(s); });
            QCOMPARE(::raise(signal), 0);
            QVERIFY(requested.isEmpty()); // nothing but the pipe happens in the handler
            QTRY_COMPARE(requested, QList<int>{signal});
            QCOMPARE(endSignals.Received(), signal);
            QCOMPARE(::raise(SIGHUP), 0);
            QTRY_COMPARE(requested, (QList<int>{signal, SIGHUP}));
            QCOMPARE(endSignals.Received(), signal);
        }
        struct sigaction now {};
        QCOMPARE(::sigaction(signal, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TstCommon)
#include "tst_common.moc"
