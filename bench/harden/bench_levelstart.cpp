// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the median time from a press of each level button to its first
// question painted, in the main window over the data set in the current
// folder (./mondai/, ./busyu/), with the lower levels mixed in at weight 10
// and, for comparison, without them.
//   bench_levelstart [RUNS]   (run in the folder that holds the data set)
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "quiz/TFrmMain.h"
#include "settings/Settings.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Any box the run meets is counted and answered with its first button.
class CountingBoxes : public MessageBoxes {
public:
    using MessageBoxes::show;
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
        ++count;
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    int count = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Press the button, paint the window with its first question, go back.
double levelStartMs(TFrmMain& w, QPushButton* level)
{
    QElapsedTimer t;
    t.start();
    level->click();
    w.grab();
    const double ms = t.nsecsElapsed() / 1e6;
    if (w.LblKanzi->text().isEmpty())
        std::fprintf(stderr, "warning: %s showed no question\n", qPrintable(level->text()));
    w.BtnEnd->click();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    CountingBoxes boxes;
    setMessageBoxes(&boxes);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    TFrmMain w;
    w.show();
    w.grab();
    const std::vector<QPushButton*> levels{w.BtnLevel6, w.BtnLevel5, w.BtnLevel4,
                                           w.BtnLevel3, w.BtnLevel2, w.BtnLevel1};
    std::printf("level button to first question painted, median of %d runs (ms)\n", runs);
    std::printf("%-8s %14s %14s %7s\n", "level", "mixed_w10_ms", "own_file_ms", "ratio");
    std::vector<double> allMixed, allOwn;
    for (QPushButton* level : levels) {
        std::vector<double> mixed, own;
        for (int r = 0; r < runs; ++r) {
            Settings.CheckUnderLevel = true;
            Settings.UnderLevelHindo = 10;
            mixed.push_back(levelStartMs(w, level));
            Settings.CheckUnderLevel = false;
            own.push_back(levelStartMs(w, level));
        }
        const double m = median(mixed), o = median(own);
        allMixed.insert(allMixed.end(), mixed.begin(), mixed.end());
        allOwn.insert(allOwn.end(), own.begin(), own.end());
        std::printf("%-8s %14.2f %14.2f %7.2f\n", qPrintable(level->text()), m, o, m / o);
    }
    std::printf("%-8s %14.2f %14.2f %7.2f\n", "all", median(allMixed), median(allOwn),
                median(allMixed) / median(allOwn));
    std::printf("message boxes met: %d\n", boxes.count);
    setMessageBoxes(nullptr);
    return 0;
}
