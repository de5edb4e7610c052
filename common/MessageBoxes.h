// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QPrinter;
class QWidget;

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

// Shows message boxes and the standard dialogs that, like them, wait for the
// user's answer: the file and print dialogs. Every window asks through the
// one installed: the program installs the real one; tests install a
// scripted one that records every text and answers from a queue, so that no
// test waits on a dialog.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons, MsgDefault byDefault) = 0;
    // A box whose default is its first button.
    MsgAnswer show(MsgKind kind, const QString& text, MsgButtons buttons)
    {
        return show(kind, text, buttons, MsgDefault::First);
    }

    // The standard dialogs. Unless overridden, each answers as if cancelled
    // without showing anything.
    // The save-file dialog of a CSV file, starting at `suggestedPath`: the
    // path chosen, empty when cancelled.
    virtual QString saveCsvPath(QWidget* parent, const QString& suggestedPath);
    // The file browser behind the settings' "..." buttons: opens in `folder`
    // with `filter` and `fileName` given beforehand; the chosen path, empty
    // when cancelled.
    virtual QString browseFilePath(QWidget* parent, const QString& folder, const QString& filter,
                                   const QString& fileName);
    // The print dialog and the printer setup dialog of `printer`: true when
    // confirmed.
    virtual bool runPrintDialog(QPrinter& printer, QWidget* parent);
    virtual bool runPrinterSetup(QPrinter& printer, QWidget* parent);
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
