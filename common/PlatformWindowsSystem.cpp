// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the system layer: processes, the boot, the owners of
// files and the console's prompt without echo.
#include "common/Platform.h"
#include "common/PlatformWindows.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <windows.h>
#include <sddl.h>
#include <aclapi.h>

namespace Platform {

using namespace Windows;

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
    // The user this process runs as, whom the files it makes belong to. (A
    // copy run with an administrator's rights makes them the Administrators
    // group's, which AdministratorAccount names.)
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return QByteArray("?");
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    QByteArray id("?");
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        id = sidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    CloseHandle(token);
    return id;
}

QByteArray AdministratorAccount()
{
    return QByteArray("S-1-5-32-544"); // BUILTIN\Administrators, the owner of what administrators make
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
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode))
        return ReadPlainLine(); // input from a file or a pipe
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
