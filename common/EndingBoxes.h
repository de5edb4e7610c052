// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include <QByteArray>
#include <QStringList>

// The message boxes of a program that is ending because the session asked
// it to (a logout, a shutdown, a closed terminal): nobody is there to
// answer, and the session waits for the program. Every text goes to
// standard error and, with the time and the learner who was logged on, to
// the log file `logPath` (appended, made durable; docs/end-log.md); a
// question is answered with its safe answer (いいえ, キャンセル), so nothing
// is lost or changed on a guess. The learner is told the messages at their
// next logon (UntoldEndMessages).
class EndingMessageBoxes final : public MessageBoxes {
public:
    // `learner` names the learner's files (their scrambled name); empty
    // when nobody is logged on.
    EndingMessageBoxes(const QString& logPath, const QString& learner) : FLogPath(logPath), FLearner(learner) {}
    using MessageBoxes::show;
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) override;

private:
    QString FLogPath;
    QString FLearner;
};

// The log of the program's ends: "hotaru.log" in `folder`.
QString EndLogPath(const QString& folder);

// The messages the log holds for `learner` that came after they were last
// told, oldest first: what the ends of the program could not keep for
// them. `log` is the log's text (or its end); a line not whole or of
// another form is passed over.
QStringList UntoldEndMessages(const QByteArray& log, const QString& learner);
// The same from the log file's last 256 KB; nothing when it cannot be read.
QStringList ReadUntoldEndMessages(const QString& logPath, const QString& learner);
// Notes in the log that `learner` has been told what came before. Throws
// FileError.
void NoteEndMessagesTold(const QString& logPath, const QString& learner);

namespace EndText {
// At the logon after an end that could not tell the learner what it could
// not keep; %1 the messages, one a line.
inline const QString Untold =
    QStringLiteral("この前ほたる君が終わったとき、お知らせできなかったことがあります。\n\n%1");
} // namespace EndText
