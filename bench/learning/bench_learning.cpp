// SPDX-License-Identifier: GPL-3.0-or-later
// The answer history at 100,000 answers: reading it at logon, opening the
// statistics window (model and window), drawing a weak-first set (first
// and later in a session, and while the rates are fitted), fitting the
// rates, saving one set's answers, and the memory the history takes.
// Prints medians.
//   bench_learning             (writes its own history file first)
#include "BenchData.h"
#include "BenchProcess.h"
#include "common/Fonts.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/BusyuSeiseki.h"
#include "learning/HistoryFile.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "learning/MemoryFit.h"
#include "learning/WeakFirst.h"
#include "learning/WeakFirstSession.h"
#include "settings/Settings.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <time.h>

namespace {

constexpr int kAnswers = 100000;
const QString kUser = QStringLiteral("bench");

// Run in a process of its own, so that the memory it takes does not count
// against the reading measured afterwards.
int WriteHistory(const QString& folder, int n)
{
    Settings.UserPath = folder;
    SetProgramFolderForTesting(folder);
    AppendHistoryFile(HistoryFilePath(kUser), MakeBenchAnswers(n, 1, 7));
    return 0;
}

void MakeHistoryFile(const QString& folder, int n, const char* self)
{
    if (QProcess::execute(QString::fromLocal8Bit(self), {QStringLiteral("--write"), folder, QString::number(n)}) != 0)
        qFatal("cannot write the history file");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        QCoreApplication app(argc, argv);
        return WriteHistory(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QTemporaryDir big, small;
    const QString bigFolder = big.path() + u'/';
    const QString smallFolder = small.path() + u'/';
    MakeHistoryFile(bigFolder, kAnswers, argv[0]);
    MakeHistoryFile(smallFolder, 1000, argv[0]);
    LoadShippedTables();
    Settings.UserPath = bigFolder;
    SetProgramFolderForTesting(bigFolder);
    const QString path = HistoryFilePath(kUser);
    const qint64 now = BenchNowAfter(kAnswers);

    // Memory: what reading the history takes at its peak, and what it keeps.
    const long rssBefore = ProcKb("VmRSS:");
    ResetPeak();
    THistoryRead read = ReadHistoryFile(path, now);
    const long peakRead = ProcKb("VmHWM:") - rssBefore;
    const long kept = ProcKb("VmRSS:") - rssBefore;
    const THistoryAnswers& answers = read.Answers;
    std::printf("history file: %zu answers, %lld bytes, %d unreadable lines\n", answers.size(),
                QFileInfo(path).size(), read.Unreadable);

    const int runs = 21;
    std::printf("read the history at logon: %s over %d\n", ShowTimes(TimeMedians(11, [&] { ReadHistoryFile(path, now); })), 11);

    const QSet<QString> dataKanzi = ShippedKanzi();
    std::printf("statistics model, every level: %s over %d\n",
                ShowTimes(TimeMedians(runs, [&] { MakeBusyuSeiseki(answers, dataKanzi, QString()); })), runs);
    std::printf("statistics model, one level: %s over %d\n",
                ShowTimes(TimeMedians(runs, [&] { MakeBusyuSeiseki(answers, dataKanzi, QStringLiteral("4")); })), runs);
    ResetPeak();
    const long rssBeforeWindow = ProcKb("VmRSS:");
    const MedianTimes open = TimeMedians(runs, [&] {
        TFrmBusyuSeiseki w;
        w.FAnswers = [&]() -> const THistoryAnswers& { return answers; };
        w.FDataKanzi = [&] { return dataKanzi; };
        w.show();
        w.grab();
    });
    const long peakWindow = ProcKb("VmHWM:") - rssBeforeWindow;
    std::printf("open the statistics window (model, tables, chart, first paint): %s over %d\n", ShowTimes(open),
                runs);

    const TMondai level4 = ShippedRows(4);
    MondaiRandom rng;
    std::printf("weak-first set of 10 from %zu rows of ４級, the model made from the whole history "
                "(in the program, made at logon on the fit's thread): %s over %d\n",
                level4.size(), ShowTimes(TimeMedians(runs, [&] { MakeWeakFirstSet(level4, answers, 10, now, rng); })), runs);
    TWeakFirstSession keptModel(TWeakFirstSession::Fitting::Never);
    keptModel.Draw(level4, answers, 10, now, rng);
    THistoryAnswers grown = answers;
    grown.reserve(grown.size() + runs * 10);
    std::printf("weak-first set of 10, the session's model kept and ten answers added since: %s over %d\n",
                ShowTimes(TimeMedians(runs, [&] {
                    grown.insert(grown.end(), answers.end() - 10, answers.end());
                    keptModel.Draw(level4, grown, 10, now, rng);
                })),
                runs);
    std::printf("fitting the memory model's rates to 100,000 answers (on its own thread in the program): %s over %d\n",
                ShowTimes(TimeMedians(5, [&] { FitMemoryRates(answers); })), 5);
    // Sets drawn after logon while the fit runs in the background: none
    // waits for it. The first comes a third of a second after logon, as
    // soon as a learner could click a level.
    std::vector<double> logOn;
    for (int r = 0; r < runs; ++r) {
        TWeakFirstSession s;
        QElapsedTimer t;
        t.start();
        s.LogOn(answers);
        logOn.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("logon of the weak-first session (the answers handed to its thread): median %.1f ms over %d\n",
                Median(logOn), runs);
    TWeakFirstSession session;
    QElapsedTimer fitClock;
    fitClock.start();
    session.LogOn(answers);
    QThread::msleep(300);
    std::vector<double> whileFitting;
    while (!session.Fitted() && fitClock.elapsed() < 10000) {
        QElapsedTimer t;
        t.start();
        session.Draw(level4, answers, 10, now, rng);
        whileFitting.push_back(t.nsecsElapsed() / 1e6);
        QThread::msleep(20);
    }
    std::printf("sets drawn while the fit runs in the background: %zu, median %.1f ms, longest %.1f ms; the fit's "
                "rates taken %.0f ms after logon\n",
                whileFitting.size(), Median(whileFitting),
                whileFitting.empty() ? 0.0 : *std::max_element(whileFitting.begin(), whileFitting.end()),
                double(fitClock.elapsed()));

    // Saving a set: against a history of 1,000 answers, of 100,000, and a
    // whole rewrite of the 100,000.
    const THistoryAnswers set(answers.end() - 10, answers.end());
    const QString smallPath = smallFolder + QFileInfo(path).fileName();
    const double appendSmall = TimeMedians(runs, [&] { AppendHistoryFile(smallPath, set); }).wall;
    const double appendBig = TimeMedians(runs, [&] { AppendHistoryFile(path, set); }).wall;
    const QByteArray whole = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const double rewrite = TimeMedians(runs, [&] { SaveFileAtomically(path + QStringLiteral(".copy"), whole, FileKind::AnswerHistory); }).wall;
    std::printf("save one set of 10 answers: median %.2f ms at 1,000 answers, %.2f ms at 100,000 "
                "(a rewrite of the 100,000-answer file: %.2f ms)\n", appendSmall, appendBig, rewrite);

    std::printf("memory: reading 100,000 answers peaks at +%ld KiB and keeps +%ld KiB; "
                "opening the window peaks at +%ld KiB more\n", peakRead, kept, peakWindow);
    std::printf("process peak: %ld KiB\n", ProcKb("VmHWM:"));
    return 0;
}
