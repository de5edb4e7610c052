// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileWriter.h"
#include "common/FileError.h"
#include "common/Leftovers.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failed system call, carried to where the file's name is known.
struct SystemError {
    int err;
};

FileError notWritable(const QString& path, int err)
{
    return FileError(FileProblem::NotWritable, path, ErrnoReason(err));
}

// The permission bits of the file now at `native`, or nullopt when there is
// none. A link or anything but a regular file in its place is refused.
std::optional<mode_t> existingMode(const QString& path, const QByteArray& native)
{
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw notWritable(path, errno);
    }
    if (S_ISLNK(st.st_mode))
        throw FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    if (!S_ISREG(st.st_mode))
        throw NotRegularError(path, st.st_mode);
    return st.st_mode & 07777;
}

// Writes every byte; `done`, when given, follows how many are written.
void writeAll(int fd, QByteArrayView bytes, qsizetype* done = nullptr)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SystemError{errno};
        if (n == 0)
            throw SystemError{ENOSPC};
        p += n;
        left -= n;
        if (done)
            *done += n;
    }
}

// Takes back what a failed append wrote (`mine`), so that no half line
// stays: only when the file, as it now stands, ends with those very bytes.
// Another writer (a seat whose change this client did not show yet, a
// second copy adding to an unlocked log) may have added lines after the
// size seen when the append began; they are never cut.
void takeBack(int fd, QByteArrayView mine)
{
    struct stat st {};
    if (mine.isEmpty() || ::fstat(fd, &st) != 0 || st.st_size < mine.size())
        return;
    const off_t from = st.st_size - off_t(mine.size());
    QByteArray end(mine.size(), Qt::Uninitialized);
    if (::pread(fd, end.data(), size_t(end.size()), from) == ssize_t(end.size()) && end == mine
        && ::ftruncate(fd, from) == 0)
        ::fsync(fd);
}

// Flushes what was written to the disk and checks that the file holds
// every byte; closes `fd` in any case. Throws SystemError for the first
// failure.
void syncCheckClose(int fd, qint64 size)
{
    try {
        if (::fsync(fd) != 0)
            throw SystemError{errno};
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            throw SystemError{errno};
        if (st.st_size != size)
            throw SystemError{EIO};
    } catch (const SystemError&) {
        ::close(fd);
        throw;
    }
    // A network file system may report a failed write only here.
    if (::close(fd) != 0 && errno != EINTR)
        throw SystemError{errno};
}

// Writes, flushes to the disk and checks that the file holds every byte;
// closes `fd` in any case. Throws SystemError for the first failure.
void writeSyncClose(int fd, const QByteArray& bytes)
{
    try {
        writeAll(fd, bytes);
    } catch (const SystemError&) {
        ::close(fd);
        throw;
    }
    syncCheckClose(fd, bytes.size());
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync a folder; the rename stands anyway
    ::close(fd);
}

// A file written in full beside the target, removed again unless it has
// been given the target's name.
class TempFile {
public:
    TempFile(const QString& target, const QByteArray& bytes, mode_t mode, bool keepMode)
        : FTarget(target), FFolder(QFile::encodeName(QFileInfo(target).absolutePath()))
    {
        const int fd = create(mode);
        try {
            // The umask may have taken bits an existing file had.
            if (keepMode && ::fchmod(fd, mode) != 0)
                throw SystemError{errno};
            writeSyncClose(fd, bytes);
        } catch (const SystemError& e) {
            discard();
            throw notWritable(target, e.err);
        }
    }
    // A file written in pieces: everything `write` adds, within `maxBytes`.
    TempFile(const QString& target, mode_t mode, bool keepMode, qint64 maxBytes,
             const std::function<void(const std::function<void(QByteArrayView)>& add)>& write)
        : FTarget(target), FFolder(QFile::encodeName(QFileInfo(target).absolutePath()))
    {
        const int fd = create(mode);
        qint64 total = 0;
        bool open = true;
        const auto closeAndDiscard = [&] {
            if (open)
                ::close(fd);
            discard();
        };
        try {
            if (keepMode && ::fchmod(fd, mode) != 0)
                throw SystemError{errno};
            write([&](QByteArrayView piece) {
                total += piece.size();
                if (total > maxBytes)
                    throw TooLargeError(target, maxBytes);
                writeAll(fd, piece);
            });
            open = false;
            syncCheckClose(fd, total);
        } catch (const SystemError& e) {
            closeAndDiscard();
            throw notWritable(target, e.err);
        } catch (...) {
            closeAndDiscard();
            throw;
        }
    }
    ~TempFile() { discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QByteArray& native() const { return FNative; }
    const QByteArray& folder() const { return FFolder; }
    void discard()
    {
        if (!FNative.isEmpty())
            ::unlink(FNative.constData());
        FNative.clear();
    }
    // The file has been given the target's name: nothing to remove.
    void release() { FNative.clear(); }

private:
    int create(mode_t mode)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray name = FFolder + "/" + TempFileName(QRandomGenerator::global()->generate());
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                FNative = name;
                return fd;
            }
            if (errno != EEXIST)
                throw notWritable(FTarget, errno);
        }
        throw notWritable(FTarget, EEXIST);
    }

    QString FTarget;
    QByteArray FFolder;
    QByteArray FNative;
};

