// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: reading "readme.txt" on every hidden-to-visible passage.
#include "settings/TFrmHelp.h"
#include "common/Fonts.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Runs one help window per test against a readme.txt in a temporary folder, which is made the
// current directory for the whole run because the tests name the file without a path. A test
// writes, replaces or removes that file, calls Open, and compares the text box and the scripted
// message boxes. init removes the file and makes a new, hidden window, so the first Open of a test
// is always a hidden-to-visible passage; a second reading needs the window closed first.
class TestHelpWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<TFrmHelp> m_help;

    // Truncate makes a second call replace the first text whole. The file is closed, and so
    // flushed, when f leaves scope, before the caller opens the window.
    void writeHelp(const QByteArray& bytes)
    {
        QFile f("readme.txt");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString shown() const { return m_help->MmoHelp->toPlainText(); }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    // Goes back before m_dir is destroyed and deletes its folder; Windows does not delete a folder
    // that is still the current directory.
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }
    void init()
    {
        ResetProgramState();
        QFile::remove("readme.txt");
        // unreadableFileKeepsTheEarlierText leaves a folder of this name behind, which
        // QFile::remove does not delete.
        QDir("readme.txt").removeRecursively();
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        m_help = std::make_unique<TFrmHelp>();
    }
    void cleanup()
    {
        // The window goes first, so it never outlives the scripted boxes.
        m_help.reset();
        m_boxes.reset();
    }

    // A window a child reads: a Japanese face 16 pixels high, wide enough
    // for a line of the shipped help.
    void theWindow()
    {
        QVERIFY(!m_help->isVisible());
        QCOMPARE(m_help->windowTitle(), QString("ヘルプ"));
        QCOMPARE(m_help->size(), QSize(640, 600));
        QCOMPARE(m_help->font().family(), QString("ＭＳ Ｐゴシック"));
        QCOMPARE(m_help->font().pixelSize(), 16);
        QVERIFY(m_help->MmoHelp->isReadOnly());
        QCOMPARE(m_help->MmoHelp->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        m_help->resize(600, 300);
        m_help->Open();
        QCOMPARE(m_help->MmoHelp->size(), QSize(600, 300));
    }

    // A missing file is told in a plain box, not as an error, and the window opens all the same,
    // empty.
    void missingFileFirstTime()
    {
        m_help->Open();
        QCOMPARE(m_boxes->texts(), QStringList{"ヘルプファイルがありません"});
        QCOMPARE(m_boxes->shown.first().kind, MsgKind::Plain);
        QCOMPARE(m_boxes->shown.first().buttons, MsgButtons::Ok);
        QVERIFY(m_help->isVisible());
        QCOMPARE(shown(), QString());
    }

    void encodings_data()
    {
        // The three rows hold the same two lines, with CR LF or LF between them and with or
        // without a line break at the end. All must show as one text, so a last line break may not
        // add an empty line.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("shift_jis without mark") << QByteArray("\x82\xd9\x82\xbd\x82\xe9\x8c\x4e\r\n2\x8d\x73\x96\xda\r\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + QString("ほたる君\n2行目").toUtf8();
        // 18 bytes are nine UTF-16 units: four for the name, two for CR LF, three for the second
        // line. The cast gives them in the machine's own byte order, which fits the mark on a
        // little-endian machine.
        QTest::newRow("utf-16 le with mark") << QByteArray("\xFF\xFE") +
                                                  QByteArray(reinterpret_cast<const char*>(u"ほたる君\r\n2行目"), 18);
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        writeHelp(bytes);
        m_help->Open();
        QVERIFY(m_boxes->shown.isEmpty());
        QCOMPARE(shown(), QString("ほたる君\n2行目"));
    }

    void rereadAfterHidingButNotWhileVisible()
    {
        writeHelp("first\r\n");
        m_help->Open();
        QCOMPARE(shown(), QString("first"));

        writeHelp("second\r\n");
        m_help->Open(); // already on show: only brought to the front
        QCOMPARE(shown(), QString("first"));
        QVERIFY(m_boxes->shown.isEmpty());

        m_help->close(); // closing hides it
        QVERIFY(!m_help->isVisible());
        m_help->Open();
        QCOMPARE(shown(), QString("second"));

        // Gone while on show: no message until the next showing.
        QVERIFY(QFile::remove("readme.txt"));
        m_help->Open();
        QVERIFY(m_boxes->shown.isEmpty());
        m_help->close();
        m_help->Open();
        // Unlike a first showing, there is an earlier text here, and it stays under the message.
        QCOMPARE(m_boxes->texts(), QStringList{"ヘルプファイルがありません"});
        QCOMPARE(shown(), QString("second"));
        QVERIFY(m_help->isVisible());
    }

    void unreadableFileKeepsTheEarlierText()
    {
        writeHelp("earlier\r\n");
        m_help->Open();
        m_help->close();
        QVERIFY(QFile::remove("readme.txt"));
        // A folder in the file's place is there but cannot be opened as a file, whatever rights
        // the account has, so the error box must come and not the plain one.
        QVERIFY(QDir().mkdir("readme.txt"));
        m_help->Open();
        QCOMPARE(m_boxes->shown.size(), 1);
        QCOMPARE(m_boxes->shown.first().kind, MsgKind::Error);
        QVERIFY(m_boxes->shown.first().text.contains("readme.txt"));
        QVERIFY(m_boxes->shown.first().text.contains("読み込めません"));
        QCOMPARE(shown(), QString("earlier"));
        QVERIFY(m_help->isVisible());
    }

    // Esc and Ctrl+W close it (hide it, to be read again next time).
    void escapeAndCtrlWClose_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::CTRL | Qt::Key_W);
    }
    void escapeAndCtrlWClose()
    {
        QFETCH(QKeyCombination, key);
        writeHelp("first\r\n");
        m_help->Open();
        // Qt matches shortcuts only in the active window, so the key waits for that.
        QVERIFY(QTest::qWaitForWindowActive(m_help.get()));
        QTest::keyClick(m_help->MmoHelp, key.key(), key.keyboardModifiers());
        QVERIFY(!m_help->isVisible());
        writeHelp("second\r\n");
        m_help->Open();
        QCOMPARE(shown(), QString("second"));
    }

    // Every line of the shipped help shows whole, without wrapping.
    void shippedHelpFitsItsLines()
    {
        const QString path = qEnvironmentVariable("HOTARU_SOURCE_DIR") + QStringLiteral("/data/readme.txt");
        QFile shipped(path);
        QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(path));
        writeHelp(shipped.readAll());
        m_help->Open();
        QVERIFY(QTest::qWaitForWindowExposed(m_help.get()));
        // The document margin lies on both sides of the text, so it is taken off twice.
        const int room = m_help->MmoHelp->viewport()->width() - 2 * int(m_help->MmoHelp->document()->documentMargin());
        const QFontMetrics fm(m_help->MmoHelp->font());
        QStringList tooLong;
        for (const QString& line : shown().split(u'\n'))
            if (fm.horizontalAdvance(line) > room)
                tooLong << QStringLiteral("%1 (%2 of %3 pixels)").arg(line).arg(fm.horizontalAdvance(line)).arg(room);
        QVERIFY2(tooLong.isEmpty(), qPrintable(tooLong.join(u'\n')));
    }

    // Qt ends the program when the last window that has this attribute closes; a help window left
    // open must not put that off.
    void helpWindowDoesNotKeepTheProgramRunning()
    {
        QVERIFY(!m_help->testAttribute(Qt::WA_QuitOnClose));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
