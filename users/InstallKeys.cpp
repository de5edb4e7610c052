#include "users/InstallKeys.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include <QFileInfo>
#include <algorithm>

QString ReadInstallKey(const QString& name, const QString& fallback)
{
    const QString path = ProgramFolder() + QLatin1String(InstallSettingsFileName);
    if (!QFileInfo::exists(path))
        return fallback;
    // An installation file that exists but cannot be read is an error, not
    // the defaults: a wrong key would write records nobody can read back.
    const TMemIniFile ini = TMemIniFile::FromText(LoadTextFile(path));
    const QString key = ini.ReadString(QStringLiteral("Keys"), name, QString());
    const bool printable = std::all_of(key.begin(), key.end(), [](QChar c) {
        return c.unicode() >= 0x21 && c.unicode() <= 0x7E;
    });
    if (key.isEmpty() || !printable)
        return fallback;
    return key;
}

QString ContentKey()
{
    return ReadInstallKey(QStringLiteral("ContentKey"), QLatin1String(DefaultContentKey));
}

QString NameKey()
{
    return ReadInstallKey(QStringLiteral("NameKey"), QLatin1String(DefaultNameKey));
}
