// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The four kinds of message box: warning ("警告"), error ("エラー"),
// confirmation ("確認") and the plain box captioned with the program's title.
enum class MsgKind { Warning, Error, Confirmation, Plain };
enum class MsgButtons { Ok, OkCancel, YesNo };
// Dismissed: a Yes/No box closed with Esc or its close box, answering
// neither; whoever asked changes nothing. In an OK/Cancel box those count as
// Cancel, in an OK box as OK.
enum class MsgAnswer { Ok, Cancel, Yes, No, Dismissed };
// The button Enter presses. A question whose first answer loses something
// (deleting data, leaving a set) has its second button, キャンセル or いいえ.
enum class MsgDefault { First, Second };

// Shows message boxes. The program installs the real one; tests install a
// scripted one that records every text and answers from a queue.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) = 0;
    // A box whose default is its first button.
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons)
    {
        return show(kind, text, buttons, MsgDefault::First);
    }
};

MessageBoxes& messageBoxes();
// Installs `boxes` (not owned); nullptr restores the default, which only
// prints to stderr and answers with the first button.
void setMessageBoxes(MessageBoxes* boxes);

// Shorthands for the forms the program uses.
void ShowWarning(const QString& text);            // warning, OK
MsgAnswer AskWarning(const QString& text,          // warning, OK / キャンセル
                     MsgDefault byDefault = MsgDefault::First);
void ShowError(const QString& text);               // error, OK
MsgAnswer AskConfirmation(const QString& text,     // confirmation, はい / いいえ
                          MsgDefault byDefault = MsgDefault::First);
void ShowMessage(const QString& text);             // plain, OK
