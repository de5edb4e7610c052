// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes, driven the way a user answers them: a button,
// Enter, Esc or the window's close box.
#include "common/QtMessageBoxes.h"
#include "common/Fonts.h"
#include "common/WindowLook.h"
#include "support/RealMessageBox.h"
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

// Puts up real QMessageBox windows through QtMessageBoxes::show() and checks the answer it
// returns, the caption, text and buttons on view, and that font and size don't depend on the
// window beneath. show() returns only with an answer, so each test first hands
// WhenMessageBoxShows() an action that will answer the box, and calls show() after that. What has
// to be known about the box is noted down while it is up and compared once it has closed. The
// enums and Action are metatypes so that they can be columns of the test tables.
Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(MsgDefault)

using Action = std::function<void(QMessageBox&)>;
Q_DECLARE_METATYPE(Action)

static const QString Ok = QStringLiteral("OK");
static const QString Cancel = QStringLiteral("キャンセル");
// The captions include the & that marks the shortcut key, since they are compared with the
// buttons' full text.
static const QString Yes = QStringLiteral("はい(&Y)");
static const QString No = QStringLiteral("いいえ(&N)");

class TstQtMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // The program's own faces, as the windows show them.
    void initTestCase() { InstallFontSubstitutions(); }

    // Esc and the close box are キャンセル in an OK/キャンセル box, OK in an
    // OK box, and neither はい nor いいえ in a question. Enter presses the
    // default button: the first, or the second where a question says so.
    void answers_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgDefault>("byDefault");
        QTest::addColumn<Action>("act");
        QTest::addColumn<MsgAnswer>("expected");
        // Declared as Action, not auto: a table row accepts only a value of the column's exact
        // type, and a bare function or lambda has another.
        const Action esc = PressEscape;
        const Action closeBox = PressCloseBox;
        const Action enter = [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); };
        auto click = [](const QString& caption) {
            // The caption is captured by copy because the action is kept in the table and runs
            // later, in answers(), when the parameter is long gone.
            return Action([caption](QMessageBox& b) { ClickButton(b, caption); });
        };
        // Dismissed is kept apart from No, so a caller can tell a question that was closed from
        // one that was answered いいえ.
        QTest::newRow("yes/no: Esc") << MsgButtons::YesNo << MsgDefault::First << esc << MsgAnswer::Dismissed;
        QTest::newRow("yes/no: close box") << MsgButtons::YesNo << MsgDefault::First << closeBox << MsgAnswer::Dismissed;
        QTest::newRow("yes/no: はい") << MsgButtons::YesNo << MsgDefault::First << click(Yes) << MsgAnswer::Yes;
        QTest::newRow("yes/no: いいえ") << MsgButtons::YesNo << MsgDefault::First << click(No) << MsgAnswer::No;
        QTest::newRow("yes/no: Enter") << MsgButtons::YesNo << MsgDefault::First << enter << MsgAnswer::Yes;
        QTest::newRow("OK/cancel: Esc") << MsgButtons::OkCancel << MsgDefault::First << esc << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: close box") << MsgButtons::OkCancel << MsgDefault::First << closeBox << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: OK") << MsgButtons::OkCancel << MsgDefault::First << click(Ok) << MsgAnswer::Ok;
        QTest::newRow("OK/cancel: キャンセル") << MsgButtons::OkCancel << MsgDefault::First << click(Cancel) << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel: Enter") << MsgButtons::OkCancel << MsgDefault::First << enter << MsgAnswer::Ok;
        QTest::newRow("OK: Esc") << MsgButtons::Ok << MsgDefault::First << esc << MsgAnswer::Ok;
        QTest::newRow("OK: close box") << MsgButtons::Ok << MsgDefault::First << closeBox << MsgAnswer::Ok;
        const MsgDefault second = MsgDefault::Second;
        // With the first button as default the same key gives Yes, so this row shows that the
        // default really moved.
        QTest::newRow("yes/no, いいえ by default: Enter") << MsgButtons::YesNo << second << enter << MsgAnswer::No;
        QTest::newRow("yes/no, いいえ by default: はい") << MsgButtons::YesNo << second << click(Yes) << MsgAnswer::Yes;
        // Moving the default changes only what Enter does; Esc gives the same answer as before.
        QTest::newRow("yes/no, いいえ by default: Esc") << MsgButtons::YesNo << second << esc << MsgAnswer::Dismissed;
        QTest::newRow("OK/cancel, キャンセル by default: Enter") << MsgButtons::OkCancel << second << enter
                                                           << MsgAnswer::Cancel;
        QTest::newRow("OK/cancel, キャンセル by default: OK") << MsgButtons::OkCancel << second << click(Ok)
                                                        << MsgAnswer::Ok;
        // An OK box has no second button, so asking for it falls back to OK.
        QTest::newRow("OK, second asked for: Enter") << MsgButtons::Ok << second << enter << MsgAnswer::Ok;
    }
    void answers()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgDefault, byDefault);
        QFETCH(Action, act);
        QFETCH(MsgAnswer, expected);
        QtMessageBoxes boxes;
        // Must come before show(), which would otherwise wait for an answer that nobody gives.
        WhenMessageBoxShows(act);
        QCOMPARE(boxes.show(MsgKind::Confirmation, QStringLiteral("よろしいですか"), buttons, byDefault), expected);
        // No box may stay open, or it would block the windows of the rows that follow.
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
        // Esc only closes the box here and its answer is ignored; `seen` keeps what was on view
        // for the checks below.
        WhenMessageBoxShows(PressEscape, &seen);
        boxes.show(kind, QStringLiteral("本文"), buttons);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.text, QStringLiteral("本文"));
        // The lists are compared in order, so swapped buttons fail as well.
        QCOMPARE(seen.buttons, captions);
    }

    // One font for every box, whichever window is active: the same box over
    // windows of different fonts is drawn alike.
    void oneFontOverEveryWindow()
    {
        QtMessageBoxes boxes;
        // Three different fonts, so a box that inherited its owner's font would differ in at least
        // one round.
        const QFont ownerFonts[] = {Font::Window(), Font::Help(), Font::Pixel(20)};
        QList<QSize> sizes;
        for (const QFont& ownerFont : ownerFonts) {
            QWidget owner;
            SetLightLook(&owner);
            owner.setFont(ownerFont);
            owner.show();
            owner.activateWindow();
            // The owner has to be the active window before the box opens, because the box is
            // expected to take the active window as its parent.
            QVERIFY(QTest::qWaitForWindowActive(&owner));
            QFont textFont;
            // Font and size are copied out while the box exists, and only then is it closed. A
            // failed check in here leaves just the lambda, before a size is added.
            WhenMessageBoxShows([&](QMessageBox& box) {
                QCOMPARE(box.parentWidget(), &owner);
                // qt_msgbox_label is the object name Qt itself gives to the label with the message
                // text.
                textFont = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
                sizes.append(box.size());
                PressEscape(box);
            });
            boxes.show(MsgKind::Warning, QStringLiteral("ユーザーデータのファイルが見つかりません。"), MsgButtons::Ok);
            QCOMPARE(textFont.family(), Font::Window().family());
            QCOMPARE(textFont.pixelSize(), Font::Window().pixelSize());
        }
        // Checked before the list is indexed, since a round whose check failed in the lambda adds
        // no size.
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes[1], sizes[0]);
        QCOMPARE(sizes[2], sizes[0]);
    }
};

// Real widgets need a QApplication, which this main creates.
QTEST_MAIN(TstQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
