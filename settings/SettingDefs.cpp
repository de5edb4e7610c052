// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingDefs.h"
#include "common/StrictInt.h"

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

void SetToStart(TSettings& settings, const TSettingDef& def)
{
    std::visit(Overloaded{
                   [&](int TSettings::*field) { settings.*field = def.Start; },
                   [&](bool TSettings::*field) { settings.*field = def.Start != 0; },
                   [&](QString TSettings::*field) { settings.*field = SettingText(def.StartText); },
               },
               def.Field);
}

void SetBoxToStart(TSetupValues& values, const TSettingDef& def)
{
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](bool TSetupValues::*box) { values.*box = (def.Start != 0) != def.Inverted; },
                   [&](QString TSetupValues::*box) {
                       values.*box = std::holds_alternative<int TSettings::*>(def.Field)
                           ? QString::number(def.Start)
                           : SettingText(def.StartText);
                   },
               },
               def.Box);
}

std::optional<int> BoxNumber(const TSetupValues& values, const TSettingDef& def)
{
    const QString& text = values.*std::get<QString TSetupValues::*>(def.Box);
    const std::optional<int> v = TryStrToInt(text.trimmed());
    if (!v || *v < def.Min || *v > def.Max)
        return std::nullopt;
    return v;
}
