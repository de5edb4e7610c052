// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

struct TSettingDef;

// The pages of the settings dialog.
enum class SetupPage { Option = 0, User = 1, Env = 2 };

// What the settings dialog shows: the number boxes as their texts, the
// check boxes as true or false (NoRandomMondai is the box ランダムに出題しない,
// WeakFirstMondai the box 苦手を優先して出題する, LoadIniFile the box ChkIni).
struct TSetupValues {
    QString MondaiKazu;
    QString GokakuLine;
    QString KanziFontName;
    bool CheckUnderLevel = false;
    QString UnderLevelHindo;
    bool NoRandomMondai = false;
    bool WeakFirstMondai = false;
    QString MondaiOrderStart;
    QString FullName;
    bool CheckSeisekiSave = true;
    QString MondaiPath;
    QString BusyuPath;
    QString BusyuItiPath;
    QString UserPath;
    bool LoadIniFile = false;
};

// The four number boxes of the settings dialog.
enum class SetupNumber { MondaiKazu, GokakuLine, UnderLevelHindo, MondaiOrderStart };

// The setting a number box shows: its range and its name in messages.
const TSettingDef& SetupNumberDef(SetupNumber box);
// The text of one number box.
QString SetupNumberText(const TSetupValues& values, SetupNumber box);
// The message that refuses a box whose text is not a whole number within
// the box's range.
QString SetupNumberMessage(SetupNumber box);
// The value of a number box: a whole number (strict conversion, surrounding
// blanks ignored) within the box's range; nullopt otherwise.
std::optional<int> SetupNumberValue(const TSetupValues& values, SetupNumber box);
// The first number box whose text is refused, in the order of the boxes.
std::optional<SetupNumber> FirstBadSetupNumber(const TSetupValues& values);
