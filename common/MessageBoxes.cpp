// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MessageBoxes.h"
#include <cstdio>

namespace {

class ConsoleMessageBoxes final : public MessageBoxes {
public:
    // Returns at once, without waiting for input. The kind and the default button are ignored:
    // YesNo gives Yes, the other two sets give Ok.
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

ConsoleMessageBoxes g_console;
// Never null: it starts at the console box and setMessageBoxes puts that back for nullptr, so the
// functions below call through it unchecked.
MessageBoxes* g_boxes = &g_console;

} // namespace

QString MessageBoxes::saveCsvPath(QWidget*, const QString&)
{
    return QString();
}

QString MessageBoxes::browseFilePath(QWidget*, const QString&, const QString&, const QString&)
{
    return QString();
}

bool MessageBoxes::runPrintDialog(QPrinter&, QWidget*)
{
    return false;
}

bool MessageBoxes::runPrinterSetup(QPrinter&, QWidget*)
{
    return false;
}

MessageBoxes& messageBoxes()
{
    return *g_boxes;
}

// The pointer is kept as it is, so `boxes` must outlive its use or be replaced before it is
// destroyed.
void setMessageBoxes(MessageBoxes* boxes)
{
    g_boxes = boxes ? boxes : &g_console;
}

void ShowWarning(const QString& text)
{
    g_boxes->show(MsgKind::Warning, text, MsgButtons::Ok);
}

MsgAnswer AskWarning(const QString& text, MsgDefault byDefault)
{
    return g_boxes->show(MsgKind::Warning, text, MsgButtons::OkCancel, byDefault);
}

void ShowError(const QString& text)
{
    g_boxes->show(MsgKind::Error, text, MsgButtons::Ok);
}

// The answer can also be Dismissed, so a caller should act on Yes rather than on anything but No.
MsgAnswer AskConfirmation(const QString& text, MsgDefault byDefault)
{
    return g_boxes->show(MsgKind::Confirmation, text, MsgButtons::YesNo, byDefault);
}

void ShowMessage(const QString& text)
{
    g_boxes->show(MsgKind::Plain, text, MsgButtons::Ok);
}
