// SPDX-License-Identifier: GPL-3.0-or-later
// Rolling the oldest answers of a history that reached its bound over into
// its summary (HistoryFile.h).
#include "common/FileError.h"
#include "common/FileKind.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include "users/InstallKeys.h"
#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace {

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QByteArray readIfThere(const QString& path)
{
    return exists(path) ? ReadFileBytes(path, FileKind::AnswerHistory) : QByteArray();
}

// The summary file as read for rewriting: what it counts, its lines of
// kinds this program does not know (carried over as they are) and its
// lines that cannot be read (set aside as they are).
struct SummaryFile {
    THistorySummary Summary;
    QByteArray Unknown;
    QByteArray Damaged;
};

SummaryFile readSummaryFile(const QString& path, THistoryTexts& texts)
{
    SummaryFile file;
    ForEachPlainLine(readIfThere(path), ContentKey(), [&](QByteArrayView raw, std::optional<QByteArrayView> plain) {
        const TSummaryLine read = plain ? ReadSummaryLine(*plain, file.Summary, texts) : TSummaryLine::Damaged;
        if (read == TSummaryLine::Damaged)
            (file.Damaged += raw) += "\r\n";
        else if (read == TSummaryLine::Unknown)
            (file.Unknown += raw) += "\r\n";
    });
    return file;
}

// Where the kept part of the history starts: at the first line that begins
// within the newest `kept` bytes, and never before `from`.
qint64 cutAt(QByteArrayView history, qint64 from, qint64 kept)
{
    qint64 cut = std::max(from, qint64(history.size()) - kept);
    if (cut > from && history[cut - 1] != '\n') {
        const qsizetype nl = history.indexOf('\n', cut);
        cut = nl < 0 ? history.size() : nl + 1;
    }
    return cut;
}

// The answers of the lines rolled over, oldest first; the lines that
// cannot be read (as the reader cannot, dated after `now` included) go to
// `damaged` as they are.
THistoryAnswers answersOf(QByteArrayView lines, qint64 now, THistoryTexts& texts, QByteArray& damaged)
{
    THistoryAnswers answers;
    ForEachPlainLine(lines, ContentKey(), [&](QByteArrayView raw, std::optional<QByteArrayView> plain) {
        std::optional<THistoryAnswer> answer;
        if (plain)
            answer = ParseHistoryLine(*plain, texts);
        if (answer && answer->When <= now + HistoryFutureSlack)
            answers.push_back(std::move(*answer));
        else
            (damaged += raw) += "\r\n";
    });
    std::stable_sort(answers.begin(), answers.end(),
                     [](const THistoryAnswer& a, const THistoryAnswer& b) { return a.When < b.When; });
    return answers;
}

} // namespace

void RollOverHistory(const QString& path, const THistoryRoom& room, qint64 now)
{
    THistoryTexts texts;
    const QString summaryPath = SummaryFilePath(path);
    SummaryFile summary = readSummaryFile(summaryPath, texts);
    const QByteArray history = ReadFileBytes(path, FileKind::AnswerHistory);
    const TSummarisedBytes& covers = summary.Summary.Covers;
    // A kill may have come after the last summary was written and before
    // the history was rewritten: those first bytes are counted already.
    const qint64 from = covers.Size > 0 && covers.Size <= history.size()
            && SummaryFingerprint(QByteArrayView(history).first(covers.Size)) == covers.Fingerprint
        ? covers.Size
        : 0;
    // Where the last roll-over was cut short, its first bytes go now even
    // when nothing more is to be rolled over.
    const qint64 cut = cutAt(history, from, room.KeptBytes);
    if (cut == 0)
        throw TooLargeError(path, room.MaxBytes);

    QByteArray damaged = summary.Damaged;
    summary.Summary.Add(answersOf(QByteArrayView(history).sliced(from, cut - from), now, texts, damaged));
    summary.Summary.Covers = {cut, SummaryFingerprint(QByteArrayView(history).first(cut))};
    if (!damaged.isEmpty())
        AppendLinesDurably(SetAsideFilePath(path), damaged, FileKind::AnswerHistory);
    SaveFileAtomically(summaryPath, ScrambledLines(SummaryLines(summary.Summary), ContentKey()) + summary.Unknown,
                       FileKind::AnswerHistory);
    SaveFileAtomically(path, history.sliced(cut), FileKind::AnswerHistory);
}
