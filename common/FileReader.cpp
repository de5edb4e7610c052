// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileReader.h"
#include "common/FileError.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the name is, before anything opens it: opening a named pipe would
// wait for a writer for ever, and a device may not even end.
void checkBeforeOpening(const QString& path, const QByteArray& native, const FileKindRules& rules)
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
    if (st.st_size > rules.maxBytes)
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

QByteArray ReadFileBytes(const QString& path, FileKind kind)
{
    const int fd = OpenFileToRead(path, kind);
    const FileKindRules rules = RulesOf(kind);
    try {
        QByteArray bytes = readBounded(path, fd, rules.maxBytes);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}
