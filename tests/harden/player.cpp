// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real program with LD_PRELOAD by the tests that start it:
// it plays the learner through the program's own controls, so that the
// program runs as it does for a user, and says what it saw.
//
//   HOTARU_PLAYER_LOGON   "name password" logs on; empty goes on as a guest
//   HOTARU_PLAYER_PLAN    "logon"     waits at the logon dialog
//                         "answer N"  starts ６級 and answers N questions
//                         "sets N"    plays N whole sets, then closes the
//                                     main window as a learner does (N = 0:
//                                     closes it at once)
//   HOTARU_PLAYER_HOLD    "1": leaves the first message box on screen (and
//                         carries out no more of the plan)
//
// What it saw goes to the program's standard output (a pipe, which no
// file-size limit reaches), one line each, beginning "player: ": "box: TEXT"
// for every message box, "answered N" after each judged question, "set N"
// at each set's score, "ready" once the plan has been carried out (or at a
// held box), "closing", "quit" when the program's event loop ends.
//
// Every message box is answered as a learner who does not want to try
// again: OK, いいえ to a question; any other dialog is cancelled.
#include "quiz/MainTexts.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <QtTest/QTest>

namespace {

struct Plan {
    QString kind;
    int count = 0;
};

Plan plan()
{
    const QStringList words = qEnvironmentVariable("HOTARU_PLAYER_PLAN").split(u' ');
    return {words.value(0), words.value(1).toInt()};
}

void report(const QString& line)
{
    std::fputs(("player: " + line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

bool done = false;     // the plan has been carried out
bool acting = false;   // a click is under way (its message boxes included)
int answered = 0;
int sets = 0;

void finish()
{
    done = true;
    report(QStringLiteral("ready"));
}

void answerLogon(QDialog* dialog)
{
    if (plan().kind == QLatin1String("logon")) {
        finish();
        return;
    }
    const QStringList words = qEnvironmentVariable("HOTARU_PLAYER_LOGON").split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        return;
    }
    QTest::keyClicks(dialog->focusWidget(), words.value(0));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(dialog->focusWidget(), words.value(1));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
}

void answerBox(QMessageBox* box)
{
    report(QStringLiteral("box: ") + box->text().replace(u'\n', u' '));
    static bool held = false;
    if (!held && qEnvironmentVariable("HOTARU_PLAYER_HOLD") == QLatin1String("1")) {
        held = true;
        finish();
        return;
    }
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        if (role == QMessageBox::NoRole || (role == QMessageBox::AcceptRole && !chosen))
            chosen = button;
    }
    if (chosen)
        chosen->click();
}

void answer(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        answerBox(box);
    else if (modal->inherits("TFrmLogon"))
        answerLogon(static_cast<QDialog*>(modal));
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

QWidget* mainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("FrmMain") && window->isVisible())
            return window;
    return nullptr;
}

// Clicks a button apart from the polling timer: what the click opens (a
// message box) runs its own event loop, in which the timer goes on.
void click(QAbstractButton* button, const std::function<void()>& after = {})
{
    acting = true;
    QTimer::singleShot(0, button, [button, after] {
        // As a learner's click: only on a button on screen that takes it.
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            if (after)
                after();
        }
        acting = false;
    });
}

// One step of the set on show, read from what BtnNext's caption announces.
void play(QWidget* frmMain)
{
    const Plan p = plan();
    if (p.kind == QLatin1String("sets") && p.count == 0) {
        finish();
        return;
    }
    auto* next = frmMain->findChild<QPushButton*>(QStringLiteral("BtnNext"));
    auto* level = frmMain->findChild<QPushButton*>(QStringLiteral("BtnLevel6"));
    if (level && level->isVisible() && level->isEnabled()) {
        click(level);
    } else if (next && next->text() == MainText::BtnJudge) {
        if (auto* first = frmMain->findChild<QRadioButton*>(QStringLiteral("RdBtnBusyu1")))
            first->setChecked(true);
        click(next, [p] {
            report(QStringLiteral("answered %1").arg(++answered));
            if (p.kind == QLatin1String("answer") && answered == p.count)
                finish();
        });
    } else if (next && next->text() == MainText::BtnRitsu) {
        click(next, [p] {
            report(QStringLiteral("set %1").arg(++sets));
            if (p.kind == QLatin1String("sets") && sets == p.count)
                finish();
        });
    } else if (next && (next->text() == MainText::BtnNextMondai || next->text() == MainText::BtnNewSet)) {
        click(next);
    }
}

void step()
{
    static QPointer<QWidget> lastModal;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
        if (modal != lastModal && modal->isVisible()) {
            lastModal = modal;
            QTimer::singleShot(0, modal, [modal] { answer(modal); });
        }
        return;
    }
    QWidget* frmMain = mainWindow();
    if (acting || !frmMain)
        return;
    if (!done) {
        play(frmMain);
    } else if (plan().kind == QLatin1String("sets")) {
        report(QStringLiteral("closing"));
        frmMain->close();
    }
}

void startPlaying()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, step);
    timer->start(20);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { report(QStringLiteral("quit")); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlaying)
