// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiPrint.h"
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class QFileDevice;
class QPdfWriter;

// Where a print job's pages go before they reach the printer. A job is
// handed on only whole: its pages are written to a PDF file of its own,
// and only a finished file goes further, renamed into place for a print
// to a file, given to the print system otherwise. A job that is stopped
// or fails is thrown away, so no half document ever comes out and a file
// printed to keeps what it held.
class TPrintSpool {
public:
    // Hands a finished spool file to the print system; true when it took it.
    using SendFunc = std::function<bool(const QString& pdfPath)>;

    // A print to the file `fileName`.
    explicit TPrintSpool(const QString& fileName);
    // A print that `send` hands to the print system.
    explicit TPrintSpool(SendFunc send);
    // Throws away what was not delivered.
    virtual ~TPrintSpool();
    TPrintSpool(const TPrintSpool&) = delete;
    TPrintSpool& operator=(const TPrintSpool&) = delete;

    // The page device, laid out as `printer` lays out its pages; nullptr
    // when the spool file cannot be made.
    virtual QPagedPaintDevice* Open(const QPrinter& printer);
    // Hands the finished job on; false when that failed (nothing is left
    // behind then either).
    virtual bool Deliver();
    // The job is stopped while its pages are still being laid out: nothing
    // of it may come out. A spool file goes with the spool anyway.
    virtual void Abandon() {}

protected:
    // A spool of a print system that keeps the pages itself.
    TPrintSpool() = default;

private:
    QString FFileName;
    SendFunc FSend;
    // The writer goes before the file it writes to.
    std::unique_ptr<QFileDevice> FFile;
    std::unique_ptr<QPdfWriter> FWriter;
};

// Gives a finished PDF file to the print system for a printer; true when
// it took it.
using SendToPrinterFunc = std::function<bool(const QPrinter& printer, const QString& pdfPath)>;

// The spool for `printer`: its output file when it prints to a PDF file,
// else the print system's spool (SpoolForPrinter).
std::unique_ptr<TPrintSpool> SpoolFor(QPrinter& printer, const SendToPrinterFunc& send);

// The spool of a job for the printer `printer` names, as the print system
// takes one (PrintSystem*.cpp, chosen by the build): with CUPS a temporary
// PDF file that `send` gives to the printer; on Windows the printer's own
// spool, drawn on through Qt's Windows print engine.
std::unique_ptr<TPrintSpool> SpoolForPrinter(QPrinter& printer, const SendToPrinterFunc& send);

// Gives a finished PDF file to the print system (CUPS) for `printer`, with
// the paper, orientation, two-sided printing and the print dialog's further
// options the printer holds. Copies are already in the file.
bool SendToPrintSystem(const QPrinter& printer, const QString& pdfPath);

// A print job: lays its pages out on the device, telling `progress` how far
// it is.
using PrintJob = std::function<PrintJobResult(QPagedPaintDevice& device, const PrintProgress& progress)>;

// Runs a job into its spool for `printer`, showing how far it is (with 中止)
// once it has taken `progressDelayMs`; the progress box is modal to
// `window`, so that it takes no input (a log-off, another print) while the
// job runs. Only a job that ran to its end is handed on to the printer.
PrintJobResult RunSpooledPrintJob(QWidget* window, QPrinter& printer, const SendToPrinterFunc& send,
                                  int progressDelayMs, const PrintJob& job);
