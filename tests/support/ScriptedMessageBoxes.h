// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include <QList>
#include <QQueue>
#include <QString>

// Records every message box and answers from a queue; with an empty queue
// it answers with the box's first button (OK or はい).
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        MsgKind kind;
        QString text;
        MsgButtons buttons;
        MsgDefault byDefault;
    };

    ScriptedMessageBoxes();   // installs itself
    ~ScriptedMessageBoxes() override; // puts the default back

    using MessageBoxes::show;
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) override;

    void answer(MsgAnswer a) { answers.enqueue(a); }
    QStringList texts() const;
    void clear() { shown.clear(); answers.clear(); }

    QList<Shown> shown;
    QQueue<MsgAnswer> answers;
};
