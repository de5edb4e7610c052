// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileWriter.h"
#include "common/FileError.h"
#include "common/Leftovers.h"
#include "common/Platform.h"
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <cerrno>
#include <optional>

namespace {

// A failed system call, carried to where the file's name is known.
struct SystemError {
    int err;
};

FileError notWritable(const QString& path, int err)
{
    return FileError(FileProblem::NotWritable, path, ErrnoReason(err));
}

// The permission bits of the file now at `path`, or nullopt when there is
// none. A link or anything but a regular file in its place is refused.
std::optional<unsigned> existingMode(const QString& path)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(path);
    if (!st) {
        if (errno == ENOENT)
            return std::nullopt;
        throw notWritable(path, errno);
    }
    if (st->type == Platform::FileType::Link)
        throw FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    if (st->type != Platform::FileType::Regular)
        throw NotRegularError(path, st->type);
    return st->permissions;
}

// Writes every byte; `done`, when given, follows how many are written.
void writeAll(int fd, QByteArrayView bytes, qsizetype* done = nullptr)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const qint64 n = Platform::Write(fd, p, left);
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
    const std::optional<Platform::FileStatus> st = mine.isEmpty() ? std::nullopt : Platform::StatusOf(fd);
    if (!st || st->size < mine.size())
        return;
    const qint64 from = st->size - mine.size();
    QByteArray end(mine.size(), Qt::Uninitialized);
    if (Platform::ReadAt(fd, end.data(), end.size(), from) == end.size() && end == mine && Platform::Truncate(fd, from))
        Platform::FlushToDisk(fd);
}

// Flushes what was written to the disk and checks that the file holds
// every byte; closes `fd` in any case. Throws SystemError for the first
// failure.
void syncCheckClose(int fd, qint64 size)
{
    try {
        if (!Platform::FlushToDisk(fd))
            throw SystemError{errno};
        const std::optional<Platform::FileStatus> st = Platform::StatusOf(fd);
        if (!st)
            throw SystemError{errno};
        if (st->size != size)
            throw SystemError{EIO};
    } catch (const SystemError&) {
        Platform::Close(fd);
        throw;
    }
    // A network file system may report a failed write only here.
    if (!Platform::Close(fd) && errno != EINTR)
        throw SystemError{errno};
}

// Writes, flushes to the disk and checks that the file holds every byte;
// closes `fd` in any case. Throws SystemError for the first failure.
void writeSyncClose(int fd, const QByteArray& bytes)
{
    try {
        writeAll(fd, bytes);
    } catch (const SystemError&) {
        Platform::Close(fd);
        throw;
    }
    syncCheckClose(fd, bytes.size());
}

// A file written in full beside the target, removed again unless it has
// been given the target's name.
class TempFile {
public:
    TempFile(const QString& target, const QByteArray& bytes, unsigned mode, bool keepMode)
        : FTarget(target), FFolder(QFileInfo(target).absolutePath())
    {
        const int fd = create(mode);
        try {
            // The umask may have taken bits an existing file had.
            if (keepMode && !Platform::SetPermissions(fd, mode))
                throw SystemError{errno};
            writeSyncClose(fd, bytes);
        } catch (const SystemError& e) {
            discard();
            throw notWritable(target, e.err);
        }
    }
    // A file written in pieces: everything `write` adds, within `maxBytes`.
    TempFile(const QString& target, unsigned mode, bool keepMode, qint64 maxBytes,
             const std::function<void(const std::function<void(QByteArrayView)>& add)>& write)
        : FTarget(target), FFolder(QFileInfo(target).absolutePath())
    {
        const int fd = create(mode);
        qint64 total = 0;
        bool open = true;
        const auto closeAndDiscard = [&] {
            if (open)
                Platform::Close(fd);
            discard();
        };
        try {
            if (keepMode && !Platform::SetPermissions(fd, mode))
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

    const QString& path() const { return FPath; }
    const QString& folder() const { return FFolder; }
    void discard()
    {
        if (!FPath.isEmpty())
            Platform::Remove(FPath);
        FPath.clear();
    }
    // The file has been given the target's name: nothing to remove.
    void release() { FPath.clear(); }

private:
    int create(unsigned mode)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString name
                = FFolder + u'/' + QString::fromLatin1(TempFileName(QRandomGenerator::global()->generate()));
            const int fd = Platform::CreateNew(name, mode);
            if (fd >= 0) {
                FPath = name;
                return fd;
            }
            if (errno != EEXIST)
                throw notWritable(FTarget, errno);
        }
        throw notWritable(FTarget, EEXIST);
    }

