// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/PrintSpool.h"
#include "results/SeisekiPrint.h"
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;
class TSeisekiGraphView;
class TSeisekiGrid;

// Whose records a results window shows.
struct TSeisekiOwner {
    QString UserName;     // as the window and the prints name the learner
    QString FullName;
    QString FileUserName; // the name that names the user file
};

// The results window: the logged-on user's records as a table on the left
// and as a graph on the right; reloads, deletes and prints them. Closing it
// from the title bar only hides it; "閉じる" disposes of it.
class TFrmSeiseki final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmSeiseki(QWidget* parent = nullptr);
    ~TFrmSeiseki() override;

    // Where the records come from and go; tests put in their own.
    std::function<QString(const QString& userName)> FLoadSeiseki;
    std::function<void(const QString& userName)> FDeleteSeiseki;
    // Gives a finished print job to the print system.
    SendToPrinterFunc FSendToPrinter;
    // How long a print job runs before its progress shows, in milliseconds.
    int FPrintProgressDelay = 500;

    QLabel* LblSeiseki;
    TSeisekiGrid* StGrdSeiseki;
    QScrollArea* ScrSeiseki;
    TSeisekiGraphView* ImgGraph;
    QPushButton* BtnRenew;
    QPushButton* BtnClose;
    QMenu* MnuFile;
    QAction* MnuDataRenew;
    QAction* MnuDataDelete;
    QAction* MnuFileTable;
    QAction* MnuFileGraph;
    QAction* MnuFilePrinter;
    QAction* MnuFileBusyuSeiseki;
    QAction* MnuFileExport;
    QAction* MnuFileEnd;

    // Shows a learner's records rather than the logged-on user's, read-only:
    // 削除 is gone (the class window opens it so). Set before the window is
    // shown.
    void ShowLearner(const TSeisekiOwner& learner);
    // Whose records the window shows: the learner's, else the logged-on user's.
    TSeisekiOwner Owner() const;


    // The printer both print jobs and the printer setup use.
    QPrinter& Printer() { return *FPrinter; }
    // What the last print job did (its pages in order, or why it printed nothing).
    const PrintJobResult& LastPrint() const { return FLastPrint; }

    void FormShow();
    void RenewSeiseki();
    void ShowSeisekiTable(const QList<QStringList>& records);
    QRect DrawGraphFrame(int n);
    void DrawGraphPoints(const QList<QStringList>& records, const QRect& plotRect);
    void ClearGraph();
    void StGrdSeisekiDrawCell(QPainter& painter, int col, int row, const QRect& rect);

    void MnuDataRenewClick();
    void MnuDataDeleteClick();
    void MnuFileTableClick();
    void MnuFileGraphClick();
    void MnuFilePrinterClick();
    void MnuFileBusyuSeisekiClick();
    void MnuFileExportClick();
    void MnuFileEndClick();

signals:
    // 部首別の成績 was chosen, from `window` (this one), for the answers of
    // whose records it shows.
    void BusyuSeisekiRequested(QWidget* window);
    // データの削除 was answered OK twice: the logged-on user's answer
    // history goes too (its failure reaches the general error report).
    void HistoryDeletionRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void KeepAnchors();
    void SetAccessibleTexts();
    void SetShortcuts();
    void MovePrintShortcut();
    bool AskPrintJob(PrintJobOptions& options);
    PrintJobResult RunPrintJob(const PrintJob& job);
    SeisekiPrintSource PrintSource() const;
    void ReportPrint(const PrintJobResult& result);

    std::unique_ptr<QPrinter> FPrinter;
    PrintJobResult FLastPrint;
    std::optional<TSeisekiOwner> FLearner;
};

// The real dialogs.
