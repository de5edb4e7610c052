// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/WeakFirstSession.h"
#include "learning/SessionHistory.h"
#include "settings/Settings.h"
#include <thread>

// The work done away from the window's thread, on its own copy of the
// answers: the model by the rates in use (at logon), then the fit and the
// model by the fitted rates.
struct TWeakFirstSession::Fit {
    THistoryAnswers answers;
    TMemoryRates rates; // in use when the work started
    bool makeModel = false;
    std::atomic<bool> cancel{false};
    std::atomic<bool> modelMade{false}; // `model` is made and no longer touched here
    std::atomic<bool> done{false};
    TLearnerModel start; // the summary's model
    TLearnerModel model;
    TMemoryFit result;
    TLearnerModel fittedModel;
    std::thread thread;

    void run()
    {
        if (makeModel) {
            start.Rates = rates;
            model = MakeLearnerModel(answers, start);
            modelMade = true;
        }
        if (answers.size() >= size_t(MinReviewsToFit))
            result = FitMemoryRates(answers, &cancel);
        // cancel is asked again here so that StopFit need not wait for a second pass over all the
        // answers.
        if (result.Fitted && !cancel) {
            start.Rates = result.Rates;
            fittedModel = MakeLearnerModel(answers, start);
        }
        done = true;
    }
};

TWeakFirstSession::TWeakFirstSession(Fitting fitting) : FFitting(fitting)
{
}

TWeakFirstSession::~TWeakFirstSession()
{
    StopFit();
}

void TWeakFirstSession::LogOn(const THistoryAnswers& history, const THistorySummary& summary)
{
    // Comes before the resets, so that a fit still running on the former history cannot hand its
    // rates to the new one.
    StopFit();
    FRates = TMemoryRates{};
    FFitted = false;
    FFitStartedAt = 0;
    FSummaryModel = SummaryModel(summary);
    FModel = StartModel(FRates);
    FApplied = 0;
    // The background start has no minimum, because the thread also makes the model. InDraw asks
    // for no model: Model() replays the history at the next draw.
    if (FFitting == Fitting::Background)
        StartFit(history, true);
    else if (FFitting == Fitting::InDraw && history.size() >= size_t(MinReviewsToFit))
        StartFit(history, false);
}

TWeakFirstSet TWeakFirstSession::Draw(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                                      MondaiRandom& rng, qint64 testAt)
{
    // The logon model is taken first, because TakeFinishedFit lets go of the Fit that holds it. In
    // the other order, a fit that yields no rates would take that model with it, and Model() would
    // replay the whole history here.
    TakeMadeModel(history);
    TakeFinishedFit(history);
    // A fit started at 1000 answers is followed by one at 1500, or at MinReviewsToFit if that is
    // more.
    const size_t fitAt = std::max(size_t(MinReviewsToFit), FFitStartedAt + FFitStartedAt / 2);
    if (FFitting != Fitting::Never && !FFit && history.size() >= fitAt)
        StartFit(history, false);
    return DrawWeakFirstSet(rows, Model(history), history, count, now, rng, testAt);
}

void TWeakFirstSession::WaitForFit()
{
    if (!FFit)
        return;
    if (FFit->thread.joinable())
        FFit->thread.join();
    TakeMadeModel(FFit->answers);
    // The reference outlives the emptying of FFit: moving the unique_ptr leaves the Fit itself in
    // place until TakeFinishedFit returns.
    TakeFinishedFit(FFit->answers);
}

void TWeakFirstSession::StartFit(const THistoryAnswers& history, bool makeModel)
{
    FFitStartedAt = history.size();
    FFit = std::make_unique<Fit>();
    FFit->answers = history;
    FFit->rates = FRates;
    FFit->start = FSummaryModel;
    FFit->makeModel = makeModel;
    if (FFitting == Fitting::InDraw) {
        FFit->run();
        TakeFinishedFit(history);
        return;
    }
    // The thread holds a bare pointer, so the Fit must outlive it: StopFit and TakeFinishedFit
    // join before they destroy it.
    FFit->thread = std::thread([fit = FFit.get()] { fit->run(); });
}

void TWeakFirstSession::StopFit()
{
    if (!FFit)
        return;
    FFit->cancel = true;
    if (FFit->thread.joinable())
        FFit->thread.join();
    FFit.reset();
}

