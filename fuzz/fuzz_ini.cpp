// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file of any content: the in-memory INI text, reading it after a
// logon, and saving the settings back and reading them again.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/SettingDefs.h"
#include "settings/SetupLogic.h"
#include "settings/Settings.h"

namespace {

void checkRanges(const TSettings& s)
{
    for (const TSettingDef& def : SettingDefs)
        if (const auto* number = std::get_if<int TSettings::*>(&def.Field))
            FUZZ_CHECK(s.**number >= def.Min && s.**number <= def.Max);
}

bool sameSaved(const TSettings& a, const TSettings& b)
{
    return a.MondaiKazu == b.MondaiKazu && a.GokakuLine == b.GokakuLine && a.KanziFontName == b.KanziFontName
        && a.CheckUnderLevel == b.CheckUnderLevel && a.UnderLevelHindo == b.UnderLevelHindo
        && a.RandomMondai == b.RandomMondai && a.MondaiOrderStart == b.MondaiOrderStart
        && a.FullName == b.FullName && a.CheckSeisekiSave == b.CheckSeisekiSave
        && a.MondaiPath == b.MondaiPath && a.BusyuPath == b.BusyuPath && a.BusyuItiPath == b.BusyuItiPath
        && a.UserPath == b.UserPath && a.LoadIniFile == b.LoadIniFile && a.BusyuName == b.BusyuName
        && a.BusyuItiName == b.BusyuItiName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);

    // The text form is stable: what is written reads back to the same text.
    const TMemIniFile ini = TMemIniFile::FromText(DecodeFileBytes(bytes));
    const QString text = ini.ToText();
    FUZZ_CHECK(TMemIniFile::FromText(text).ToText() == text);

    FuzzMessageBoxes boxes;
    SetProgramFolderForTesting(FuzzFolder());
    LogonUserName = QStringLiteral("fuzz");
    Settings = TSettings();
    const QString path = IniFilePath(LogonUserName);
    WriteFuzzFile(path, bytes);
    ReadIni();
    checkRanges(Settings);
    FUZZ_CHECK(ReadFuzzFile(path) == bytes); // reading never rewrites

    // Saving what was read and reading it again changes no setting.
    const TSettings read = Settings;
    TSetupBoxes shown = OpeningSetupBoxes();
    shown.Checked(SettingDef(u"LoadIniFile")) = true;
    try {
        WriteIni(shown);
    } catch (const AppError&) {
        FUZZ_CHECK(ReadFuzzFile(path) == bytes); // a file that cannot be read is never overwritten
        ClearFuzzFolder();
        return 0;
    }
    Settings = TSettings();
    ReadIni();
    TSettings expected = read;
    expected.LoadIniFile = true;
    FUZZ_CHECK(sameSaved(Settings, expected));
    ClearFuzzFolder();
    return 0;
}
