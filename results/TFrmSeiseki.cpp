// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/TFrmSeiseki.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/BusyCursor.h"
#include "common/CsvFile.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/SaveCsvDialog.h"
#include "common/Shortcuts.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiCsv.h"
#include "results/SeisekiGraphView.h"
#include "results/SeisekiGrid.h"
#include "results/SeisekiPainting.h"
#include "results/SeisekiTexts.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>

namespace {
// The client area at design time; controls keep their distance to the
// edges they are anchored to.
constexpr QSize DesignClient(734, 491);

struct Anchored {
    QRect design;
    bool left, right, bottom; // every control here is anchored to the top
};

QRect Place(const Anchored& a, const QSize& client)
{
    const int dw = client.width() - DesignClient.width();
    const int dh = client.height() - DesignClient.height();
    QRect r = a.design;
    if (a.right && a.left)
        r.setWidth(r.width() + dw);
    else if (a.right)
        r.moveLeft(r.left() + dw);
    if (a.bottom)
        r.setHeight(r.height() + dh);
    return r;
}

const Anchored GridPlace{QRect(4, 37, 430, 450), true, false, true};
const Anchored ScrollPlace{QRect(448, 37, 285, 450), true, true, true};
const Anchored RenewPlace{QRect(536, 7, 72, 25), false, true, false};
const Anchored ClosePlace{QRect(640, 7, 72, 25), false, true, false};

// The learner's records. A user file missing from the user folder is told
// by LoadSeiseki; the learner is then shown where the folder is set.
QString loadSeisekiOrShowFolder(const QString& userName)
{
    LoadSeisekiOutcome outcome{};
    QString text = LoadSeiseki(userName, &outcome);
    if (outcome == LoadSeisekiOutcome::FileMissing)
        OpenSetupDialog(SetupPage::Env);
    return text;
}
}

TFrmSeiseki::TFrmSeiseki(QWidget* parent)
    : QMainWindow(parent),
      FLoadSeiseki(loadSeisekiOrShowFolder),
      FDeleteSeiseki(DeleteSeiseki),
      FSendToPrinter(SendToPrintSystem),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setFont(Font::Window());
    SetLightLook(this);
    SetColours(this, SeisekiColor::clWindowText, SeisekiColor::clWhite);
    CreateControls();
    CreateMenu();
    SetAccessibleTexts();
    SetShortcuts();
    resize(DesignClient.width(), DesignClient.height() + menuBar()->sizeHint().height());
}

TFrmSeiseki::~TFrmSeiseki()
{
    // The focus moves while the controls are taken down, after this part of
    // the window is gone: the shortcut must not follow it any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TFrmSeiseki::CreateControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);

    LblSeiseki = new QLabel(client);
    LblSeiseki->setFont(Font::Pixel(15));
    LblSeiseki->setGeometry(16, 12, 75, 15);

    StGrdSeiseki = new TSeisekiGrid(client);
    StGrdSeiseki->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& r) {
        StGrdSeisekiDrawCell(p, col, row, r);
    };

    ScrSeiseki = new QScrollArea(client);
    ScrSeiseki->setBackgroundRole(QPalette::Window);
    ImgGraph = new TSeisekiGraphView;
    ScrSeiseki->setWidget(ImgGraph);
    ScrSeiseki->setWidgetResizable(false);
    ScrSeiseki->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BtnRenew = new QPushButton(SeisekiText::BtnRenew, client);
    BtnClose = new QPushButton(SeisekiText::BtnClose, client);
    ConnectGuarded(BtnRenew, &QPushButton::clicked, this, [this] { MnuDataRenewClick(); });
    ConnectGuarded(BtnClose, &QPushButton::clicked, this, [this] { MnuFileEndClick(); });
    KeepAnchors();
}

