// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/MemoryFit.h"
#include "learning/TestDayPlan.h"
#include "learning/WeakFirst.h"
#include <memory>

struct TSettings;

// The weak-first sets of a session. The model of the learner is kept from
// set to set, and only the answers given since the last set are added to
// it; at logon it is made from the history away from the window's thread.
// The memory model's rates are fitted to the learner's history there too,
// at logon and again whenever the history has grown by half; until a fit
// has finished, the rates in use stay as they were (the fixed ones at
// first), so a set never waits for a fit.
class TWeakFirstSession {
public:
    // Where the rates are fitted: on a thread of their own, within the draw
    // that starts the fit (for a repeatable benchmark), or not at all.
    enum class Fitting { Background, InDraw, Never };
    explicit TWeakFirstSession(Fitting fitting = Fitting::Background);
    // A fit still running is stopped and waited for.
    ~TWeakFirstSession();
    TWeakFirstSession(const TWeakFirstSession&) = delete;
    TWeakFirstSession& operator=(const TWeakFirstSession&) = delete;

    // A user's history was read at logon: the model and the rates start
    // afresh, the model is made (after the answers rolled over into the
    // history's summary), and a fit starts when the history holds enough
    // answers.
    void LogOn(const THistoryAnswers& history, const THistorySummary& summary = THistorySummary());

    // A set of up to `count` of `rows`' kanji; `history` holds every answer
    // of the user, oldest first (the same history as at logon, grown); for
    // a test at `testAt` when one is set (DrawWeakFirstSet).
    TWeakFirstSet Draw(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                       MondaiRandom& rng, qint64 testAt = 0);

    // The model with every answer of `history` (the history as the sets
    // see it), by the rates in use: what the level's map and the test
    // day's forecast read (PredictedRecall, ForecastTestDay).
    const TLearnerModel& Model(const THistoryAnswers& history);
    // What the model expects of a test (ForecastTestDay) on the level of
    // `rows`, for sets of `count`.
    TTestDayForecast Forecast(const TMondai& rows, const THistoryAnswers& history, qint64 now, const TTestDay& test,
                              int count);

    // The rates the sets are drawn by, and whether they were fitted.
    const TMemoryRates& Rates() const { return FRates; }
    bool Fitted() const { return FFitted; }
    // Waits until a running fit has finished and takes its rates.
    void WaitForFit();

private:
    struct Fit;
    void StartFit(const THistoryAnswers& history, bool makeModel);
    void StopFit();
    void TakeMadeModel(const THistoryAnswers& history);
    void TakeFinishedFit(const THistoryAnswers& history);
    // The model holds the first `n` answers of `history`, `last` the n-th.
    bool Holds(const THistoryAnswers& history, size_t n, const THistoryAnswer& last) const;
    // The model of the summary alone, by `rates`.
    TLearnerModel StartModel(const TMemoryRates& rates) const;

    Fitting FFitting;
    TMemoryRates FRates;
    bool FFitted = false;
    size_t FFitStartedAt = 0; // the history's size when the last fit started
    std::unique_ptr<Fit> FFit;

    TLearnerModel FSummaryModel;
    TLearnerModel FModel;
    size_t FApplied = 0;      // answers of the history the model holds
    THistoryAnswer FLastApplied;
};

// The day of the test the settings name (「検定日」), as the moment the
// plan aims at; 0 for none.
qint64 TestDayOf(const TSettings& settings);

// Draws a set as the settings say: by the history when 「苦手を優先」 is on, or
// a test day is ahead (「検定日」), and the set is drawn at random (through
// `session` when one is given), else as MakeMondaiSet does (the file order
// takes no notice of the history). Returns the line that tells what a set
// drawn by the history holds; empty for the other drawings.
QString DrawMondaiSetByHistory(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng,
                               const THistoryAnswers& history, const THistorySummary& summary = THistorySummary(),
                               TWeakFirstSession* session = nullptr);
