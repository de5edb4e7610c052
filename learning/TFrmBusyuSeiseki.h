// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuPictures.h"
#include "learning/BusyuSeiseki.h"
#include <QSet>
#include <QTimeZone>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TBusyuChart;
class TCellTableModel;

// 「部首別の成績」: the statistics per radical of the answer history, as a
// table sortable by each column and filtered by level, a bar chart of the
// weakest radicals, the radicals most often confused and the accuracy by
// position; 「書き出す」 writes the table or the whole history as CSV.
// Everything it shows is counted by MakeBusyuSeiseki; the window only lays
// it out.
class TFrmBusyuSeiseki final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBusyuSeiseki(QWidget* parent = nullptr);
    ~TFrmBusyuSeiseki() override;

    // Where the answers and the kanji of the data set come from; the program
    // wires them to the session's history and the problem files.
    std::function<const THistoryAnswers&()> FAnswers;
    std::function<QSet<QString>()> FDataKanzi;
    // The save-file dialog: the chosen path, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> FRunSaveDialog;
    // The zone dates are shown and written in.
    QTimeZone FZone = QTimeZone::systemTimeZone();

    QLabel* LblLevel;
    QComboBox* CobLevel;
    QPushButton* BtnExport;
    QAction* MnuExportBusyu;
    QAction* MnuExportHistory;
    QPushButton* BtnClose;
    QTableView* StGrdBusyu;
    TBusyuChart* ImgChart;
    QLabel* LblConfusion;
    QTableView* StGrdConfusion;
    QLabel* LblIti;
    QTableView* StGrdIti;

    // The radical rows as the table shows them, in its order.
    const std::vector<TBusyuRow>& ShownRows() const { return FRows; }
    const TCellTableModel& BusyuCells() const { return *FBusyuModel; }
    const TCellTableModel& ConfusionCells() const { return *FConfusionModel; }
    const TCellTableModel& ItiCells() const { return *FItiModel; }

    // Counts the answers again (at the level chosen) and refills everything.
    void RenewBusyuSeiseki();
    void CobLevelChange();
    void StGrdBusyuSort(int column, Qt::SortOrder order);
    void MnuExportBusyuClick();
    void MnuExportHistoryClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    template <size_t N>
    QTableView* CreateTable(TCellTableModel* model, const int (&widths)[N]);
    // Counts the answers at the level chosen, with the data set's kanji as
    // last read, and refills everything.
    void CountAndShow();
    void ShowBusyuRows();
    void ShowConfusions(const std::vector<TConfusion>& confusions);
    void ShowIti(const std::vector<TItiRow>& iti);
    QString AskSavePath(const QString& fileName);

    TBusyuPictures FPictures;
    TCellTableModel* FBusyuModel;
    TCellTableModel* FConfusionModel;
    TCellTableModel* FItiModel;
    std::vector<TBusyuRow> FRows;
    QSet<QString> FShownDataKanzi;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
