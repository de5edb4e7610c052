// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassKadai.h"
#include "classroom/ClassLoader.h"
#include "classroom/ClassPrint.h"
#include "classroom/ClassSeiseki.h"
#include "learning/BusyuPictures.h"
#include "learning/TCellTable.h"
#include "results/PrintSpool.h"
#include <QSet>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TBusyuChart;

// 「クラスの成績」: every learner of the user folder, read without changing a
// file. For the days and the level chosen (the last 7 or 30 days, a term
// from one day to another, or all of the time; one level or every level):
// a table of the learners, the learners who did not practise, the class's
// statistics per radical with a chart of its weakest radicals and the
// kanji the class misses most; and the files that could not be read. A
// learner's row opens that learner's results and 「部首別の成績」,
// read-only, and lets the teacher set a new password. Each table is
// written as CSV and printed. Everything shown is counted by the classroom
// model and laid out by its column tables; reading runs on worker threads
// while a progress bar and 中止 show. The page 「かだい」 gives the class
// assignments and shows who did how much of each; it writes the one file of
// the folder the window changes besides a learner's password.
class TFrmClassSeiseki final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmClassSeiseki(QWidget* parent = nullptr);
    ~TFrmClassSeiseki() override;

    // The kanji of the data set (the program reads the problem files).
    std::function<QSet<QString>()> FDataKanzi;
    // The print system.
    SendToPrinterFunc FSendToPrinter;
    // A level's own questions (for the radicals an assignment may ask); the
    // program reads the problem files.
    std::function<TMondai(int tag)> FLevelRows;
    // Sets a learner's new password: the reset dialog, modal.
    std::function<void(QWidget* parent, const TLearner& learner, const QString& folder)> FRunResetDialog;
    // The clock and the zone the days are counted in.
    std::function<qint64()> FNow;
    QTimeZone FZone = QTimeZone::systemTimeZone();
    // How many workers read the class (0: as many as the cores, at most 4).
    int FReadThreads = 0;

    QLabel* LblPeriod;
    QComboBox* CobPeriod;
    QDateEdit* DteFrom;
    QLabel* LblTermTo;
    QDateEdit* DteTo;
    QLabel* LblLevel;
    QComboBox* CobLevel;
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
    QAction* MnuExportKadai;
    QPushButton* BtnPrint;
    QAction* MnuPrintLearners;
    QAction* MnuPrintNotPractised;
    QAction* MnuPrintBusyu;
    QAction* MnuPrintMissedKanzi;
    QAction* MnuPrintKadai;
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
    QLabel* LblChartNote;
    QLabel* LblMissedKanzi;
    QTableView* StGrdKanzi;
    QTableView* StGrdKadai;
    QPushButton* BtnKadaiNew;
    QPushButton* BtnKadaiRemove;
    QLabel* LblKadaiLearners;
    QTableView* StGrdKadaiLearners;
    QTableView* StGrdProblems;
    QLabel* LblStatus;

    // What is shown.
    const TClassSeiseki& Class() const { return FClass; }
    // The learners' rows in the order shown.
    const std::vector<TLearnerRow>& LearnerRows() const { return FLearners.Rows(); }
    const std::vector<TLearnerCounts>& Counts() const { return FCounts; }
    const TCellTableModel& LearnerCells() const { return *FLearnerModel; }
    const TCellTableModel& BusyuCells() const { return *FBusyuModel; }
    const TCellTableModel& KanziCells() const { return *FKanziModel; }
    const TCellTableModel& NotPractisedCells() const { return *FNotPractisedModel; }
    const TCellTableModel& ProblemCells() const { return *FProblemModel; }
    const TCellTableModel& KadaiCells() const { return *FKadaiModel; }
    const TCellTableModel& KadaiLearnerCells() const { return *FKadaiLearnerModel; }
    // The assignment of the selected row, if any.
    std::optional<TKadai> SelectedKadai() const;
    TClassPeriod Period() const;
    // The days and the level every table counts.
    TClassChoice Choice() const;
    bool Reading() const { return FLoader != nullptr; }
    // The learner of the selected row, if any.
    const TLearner* SelectedLearner() const;
    QPrinter& Printer() { return *FPrinter; }
    const PrintJobResult& LastPrint() const { return FLastPrint; }

    // Reads the class again (on the workers).
    void RenewClass();
    void BtnStopClick();
    // The period, its days or the level changed: everything is counted again.
    void ChoiceChange();
    void BtnSeisekiClick();
    void BtnBusyuSeisekiClick();
    void BtnLevelMapClick();
    void BtnResetPasswordClick();
    // A new assignment (its dialog, modal); the chosen one taken back.
    void BtnKadaiNewClick();
    void BtnKadaiRemoveClick();
    void Export(QAction* item);
    void Print(QAction* item);
    // Ctrl+P: the main table of the page on show.
    void PrintShownPage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateLearnersPage();
    QWidget* CreateBusyuPage();
    QWidget* CreateKadaiPage();
    void CreateExportMenu();
    void CreatePrintMenu();
    template <typename Row>
    QTableView* CreateTable(TShownTable<Row>& table, TCellTableModel* model, bool sortable);
    void PollReading();
    void ShowReading(bool reading);
    void ShowClass();
    void ShowChoice();
    void ShowProblems();
    void ShowKadai();
    void ShowKadaiLearners();
    // Reads the class's assignments again, after the teacher changed them.
    void RenewKadai();
    void ShowStatus();
    TCellLook Look() const;
    QString Today() const;
    bool NeedLearner(const TLearner*& learner) const;
    template <typename Row>
    void PrintTable(const TShownTable<Row>& table, const QString& name, const QString& note = QString());
    void PrintKadai();
    void PrintPaper(const TClassPrintTable& paper, const QString& title);

    TBusyuPictures FPictures;
    TCellTableModel* FLearnerModel;
    TCellTableModel* FNotPractisedModel;
    TCellTableModel* FBusyuModel;
    TCellTableModel* FKanziModel;
    TCellTableModel* FProblemModel;
    TCellTableModel* FKadaiModel;
    TCellTableModel* FKadaiLearnerModel;
    TShownTable<TLearnerRow> FLearners;
    TShownTable<TLearnerRow> FNotPractised;
    TShownTable<TBusyuRow> FBusyu;
    TShownTable<TKanziMisses> FKanzi;
    TShownTable<TFileProblem> FProblems;
    TShownTable<TKadaiRow> FKadai;
    TShownTable<TKadaiLearnerRow> FKadaiLearners;
    QTimer* FPoll;
    std::unique_ptr<TClassLoader> FLoader;
    TClassSeiseki FClass;
    std::vector<TLearnerCounts> FCounts;
    bool FStopped = false;
    std::unique_ptr<QPrinter> FPrinter;
    PrintJobResult FLastPrint;
};