void TFrmSeiseki::CreateMenu()
{
    MnuFile = menuBar()->addMenu(SeisekiText::MnuFile);
    auto item = [this](const QString& caption, void (TFrmSeiseki::*handler)()) {
        QAction* a = MnuFile->addAction(caption);
        ConnectGuarded(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    MnuDataRenew = item(SeisekiText::MnuDataRenew, &TFrmSeiseki::MnuDataRenewClick);
    MnuDataDelete = item(SeisekiText::MnuDataDelete, &TFrmSeiseki::MnuDataDeleteClick);
    MnuFile->addSeparator();
    MnuFileTable = item(SeisekiText::MnuFileTable, &TFrmSeiseki::MnuFileTableClick);
    MnuFileGraph = item(SeisekiText::MnuFileGraph, &TFrmSeiseki::MnuFileGraphClick);
    MnuFilePrinter = item(SeisekiText::MnuFilePrinter, &TFrmSeiseki::MnuFilePrinterClick);
    MnuFile->addSeparator();
    MnuFileBusyuSeiseki = item(MenuText::BusyuSeiseki, &TFrmSeiseki::MnuFileBusyuSeisekiClick);
    MnuFileExport = item(SeisekiText::MnuFileExport, &TFrmSeiseki::MnuFileExportClick);
    MnuFile->addSeparator();
    MnuFileEnd = item(SeisekiText::MnuFileEnd, &TFrmSeiseki::MnuFileEndClick);
}

void TFrmSeiseki::SetAccessibleTexts()
{
    StGrdSeiseki->setAccessibleName(SeisekiText::AccGrid);
    StGrdSeiseki->setAccessibleDescription(SeisekiText::AccGridDescription);
    ScrSeiseki->setAccessibleName(SeisekiText::AccGraph);
    ScrSeiseki->setAccessibleDescription(SeisekiText::AccGraphDescription);
    BtnRenew->setAccessibleDescription(SeisekiText::AccRenewDescription);
}

// Ctrl+P prints the part that has the focus: the graph when it is there,
// else the table; the menu shows the key beside the item it runs.
void TFrmSeiseki::SetShortcuts()
{
    MnuDataRenew->setShortcut(Shortcut::Renew);
    MnuFileEnd->setShortcut(Shortcut::CloseWindow);
    // Esc closes too, as in the other windows with a 閉じる button.
    AddWindowKey(this, QKeyCombination(Qt::Key_Escape), [this] { MnuFileEndClick(); });
    AddHelpKey(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { MovePrintShortcut(); });
    MovePrintShortcut();
}

void TFrmSeiseki::MovePrintShortcut()
{
    const QWidget* focus = QApplication::focusWidget();
    const bool graph = focus && (focus == ScrSeiseki || ScrSeiseki->isAncestorOf(focus));
    MnuFileTable->setShortcut(graph ? QKeySequence() : QKeySequence(Shortcut::Print));
    MnuFileGraph->setShortcut(graph ? QKeySequence(Shortcut::Print) : QKeySequence());
}

void TFrmSeiseki::KeepAnchors()
{
    const QSize client = centralWidget()->size();
    StGrdSeiseki->setGeometry(Place(GridPlace, client));
    ScrSeiseki->setGeometry(Place(ScrollPlace, client));
    BtnRenew->setGeometry(Place(RenewPlace, client));
    BtnClose->setGeometry(Place(ClosePlace, client));
}

bool TFrmSeiseki::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        KeepAnchors();
    return QMainWindow::eventFilter(watched, event);
}

void TFrmSeiseki::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FitOnScreen(this);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

// ---- Loading -----------------------------------------------------------

void TFrmSeiseki::ShowLearner(const TSeisekiOwner& learner)
{
    FLearner = learner;
    MnuDataDelete->setVisible(false);
}

TSeisekiOwner TFrmSeiseki::Owner() const
{
    if (FLearner)
        return *FLearner;
    return TSeisekiOwner{LogonUserName, Settings.FullName, LogonUserName};
}

void TFrmSeiseki::FormShow()
{
    const TSeisekiOwner owner = Owner();
    const QString shownName = ShownUserName(owner.FullName, owner.UserName);
    setWindowTitle(shownName + SeisekiText::NameSuffix);
    LblSeiseki->setText(shownName + SeisekiText::NameSuffix);
    LblSeiseki->adjustSize();
    RenewSeiseki();
}

void TFrmSeiseki::RenewSeiseki()
{
    const TBusyCursor busy;
    const QString text = FLoadSeiseki(Owner().FileUserName);
    const int n = CountSeiseki(text);
    // Each record is cut into fields once, for the table and the graph.
    const QList<QStringList> records = SplitSeisekiRecords(text);
    ShowSeisekiTable(records);
    const QRect plotRect = DrawGraphFrame(n);
    DrawGraphPoints(records, plotRect);
}

void TFrmSeiseki::ShowSeisekiTable(const QList<QStringList>& records)
{
    StGrdSeiseki->setTable(::ShowSeisekiTable(records));
}

QRect TFrmSeiseki::DrawGraphFrame(int n)
{
    const TSeisekiOwner owner = Owner();
    return ImgGraph->DrawGraphFrame(n, ScreenGraphTitle(owner.UserName, owner.FullName), Settings.GokakuLine);
}

void TFrmSeiseki::DrawGraphPoints(const QList<QStringList>& records, const QRect& plotRect)
{
    Q_UNUSED(plotRect); // the view keeps the frame it was given
    GraphPoints points = ReadGraphPoints(records);
    const bool damaged = !points.damagedRecords.isEmpty();
    ImgGraph->DrawGraphPoints(std::move(points));
    if (damaged)
        ShowError(SeisekiText::GraphDamaged);
}

void TFrmSeiseki::ClearGraph()
{
    ImgGraph->ClearGraph();
}

void TFrmSeiseki::StGrdSeisekiDrawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const QString text = StGrdSeiseki->Cells(col, row);
    PaintSeisekiCell(painter, rect, SeisekiCellInset,
                     SeisekiCellRule(StGrdSeiseki->table(), col, row, Settings.GokakuLine), text);
}

