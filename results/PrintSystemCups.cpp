// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs for a printer, through CUPS: the finished job's PDF file is
// given to the printer's queue.
#include "results/PrintSpool.h"
#include <QFile>
#include <QLibrary>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <cups/cups.h>
#include <list>

std::unique_ptr<TPrintSpool> SpoolForPrinter(QPrinter& printer, const SendToPrinterFunc& send)
{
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
