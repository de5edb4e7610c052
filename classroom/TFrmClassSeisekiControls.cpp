// SPDX-License-Identifier: GPL-3.0-or-later
// The class window's controls: the bar at the top, the pages and their
// tables, and the export and print menus.
#include "classroom/ClassroomTexts.h"
#include "classroom/TFrmClassSeiseki.h"
#include "common/Drill.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "learning/LearningTexts.h"
#include "learning/TBusyuChart.h"
#include "learning/TCellTable.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

// A view of a column table at its columns' widths; one whose titles sort
// asks for its first order at the first click, and keeps the class's order
// until a title is clicked.
template <typename Row>
QTableView* TFrmClassSeiseki::CreateTable(TShownTable<Row>& table, TCellTableModel* model, bool sortable)
{
    std::vector<int> widths;
    for (const auto& column : table.Table().Columns)
        widths.push_back(column.Width);
    auto* view = NewCellTableView(model, widths, this);
    if (!sortable)
        return view;
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    connect(model, &TCellTableModel::SortRequested, this, [this, &table](int column, Qt::SortOrder order) {
        Guarded([&] { table.Sort(column, order, Look()); });
    });
    return view;
}

void TFrmClassSeiseki::CreateControls()
{
    LblPeriod = new QLabel(ClassText::PeriodLabel, this);
    CobPeriod = new QComboBox(this);
    CobPeriod->addItem(ClassText::PeriodWeek, int(TClassPeriod::Week));
    CobPeriod->addItem(ClassText::PeriodMonth, int(TClassPeriod::Month));
    CobPeriod->addItem(ClassText::PeriodTerm, int(TClassPeriod::Term));
    CobPeriod->addItem(ClassText::PeriodAll, int(TClassPeriod::All));
    CobPeriod->setCurrentIndex(1);
    LblPeriod->setBuddy(CobPeriod);
    // A term starts out as the last 30 days, to be moved from there.
    const QDate today = QDate::currentDate();
    DteFrom = new QDateEdit(today.addDays(-29), this);
    LblTermTo = new QLabel(ClassText::TermTo, this);
    DteTo = new QDateEdit(today, this);
    for (QDateEdit* edit : {DteFrom, DteTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->hide();
        ConnectGuarded(edit, &QDateEdit::dateChanged, this, [this] { ChoiceChange(); });
    }
    DteFrom->setAccessibleName(ClassText::TermFromName);
    DteTo->setAccessibleName(ClassText::TermToName);
    LblTermTo->hide();
    LblLevel = new QLabel(LearningText::LevelLabel, this);
    CobLevel = new QComboBox(this);
    CobLevel->addItem(LearningText::AllLevels, -1);
    for (int i = 0; i < ClassLevelCount; ++i)
        CobLevel->addItem(ClassLevelCaption(i), i);
    LblLevel->setBuddy(CobLevel);
    ConnectGuarded(CobPeriod, &QComboBox::currentIndexChanged, this, [this] { ChoiceChange(); });
    ConnectGuarded(CobLevel, &QComboBox::currentIndexChanged, this, [this] { ChoiceChange(); });
    BtnRenew = new QPushButton(ClassText::BtnRenew, this);
    ConnectGuarded(BtnRenew, &QPushButton::clicked, this, [this] { RenewClass(); });
    PrbReading = new QProgressBar(this);
    PrbReading->setMinimumWidth(160);
    BtnStop = new QPushButton(ClassText::BtnStop, this);
    ConnectGuarded(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
    BtnExport = new QPushButton(ClassText::BtnExport, this);
    CreateExportMenu();
    BtnPrint = new QPushButton(ClassText::BtnPrint, this);
    CreatePrintMenu();
    BtnClose = new QPushButton(ClassText::BtnClose, this);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);

    PgCntClass = new QTabWidget(this);
    PgCntClass->addTab(CreateLearnersPage(), ClassText::TabLearners);
    PgCntClass->addTab(CreateBusyuPage(), ClassText::TabBusyu);
    PgCntClass->addTab(CreateKadaiPage(), ClassText::TabKadai);
    StGrdProblems = CreateTable(FProblems, FProblemModel, false);
    PgCntClass->addTab(StGrdProblems, ClassText::TabProblems.arg(0));
    LblStatus = new QLabel(this);
    LblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(LblPeriod);
    top->addWidget(CobPeriod);
    top->addWidget(DteFrom);
    top->addWidget(LblTermTo);
    top->addWidget(DteTo);
    top->addSpacing(8);
    top->addWidget(LblLevel);
    top->addWidget(CobLevel);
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
    StGrdLearners = CreateTable(FLearners, FLearnerModel, true);
    StGrdLearners->setSelectionMode(QAbstractItemView::SingleSelection);
    StGrdLearners->setSelectionBehavior(QAbstractItemView::SelectRows);
    StGrdLearners->setWordWrap(false);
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
    StGrdNotPractised = CreateTable(FNotPractised, FNotPractisedModel, false);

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
    StGrdBusyu = CreateTable(FBusyu, FBusyuModel, true);
    ImgChart = new TBusyuChart(FPictures, page);
    LblChartNote = new QLabel(ClassText::ChartNote.arg(ClassWeakMinAnswers), page);
    LblMissedKanzi = NewTableHeading(ClassText::MissedKanziTitle, page);
    StGrdKanzi = CreateTable(FKanzi, FKanziModel, false);
    auto* right = new QVBoxLayout;
    right->addWidget(ImgChart);
    right->addWidget(LblChartNote);
    right->addWidget(LblMissedKanzi);
    right->addWidget(StGrdKanzi, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(StGrdBusyu, 11);
    layout->addLayout(right, 9);
    return page;
}

namespace {

// A menu for the button; each of its items tells `chosen` that it was chosen.
std::function<QAction*(const QString&)> buttonMenu(QPushButton* button, QWidget* owner,
                                                   std::function<void(QAction*)> chosen)
{
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    return [menu, owner, chosen = std::move(chosen)](const QString& caption) {
        QAction* a = menu->addAction(caption);
        ConnectGuarded(a, &QAction::triggered, owner, [chosen, a] { chosen(a); });
        return a;
    };
}

} // namespace

QWidget* TFrmClassSeiseki::CreateKadaiPage()
{
    auto* page = new QWidget(this);
    StGrdKadai = CreateTable(FKadai, FKadaiModel, false);
    StGrdKadai->setSelectionMode(QAbstractItemView::SingleSelection);
    StGrdKadai->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(StGrdKadai->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Guarded([this] { ShowKadaiLearners(); }); });
    BtnKadaiNew = new QPushButton(ClassText::BtnKadaiNew, page);
    BtnKadaiRemove = new QPushButton(ClassText::BtnKadaiRemove, page);
    ConnectGuarded(BtnKadaiNew, &QPushButton::clicked, this, [this] { BtnKadaiNewClick(); });
    ConnectGuarded(BtnKadaiRemove, &QPushButton::clicked, this, [this] { BtnKadaiRemoveClick(); });
    LblKadaiLearners = NewTableHeading(ClassText::KadaiLearnersTitle, page);
    StGrdKadaiLearners = CreateTable(FKadaiLearners, FKadaiLearnerModel, true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnKadaiNew);
    buttons->addWidget(BtnKadaiRemove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(StGrdKadai, 2);
    layout->addLayout(buttons);
    layout->addWidget(LblKadaiLearners);
    layout->addWidget(StGrdKadaiLearners, 3);
    return page;
}

void TFrmClassSeiseki::CreateExportMenu()
{
    const auto item = buttonMenu(BtnExport, this, [this](QAction* a) { Export(a); });
    MnuExportLearners = item(ClassText::ExportLearners);
    MnuExportNotPractised = item(ClassText::ExportNotPractised);
    MnuExportClassBusyu = item(ClassText::ExportClassBusyu);
    MnuExportLearnerBusyu = item(ClassText::ExportLearnerBusyu);
    MnuExportMissedKanzi = item(ClassText::ExportMissedKanzi);
    MnuExportProblems = item(ClassText::ExportProblems);
    MnuExportKadai = item(ClassText::ExportKadai);
}

void TFrmClassSeiseki::CreatePrintMenu()
{
    const auto item = buttonMenu(BtnPrint, this, [this](QAction* a) { Print(a); });
    MnuPrintLearners = item(ClassText::PrintLearnersItem);
    MnuPrintNotPractised = item(ClassText::PrintNotPractisedItem);
    MnuPrintBusyu = item(ClassText::PrintBusyuItem);
    MnuPrintMissedKanzi = item(ClassText::PrintMissedKanziItem);
    MnuPrintKadai = item(ClassText::PrintKadaiItem);
}
