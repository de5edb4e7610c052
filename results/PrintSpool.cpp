// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/PrintSpool.h"
#include "common/BusyCursor.h"
#include "results/SeisekiTexts.h"
#include <QProgressDialog>
#include <optional>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <utility>

// Carries a print job from its first page to a finished PDF file and on to its target.
// RunSpooledPrintJob gets a spool from SpoolFor, opens it, lets the job draw on the device and
// calls Deliver only if the job printed. Whether a send function was given decides between a
// temporary file to be sent and a save file to be renamed.
TPrintSpool::TPrintSpool(const QString& fileName) : FFileName(fileName)
{
}

TPrintSpool::TPrintSpool(SendFunc send) : FSend(std::move(send))
{
}

// Defined here because the header only declares the file and writer classes, which must be
// complete to be deleted.
TPrintSpool::~TPrintSpool() = default;

QPagedPaintDevice* TPrintSpool::Open(const QPrinter& printer)
{
    if (FSend) {
        auto temp = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                                     + QStringLiteral("/hotaru-print-XXXXXX.pdf"));
        if (!temp->open())
            return nullptr;
        FFile = std::move(temp);
    } else {
        // QSaveFile writes beside the target and replaces it only on commit, so dropping it
        // uncommitted leaves the old file alone.
        auto save = std::make_unique<QSaveFile>(FFileName);
        if (FFileName.isEmpty() || !save->open(QIODevice::WriteOnly))
            return nullptr;
        FFile = std::move(save);
    }
    FWriter = std::make_unique<QPdfWriter>(FFile.get());
    FWriter->setPageLayout(printer.pageLayout());
    FWriter->setResolution(printer.resolution());
    FWriter->setTitle(printer.docName());
    FWriter->setCreator(printer.creator());
    return FWriter.get();
}

bool TPrintSpool::Deliver()
{
    FWriter.reset();
    // The spool goes when this ends: renamed into place, or removed.
    const std::unique_ptr<QFileDevice> file = std::move(FFile);
    // There is no file if Open failed or the job was already delivered.
    if (!file)
        return false;
    if (auto* save = qobject_cast<QSaveFile*>(file.get()))
        return save->commit();
    // The flush comes first because the receiver reads the file by its path and would miss bytes
    // still buffered here. The temporary file lasts until the send function returns.
    return file->flush() && FSend(file->fileName());
}

std::unique_ptr<TPrintSpool> SpoolFor(QPrinter& printer, const SendToPrinterFunc& send)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<TPrintSpool>(printer.outputFileName());
    return SpoolForPrinter(printer, send);
}

PrintJobResult RunSpooledPrintJob(QWidget* window, QPrinter& printer, const SendToPrinterFunc& send,
                                  int progressDelayMs, const PrintJob& job)
{
    // The spool owns the device, so it has to outlive the job.
    const std::unique_ptr<TPrintSpool> spool = SpoolFor(printer, send);
    QPagedPaintDevice* device = spool->Open(printer);
    if (!device)
        return PrintJobResult{SeisekiText::CannotBeginPrint, {}};
    QProgressDialog progress(window);
    progress.setObjectName(QStringLiteral("PrnProgress"));
    progress.setWindowTitle(SeisekiText::PrintProgressTitle);
    progress.setCancelButtonText(SeisekiText::PrintStop);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    // Busy while the job lays out its pages; from the first page on the
    // progress box is the sign, and its 中止 wants the ordinary arrow.
    std::optional<TBusyCursor> busy(std::in_place);
    PrintJobResult result = job(*device, [&progress, &busy, &spool](int done, int total) {
        busy.reset();
        progress.setMaximum(total);
        progress.setLabelText(SeisekiText::PrintProgress.arg(done).arg(total));
        // On a modal progress dialog setValue also handles pending events, so a click on the stop
        // button is seen by the check that follows.
        progress.setValue(done);
        if (!progress.wasCanceled())
            return true;
        spool->Abandon();
        return false;
    });
    if (result.printed() && !spool->Deliver())
        result.refusal = SeisekiText::CannotFinishPrint;
    return result;
}
