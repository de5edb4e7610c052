// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuPictures.h"
#include "learning/BusyuSeiseki.h"
#include "learning/TCellTable.h"
#include <QSet>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TBusyuChart;

// 「部首別の成績」: the statistics per radical of the answer history, as a
// table sortable by each column and filtered by level, a bar chart of the
// weakest radicals, the radicals most often confused and the accuracy by
// position; 「書き出す」 writes a table or the whole history as CSV.
// Everything it shows is counted by MakeBusyuSeiseki and laid out by the
// column tables of SeisekiColumns.h; the window only shows them.
class TFrmBusyuSeiseki final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBusyuSeiseki(QWidget* parent = nullptr);
    ~TFrmBusyuSeiseki() override;

    // Where the answers, their summary and the kanji of the data set come
    // from; the program wires them to the session's history and the problem
    // files. An unset summary counts as none.
    std::function<const THistoryAnswers&()> FAnswers;
    std::function<const THistorySummary&()> FSummary;
    std::function<QSet<QString>()> FDataKanzi;
    // Whose answers they are: the suggested file names carry it (a guest: empty).
    QString FLearnerName;
    // The zone dates are shown and written in.
    QTimeZone FZone = QTimeZone::systemTimeZone();

    QLabel* LblLevel;
    QComboBox* CobLevel;
    QLabel* LblReviews;
    QPushButton* BtnExport;
    QAction* MnuExportBusyu;
    QAction* MnuExportConfusion;
    QAction* MnuExportIti;
    QAction* MnuExportHistory;
    QPushButton* BtnClose;
    QTableView* StGrdBusyu;
    TBusyuChart* ImgChart;
    QLabel* LblConfusion;
    QTableView* StGrdConfusion;
    QLabel* LblIti;
    QTableView* StGrdIti;

    // The radical rows as the table shows them, in its order.
    const std::vector<TBusyuRow>& ShownRows() const { return FBusyu.Rows(); }
    const TCellTableModel& BusyuCells() const { return *FBusyuModel; }
    const TCellTableModel& ConfusionCells() const { return *FConfusionModel; }
    const TCellTableModel& ItiCells() const { return *FItiModel; }

    // Counts the answers again (at the level chosen) and refills everything.
    void RenewBusyuSeiseki();
    void CobLevelChange();
    void MnuExportBusyuClick();
    void MnuExportConfusionClick();
    void MnuExportItiClick();
    void MnuExportHistoryClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    template <typename Row>
    QTableView* CreateTable(TShownTable<Row>& table, TCellTableModel* model);
    // Counts the answers at the level chosen, with the data set's kanji as
    // last read, and refills everything.
    void CountAndShow();
    TCellLook Look() const;
    // Asks where a table goes and writes it there.
    void ExportTable(const QString& title, const QList<QStringList>& rows);

    TBusyuPictures FPictures;
    TCellTableModel* FBusyuModel;
    TCellTableModel* FConfusionModel;
    TCellTableModel* FItiModel;
    TShownTable<TBusyuRow> FBusyu;
    TShownTable<TConfusion> FConfusions;
    TShownTable<TItiRow> FIti;
    QSet<QString> FShownDataKanzi;
};
