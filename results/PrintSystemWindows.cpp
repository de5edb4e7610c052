// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs for a printer on Windows: Windows' print system takes pages,
// not PDF files, so a job is drawn through Qt's Windows print engine
// straight into the printer's own spool. A stopped job is deleted from
// that spool before its last page is handed over, so no half document
// comes out (Qt's own abort does nothing on Windows).
#include "results/PrintSpool.h"
#include <QFileDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <QSet>
#include <vector>
#include <windows.h>
#include <winspool.h>

namespace {

// The printer's queue, opened for managing its jobs; closed when it goes.
class TPrinterQueue {
public:
    explicit TPrinterQueue(const QString& printerName)
    {
        std::wstring name = printerName.toStdWString();
        if (!OpenPrinterW(name.data(), &FHandle, nullptr))
            FHandle = nullptr;
    }
    ~TPrinterQueue()
    {
        if (FHandle)
            ClosePrinter(FHandle);
    }
    TPrinterQueue(const TPrinterQueue&) = delete;
    TPrinterQueue& operator=(const TPrinterQueue&) = delete;

    // The queue's jobs of the document `docName`, by their ids.
    QSet<DWORD> JobsOf(const QString& docName) const
    {
        QSet<DWORD> ids;
        if (!FHandle)
            return ids;
        DWORD needed = 0, count = 0;
        EnumJobsW(FHandle, 0, 0xFFFFFFFF, 1, nullptr, 0, &needed, &count);
        std::vector<BYTE> buffer(needed);
        if (needed == 0 || !EnumJobsW(FHandle, 0, 0xFFFFFFFF, 1, buffer.data(), needed, &needed, &count))
            return ids;
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i)
            if (jobs[i].pDocument && QString::fromWCharArray(jobs[i].pDocument) == docName)
                ids.insert(jobs[i].JobId);
        return ids;
    }
    void Delete(DWORD jobId) const
    {
        if (FHandle)
            SetJobW(FHandle, jobId, 0, nullptr, JOB_CONTROL_DELETE);
    }

private:
    HANDLE FHandle = nullptr;
};

class TWindowsPrinterSpool : public TPrintSpool {
public:
    explicit TWindowsPrinterSpool(QPrinter& printer) : FPrinter(printer) {}

    QPagedPaintDevice* Open(const QPrinter&) override
    {
        // The jobs of this name there before this one begins are not ours.
        FEarlierJobs = TPrinterQueue(FPrinter.printerName()).JobsOf(FPrinter.docName());
        return &FPrinter;
    }
    bool Deliver() override { return !FAbandoned && FPrinter.printerState() != QPrinter::Error; }
    void Abandon() override
    {
        FAbandoned = true;
        const TPrinterQueue queue(FPrinter.printerName());
        for (DWORD id : queue.JobsOf(FPrinter.docName()))
            if (!FEarlierJobs.contains(id))
                queue.Delete(id);
    }

private:
    QPrinter& FPrinter;
    QSet<DWORD> FEarlierJobs;
    bool FAbandoned = false;
};

} // namespace

std::unique_ptr<TPrintSpool> SpoolForPrinter(QPrinter& printer, const SendToPrinterFunc&)
{
    return std::make_unique<TWindowsPrinterSpool>(printer);
}

// No PDF file is ever given to Windows' print system: SpoolForPrinter draws
// a printer's job on the printer itself.
bool SendToPrintSystem(const QPrinter&, const QString&)
{
    return false;
}
