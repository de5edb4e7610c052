// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// The arrows bound to a number box. The box itself stays a plain text box
// that holds whatever is typed (OK and Save judge it); the arrows and the
// up and down keys in the box step its number by 1 and stop at the ends of
// the range. A text that is not a number becomes the lower end. The dialog
// enables and disables the box and its arrows together.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, QWidget* parent);

    QToolButton* upButton() const { return FUp; }
    QToolButton* downButton() const { return FDown; }
    QLineEdit* associate() const { return FAssociate; }

    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FAssociate;
    QToolButton* FUp;
    QToolButton* FDown;
    int FMin;
    int FMax;
};
