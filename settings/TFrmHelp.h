// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QPlainTextEdit;

// The help window: one for the whole run, created hidden, showing the text
// of "readme.txt" from the current directory in a size a child reads. The
// file is read each time the window goes from hidden to visible; closing
// the window (its close box, Esc, Ctrl+W) hides it.
class TFrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFrmHelp(QWidget* parent = nullptr);

    // Shows the window without blocking; a window already on show is only
    // brought to the front, without reading the file again.
    void Open();

    QPlainTextEdit* MmoHelp;

private:
    // Reads the help file into the text area; a missing or unreadable file
    // is reported and the text area keeps what it held.
    void FrmShow();
};
