#include "common/QtMessageBoxes.h"
#include "common/Look.h"
#include "common/WindowLook.h"
#include <QApplication>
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

} // namespace

MsgAnswer QtMessageBoxes::show(MsgKind kind, const QString& text, MsgButtons buttons)
{
    QMessageBox box(iconOf(kind), captionOf(kind), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    SetLightLook(&box);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (buttons) {
    case MsgButtons::Ok:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setEscapeButton(first);
        break;
    case MsgButtons::OkCancel:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        box.setEscapeButton(second);
        break;
    case MsgButtons::YesNo:
        first = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        // Esc and the close box answer neither yes nor no.
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        break;
    }
    box.setDefaultButton(first);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return clicked == first ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        if (clicked == first) return MsgAnswer::Yes;
        if (clicked == second) return MsgAnswer::No;
        return MsgAnswer::Dismissed;
    }
    return MsgAnswer::Dismissed;
}
