// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistoryFile.h"
#include "common/FileError.h"
#include "common/FileKind.h"
#include "common/FileOwner.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "learning/HistoryLines.h"
#include "learning/LearnerFiles.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/UserFile.h"
#include "users/UserFolderNames.h"
#include <QDateTime>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include "common/Platform.h"
#include <cerrno>

namespace {


// Room for the answers is made at once from the file's size (a line takes
// about this many bytes), up to a limit a damaged file cannot push beyond.
constexpr qint64 kTypicalLineBytes = 64;
constexpr qint64 kMaxReserved = 1 << 21;

QString withExtension(const QString& historyPath, const QString& extension)
{
    return (historyPath.endsWith(HistorySuffix) ? historyPath.chopped(HistorySuffix.size()) : historyPath)
        + extension;
}

// A descriptor closed at the end of its scope.
class OpenFile {
public:
    explicit OpenFile(int fd) : FFd(fd) {}
    ~OpenFile() { Platform::Close(FFd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return FFd; }

    qint64 size(const QString& path) const
    {
        const std::optional<Platform::FileStatus> st = Platform::StatusOf(FFd);
        if (!st)
            throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
        return st->size;
    }

    // The last `n` bytes before `end` (fewer at the start of the file).
    QByteArray bytesBefore(qint64 end, qint64 n, const QString& path) const
    {
        const qint64 from = std::max<qint64>(0, end - n);
        QByteArray bytes(end - from, Qt::Uninitialized);
        qint64 got = 0;
        while (got < bytes.size()) {
            const qint64 r = Platform::ReadAt(FFd, bytes.data() + got, bytes.size() - got, from + got);
            if (r < 0)
                throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
            if (r == 0)
                break;
            got += r;
        }
        bytes.truncate(got);
        return bytes;
    }

private:
    int FFd;
};

// Whether anything has the name (a dangling link included, which the
// readers then refuse).
bool exists(const QString& path)
{
    return Platform::StatusOf(path).has_value();
}

// A file beside the history is the learner's only when it belongs to the
// account that owns the learner's user file: in a room where each
// learner's account owns its files, a classmate may make a file under a
// learner's name (a summary, a journal, a history before the learner has
// one), but no answer is ever taken from it as the learner's. Without a
// user file there is nobody to tell it from.
bool learnersOwn(const QString& file, const QString& historyPath)
{
    const std::optional<TAccountId> learner = OwnerOf(withExtension(historyPath, UserFileSuffix));
    return !learner || OwnerOf(file) == learner;
}

// There, and the learner's.
bool existsAsTheLearners(const QString& file, const QString& historyPath)
{
    return exists(file) && learnersOwn(file, historyPath);
}

// The file's size; 0 when there is none.
qint64 sizeOf(const QString& path)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(path);
    return st ? st->size : 0;
}

// Which file the name stands for, and its size and time: a summary written
// afresh while it was being read has another.
struct FileStamp {
    bool there = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changed = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(path);
    if (!st)
        return {};
    return {true, st->fileId, st->size, st->modifiedNs};
}

// The first byte of the history not yet counted in the summary: 0, unless a
// kill came between the summary's writing and the history's rewriting.
qint64 firstUnsummarised(const OpenFile& file, qint64 size, const TSummarisedBytes& covers, const QString& path)
{
    if (covers.Size <= 0 || covers.Size > size)
        return 0;
    const QByteArray last = file.bytesBefore(covers.Size, SummaryFingerprintBytes, path);
    return SummaryFingerprint(last) == covers.Fingerprint ? covers.Size : 0;
}

// Reads the answer lines of the file from byte `from` on.
void readAnswers(const OpenFile& file, qint64 from, const QString& path, qint64 now, THistoryTexts& texts,
                 THistoryRead& into)
{
    ForEachPlainLine(file.fd(), from, path, ContentKey(), [&](std::optional<QByteArrayView> plain) {
        std::optional<THistoryAnswer> answer;
        if (plain)
            answer = ParseHistoryLine(*plain, texts);
        if (!answer || answer->When > now + HistoryFutureSlack) {
            ++into.Unreadable;
            return;
        }
        into.Answers.push_back(std::move(*answer));
    });
}

THistorySummary readSummary(const QString& path, const QString& historyPath, THistoryTexts& texts, int& unreadable)
{
    THistorySummary summary;
    if (!existsAsTheLearners(path, historyPath))
        return summary;
    const OpenFile file(OpenFileToRead(path, FileKind::AnswerHistory));
    ForEachPlainLine(file.fd(), 0, path, ContentKey(), [&](std::optional<QByteArrayView> plain) {
        if (!plain || ReadSummaryLine(*plain, summary, texts) == TSummaryLine::Damaged)
            ++unreadable;
    });
    return summary;
}

// The journal's bytes, unless the history ends with them already (a kill
// came after they were added and before the journal was removed).
QByteArray unflushedJournal(const QString& historyPath, const OpenFile* history, qint64 historySize)
{
    const QString path = JournalFilePath(historyPath);
    if (!existsAsTheLearners(path, historyPath))
        return {};
    const QByteArray bytes = ReadFileBytes(path, FileKind::AnswerHistory);
    if (history && !bytes.isEmpty() && history->bytesBefore(historySize, bytes.size(), historyPath) == bytes)
        return {};
    return bytes;
}

THistoryRead readOnce(const QString& path, qint64 now)
{
    THistoryRead result;
    THistoryTexts texts;
    result.Summary = readSummary(SummaryFilePath(path), path, texts, result.Unreadable);
    std::optional<OpenFile> history;
    qint64 size = 0;
    if (existsAsTheLearners(path, path)) {
        history.emplace(OpenFileToRead(path, FileKind::AnswerHistory));
        size = history->size(path);
        result.Answers.reserve(size_t(std::min(size / kTypicalLineBytes, kMaxReserved)));
        readAnswers(*history, firstUnsummarised(*history, size, result.Summary.Covers, path), path, now, texts,
                    result);
    }
    const QByteArray journal = unflushedJournal(path, history ? &*history : nullptr, size);
    const size_t before = result.Answers.size();
    ForEachPlainLine(journal, ContentKey(), [&](QByteArrayView, std::optional<QByteArrayView> plain) {
        std::optional<THistoryAnswer> answer;
        if (plain)
            answer = ParseHistoryLine(*plain, texts);
        if (!answer || answer->When > now + HistoryFutureSlack)
            ++result.Unreadable;
        else
            result.Answers.push_back(std::move(*answer));
    });
    result.Journaled = int(result.Answers.size() - before);
    result.Missing = !history && result.Summary.empty() && !exists(SummaryFilePath(path))
        && !exists(JournalFilePath(path));
    // Two running copies append whole sets in turn; the answers are used in
    // the order they were given.
    const auto byTime = [](const THistoryAnswer& a, const THistoryAnswer& b) { return a.When < b.When; };
    if (!std::is_sorted(result.Answers.begin(), result.Answers.end(), byTime))
        std::stable_sort(result.Answers.begin(), result.Answers.end(), byTime);
    return result;
}

QByteArray scrambled(const THistoryAnswers& answers)
{
    QStringList lines;
    lines.reserve(qsizetype(answers.size()));
    for (const THistoryAnswer& a : answers)
        lines.append(HistoryLine(a));
    return ScrambledLines(lines, ContentKey());
}

QByteArray withLineEnd(QByteArray bytes)
{
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    return bytes;
}

// Appends whole lines, rolling the oldest answers over first when they
// would take the file beyond its room.
void appendLines(const QString& path, const QByteArray& lines, const THistoryRoom& room)
{
    // Two bytes more for the line break a cut last line gets.
    const qint64 size = sizeOf(path);
    if (size + lines.size() + 2 > room.MaxBytes) {
        if (size > 0) // nothing to roll over in an empty or missing file
            RollOverHistory(path, room);
        if (sizeOf(path) + lines.size() + 2 > room.MaxBytes)
            throw TooLargeError(path, room.MaxBytes);
    }
    AppendLinesDurably(path, lines, FileKind::AnswerHistory);
}

} // namespace

