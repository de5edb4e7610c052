// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FontNames.h"
#include "settings/Settings.h"
#include <QString>
#include <climits>
#include <optional>
#include <string_view>
#include <variant>

// Where the settings file keeps a setting.
enum class TIniSection { None, IniFile, Option, Path };

// One setting: its field, where the settings file keeps it, its start value
// and range, and how the settings dialog shows it.
struct TSettingDef {
    std::variant<int TSettings::*, bool TSettings::*, QString TSettings::*> Field;
    std::u16string_view Name;           // the field's name
    TIniSection Section = TIniSection::None;
    std::u16string_view Key = {};       // its key in the settings file
    int Start = 0;                      // a number's start value; a check's as 0 or 1
    std::u16string_view StartText = {}; // a text's start value
    int Min = 0;                        // a number's range
    int Max = 0;
    bool Inverted = false;              // the file and the dialog hold its opposite
    bool KeepIfEmpty = false;           // an empty value leaves the setting as it was
    // A folder the settings file lacks reads as the program's folder followed by this.
    std::u16string_view InProgramFolder = {};
    // The dialog's box for it; the dialog shows nothing of a setting without one.
    std::variant<std::monostate, QString TSetupValues::*, bool TSetupValues::*> Box = {};
    std::optional<SetupPage> Page = {}; // the dialog page of its box, put back by リセット
    bool UserOnly = false;              // the box is filled for a logged-on user only
    std::u16string_view BoxName = {};   // a number box, as refusal messages name it
};

