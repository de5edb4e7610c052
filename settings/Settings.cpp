// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"
#include "settings/SettingDefs.h"

TSettings Settings;

namespace {
QString g_installedUserPath;
} // namespace

TSettings::TSettings()
{
    for (const TSettingDef& def : SettingDefs)
        SetToStart(*this, def);
}

void SetDefaultOption()
{
    const QString font = Settings.KanziFontName;
    Settings = TSettings{};
    Settings.KanziFontName = font;
    if (!g_installedUserPath.isEmpty())
        Settings.UserPath = g_installedUserPath;
}

void SetInstalledUserPath(const QString& folder)
{
    g_installedUserPath = folder;
    Settings.UserPath = folder.isEmpty() ? TSettings{}.UserPath : folder;
}