QString HistoryFilePath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + HistorySuffix;
}

QString SummaryFilePath(const QString& historyPath)
{
    return withExtension(historyPath, SummarySuffix);
}

QString JournalFilePath(const QString& historyPath)
{
    return withExtension(historyPath, JournalSuffix);
}

QString SetAsideFilePath(const QString& historyPath)
{
    return withExtension(historyPath, SetAsideSuffix);
}

QStringList HistoryFilePaths(const QString& historyPath)
{
    return {historyPath, SummaryFilePath(historyPath), JournalFilePath(historyPath), SetAsideFilePath(historyPath)};
}

THistoryRead ReadHistoryFile(const QString& path, qint64 now)
{
    // A summary rolled over while the history was being read may count
    // what was read or miss what was not: read again.
    const QString summary = SummaryFilePath(path);
    THistoryRead result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const FileStamp before = stampOf(summary);
        result = readOnce(path, now);
        if (stampOf(summary) == before)
            break;
    }
    return result;
}

qint64 HistoryNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

// A quarter of the bound: the answers one by one are read at every logon,
// and 16 MB (about 230,000 answers, years of practice) read in a blink.
THistoryRoom HistoryRoom()
{
    const qint64 room = RulesOf(FileKind::AnswerHistory).maxBytes / 4;
    return {room, room / 2};
}

