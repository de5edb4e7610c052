// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TFrmClassSeiseki.h"
#include "classroom/ClassPrint.h"
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/LearnerWindows.h"
#include "classroom/ClassReading.h"
#include "classroom/TFrmKadai.h"
#include "learning/LearnerFiles.h"
#include "quiz/MondaiSet.h"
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
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <limits>

namespace {
constexpr QSize DesignClient(1000, 660);
constexpr int PollMs = 50;
constexpr int WeakestShown = 10;
constexpr int MissedKanziShown = 30;
} // namespace

TFrmClassSeiseki::TFrmClassSeiseki(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FSendToPrinter(SendToPrintSystem),
      FLevelRows([](int tag) {
          TSettings ownLevel = Settings;
          ownLevel.CheckUnderLevel = false;
          return MondaiRows(MakeMondaiText(tag, ownLevel));
      }),
      FRunResetDialog(RunPasswordResetDialog),
      FNow([] { return QDateTime::currentSecsSinceEpoch(); }),
      FLearnerModel(new TCellTableModel(FPictures, this)),
      FNotPractisedModel(new TCellTableModel(FPictures, this)),
      FBusyuModel(new TCellTableModel(FPictures, this)),
      FKanziModel(new TCellTableModel(FPictures, this)),
      FProblemModel(new TCellTableModel(FPictures, this)),
      FKadaiModel(new TCellTableModel(FPictures, this)),
      FKadaiLearnerModel(new TCellTableModel(FPictures, this)),
      FLearners(LearnerTable(), FLearnerModel),
      FNotPractised(NotPractisedTable(), FNotPractisedModel),
      FBusyu(BusyuSeisekiTable(), FBusyuModel),
      FKanzi(MissedKanziTable(), FKanziModel),
      FProblems(ProblemTable(), FProblemModel),
      FKadai(KadaiTable(), FKadaiModel),
      FKadaiLearners(KadaiLearnerTable(), FKadaiLearnerModel),
      FPoll(new QTimer(this)),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(ClassText::Title);
    setFont(Font::Window());
    SetLightLook(this);
    SetFill(this, Colour::clWhite);
    CreateControls();
    FPoll->setInterval(PollMs);
    connect(FPoll, &QTimer::timeout, this, [this] { Guarded([this] { PollReading(); }); });
    AddCloseKeys(this);
    AddWindowKey(this, Shortcut::Renew, [this] { RenewClass(); });
    AddWindowKey(this, Shortcut::Print, [this] { PrintShownPage(); });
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
    for (QWidget* w : std::initializer_list<QWidget*>{BtnRenew, CobPeriod, DteFrom, DteTo, CobLevel, BtnExport, BtnPrint})
        w->setEnabled(!reading);
}

// ---- Showing ---------------------------------------------------------------------

TClassPeriod TFrmClassSeiseki::Period() const
{
    return TClassPeriod(CobPeriod->currentData().toInt());
}

TClassChoice TFrmClassSeiseki::Choice() const
{
    const QDate today = FClass.Today.isValid() ? FClass.Today : QDateTime::fromSecsSinceEpoch(FNow(), FZone).date();
    return MakeClassChoice(Period(), today, DteFrom->date(), DteTo->date(), CobLevel->currentData().toInt());
}

TCellLook TFrmClassSeiseki::Look() const
{
    return TCellLook{FClass.Zone, Settings.GokakuLine};
}

void TFrmClassSeiseki::ShowClass()
{
    ShowChoice();
    ShowKadai();
    ShowProblems();
    ShowStatus();
}

void TFrmClassSeiseki::ShowChoice()
{
    const TClassChoice choice = Choice();
    const TCellLook look = Look();
    FCounts = CountClass(FClass, choice);
    std::vector<TLearnerRow> rows = MakeLearnerRows(FClass, FCounts, choice, Settings.GokakuLine);
    FNotPractised.Show(NotPractised(rows), look);
    FLearners.Show(std::move(rows), look);
    TBusyuSeiseki sum = ClassBusyuSeiseki(FCounts);
    ImgChart->SetBars(WeakestBusyu(sum.Rows, WeakestShown, ClassWeakMinAnswers), Settings.GokakuLine);
    FBusyu.Show(std::move(sum.Rows), look);
    FKanzi.Show(MostMissedKanzi(FClass, FCounts, MissedKanziShown), look);
}

