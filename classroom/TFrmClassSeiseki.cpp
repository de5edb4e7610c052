// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TFrmClassSeiseki.h"
#include "classroom/ClassPrint.h"
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/ClassCells.h"
#include "classroom/LearnerWindows.h"
#include "common/CsvFile.h"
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
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {
constexpr QSize DesignClient(1000, 660);
constexpr int PollMs = 50;
constexpr int WeakestShown = 10;
constexpr int MissedKanziShown = 30;
} // namespace

TFrmClassSeiseki::TFrmClassSeiseki(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FSendToPrinter(SendToPrintSystem),
      FRunResetDialog(RunPasswordResetDialog),
      FNow([] { return QDateTime::currentSecsSinceEpoch(); }),
      FLearnerModel(new TCellTableModel(FPictures, this)),
      FNotPractisedModel(new TCellTableModel(FPictures, this)),
      FBusyuModel(new TCellTableModel(FPictures, this)),
      FKanziModel(new TCellTableModel(FPictures, this)),
      FProblemModel(new TCellTableModel(FPictures, this)),
      FPoll(new QTimer(this)),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(ClassText::Title);
    setFont(Font::Window());
    SetLightLook(this);
    SetFill(this, Colour::clWhite);
    FLearnerModel->SetTitles(LearnerColumnTitles());
    FNotPractisedModel->SetTitles(ClassText::NotPractisedColumns.split(u','));
    FBusyuModel->SetTitles(ColumnTitles(BusyuSeisekiTable()));
    FKanziModel->SetTitles(ClassText::KanziColumns.split(u','));
    FProblemModel->SetTitles(ClassText::ProblemColumns.split(u','));
    connect(FLearnerModel, &TCellTableModel::SortRequested, this, [this](int column, Qt::SortOrder order) {
        Guarded([&] { StGrdLearnersSort(column, order); });
    });
    connect(FBusyuModel, &TCellTableModel::SortRequested, this, [this](int column, Qt::SortOrder order) {
        Guarded([&] { StGrdBusyuSort(column, order); });
    });
    CreateControls();
    FPoll->setInterval(PollMs);
    connect(FPoll, &QTimer::timeout, this, [this] { Guarded([this] { PollReading(); }); });
    AddCloseKeys(this);
    AddWindowKey(this, Shortcut::Renew, [this] { RenewClass(); });
    AddWindowKey(this, Shortcut::Print, [this] { BtnPrintClick(); });
    AddPageKeys(this, PgCntClass);
    AddHelpKey(this);
    resize(DesignClient);
    ShowReading(false);
}

TFrmClassSeiseki::~TFrmClassSeiseki() = default;

void TFrmClassSeiseki::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !Reading() && FClass.Folder.isEmpty())
        Guarded([this] { RenewClass(); });
}

// ---- Reading ------------------------------------------------------------------

void TFrmClassSeiseki::RenewClass()
{
    if (Reading())
        return;
    TClassReadContext context;
    context.Now = FNow();
    context.Zone = FZone;
    context.DataKanzi = FDataKanzi ? FDataKanzi() : QSet<QString>();
    context.SettingsPathOf = [](const QString& userName) { return IniFileToRead(userName); };
    FStopped = false;
    FLoader = std::make_unique<TClassLoader>(Settings.UserPath, std::move(context), FReadThreads);
    if (FLoader->FolderMissing() || FLoader->FolderUnreadable()) {
        const QString text = FLoader->FolderMissing() ? ClassText::NoUserFolder : ClassText::UnreadableUserFolder;
        FLoader.reset();
        ShowWarning(text.arg(QFileInfo(Settings.UserPath).absoluteFilePath()));
        return;
    }
    ShowReading(true);
    FPoll->start();
    PollReading();
}

void TFrmClassSeiseki::PollReading()
{
    if (!FLoader)
        return;
    PrbReading->setMaximum(std::max(1, FLoader->Total()));
    PrbReading->setValue(FLoader->Done());
    LblStatus->setText(ClassText::Reading.arg(FLoader->Done()).arg(FLoader->Total()));
    if (!FLoader->Finished())
        return;
    FPoll->stop();
    const bool stopped = FLoader->Stopped();
    TClassSeiseki cls = FLoader->Take();
    FLoader.reset();
    ShowReading(false);
    if (stopped) { // a part of the class would mislead: what was shown stays
        FStopped = true;
        ShowStatus();
        return;
    }
    FClass = std::move(cls);
    ShowClass();
}

