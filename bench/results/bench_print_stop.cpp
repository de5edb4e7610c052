// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the figures of a very long print, a table of 1,000,000 records on
// A4 at 600 dpi: its pages, the time to its first page (when the progress
// box can first show), the time per page, and how soon a stop after 100
// pages gives the window back with nothing left in the file printed to.
#include "BenchRecords.h"
#include "common/Fonts.h"
#include "results/PrintSpool.h"
#include "results/SeisekiPrint.h"
#include "results/SeisekiTable.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));

    QElapsedTimer t;
    t.start();
    const SeisekiTable table = ShowSeisekiTable(QStringLiteral("taro\r\npass\r\n") + BenchRecordLines(1000000));
    std::printf("table of %d records made in %.0f ms\n", table.rowCount() - 1, t.nsecsElapsed() / 1e6);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(600);
    const std::unique_ptr<TPrintSpool> spool =
        SpoolFor(printer, [](const QPrinter&, const QString&) { return false; });
    SeisekiPrintSource source;
    source.userName = QStringLiteral("taro");
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    source.windowFont = font;

    const int stopAfter = 100;
    double firstPage = 0, stopAsked = 0;
    int totalPages = 0;
    t.restart();
    const PrintJobResult r = PrintSeisekiTableJob(*spool->Open(printer), table, source, PrintJobOptions{},
                                                  [&](int done, int total) {
        totalPages = total;
        if (done == 0)
            firstPage = t.nsecsElapsed() / 1e6;
        if (done < stopAfter)
            return true;
        stopAsked = t.nsecsElapsed() / 1e6;
        return false;
    });
    const double returned = t.nsecsElapsed() / 1e6;
    std::printf("pages of the job: %d\n", totalPages);
    std::printf("to the first page (the progress box can show): %.0f ms\n", firstPage);
    std::printf("per page: %.1f ms, so the whole job about %.0f s\n", (stopAsked - firstPage) / stopAfter,
                (stopAsked - firstPage) / stopAfter * totalPages / 1000);
    std::printf("stop after %d pages: job back %.0f ms after the stop; stopped %s, %lld pages done\n",
                stopAfter, returned - stopAsked, r.stopped ? "yes" : "no", static_cast<long long>(r.pages.size()));
    std::printf("file printed to exists after the stop: %s\n", QFile::exists(path) ? "yes" : "no");
    return 0;
}
