// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FontNames.h"
#include "common/SetupPage.h"
#include "settings/Settings.h"
#include <QString>
#include <climits>
#include <cstddef>
#include <iterator>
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

    // The settings dialog's widget for it, by its object name: a check box
    // for a yes-or-no setting, a text box (or the font list) for the others.
    // The dialog shows nothing of a setting without one.
    std::u16string_view Widget = {};
    std::optional<SetupPage> Page = {}; // the dialog page of its widget, put back by リセット
    bool UserOnly = false;              // the widget is filled for a logged-on user only
    bool ResetToCurrent = false;        // リセット puts back the setting in use, not the start value
    // What the dialog calls it: a check box's text, a box's label, and the
    // name a refusal or a question gives the box.
    std::u16string_view Caption = {};
    // The name a refusal gives the box where the label beside it on screen
    // is not Caption (empty: Caption).
    std::u16string_view ShownAs = {};
    // A folder box: the files its browse button shows, the file name the
    // browser offers (a text, or the value of another setting), and whether
    // a folder the dialog makes for it is its owner's only.
    std::u16string_view BrowsePattern = {};
    std::u16string_view BrowseFile = {};
    QString TSettings::*BrowseFileSetting = nullptr;
    bool PrivateFolder = false;
};

// Every setting, in the order of the settings file.
inline constexpr TSettingDef SettingDefs[] = {
    {.Field = &TSettings::LoadIniFile, .Name = u"LoadIniFile", .Section = TIniSection::IniFile,
     .Key = u"LoadIniFile", .Start = 0, .Widget = u"ChkIni", .UserOnly = true,
     .Caption = u"次回のログオン時にINIファイルを読み込む"},
    {.Field = &TSettings::MondaiKazu, .Name = u"MondaiKazu", .Section = TIniSection::Option,
     .Key = u"MondaiKazu", .Start = 10, .Min = 1, .Max = 100, .Widget = u"EdtMondaiKazu",
     .Page = SetupPage::Option, .Caption = u"出題問題数"},
    {.Field = &TSettings::GokakuLine, .Name = u"GokakuLine", .Section = TIniSection::Option,
     .Key = u"GokakuLine", .Start = 70, .Min = 0, .Max = 100, .Widget = u"EdtGokakuLine",
     .Page = SetupPage::Option, .Caption = u"合格ライン"},
    {.Field = &TSettings::KanziFontName, .Name = u"KanziFontName", .Section = TIniSection::Option,
     .Key = u"KanziFontName", .StartText = FontName::Mincho, .KeepIfEmpty = true, .Widget = u"CobKanziFont",
     .Page = SetupPage::Option, .Caption = u"漢字のフォント"},
    {.Field = &TSettings::CheckUnderLevel, .Name = u"CheckUnderLevel", .Section = TIniSection::Option,
     .Key = u"CheckUnderLevel", .Start = 0, .Widget = u"ChkUnderLevel", .Page = SetupPage::Option,
     .Caption = u"下級の問題を出題する"},
    {.Field = &TSettings::UnderLevelHindo, .Name = u"UnderLevelHindo", .Section = TIniSection::Option,
     .Key = u"UnderLevelHindo", .Start = 1, .Min = 1, .Max = 10, .Widget = u"EdtUnderLevelHindo",
     .Page = SetupPage::Option, .Caption = u"下級の出題頻度"},
    {.Field = &TSettings::RandomMondai, .Name = u"RandomMondai", .Section = TIniSection::Option,
     .Key = u"NoRandomMondai", .Start = 1, .Inverted = true, .Widget = u"ChkNoRandom", .Page = SetupPage::Option,
     .Caption = u"ランダムに出題しない"},
    {.Field = &TSettings::MondaiOrderStart, .Name = u"MondaiOrderStart", .Section = TIniSection::Option,
     .Key = u"MondaiOrderStart", .Start = 1, .Min = 1, .Max = 2200, .Widget = u"EdtMondaiOrder",
     .Page = SetupPage::Option, .Caption = u"出題開始番号", .ShownAs = u"「ランダムに出題しない」の「番目から」"},
    {.Field = &TSettings::FullName, .Name = u"FullName", .Section = TIniSection::Option, .Key = u"FullName",
     .StartText = u"", .Widget = u"EdtFullName", .Page = SetupPage::User, .UserOnly = true,
     .ResetToCurrent = true, .Caption = u"フルネーム"},
    {.Field = &TSettings::CheckSeisekiSave, .Name = u"CheckSeisekiSave", .Section = TIniSection::Option,
     .Key = u"CheckSeisekiSave", .Start = 1, .Widget = u"ChkSeisekiSave", .Page = SetupPage::User,
     .UserOnly = true, .Caption = u"成績を保存する"},
    // Came later than the keys above: written after them, so that a file
    // keeps its lines and a copy that does not know the key passes it by.
    {.Field = &TSettings::WeakFirstMondai, .Name = u"WeakFirstMondai", .Section = TIniSection::Option,
     .Key = u"WeakFirstMondai", .Start = 0, .Widget = u"ChkWeakFirst", .Page = SetupPage::Option,
     .Caption = u"苦手を優先して出題する(&W)"},
    // How many sets a day the learner means to answer: the level screen
    // counts them, and the days in a row the goal was met.
    {.Field = &TSettings::DailyGoal, .Name = u"DailyGoal", .Section = TIniSection::Option, .Key = u"DailyGoal",
     .Start = 2, .Min = 1, .Max = 20, .Widget = u"EdtDailyGoal", .Page = SetupPage::User,
     .Caption = u"1日の目標"},
    {.Field = &TSettings::MondaiPath, .Name = u"MondaiPath", .Section = TIniSection::Path, .Key = u"MondaiPath",
     .StartText = u"./mondai/", .InProgramFolder = u"mondai/", .Widget = u"EdtMondaiPath",
     .Page = SetupPage::Env, .Caption = u"問題データ", .BrowsePattern = u"*.dat",
     .BrowseFile = u"1.dat,2.dat,3.dat,4.dat,5.dat,6.dat"},
    {.Field = &TSettings::BusyuPath, .Name = u"BusyuPath", .Section = TIniSection::Path, .Key = u"BusyuPath",
     .StartText = u"./busyu/", .InProgramFolder = u"busyu/", .Widget = u"EdtBusyuPath",
     .Page = SetupPage::Env, .Caption = u"部首ファイル", .BrowsePattern = u"*.dat",
     .BrowseFileSetting = &TSettings::BusyuName},
    {.Field = &TSettings::BusyuName, .Name = u"BusyuName", .Section = TIniSection::Path, .Key = u"BusyuName",
     .StartText = u"busyu.dat"},
    {.Field = &TSettings::BusyuItiPath, .Name = u"BusyuItiPath", .Section = TIniSection::Path,
     .Key = u"BusyuItiPath", .StartText = u"./busyu/", .InProgramFolder = u"busyu/", .Widget = u"EdtBusyuItiPath",
     .Page = SetupPage::Env, .Caption = u"部首位置ファイル", .BrowsePattern = u"*.dat",
     .BrowseFileSetting = &TSettings::BusyuItiName},
    {.Field = &TSettings::BusyuItiName, .Name = u"BusyuItiName", .Section = TIniSection::Path,
     .Key = u"BusyuItiName", .StartText = u"iti.dat"},
    {.Field = &TSettings::UserPath, .Name = u"UserPath", .Section = TIniSection::Path, .Key = u"UserPath",
     .StartText = u"./user/", .InProgramFolder = u"user/", .Widget = u"EdtUserPath", .Page = SetupPage::Env,
     .Caption = u"ユーザーデータ", .BrowsePattern = u"*.snb", .PrivateFolder = true},
    // Moved on by the question sets; never kept in the file.
    {.Field = &TSettings::MondaiOrderNext, .Name = u"MondaiOrderNext", .Start = 1, .Min = 1, .Max = INT_MAX},
};

inline constexpr std::size_t SettingCount = std::size(SettingDefs);

// The setting of the given name; a name that no setting has does not compile.
consteval const TSettingDef& SettingDef(std::u16string_view name)
{
    for (const TSettingDef& def : SettingDefs)
        if (def.Name == name)
            return def;
    throw "no setting of that name";
}

// Visits a setting's field with one lambda per kind.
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
// The setting of the given name, found while the program runs; nullptr for
// a name that no setting has.
const TSettingDef* FindSettingDef(QStringView name);
// The place of a setting in the table.
std::size_t SettingIndex(const TSettingDef& def);
// Puts a setting to its start value.
void SetToStart(TSettings& settings, const TSettingDef& def);

// What kind of widget the dialog shows a setting in.
bool HasWidget(const TSettingDef& def);   // any
bool IsCheckBox(const TSettingDef& def);  // a check box: a yes-or-no setting
bool IsNumberBox(const TSettingDef& def); // a text box that must hold a number within the range
bool IsFolderBox(const TSettingDef& def); // a text box for a folder, with a browse button
