// SPDX-License-Identifier: GPL-3.0-or-later
// A learner's whole history of any content: the history, its summary and
// its journal, read back, the journal added and the history rolled over.
// The first byte chooses between raw file bytes and plain lines scrambled
// line by line first (so that the fuzzer reaches the readers behind the
// scrambler); the next two split the rest into the three files.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzScrambled.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "learning/BusyuSeiseki.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include <QFile>

namespace {

THistoryRead read(const QString& path)
{
    try {
        return ReadHistoryFile(path, HistoryNow());
    } catch (const AppError&) {
        FUZZ_CHECK(!"a readable history threw");
    }
    return {};
}

qint64 total(const THistoryRead& r)
{
    return r.Summary.Answers + qint64(r.Answers.size());
}

// What the statistics count, whatever the order the answers come in.
QStringList counted(const THistoryRead& r)
{
    const TBusyuSeiseki s = MakeBusyuSeiseki(r.Answers, {}, QString(), r.Summary);
    QStringList out{QString::number(s.Answers), QString::number(s.Reviews)};
    for (const TBusyuRow& row : s.Rows)
        out.append(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(row.Busyu).arg(row.Counts.Asked).arg(row.Counts.AllRight)
                       .arg(row.Counts.BusyuRight).arg(row.Counts.NameRight).arg(row.Counts.LastAsked));
    for (const TConfusion& c : s.Confusions)
        out.append(QStringLiteral("%1 %2 %3").arg(c.Picked).arg(c.Seikai).arg(c.Count));
    return out;
}

void exercise(const QByteArray& history, const QByteArray& summary, const QByteArray& journal)
{
    const QString path = HistoryFilePath(QStringLiteral("fuzz"));
    WriteFuzzFile(path, history);
    WriteFuzzFile(SummaryFilePath(path), summary);
    WriteFuzzFile(JournalFilePath(path), journal);
    const THistoryRead before = read(path);
    FUZZ_CHECK(!before.Missing);
    FUZZ_CHECK(ReadFuzzFile(path) == history); // reading never writes
    FUZZ_CHECK(ReadFuzzFile(SummaryFilePath(path)) == summary);
    for (const THistoryAnswer& a : before.Answers)
        FUZZ_CHECK(a.When <= HistoryNow() + HistoryFutureSlack);
    for (const TAnswerGroup& g : before.Summary.Groups)
        FUZZ_CHECK(g.Count > 0);
    // What the summary holds reads back the same.
    {
        THistorySummary again;
        THistoryTexts texts;
        for (const QString& line : SummaryLines(before.Summary)) {
            QByteArray bytes;
            for (const QChar c : line)
                bytes += char(c.unicode());
            FUZZ_CHECK(ReadSummaryLine(bytes, again, texts) == TSummaryLine::Read);
        }
        FUZZ_CHECK(SummaryLines(again) == SummaryLines(before.Summary));
    }

    // The journal added: the same answers, the same damage, no journal.
    FlushHistoryJournal(path);
    FUZZ_CHECK(!QFile::exists(JournalFilePath(path)));
    const THistoryRead flushed = read(path);
    FUZZ_CHECK(flushed.Answers == before.Answers);
    FUZZ_CHECK(flushed.Unreadable == before.Unreadable);
    FUZZ_CHECK(flushed.Journaled == 0);

    // Rolled over into the summary: every answer still counted once.
    const qint64 size = QFile(path).size();
    if (size < 2)
        return;
    RollOverHistory(path, THistoryRoom{size, size / 2});
    const THistoryRead rolled = read(path);
    FUZZ_CHECK(total(rolled) == total(flushed));
    FUZZ_CHECK(rolled.Unreadable <= flushed.Unreadable);
    FUZZ_CHECK(counted(rolled) == counted(flushed));
    FUZZ_CHECK(QFile(path).size() <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    SetProgramFolderForTesting(FuzzFolder());
    Settings.UserPath = FuzzFolder();
    const QByteArray rest = FuzzBytes(data + 3, size - 3);
    const qsizetype a = rest.size() * data[1] / 255;
    const qsizetype b = a + (rest.size() - a) * data[2] / 255;
    QByteArray parts[3] = {rest.left(a), rest.mid(a, b - a), rest.mid(b)};
    if (data[0] & 1)
        for (QByteArray& part : parts)
            part = ScrambledFuzzLines(part);
    exercise(parts[0], parts[1], parts[2]);
    ClearFuzzFolder();
    return 0;
}
