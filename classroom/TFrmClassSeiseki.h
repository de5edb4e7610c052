// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassLoader.h"
#include "classroom/ClassSeiseki.h"
#include "learning/BusyuPictures.h"
#include "learning/TCellTable.h"
#include "results/PrintSpool.h"
#include <QSet>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TBusyuChart;

// 「クラスの成績」: every learner of the user folder, read without changing a
// file. A table of the learners for the period chosen (7 days, 30 days, all
// of it), the learners who did not practise in it, the class's statistics
// per radical with its chart and the kanji the class misses most, and the
// files that could not be read. A learner's row opens that learner's
// results and 「部首別の成績」, read-only, and lets the teacher set a new
// password. Each table is written as CSV, the learners' table printed.
// Everything shown is counted by the classroom model; reading runs on
// worker threads while a progress bar and 中止 show.
class TFrmClassSeiseki final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmClassSeiseki(QWidget* parent = nullptr);
    ~TFrmClassSeiseki() override;

    // The kanji of the data set (the program reads the problem files).
    std::function<QSet<QString>()> FDataKanzi;
    // The print system.
    SendToPrinterFunc FSendToPrinter;
    // Sets a learner's new password: the reset dialog, modal.
    std::function<void(QWidget* parent, const TLearner& learner, const QString& folder)> FRunResetDialog;
    // The clock and the zone the periods are counted in.
    std::function<qint64()> FNow;
    QTimeZone FZone = QTimeZone::systemTimeZone();
    // How many workers read the class (0: as many as the cores, at most 4).
    int FReadThreads = 0;

    QLabel* LblPeriod;
    QComboBox* CobPeriod;
    QPushButton* BtnRenew;
    QProgressBar* PrbReading;
    QPushButton* BtnStop;
    QPushButton* BtnExport;
    QAction* MnuExportLearners;
    QAction* MnuExportNotPractised;
    QAction* MnuExportClassBusyu;
    QAction* MnuExportLearnerBusyu;
    QAction* MnuExportMissedKanzi;
    QAction* MnuExportProblems;
    QPushButton* BtnPrint;
    QPushButton* BtnClose;
    QTabWidget* PgCntClass;
    QTableView* StGrdLearners;
    QPushButton* BtnSeiseki;
    QPushButton* BtnBusyuSeiseki;
    QPushButton* BtnLevelMap;
    QPushButton* BtnResetPassword;
    QLabel* LblNotPractised;
    QTableView* StGrdNotPractised;
    QTableView* StGrdBusyu;
    TBusyuChart* ImgChart;
    QLabel* LblMissedKanzi;
    QTableView* StGrdKanzi;
    QTableView* StGrdProblems;
    QLabel* LblStatus;

    // What is shown.
    const TClassSeiseki& Class() const { return FClass; }
    const std::vector<TLearnerRow>& LearnerRows() const { return FRows; }
    const TCellTableModel& LearnerCells() const { return *FLearnerModel; }
    const TCellTableModel& BusyuCells() const { return *FBusyuModel; }
    const TCellTableModel& KanziCells() const { return *FKanziModel; }
    const TCellTableModel& NotPractisedCells() const { return *FNotPractisedModel; }
    const TCellTableModel& ProblemCells() const { return *FProblemModel; }
    TClassPeriod Period() const;
    bool Reading() const { return FLoader != nullptr; }
    // The learner of the selected row, if any.
    const TLearner* SelectedLearner() const;
    QPrinter& Printer() { return *FPrinter; }
    const PrintJobResult& LastPrint() const { return FLastPrint; }

    // Reads the class again (on the workers).
    void RenewClass();
    void BtnStopClick();
    void CobPeriodChange();
    void StGrdLearnersSort(int column, Qt::SortOrder order);
    void StGrdBusyuSort(int column, Qt::SortOrder order);
    void BtnSeisekiClick();
    void BtnBusyuSeisekiClick();
    void BtnLevelMapClick();
    void BtnResetPasswordClick();
    void BtnPrintClick();
    void Export(QAction* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fixed widths of the learners' columns, on screen and on paper.
    static const std::vector<int> LearnerWidths;
    void CreateControls();
    QWidget* CreateLearnersPage();
    QWidget* CreateBusyuPage();
    void CreateExportMenu();
    void PollReading();
    void ShowReading(bool reading);
    void ShowClass();
    void ShowLearners();
    void ShowBusyu();
    void ShowProblems();
    void ShowStatus();
    QString PeriodText() const;
    QString Today() const;
    bool NeedLearner(const TLearner*& learner) const;

    TBusyuPictures FPictures;
    TCellTableModel* FLearnerModel;
    TCellTableModel* FNotPractisedModel;
    TCellTableModel* FBusyuModel;
    TCellTableModel* FKanziModel;
    TCellTableModel* FProblemModel;
    QTimer* FPoll;
    std::unique_ptr<TClassLoader> FLoader;
    TClassSeiseki FClass;
    std::vector<TLearnerRow> FRows;
    std::vector<TBusyuRow> FBusyuRows;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    int FBusyuSortColumn = -1;
    Qt::SortOrder FBusyuSortOrder = Qt::AscendingOrder;
    bool FStopped = false;
    std::unique_ptr<QPrinter> FPrinter;
    PrintJobResult FLastPrint;
};

