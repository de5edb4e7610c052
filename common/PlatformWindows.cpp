// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls of common/Platform.h on Windows: the wide-character API,
// with C runtime descriptors standing for the files' handles.
#include "common/Platform.h"
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <windows.h>
#include <sddl.h>
#include <aclapi.h>

namespace Platform {

namespace {

// errno stand-ins for what <cerrno> has no number for on Windows, and for
// Windows' own errors the translation does not know (the code is kept, so
// that the message can give the system's own words).
constexpr int kQuotaErrno = 0x7100;
constexpr int kStaleErrno = 0x7101;
constexpr int kWindowsErrorBase = 0x10000;

// How long a replace tries again while another program (a class window
// reading, an antivirus, an indexer) holds the target without sharing it.
constexpr qint64 kReplaceTriesMs = 5000;

// Newer than the headers of the cross compiler.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
constexpr DWORD kErrorStoppedOnSymlink = 681;

int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case kErrorDiskQuotaExceeded:
    case ERROR_NOT_ENOUGH_QUOTA:
        return kQuotaErrno;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return EOPNOTSUPP;
    case ERROR_TOO_MANY_LINKS:
        return EMLINK;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
    case kErrorStoppedOnSymlink:
        return ELOOP;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_BAD_NETPATH:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
        return EHOSTUNREACH;
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_CONNECTION_ABORTED:
        return kStaleErrno;
    case ERROR_SEM_TIMEOUT:
        return ETIMEDOUT;
    default:
        return kWindowsErrorBase + int(error);
    }
}

// Leaves why the last call failed in errno.
void setErrno()
{
    errno = errnoOf(GetLastError());
}

bool failed()
{
    setErrno();
    return false;
}

// A path as the wide API takes it: absolute, with backslashes, and beyond
// the old bound of 260 characters with the long-path prefix.
std::wstring wide(const QString& path)
{
    QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (full.size() >= 240 && !full.startsWith(QLatin1String("\\\\?\\")))
        full = full.startsWith(QLatin1String("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + full.mid(2)
                                                        : QStringLiteral("\\\\?\\") + full;
    return full.toStdWString();
}

// A reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any
// extension, trailing dots or blanks) or a stream of a file ("a:b"): such a
// name never stands for a file of its folder.
bool isDeviceName(QString part)
{
    while (part.endsWith(u'.') || part.endsWith(u' '))
        part.chop(1);
    const QString base = part.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(base))
        return true;
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return QStringLiteral("123456789\u00b9\u00b2\u00b3").contains(base.at(3));
    return false;
}

bool isRefusedName(const QString& path)
{
    QString rest = QDir::fromNativeSeparators(path);
    if (rest.startsWith(QLatin1String("//?/")) || rest.startsWith(QLatin1String("//./")))
        return true; // device and raw paths are never the program's own
    if (rest.size() >= 2 && rest.at(1) == u':' && rest.at(0).isLetter())
        rest = rest.mid(2);
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part.contains(u':') || isDeviceName(part))
            return true;
    return false;
}

// Refuses a reserved name as a device (ENXIO) before anything opens it.
bool refused(const QString& path)
{
    if (!isRefusedName(path))
        return false;
    errno = ENXIO;
    return true;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

qint64 nsSinceEpoch(const FILETIME& time)
{
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000LL) * 100;
}

std::optional<FileStatus> statusOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info {};
    const DWORD kind = GetFileType(h);
    FileStatus status;
    if (kind == FILE_TYPE_CHAR) {
        status.type = FileType::Device;
        return status;
    }
    if (kind == FILE_TYPE_PIPE) {
        status.type = FileType::Pipe;
        return status;
    }
    if (!GetFileInformationByHandle(h, &info)) {
        setErrno();
        return std::nullopt;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        status.type = FileType::Link;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.type = FileType::Folder;
    else if (kind == FILE_TYPE_DISK)
        status.type = FileType::Regular;
    status.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.modifiedNs = nsSinceEpoch(info.ftLastWriteTime);
    status.volume = info.dwVolumeSerialNumber;
    status.fileId = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    status.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return status;
}

// Opens what has the name itself (a reparse point is not followed unless
// asked), sharing it with every other reader, writer and remover.
HANDLE openName(const QString& path, DWORD access, DWORD disposition, DWORD flags)
{
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       disposition, flags, nullptr);
}

