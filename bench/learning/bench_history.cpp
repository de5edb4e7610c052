// SPDX-License-Identifier: GPL-3.0-or-later
// The answer history at 100,000 and 1,000,000 answers: reading it at logon,
// the CSV export of the whole history and rolling it over at its bound.
// Reading and exporting are timed the previous program's way (kept in
// tests/learning/PreviousHistoryReader.h and below) and this program's way,
// in turns, in one run. Prints medians and ratios.
//   bench_history [RUNS]       (RUNS of the reading at 100,000; default 21)
#include "BenchData.h"
#include "BenchProcess.h"
#include "PreviousHistoryReader.h"
#include "common/CsvFile.h"
#include "common/FileWriter.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/AnswerHistory.h"
#include "learning/HistoryLines.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <random>
#include <time.h>

namespace {

const QString kUser = QStringLiteral("bench");

struct Timing {
    std::vector<double> wall, cpu;
    void add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
};

void Timed(Timing& t, const std::function<void()>& f)
{
    QElapsedTimer clock;
    clock.start();
    const double c = CpuMs();
    f();
    t.add(clock.nsecsElapsed() / 1e6, CpuMs() - c);
}

void PrintPair(const char* what, const Timing& before, const Timing& now)
{
    const double b = Median(before.wall), n = Median(now.wall);
    std::printf("%s: before %.1f ms (processor %.1f), now %.1f ms (processor %.1f), %.1fx faster, %zu runs each\n",
                what, b, Median(before.cpu), n, Median(now.cpu), n > 0 ? b / n : 0.0, now.wall.size());
}

void UseFolder(const QString& folder)
{
    Settings.UserPath = folder;
    SetProgramFolderForTesting(folder);
}

// ---- the previous export: the whole table in memory, then the file ----

namespace PreviousExport {

QString csvField(const QString& field)
{
    bool quote = false;
    for (const QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            quote = true;
    if (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()))
        quote = true;
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray CsvBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += u',';
            text += csvField(row[i]);
        }
        text += QLatin1String("\r\n");
    }
    return EncodeFileText(text, TextEncoding::Utf8Bom);
}

QList<QStringList> HistoryCsvRows(const THistoryAnswers& answers, const QTimeZone& zone)
{
    const auto mark = [](bool right) { return right ? LearningText::Right : LearningText::Wrong; };
    QList<QStringList> csv{QStringLiteral("日時,級,漢字,正しい部首番号,正しい部首名,選んだ部首番号,選んだ部首名,部首の正誤,部首名の正誤").split(u',')};
    csv.reserve(qsizetype(answers.size()) + 1);
    for (const THistoryAnswer& a : answers) {
        const QString picked = a.Picked ? QString::number(*a.Picked) : QString();
        const QString pickedName = a.Picked ? FirstAlternative(BusyuName(*a.Picked)) : QString();
        csv.append({QDateTime::fromSecsSinceEpoch(a.When, zone).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                    a.Level, a.Kanzi, QString::number(a.Seikai), FirstAlternative(BusyuName(a.Seikai)), picked,
                    pickedName, mark(a.busyuRight()), mark(a.NameRight)});
    }
    return csv;
}

void Save(const QString& path, const THistoryAnswers& answers, const QTimeZone& zone)
{
    SaveFileAtomically(path, PreviousExport::CsvBytes(PreviousExport::HistoryCsvRows(answers, zone)), FileKind::Export);
}

} // namespace PreviousExport

// ---- child processes, so that each measures its own memory ----

// Writes the first n answers, or as many as the file kind's bound holds
// (not the smaller room this program rolls over at): the previous
// program's fullest history.
int WriteHistory(const QString& folder, int n)
{
    UseFolder(folder);
    const THistoryAnswers answers = MakeBenchAnswers(n, 3, 6);
    QByteArray bytes;
    for (const THistoryAnswer& a : answers) {
        const QByteArray line = ScrambledLines({HistoryLine(a)}, ContentKey());
        if (bytes.size() + line.size() > RulesOf(FileKind::AnswerHistory).maxBytes)
            break;
        bytes += line;
    }
    AppendLinesDurably(HistoryFilePath(kUser), bytes, FileKind::AnswerHistory);
    return 0;
}

// Reads the history as the logon does, then exports it; prints the
// export's milliseconds and the memory it took on top of the history's.
int ExportOnce(const QString& folder, bool previous)
{
    UseFolder(folder);
    LoadShippedTables();
    const QString path = HistoryFilePath(kUser);
    const THistoryAnswers answers = previous ? Previous::ReadHistoryFile(path, BenchNowAfter(2000000)).Answers
                                             : ReadHistoryFile(path, BenchNowAfter(2000000)).Answers;
    const long base = ProcKb("VmRSS:");
    ResetPeak();
    const QString out = folder + QStringLiteral("export.csv");
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QElapsedTimer clock;
    clock.start();
    if (previous)
        PreviousExport::Save(out, answers, zone);
    else
        SaveHistoryCsv(out, answers, zone, [](qint64, qint64) { return true; });
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %lld\n", ms, ProcKb("VmHWM:") - base, QFileInfo(out).size());
    QFile::remove(out);
    return 0;
}

void MakeHistory(const QString& self, const QString& folder, int n)
{
    if (QProcess::execute(self, {QStringLiteral("--write"), folder, QString::number(n)}) != 0)
        qFatal("cannot write the history file");
}

