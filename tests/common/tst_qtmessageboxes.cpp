// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes, driven the way a user answers them: a button,
// Enter, Esc or the window's close box.
#include "common/QtMessageBoxes.h"
#include "support/RealMessageBox.h"
#include <QMessageBox>
#include <QtTest>

Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)

using Action = std::function<void(QMessageBox&)>;
Q_DECLARE_METATYPE(Action)

static const QString Ok = QStringLiteral("OK");
static const QString Cancel = QStringLiteral("キャンセル");
static const QString Yes = QStringLiteral("はい(&Y)");
static const QString No = QStringLiteral("いいえ(&N)");

class TstQtMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // Esc and the close box are キャンセル in an OK/キャンセル box, OK in an
    // OK box, and neither はい nor いいえ in a question.
    void answers_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<Action>("act");
        QTest::addColumn<MsgAnswer>("expected");
        const Action esc = PressEscape;
        const Action closeBox = PressCloseBox;
        const Action enter = [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); };
        auto click = [](const QString& caption) {
            return Action([caption](QMessageBox& b) { ClickButton(b, caption); });
        };
        QTest::newRow("yes/no: Esc") << MsgButtons::YesNo << esc << MsgAnswer::Dismissed;
        QTest::newRow("yes/no: close box") << MsgButtons::YesNo << closeBox << MsgAnswer::Dismissed;
        QTest::newRow("yes/no: はい") << MsgButtons::YesNo << click(Yes) << MsgAnswer::Yes;
        QTest::newRow("yes/no: いいえ") << MsgButtons::YesNo << click(No) << MsgAnswer::No;
        QTest::newRow("yes/no: Enter") << MsgButtons::YesNo << enter << MsgAnswer::Yes;
        QTest::newRow("OK/cancel: Esc") << MsgButtons::OkCancel << esc << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: close box") << MsgButtons::OkCancel << closeBox << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: OK") << MsgButtons::OkCancel << click(Ok) << MsgAnswer::Ok;
        QTest::newRow("OK/cancel: キャンセル") << MsgButtons::OkCancel << click(Cancel) << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: Enter") << MsgButtons::OkCancel << enter << MsgAnswer::Ok;
        QTest::newRow("OK: Esc") << MsgButtons::Ok << esc << MsgAnswer::Ok;
        QTest::newRow("OK: close box") << MsgButtons::Ok << closeBox << MsgAnswer::Ok;
    }
    void answers()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(Action, act);
        QFETCH(MsgAnswer, expected);
        QtMessageBoxes boxes;
        WhenMessageBoxShows(act);
        QCOMPARE(boxes.show(MsgKind::Confirmation, QStringLiteral("よろしいですか"), buttons), expected);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void captionsAndButtons_data()
    {
        QTest::addColumn<MsgKind>("kind");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("warning") << MsgKind::Warning << MsgButtons::OkCancel << QStringLiteral("警告")
                                 << QStringList{Ok, Cancel};
        QTest::newRow("error") << MsgKind::Error << MsgButtons::Ok << QStringLiteral("エラー") << QStringList{Ok};
        QTest::newRow("confirmation") << MsgKind::Confirmation << MsgButtons::YesNo
                                      << QStringLiteral("確認") << QStringList{Yes, No};
        QTest::newRow("plain") << MsgKind::Plain << MsgButtons::Ok << QStringLiteral("ほたる君")
                               << QStringList{Ok};
    }
    void captionsAndButtons()
    {
        QFETCH(MsgKind, kind);
        QFETCH(MsgButtons, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, captions);
        QtMessageBoxes boxes;
        SeenMessageBox seen;
        WhenMessageBoxShows(PressEscape, &seen);
        boxes.show(kind, QStringLiteral("本文"), buttons);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.text, QStringLiteral("本文"));
        QCOMPARE(seen.buttons, captions);
    }
};

QTEST_MAIN(TstQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
