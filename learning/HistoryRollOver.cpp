// SPDX-License-Identifier: GPL-3.0-or-later
// Rolling the oldest answers of a history that reached its bound over into
// its summary (HistoryFile.h).
#include "common/FileError.h"
#include "common/FileKind.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/Platform.h"
#include "learning/HistoryFile.h"
#include "learning/HistoryLines.h"
#include "users/InstallKeys.h"
#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

bool exists(const QString& path)
{
    return Platform::StatusOf(path).has_value();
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

// The history being rolled over, read piece by piece: held whole when the
// reader takes it (a read that sees the file as the last writer left it,
// or none), else read from the open file (an older program's history,
// beyond the bound), which must not change while it is read.
class HistoryBytes {
public:
    explicit HistoryBytes(const QString& path) : FPath(path)
    {
        const std::optional<Platform::FileStatus> st = Platform::StatusOf(path);
        if (st && st->size > RulesOf(FileKind::AnswerHistory).maxBytes) {
            FFd = OpenFileToReadAnySize(path, FileKind::AnswerHistory);
            FSize = sizeOfOpen();
        } else {
            FWhole = ReadFileBytes(path, FileKind::AnswerHistory);
            FSize = FWhole.size();
        }
    }
    ~HistoryBytes()
    {
        if (FFd >= 0)
            Platform::Close(FFd);
    }
    HistoryBytes(const HistoryBytes&) = delete;
    HistoryBytes& operator=(const HistoryBytes&) = delete;

    qint64 size() const { return FSize; }

    // The bytes [from, from + n), fewer at the end of the file.
    QByteArray read(qint64 from, qint64 n) const
    {
        from = std::clamp<qint64>(from, 0, FSize);
        n = std::clamp<qint64>(n, 0, FSize - from);
        if (FFd < 0)
            return FWhole.mid(from, n);
        QByteArray bytes(n, Qt::Uninitialized);
        qint64 got = 0;
        while (got < n) {
            const qint64 r = Platform::ReadAt(FFd, bytes.data() + got, n - got, from + got);
            if (r <= 0)
                throw FileError(FileProblem::NotReadable, FPath, r < 0 ? ErrnoReason(errno) : changedReason());
            got += r;
        }
        return bytes;
    }

    // What was read is the file as it stands.
    void checkUnchanged() const
    {
        if (FFd >= 0 && sizeOfOpen() != FSize)
            throw FileError(FileProblem::NotReadable, FPath, changedReason());
    }

private:
    qint64 sizeOfOpen() const
    {
        const std::optional<Platform::FileStatus> st = Platform::StatusOf(FFd);
        if (!st)
            throw FileError(FileProblem::NotReadable, FPath, ErrnoReason(errno));
        return st->size;
    }
    static QString changedReason() { return QStringLiteral("読んでいる間にファイルが変わりました"); }

    QString FPath;
    QByteArray FWhole;
    int FFd = -1;
    qint64 FSize = 0;
};

constexpr qint64 kPieceBytes = 1 << 20;

// Where the kept part of the history starts: at the first line that begins
// within the newest `kept` bytes, and never before `from`.
qint64 cutAt(const HistoryBytes& history, qint64 from, qint64 kept)
{
    const qint64 cut = std::max(from, history.size() - kept);
    if (cut == from)
        return cut;
    for (qint64 at = cut - 1; at < history.size(); at += kPieceBytes) {
        const qsizetype nl = history.read(at, kPieceBytes).indexOf('\n');
        if (nl >= 0)
            return at + nl + 1;
    }
    return history.size();
}

// The bytes [from, to) in pieces of whole lines (a line longer than a piece
// comes in pieces of its own).
void forEachPiece(const HistoryBytes& history, qint64 from, qint64 to, const std::function<void(QByteArrayView)>& onLines)
{
    QByteArray carried;
    for (qint64 at = from; at < to;) {
        const QByteArray piece = history.read(at, std::min(kPieceBytes, to - at));
        at += piece.size();
        carried += piece;
        const qsizetype nl = carried.lastIndexOf('\n');
        if (nl >= 0 && at < to) {
            onLines(QByteArrayView(carried).first(nl + 1));
            carried.remove(0, nl + 1);
        } else if (carried.size() > kPieceBytes || at >= to) {
            onLines(carried);
            carried.clear();
        }
    }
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

QByteArray fingerprintOf(const HistoryBytes& history, qint64 size)
{
    return SummaryFingerprint(history.read(size - SummaryFingerprintBytes, std::min(size, SummaryFingerprintBytes)));
}

} // namespace

void RollOverHistory(const QString& path, const THistoryRoom& room, qint64 now)
{
    THistoryTexts texts;
    const QString summaryPath = SummaryFilePath(path);
    SummaryFile summary = readSummaryFile(summaryPath, texts);
    const HistoryBytes history(path);
    const TSummarisedBytes& covers = summary.Summary.Covers;
    // A kill may have come after the last summary was written and before
    // the history was rewritten: those first bytes are counted already.
    const qint64 from = covers.Size > 0 && covers.Size <= history.size()
            && fingerprintOf(history, covers.Size) == covers.Fingerprint
        ? covers.Size
        : 0;
    // Where the last roll-over was cut short, its first bytes go now even
    // when nothing more is to be rolled over.
    const qint64 cut = cutAt(history, from, room.KeptBytes);
    if (cut == 0)
        throw TooLargeError(path, room.MaxBytes);

    // Pieces of a few thousand answers at a time, each in the order of its
    // times: a file of any size is rolled over in little memory.
    QByteArray damaged = summary.Damaged;
    forEachPiece(history, from, cut, [&](QByteArrayView lines) {
        summary.Summary.Add(answersOf(lines, now, texts, damaged));
        if (damaged.size() > kPieceBytes) {
            AppendLinesDurably(SetAsideFilePath(path), damaged, FileKind::AnswerHistory);
            damaged.clear();
        }
    });
    summary.Summary.Covers = {cut, fingerprintOf(history, cut)};
    const QByteArray kept = history.read(cut, history.size() - cut);
    history.checkUnchanged();
    if (!damaged.isEmpty())
        AppendLinesDurably(SetAsideFilePath(path), damaged, FileKind::AnswerHistory);
    SaveFileAtomically(summaryPath, ScrambledLines(SummaryLines(summary.Summary), ContentKey()) + summary.Unknown,
                       FileKind::AnswerHistory);
    SaveFileAtomically(path, kept, FileKind::AnswerHistory);
}