bool TWeakFirstSession::Holds(const THistoryAnswers& history, size_t n, const THistoryAnswer& last) const
{
    // Compares the n-th answer alone, relying on a history that grows at its end: for n = 3 that
    // is history[2]. Testing n > 0 first keeps n - 1 from wrapping.
    return n > 0 && history.size() >= n && history[n - 1] == last;
}

// The model made at logon, unless the session's own has got further.
void TWeakFirstSession::TakeMadeModel(const THistoryAnswers& history)
{
    // The size test must stand before back(): with no answers, 0 >= 0 returns before the empty
    // list is touched.
    if (!FFit || !FFit->makeModel || !FFit->modelMade || FApplied >= FFit->answers.size()
        || !(FFit->rates == FRates) || !Holds(history, FFit->answers.size(), FFit->answers.back()))
        return;
    FModel = std::move(FFit->model);
    FApplied = FFit->answers.size();
    FLastApplied = FFit->answers.back();
    // The model is moved out, so later calls must return early. The thread has read this flag
    // before it sets modelMade, so writing it here does not race.
    FFit->makeModel = false;
}

// The fitted rates replace those in use; the fit's model replaces the
// session's when the history has only grown since the fit started.
void TWeakFirstSession::TakeFinishedFit(const THistoryAnswers& history)
{
    if (!FFit || !FFit->done)
        return;
    if (FFit->thread.joinable())
        FFit->thread.join();
    const std::unique_ptr<Fit> fit = std::move(FFit);
    if (!fit->result.Fitted)
        return;
    FRates = fit->result.Rates;
    FFitted = true;
    // A model built by the old rates cannot be carried on, so without a matching history Model()
    // replays everything from the summary.
    FModel = StartModel(FRates);
    FApplied = 0;
    if (Holds(history, fit->answers.size(), fit->answers.back())) {
        FModel = std::move(fit->fittedModel);
        FApplied = fit->answers.size();
        FLastApplied = fit->answers.back();
    }
}

// The model with every answer of the history; made afresh when the
// history is not the one it was made from, grown.
const TLearnerModel& TWeakFirstSession::Model(const THistoryAnswers& history)
{
    if ((FApplied > 0 && !Holds(history, FApplied, FLastApplied)) || !(FModel.Rates == FRates)) {
        FModel = StartModel(FRates);
        FApplied = 0;
    }
    // With 1000 answers applied and 1012 in the history, 12 are added. A model just taken from a
    // fit catches up the same way.
    for (; FApplied < history.size(); ++FApplied)
        FModel.Add(history[FApplied]);
    if (FApplied > 0)
        FLastApplied = history[FApplied - 1];
    return FModel;
}

TTestDayForecast TWeakFirstSession::Forecast(const TMondai& rows, const THistoryAnswers& history, qint64 now,
                                            const TTestDay& test, int count)
{
    TakeMadeModel(history);
    TakeFinishedFit(history);
    return ForecastTestDay(rows, Model(history), now, test, count);
}

TLearnerModel TWeakFirstSession::StartModel(const TMemoryRates& rates) const
{
    TLearnerModel model = FSummaryModel;
    model.Rates = rates;
    return model;
}

qint64 TestDayOf(const TSettings& settings)
{
    return TestMoment(QDate::fromString(settings.KenteiDate.trimmed(), Qt::ISODate));
}

QString DrawMondaiSetByHistory(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng,
                               const THistoryAnswers& history, const THistorySummary& summary,
                               TWeakFirstSession* session)
{
    const qint64 now = HistoryNow();
    const qint64 testAt = TestDayOf(settings);
    // With no test, testAt is 0 and the setting alone decides. File order overrides both.
    if (!(settings.WeakFirstMondai || testAt > now) || !settings.RandomMondai) {
        MakeMondaiSet(set, text, settings, rng);
        return {};
    }
    CheckMondaiKazu(settings);
    // Without a session, this one lasts for a single set and starts no thread; Draw builds its
    // model from the whole history.
    TWeakFirstSession oneSet(TWeakFirstSession::Fitting::Never);
    if (!session)
        oneSet.LogOn(history, summary);
    TWeakFirstSession& drawing = session ? *session : oneSet;
    const TWeakFirstSet drawn = drawing.Draw(MondaiRows(text), history, settings.MondaiKazu, now, rng, testAt);
    // Stands before the assignment, so that if it throws, the caller's set is unchanged.
    CheckMondaiDrawn(drawn.Set);
    set = drawn.Set;
    return WeakFirstNote(drawn);
}