// ---- Commands ----------------------------------------------------------

void TFrmSeiseki::MnuDataRenewClick()
{
    RenewSeiseki();
}

// The results go; the answer history stays unless a second question, on
// its own, is answered OK too. Both questions leave everything as it is on
// Enter.
void TFrmSeiseki::MnuDataDeleteClick()
{
    if (FLearner) // a learner's records are only shown
        return;
    if (AskWarning(SeisekiText::AskDelete + u'\n' + SeisekiText::DeleteKeepsHistory, MsgDefault::Second)
        != MsgAnswer::Ok)
        return;
    FDeleteSeiseki(LogonUserName);
    RenewSeiseki();
    ClearGraph();
    if (AskWarning(SeisekiText::AskDeleteHistory, MsgDefault::Second) == MsgAnswer::Ok)
        emit HistoryDeletionRequested();
}

void TFrmSeiseki::MnuFileBusyuSeisekiClick()
{
    emit BusyuSeisekiRequested(this);
}

// Writes the records as the table shows them and says so; a file that
// cannot be written reaches the general error report.
void TFrmSeiseki::MnuFileExportClick()
{
    const QString path = messageBoxes().saveCsvPath(this, SuggestedCsvPath(SeisekiText::ExportTitle, Owner().UserName));
    if (path.isEmpty())
        return;
    SaveCsvFile(path, SeisekiCsvRows(StGrdSeiseki->table()));
    TellCsvWritten(path);
}

void TFrmSeiseki::MnuFileEndClick()
{
    if (!FLearner) // the main window's results window
        SeisekiOpen = false;
    deleteLater();
}

// ---- Printing ----------------------------------------------------------

// The dialog's copies and collation are carried out page by page here, so
// the printer itself is set to one copy.
bool TFrmSeiseki::AskPrintJob(PrintJobOptions& options)
{
    if (!messageBoxes().runPrintDialog(*FPrinter, this))
        return false;
    options.copies = qMax(1, FPrinter->copyCount());
    options.collate = FPrinter->collateCopies();
    if (FPrinter->printRange() == QPrinter::PageRange) {
        options.fromPage = FPrinter->fromPage();
        options.toPage = FPrinter->toPage();
    }
    FPrinter->setCopyCount(1);
    return true;
}

SeisekiPrintSource TFrmSeiseki::PrintSource() const
{
    SeisekiPrintSource source;
    const TSeisekiOwner owner = Owner();
    source.userName = owner.UserName;
    source.fullName = owner.FullName;
    source.windowFont = font();
    source.screenDpiX = ImgGraph->logicalDpiX();
    source.screenDpiY = StGrdSeiseki->logicalDpiY();
    source.gokakuLine = Settings.GokakuLine;
    return source;
}

// A stopped job is the user's own doing and is not reported.
void TFrmSeiseki::ReportPrint(const PrintJobResult& result)
{
    FLastPrint = result;
    if (!result.refusal.isEmpty())
        ShowWarning(result.refusal);
}

PrintJobResult TFrmSeiseki::RunPrintJob(const PrintJob& job)
{
    return RunSpooledPrintJob(this, *FPrinter, FSendToPrinter, FPrintProgressDelay, job);
}

void TFrmSeiseki::MnuFileTableClick()
{
    PrintJobOptions options;
    if (!AskPrintJob(options))
        return;
    ReportPrint(RunPrintJob([&](QPagedPaintDevice& device, const PrintProgress& progress) {
        return PrintSeisekiTableJob(device, StGrdSeiseki->table(), PrintSource(), options, progress);
    }));
}

void TFrmSeiseki::MnuFileGraphClick()
{
    PrintJobOptions options;
    if (!AskPrintJob(options))
        return;
    QString text;
    {
        const TBusyCursor busy;
        text = FLoadSeiseki(Owner().FileUserName);
    }
    ReportPrint(RunPrintJob([&](QPagedPaintDevice& device, const PrintProgress& progress) {
        return PrintSeisekiGraphJob(device, text, PrintSource(), options, progress);
    }));
}

void TFrmSeiseki::MnuFilePrinterClick()
{
    messageBoxes().runPrinterSetup(*FPrinter, this);
}
