// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the median time of opening the results window on a user file of
// 10,000 records (load, decode, table, first paint of the window), and how
// much the process grows for that against a file of 100 records, whose graph
// is 700 times narrower.
#include "BenchProcess.h"
#include "BenchRecords.h"
#include "common/AppState.h"
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "results/SeisekiGraph.h"
#include "results/SeisekiGraphView.h"
#include "results/SeisekiGrid.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The user file of `user` with n records, written the way the user file
// operations write it (the whole text scrambled on one line).
void MakeUserFile(const QString& user, int n)
{
    CreateUserFile(user, QStringLiteral("pass1"));
    const QString text = LoadSeiseki(user) + BenchRecordLines(n);
    SaveFileAtomically(UserFilePath(user),
                       EncodeFileText(EncodeText(text, ContentKey()) + QStringLiteral("\r\n"),
                                      TextEncoding::Cp932),
                       FileKind::UserFile);
}

// Opens the window for the user and paints it once; gives the time in ms.
double OpenOnce(const QString& user, int* records = nullptr, int* graphWidth = nullptr)
{
    LogonUserName = user;
    QElapsedTimer t;
    t.start();
    TFrmSeiseki w;
    w.show();
    w.grab();
    const double ms = t.nsecsElapsed() / 1e6;
    if (records)
        *records = w.StGrdSeiseki->RowCount() - 1;
    if (graphWidth)
        *graphWidth = w.ImgGraph->width();
    return ms;
}

// Scrolls the graph to its far right end and repaints it there.
double ScrollToEnd(const QString& user)
{
    LogonUserName = user;
    TFrmSeiseki w;
    w.show();
    w.grab();
    QElapsedTimer t;
    t.start();
    w.ScrSeiseki->horizontalScrollBar()->setValue(w.ScrSeiseki->horizontalScrollBar()->maximum());
    w.grab();
    return t.nsecsElapsed() / 1e6;
}

// The peak size of the process after a window on the user's records,
// scrolled to its graph's far end.
long PeakAfter(const QString& user)
{
    ResetPeak();
    LogonUserName = user;
    TFrmSeiseki w;
    w.show();
    w.grab();
    w.ScrSeiseki->horizontalScrollBar()->setValue(w.ScrSeiseki->horizontalScrollBar()->maximum());
    w.grab();
    return ProcKb("VmHWM:");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QTemporaryDir dir;
    Settings.UserPath = dir.path() + QStringLiteral("/");
    SetProgramFolderForTesting(dir.path() + QStringLiteral("/"));
    MakeUserFile(QStringLiteral("small"), 100);
    MakeUserFile(QStringLiteral("large"), 10000);

    const long peakSmall = PeakAfter(QStringLiteral("small"));
    const long peakLarge = PeakAfter(QStringLiteral("large"));

    int records = 0, width = 0;
    OpenOnce(QStringLiteral("large"), &records, &width);
    std::printf("user file: %d records; graph surface %d pixels wide\n", records, width);

    const int runs = 21;
    std::vector<double> large, small, scroll;
    for (int r = 0; r < runs; ++r) {
        large.push_back(OpenOnce(QStringLiteral("large")));
        small.push_back(OpenOnce(QStringLiteral("small")));
        scroll.push_back(ScrollToEnd(QStringLiteral("large")));
    }
    std::printf("open window, 10000 records (load, decode, table, graph, first paint): median %.1f ms over %d\n",
                Median(large), runs);
    std::printf("open window,   100 records: median %.1f ms over %d\n", Median(small), runs);
    std::printf("scroll the 10000-record graph to its end and repaint: median %.1f ms over %d\n",
                Median(scroll), runs);

    LogonUserName = QStringLiteral("large");
    std::vector<double> load, table, points;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const QString text = LoadSeiseki(LogonUserName);
        load.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const SeisekiTable rows = ShowSeisekiTable(text);
        table.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const GraphPoints pts = ReadGraphPoints(text);
        points.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("of which: load and decode %.1f ms, table rows %.1f ms, graph points %.1f ms (medians)\n",
                Median(load), Median(table), Median(points));

    std::printf("peak process size: after 100 records %ld KiB, after 10000 records %ld KiB (+%ld KiB)\n",
                peakSmall, peakLarge, peakLarge - peakSmall);
    std::printf("(one 32-bit picture of the whole 10000-record graph would take %ld KiB)\n",
                long(width) * 1010 * 4 / 1024);
    return 0;
}
