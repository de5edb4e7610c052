// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/MemoryFit.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSecondsPerDay = 24.0 * 60 * 60;
// The answers a fit reads at most; beyond them, a share of the kanji.
constexpr size_t kMaxFitAnswers = 20000;
constexpr int kMaxEvaluations = 300;
// Chances are kept this far from 0 and 1, so that one surprise costs a
// bounded loss.
constexpr double kChanceFloor = 0.001;

// One answer, as the fit reads it.
struct FitAnswer {
    int kanzi = 0;
    double day = 0;
    TGrade grade = TGrade::Again;
    bool scored = true; // predicted (not a kanji's first answer, not before `from`)
};

struct FitData {
    std::vector<FitAnswer> answers;
    int kanziCount = 0;
};

// Every answer, or those of a share of the kanji chosen by a hash of the
// kanji when there are too many.
FitData compact(const THistoryAnswers& answers, size_t from, size_t maxAnswers)
{
    FitData data;
    QHash<QString, int> ids;
    const size_t keepPer = std::max<size_t>(1, (answers.size() + maxAnswers - 1) / maxAnswers);
    const qint64 origin = answers.empty() ? 0 : answers.front().When;
    data.answers.reserve(std::min(answers.size(), maxAnswers + maxAnswers / 8));
    for (size_t k = 0; k < answers.size(); ++k) {
        const THistoryAnswer& a = answers[k];
        if (keepPer > 1 && qHash(a.Kanzi, 0) % keepPer != 0)
            continue;
        auto id = ids.constFind(a.Kanzi);
        if (id == ids.cend())
            id = ids.insert(a.Kanzi, int(ids.size()));
        data.answers.push_back({*id, double(a.When - origin) / kSecondsPerDay, GradeOf(a), k >= from});
    }
    data.kanziCount = int(ids.size());
    return data;
}

// The summed log-loss of the scored answers, and how many there were.
struct Loss {
    double sum = 0;
    int count = 0;
};

Loss logLoss(const FitData& data, const TMemoryRates& rates)
{
    struct Kanzi {
        TMemoryState state;
        double last = 0;
        bool asked = false;
    };
    std::vector<Kanzi> kanzi(size_t(data.kanziCount));
    Loss loss;
    for (const FitAnswer& a : data.answers) {
        Kanzi& k = kanzi[size_t(a.kanzi)];
        const double days = std::max(0.0, a.day - k.last);
        if (k.asked && a.scored) {
            const double p = std::clamp(ChanceRight(RecallAfter(k.state.Stability, days, rates), rates), kChanceFloor,
                                        1 - kChanceFloor);
            loss.sum -= std::log(a.grade == TGrade::Good ? p : 1 - p);
            ++loss.count;
        }
        k.state = NextMemoryState(k.state, !k.asked, days, a.grade, rates);
        k.last = std::max(k.last, a.day);
        k.asked = true;
    }
    return loss;
}

// The fitted rates, each in a form free of bounds (logarithms of what must
// be positive, log-odds of shares), with the prior's spread in that form.
struct Knob {
    double TMemoryRates::*field = nullptr;
    double* (*element)(TMemoryRates&) = nullptr;
    enum Form { Plain, Log, Share } form = Plain;
    double spread = 1;
};

double& valueOf(const Knob& k, TMemoryRates& r)
{
    return k.field ? r.*k.field : *k.element(r);
}

double toFree(const Knob& k, double v)
{
    switch (k.form) {
    case Knob::Log:
        return std::log(v);
    case Knob::Share:
        return std::log(v / (1 - v));
    case Knob::Plain:
        break;
    }
    return v;
}

double fromFree(const Knob& k, double x)
{
    switch (k.form) {
    case Knob::Log:
        return std::exp(std::clamp(x, -9.0, 9.0));
    case Knob::Share:
        return 1 / (1 + std::exp(-x));
    case Knob::Plain:
        break;
    }
    return x;
}