bool isReparsePoint(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info {};
    return GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Descriptors opened to append: their writes go to the end of the file as
// it then stands, as another program may have added to it.
std::mutex appendMutex;
std::set<int> appendFds;

// A descriptor for the handle, which is closed on failure; -1 with errno.
int descriptorOf(HANDLE h, int flags, bool refuseReparse)
{
    if (h == INVALID_HANDLE_VALUE) {
        setErrno();
        return -1;
    }
    if (refuseReparse && isReparsePoint(h)) {
        CloseHandle(h);
        errno = ELOOP;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

bool ioAt(int fd, char* bytes, qint64 n, qint64 offset, bool write, qint64* done)
{
    OVERLAPPED at {};
    at.Offset = DWORD(quint64(offset) & 0xffffffffu);
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD count = 0;
    const DWORD size = DWORD(std::min<qint64>(n, 1 << 30));
    const BOOL ok = write ? WriteFile(handleOf(fd), bytes, size, &count, &at)
                          : ReadFile(handleOf(fd), bytes, size, &count, &at);
    *done = count;
    if (!ok && GetLastError() == ERROR_HANDLE_EOF)
        return true;
    return ok || failed();
}

} // namespace

std::optional<FileStatus> StatusOf(const QString& path, bool followLinks)
{
    if (isRefusedName(path)) {
        FileStatus device;
        device.type = FileType::Device;
        return device;
    }
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE h = openName(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, flags);
    if (h == INVALID_HANDLE_VALUE) {
        setErrno();
        return std::nullopt;
    }
    std::optional<FileStatus> status = statusOfHandle(h);
    CloseHandle(h);
    return status;
}

std::optional<FileStatus> StatusOf(int fd)
{
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return statusOfHandle(h);
}

bool FolderSharesGroup(const QString&)
{
    return false;
}

int OpenToRead(const QString& path, bool noFollow)
{
    if (refused(path))
        return -1;
    const HANDLE h = openName(path, GENERIC_READ, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0));
    return descriptorOf(h, _O_RDONLY, noFollow);
}

int CreateNew(const QString& path, unsigned)
{
    if (refused(path))
        return -1;
    // CREATE_NEW fails when anything, a reparse point included, has the
    // name. The file takes the ACL its folder passes on: in the profile the
    // user's own, on a room's share the one its administrator gave.
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return descriptorOf(h, _O_RDWR, false);
}

int OpenToAppend(const QString& path, unsigned)
{
    if (refused(path))
        return -1;
    const HANDLE h = openName(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    const int fd = descriptorOf(h, _O_RDWR, true);
    if (fd >= 0) {
        const std::lock_guard<std::mutex> guard(appendMutex);
        appendFds.insert(fd);
    }
    return fd;
}

int OpenToWrite(const QString& path)
{
    if (refused(path))
        return -1;
    const HANDLE h = openName(path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    return descriptorOf(h, _O_WRONLY, true);
}

qint64 Read(int fd, char* into, qint64 n)
{
    DWORD count = 0;
    if (ReadFile(handleOf(fd), into, DWORD(std::min<qint64>(n, 1 << 30)), &count, nullptr))
        return count;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
        return 0;
    errno = errnoOf(error);
    return -1;
}

qint64 ReadAt(int fd, char* into, qint64 n, qint64 offset)
{
    qint64 done = 0;
    return ioAt(fd, into, n, offset, false, &done) ? done : -1;
}

qint64 Write(int fd, const char* bytes, qint64 n)
{
    bool append = false;
    {
        const std::lock_guard<std::mutex> guard(appendMutex);
        append = appendFds.count(fd) > 0;
    }
    if (append) {
        // Offsets of all ones: at the end of the file as it stands now.
        qint64 done = 0;
        return ioAt(fd, const_cast<char*>(bytes), n, -1, true, &done) ? done : -1;
    }
    DWORD count = 0;
    if (!WriteFile(handleOf(fd), bytes, DWORD(std::min<qint64>(n, 1 << 30)), &count, nullptr)) {
        setErrno();
        return -1;
    }
    return count;
}

qint64 WriteAt(int fd, const char* bytes, qint64 n, qint64 offset)
{
    qint64 done = 0;
    return ioAt(fd, const_cast<char*>(bytes), n, offset, true, &done) ? done : -1;
}

bool FlushToDisk(int fd)
{
    return FlushFileBuffers(handleOf(fd)) || failed();
}

bool Truncate(int fd, qint64 size)
{
    FILE_END_OF_FILE_INFO end {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handleOf(fd), FileEndOfFileInfo, &end, sizeof end) || failed();
}

bool SetPermissions(int, unsigned)
{
    return true; // the ACL the file inherited stands
}

bool Close(int fd)
{
    {
        const std::lock_guard<std::mutex> guard(appendMutex);
        appendFds.erase(fd);
    }
    return _close(fd) == 0;
}

namespace {

// FILE_RENAME_INFO as FileRenameInfoEx takes it (Windows 10, 1809).
struct RenameInfoEx {
    DWORD Flags;
    HANDLE RootDirectory;
    DWORD FileNameLength;
    WCHAR FileName[1];
};
constexpr auto kFileRenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;

// The rename of Windows 10 (1809) and later on NTFS: the target goes even
// while a reader has it open (with FILE_SHARE_DELETE), as on POSIX.
bool replaceLikePosix(const QString& from, const QString& to)
{
    const HANDLE h = openName(from, DELETE | SYNCHRONIZE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const std::wstring target = wide(to);
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    std::string buffer(sizeof(RenameInfoEx) + nameBytes, '\0');
    auto* rename = reinterpret_cast<RenameInfoEx*>(buffer.data());
    rename->Flags = kRenameReplaceIfExists | kRenamePosixSemantics;
    rename->FileNameLength = DWORD(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes);
    const bool ok = SetFileInformationByHandle(h, kFileRenameInfoEx, rename, DWORD(buffer.size()));
    CloseHandle(h);
    return ok;
}

bool worthRetrying(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED
        || error == ERROR_USER_MAPPED_FILE;
}

} // namespace

bool Replace(const QString& from, const QString& to)
{
    if (refused(from) || refused(to))
        return false;
    const std::wstring source = wide(from);
    const std::wstring target = wide(to);
    const qint64 start = MonotonicMs();
    unsigned long pauseMs = 10;
    for (;;) {
        if (replaceLikePosix(from, to)
            || MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (!worthRetrying(error) || MonotonicMs() - start > kReplaceTriesMs) {
            errno = worthRetrying(error) ? EBUSY : errnoOf(error);
            return false;
        }
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 200ul);
    }
}

bool LinkNew(const QString& existing, const QString& name)
{
    if (refused(existing) || refused(name))
        return false;
    return CreateHardLinkW(wide(name).c_str(), wide(existing).c_str(), nullptr) || failed();
}

bool Remove(const QString& path)
{
    if (refused(path))
        return false;
    if (DeleteFileW(wide(path).c_str()))
        return true;
    const DWORD error = GetLastError();
    // A link to a folder (a junction, a folder's symbolic link) is removed
    // as a folder is; what it points to stays.
    const std::optional<FileStatus> st = StatusOf(path);
    if (error == ERROR_ACCESS_DENIED && st && st->type == FileType::Link && RemoveDirectoryW(wide(path).c_str()))
        return true;
    errno = errnoOf(error);
    return false;
}

bool RemoveFolder(const QString& path)
{
    return RemoveDirectoryW(wide(path).c_str()) || failed();
}

bool MakeFolder(const QString& path, unsigned)
{
    if (refused(path))
        return false;
    return CreateDirectoryW(wide(path).c_str(), nullptr) || failed();
}

bool TruncateFile(const QString& path)
{
    if (refused(path))
        return false;
    const HANDLE h = openName(path, GENERIC_WRITE, TRUNCATE_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE)
        return failed();
    CloseHandle(h);
    return true;
}

bool SetPermissions(const QString&, unsigned)
{
    return true;
}

void SyncFolder(const QString&)
{
    // NTFS journals the rename; a folder's handle cannot be flushed without
    // an administrator's rights.
}

bool CanWriteIn(const QString& folder)
{
    // Rights on Windows are the folder's ACL, which only a try tells.
    const QString probe = QDir(folder).filePath(QStringLiteral(".hotaru-probe-%1-%2.tmp")
                                                     .arg(ProcessId(), 0, 16)
                                                     .arg(QRandomGenerator::global()->generate(), 0, 16));
    const HANDLE h = CreateFileW(wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed();
    CloseHandle(h);
    return true;
}

bool CanMakeFilesIn(const QString& folder)
{
    return CanWriteIn(folder);
}

int RemoveEach(const QString& folder, const std::function<bool(const QByteArray& name)>& candidate,
               const std::function<bool(const QByteArray& name, const FileStatus& status)>& remove)
{
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileExW(wide(folder + QStringLiteral("/*")).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int removed = 0;
    do {
        const QString fileName = QString::fromWCharArray(found.cFileName);
        const QByteArray name = fileName.toUtf8();
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !candidate(name))
            continue;
        // Judged and removed through one handle of the file itself: a name
        // swapped for a link meanwhile is not touched.
        const HANDLE h = openName(QDir(folder).filePath(fileName), DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        const std::optional<FileStatus> st = statusOfHandle(h);
        FILE_DISPOSITION_INFO dispose {};
        dispose.DeleteFile = TRUE;
        if (st && st->type == FileType::Regular && remove(name, *st)
            && SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose))
            ++removed;
        CloseHandle(h);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

bool NameFits(const QString& name)
{
    return name.size() <= 255;
}

qint64 ProcessId()
{
    return qint64(GetCurrentProcessId());
}

bool ProcessRuns(qint64 pid)
{
    if (pid <= 0 || pid > 0xffffffffLL)
        return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED; // another user's
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

qint64 MonotonicMs()
{
    return qint64(GetTickCount64());
}

QByteArray BootId()
{
    // Windows counts its boots; where it does not say, the time of the boot
    // to the minute stands in (a boot told as another is only watched longer).
    DWORD count = 0;
    DWORD size = sizeof count;
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\PrefetchParameters",
                     L"BootId", RRF_RT_REG_DWORD, nullptr, &count, &size)
        == ERROR_SUCCESS)
        return QByteArray::number(qulonglong(count), 16).rightJustified(8, '0');
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    const qint64 bootSeconds = nsSinceEpoch(now) / 1000000000 - qint64(GetTickCount64() / 1000);
    return QByteArray::number(bootSeconds / 60, 16).rightJustified(8, '0');
}

namespace {

QByteArray sidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return QByteArray("?");
    const QByteArray id = QString::fromWCharArray(text).toLatin1();
    LocalFree(text);
    return id;
}

} // namespace

std::optional<QByteArray> OwnerOf(const QString& path)
{
    const HANDLE h = openName(path, READ_CONTROL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) {
        setErrno();
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        // There, but whose it is cannot be asked: nobody's that this copy knows.
        return QByteArray("?");
    }
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    QByteArray id("?");
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &descriptor)
        == ERROR_SUCCESS)
        id = sidText(owner);
    if (descriptor)
        LocalFree(descriptor);
    CloseHandle(h);
    return id;
}

QByteArray ThisAccount()
{
    // The owner the files this process makes are given: the user, or the
    // Administrators group for a program run with an administrator's rights.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return QByteArray("?");
    DWORD size = 0;
    GetTokenInformation(token, TokenOwner, nullptr, 0, &size);
    std::string buffer(size, '\0');
    QByteArray id("?");
    if (size > 0 && GetTokenInformation(token, TokenOwner, buffer.data(), size, &size))
        id = sidText(reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner);
    CloseHandle(token);
    return id;
}

QByteArray AdministratorAccount()
{
    return QByteArray("S-1-5-32-544"); // BUILTIN\Administrators, the owner of what administrators make
}

bool IsQuotaError(int err)
{
    return err == kQuotaErrno;
}

bool IsNetworkError(int err)
{
    switch (err) {
    case kStaleErrno:
    case ENOTCONN:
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
    if (err < kWindowsErrorBase)
        return QString::fromLocal8Bit(std::strerror(err));
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, DWORD(err - kWindowsErrorBase), 0, reinterpret_cast<LPWSTR>(&text), 0,
                                   nullptr);
    const QString words = n ? QString::fromWCharArray(text, int(n)).trimmed()
                            : QStringLiteral("Windows error %1").arg(err - kWindowsErrorBase);
    if (text)
        LocalFree(text);
    return words;
}

namespace {

// The console's mode while its echo is off, put back by a Ctrl+C or a
// closed console in the middle of a typed password.
HANDLE consoleIn = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;
volatile LONG echoIsOff = 0;

BOOL WINAPI restoreEchoOnEnd(DWORD)
{
    if (InterlockedExchange(&echoIsOff, 0))
        SetConsoleMode(consoleIn, savedMode);
    return FALSE; // and the program ends as it would have
}

std::optional<QString> readConsoleLine(HANDLE in)
{
    std::wstring line;
    wchar_t c = 0;
    DWORD got = 0;
    while (ReadConsoleW(in, &c, 1, &got, nullptr) && got == 1) {
        if (c == L'\n') {
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            QString text = QString::fromStdWString(line);
            std::fill(line.begin(), line.end(), L'\0');
            return text;
        }
        line.push_back(c);
    }
    std::fill(line.begin(), line.end(), L'\0');
    return std::nullopt;
}

} // namespace

std::optional<QString> ReadSecretLine()
{
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) {
        // Input from a file or a pipe: read as it stands.
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
        std::fill(line.begin(), line.end(), '\0');
        return text;
    }
    consoleIn = in;
    savedMode = mode;
    SetConsoleCtrlHandler(restoreEchoOnEnd, TRUE);
    echoIsOff = SetConsoleMode(in, (mode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT)
        ? 1
        : 0;
    std::optional<QString> text = readConsoleLine(in);
    if (InterlockedExchange(&echoIsOff, 0))
        SetConsoleMode(in, savedMode);
    SetConsoleCtrlHandler(restoreEchoOnEnd, FALSE);
    std::fputs("\n", stderr); // the line break the hidden typing did not show
    return text;
}

} // namespace Platform
