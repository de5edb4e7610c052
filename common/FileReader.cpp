// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileReader.h"
#include "common/FileError.h"
#include "common/Platform.h"
#include <QThread>
#include <atomic>
#include <cerrno>

namespace {

// A read that did not see the whole file as it stands.
struct StaleRead {};

std::atomic<int> staleReads{0};

// How many times a file is read again when a read did not see all of it,
// and how long to wait before the last tries: past the time a network
// client keeps a file's size.
constexpr int kReadTries = 4;
constexpr unsigned long kStalePauseMs[kReadTries] = {0, 0, 1100, 2100};

// What the name is, before anything opens it: opening a named pipe would
// wait for a writer for ever, and a device may not even end.
void checkBeforeOpening(const QString& path, const FileKindRules& rules, bool anySize = false)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(path, !rules.ownFile);
    if (!st) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            throw FileError(FileProblem::Missing, path, ErrnoReason(err));
        throw FileError(FileProblem::NotReadable, path, ErrnoReason(err));
    }
    if (st->type == Platform::FileType::Link)
        throw FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    if (st->type != Platform::FileType::Regular)
        throw NotRegularError(path, st->type);
    if (st->size > rules.maxBytes && !anySize)
        throw TooLargeError(path, rules.maxBytes);
}

int openForReading(const QString& path, const FileKindRules& rules)
{
    // Without waiting, so that a pipe put in the file's place since the
    // check cannot hang the open; the descriptor is checked again below.
    const int fd = Platform::OpenToRead(path, rules.ownFile);
    if (fd >= 0)
        return fd;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        throw FileError(FileProblem::Missing, path, ErrnoReason(err));
    if (err == ELOOP && rules.ownFile)
        throw FileError(FileProblem::Link, path, ErrnoReason(err));
    throw FileError(FileProblem::NotReadable, path, ErrnoReason(err));
}

// Reads at most maxBytes + 1 bytes: one more than the bound tells a file
// that grew (or that reports no size, as files under /proc do) is too large.
QByteArray readBounded(const QString& path, int fd, qint64 maxBytes)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(fd);
    if (!st)
        throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
    if (st->type != Platform::FileType::Regular)
        throw NotRegularError(path, st->type);
    QByteArray bytes;
    bytes.resize(std::min<qint64>(std::max<qint64>(st->size, 0), maxBytes) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                throw TooLargeError(path, maxBytes);
            bytes.resize(std::min<qint64>(2 * total + 4096, maxBytes + 1));
        }
        const qint64 n = Platform::Read(fd, bytes.data() + total, bytes.size() - total);
        if (n < 0)
            throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        throw TooLargeError(path, maxBytes);
    bytes.truncate(total);
    // A network client may end a read at a size it remembered from before
    // the file was last replaced; the open file's size, asked afresh after
    // the read, then differs (files under /proc report no size at all).
    const std::optional<Platform::FileStatus> after = Platform::StatusOf(fd);
    if (after && after->size != total && (after->size != 0 || st->size != 0))
        throw StaleRead{};
    return bytes;
}

} // namespace

int OpenFileToRead(const QString& path, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkBeforeOpening(path, rules);
    return openForReading(path, rules);
}

int OpenFileToReadAnySize(const QString& path, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkBeforeOpening(path, rules, true);
    return openForReading(path, rules);
}

QByteArray ReadFileBytes(const QString& path, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        if (kStalePauseMs[attempt] > 0)
            QThread::msleep(kStalePauseMs[attempt]);
        const int fd = OpenFileToRead(path, kind);
        try {
            QByteArray bytes = readBounded(path, fd, rules.maxBytes);
            Platform::Close(fd);
            return bytes;
        } catch (const StaleRead&) {
            Platform::Close(fd);
            ++staleReads;
        } catch (...) {
            Platform::Close(fd);
            throw;
        }
    }
    throw FileError(FileProblem::NotReadable, path, QStringLiteral("ネットワーク上のフォルダから今の内容を読み取れません"));
}

int StaleReadCount()
{
    return staleReads;
}
