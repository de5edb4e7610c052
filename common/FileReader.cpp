// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileReader.h"
#include "common/FileError.h"
#include <QFile>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
void checkBeforeOpening(const QString& path, const QByteArray& native, const FileKindRules& rules, bool anySize = false)
{
    struct stat st {};
    const int rc = rules.ownFile ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st);
    if (rc != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            throw FileError(FileProblem::Missing, path, ErrnoReason(err));
        throw FileError(FileProblem::NotReadable, path, ErrnoReason(err));
    }
    if (S_ISLNK(st.st_mode))
        throw FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    if (!S_ISREG(st.st_mode))
        throw NotRegularError(path, st.st_mode);
    if (st.st_size > rules.maxBytes && !anySize)
        throw TooLargeError(path, rules.maxBytes);
}

int openForReading(const QString& path, const QByteArray& native, const FileKindRules& rules)
{
    // Non-blocking, so that a pipe put in the file's place since the check
    // cannot hang the open; the descriptor is checked again below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (rules.ownFile ? O_NOFOLLOW : 0);
    int fd;
    do
        fd = ::open(native.constData(), flags);
    while (fd < 0 && errno == EINTR);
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
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
    if (!S_ISREG(st.st_mode))
        throw NotRegularError(path, st.st_mode);
    QByteArray bytes;
    bytes.resize(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                throw TooLargeError(path, maxBytes);
            bytes.resize(std::min<qint64>(2 * total + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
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
    struct stat after {};
    if (::fstat(fd, &after) == 0 && after.st_size != total && (after.st_size != 0 || st.st_size != 0))
        throw StaleRead{};
    return bytes;
}

} // namespace

int OpenFileToRead(const QString& path, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    const QByteArray native = QFile::encodeName(path);
    checkBeforeOpening(path, native, rules);
    return openForReading(path, native, rules);
}

int OpenFileToReadAnySize(const QString& path, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    const QByteArray native = QFile::encodeName(path);
    checkBeforeOpening(path, native, rules, true);
    return openForReading(path, native, rules);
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
            ::close(fd);
            return bytes;
        } catch (const StaleRead&) {
            ::close(fd);
            ++staleReads;
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    throw FileError(FileProblem::NotReadable, path, QStringLiteral("ネットワーク上のフォルダから今の内容を読み取れません"));
}

int StaleReadCount()
{
    return staleReads;
}
