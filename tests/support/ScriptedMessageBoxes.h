// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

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

    // The standard dialogs ask these; one that is unset answers as
    // cancelled.
    QString saveCsvPath(QWidget* parent, const QString& suggestedPath) override;
    QString browseFilePath(QWidget* parent, const QString& folder, const QString& filter,
                           const QString& fileName) override;
    bool runPrintDialog(QPrinter& printer, QWidget* parent) override;
    bool runPrinterSetup(QPrinter& printer, QWidget* parent) override;
    std::function<QString(QWidget* parent, const QString& suggestedPath)> saveCsvDialog;
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter, const QString& fileName)>
        browseDialog;
    std::function<bool(QPrinter& printer, QWidget* parent)> printDialog;
    std::function<bool(QPrinter& printer, QWidget* parent)> printerSetup;

    void answer(MsgAnswer a) { answers.enqueue(a); }
    QStringList texts() const;
    void clear() { shown.clear(); answers.clear(); }

    QList<Shown> shown;
    QQueue<MsgAnswer> answers;
};
