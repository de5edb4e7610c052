// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings file: its name, reading after a logon and writing
// from the settings dialog.
#include "settings/SettingsFile.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "common/Seams.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/SettingDefs.h"
#include "settings/Settings.h"
#include <QFileInfo>
#include <algorithm>

namespace {

// What reading an existing settings file gave.
struct LoadedIni {
    TMemIniFile ini;
    TextEncoding encoding = TextEncoding::Cp932;
    bool readable = true; // false: the file exists but could not be read or decoded
    QString unreadable;   // why it could not be read, when it is no file to read
};

LoadedIni loadIni(const QString& path)
{
    LoadedIni loaded;
    if (!QFileInfo::exists(path))
        return loaded;
    try {
        const std::optional<QString> text = DecodeFileBytesStrictly(ReadFileBytes(path, FileKind::UserSettings), &loaded.encoding);
        if (text)
            loaded.ini = TMemIniFile::FromText(*text);
        else
            loaded.readable = false;
    } catch (const FileError& e) {
        loaded.readable = false;
        loaded.unreadable = e.reason();
    }
    return loaded;
}

// One setting read from the file, with the table's default for a missing
// key; a number is brought into its range. False when an empty value left
// the setting as it was.
bool readSetting(const TMemIniFile& ini, const TSettingDef& def, TSettings& s, const QString& programFolder)
{
    const QString section = SectionName(def.Section);
    const QString key = SettingText(def.Key);
    return std::visit(
        Overloaded{
            [&](int TSettings::*field) {
                s.*field = std::clamp(ini.ReadInteger(section, key, def.Start), def.Min, def.Max);
                return true;
            },
            [&](bool TSettings::*field) {
                s.*field = ini.ReadBool(section, key, (def.Start != 0) != def.Inverted) != def.Inverted;
                return true;
            },
            [&](QString TSettings::*field) {
                const QString fallback = def.InProgramFolder.empty()
                    ? SettingText(def.StartText)
                    : programFolder + SettingText(def.InProgramFolder);
                const QString value = ini.ReadString(section, key, fallback);
                if (def.KeepIfEmpty && value.isEmpty())
                    return false;
                s.*field = value;
                return true;
            },
        },
        def.Field);
}

// One setting written to the file: from the dialog's box when it has one
// (a number box already checked), else from the setting itself.
void writeSetting(TMemIniFile& ini, const TSettingDef& def, const TSetupValues& values)
{
    const QString section = SectionName(def.Section);
    const QString key = SettingText(def.Key);
    std::visit(Overloaded{
                   [&](std::monostate) {
                       ini.WriteString(section, key, Settings.*std::get<QString TSettings::*>(def.Field));
                   },
                   [&](bool TSetupValues::*box) { ini.WriteBool(section, key, values.*box); },
                   [&](QString TSetupValues::*box) {
                       if (std::holds_alternative<int TSettings::*>(def.Field))
                           ini.WriteInteger(section, key, *BoxNumber(values, def));
                       else
                           ini.WriteString(section, key, values.*box);
                   },
               },
               def.Box);
}

} // namespace

QString IniFilePath(const QString& userName)
{
    return ProgramFolder() + FileNamePart(userName) + QStringLiteral("hotaru.ini");
}

void ReadIni()
{
    LoadedIni loaded;
    if (!LogonUserName.isEmpty())
        loaded = loadIni(IniFilePath(LogonUserName));
    if (!loaded.unreadable.isEmpty())
        ShowWarning(QStringLiteral("設定ファイルを読み込めないため、設定を読み込みませんでした（%1）: %2")
                        .arg(loaded.unreadable, IniFilePath(LogonUserName)));
    const TMemIniFile& ini = loaded.ini;
    const TSettingDef& loadIniFile = SettingDef(u"LoadIniFile");
    if (!ini.ReadBool(SectionName(loadIniFile.Section), SettingText(loadIniFile.Key), false)) {
        Settings.LoadIniFile = false;
        return;
    }
    Settings.LoadIniFile = true;
    // The folder defaults are built from the program's folder as it is now.
    const QString folder = ProgramFolder();
    const TSettingDef& font = SettingDef(u"KanziFontName");
    for (const TSettingDef& def : SettingDefs) {
        if (def.Section != TIniSection::Option && def.Section != TIniSection::Path)
            continue;
        if (readSetting(ini, def, Settings, folder) && &def == &font)
            CallSeam(seams().kanziFontChanged);
    }
}

void WriteIni(const TSetupValues& values)
{
    if (const std::optional<SetupNumber> bad = FirstBadSetupNumber(values))
        throw AppError(SetupNumberMessage(*bad));
    if (LogonUserName.isEmpty())
        throw AppError(QStringLiteral("ゲストの設定は保存できません"));

    const QString path = IniFilePath(LogonUserName);
    const FileLock lock(path + QStringLiteral(".lock"), path);
    LoadedIni loaded = loadIni(path);
    if (!loaded.readable)
        throw AppError(QStringLiteral("設定ファイルを読み込めないため、上書きしませんでした: %1%2")
                           .arg(path, loaded.unreadable.isEmpty() ? QString() : u'（' + loaded.unreadable + u'）'));

    for (const TSettingDef& def : SettingDefs)
        if (def.Section != TIniSection::None)
            writeSetting(loaded.ini, def, values);

    const QString text = loaded.ini.ToText();
    TextEncoding encoding = loaded.encoding;
    if (encoding == TextEncoding::Cp932 && !FitsCp932(text))
        encoding = TextEncoding::Utf8Bom;
    try {
        SaveFileAtomically(path, EncodeFileText(text, encoding), FileKind::UserSettings);
    } catch (const FileError& e) {
        throw AppError(QStringLiteral("設定ファイルに書き込めません（%1）: %2").arg(e.reason(), path));
    }
}
