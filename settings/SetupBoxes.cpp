// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SetupBoxes.h"
#include "common/StrictInt.h"
#include "settings/SetupTexts.h"

TSetupBoxes::TSetupBoxes()
{
    for (const TSettingDef& def : SettingDefs)
        if (std::holds_alternative<bool TSettings::*>(def.Field))
            FBoxes[SettingIndex(def)] = false;
}

QString& TSetupBoxes::Text(const TSettingDef& def)
{
    return std::get<QString>(FBoxes[SettingIndex(def)]);
}

const QString& TSetupBoxes::Text(const TSettingDef& def) const
{
    return std::get<QString>(FBoxes[SettingIndex(def)]);
}

bool& TSetupBoxes::Checked(const TSettingDef& def)
{
    return std::get<bool>(FBoxes[SettingIndex(def)]);
}

bool TSetupBoxes::Checked(const TSettingDef& def) const
{
    return std::get<bool>(FBoxes[SettingIndex(def)]);
}

TSetupBoxes BoxesShowing(const TSettings& settings)
{
    TSetupBoxes boxes;
    for (const TSettingDef& def : SettingDefs)
        ShowInBox(boxes, def, settings);
    return boxes;
}

void SetBoxToStart(TSetupBoxes& boxes, const TSettingDef& def)
{
    TSettings start;
    SetToStart(start, def);
    ShowInBox(boxes, def, start);
}

void ShowInBox(TSetupBoxes& boxes, const TSettingDef& def, const TSettings& s)
{
    if (!HasWidget(def))
        return;
    std::visit(Overloaded{
                   [&](int TSettings::*field) { boxes.Text(def) = QString::number(s.*field); },
                   [&](bool TSettings::*field) { boxes.Checked(def) = s.*field != def.Inverted; },
                   [&](QString TSettings::*field) { boxes.Text(def) = s.*field; },
               },
               def.Field);
}

void TakeFromBox(TSettings& s, const TSettingDef& def, const TSetupBoxes& boxes)
{
    if (!HasWidget(def))
        return;
    std::visit(Overloaded{
                   [&](int TSettings::*field) { s.*field = *BoxNumber(boxes, def); },
                   [&](bool TSettings::*field) { s.*field = boxes.Checked(def) != def.Inverted; },
                   [&](QString TSettings::*field) {
                       if (!(def.KeepIfEmpty && boxes.Text(def).isEmpty()))
                           s.*field = boxes.Text(def);
                   },
               },
               def.Field);
}

std::optional<int> BoxNumber(const TSetupBoxes& boxes, const TSettingDef& def)
{
    const std::optional<int> v = TryStrToInt(boxes.Text(def).trimmed());
    if (!v || *v < def.Min || *v > def.Max)
        return std::nullopt;
    return v;
}

const TSettingDef* FirstRefusedBox(const TSetupBoxes& boxes)
{
    for (const TSettingDef& def : SettingDefs)
        if (IsNumberBox(def) && !BoxNumber(boxes, def))
            return &def;
    return nullptr;
}

QString RefusalMessage(const TSettingDef& def)
{
    const std::u16string_view shown = def.ShownAs.empty() ? def.Caption : def.ShownAs;
    return SetupText::NumberOutOfRange.arg(SettingText(shown)).arg(def.Min).arg(def.Max);
}
