// SPDX-License-Identifier: GPL-3.0-or-later
// The class window's controls: the bar at the top, the three pages and
// their tables, and the export menu.
#include "classroom/ClassCells.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/TFrmClassSeiseki.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "learning/TBusyuChart.h"
#include "learning/TCellTable.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Fixed column widths (NewCellTableView).
const std::vector<int> BusyuWidths{130, 52, 60, 88, 100, 84};
const std::vector<int> KanziWidths{50, 56, 96, 96, 60};
const std::vector<int> NotPractisedWidths{110, 140, 110};
const std::vector<int> ProblemWidths{380, 420};
} // namespace

const std::vector<int> TFrmClassSeiseki::LearnerWidths{90, 100, 80, 40, 52, 40, 60, 60, 60, 60, 60, 60, 160};

void TFrmClassSeiseki::CreateControls()
{
    LblPeriod = new QLabel(ClassText::PeriodLabel, this);
    CobPeriod = new QComboBox(this);
    CobPeriod->addItem(ClassText::PeriodWeek, int(TClassPeriod::Week));
    CobPeriod->addItem(ClassText::PeriodMonth, int(TClassPeriod::Month));
    CobPeriod->addItem(ClassText::PeriodAll, int(TClassPeriod::All));
    CobPeriod->setCurrentIndex(1);
    LblPeriod->setBuddy(CobPeriod);
    ConnectGuarded(CobPeriod, &QComboBox::currentIndexChanged, this, [this] { CobPeriodChange(); });
    BtnRenew = new QPushButton(ClassText::BtnRenew, this);
    ConnectGuarded(BtnRenew, &QPushButton::clicked, this, [this] { RenewClass(); });
    PrbReading = new QProgressBar(this);
    PrbReading->setMinimumWidth(200);
    BtnStop = new QPushButton(ClassText::BtnStop, this);
    ConnectGuarded(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
    BtnExport = new QPushButton(ClassText::BtnExport, this);
    CreateExportMenu();
    BtnPrint = new QPushButton(ClassText::BtnPrint, this);
    ConnectGuarded(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    BtnClose = new QPushButton(ClassText::BtnClose, this);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);

    PgCntClass = new QTabWidget(this);
    PgCntClass->addTab(CreateLearnersPage(), ClassText::TabLearners);
    PgCntClass->addTab(CreateBusyuPage(), ClassText::TabBusyu);
    StGrdProblems = NewCellTableView(FProblemModel, ProblemWidths, this);
    PgCntClass->addTab(StGrdProblems, ClassText::TabProblems.arg(0));
    LblStatus = new QLabel(this);
    LblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(LblPeriod);
    top->addWidget(CobPeriod);
    top->addWidget(BtnRenew);
    top->addWidget(PrbReading);
    top->addWidget(BtnStop);
    top->addStretch();
    top->addWidget(BtnExport);
    top->addWidget(BtnPrint);
    top->addWidget(BtnClose);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(PgCntClass, 1);
    all->addWidget(LblStatus);
}

QWidget* TFrmClassSeiseki::CreateLearnersPage()
{
    auto* page = new QWidget(this);
    StGrdLearners = NewCellTableView(FLearnerModel, LearnerWidths, this);
    StGrdLearners->setSelectionMode(QAbstractItemView::SingleSelection);
    StGrdLearners->setSelectionBehavior(QAbstractItemView::SelectRows);
    StGrdLearners->setWordWrap(false);
    // Counts and days sort the most first, names the least.
    std::vector<Qt::SortOrder> orders(LearnerColumnCount, Qt::DescendingOrder);
    orders[0] = orders[1] = orders[size_t(LearnerColumnCount - 1)] = Qt::AscendingOrder;
    FLearnerModel->SetInitialSortOrders(orders);
    StGrdLearners->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    StGrdLearners->setSortingEnabled(true);
    ConnectGuarded(StGrdLearners, &QTableView::doubleClicked, this, [this] { BtnSeisekiClick(); });
    BtnSeiseki = new QPushButton(ClassText::BtnSeiseki, page);
    BtnBusyuSeiseki = new QPushButton(ClassText::BtnBusyuSeiseki, page);
    BtnLevelMap = new QPushButton(WindowTitle::LevelMap, page);
    BtnResetPassword = new QPushButton(ClassText::BtnResetPassword, page);
    ConnectGuarded(BtnSeiseki, &QPushButton::clicked, this, [this] { BtnSeisekiClick(); });
    ConnectGuarded(BtnBusyuSeiseki, &QPushButton::clicked, this, [this] { BtnBusyuSeisekiClick(); });
    ConnectGuarded(BtnLevelMap, &QPushButton::clicked, this, [this] { BtnLevelMapClick(); });
    ConnectGuarded(BtnResetPassword, &QPushButton::clicked, this, [this] { BtnResetPasswordClick(); });
    LblNotPractised = NewTableHeading(ClassText::NotPractisedTitle, page);
    StGrdNotPractised = NewCellTableView(FNotPractisedModel, NotPractisedWidths, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnSeiseki);
    buttons->addWidget(BtnBusyuSeiseki);
    buttons->addWidget(BtnLevelMap);
    buttons->addWidget(BtnResetPassword);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(StGrdLearners, 3);
    layout->addLayout(buttons);
    layout->addWidget(LblNotPractised);
    layout->addWidget(StGrdNotPractised, 1);
    return page;
}

QWidget* TFrmClassSeiseki::CreateBusyuPage()
{
    auto* page = new QWidget(this);
    FBusyuModel->SetInitialSortOrders({Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder,
                                       Qt::AscendingOrder, Qt::AscendingOrder, Qt::DescendingOrder});
    StGrdBusyu = NewCellTableView(FBusyuModel, BusyuWidths, this);
    StGrdBusyu->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    StGrdBusyu->setSortingEnabled(true);
    ImgChart = new TBusyuChart(FPictures, page);
    LblMissedKanzi = NewTableHeading(ClassText::MissedKanziTitle, page);
    StGrdKanzi = NewCellTableView(FKanziModel, KanziWidths, this);
    auto* right = new QVBoxLayout;
    right->addWidget(ImgChart);
    right->addWidget(LblMissedKanzi);
    right->addWidget(StGrdKanzi, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(StGrdBusyu, 11);
    layout->addLayout(right, 9);
    return page;
}

void TFrmClassSeiseki::CreateExportMenu()
{
    auto* menu = new QMenu(BtnExport);
    auto item = [this, menu](const QString& caption) {
        QAction* a = menu->addAction(caption);
        ConnectGuarded(a, &QAction::triggered, this, [this, a] { Export(a); });
        return a;
    };
    MnuExportLearners = item(ClassText::ExportLearners);
    MnuExportNotPractised = item(ClassText::ExportNotPractised);
    MnuExportClassBusyu = item(ClassText::ExportClassBusyu);
    MnuExportLearnerBusyu = item(ClassText::ExportLearnerBusyu);
    MnuExportMissedKanzi = item(ClassText::ExportMissedKanzi);
    MnuExportProblems = item(ClassText::ExportProblems);
    BtnExport->setMenu(menu);
}