void TFrmClassSeiseki::BtnStopClick()
{
    if (FLoader)
        FLoader->Stop();
}

void TFrmClassSeiseki::ShowReading(bool reading)
{
    PrbReading->setVisible(reading);
    BtnStop->setVisible(reading);
    for (QWidget* w : {static_cast<QWidget*>(BtnRenew), static_cast<QWidget*>(CobPeriod),
                       static_cast<QWidget*>(BtnExport), static_cast<QWidget*>(BtnPrint)})
        w->setEnabled(!reading);
}

// ---- Showing ---------------------------------------------------------------------

TClassPeriod TFrmClassSeiseki::Period() const
{
    return TClassPeriod(CobPeriod->currentData().toInt());
}

void TFrmClassSeiseki::ShowClass()
{
    ShowLearners();
    ShowBusyu();
    ShowProblems();
    ShowStatus();
}

void TFrmClassSeiseki::ShowLearners()
{
    FRows = MakeLearnerRows(FClass, Period(), Settings.GokakuLine);
    if (FSortColumn >= 0)
        SortLearnerRows(FRows, FSortColumn, FSortOrder);
    FLearnerModel->SetRows(LearnerCellRows(FRows, Settings.GokakuLine));
    FNotPractisedModel->SetRows(NotPractisedCellRows(FRows));
}

void TFrmClassSeiseki::ShowBusyu()
{
    TBusyuSeiseki sum = ClassBusyuSeiseki(FClass, Period());
    ImgChart->SetBars(WeakestBusyu(sum.Rows, WeakestShown), Settings.GokakuLine);
    FBusyuRows = std::move(sum.Rows);
    if (FBusyuSortColumn >= 0 && FBusyuSortColumn < int(BusyuSeisekiTable().Columns.size()))
        SortBusyuRows(FBusyuRows, TBusyuColumn(FBusyuSortColumn), FBusyuSortOrder);
    FBusyuModel->SetRows(BusyuCellRows(FBusyuRows, FClass.Zone, Settings.GokakuLine));
    FKanziModel->SetRows(KanziCellRows(MostMissedKanzi(FClass, Period(), MissedKanziShown), Settings.GokakuLine));
}

void TFrmClassSeiseki::ShowProblems()
{
    FProblemModel->SetRows(ProblemCellRows(FClass.Problems));
    PgCntClass->setTabText(2, ClassText::TabProblems.arg(FClass.Problems.size()));
}

void TFrmClassSeiseki::ShowStatus()
{
    const QString folder = QFileInfo(FClass.Folder.isEmpty() ? Settings.UserPath : FClass.Folder).absoluteFilePath();
    QString text = FClass.Problems.empty()
        ? ClassText::Summary.arg(FClass.Learners.size()).arg(folder)
        : ClassText::SummaryProblems.arg(FClass.Learners.size()).arg(FClass.Problems.size()).arg(folder);
    if (FStopped)
        text = ClassText::Stopped;
    LblStatus->setText(text);
}

void TFrmClassSeiseki::CobPeriodChange()
{
    ShowLearners();
    ShowBusyu();
}

void TFrmClassSeiseki::StGrdLearnersSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= LearnerColumnCount)
        return;
    FSortColumn = column;
    FSortOrder = order;
    ShowLearners();
}

// The view asks for its order when sorting is switched on (column -1):
// the rows keep the class's order until a column title is clicked.
void TFrmClassSeiseki::StGrdBusyuSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(BusyuSeisekiTable().Columns.size()))
        return;
    FBusyuSortColumn = column;
    FBusyuSortOrder = order;
    ShowBusyu();
}

// ---- A learner ------------------------------------------------------------------

const TLearner* TFrmClassSeiseki::SelectedLearner() const
{
    const QModelIndexList rows = StGrdLearners->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= int(FRows.size()))
        return nullptr;
    return FRows[size_t(rows.first().row())].Learner;
}

bool TFrmClassSeiseki::NeedLearner(const TLearner*& learner) const
{
    learner = SelectedLearner();
    if (!learner)
        ShowMessage(ClassText::ChooseLearner);
    return learner != nullptr;
}

