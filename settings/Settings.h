// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/SettingsFile.h"
#include <QString>

// The program-wide settings. Every setting's start value, range and place
// in the settings file are in the table of SettingDefs.h.
struct TSettings {
    TSettings(); // every setting at its start value

    int MondaiKazu{};          // questions per set
    int GokakuLine{};          // pass line in percent
    QString KanziFontName;
    bool CheckUnderLevel{};    // mix in the lower levels
    int UnderLevelHindo{};     // weight of the chosen level
    bool RandomMondai{};       // false: take lines in file order
    bool WeakFirstMondai{};    // 「苦手を優先」: draw by the answer history
    QString KenteiDate;        // 「検定日」: the day of the learner's test, yyyy-MM-dd; empty for none
    int MondaiOrderStart{};    // first line for file order
    int MondaiOrderNext{};     // running line for file order
    QString FullName;
    bool CheckSeisekiSave{};
    int DailyGoal{};           // sets a day
    QString MondaiPath;
    QString BusyuPath;
    QString BusyuName;
    QString BusyuItiPath;
    QString BusyuItiName;
    QString UserPath;
    bool LoadIniFile{};
};

extern TSettings Settings;

// Puts the settings to their defaults for a newly registered user. The
// kanji font stays as it is.
void SetDefaultOption();

// The user folder the installation names (its shared folder, or each
// user's own where the system gives one) in place of the start value;
// every return to the defaults keeps it. Empty: the start value.
void SetInstalledUserPath(const QString& folder);
