// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"

// The message boxes the user sees: QMessageBox with Japanese captions and
// buttons, modal over the active window.
class QtMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons) override;
};