void TFrmClassSeiseki::BtnSeisekiClick()
{
    const TLearner* learner = nullptr;
    if (!NeedLearner(learner))
        return;
    OpenLearnerSeiseki(this, *learner, FDataKanzi ? FDataKanzi() : QSet<QString>());
}

void TFrmClassSeiseki::BtnBusyuSeisekiClick()
{
    const TLearner* learner = nullptr;
    if (!NeedLearner(learner))
        return;
    ShowLearnerBusyuSeiseki(this, *learner, FDataKanzi ? FDataKanzi() : QSet<QString>());
}

void TFrmClassSeiseki::BtnLevelMapClick()
{
    const TLearner* learner = nullptr;
    if (!NeedLearner(learner))
        return;
    ShowLearnerLevelMap(this, *learner, FNow);
}

void TFrmClassSeiseki::BtnResetPasswordClick()
{
    const TLearner* learner = nullptr;
    if (!NeedLearner(learner))
        return;
    FRunResetDialog(this, *learner, FClass.Folder);
}

// ---- Export and print ---------------------------------------------------------

QString TFrmClassSeiseki::PeriodText() const
{
    return CobPeriod->currentText();
}

QString TFrmClassSeiseki::Today() const
{
    return DayText(FClass.Today.isValid() ? FClass.Today : QDate::currentDate());
}

void TFrmClassSeiseki::Export(QAction* item)
{
    const QString day = (FClass.Today.isValid() ? FClass.Today : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd"));
    QString name;
    QList<QStringList> rows;
    if (item == MnuExportLearners) {
        name = ClassText::ExportLearnersFile;
        rows = LearnerCsvRows(FRows);
    } else if (item == MnuExportNotPractised) {
        name = ClassText::ExportNotPractisedFile;
        rows = NotPractisedCsvRows(NotPractised(FRows));
    } else if (item == MnuExportClassBusyu) {
        name = ClassText::ExportClassBusyuFile;
        rows = BusyuCsvRows(FBusyuRows, FClass.Zone);
    } else if (item == MnuExportLearnerBusyu) {
        name = ClassText::ExportLearnerBusyuFile;
        rows = LearnerBusyuCsvRows(FClass, Period());
    } else if (item == MnuExportMissedKanzi) {
        name = ClassText::ExportMissedKanziFile;
        rows = MissedKanziCsvRows(MostMissedKanzi(FClass, Period(), int(FClass.Learners.size()) * 10000));
    } else {
        name = ClassText::ExportProblemsFile;
        rows = ProblemCsvRows(FClass.Problems);
    }
    const QString path = messageBoxes().saveCsvPath(this, SuggestedCsvPath(name.arg(day)));
    if (!path.isEmpty())
        SaveCsvFile(path, rows);
}

void TFrmClassSeiseki::BtnPrintClick()
{
    if (Reading() || !messageBoxes().runPrintDialog(*FPrinter, this))
        return;
    PrintJobOptions options;
    options.copies = std::max(1, FPrinter->copyCount());
    options.collate = FPrinter->collateCopies();
    if (FPrinter->printRange() == QPrinter::PageRange) {
        options.fromPage = FPrinter->fromPage();
        options.toPage = FPrinter->toPage();
    }
    FPrinter->setCopyCount(1);

    TClassPrintTable table;
    for (int i = 0; i < LearnerColumnCount; ++i)
        table.Titles.append(LearnerColumnKind(i) == TLearnerColumn::Level ? ClassLevelCaption(LearnerColumnLevel(i))
                                                                          : LearnerColumnTitles().at(i));
    table.Rows = LearnerCellRows(FRows, Settings.GokakuLine);
    table.ScreenWidths = LearnerWidths;
    SeisekiPrintSource source;
    source.windowFont = font();
    source.screenDpiX = logicalDpiX();
    source.screenDpiY = logicalDpiY();
    source.gokakuLine = Settings.GokakuLine;
    const QString title = ClassText::PrintTitle.arg(PeriodText(), Today());
    FLastPrint = RunSpooledPrintJob(this, *FPrinter, FSendToPrinter, 500,
                                    [&](QPagedPaintDevice& device, const PrintProgress& progress) {
                                        return PrintClassTableJob(device, table, title, source, options, progress);
                                    });
    if (!FLastPrint.refusal.isEmpty())
        ShowWarning(FLastPrint.refusal);
}
