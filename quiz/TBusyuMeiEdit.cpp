// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/RomajiKana.h"
#include "common/Look.h"
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Turns typed keys into hiragana inside the name box, where the pending romaji is part of the
// box's ordinary text. keyPressEvent sorts the keys into Enter, commands, digits, editing keys and
// characters, and typeKey converts a character together with the text left of the cursor. Enter
// and the loss of focus finish the romaji before the line edit's own handler runs. Text from an
// input method takes the way through inputMethodEvent, and FComposing holds back Enter meanwhile.
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TBusyuMeiEdit::TBusyuMeiEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Because a change of text clears the marks, a caller sets the text first and the marks after
    // it.
    connect(this, &QLineEdit::textChanged, this, [this] { FMarks.clear(); });
}

void TBusyuMeiEdit::setMarks(std::vector<bool> differs)
{
    FMarks = std::move(differs);
    update();
}

void TBusyuMeiEdit::finishRomaji()
{
    const QString finished = FinishRomaji(text());
    // setText moves the cursor to the end and clears the undo history, so it is left out when
    // nothing changes.
    if (finished != text())
        setText(finished);
}

QString TBusyuMeiEdit::pendingRomaji() const
{
    const QString before = text().left(cursorPosition());
    return before.right(PendingRomajiLength(before));
}

void TBusyuMeiEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString typed = event->text();
    if (isEnter(event)) {
        if (FComposing) {
            event->accept(); // the input method commits its text first
            return;
        }
        finishRomaji();
        QLineEdit::keyPressEvent(event); // returnPressed()
        // Taken here: a parent must not take it too (a group box does, on
        // desktops where Enter presses buttons).
        event->accept();
        return;
    }
    // Tested ahead of digits and characters, so that a shortcut such as Ctrl+V reaches the line
    // edit as a command.
    if (event->modifiers() & commands) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key code covers the digit keys, the text covers digits that come with another key code,
    // such as full width ones. An ignored event goes on to the parent widgets.
    if ((event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) || WithoutDigits(typed) != typed) {
        event->ignore(); // the window picks the choice
        return;
    }
    // Backspace, the arrows and the like carry no single printable character and keep their usual
    // editing.
    if (typed.size() != 1 || !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    typeKey(typed[0]);
    event->accept();
}

void TBusyuMeiEdit::typeKey(QChar key)
{
    // The selection goes first, since the text and the cursor read below must be those after its
    // removal.
    if (hasSelectedText())
        del();
    const QString all = text();
    const int cursor = cursorPosition();
    const QString left = TypeRomajiKey(all.left(cursor), key);
    // setText leaves the cursor at the end of the box. With "さk" left of the cursor, ら right of it
    // and the key "a", the text becomes さから and the cursor returns to 2, behind か.
    setText(left + all.mid(cursor));
    setCursorPosition(left.size());
}

void TBusyuMeiEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Set anew by each event: a commit that leaves no preedit text clears it, and the next Enter
    // finishes the typing.
    FComposing = !event->preeditString().isEmpty();
    const QString commit = WithoutDigits(event->commitString());
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The rebuilt event keeps the preedit text, its attributes and the replacement range; only the
    // digits are dropped.
    QInputMethodEvent withoutDigits(event->preeditString(), event->attributes());
    withoutDigits.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&withoutDigits);
}

void TBusyuMeiEdit::focusOutEvent(QFocusEvent* event)
{
    // Finished first, so that editingFinished(), which the line edit may emit on losing focus,
    // finds the converted text.
    finishRomaji();
    QLineEdit::focusOutEvent(event);
}

// The pending romaji ends at the cursor: it is underlined from there back.
void TBusyuMeiEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    paintMarks();
    const QString pending = pendingRomaji();
    if (pending.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QRect cursor = cursorRect();
    const int right = cursor.center().x();
    const int left = right - metrics.horizontalAdvance(pending);
    const int y = cursor.top() + metrics.ascent() + qMax(1, metrics.underlinePos());
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Text), qMax(1, metrics.lineWidth())));
    painter.drawLine(left, y, right, y);
}

// A thick line in the marks' yellow, edged in red, under each marked kana;
// the text starts where the cursor's advance over it ends.
void TBusyuMeiEdit::paintMarks()
{
    // Marks of another length than the text belong to another name and would be read past their
    // end.
    if (FMarks.empty() || qsizetype(FMarks.size()) != text().size())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QString all = text();
    // Measured back from the cursor, so that a scrolled box stays right: a cursor at 60 behind two
    // kana of 20 gives a start of 20.
    const int start = cursorRect().center().x() - metrics.horizontalAdvance(all.left(cursorPosition()));
    const int y = cursorRect().top() + metrics.ascent() + qMax(2, metrics.underlinePos());
    QPainter painter(this);
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (!FMarks[size_t(k)])
            continue;
        const int left = start + metrics.horizontalAdvance(all.left(k));
        const int width = metrics.horizontalAdvance(all.at(k));
        // Four pixels of red with two of yellow inside leave a red edge of one pixel.
        painter.fillRect(left, y, width, 4, Colour::clRed);
        painter.fillRect(left + 1, y + 1, width - 2, 2, Colour::clMarkYellow);
    }
}