    QString FTarget;
    QString FFolder;
    QString FPath;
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
unsigned newFileMode(const FileKindRules& rules, const QString& path)
{
    if (!rules.privateMode)
        return 0666;
    if (Platform::FolderSharesGroup(QFileInfo(path).absolutePath()))
        return 0660;
    return 0600;
}

// The name is taken: by a link (refused as such) or by a file.
FileError takenError(const QString& path)
{
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(path);
    if (st && st->type == Platform::FileType::Link)
        return FileError(FileProblem::Link, path, ErrnoReason(ELOOP));
    return FileError(FileProblem::Exists, path, QStringLiteral("同じ名前のファイルがすでにあります"));
}

// For file systems without hard links: the target itself is created
// exclusively and written; a failed write removes it again.
void createInPlace(const QString& path, const QByteArray& bytes, unsigned mode)
{
    const int fd = Platform::CreateNew(path, mode);
    if (fd < 0) {
        const int err = errno;
        // Some network clients answer EPERM or EACCES to an exclusive create
        // of a name that is taken.
        if (err == EEXIST || ((err == EPERM || err == EACCES) && Platform::StatusOf(path)))
            throw takenError(path);
        throw notWritable(path, err);
    }
    try {
        writeSyncClose(fd, bytes);
    } catch (const SystemError& e) {
        Platform::Remove(path);
        throw notWritable(path, e.err);
    }
}

} // namespace

void SaveFileAtomically(const QString& path, const QByteArray& bytes, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkSize(path, bytes, rules);
    const std::optional<unsigned> mode = existingMode(path);
    TempFile temp(path, bytes, mode.value_or(newFileMode(rules, path)), mode.has_value());
    // The replace gives the name itself: a link planted since the check is
    // replaced, never written through.
    if (!Platform::Replace(temp.path(), path))
        throw notWritable(path, errno);
    temp.release();
    Platform::SyncFolder(temp.folder());
}

void SaveFileAtomically(const QString& path, FileKind kind,
                        const std::function<void(const std::function<void(QByteArrayView)>& add)>& write)
{
    const FileKindRules rules = RulesOf(kind);
    const std::optional<unsigned> mode = existingMode(path);
    TempFile temp(path, mode.value_or(newFileMode(rules, path)), mode.has_value(), rules.maxBytes, write);
    if (!Platform::Replace(temp.path(), path))
        throw notWritable(path, errno);
    temp.release();
    Platform::SyncFolder(temp.folder());
}

void CreateFileExclusively(const QString& path, const QByteArray& bytes, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    checkSize(path, bytes, rules);
    if (existingMode(path))
        throw takenError(path);
    TempFile temp(path, bytes, newFileMode(rules, path), false);
    // A hard link gives the written file the target's name only if the name
    // is free, in one step, on local and network file systems alike.
    if (!Platform::LinkNew(temp.path(), path)) {
        const int err = errno;
        if (err == EEXIST)
            throw takenError(path);
        if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK)
            throw notWritable(path, err);
        createInPlace(path, bytes, newFileMode(rules, path));
    }
    temp.discard();
    Platform::SyncFolder(temp.folder());
}

void AppendLinesDurably(const QString& path, const QByteArray& lines, FileKind kind)
{
    const FileKindRules rules = RulesOf(kind);
    const std::optional<unsigned> mode = existingMode(path);
    const int fd = Platform::OpenToAppend(path, mode.value_or(newFileMode(rules, path)));
    if (fd < 0)
        throw errno == ELOOP ? FileError(FileProblem::Link, path, ErrnoReason(ELOOP)) : notWritable(path, errno);
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(fd);
    if (!st) {
        const int err = errno;
        Platform::Close(fd);
        throw notWritable(path, err);
    }
    if (st->type != Platform::FileType::Regular) {
        Platform::Close(fd);
        throw NotRegularError(path, st->type);
    }
    const qint64 before = st->size;
    QByteArray bytes = lines;
    char last = '\n';
    if (before > 0 && Platform::ReadAt(fd, &last, 1, before - 1) == 1 && last != '\n')
        bytes.prepend("\r\n");
    if (before + bytes.size() > rules.maxBytes) {
        Platform::Close(fd);
        throw TooLargeError(path, rules.maxBytes);
    }
    qsizetype written = 0;
    try {
        writeAll(fd, bytes, &written);
        if (!Platform::FlushToDisk(fd))
            throw SystemError{errno};
    } catch (const SystemError& e) {
        takeBack(fd, QByteArrayView(bytes).first(written));
        Platform::Close(fd);
        throw notWritable(path, e.err);
    }
    if (!Platform::Close(fd) && errno != EINTR)
        throw notWritable(path, errno);
    if (!mode)
        Platform::SyncFolder(QFileInfo(path).absolutePath());
}

void RemoveWrittenFile(const QString& path)
{
    if (Platform::Remove(path) || errno == ENOENT)
        return;
    const int err = errno;
    if (!Platform::TruncateFile(path))
        throw notWritable(path, err);
}

bool MakePrivateFolder(const QString& path)
{
    return Platform::MakeFolder(path, 0700);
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
