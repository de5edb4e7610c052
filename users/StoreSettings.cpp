// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/StoreSettings.h"
#include "common/AppError.h"
#include "common/MessageBoxes.h"
#include "settings/SettingDefs.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "store/ProgramStore.h"
#include <algorithm>

// Carries a learner's settings between the seat's settings file and the program store.
// BringStoreSettings writes the store's values into the file; SendStoreSettings reads the file,
// picks out the known settings with StoreSettingsOf and hands them over. In both directions a
// reply that is not ok becomes a warning.
TStoreSettings StoreSettingsOf(const TMemIniFile& ini)
{
    TStoreSettings settings;
    for (const TSettingDef& def : SettingDefs) {
        if (def.Section == TIniSection::None)
            continue;
        const QString section = SectionName(def.Section), key = SettingText(def.Key);
        const std::optional<QString> value = ini.Value(section, key);
        if (!value)
            continue;
        // The full name is recognised by the member it fills, not by its key, and travels in a
        // field of its own.
        if (def.Field == decltype(def.Field)(&TSettings::FullName))
            settings.FullName = *value;
        else
            settings.Values.push_back({section, key, *value});
    }
    std::sort(settings.Values.begin(), settings.Values.end(), [](const TStoreSetting& a, const TStoreSetting& b) {
        return std::tie(a.Section, a.Key) < std::tie(b.Section, b.Key);
    });
    return settings;
}

void BringStoreSettings(const QString& userName)
{
    const TStoreReply<TStoreSettings> r =
        CallProgramStore<TStoreReply<TStoreSettings>>([](TStore& s) { return s.ReadSettings(); });
    if (!r.ok()) {
        ShowWarning(r.Reason);
        return;
    }
    // Going on with an empty reply would overwrite the file's full name with an empty one.
    if (r.Value.Values.empty() && r.Value.FullName.isEmpty())
        return;
    try {
        const TSettingDef& fullName = SettingDef(u"FullName");
        ChangeUserIni(userName, [&r, &fullName](TMemIniFile& ini) {
            ini.WriteString(SectionName(fullName.Section), SettingText(fullName.Key), r.Value.FullName);
            for (const TStoreSetting& s : r.Value.Values)
                ini.WriteString(s.Section, s.Key, s.Value);
        });
    } catch (const AppError& e) {
        // The error ends here, so the caller carries on after the warning.
        ShowWarning(e.message());
    }
}

void SendStoreSettings(const QString& userName)
{
    // Read outside any try block: an error here reaches the caller, unlike one in
    // BringStoreSettings' file change.
    const TStoreSettings settings = StoreSettingsOf(ReadUserIni(userName));
    const TStoreReply<TNothing> r =
        CallProgramStore<TStoreReply<TNothing>>([&settings](TStore& s) { return s.WriteSettings(settings); });
    if (!r.ok())
        ShowWarning(r.Reason);
}
