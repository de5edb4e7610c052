// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"

// The message boxes of a program that is ending because the session asked
// it to (a logout, a shutdown, a closed terminal): nobody is there to
// answer, and the session waits for the program. Every text goes to
// standard error and, with the time, to the log file `logPath` (appended,
// made durable); a question is answered with its safe answer (いいえ,
// キャンセル), so nothing is lost or changed on a guess.
class EndingMessageBoxes final : public MessageBoxes {
public:
    explicit EndingMessageBoxes(const QString& logPath) : FLogPath(logPath) {}
    using MessageBoxes::show;
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) override;

private:
    QString FLogPath;
};

// The log of the program's ends: "hotaru.log" in `folder`.
QString EndLogPath(const QString& folder);
