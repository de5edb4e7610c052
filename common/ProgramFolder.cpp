#include "common/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

QString ProgramFolder()
{
    QString folder = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void SetProgramFolderForTesting(const QString& folder)
{
    g_override = folder;
}
