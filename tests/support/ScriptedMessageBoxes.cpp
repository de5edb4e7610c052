// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedMessageBoxes.h"

// Stands in for the program's message boxes and standard dialogs while a test runs. Construction
// makes the object the current one and destruction takes it out again, so it has to outlive the
// code under test. Each box is recorded before the next queued answer is taken, and the dialogs go
// to callbacks.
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
    // An unscripted yes/no question therefore counts as Yes; a test that needs No or Dismissed
    // must queue it first.
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QString ScriptedMessageBoxes::saveCsvPath(QWidget* parent, const QString& suggestedPath)
{
    return saveCsvDialog ? saveCsvDialog(parent, suggestedPath) : QString();
}

QString ScriptedMessageBoxes::browseFilePath(QWidget* parent, const QString& folder, const QString& filter,
                                             const QString& fileName)
{
    return browseDialog ? browseDialog(parent, folder, filter, fileName) : QString();
}

bool ScriptedMessageBoxes::runPrintDialog(QPrinter& printer, QWidget* parent)
{
    return printDialog && printDialog(printer, parent);
}

bool ScriptedMessageBoxes::runPrinterSetup(QPrinter& printer, QWidget* parent)
{
    return printerSetup && printerSetup(printer, parent);
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList t;
    for (const Shown& s : shown)
        t.append(s.text);
    return t;
}