void TFrmClassSeiseki::ShowProblems()
{
    FProblems.Show(FClass.Problems, Look());
    PgCntClass->setTabText(PgCntClass->indexOf(StGrdProblems), ClassText::TabProblems.arg(FClass.Problems.size()));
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

void TFrmClassSeiseki::ChoiceChange()
{
    const bool term = Period() == TClassPeriod::Term;
    DteFrom->setVisible(term);
    LblTermTo->setVisible(term);
    DteTo->setVisible(term);
    ShowChoice();
}

// ---- Assignments ------------------------------------------------------------------

void TFrmClassSeiseki::ShowKadai()
{
    const std::optional<TKadai> selected = SelectedKadai();
    FKadai.Show(MakeKadaiRows(FClass), Look());
    int row = FKadai.Rows().empty() ? -1 : 0;
    for (size_t i = 0; selected && i < FKadai.Rows().size(); ++i)
        if (FKadai.Rows()[i].Kadai.Number == selected->Number)
            row = int(i);
    if (row >= 0)
        StGrdKadai->selectRow(row);
    BtnKadaiRemove->setEnabled(row >= 0);
    ShowKadaiLearners();
}

void TFrmClassSeiseki::ShowKadaiLearners()
{
    const std::optional<TKadai> kadai = SelectedKadai();
    FKadaiLearners.Show(kadai ? MakeKadaiLearnerRows(FClass, *kadai) : std::vector<TKadaiLearnerRow>(), Look());
    LblKadaiLearners->setText(kadai ? ClassText::KadaiLearnersOf.arg(KadaiText(*kadai, TKadaiDone{}).section(u'　', 0, 0))
                                    : ClassText::KadaiLearnersTitle);
}

std::optional<TKadai> TFrmClassSeiseki::SelectedKadai() const
{
    const QModelIndexList rows = StGrdKadai->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= int(FKadai.Rows().size()))
        return std::nullopt;
    return FKadai.Rows()[size_t(rows.first().row())].Kadai;
}

void TFrmClassSeiseki::RenewKadai()
{
    std::erase_if(FClass.Problems, [](const TFileProblem& p) { return p.FileName == KadaiFileName; });
    ReadClassKadai(FClass);
    ShowKadai();
    ShowProblems();
    ShowStatus();
}

void TFrmClassSeiseki::BtnKadaiNewClick()
{
    if (Reading() || FClass.Folder.isEmpty())
        return;
    TFrmKadai dialog(FClass.Today.isValid() ? FClass.Today : QDate::currentDate(), this);
    dialog.FLevelRows = FLevelRows;
    const QString folder = FClass.Folder;
    dialog.FGiveKadai = [folder](const TKadai& kadai) {
        ChangeKadaiFile(folder, [&kadai](TKadaiList& list) { AddKadai(list, kadai); });
    };
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() == QDialog::Accepted)
        RenewKadai();
}

void TFrmClassSeiseki::BtnKadaiRemoveClick()
{
    const std::optional<TKadai> kadai = SelectedKadai();
    if (!kadai) {
        ShowMessage(ClassText::ChooseKadai);
        return;
    }
    if (AskConfirmation(ClassText::AskRemoveKadai.arg(KadaiText(*kadai, TKadaiDone{}))) != MsgAnswer::Yes)
        return;
    try {
        ChangeKadaiFile(FClass.Folder, [number = kadai->Number](TKadaiList& list) { RemoveKadai(list, number); });
    } catch (...) {
        RenewKadai(); // what the file holds now, whatever the failure left
        throw;
    }
    RenewKadai();
}

// ---- A learner ------------------------------------------------------------------

const TLearner* TFrmClassSeiseki::SelectedLearner() const
{
    const QModelIndexList rows = StGrdLearners->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= int(LearnerRows().size()))
        return nullptr;
    return LearnerRows()[size_t(rows.first().row())].Learner;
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

QString TFrmClassSeiseki::Today() const
{
    return DayText(FClass.Today.isValid() ? FClass.Today : QDate::currentDate());
}

