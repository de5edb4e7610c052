// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls of common/Platform.h on a POSIX system (Linux).
#include "common/Platform.h"
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace Platform {

namespace {

// Wraps Linux file, process and terminal calls for callers that pass QString paths or plain
// descriptors. Paths are encoded to the file system's bytes here first, and results come back as a
// FileStatus, a byte count, a bool or a descriptor. When a single wrapped call fails, errno still
// holds the reason, which the error helpers near the end can classify or put into words.
// Descriptors from the open functions belong to the caller until passed to Close. The password
// prompt at the end shares saved terminal settings and a flag with its signal handler.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

FileType typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Folder;
    if (S_ISLNK(mode))
        return FileType::Link;
    if (S_ISFIFO(mode))
        return FileType::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileType::Device;
    return FileType::Other;
}

FileStatus statusFrom(const struct stat& st)
{
    FileStatus status;
    status.type = typeOf(st.st_mode);
    status.size = qint64(st.st_size);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    status.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    status.volume = quint64(st.st_dev);
    status.fileId = quint64(st.st_ino);
    // Drops the file type bits but keeps setuid, setgid and sticky: 0100644 becomes 0644.
    status.permissions = unsigned(st.st_mode & 07777);
    return status;
}

// Repeats an open that a signal interrupted; any other failure returns -1 with errno set. The mode
// matters only when O_CREAT is among the flags, and the umask still trims it.
int openRetrying(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(name.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::optional<FileStatus> StatusOf(const QString& path, bool followLinks)
{
    struct stat st {};
    const QByteArray name = native(path);
    // With lstat a link is described itself, so a dangling link still has a status; with stat it
    // gives nullopt.
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return statusFrom(st);
}

std::optional<FileStatus> StatusOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return statusFrom(st);
}

bool FolderSharesGroup(const QString& folder)
{
    struct stat st {};
    // On a folder the setgid bit makes new entries take the folder's group. A folder that cannot
    // be examined counts as not sharing.
    return ::stat(native(folder).constData(), &st) == 0 && (st.st_mode & S_ISGID);
}

int OpenToRead(const QString& path, bool noFollow)
{
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. O_NOFOLLOW refuses a link only in the last part
    // of the path.
    return openRetrying(native(path), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0));
}

int CreateNew(const QString& path, unsigned mode)
{
    // O_EXCL makes the existence check and the creation one step: if the name is taken, even by a
    // dangling link, this fails with EEXIST.
    return openRetrying(native(path), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
}

int OpenToAppend(const QString& path, unsigned mode)
{
    // O_APPEND moves each write to the current end of the file, so writers sharing it do not
    // overwrite each other's earlier data.
    return openRetrying(native(path), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode_t(mode));
}

int OpenToWrite(const QString& path)
{
    // Neither creates nor truncates: bytes past what is written stay until Truncate is called.
    return openRetrying(native(path), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
}

// May return fewer bytes than asked; 0 means the end of the file and -1 an error, so callers
// needing all n must loop.
qint64 Read(int fd, char* into, qint64 n)
{
    ssize_t got;
    do
        got = ::read(fd, into, size_t(n));
    while (got < 0 && errno == EINTR);
    return got;
}

// Leaves the descriptor's own position alone, so it can be mixed with Read.
qint64 ReadAt(int fd, char* into, qint64 n, qint64 offset)
{
    ssize_t got;
    do
        got = ::pread(fd, into, size_t(n), off_t(offset));
    while (got < 0 && errno == EINTR);
    return got;
}

qint64 Write(int fd, const char* bytes, qint64 n)
{
    ssize_t done;
    do
        done = ::write(fd, bytes, size_t(n));
    while (done < 0 && errno == EINTR);
    return done;
}

// On Linux a descriptor opened with O_APPEND ignores the offset and writes at the end.
qint64 WriteAt(int fd, const char* bytes, qint64 n, qint64 offset)
{
    ssize_t done;
    do
        done = ::pwrite(fd, bytes, size_t(n), off_t(offset));
    while (done < 0 && errno == EINTR);
    return done;
}

bool FlushToDisk(int fd)
{
    return ::fsync(fd) == 0;
}

bool Truncate(int fd, qint64 size)
{
    return ::ftruncate(fd, off_t(size)) == 0;
}

bool SetPermissions(int fd, unsigned mode)
{
    return ::fchmod(fd, mode_t(mode)) == 0;
}

bool Close(int fd)
{
    return ::close(fd) == 0;
}

bool Replace(const QString& from, const QString& to)
{
    // An existing target is swapped in one step, so others see either the old file or the new one.
    // Both paths must be on the same file system, or it fails with EXDEV.
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool LinkNew(const QString& existing, const QString& name)
{
    // Unlike Replace, this fails with EEXIST when the new name is taken.
    return ::link(native(existing).constData(), native(name).constData()) == 0;
}

bool Remove(const QString& path)
{
    return ::unlink(native(path).constData()) == 0;
}

bool RemoveFolder(const QString& path)
{
    return ::rmdir(native(path).constData()) == 0;
}

bool MakeFolder(const QString& path, unsigned mode)
{
    return ::mkdir(native(path).constData(), mode_t(mode)) == 0;
}

bool TruncateFile(const QString& path)
{
    return ::truncate(native(path).constData(), 0) == 0;
}

bool SetPermissions(const QString& path, unsigned mode)
{
    return ::chmod(native(path).constData(), mode_t(mode)) == 0;
}

// Flushes the folder's entries, such as a fresh rename, which syncing the file alone need not
// cover. Best effort: callers learn nothing of a failure.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync a folder; the rename stands anyway
    ::close(fd);
}

bool CanWriteIn(const QString& folder)
{
    return ::access(native(folder).constData(), W_OK) == 0;
}

bool CanMakeFilesIn(const QString& folder)
{
    // Adding an entry needs search permission (X_OK) on the folder as well as write permission.
    return ::access(native(folder).constData(), W_OK | X_OK) == 0;
}

// Filters by name first, then by type, and asks remove last, with the status at hand. Returns how
// many files were unlinked; a folder that cannot be opened also gives 0.
int RemoveEach(const QString& folder, const std::function<bool(const QByteArray& name)>& candidate,
               const std::function<bool(const QByteArray& name, const FileStatus& status)>& remove)
{
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // On success the stream owns dirFd; on failure it is still ours to close.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!candidate(name))
            continue;
        // Looked at and removed through the folder's descriptor.
        struct stat st {};
        // Links are not followed, and only regular files pass, which also rules out "." and "..".
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || !remove(name, statusFrom(st)))
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir); // closes dirFd too
    return removed;
}

bool NameFits(const QString& name)
{
    // The limit counts encoded bytes, not characters: in UTF-8, 128 two-byte letters make 256 and
    // do not fit.
    return QFile::encodeName(name).size() <= 255;
}

qint64 ProcessId()
{
    return qint64(::getpid());
}

bool ProcessRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only checks for the process. EPERM still means it exists,
    // under another user. Zero and negative numbers would address process groups, so they are
    // refused first.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

qint64 MonotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 3 s and 250000000 ns give 3250. Only differences mean anything, as the clock's start is
    // arbitrary.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QByteArray BootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // Empty when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

std::optional<QByteArray> OwnerOf(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return std::nullopt;
    return QByteArray::number(qulonglong(st.st_uid));
}

QByteArray ThisAccount()
{
    // New files normally belong to the effective user, and the decimal form matches OwnerOf, so
    // the two can be compared directly.
    return QByteArray::number(qulonglong(::geteuid()));
}

QByteArray AdministratorAccount()
{
    return QByteArray::number(0);
}

bool IsQuotaError(int err)
{
    return err == EDQUOT;
}

bool IsNetworkError(int err)
{
    switch (err) {
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}

QString ErrorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

namespace {

// The terminal's settings while its echo is off, put back by a signal that
// ends the program in the middle of a typed password.
struct termios savedTerminal {};
// A type a signal handler may share with the code it interrupts. It is set only while
// savedTerminal holds settings to put back.
volatile std::sig_atomic_t echoIsOff = 0;

void restoreEcho()
{
    if (echoIsOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    echoIsOff = 0;
}

extern "C" void restoreEchoAndDie(int sig)
{
    restoreEcho();
    // With the default action restored, raising the signal again ends the program by that signal,
    // so its parent sees the true cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr int kPromptEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

std::optional<QString> ReadSecretLine()
{
    // The settings are saved before the handlers are installed, since those restore from them.
    // Piped input skips all the terminal work.
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (tty) {
        for (int sig : kPromptEndSignals)
            std::signal(sig, restoreEchoAndDie);
        struct termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // Still shows the final line break, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        echoIsOff = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    std::string line;
    // A last line without a line break still counts; only end of input with nothing read, or an
    // error, gives nullopt.
    const bool got = bool(std::getline(std::cin, line));
    if (tty) {
        restoreEcho();
        for (int sig : kPromptEndSignals)
            std::signal(sig, SIG_DFL);
    }
    if (!got)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    // Overwrites the raw bytes once converted; the returned text is a separate copy.
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

} // namespace Platform
