// The per-user settings file: its name, reading after a logon and writing
// from the settings dialog.
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "common/Seams.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QString kSecIniFile = QStringLiteral("IniFile");
const QString kSecOption = QStringLiteral("Option");
const QString kSecPath = QStringLiteral("Path");

// What reading an existing settings file gave.
struct LoadedIni {
    TMemIniFile ini;
    TextEncoding encoding = TextEncoding::Cp932;
    bool readable = true; // false: the file exists but could not be read or decoded
    QString unreadable;   // why it could not be read, when it is no file to read
};

// Decodes like DecodeFileBytes, but tells whether every byte made sense
// in the encoding, so that a damaged file is never taken for a good one.
std::optional<QString> decodeStrictly(const QByteArray& bytes, TextEncoding* encoding)
{
    const QString text = DecodeFileBytes(bytes, encoding);
    std::optional<QStringDecoder> check;
    qsizetype markSize = 0;
    switch (*encoding) {
    case TextEncoding::Utf8Bom:
        check.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        markSize = 3;
        break;
    case TextEncoding::Utf16LE:
        check.emplace(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        markSize = 2;
        break;
    case TextEncoding::Utf16BE:
        check.emplace(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        markSize = 2;
        break;
    case TextEncoding::Cp932:
        check.emplace("windows-31j", QStringDecoder::Flag::Stateless);
        break;
    }
    const QString checked = check->decode(bytes.mid(markSize)); // decoding happens on conversion
    (void)checked;
    if (check->hasError())
        return std::nullopt;
    return text;
}

LoadedIni loadIni(const QString& path)
{
    LoadedIni loaded;
    if (!QFileInfo::exists(path))
        return loaded;
    try {
        const std::optional<QString> text = decodeStrictly(ReadFileBytes(path, FileKind::UserSettings), &loaded.encoding);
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

int readClamped(const TMemIniFile& ini, const QString& key, int def, int lo, int hi)
{
    return std::clamp(ini.ReadInteger(kSecOption, key, def), lo, hi);
}

struct NumberBox {
    QString label;
    int lo;
    int hi;
};

NumberBox numberBox(SetupNumber box)
{
    using namespace SettingRange;
    switch (box) {
    case SetupNumber::MondaiKazu:
        return {QStringLiteral("出題問題数"), MondaiKazuMin, MondaiKazuMax};
    case SetupNumber::GokakuLine:
        return {QStringLiteral("合格ライン"), GokakuLineMin, GokakuLineMax};
    case SetupNumber::UnderLevelHindo:
        return {QStringLiteral("下級の出題頻度"), UnderLevelHindoMin, UnderLevelHindoMax};
    case SetupNumber::MondaiOrderStart:
        break;
    }
    return {QStringLiteral("出題開始番号"), MondaiOrderStartMin, MondaiOrderStartMax};
}

int checkedNumber(const TSetupValues& values, SetupNumber box)
{
    if (const std::optional<int> v = SetupNumberValue(values, box))
        return *v;
    throw AppError(SetupNumberMessage(box));
}

} // namespace

QString IniFilePath(const QString& userName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name = userName;
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = u'_';
    }
    return ProgramFolder() + name + QStringLiteral("hotaru.ini");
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
    if (!ini.ReadBool(kSecIniFile, QStringLiteral("LoadIniFile"), false)) {
        Settings.LoadIniFile = false;
        return;
    }
    using namespace SettingRange;
    TSettings& s = Settings;
    s.LoadIniFile = true;
    s.MondaiKazu = readClamped(ini, QStringLiteral("MondaiKazu"), 10, MondaiKazuMin, MondaiKazuMax);
    s.GokakuLine = readClamped(ini, QStringLiteral("GokakuLine"), 70, GokakuLineMin, GokakuLineMax);
    const QString font = ini.ReadString(kSecOption, QStringLiteral("KanziFontName"), QStringLiteral("ＭＳ 明朝"));
    if (!font.isEmpty()) {
        s.KanziFontName = font;
        CallSeam(seams().kanziFontChanged);
    }
    s.CheckUnderLevel = ini.ReadBool(kSecOption, QStringLiteral("CheckUnderLevel"), false);
    s.UnderLevelHindo = readClamped(ini, QStringLiteral("UnderLevelHindo"), 1, UnderLevelHindoMin, UnderLevelHindoMax);
    s.RandomMondai = !ini.ReadBool(kSecOption, QStringLiteral("NoRandomMondai"), false);
    s.MondaiOrderStart = readClamped(ini, QStringLiteral("MondaiOrderStart"), 1, MondaiOrderStartMin, MondaiOrderStartMax);
    s.FullName = ini.ReadString(kSecOption, QStringLiteral("FullName"), QString());
    s.CheckSeisekiSave = ini.ReadBool(kSecOption, QStringLiteral("CheckSeisekiSave"), true);

    const QString folder = ProgramFolder();
    s.MondaiPath = ini.ReadString(kSecPath, QStringLiteral("MondaiPath"), folder + QStringLiteral("mondai/"));
    s.BusyuPath = ini.ReadString(kSecPath, QStringLiteral("BusyuPath"), folder + QStringLiteral("busyu/"));
    s.BusyuName = ini.ReadString(kSecPath, QStringLiteral("BusyuName"), QStringLiteral("busyu.dat"));
    s.BusyuItiPath = ini.ReadString(kSecPath, QStringLiteral("BusyuItiPath"), folder + QStringLiteral("busyu/"));
    s.BusyuItiName = ini.ReadString(kSecPath, QStringLiteral("BusyuItiName"), QStringLiteral("iti.dat"));
    s.UserPath = ini.ReadString(kSecPath, QStringLiteral("UserPath"), folder + QStringLiteral("user/"));
}

QString SetupNumberText(const TSetupValues& values, SetupNumber box)
{
    switch (box) {
    case SetupNumber::MondaiKazu:
        return values.MondaiKazu;
    case SetupNumber::GokakuLine:
        return values.GokakuLine;
    case SetupNumber::UnderLevelHindo:
        return values.UnderLevelHindo;
    case SetupNumber::MondaiOrderStart:
        break;
    }
    return values.MondaiOrderStart;
}

QString SetupNumberMessage(SetupNumber box)
{
    const NumberBox b = numberBox(box);
    return QStringLiteral("%1には %2 から %3 までの整数を入力してください").arg(b.label).arg(b.lo).arg(b.hi);
}

std::optional<int> SetupNumberValue(const TSetupValues& values, SetupNumber box)
{
    const NumberBox b = numberBox(box);
    const std::optional<int> v = TryStrToInt(SetupNumberText(values, box).trimmed());
    if (!v || *v < b.lo || *v > b.hi)
        return std::nullopt;
    return v;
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

void WriteIni(const TSetupValues& values)
{
    const int mondaiKazu = checkedNumber(values, SetupNumber::MondaiKazu);
    const int gokakuLine = checkedNumber(values, SetupNumber::GokakuLine);
    const int underLevelHindo = checkedNumber(values, SetupNumber::UnderLevelHindo);
    const int mondaiOrderStart = checkedNumber(values, SetupNumber::MondaiOrderStart);
    if (LogonUserName.isEmpty())
        throw AppError(QStringLiteral("ゲストの設定は保存できません"));

    const QString path = IniFilePath(LogonUserName);
    const FileLock lock(path + QStringLiteral(".lock"), path);
    LoadedIni loaded = loadIni(path);
    if (!loaded.readable)
        throw AppError(QStringLiteral("設定ファイルを読み込めないため、上書きしませんでした: %1%2")
                           .arg(path, loaded.unreadable.isEmpty() ? QString() : u'（' + loaded.unreadable + u'）'));

    TMemIniFile& ini = loaded.ini;
    ini.WriteBool(kSecIniFile, QStringLiteral("LoadIniFile"), values.LoadIniFile);
    ini.WriteInteger(kSecOption, QStringLiteral("MondaiKazu"), mondaiKazu);
    ini.WriteInteger(kSecOption, QStringLiteral("GokakuLine"), gokakuLine);
    ini.WriteString(kSecOption, QStringLiteral("KanziFontName"), values.KanziFontName);
    ini.WriteBool(kSecOption, QStringLiteral("CheckUnderLevel"), values.CheckUnderLevel);
    ini.WriteInteger(kSecOption, QStringLiteral("UnderLevelHindo"), underLevelHindo);
    ini.WriteBool(kSecOption, QStringLiteral("NoRandomMondai"), values.NoRandomMondai);
    ini.WriteInteger(kSecOption, QStringLiteral("MondaiOrderStart"), mondaiOrderStart);
    ini.WriteString(kSecOption, QStringLiteral("FullName"), values.FullName);
    ini.WriteBool(kSecOption, QStringLiteral("CheckSeisekiSave"), values.CheckSeisekiSave);
    ini.WriteString(kSecPath, QStringLiteral("MondaiPath"), values.MondaiPath);
    ini.WriteString(kSecPath, QStringLiteral("BusyuPath"), values.BusyuPath);
    ini.WriteString(kSecPath, QStringLiteral("BusyuName"), Settings.BusyuName);
    ini.WriteString(kSecPath, QStringLiteral("BusyuItiPath"), values.BusyuItiPath);
    ini.WriteString(kSecPath, QStringLiteral("BusyuItiName"), Settings.BusyuItiName);
    ini.WriteString(kSecPath, QStringLiteral("UserPath"), values.UserPath);

    const QString text = ini.ToText();
    TextEncoding encoding = loaded.encoding;
    if (encoding == TextEncoding::Cp932 && !FitsCp932(text))
        encoding = TextEncoding::Utf8Bom;
    try {
        SaveFileAtomically(path, EncodeFileText(text, encoding), FileKind::UserSettings);
    } catch (const FileError& e) {
        throw AppError(QStringLiteral("設定ファイルに書き込めません（%1）: %2").arg(e.reason(), path));
    }
}
