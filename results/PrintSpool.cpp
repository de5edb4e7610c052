// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/PrintSpool.h"
#include "common/BusyCursor.h"
#include "results/SeisekiTexts.h"
#include <QProgressDialog>
#include <optional>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QDir>
#include <QLibrary>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cups/cups.h>
#include <list>
#include <utility>

TPrintSpool::TPrintSpool(const QString& fileName) : FFileName(fileName)
{
}

TPrintSpool::TPrintSpool(SendFunc send) : FSend(std::move(send))
{
}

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
    if (!file)
        return false;
    if (auto* save = qobject_cast<QSaveFile*>(file.get()))
        return save->commit();
    return file->flush() && FSend(file->fileName());
}

std::unique_ptr<TPrintSpool> SpoolFor(const QPrinter& printer, const SendToPrinterFunc& send)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<TPrintSpool>(printer.outputFileName());
    return std::make_unique<TPrintSpool>([&printer, send](const QString& path) {
        return send(printer, path);
    });
}

namespace {
// The options the print dialog's own settings page gives CUPS, as name and
// value one after the other; Qt keeps them under this key of its print engine.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const char* SidesOption(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                            : "two-sided-short-edge";
    case QPrinter::DuplexNone:
        break;
    }
    return "one-sided";
}

// libcups is loaded when the first job goes to the print system, not with
// the program: it brings a score of libraries of its own (TLS, Kerberos,
// service discovery) that the first window would otherwise wait for.
// Null when the library cannot be loaded.
decltype(&cupsPrintFile) printFileFunction()
{
    static const auto function = reinterpret_cast<decltype(&cupsPrintFile)>(
        QLibrary::resolve(QStringLiteral("cups"), 2, "cupsPrintFile"));
    return function;
}
} // namespace

bool SendToPrintSystem(const QPrinter& printer, const QString& pdfPath)
{
    const auto printFile = printFileFunction();
    if (!printFile)
        return false;
    // The texts live as long as the options that point into them.
    std::list<QByteArray> texts;
    QList<cups_option_t> options;
    auto add = [&](const QByteArray& name, const QByteArray& value) {
        char* n = texts.emplace_back(name).data();
        char* v = texts.emplace_back(value).data();
        options.append(cups_option_t{n, v});
    };
    add("media", printer.pageLayout().pageSize().key().toUtf8());
    add("sides", SidesOption(printer));
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        add("landscape", QByteArray());
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList dialogOptions = engine->property(CupsOptionsKey).toStringList();
        for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
            add(dialogOptions.at(i).toUtf8(), dialogOptions.at(i + 1).toUtf8());
    }
    // A printer's instance ("name/instance") prints on the printer itself.
    const QByteArray queue = printer.printerName().section(u'/', 0, 0).toUtf8();
    const int job = printFile(queue.constData(), QFile::encodeName(pdfPath).constData(),
                              printer.docName().toUtf8().constData(), int(options.size()), options.data());
    return job > 0;
}

PrintJobResult RunSpooledPrintJob(QWidget* window, QPrinter& printer, const SendToPrinterFunc& send,
                                  int progressDelayMs, const PrintJob& job)
{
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
    PrintJobResult result = job(*device, [&progress, &busy](int done, int total) {
        busy.reset();
        progress.setMaximum(total);
        progress.setLabelText(SeisekiText::PrintProgress.arg(done).arg(total));
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    if (result.printed() && !spool->Deliver())
        result.refusal = SeisekiText::CannotFinishPrint;
    return result;
}
