// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Kadai.h"
#include <QDate>
#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// A new assignment for the class: a level, some of its radicals (or none:
// every one), how many sets, and the last day. 出す checks it
// (KadaiRefusal), then gives it through FGiveKadai; a failure is told and
// the dialog stays open.
class TFrmKadai final : public QDialog {
    Q_OBJECT
public:
    explicit TFrmKadai(const QDate& today, QWidget* parent = nullptr);

    // A level's questions, for its radicals (the program reads the problem file).
    std::function<TMondai(int tag)> FLevelRows;
    // Gives the assignment; throws on failure (the program writes the
    // class's file of assignments).
    std::function<void(const TKadai& kadai)> FGiveKadai;

    QLabel* LblLevel;
    QComboBox* CobLevel;
    QLabel* LblBusyu;
    QListWidget* LstBusyu;
    QLabel* LblBusyuNote;
    QLabel* LblSets;
    QSpinBox* EdtSets;
    QLabel* LblDue;
    QDateEdit* DteDue;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // The assignment as the controls say it.
    TKadai Kadai() const;
    void CobLevelChange();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDate FToday;
};