// Every setting, in the order of the settings file.
inline constexpr TSettingDef SettingDefs[] = {
    {.Field = &TSettings::LoadIniFile, .Name = u"LoadIniFile", .Section = TIniSection::IniFile,
     .Key = u"LoadIniFile", .Start = 0, .Box = &TSetupValues::LoadIniFile, .UserOnly = true},
    {.Field = &TSettings::MondaiKazu, .Name = u"MondaiKazu", .Section = TIniSection::Option,
     .Key = u"MondaiKazu", .Start = 10, .Min = 1, .Max = 100, .Box = &TSetupValues::MondaiKazu,
     .Page = SetupPage::Option, .BoxName = u"出題問題数"},
    {.Field = &TSettings::GokakuLine, .Name = u"GokakuLine", .Section = TIniSection::Option,
     .Key = u"GokakuLine", .Start = 70, .Min = 0, .Max = 100, .Box = &TSetupValues::GokakuLine,
     .Page = SetupPage::Option, .BoxName = u"合格ライン"},
    {.Field = &TSettings::KanziFontName, .Name = u"KanziFontName", .Section = TIniSection::Option,
     .Key = u"KanziFontName", .StartText = FontName::Mincho, .KeepIfEmpty = true,
     .Box = &TSetupValues::KanziFontName, .Page = SetupPage::Option},
    {.Field = &TSettings::CheckUnderLevel, .Name = u"CheckUnderLevel", .Section = TIniSection::Option,
     .Key = u"CheckUnderLevel", .Start = 0, .Box = &TSetupValues::CheckUnderLevel, .Page = SetupPage::Option},
    {.Field = &TSettings::UnderLevelHindo, .Name = u"UnderLevelHindo", .Section = TIniSection::Option,
     .Key = u"UnderLevelHindo", .Start = 1, .Min = 1, .Max = 10, .Box = &TSetupValues::UnderLevelHindo,
     .Page = SetupPage::Option, .BoxName = u"下級の出題頻度"},
    {.Field = &TSettings::RandomMondai, .Name = u"RandomMondai", .Section = TIniSection::Option,
     .Key = u"NoRandomMondai", .Start = 1, .Inverted = true, .Box = &TSetupValues::NoRandomMondai,
     .Page = SetupPage::Option},
    {.Field = &TSettings::MondaiOrderStart, .Name = u"MondaiOrderStart", .Section = TIniSection::Option,
     .Key = u"MondaiOrderStart", .Start = 1, .Min = 1, .Max = 2200, .Box = &TSetupValues::MondaiOrderStart,
     .Page = SetupPage::Option, .BoxName = u"出題開始番号"},
    {.Field = &TSettings::FullName, .Name = u"FullName", .Section = TIniSection::Option, .Key = u"FullName",
     .StartText = u"", .Box = &TSetupValues::FullName, .Page = SetupPage::User, .UserOnly = true},
    {.Field = &TSettings::CheckSeisekiSave, .Name = u"CheckSeisekiSave", .Section = TIniSection::Option,
     .Key = u"CheckSeisekiSave", .Start = 1, .Box = &TSetupValues::CheckSeisekiSave, .Page = SetupPage::User,
     .UserOnly = true},
    // Came later than the keys above: written after them, so that a file
    // keeps its lines and a copy that does not know the key passes it by.
    {.Field = &TSettings::WeakFirstMondai, .Name = u"WeakFirstMondai", .Section = TIniSection::Option,
     .Key = u"WeakFirstMondai", .Start = 0, .Box = &TSetupValues::WeakFirstMondai, .Page = SetupPage::Option},
    {.Field = &TSettings::MondaiPath, .Name = u"MondaiPath", .Section = TIniSection::Path, .Key = u"MondaiPath",
     .StartText = u"./mondai/", .InProgramFolder = u"mondai/", .Box = &TSetupValues::MondaiPath,
     .Page = SetupPage::Env},
    {.Field = &TSettings::BusyuPath, .Name = u"BusyuPath", .Section = TIniSection::Path, .Key = u"BusyuPath",
     .StartText = u"./busyu/", .InProgramFolder = u"busyu/", .Box = &TSetupValues::BusyuPath,
     .Page = SetupPage::Env},
    {.Field = &TSettings::BusyuName, .Name = u"BusyuName", .Section = TIniSection::Path, .Key = u"BusyuName",
     .StartText = u"busyu.dat"},
    {.Field = &TSettings::BusyuItiPath, .Name = u"BusyuItiPath", .Section = TIniSection::Path,
     .Key = u"BusyuItiPath", .StartText = u"./busyu/", .InProgramFolder = u"busyu/",
     .Box = &TSetupValues::BusyuItiPath, .Page = SetupPage::Env},
    {.Field = &TSettings::BusyuItiName, .Name = u"BusyuItiName", .Section = TIniSection::Path,
     .Key = u"BusyuItiName", .StartText = u"iti.dat"},
    {.Field = &TSettings::UserPath, .Name = u"UserPath", .Section = TIniSection::Path, .Key = u"UserPath",
     .StartText = u"./user/", .InProgramFolder = u"user/", .Box = &TSetupValues::UserPath,
     .Page = SetupPage::Env},
    // Moved on by the question sets; never kept in the file.
    {.Field = &TSettings::MondaiOrderNext, .Name = u"MondaiOrderNext", .Start = 1, .Min = 1, .Max = INT_MAX},
};

// The setting of the given name; a name that no setting has does not compile.
consteval const TSettingDef& SettingDef(std::u16string_view name)
{
    for (const TSettingDef& def : SettingDefs)
        if (def.Name == name)
            return def;
    throw "no setting of that name";
}

// Visits a setting's field or box with one lambda per kind.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelt out for compilers without deduction from aggregate initialisers.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A text of the table as a QString.
QString SettingText(std::u16string_view text);
// The settings file's name of a section ("" for none).
QString SectionName(TIniSection section);
// Puts a setting to its start value.
void SetToStart(TSettings& settings, const TSettingDef& def);
// Puts a setting's box to what it shows for the start value.
void SetBoxToStart(TSetupValues& values, const TSettingDef& def);
// The number a box holds: a whole number within the setting's range (strict
// conversion, surrounding blanks ignored); nullopt otherwise.
std::optional<int> BoxNumber(const TSetupValues& values, const TSettingDef& def);
