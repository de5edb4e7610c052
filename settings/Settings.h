#pragma once
#include <QString>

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
