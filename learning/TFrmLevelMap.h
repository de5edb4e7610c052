// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuPictures.h"
#include "learning/HistorySummary.h"
#include "learning/LevelMap.h"
#include "results/PrintSpool.h"
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class TLevelMapLegend;
class TLevelMapView;

// 「級の地図」: every kanji of one level as a tile, grouped by its radical,
// in the colour of what the memory model says of it now; above it how many
// the learner knows now and knew a week before, and the legend. A click or
// Enter on a tile shows its radical, the radical's names and the learner's
// last answers to it. It prints on one page, painted as on the screen. It
// reads the answers and writes nothing.
class TFrmLevelMap final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmLevelMap(QWidget* parent = nullptr);
    ~TFrmLevelMap() override;

    // Where the answers, their summary and a level's problem rows (by its
    // tag) come from; the program wires them to the session's history, or
    // to a learner's history read for the teacher. Unset, there are none.
    std::function<const THistoryAnswers&()> FAnswers;
    std::function<const THistorySummary&()> FSummary;
    std::function<TMondai(int tag)> FLevelRows;
    // The clock the model is judged by, and the zone dates are shown in.
    std::function<qint64()> FNow;
    // The moment of the learner's test (「検定日」); while it is still to
    // come the tiles are coloured by what the model says of that moment,
    // not of now. Unset or 0: now.
    std::function<qint64()> FTestDay;
    QTimeZone FZone = QTimeZone::systemTimeZone();
    // Whose answers they are, for the printed title (a guest: empty).
    QString FLearnerName;
    QString FLearnerFullName;
    // Where a finished print job goes, and when its progress shows.
    SendToPrinterFunc FSendToPrinter;
    int FPrintProgressDelay = 500;

    QLabel* LblLevel;
    QComboBox* CobLevel;
    QLabel* LblCount;
    QLabel* LblWeekAgo;
    TLevelMapLegend* ImgLegend;
    QScrollArea* ScrMap;
    TLevelMapView* ImgMap;
    QLabel* LblTileKanzi;
    QLabel* ImgTileBusyu;
    QLabel* LblTileDetail;
    QLabel* LblHint;
    QPushButton* BtnPrint;
    QPushButton* BtnClose;

    // Shows the map of the level of this code (６級 for a code of no level).
    void ShowLevel(const QString& code);
    // Counts the level on show again.
    void RenewLevelMap();
    // The details of a tile (its place in the map's order).
    void ShowTile(int tile);
    const TLevelMap& Map() const;
    QString CountLine() const;
    // Whether the map on show is coloured by the test day.
    bool ByTestDay() const;
    QPrinter& Printer() { return *FPrinter; }
    const PrintJobResult& LastPrint() const { return FLastPrint; }

    void CobLevelChange();
    void BtnPrintClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Coming back to the window after a set counts the answers again.
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void CountAndShow();
    const THistoryAnswers& Answers() const;
    QString PrintTitle() const;

    TBusyuPictures FPictures;
    TBusyuPictures FTilePicture;
    TBusyuPictures FPrintPictures;
    std::unique_ptr<QPrinter> FPrinter;
    PrintJobResult FLastPrint;
    std::size_t FCountedAnswers = 0;
    qint64 FCountedAt = 0; // the moment the map on show was counted
    qint64 FJudgedAt = 0;  // the moment its colours tell of
};
