// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingDefs.h"

QString SettingText(std::u16string_view text)
{
    return QStringView(text).toString();
}

QString SectionName(TIniSection section)
{
    switch (section) {
    case TIniSection::IniFile:
        return QStringLiteral("IniFile");
    case TIniSection::Option:
        return QStringLiteral("Option");
    case TIniSection::Path:
        return QStringLiteral("Path");
    case TIniSection::None:
        break;
    }
    return QString();
}

const TSettingDef* FindSettingDef(QStringView name)
{
    for (const TSettingDef& def : SettingDefs)
        if (QStringView(def.Name) == name)
            return &def;
    return nullptr;
}

std::size_t SettingIndex(const TSettingDef& def)
{
    return static_cast<std::size_t>(&def - SettingDefs);
}

void SetToStart(TSettings& settings, const TSettingDef& def)
{
    std::visit(Overloaded{
                   [&](int TSettings::*field) { settings.*field = def.Start; },
                   [&](bool TSettings::*field) { settings.*field = def.Start != 0; },
                   [&](QString TSettings::*field) { settings.*field = SettingText(def.StartText); },
               },
               def.Field);
}

bool HasWidget(const TSettingDef& def)
{
    return !def.Widget.empty();
}

bool IsCheckBox(const TSettingDef& def)
{
    return HasWidget(def) && std::holds_alternative<bool TSettings::*>(def.Field);
}

bool IsNumberBox(const TSettingDef& def)
{
    return HasWidget(def) && std::holds_alternative<int TSettings::*>(def.Field);
}

bool IsFolderBox(const TSettingDef& def)
{
    return HasWidget(def) && !def.BrowsePattern.empty();
}

bool IsDateBox(const TSettingDef& def)
{
    return HasWidget(def) && def.Date;
}
