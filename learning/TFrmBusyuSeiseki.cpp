// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TFrmBusyuSeiseki.h"
#include "common/CsvFile.h"
#include "common/Drill.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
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
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr QSize DesignClient(1040, 700);
// Fixed column widths: fitting them to the contents would read every row
// (and its picture).
constexpr int BusyuColumnWidths[] = {130, 52, 60, 88, 100, 84};
constexpr int ConfusionColumnWidths[] = {150, 150, 60};
constexpr int ItiColumnWidths[] = {130, 60, 96, 110};
constexpr int WeakestShown = 10;
constexpr int TableRowHeight = 28;

TCell Number(int n)
{
    return TCell{QString::number(n), 0, Qt::AlignRight, QColor()};
}

// A share in percent, coloured by the pass rule as the rates of the results
// table.
TCell Rate(int part, int whole)
{
    const QColor colour = IsGokaku(part, whole, Settings.GokakuLine) ? Colour::clGreen : Colour::clOrangeRed;
    return TCell{LearningText::Percent.arg(PercentOf(part, whole)), 0, Qt::AlignRight, colour};
}

// A radical as its picture and first name (its number when it has none).
TCell Busyu(int busyu, const QString& name)
{
    return TCell{name.isEmpty() ? QString::number(busyu) : name, busyu, Qt::AlignLeft, QColor()};
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Font::Pixel(15));
    return label;
}
}

