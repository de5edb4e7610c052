// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/QtMessageBoxes.h"
#include "common/Look.h"
#include "common/WindowLook.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString captionOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("警告");
    case MsgKind::Error: return QStringLiteral("エラー");
    case MsgKind::Confirmation: return QStringLiteral("確認");
    case MsgKind::Plain: break;
    }
    return WindowTitle::Program;
}

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// Esc and the close box end the box with no button clicked; what that
// means is decided by the kind of box (see answerOf). QMessageBox itself
// would click its escape button, and lacking one it picks a lone いいえ.
class DismissableBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

MsgAnswer answerOf(MsgButtons buttons, const QAbstractButton* clicked, const QAbstractButton* first,
                   const QAbstractButton* second)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return clicked == first ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        if (clicked == first) return MsgAnswer::Yes;
        if (clicked == second) return MsgAnswer::No;
        break;
    }
    return MsgAnswer::Dismissed;
}

} // namespace

MsgAnswer QtMessageBoxes::show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault)
{
    DismissableBox box(iconOf(kind), captionOf(kind), text, QMessageBox::NoButton,
                       QApplication::activeWindow());
    SetLightLook(&box);
    // Its own font: the owner's would make the same box larger over one
    // window than over another.
    box.setFont(Font::Window());
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (buttons) {
    case MsgButtons::Ok:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case MsgButtons::OkCancel:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    case MsgButtons::YesNo:
        first = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        break;
    }
    box.setDefaultButton(byDefault == MsgDefault::Second && second ? second : first);
    // A box that long work asks shows the arrow, not the busy cursor.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answerOf(buttons, box.clickedButton(), first, second);
}
