// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>

namespace {
// Answers where the program's folders lie from two process-wide texts, each empty until set. An
// override replaces the executable's real folder, and the program's folder falls back to that
// result.
QString g_executableOverride;
QString g_programFolder;

QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
} // namespace

QString ExecutableFolder()
{
    return withSeparator(g_executableOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : g_executableOverride);
}

QString InstallFileFolder()
{
    return g_executableOverride.isEmpty() ? SystemInstallFileFolder() : ExecutableFolder();
}

QString ProgramFolder()
{
    return g_programFolder.isEmpty() ? ExecutableFolder() : g_programFolder;
}

void SetProgramFolder(const QString& folder)
{
    // cleanPath drops a trailing slash, so one is put back: "/data//x/" is kept as "/data/x/".
    g_programFolder = folder.isEmpty() ? QString() : withSeparator(QDir::cleanPath(folder));
}

void SetProgramFolderForTesting(const QString& folder)
{
    g_executableOverride = folder;
    g_programFolder.clear();
}
