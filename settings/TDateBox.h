// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date that may be left empty: a check box with the setting's caption
// and, beside it, the date with a calendar to pick it from, enabled while
// the box is ticked. Its text is the date as yyyy-MM-dd, or empty while
// the box is clear; a text that is no such date clears it.
class TDateBox : public QWidget {
    Q_OBJECT
public:
    TDateBox(const QString& caption, QWidget* parent);

    QString text() const;
    void setText(const QString& text);

    QCheckBox* checkBox() const { return FCheck; }
    QDateEdit* dateEdit() const { return FDate; }

private:
    QCheckBox* FCheck;
    QDateEdit* FDate;
};
