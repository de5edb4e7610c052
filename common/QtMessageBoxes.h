// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"

// The message boxes the user sees: QMessageBox with Japanese captions and
// buttons, modal over the active window, in the windows' font whichever
// window is active.
class QtMessageBoxes final : public MessageBoxes {
public:
    using MessageBoxes::show;
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) override;
};
