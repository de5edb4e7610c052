// SPDX-License-Identifier: GPL-3.0-or-later
// 「級の地図」 of ６級 over a history of 1,000 answers to its kanji (and, to
// see how it grows, of 100,000 answers to every level): the model alone,
// the window opened (model, layout, legend and its first paint), and the
// page printed to a PDF file at 600 dpi. Prints medians; the target is
// 100 ms for the window at 1,000 answers.
//   bench_levelmap [PDF]   with PDF: keeps the printed page there
#include "BenchData.h"
#include "BenchProcess.h"
#include "common/Fonts.h"
#include "common/QtMessageBoxes.h"
#include "learning/LevelMap.h"
#include "learning/LevelMapPrint.h"
#include "learning/LevelMapWindow.h"
#include "learning/TFrmLevelMap.h"
#include "settings/Settings.h"
#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRuns = 21;

void MeasureWindow(const char* what, const THistoryAnswers& answers, qint64 now)
{
    const TMondai rows = LevelMapRows(Settings, 6);
    const THistorySummary none;
    std::printf("%s, model only: %s over %d\n", what,
                ShowTimes(TimeMedians(kRuns, [&] { MakeLevelMap(rows, answers, none, now); })), kRuns);
    auto open = [&] {
        TFrmLevelMap w;
        w.FAnswers = [&]() -> const THistoryAnswers& { return answers; };
        w.FLevelRows = [](int tag) { return LevelMapRows(Settings, tag); };
        w.FNow = [now] { return now; };
        w.ShowLevel(QStringLiteral("6"));
        w.show();
        w.grab();
    };
    // The first opening also reads the radical pictures from the disk.
    std::printf("%s, first window of the process (pictures read): %s\n", what, ShowTimes(TimeMedians(1, open)));
    std::printf("%s, open the window (problem file read, model, layout, first paint): %s over %d\n", what,
                ShowTimes(TimeMedians(kRuns, open)), kRuns);
}

// The offscreen platform warns of every window it shows; the figures are what counts.
void QuietOffscreen(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (!text.contains(QStringLiteral("propagateSizeHints")))
        std::fprintf(stderr, "%s%s\n", type == QtFatalMsg ? "fatal: " : "", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(QuietOffscreen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);
    LoadShippedTables();
    Settings.MondaiPath = Settings.BusyuPath + QStringLiteral("../mondai/");

    const THistoryAnswers small = MakeBenchAnswers(1000, 6, 6);
    MeasureWindow("６級, 1,000 answers", small, BenchNowAfter(1000));
    const THistoryAnswers big = MakeBenchAnswers(100000, 1, 7);
    MeasureWindow("６級, 100,000 answers to every level", big, BenchNowAfter(100000));

    QTemporaryDir dir;
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("map.pdf"));
    const TLevelMap map = MakeLevelMap(LevelMapRows(Settings, 6), small, {}, BenchNowAfter(1000));
    TBusyuPictures pictures(46, 2);
    const TLevelMapPage page{QStringLiteral("級の地図　６級　bench"), QStringLiteral("６級"), Font::Window().family(),
                             [&pictures](int busyu) { return pictures.Picture(busyu); }};
    const MedianTimes print = TimeMedians(5, [&] {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        PrintLevelMapJob(writer, map, page, Font::Window(), PrintJobOptions{});
    });
    std::printf("print ６級's map to one A4 page of PDF at 600 dpi: %s over 5\n", ShowTimes(print));
    if (argc > 1)
        std::printf("the page: %s\n", qPrintable(pdf));
    setMessageBoxes(nullptr);
    return 0;
}
