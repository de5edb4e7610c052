// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TFrmBusyuSeiseki.h"
#include "common/CsvFile.h"
#include "common/Drill.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/SaveCsvDialog.h"
#include "common/Shortcuts.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "learning/TBusyuChart.h"
#include "learning/TCellTable.h"
#include "quiz/MondaiSet.h"
#include "settings/Settings.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr QSize DesignClient(1040, 700);
constexpr int WeakestShown = 10;
// The export of the history shows its progress once it takes longer than this.
constexpr int ProgressDelayMs = 400;
}

// The initialisers run in the order the header declares the members, not in the order written
// here. The pictures must be declared before the models that refer to them, and the models before
// the shown tables, since each TShownTable sets the titles and first sort orders on its model as
// it is built.
TFrmBusyuSeiseki::TFrmBusyuSeiseki(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FBusyuModel(new TCellTableModel(FPictures, this)),
      FConfusionModel(new TCellTableModel(FPictures, this)),
      FItiModel(new TCellTableModel(FPictures, this)),
      FBusyu(BusyuSeisekiTable(), FBusyuModel),
      FConfusions(ConfusionTable(), FConfusionModel),
      FIti(ItiTable(), FItiModel)
{
    setWindowTitle(WindowTitle::BusyuSeiseki);
    setFont(Font::Window());
    SetLightLook(this);
    SetFill(this, Colour::clWhite);
    CreateControls();
    // Closed as other windows are: Ctrl+W, and Esc as a window with a
    // 閉じる button; F1 opens the help.
    AddCloseKeys(this);
    AddHelpKey(this);
    resize(DesignClient);
}

TFrmBusyuSeiseki::~TFrmBusyuSeiseki() = default;

// A table whose rows stay in the order they were counted in until a
// column title is clicked.
template <typename Row>
QTableView* TFrmBusyuSeiseki::CreateTable(TShownTable<Row>& table, TCellTableModel* model)
{
    // The widths come from the same column table as the titles and cells, so a column added there
    // gets its width here without further work.
    std::vector<int> widths;
    for (const auto& column : table.Table().Columns)
        widths.push_back(column.Width);
    auto* view = NewCellTableView(model, widths, this);
    // setSortingEnabled sorts at once by the column the header indicates. With -1 no title carries
    // an arrow while the rows are still in counted order, and the model's request is connected
    // only afterwards, so that first sort reorders nothing.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    // The lambda outlives this call and keeps a reference to the table, so pass a member of the
    // window, never a local. Look() is called at each click, so the cells are refilled with the
    // zone and pass line of that moment.
    connect(model, &TCellTableModel::SortRequested, this, [this, &table](int column, Qt::SortOrder order) {
        Guarded([&] { table.Sort(column, order, Look()); });
    });
    return view;
}

void TFrmBusyuSeiseki::CreateControls()
{
    LblLevel = new QLabel(LearningText::LevelLabel, this);
    CobLevel = new QComboBox(this);
    CobLevel->addItem(LearningText::AllLevels, QString());
    for (const TLevel& level : Levels())
        CobLevel->addItem(level.Caption, level.Code);
    // Connected only after the list is filled: the first item added to an empty box changes its
    // index from -1 to 0, and the handler would then count into a chart and tables that do not
    // exist yet.
    ConnectGuarded(CobLevel, &QComboBox::currentIndexChanged, this, [this] { CobLevelChange(); });
    LblReviews = new QLabel(this);
    LblReviews->hide();

    BtnExport = new QPushButton(LearningText::BtnExport, this);
    auto* exportMenu = new QMenu(BtnExport);
    MnuExportBusyu = exportMenu->addAction(LearningText::ExportBusyu);
    MnuExportConfusion = exportMenu->addAction(LearningText::ExportConfusion);
    MnuExportIti = exportMenu->addAction(LearningText::ExportIti);
    MnuExportHistory = exportMenu->addAction(LearningText::ExportHistory);
    BtnExport->setMenu(exportMenu);
    ConnectGuarded(MnuExportBusyu, &QAction::triggered, this, [this] { MnuExportBusyuClick(); });
    ConnectGuarded(MnuExportConfusion, &QAction::triggered, this, [this] { MnuExportConfusionClick(); });
    ConnectGuarded(MnuExportIti, &QAction::triggered, this, [this] { MnuExportItiClick(); });
    ConnectGuarded(MnuExportHistory, &QAction::triggered, this, [this] { MnuExportHistoryClick(); });
    BtnClose = new QPushButton(LearningText::BtnClose, this);
    ConnectGuarded(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });

    StGrdBusyu = CreateTable(FBusyu, FBusyuModel);
    // The table per radical shows every column whole on a small screen too;
    // the tables on the right give way.
    int columns = 0;
    // The least width is the sum of the columns, the frame on both sides and the vertical scroll
    // bar. With columns of 600 in all, a frame of 1 and a scroll bar of 15 it is 600 + 2 + 15 =
    // 617.
    for (const auto& column : FBusyu.Table().Columns)
        columns += column.Width;
    StGrdBusyu->setMinimumWidth(columns + 2 * StGrdBusyu->frameWidth()
                                + StGrdBusyu->verticalScrollBar()->sizeHint().width());
    ImgChart = new TBusyuChart(FPictures, this);
    LblConfusion = NewTableHeading(LearningText::ConfusionTitle, this);
    StGrdConfusion = CreateTable(FConfusions, FConfusionModel);
    LblIti = NewTableHeading(LearningText::ItiTitle, this);
    StGrdIti = CreateTable(FIti, FItiModel);

    auto* top = new QHBoxLayout;
    top->addWidget(LblLevel);
    top->addWidget(CobLevel);
    top->addSpacing(12);
    top->addWidget(LblReviews);
    top->addStretch();
    top->addWidget(BtnExport);
    top->addWidget(BtnClose);
    auto* right = new QVBoxLayout;
    right->addWidget(ImgChart);
    right->addWidget(LblConfusion);
    // The two tables on the right share the spare height equally; the chart and the headings have
    // no stretch and take none of it.
    right->addWidget(StGrdConfusion, 1);
    right->addWidget(LblIti);
    right->addWidget(StGrdIti, 1);
    auto* body = new QHBoxLayout;
    // 11 to 9 gives the left table 55 percent of the width, so 550 of 1000 pixels, as long as its
    // minimum width does not ask for more.
    body->addWidget(StGrdBusyu, 11);
    body->addLayout(right, 9);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(body, 1);
}

