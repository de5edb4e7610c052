// SPDX-License-Identifier: GPL-3.0-or-later
// The class window over big classes: 40 learners with 10,000 answers each,
// 40 with 100,000 each, 1,000 with 2,000 each. For each: the time from
// opening the window to its filled tables (median, and the processor time),
// the memory reading takes at its peak, how soon 中止 gives the window back,
// and what changing the period or the level and sorting cost.
// The classes are written once into the temporary folder and kept there
// (hotaru-bench-class-*), since writing 4 million answers takes a while.
//   bench_classroom                   every class
//   bench_classroom LEARNERS ANSWERS  one class
//   bench_classroom --make FOLDER LEARNERS ANSWERS   only write a class (to look at)
#include "BenchData.h"
#include "BenchProcess.h"
#include "classroom/ClassReading.h"
#include "classroom/ClassTable.h"
#include "classroom/TFrmClassSeiseki.h"
#include "common/FileWriter.h"
#include "common/Fonts.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/SeisekiRecord.h"
#include "users/UserFile.h"
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimeZone>
#include <cstdio>
#include <functional>
#include <random>
#include <time.h>

namespace {

constexpr qint64 kDay = 24 * 60 * 60;

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QString LearnerName(int i)
{
    static const char* const names[] = {"taro", "hanako", "Kenta", "yui", "sora", "haruto",
                                        "mei", "ren", "aoi", "riku", "yuna", "sota"};
    if (i < int(std::size(names)))
        return QString::fromLatin1(names[i]);
    return QStringLiteral("learner%1").arg(i, 4, 10, QLatin1Char('0'));
}

// A class of `learners`, each with `answers` answers over 90 days in sets of
// ten and a result record per set, all with one password hash. Every fifth
// learner stopped practising 40 days ago.
void MakeClass(const QString& folder, int learners, int answers)
{
    QDir().mkpath(folder);
    Settings.UserPath = folder;
    std::vector<std::pair<TMondaiRow, QString>> rows;
    for (int file = 1; file <= 7; ++file)
        for (const TMondaiRow& r : ShippedRows(file))
            rows.emplace_back(r, LevelCode(file));
    const QString hash = HashPassword(QStringLiteral("pw1"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int l = 0; l < learners; ++l) {
        const qint64 start = now - (l % 5 == 4 ? 130 : 90) * kDay;
        std::mt19937 rng(uint32_t(l + 1));
        const QString name = LearnerName(l);
        THistoryAnswers history;
        history.reserve(size_t(answers));
        QStringList lines{name, hash};
        for (int i = 0; i < answers; ++i) {
            const auto& [row, level] = rows[rng() % rows.size()];
            THistoryAnswer a;
            a.When = start + qint64(i) * 90 * kDay / answers;
            a.Level = level;
            a.Kanzi = row[0];
            a.Seikai = row[5].toInt();
            const int pick = 1 + int(rng() % 4);
            a.Picked = rng() % 10 < 7 || row[pick].isEmpty() ? a.Seikai : row[pick].toInt();
            a.NameRight = int(rng() % 10) < 6 + l % 4;
            history.push_back(a);
            if (i % 10 == 9) {
                const QDate day = QDateTime::fromSecsSinceEpoch(a.When).date();
                lines.append(MakeSeisekiRecord(int(5 + rng() % 6), 10, QStringLiteral("-"), level,
                                               SeisekiDateText(day, QLocale::c())));
            }
        }
        const QString text = EncodeText(JoinLines(lines), ContentKey()) + QStringLiteral("\r\n");
        SaveFileAtomically(UserFilePath(name), text.toLatin1(), FileKind::UserFile);
        AppendHistoryFile(HistoryFilePath(name), history);
    }
}

// The class in the temporary folder, written the first time it is asked for.
QString ClassFolder(int learners, int answers)
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/hotaru-bench-class-%1-%2/").arg(learners).arg(answers);
    if (!QFileInfo::exists(folder + QStringLiteral(".complete"))) {
        QDir(folder).removeRecursively();
        std::printf("writing a class of %d learners with %d answers each ...\n", learners, answers);
        std::fflush(stdout);
        MakeClass(folder, learners, answers);
        QFile done(folder + QStringLiteral(".complete"));
        done.open(QIODevice::WriteOnly);
    }
    return folder;
}

qint64 FolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

void WaitWhileReading(TFrmClassSeiseki& window)
{
    while (window.Reading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

struct Figures {
    double wall = 0, cpu = 0;
};

// Opens a fresh window over the class and waits for its tables.
Figures OpenOnce(const QSet<QString>& dataKanzi)
{
    TFrmClassSeiseki window;
    window.FDataKanzi = [&dataKanzi] { return dataKanzi; };
    QElapsedTimer t;
    t.start();
    const double c = CpuMs();
    window.show();
    WaitWhileReading(window);
    QCoreApplication::processEvents();
    return {t.nsecsElapsed() / 1e6, CpuMs() - c};
}

double TimedMs(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void Bench(int learners, int answers, int runs)
{
    const QString folder = ClassFolder(learners, answers);
    Settings.UserPath = folder;
    const QSet<QString> dataKanzi = ShippedKanzi();
    std::printf("\n== %d learners, %d answers each (%.0f MB in the folder)\n", learners, answers,
                FolderBytes(folder) / 1e6);

    // One learner on one thread: the answer history's reader alone, and
    // all the class reads of a learner (the reader included).
    {
        const TClassFolder list = ListClassFolder(folder);
        TClassReadContext context;
        context.Now = QDateTime::currentSecsSinceEpoch();
        context.Zone = QTimeZone::systemTimeZone();
        context.DataKanzi = dataKanzi;
        std::vector<double> history, learner;
        for (size_t i = 0; i < std::min<size_t>(list.Learners.size(), 9); ++i) {
            const TLearnerFiles& files = list.Learners[i];
            double c = ThreadCpuMs();
            ReadLearnerHistory(files.HistoryPath, context.Now);
            history.push_back(ThreadCpuMs() - c);
            c = ThreadCpuMs();
            ReadLearner(files, context);
            learner.push_back(ThreadCpuMs() - c);
        }
        std::printf("one learner on one thread (processor): the history's reader median %.1f ms, "
                    "the whole learner median %.1f ms\n",
                    Median(history), Median(learner));
    }

    const long before = ProcKb("VmRSS:");
    ResetPeak();
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs; ++r) {
        const Figures f = OpenOnce(dataKanzi);
        wall.push_back(f.wall);
        cpu.push_back(f.cpu);
    }
    const long peak = ProcKb("VmHWM:") - before;
    std::printf("open the class window to its filled tables: median %.0f ms (processor %.0f ms) over %d; "
                "fastest %.0f ms\n",
                Median(wall), Median(cpu), runs, *std::min_element(wall.begin(), wall.end()));
    std::printf("memory: the reading peaks at +%ld KiB over the process before it (process peak %ld KiB)\n",
                peak, ProcKb("VmHWM:"));

    // 中止 in the middle of the reading: how soon the window is back.
    {
        TFrmClassSeiseki window;
        window.FDataKanzi = [&dataKanzi] { return dataKanzi; };
        window.show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double stop = TimedMs([&] {
            window.BtnStop->click();
            WaitWhileReading(window);
        });
        std::printf("中止 after 200 ms: the window is back %.0f ms later\n", stop);
    }

    // Another period or level counts every learner's answers again.
    {
        TFrmClassSeiseki window;
        window.FDataKanzi = [&dataKanzi] { return dataKanzi; };
        window.show();
        WaitWhileReading(window);
        std::vector<double> period, level, sort;
        for (int r = 0; r < 5; ++r) {
            period.push_back(TimedMs([&] { window.CobPeriod->setCurrentIndex(r % 2 == 0 ? 3 : 1); }));
            level.push_back(TimedMs([&] { window.CobLevel->setCurrentIndex(1 + r % 3); }));
            sort.push_back(TimedMs([&] { window.StGrdLearners->sortByColumn(4, r % 2 ? Qt::AscendingOrder : Qt::DescendingOrder); }));
        }
        std::printf("with %zu rows: another period median %.0f ms, another level median %.0f ms, "
                    "sorting by a column median %.0f ms\n",
                    window.LearnerRows().size(), Median(period), Median(level), Median(sort));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    LoadShippedTables();
    if (argc == 5 && QByteArray(argv[1]) == "--make") {
        MakeClass(QString::fromLocal8Bit(argv[2]) + u'/', QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
        return 0;
    }
    std::printf("%d cores; reading on up to 4 threads\n", QThread::idealThreadCount());
    if (argc == 3) {
        Bench(QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt(), 5);
        return 0;
    }
    Bench(40, 10000, 9);
    Bench(40, 100000, 5);
    Bench(1000, 2000, 5);
    return 0;
}
