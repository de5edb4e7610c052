// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings file: its place, reading after a logon and writing
// from the settings dialog.
#include "settings/SettingsFile.h"
#include "common/AppError.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "common/Platform.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/IniFileName.h"
#include "settings/SettingDefs.h"
#include "settings/Settings.h"
#include "settings/SetupBoxes.h"
#include "settings/SetupTexts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

std::optional<bool> g_programFolderWritable;

// How many other user names AdoptOldIniFile looks up at most; a name that
// more could share its old file with keeps no old file.
constexpr int kMostSharingNames = 1000;

bool programFolderWritable()
{
    if (g_programFolderWritable)
        return *g_programFolderWritable;
    return Platform::CanMakeFilesIn(ProgramFolder());
}

QString userFolder()
{
    return QDir(Settings.UserPath).absolutePath() + u'/';
}

// Something is there, even a link that points nowhere.
bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString lockPathOf(const QString& path)
{
    return path + QStringLiteral(".lock");
}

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

// One setting written to the file: from the dialog's widget when it has one
// (a number box already judged), else from the setting itself.
void writeSetting(TMemIniFile& ini, const TSettingDef& def, const TSetupBoxes& boxes)
{
    const QString section = SectionName(def.Section);
    const QString key = SettingText(def.Key);
    if (!HasWidget(def))
        ini.WriteString(section, key, Settings.*std::get<QString TSettings::*>(def.Field));
    else if (IsCheckBox(def))
        ini.WriteBool(section, key, boxes.Checked(def));
    else if (IsNumberBox(def))
        ini.WriteInteger(section, key, *BoxNumber(boxes, def));
    else
        ini.WriteString(section, key, boxes.Text(def));
}

// True when no user but `userName` can have written the old file.
bool onlyThisUserShares(const QString& userName, const std::function<bool(const QString&)>& isRegistered)
{
    bool tooMany = false;
    const QStringList others = NamesSharingOldIniFile(userName, kMostSharingNames, &tooMany);
    return !tooMany && std::none_of(others.begin(), others.end(), isRegistered);
}

// Under both locks: the old file's bytes become the user's own file and the
// old name goes.
void moveOldIniFile(const QString& oldPath, const QString& path)
{
    const FileLock lock(lockPathOf(path), path);
    std::optional<FileLock> oldLock; // an old file in a folder none can write needs none
    if (programFolderWritable())
        oldLock.emplace(lockPathOf(oldPath), oldPath);
    if (present(path))
        return;
    SaveFileAtomically(path, ReadFileBytes(oldPath, FileKind::UserSettings), FileKind::UserSettings);
    QFile::remove(oldPath);
}

} // namespace

QString IniFolder()
{
    return programFolderWritable() ? ProgramFolder() : userFolder();
}

QString IniFilePath(const QString& userName)
{
    return IniFolder() + IniFileName(userName);
}

QString IniFileToRead(const QString& userName)
{
    const QString own = IniFilePath(userName);
    if (present(own))
        return own;
    const QString otherFolder = programFolderWritable() ? userFolder() : ProgramFolder();
    const QString other = otherFolder + IniFileName(userName);
    return present(other) ? other : QString();
}

void AdoptOldIniFile(const QString& userName, const std::function<bool(const QString&)>& isRegistered)
{
    const QString oldPath = ProgramFolder() + OldIniFileName(userName);
    if (OldIniFileName(userName) == IniFileName(userName) || !IniFileToRead(userName).isEmpty())
        return;
    const QFileInfo old(oldPath);
    if (!old.isFile() || old.isSymLink())
        return;
    try {
        if (onlyThisUserShares(userName, isRegistered))
            moveOldIniFile(oldPath, IniFilePath(userName));
    } catch (const AppError&) {
        // Left where it is; the next logon tries again.
    }
}

void ReadIni()
{
    LoadedIni loaded;
    const QString path = LogonUserName.isEmpty() ? QString() : IniFileToRead(LogonUserName);
    if (!path.isEmpty())
        loaded = loadIni(path);
    if (!loaded.unreadable.isEmpty())
        ShowWarning(SetupText::NotRead.arg(loaded.unreadable, path));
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
            emit AppEvents().KanziFontChanged();
    }
}

void WriteIni(const TSetupBoxes& boxes)
{
    if (const TSettingDef* bad = FirstRefusedBox(boxes))
        throw AppError(RefusalMessage(*bad));
    if (LogonUserName.isEmpty())
        throw AppError(SetupText::GuestCannotSave);

    const QString path = IniFilePath(LogonUserName);
    try {
        const FileLock lock(lockPathOf(path), path);
        LoadedIni loaded = loadIni(path);
        if (!loaded.readable)
            throw AppError(SetupText::NotOverwritten.arg(
                path, loaded.unreadable.isEmpty() ? QString() : u'（' + loaded.unreadable + u'）'));

        for (const TSettingDef& def : SettingDefs)
            if (def.Section != TIniSection::None)
                writeSetting(loaded.ini, def, boxes);

        const QString text = loaded.ini.ToText();
        TextEncoding encoding = loaded.encoding;
        if (encoding == TextEncoding::Cp932 && !FitsCp932(text))
            encoding = TextEncoding::Utf8Bom;
        SaveFileAtomically(path, EncodeFileText(text, encoding), FileKind::UserSettings);
    } catch (const FileError& e) {
        if (e.problem() == FileProblem::Busy)
            throw;
        throw AppError(SetupText::NotWritable.arg(e.reason(), path));
    }
}

void SetProgramFolderWritableForTesting(std::optional<bool> writable)
{
    g_programFolderWritable = writable;
}
