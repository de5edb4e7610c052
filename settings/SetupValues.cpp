// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SetupValues.h"
#include "settings/SettingDefs.h"

const TSettingDef& SetupNumberDef(SetupNumber box)
{
    switch (box) {
    case SetupNumber::MondaiKazu:
        return SettingDef(u"MondaiKazu");
    case SetupNumber::GokakuLine:
        return SettingDef(u"GokakuLine");
    case SetupNumber::UnderLevelHindo:
        return SettingDef(u"UnderLevelHindo");
    case SetupNumber::MondaiOrderStart:
        break;
    }
    return SettingDef(u"MondaiOrderStart");
}

QString SetupNumberText(const TSetupValues& values, SetupNumber box)
{
    return values.*std::get<QString TSetupValues::*>(SetupNumberDef(box).Box);
}

QString SetupNumberMessage(SetupNumber box)
{
    const TSettingDef& def = SetupNumberDef(box);
    return QStringLiteral("%1には %2 から %3 までの整数を入力してください")
        .arg(SettingText(def.BoxName))
        .arg(def.Min)
        .arg(def.Max);
}

std::optional<int> SetupNumberValue(const TSetupValues& values, SetupNumber box)
{
    return BoxNumber(values, SetupNumberDef(box));
}

std::optional<SetupNumber> FirstBadSetupNumber(const TSetupValues& values)
{
    for (SetupNumber box : {SetupNumber::MondaiKazu, SetupNumber::GokakuLine, SetupNumber::UnderLevelHindo,
                            SetupNumber::MondaiOrderStart}) {
        if (!SetupNumberValue(values, box))
            return box;
    }
    return std::nullopt;
}
