// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/InstallKeys.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The installation file, or an empty one when there is none. A file that
// exists but cannot be read is an error, not the defaults: a wrong key
// would write records nobody can read back.
TMemIniFile installFile()
{
    const QString path = ExecutableFolder() + QLatin1String(InstallSettingsFileName);
    if (!QFileInfo::exists(path))
        return {};
    return TMemIniFile::FromText(LoadTextFile(path, FileKind::InstallSettings));
}

} // namespace

QString ReadInstallKey(const QString& name, const QString& fallback)
{
    const QString key = installFile().ReadString(QStringLiteral("Keys"), name, QString());
    const bool printable = std::all_of(key.begin(), key.end(), [](QChar c) {
        return c.unicode() >= 0x21 && c.unicode() <= 0x7E;
    });
    if (key.isEmpty() || !printable)
        return fallback;
    return key;
}

void UseInstalledProgramFolder()
{
    const QString folder = installFile().ReadString(QStringLiteral("Folders"), QStringLiteral("ProgramFolder"), QString());
    if (!folder.isEmpty())
        SetProgramFolder(QDir::current().absoluteFilePath(folder));
}

QString ContentKey()
{
    return ReadInstallKey(QStringLiteral("ContentKey"), QLatin1String(DefaultContentKey));
}

QString NameKey()
{
    return ReadInstallKey(QStringLiteral("NameKey"), QLatin1String(DefaultNameKey));
}