void checkSize(const QString& path, const QByteArray& bytes, const FileKindRules& rules)
{
    if (bytes.size() > rules.maxBytes)
        throw TooLargeError(path, rules.maxBytes);
}

// A private file is its owner's alone, unless its folder has the
// set-group-ID bit: a classroom's shared user folder is set up so (see the
// README), and its group (the teacher's account among it) reads and changes
// the learners' files. The umask may take bits off either.
mode_t newFileMode(const FileKindRules& rules, const QString& path)
{
    if (!rules.privateMode)
        return 0666;
    struct stat st {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &st) == 0 && (st.st_mode & S_ISGID))
        return 0660;
    return 0600;
}

// The name is taken: by a link (refused as such) or by a file.
FileError takenError(const QString& path, const QByteArray& native)
{
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    return FileError(FileProblem::Exists, path, QStringLiteral("同じ名前のファイルがすでにあります"));
}

// For file systems without hard links: the target itself is created
// exclusively and written; a failed write removes it again.
void createInPlace(const QString& path, const QByteArray& native, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        // Some network clients answer EPERM or EACCES to an exclusive create
        // of a name that is taken.
        if (err == EEXIST || ((err == EPERM || err == EACCES) && ::lstat(native.constData(), &st) == 0))
            throw takenError(path, native);
        throw notWritable(path, err);
    }
    try {
        writeSyncClose(fd, bytes);
    } catch (const SystemError& e) {
        ::unlink(native.constData());
        throw notWritable(path, e.err);
    }
}

} // namespace

void SaveFileAtomically(const QString& path, const QByteArray& bytes, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkSize(path, bytes, rules);
    const QByteArray native = QFile::encodeName(path);
    const std::optional<mode_t> mode = existingMode(path, native);
    TempFile temp(path, bytes, mode.value_or(newFileMode(rules, path)), mode.has_value());
    // rename() replaces the name itself: a link planted since the check is
    // replaced, never written through.
    if (::rename(temp.native().constData(), native.constData()) != 0)
        throw notWritable(path, errno);
    temp.release();
    syncFolder(temp.folder());
}

void SaveFileAtomically(const QString& path, FileKind kind,
                        const std::function<void(const std::function<void(QByteArrayView)>& add)>& write)
{
    const FileKindRules rules = RulesOf(kind);
    const QByteArray native = QFile::encodeName(path);
    const std::optional<mode_t> mode = existingMode(path, native);
    TempFile temp(path, mode.value_or(newFileMode(rules, path)), mode.has_value(), rules.maxBytes, write);
    if (::rename(temp.native().constData(), native.constData()) != 0)
        throw notWritable(path, errno);
    temp.release();
    syncFolder(temp.folder());
}

void CreateFileExclusively(const QString& path, const QByteArray& bytes, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkSize(path, bytes, rules);
    const QByteArray native = QFile::encodeName(path);
    if (existingMode(path, native))
        throw takenError(path, native);
    TempFile temp(path, bytes, newFileMode(rules, path), false);
    // link() gives the written file the target's name only if the name is
    // free, in one step, on local and network file systems alike.
    if (::link(temp.native().constData(), native.constData()) != 0) {
        const int err = errno;
        if (err == EEXIST)
            throw takenError(path, native);
        if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK)
            throw notWritable(path, err);
        createInPlace(path, native, bytes, newFileMode(rules, path));
    }
    temp.discard();
    syncFolder(temp.folder());
}

void AppendLinesDurably(const QString& path, const QByteArray& lines, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    const QByteArray native = QFile::encodeName(path);
    const std::optional<mode_t> mode = existingMode(path, native);
    const int fd = ::open(native.constData(),
                          O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          mode.value_or(newFileMode(rules, path)));
    if (fd < 0)
        throw errno == ELOOP ? FileError(FileProblem::Link, path, ErrnoReason(ELOOP)) : notWritable(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw notWritable(path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw NotRegularError(path, st.st_mode);
    }
    const qint64 before = st.st_size;
    QByteArray bytes = lines;
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        bytes.prepend("\r\n");
    if (before + bytes.size() > rules.maxBytes) {
        ::close(fd);
        throw TooLargeError(path, rules.maxBytes);
    }
    qsizetype written = 0;
    try {
        writeAll(fd, bytes, &written);
        if (::fsync(fd) != 0)
            throw SystemError{errno};
    } catch (const SystemError& e) {
        takeBack(fd, QByteArrayView(bytes).first(written));
        ::close(fd);
        throw notWritable(path, e.err);
    }
    if (::close(fd) != 0 && errno != EINTR)
        throw notWritable(path, errno);
    if (!mode)
        syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
}

void RemoveWrittenFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) == 0 || errno == ENOENT)
        return;
    const int err = errno;
    if (::truncate(native.constData(), 0) != 0)
        throw notWritable(path, err);
}

bool MakePrivateFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

QString FileNamePart(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString part = name;
    for (QChar& c : part) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = u'_';
    }
    return part;
}
