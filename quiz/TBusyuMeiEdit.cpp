#include "quiz/TBusyuMeiEdit.h"
#include "quiz/RomajiKana.h"
#include <QKeyEvent>

TBusyuMeiEdit::TBusyuMeiEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void TBusyuMeiEdit::finishRomaji()
{
    const QString finished = FinishRomaji(text());
    if (finished != text())
        setText(finished);
}

void TBusyuMeiEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString typed = event->text();
    if ((event->modifiers() & commands) || typed.size() != 1 || !IsRomajiKey(typed[0])) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            finishRomaji();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (hasSelectedText())
        del();
    const QString all = text();
    const int cursor = cursorPosition();
    const QString left = TypeRomajiKey(all.left(cursor), typed[0]);
    setText(left + all.mid(cursor));
    setCursorPosition(left.size());
    event->accept();
}

void TBusyuMeiEdit::focusOutEvent(QFocusEvent* event)
{
    finishRomaji();
    QLineEdit::focusOutEvent(event);
}
