// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/IniFile.h"
#include "store/StoreTypes.h"

// A learner's settings on the program's store (the school server), so that
// they follow the learner from seat to seat. The seat's settings file stays
// what the settings dialog and ReadIni read and write, as always; these
// carry it to the store and back.

// Every setting the settings table names that a settings file holds, by
// section and key; the full name apart.
TStoreSettings StoreSettingsOf(const TMemIniFile& ini);
// At logon, before ReadIni: the store's settings of the learner go into the
// seat's settings file (its other keys kept). When they cannot be read the
// learner is told and the file stays as it was.
void BringStoreSettings(const QString& userName);
// After the settings dialog: the seat's settings file goes to the store;
// the learner is told when the store did not take it.
void SendStoreSettings(const QString& userName);