TFrmBusyuSeiseki::TFrmBusyuSeiseki(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FRunSaveDialog(RunSaveCsvDialog),
      FBusyuModel(new TCellTableModel(FPictures, this)),
      FConfusionModel(new TCellTableModel(FPictures, this)),
      FItiModel(new TCellTableModel(FPictures, this))
{
    setWindowTitle(WindowTitle::BusyuSeiseki);
    setFont(Font::Window());
    SetLightLook(this);
    SetFill(this, Colour::clWhite);
    FBusyuModel->SetTitles(LearningText::BusyuColumns.split(u','));
    FConfusionModel->SetTitles(LearningText::ConfusionColumns.split(u','));
    FItiModel->SetTitles(LearningText::ItiColumns.split(u','));
    FBusyuModel->OnSort = [this](int column, Qt::SortOrder order) {
        Guarded([&] { StGrdBusyuSort(column, order); });
    };
    CreateControls();
    // Closed as other windows are: Ctrl+W, and Esc as a window with a
    // 閉じる button; F1 opens the help.
    AddWindowKey(this, Shortcut::CloseWindow, [this] { close(); });
    AddWindowKey(this, QKeyCombination(Qt::Key_Escape), [this] { close(); });
    AddHelpKey(this);
    resize(DesignClient);
}

TFrmBusyuSeiseki::~TFrmBusyuSeiseki() = default;

template <size_t N>
QTableView* TFrmBusyuSeiseki::CreateTable(TCellTableModel* model, const int (&widths)[N])
{
    auto* table = new QTableView(this);
    table->setModel(model);
    for (size_t c = 0; c < N; ++c)
        table->setColumnWidth(int(c), widths[c]);
    table->setIconSize(QSize(FPictures.Size(), FPictures.Size()));
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(TableRowHeight);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    SetTableLook(table);
    return table;
}

void TFrmBusyuSeiseki::CreateControls()
{
    LblLevel = new QLabel(LearningText::LevelLabel, this);
    CobLevel = new QComboBox(this);
    CobLevel->addItem(LearningText::AllLevels, QString());
    for (const TLevel& level : Levels())
        CobLevel->addItem(level.Caption, level.Code);
    ConnectGuarded(CobLevel, &QComboBox::currentIndexChanged, this, [this] { CobLevelChange(); });

    BtnExport = new QPushButton(LearningText::BtnExport, this);
    auto* exportMenu = new QMenu(BtnExport);
    MnuExportBusyu = exportMenu->addAction(LearningText::ExportBusyu);
    MnuExportHistory = exportMenu->addAction(LearningText::ExportHistory);
    BtnExport->setMenu(exportMenu);
    ConnectGuarded(MnuExportBusyu, &QAction::triggered, this, [this] { MnuExportBusyuClick(); });
    ConnectGuarded(MnuExportHistory, &QAction::triggered, this, [this] { MnuExportHistoryClick(); });
    BtnClose = new QPushButton(LearningText::BtnClose, this);
    ConnectGuarded(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });

    // Counts and dates sort the most first, radicals and rates the least.
    FBusyuModel->SetInitialSortOrders({Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder,
                                       Qt::AscendingOrder, Qt::AscendingOrder, Qt::DescendingOrder});
    StGrdBusyu = CreateTable(FBusyuModel, BusyuColumnWidths);
    // The rows stay in radical order until a column title is clicked.
    StGrdBusyu->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    StGrdBusyu->setSortingEnabled(true);
    ImgChart = new TBusyuChart(FPictures, this);
    LblConfusion = Heading(LearningText::ConfusionTitle, this);
    StGrdConfusion = CreateTable(FConfusionModel, ConfusionColumnWidths);
    LblIti = Heading(LearningText::ItiTitle, this);
    StGrdIti = CreateTable(FItiModel, ItiColumnWidths);

    auto* top = new QHBoxLayout;
    top->addWidget(LblLevel);
    top->addWidget(CobLevel);
    top->addStretch();
    top->addWidget(BtnExport);
    top->addWidget(BtnClose);
    auto* right = new QVBoxLayout;
    right->addWidget(ImgChart);
    right->addWidget(LblConfusion);
    right->addWidget(StGrdConfusion, 1);
    right->addWidget(LblIti);
    right->addWidget(StGrdIti, 1);
    auto* body = new QHBoxLayout;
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

void TFrmBusyuSeiseki::CountAndShow()
{
    static const THistoryAnswers none;
    const THistoryAnswers& answers = FAnswers ? FAnswers() : none;
    TBusyuSeiseki s = MakeBusyuSeiseki(answers, FShownDataKanzi, CobLevel->currentData().toString());
    ImgChart->SetBars(WeakestBusyu(s.Rows, WeakestShown), Settings.GokakuLine);
    FRows = std::move(s.Rows);
    if (FSortColumn >= 0)
        SortBusyuRows(FRows, TBusyuColumn(FSortColumn), FSortOrder);
    ShowBusyuRows();
    ShowConfusions(s.Confusions);
    ShowIti(s.Iti);
}

void TFrmBusyuSeiseki::ShowBusyuRows()
{
    std::vector<TCellRow> cells;
    cells.reserve(FRows.size());
    for (const TBusyuRow& r : FRows) {
        const TSeisekiCounts& c = r.Counts;
        cells.push_back({Busyu(r.Busyu, r.Name), Number(c.Asked), Rate(c.AllRight, c.Asked),
                         Rate(c.BusyuRight, c.Asked), Rate(c.NameRight, c.Asked),
                         TCell{DateText(c.LastAsked, FZone), 0, Qt::AlignLeft, QColor()}});
    }
    FBusyuModel->SetRows(std::move(cells));
}

void TFrmBusyuSeiseki::ShowConfusions(const std::vector<TConfusion>& confusions)
{
    std::vector<TCellRow> cells;
    for (const TConfusion& c : confusions)
        cells.push_back({Busyu(c.Picked, c.PickedName), Busyu(c.Seikai, c.SeikaiName),
                         TCell{LearningText::Times.arg(c.Count), 0, Qt::AlignRight, QColor()}});
    FConfusionModel->SetRows(std::move(cells));
}

void TFrmBusyuSeiseki::ShowIti(const std::vector<TItiRow>& iti)
{
    std::vector<TCellRow> cells;
    for (const TItiRow& r : iti)
        cells.push_back({TCell{r.Word, 0, Qt::AlignLeft, QColor()}, Number(r.Counts.Asked),
                         Rate(r.Counts.BusyuRight, r.Counts.Asked), Rate(r.Counts.NameRight, r.Counts.Asked)});
    FItiModel->SetRows(std::move(cells));
}

// ---- Commands -------------------------------------------------------------

void TFrmBusyuSeiseki::CobLevelChange()
{
    CountAndShow();
}

void TFrmBusyuSeiseki::StGrdBusyuSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= BusyuColumnCount)
        return;
    FSortColumn = column;
    FSortOrder = order;
    SortBusyuRows(FRows, TBusyuColumn(column), order);
    ShowBusyuRows();
}

QString TFrmBusyuSeiseki::AskSavePath(const QString& fileName)
{
    return FRunSaveDialog(this, SuggestedCsvPath(fileName));
}

void TFrmBusyuSeiseki::MnuExportBusyuClick()
{
    const QString path = AskSavePath(LearningText::ExportBusyuFile);
    if (!path.isEmpty())
        SaveCsvFile(path, BusyuCsvRows(FRows, FZone));
}

void TFrmBusyuSeiseki::MnuExportHistoryClick()
{
    const QString path = AskSavePath(LearningText::ExportHistoryFile);
    static const THistoryAnswers none;
    if (!path.isEmpty())
        SaveCsvFile(path, HistoryCsvRows(FAnswers ? FAnswers() : none, FZone));
}

void TFrmBusyuSeiseki::BtnCloseClick()
{
    close();
}
