#pragma once
#include <QString>
#include <optional>

// The program-wide settings. The member initialisers are the values at
// program start.
struct TSettings {
    int MondaiKazu = 10;          // questions per set, 1..100
    int GokakuLine = 70;          // pass line in percent, 0..100
    QString KanziFontName = QStringLiteral("ＭＳ 明朝");
    bool CheckUnderLevel = false; // mix in the lower levels
    int UnderLevelHindo = 1;      // weight of the chosen level, 1..10
    bool RandomMondai = true;     // false: take lines in file order
    int MondaiOrderStart = 1;     // first line for file order, 1..2200
    int MondaiOrderNext = 1;      // running line for file order, from 1
    QString FullName;
    bool CheckSeisekiSave = true;
    QString MondaiPath = QStringLiteral("./mondai/");
    QString BusyuPath = QStringLiteral("./busyu/");
    QString BusyuName = QStringLiteral("busyu.dat");
    QString BusyuItiPath = QStringLiteral("./busyu/");
    QString BusyuItiName = QStringLiteral("iti.dat");
    QString UserPath = QStringLiteral("./user/");
    bool LoadIniFile = false;
};

// Ranges the rest of the program relies on.
namespace SettingRange {
constexpr int MondaiKazuMin = 1, MondaiKazuMax = 100;
constexpr int GokakuLineMin = 0, GokakuLineMax = 100;
constexpr int UnderLevelHindoMin = 1, UnderLevelHindoMax = 10;
constexpr int MondaiOrderStartMin = 1, MondaiOrderStartMax = 2200;
}

extern TSettings Settings;

// Puts the settings to their defaults for a newly registered user. The
// kanji font stays as it is.
void SetDefaultOption();

// ---- The per-user settings file --------------------------------------------

// The settings file of a user: the program's folder, the user name with
// every character that would leave that folder or is not allowed in a file
// name replaced by "_", then "hotaru.ini".
QString IniFilePath(const QString& userName);

// Reads the settings file of LogonUserName after a logon. The file is read
// only when its own LoadIniFile key is a non-zero integer; otherwise only
// LoadIniFile becomes false. A missing file, and one that exists but cannot
// be read or decoded, read as an empty file. Numbers outside their range
// are brought to the nearest end of it. MondaiOrderNext is left alone.
void ReadIni();

// The four number boxes of the settings dialog.
enum class SetupNumber { MondaiKazu, GokakuLine, UnderLevelHindo, MondaiOrderStart };

// What the settings dialog shows: the number boxes as their texts, the
// check boxes as true or false (NoRandomMondai is the box ランダムに出題しない,
// LoadIniFile the box ChkIni).
struct TSetupValues {
    QString MondaiKazu;
    QString GokakuLine;
    QString KanziFontName;
    bool CheckUnderLevel = false;
    QString UnderLevelHindo;
    bool NoRandomMondai = false;
    QString MondaiOrderStart;
    QString FullName;
    bool CheckSeisekiSave = true;
    QString MondaiPath;
    QString BusyuPath;
    QString BusyuItiPath;
    QString UserPath;
    bool LoadIniFile = false;
};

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

// Writes the settings file of LogonUserName from the dialog's values, plus
// the settings BusyuName and BusyuItiName, as one whole file. An existing
// file keeps its other sections and keys and its encoding; a new one is
// code page 932. A value code page 932 cannot hold makes the file UTF-8
// with a byte-order mark. Changes no setting. Throws AppError, before
// anything is written, for a refused number box, for a guest, and for an
// existing file that cannot be read (it is never overwritten); and when
// the file cannot be written.
void WriteIni(const TSetupValues& values);