void TFrmBusyuSeiseki::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOnScreen(this); // wider than a 1024-pixel screen at its design size
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and needs no new count. Counting waits for the show because the callbacks are set after
    // construction.
    if (!event->spontaneous())
        Guarded([this] { RenewBusyuSeiseki(); });
}

// ---- Showing --------------------------------------------------------------

void TFrmBusyuSeiseki::RenewBusyuSeiseki()
{
    // The problem files are read once per renewal, not at every level chosen.
    FShownDataKanzi = FDataKanzi ? FDataKanzi() : QSet<QString>();
    CountAndShow();
}

TCellLook TFrmBusyuSeiseki::Look() const
{
    // Built anew for each use, so a changed zone or pass line takes effect at the next refill,
    // sort or export without being stored here.
    return TCellLook{FZone, Settings.GokakuLine};
}

void TFrmBusyuSeiseki::CountAndShow()
{
    // Static objects of the type the callbacks refer to: both branches of the conditionals below
    // are then references, and a long history is not copied just to be counted.
    static const THistoryAnswers noAnswers;
    static const THistorySummary noSummary;
    TBusyuSeiseki s = MakeBusyuSeiseki(FAnswers ? FAnswers() : noAnswers, FShownDataKanzi,
                                       CobLevel->currentData().toString(), FSummary ? FSummary() : noSummary);
    // The chart has to pick its bars before the rows are moved into the table below; after the
    // move s.Rows can no longer be relied on.
    ImgChart->SetBars(WeakestBusyu(s.Rows, WeakestShown), Settings.GokakuLine);
    const TCellLook look = Look();
    FBusyu.Show(std::move(s.Rows), look);
    FConfusions.Show(std::move(s.Confusions), look);
    FIti.Show(std::move(s.Iti), look);
    LblReviews->setText(LearningText::ReviewsNotCounted.arg(s.Reviews));
    LblReviews->setVisible(s.Reviews > 0);
}

// ---- Commands -------------------------------------------------------------

void TFrmBusyuSeiseki::CobLevelChange()
{
    CountAndShow();
}

void TFrmBusyuSeiseki::ExportTable(const QString& title, const QList<QStringList>& rows)
{
    const QString path = messageBoxes().saveCsvPath(this, SuggestedCsvPath(title, FLearnerName));
    if (path.isEmpty())
        return;
    SaveCsvFile(path, rows);
    TellCsvWritten(path);
}

void TFrmBusyuSeiseki::MnuExportBusyuClick()
{
    // Csv writes the rows the table holds, so the file has the level chosen and the order last
    // clicked.
    ExportTable(LearningText::ExportBusyuTitle, FBusyu.Csv(Look()));
}

void TFrmBusyuSeiseki::MnuExportConfusionClick()
{
    ExportTable(LearningText::ConfusionTitle, FConfusions.Csv(Look()));
}

void TFrmBusyuSeiseki::MnuExportItiClick()
{
    ExportTable(LearningText::ItiTitle, FIti.Csv(Look()));
}

// The whole history may be a million answers: written row by row, with a
// progress bar that can stop it.
void TFrmBusyuSeiseki::MnuExportHistoryClick()
{
    const QString path = messageBoxes().saveCsvPath(this, SuggestedCsvPath(LearningText::ExportHistoryTitle, FLearnerName));
    if (path.isEmpty())
        return;
    static const THistoryAnswers none;
    const THistoryAnswers& answers = FAnswers ? FAnswers() : none;
    QProgressDialog progress(LearningText::ExportProgress, LearningText::BtnStop, 0, int(answers.size()), this);
    // A modal progress dialog handles events inside setValue. That lets the stop button work
    // during the loop, and keeps input from the other windows while the answers are being read by
    // reference.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(ProgressDelayMs);
    // Returning false from the callback asks the writer to stop; the export then counts as not
    // written and no message follows.
    const bool written = SaveHistoryCsv(path, answers, FZone, [&progress](qint64 done, qint64) {
        progress.setValue(int(done));
        return !progress.wasCanceled();
    });
    // Stops the dialog's delay timer as well as hiding it. After an export quicker than the delay
    // it could otherwise still pop up over the message below.
    progress.reset();
    if (written)
        TellCsvWritten(path);
}

void TFrmBusyuSeiseki::BtnCloseClick()
{
    close();
}