bool HistoryBeyondBound(const QString& path)
{
    return sizeOf(path) > RulesOf(FileKind::AnswerHistory).maxBytes;
}

THistoryAnswers AnswersNotIn(const QString& path, const THistoryAnswers& answers)
{
    QHash<QString, int> held;
    for (const THistoryAnswer& a : ReadHistoryFile(path, HistoryNow() + HistoryFutureSlack).Answers)
        ++held[HistoryLine(a)];
    THistoryAnswers missing;
    for (const THistoryAnswer& a : answers) {
        int& left = held[HistoryLine(a)];
        if (left > 0)
            --left;
        else
            missing.push_back(a);
    }
    return missing;
}

void AppendHistoryFile(const QString& path, const THistoryAnswers& answers, const THistoryRoom& room)
{
    if (answers.empty())
        return;
    appendLines(path, scrambled(answers), room);
}

void KeepAnswersInJournal(const QString& path, const THistoryAnswers& answers)
{
    if (answers.empty())
        return;
    // A history that cannot be read (the reason the answers come here) only
    // means that the journal's lines are not in it yet.
    std::optional<OpenFile> history;
    try {
        if (exists(path))
            history.emplace(OpenFileToRead(path, FileKind::AnswerHistory));
    } catch (const FileError&) {
    }
    const QByteArray kept = unflushedJournal(path, history ? &*history : nullptr, history ? history->size(path) : 0);
    SaveFileAtomically(JournalFilePath(path), withLineEnd(kept) + scrambled(answers), FileKind::AnswerHistory);
}

void FlushHistoryJournal(const QString& path, const THistoryRoom& room)
{
    const QString journal = JournalFilePath(path);
    if (!existsAsTheLearners(journal, path))
        return;
    QByteArray lines;
    {
        std::optional<OpenFile> history;
        if (exists(path))
            history.emplace(OpenFileToRead(path, FileKind::AnswerHistory));
        try {
            lines = unflushedJournal(path, history ? &*history : nullptr, history ? history->size(path) : 0);
        } catch (const FileError& e) {
            // A journal that cannot be read (a folder or a pipe in its
            // place) stays as it is; the reader at logon tells of it. It
            // does not keep the answers of later sets out of the history.
            if (e.path() == journal)
                return;
            throw;
        }
    }
    if (!lines.isEmpty()) {
        if (sizeOf(path) + lines.size() + 2 > room.MaxBytes)
            RollOverHistory(path, room);
        // The history is replaced by one that ends with the journal, in one
        // step: a kill leaves either no journal line in it or all of them,
        // and then the journal still there is seen to be in it already.
        const QByteArray held = exists(path) ? ReadFileBytes(path, FileKind::AnswerHistory) : QByteArray();
        SaveFileAtomically(path, withLineEnd(held) + withLineEnd(lines), FileKind::AnswerHistory);
    }
    RemoveWrittenFile(journal); // its answers are in the history now
}

void SaveHistoryAnswers(const QString& path, const THistoryAnswers& answers)
{
    FlushHistoryJournal(path);
    AppendHistoryFile(path, answers);
}