const std::vector<Knob>& knobs()
{
    static const std::vector<Knob> list{
        {&TMemoryRates::Decay, nullptr, Knob::Log, 1},
        {nullptr, [](TMemoryRates& r) { return &r.FirstStability[0]; }, Knob::Log, 1.5},
        {nullptr, [](TMemoryRates& r) { return &r.FirstStability[1]; }, Knob::Log, 1.5},
        {nullptr, [](TMemoryRates& r) { return &r.FirstStability[2]; }, Knob::Log, 1.5},
        {&TMemoryRates::Growth, nullptr, Knob::Plain, 1.5},
        {&TMemoryRates::Saturation, nullptr, Knob::Plain, 0.5},
        {&TMemoryRates::Spacing, nullptr, Knob::Log, 1},
        {&TMemoryRates::LapseShare, nullptr, Knob::Share, 1.5},
        {&TMemoryRates::HardShare, nullptr, Knob::Share, 1.5},
        {nullptr, [](TMemoryRates& r) { return &r.DifficultyStep[0]; }, Knob::Plain, 1.5},
        {nullptr, [](TMemoryRates& r) { return &r.DifficultyStep[2]; }, Knob::Plain, 1.5},
        {&TMemoryRates::Slip, nullptr, Knob::Share, 1.5},
        {&TMemoryRates::Massed, nullptr, Knob::Plain, 1},
    };
    return list;
}

TMemoryRates ratesAt(const std::vector<double>& x)
{
    TMemoryRates r;
    for (size_t i = 0; i < knobs().size(); ++i)
        valueOf(knobs()[i], r) = fromFree(knobs()[i], x[i]);
    return r;
}

// The log-loss with the prior's penalty: the negative log of the posterior.
class Objective {
public:
    explicit Objective(const FitData& data) : FData(data)
    {
        TMemoryRates fixed;
        for (const Knob& k : knobs())
            FPrior.push_back(toFree(k, valueOf(k, fixed)));
    }

    double operator()(const std::vector<double>& x)
    {
        ++FEvaluations;
        double penalty = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double z = (x[i] - FPrior[i]) / knobs()[i].spread;
            penalty += z * z / 2;
        }
        return logLoss(FData, ratesAt(x)).sum + penalty;
    }

    const std::vector<double>& prior() const { return FPrior; }
    int evaluations() const { return FEvaluations; }

private:
    const FitData& FData;
    std::vector<double> FPrior;
    int FEvaluations = 0;
};

// A pattern search: each coordinate in turn tries a step up and down; a
// step that helps grows, one that does not shrinks, until every step is
// small or the evaluations run out.
std::vector<double> minimise(Objective& f, const std::atomic<bool>* cancel)
{
    std::vector<double> x = f.prior();
    std::vector<double> step(x.size(), 0.5);
    double best = f(x);
    const auto stopped = [&] {
        return (cancel && cancel->load()) || f.evaluations() >= kMaxEvaluations;
    };
    while (!stopped() && *std::max_element(step.begin(), step.end()) > 0.02) {
        for (size_t i = 0; i < x.size() && !stopped(); ++i) {
            bool moved = false;
            for (const double dir : {1.0, -1.0}) {
                std::vector<double> y = x;
                y[i] += dir * step[i];
                const double v = f(y);
                if (v < best) {
                    best = v;
                    x = std::move(y);
                    moved = true;
                    break;
                }
            }
            step[i] *= moved ? 1.5 : 0.5;
        }
    }
    return x;
}

} // namespace

TMemoryFit FitMemoryRates(const THistoryAnswers& answers, const std::atomic<bool>* cancel)
{
    TMemoryFit fit;
    const FitData data = compact(answers, 0, kMaxFitAnswers);
    fit.Reviews = logLoss(data, fit.Rates).count;
    if (fit.Reviews < MinReviewsToFit)
        return fit;
    Objective objective(data);
    const std::vector<double> best = minimise(objective, cancel);
    if (cancel && cancel->load())
        return fit;
    fit.Rates = ratesAt(best);
    fit.Fitted = true;
    return fit;
}

double PredictionLogLoss(const THistoryAnswers& answers, size_t from, const TMemoryRates& rates)
{
    const Loss loss = logLoss(compact(answers, from, std::numeric_limits<size_t>::max()), rates);
    return loss.count > 0 ? loss.sum / loss.count : std::numeric_limits<double>::quiet_NaN();
}
