// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"

// The message boxes the user sees: QMessageBox with Japanese captions and
// buttons, modal over the active window, in the windows' font whichever
// window is active. The standard dialogs are Qt's, in the windows' light
// colours (QtStandardDialogs.cpp).
class QtMessageBoxes final : public MessageBoxes {
public:
    using MessageBoxes::show;
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) override;

    QString saveCsvPath(QWidget* parent, const QString& suggestedPath) override;
    QString browseFilePath(QWidget* parent, const QString& folder, const QString& filter,
                           const QString& fileName) override;
    bool runPrintDialog(QPrinter& printer, QWidget* parent) override;
    bool runPrinterSetup(QPrinter& printer, QWidget* parent) override;
};
