// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include "store/StoreTypes.h"

// The history's answers and summary as the store keeps them, and back.
// The history's lines keep no ids: those come back empty.
TStoreAnswer StoreAnswerOf(const THistoryAnswer& answer);
THistoryAnswer HistoryAnswerOf(const TStoreAnswer& answer);
TStoreSummary StoreSummaryOf(const THistorySummary& summary);
THistorySummary HistorySummaryOf(const TStoreSummary& summary);
