// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/SettingDefs.h"
#include <QString>
#include <array>
#include <optional>
#include <variant>

// What the settings dialog's widgets show, one value for each setting of
// the table that has a widget: a check box as ticked or not (for
// RandomMondai that is ランダムに出題しない, its opposite), any other as its
// text. A number box holds whatever was typed; OK and 保存 judge it.
class TSetupBoxes {
public:
    TSetupBoxes(); // every box empty, every check box clear

    QString& Text(const TSettingDef& def);
    const QString& Text(const TSettingDef& def) const;
    bool& Checked(const TSettingDef& def);
    bool Checked(const TSettingDef& def) const;

private:
    std::array<std::variant<QString, bool>, SettingCount> FBoxes;
};

// The widgets as they show the given settings.
TSetupBoxes BoxesShowing(const TSettings& settings);
// Puts one setting's widget to what it shows for the start value.
void SetBoxToStart(TSetupBoxes& boxes, const TSettingDef& def);
// Puts one setting's widget to what it shows for the given settings.
void ShowInBox(TSetupBoxes& boxes, const TSettingDef& def, const TSettings& settings);
// Puts a widget's value into its setting; a number box has been judged. An
// empty box of a KeepIfEmpty setting leaves the setting as it was.
void TakeFromBox(TSettings& settings, const TSettingDef& def, const TSetupBoxes& boxes);

// The number a number box holds: a whole number within the setting's range
// (strict conversion, surrounding blanks ignored); nullopt otherwise.
std::optional<int> BoxNumber(const TSetupBoxes& boxes, const TSettingDef& def);
// The first number box, in the order of the table, whose text is refused;
// nullptr when every one holds a number within its range.
const TSettingDef* FirstRefusedBox(const TSetupBoxes& boxes);
// The message that refuses a number box.
QString RefusalMessage(const TSettingDef& def);
