// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the system layer: Windows' errors as errno and in
// words, and paths as the wide-character API takes them.
#include "common/Platform.h"
#include "common/PlatformWindows.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

// errno stand-ins for what <cerrno> has no number for on Windows, and for
// Windows' own errors the translation does not know (the code is kept, so
// that the message can give the system's own words).
constexpr int kQuotaErrno = 0x7100;
constexpr int kStaleErrno = 0x7101;
// Values from here up carry a Windows code: errnoOf adds this base and ErrorText subtracts it
// again.
constexpr int kWindowsErrorBase = 0x10000;

// Newer than the headers of the cross compiler.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
constexpr DWORD kErrorStoppedOnSymlink = 681;

} // namespace

namespace Windows {

// Codes that share a case can't be told apart afterwards; only the default case keeps the Windows
// code.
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
        // ERROR_TIMEOUT (1460), for one, becomes 65536 + 1460 = 66996, which ErrorText turns back
        // into 1460 to ask for the system's message.
        return kWindowsErrorBase + int(error);
    }
}

void setErrno()
{
    // Must run before another API call, such as CloseHandle, can replace the thread's last error.
    errno = errnoOf(GetLastError());
}

bool failed()
{
    setErrno();
    return false;
}

std::wstring wide(const QString& path)
{
    // The long-path prefix turns off Windows' own handling of relative paths, dots and forward
    // slashes, so all three are settled first. The separators come last because cleanPath gives
    // forward slashes.
    QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The prefix goes on from 240 characters, short of the bound. A drive path gets it in front;
    // \\server\share loses its two leading backslashes and becomes \\?\UNC\server\share.
    if (full.size() >= 240 && !full.startsWith(QLatin1String("\\\\?\\")))
        full = full.startsWith(QLatin1String("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + full.mid(2)
                                                        : QStringLiteral("\\\\?\\") + full;
    return full.toStdWString();
}

qint64 nsSinceEpoch(const FILETIME& time)
{
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // File times count 100 ns ticks from 1601, and the constant is the ticks up to 1970:
    // 116444736010000000 leaves 10000000 ticks, times 100 is 1000000000 ns, one second.
    return (ticks - 116444736000000000LL) * 100;
}

HANDLE openName(const QString& path, DWORD access, DWORD disposition, DWORD flags)
{
    // Failure gives INVALID_HANDLE_VALUE, not null; the caller closes a good handle. A link is
    // opened in place of its target only if flags hold FILE_FLAG_OPEN_REPARSE_POINT, as OwnerOf
    // passes.
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       disposition, flags, nullptr);
}

} // namespace Windows

bool IsQuotaError(int err)
{
    return err == kQuotaErrno;
}

bool IsLostConnectionError(int err)
{
    return err == kStaleErrno;
}

QString ErrorText(int err)
{
    if (err < kWindowsErrorBase)
        return QString::fromLocal8Bit(std::strerror(err));
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast. Inserts are
    // ignored because no arguments are passed for placeholders such as %1.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, DWORD(err - kWindowsErrorBase), 0, reinterpret_cast<LPWSTR>(&text), 0,
                                   nullptr);
    // System messages end in a line break, which trimmed removes; n is 0 when no text was found.
    const QString words = n ? QString::fromWCharArray(text, int(n)).trimmed()
                            : QStringLiteral("Windows error %1").arg(err - kWindowsErrorBase);
    if (text)
        LocalFree(text);
    return words;
}

} // namespace Platform
