// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the installed program with LD_PRELOAD by tst_install.sh: it
// plays the user for one start, so that the program ends by itself.
//
// It answers the logon dialog as HOTARU_CLOSER_LOGON says ("name password"
// logs on, "+name password" registers a new user, empty goes on as a
// guest), presses OK or はい in every message box, cancels any other dialog,
// and closes the main window once it shows. Every message box's text, every
// other dialog's caption and the main window's caption are written, one a
// line, to the file HOTARU_CLOSER_REPORT. With HOTARU_CLOSER_SHOT set to a
// file name, it first presses the first level's button and saves the main
// window with its first question there, as a PNG picture.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

void report(const QString& line)
{
    QFile file(qEnvironmentVariable("HOTARU_CLOSER_REPORT"));
    if (file.open(QIODevice::Append))
        file.write((line + u'\n').toUtf8());
}

void typeInto(QWidget* dialog, const QString& text)
{
    QTest::keyClicks(dialog->focusWidget(), text);
}

void pressKey(QWidget* dialog, Qt::Key key)
{
    QTest::keyClick(dialog->focusWidget(), key);
}

// The keys a user presses: name, Tab, password, for a new user Tab and
// Space on the check box, then Enter; Esc for a guest. A new user's dialog
// comes back once more, asking the password again in the box that then
// has the focus: the password and Enter.
void answerLogon(QDialog* dialog)
{
    static QPointer<QDialog> answered;
    QString logon = qEnvironmentVariable("HOTARU_CLOSER_LOGON");
    if (logon.isEmpty()) {
        pressKey(dialog, Qt::Key_Escape);
        return;
    }
    const bool newUser = logon.startsWith(u'+');
    const QStringList words = logon.remove(0, newUser ? 1 : 0).split(u' ');
    if (newUser && answered == dialog) {
        typeInto(dialog, words.value(1));
        pressKey(dialog, Qt::Key_Return);
        return;
    }
    answered = dialog;
    typeInto(dialog, words.value(0));
    pressKey(dialog, Qt::Key_Tab);
    typeInto(dialog, words.value(1));
    if (newUser) {
        pressKey(dialog, Qt::Key_Tab);
        pressKey(dialog, Qt::Key_Space);
    }
    pressKey(dialog, Qt::Key_Return);
}

void pressOk(QMessageBox* box)
{
    report(QStringLiteral("box: ") + box->text());
    for (QAbstractButton* button : box->buttons()) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
            button->click();
            return;
        }
    }
}

// The picture of the question screen, when one is asked for: the first
// call starts a set, the next (once the question is drawn) saves the
// window. True while the picture is not taken yet.
bool takingShot(QWidget* window)
{
    static bool started = false, taken = false;
    const QString file = qEnvironmentVariable("HOTARU_CLOSER_SHOT");
    if (file.isEmpty() || taken)
        return false;
    if (!started) {
        started = true;
        if (auto* level = window->findChild<QPushButton*>(QStringLiteral("BtnLevel6")))
            level->click();
        return true;
    }
    taken = true;
    if (!window->grab().save(file, "PNG"))
        report(QStringLiteral("shot not saved: ") + file);
    return true;
}

void closeMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("FrmMain") && window->isVisible()) {
            if (takingShot(window))
                return;
            report(QStringLiteral("caption: ") + window->windowTitle());
            window->close();
        }
    }
}

void answer(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        pressOk(box);
    else if (modal->inherits("TFrmLogon"))
        answerLogon(static_cast<QDialog*>(modal));
    else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        report(QStringLiteral("dialog: ") + dialog->windowTitle());
        dialog->reject();
    }
}

// Each modal window is answered once, when it is on top. The answer runs
// apart from the polling timer: it may open the next modal window, whose
// own event loop the timer must keep polling.
void step()
{
    static QPointer<QWidget> answered;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        closeMainWindow();
    } else if (modal != answered && modal->isVisible()) {
        answered = modal;
        QTimer::singleShot(0, modal, [modal] { answer(modal); });
    }
}

void startPlaying()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, step);
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlaying)