void TFrmClassSeiseki::Export(QAction* item)
{
    const QString day = (FClass.Today.isValid() ? FClass.Today : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd"));
    const TClassChoice choice = Choice();
    const TCellLook look = Look();
    QString name;
    QList<QStringList> rows;
    if (item == MnuExportLearners) {
        name = ClassText::ExportLearnersFile;
        rows = ClassCsvRows(LearnerTable(), FLearners.Rows(), choice, look);
    } else if (item == MnuExportNotPractised) {
        name = ClassText::ExportNotPractisedFile;
        rows = ClassCsvRows(NotPractisedTable(), FNotPractised.Rows(), choice, look);
    } else if (item == MnuExportClassBusyu) {
        name = ClassText::ExportClassBusyuFile;
        rows = ClassCsvRows(BusyuSeisekiTable(), FBusyu.Rows(), choice, look);
    } else if (item == MnuExportLearnerBusyu) {
        name = ClassText::ExportLearnerBusyuFile;
        rows = LearnerBusyuCsvRows(FClass, FCounts, choice);
    } else if (item == MnuExportMissedKanzi) {
        name = ClassText::ExportMissedKanziFile;
        rows = ClassCsvRows(MissedKanziTable(), MostMissedKanzi(FClass, FCounts, std::numeric_limits<int>::max()),
                            choice, look);
    } else if (item == MnuExportKadai) {
        const std::optional<TKadai> kadai = SelectedKadai();
        if (!kadai) {
            ShowMessage(ClassText::ChooseKadai);
            return;
        }
        name = ClassText::ExportKadaiFile;
        rows = QList<QStringList>{{ClassText::TabKadai, KadaiText(*kadai, TKadaiDone{}).section(u'　', 0, 0),
                                   ClassText::KadaiColumns.section(u',', 3, 3), DayText(kadai->Due)}}
            + CsvRows(KadaiLearnerTable(), FKadaiLearners.Rows(), look);
    } else {
        name = ClassText::ExportProblemsFile;
        rows = CsvRows(ProblemTable(), FClass.Problems, look);
    }
    const QString path = messageBoxes().saveCsvPath(this, SuggestedCsvPath(name.arg(day)));
    if (!path.isEmpty())
        SaveCsvFile(path, rows);
}

void TFrmClassSeiseki::Print(QAction* item)
{
    if (item == MnuPrintLearners)
        PrintTable(FLearners, ClassText::Title, ClassText::PrintLevelNote);
    else if (item == MnuPrintNotPractised)
        PrintTable(FNotPractised, ClassText::NotPractisedTitle);
    else if (item == MnuPrintBusyu)
        PrintTable(FBusyu, ClassText::TabBusyu);
    else if (item == MnuPrintKadai)
        PrintKadai();
    else
        PrintTable(FKanzi, ClassText::MissedKanziTitle);
}

void TFrmClassSeiseki::PrintShownPage()
{
    const QWidget* page = PgCntClass->currentWidget();
    if (page == StGrdProblems)
        return;
    if (page && page->isAncestorOf(StGrdKadai))
        Print(MnuPrintKadai);
    else
        Print(page && page->isAncestorOf(StGrdBusyu) ? MnuPrintBusyu : MnuPrintLearners);
}

// The chosen assignment's learners, the assignment in the title (not the
// days and level the other pages count).
void TFrmClassSeiseki::PrintKadai()
{
    const std::optional<TKadai> kadai = SelectedKadai();
    if (!kadai) {
        ShowMessage(ClassText::ChooseKadai);
        return;
    }
    PrintPaper(ClassPrintTable(KadaiLearnerTable(), FKadaiLearners.Rows(), Look()),
               ClassText::PrintKadaiTitle.arg(KadaiText(*kadai, TKadaiDone{}).section(u'　', 0, 0), DayText(kadai->Due),
                                              Today()));
}

template <typename Row>
void TFrmClassSeiseki::PrintTable(const TShownTable<Row>& table, const QString& name, const QString& note)
{
    PrintPaper(ClassPrintTable(table.Table(), table.Rows(), Look()),
               ClassText::PrintTitle.arg(name, ChoiceText(Choice()), Today(), note));
}

void TFrmClassSeiseki::PrintPaper(const TClassPrintTable& paper, const QString& title)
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
    SeisekiPrintSource source;
    source.windowFont = font();
    source.screenDpiX = logicalDpiX();
    source.screenDpiY = logicalDpiY();
    source.gokakuLine = Settings.GokakuLine;
    FLastPrint = RunSpooledPrintJob(this, *FPrinter, FSendToPrinter, 500,
                                    [&](QPagedPaintDevice& device, const PrintProgress& progress) {
                                        return PrintClassTableJob(device, paper, title, source, options, progress);
                                    });
    if (!FLastPrint.refusal.isEmpty())
        ShowWarning(FLastPrint.refusal);
}