struct ExportFigures {
    std::vector<double> ms, kib;
    qint64 bytes = 0;
};

void ExportInChild(const QString& self, const QString& folder, bool previous, ExportFigures& into)
{
    QProcess child;
    child.start(self, {QStringLiteral("--export"), folder, previous ? QStringLiteral("before") : QStringLiteral("now")});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 3)
        qFatal("the export child failed");
    into.ms.push_back(f[0].toDouble());
    into.kib.push_back(f[1].toDouble());
    into.bytes = f[2].toLongLong();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        LoadShippedTables();
        return WriteHistory(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (argc == 4 && QByteArray(argv[1]) == "--export")
        return ExportOnce(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "before");
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir tenth, million;
    const QString smallFolder = tenth.path() + u'/';
    const QString bigFolder = million.path() + u'/';
    LoadShippedTables();
    MakeHistory(self, smallFolder, 100000);
    MakeHistory(self, bigFolder, 1000000);

    // Reading at logon, 100,000 answers.
    UseFolder(smallFolder);
    const QString smallPath = HistoryFilePath(kUser);
    std::printf("history of 100,000 answers: %lld bytes\n", QFileInfo(smallPath).size());
    Timing before, now;
    for (int r = 0; r < runs; ++r) {
        Timed(before, [&] { Previous::ReadHistoryFile(smallPath, BenchNowAfter(100000)); });
        Timed(now, [&] { ReadHistoryFile(smallPath, BenchNowAfter(100000)); });
    }
    PrintPair("read the history of 100,000 answers at logon", before, now);

    // Logon, 1,000,000 answers: the previous logon read the history; this
    // one reads it (its summary and journal too) through the session.
    UseFolder(bigFolder);
    const QString bigPath = HistoryFilePath(kUser);
    const int bigAnswers = int(ReadHistoryFile(bigPath, BenchNowAfter(1000000)).Answers.size());
    std::printf("history at its bound: %d answers, %lld bytes (the previous program kept no more)\n", bigAnswers,
                QFileInfo(bigPath).size());
    Timing logonBefore, logonNow;
    long peakBefore = 0, peakNow = 0;
    for (int r = 0; r < 7; ++r) {
        long base = ProcKb("VmRSS:");
        ResetPeak();
        Timed(logonBefore, [&] { Previous::ReadHistoryFile(bigPath, BenchNowAfter(1000000)); });
        peakBefore = std::max(peakBefore, ProcKb("VmHWM:") - base);
        base = ProcKb("VmRSS:");
        ResetPeak();
        Timed(logonNow, [&] {
            TAnswerHistory history;
            history.LogOn(kUser, BenchNowAfter(1000000));
        });
        peakNow = std::max(peakNow, ProcKb("VmHWM:") - base);
    }
    PrintPair("logon with the history at its bound", logonBefore, logonNow);
    std::printf("memory at that logon: peaks at +%ld KiB before, +%ld KiB now\n", peakBefore, peakNow);

    // The CSV export of 1,000,000 answers, each in a process of its own.
    ExportFigures exportBefore, exportNow;
    for (int r = 0; r < 3; ++r) {
        ExportInChild(self, bigFolder, true, exportBefore);
        ExportInChild(self, bigFolder, false, exportNow);
    }
    std::printf("export the history at its bound as CSV: before %.0f ms and +%.0f KiB at the peak, "
                "now %.0f ms and +%.0f KiB (%lld bytes), %.1fx faster, 3 runs each\n",
                Median(exportBefore.ms), Median(exportBefore.kib), Median(exportNow.ms), Median(exportNow.kib),
                exportNow.bytes, Median(exportBefore.ms) / std::max(1.0, Median(exportNow.ms)));

    // Rolling over the history at its bound, and logon with 1,000,000
    // answers: the history rolled over, 1,000,000 answers in all.
    const QByteArray full = [&] {
        QFile f(bigPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const THistoryAnswers rest = [&] {
        const THistoryAnswers all = MakeBenchAnswers(1000000, 3, 6);
        return THistoryAnswers(all.begin() + bigAnswers, all.end());
    }();
    Timing rollOver, readAfter;
    for (int r = 0; r < 3; ++r) {
        SaveFileAtomically(bigPath, full, FileKind::AnswerHistory);
        QFile::remove(SummaryFilePath(bigPath));
        Timed(rollOver, [&] { AppendHistoryFile(bigPath, rest); });
        Timed(readAfter, [&] {
            TAnswerHistory history;
            history.LogOn(kUser, BenchNowAfter(1000000));
        });
    }
    const THistoryRead rolled = ReadHistoryFile(bigPath, BenchNowAfter(1000000));
    std::printf("add the last %zu of 1,000,000 answers to the history at its bound (it rolls over): median %.0f ms "
                "(processor %.0f); it keeps %lld answers one by one (%lld bytes) and %lld in %zu groups of the summary "
                "(%lld bytes); logon with the 1,000,000 answers: %.0f ms (processor %.0f)\n",
                rest.size(),
                Median(rollOver.wall), Median(rollOver.cpu), qint64(rolled.Answers.size()),
                QFileInfo(bigPath).size(), rolled.Summary.Answers, rolled.Summary.Groups.size(),
                QFileInfo(SummaryFilePath(bigPath)).size(), Median(readAfter.wall), Median(readAfter.cpu));
    std::printf("process peak: %ld KiB\n", ProcKb("VmHWM:"));
    return 0;
}
