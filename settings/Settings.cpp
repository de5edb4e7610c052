// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"
#include "settings/SettingDefs.h"

TSettings Settings;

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
}
