// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    setMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxes(nullptr);
}

MsgAnswer ScriptedMessageBoxes::show(MsgKind kind, const QString& text, MsgButtons buttons,
                                     MsgDefault byDefault)
{
    shown.append({kind, text, buttons, byDefault});
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList t;
    for (const Shown& s : shown)
        t.append(s.text);
    return t;
}
