// SPDX-License-Identifier: GPL-3.0-or-later
// Where the installation's files lie on Windows, whose program folder is
// read-only: the installation file in %ProgramData%\hotaru\ (written by
// administrators), each user's own files in %APPDATA%\hotaru\ (the roaming
// profile, which only that user may read).
#include "common/ProgramFolder.h"
#include <QDir>
#include <shlobj.h>
#include <windows.h>

namespace {

// The known folder's own subfolder of the program, with its trailing
// separator; empty when Windows does not know the folder.
QString programFolderIn(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path)) + QStringLiteral("/hotaru/");
    CoTaskMemFree(path);
    return folder;
}

} // namespace

QString SystemInstallFileFolder()
{
    const QString folder = programFolderIn(FOLDERID_ProgramData);
    return folder.isEmpty() ? ExecutableFolder() : folder;
}

QString UserDataFolder()
{
    return programFolderIn(FOLDERID_RoamingAppData);
}
