// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/KanziMemory.h"
#include <atomic>

// The memory model's rates fitted to one learner: the rates under which the
// learner's own answers were most likely (each kanji's first answer aside,
// which the model does not predict), with the fixed rates as the prior, so
// that a short history moves them little.

struct TMemoryFit {
    TMemoryRates Rates; // the fixed rates when nothing was fitted
    bool Fitted = false;
    int Reviews = 0;    // the answers the fit predicted
};

// A history with fewer answers after each kanji's first is left to the fixed rates.
constexpr int MinReviewsToFit = 300;

// Fits the rates to the answers (oldest first). A long history is fitted
// on a share of its kanji, whole, so that a fit stays within about a second.
// `cancel`, when given and set, ends the fit early with nothing fitted.
TMemoryFit FitMemoryRates(const THistoryAnswers& answers, const std::atomic<bool>* cancel = nullptr);

// How well the rates predict the answers from `from` on, the model having
// seen every answer before: the mean log-loss of the chance of a fully right
// answer (lower is better). Each kanji's first answer is not counted. NaN
// when there is nothing to predict.
double PredictionLogLoss(const THistoryAnswers& answers, size_t from, const TMemoryRates& rates);
