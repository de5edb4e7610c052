// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows side of the system layer (PlatformWindows*.cpp) shares:
// Windows' errors as errno, and paths as the wide-character API takes them.
// For those files alone.
#include <QString>
#include <string>
#include <windows.h>

namespace Platform::Windows {

// errno for a Windows error (see PlatformWindowsBase.cpp).
int errnoOf(DWORD error);
// Leaves why the last call failed in errno; `failed` returns false.
void setErrno();
bool failed();
// A path as the wide API takes it: absolute, with backslashes, and beyond
// the old bound of 260 characters with the long-path prefix.
std::wstring wide(const QString& path);
// Opens what has the name itself, sharing it with every other reader,
// writer and remover.
HANDLE openName(const QString& path, DWORD access, DWORD disposition, DWORD flags);
// A file time in ns since the epoch.
qint64 nsSinceEpoch(const FILETIME& time);

} // namespace Platform::Windows
