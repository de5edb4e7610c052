// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/StoreAnswers.h"
#include "users/StoreSettings.h"
#include "store/StoreTypes.h"
#include <optional>

// The store's values and the files' own, both ways. The files keep no ids,
// no time of a record and no seat: those come back empty.

// The six fields of a user file's record line; nothing for a line that is
// no record (the numbers strictly decimal, the rate at most 100).
std::optional<TStoreRecord> StoreRecordOfLine(const QString& line);
