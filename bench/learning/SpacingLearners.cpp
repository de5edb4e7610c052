// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpacingLearners.h"
#include <algorithm>
#include <cmath>

namespace {

// Floor for a look's age. A recall asked at the very moment of a look would otherwise raise 0 to a
// negative power, and the weighted mean would become infinity over infinity.
constexpr double kMinAge = 1.0 / (24 * 60); // a minute, in days
const double kE = std::exp(1.0);

// The share of what a look gives that has built up `lag` days after the
// look before, at the time scale `days`.
double Spaced(double lag, double days)
{
    // A lag equal to the time scale gives 1 - 1/e, about 0.63. A negative lag counts as 0.
    return 1 - std::exp(-std::max(0.0, lag) / days);
}

} // namespace

// ---- every lag weighed ----

LagWeighedLearner::Params LagWeighedLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    // Full prior knowledge raises the share of known kanji from 0.15 to 0.60.
    p.knownShare += 0.45 * traits.priorKnowledge;
    return p;
}

LagWeighedLearner::LagWeighedLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::normal_distribution<double> tau(params.tau, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.tau = tau(m_rng);
        // The looks must go in oldest first, since Look measures each lag from the last one
        // stored: here 30, 20 and 15 days.
        if (Chance(params.knownShare))
            for (const double before : {-90.0, -60.0, -40.0, -25.0})
                Look(k, before);
        m_kanzi.push_back(k);
    }
}

void LagWeighedLearner::Look(Kanzi& k, double days) const
{
    // The first look has no lag, so n looks add n - 1 terms. Adding e keeps the logarithm at 1 or
    // more: a lag of 0 adds 1, one of 30 days about 0.29.
    if (!k.looks.empty())
        k.lagSum += 1 / std::log(std::max(0.0, days - k.looks.back()) + kE);
    k.looks.push_back(days);
}

double LagWeighedLearner::Recall(int i, double days) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    // Without looks the weights below would sum to 0 and be divided by.
    if (k.looks.empty())
        return 0;
    double weights = 0, weighedAge = 0;
    for (const double at : k.looks) {
        const double age = std::max(kMinAge, days - at);
        const double w = std::pow(age, -m_params.x);
        weights += w;
        weighedAge += w * age;
    }
    const double n = double(k.looks.size());
    // A single look has no lag to average and takes 1, the value of a lag of 0.
    const double decay = m_params.b + m_params.m * (n > 1 ? k.lagSum / (n - 1) : 1.0);
    // The weighted mean age leans to recent looks: ages 1 and 4 days weigh 1 and 0.125, giving
    // 1.33 days instead of 2.5.
    const double memory = std::pow(n, m_params.c) * std::pow(weighedAge / weights, -decay);
    return 1 / (1 + std::exp((k.tau - memory) / m_params.s));
}

SimulatedLearner::Answer LagWeighedLearner::Respond(int i, const TMondaiRow& row, double days)
{
    // Recall is read before the look is stored, or the answer would profit from its own look.
    const bool right = Chance(Recall(i, days));
    Look(m_kanzi[size_t(i)], days);
    return right ? Right(row) : Guess(row);
}

// ---- radical pairs learnt apart by spaced contrasts ----

SpacedContrastLearner::Params SpacedContrastLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.prior += 0.4 * traits.priorKnowledge;
    return p;
}

SpacedContrastLearner::SpacedContrastLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    // Log-normal values are positive, so the divisions by difficulty in Respond hold.
    std::lognormal_distribution<double> difficulty(0.0, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        m_difficulty.push_back(difficulty(m_rng));
        m_kanzi.push_back({});
    }
    for (int b : Radicals()) {
        Busyu& busyu = m_busyu[b];
        if (Chance(params.twinShare)) {
            busyu.twin = TwinOf(b);
            busyu.confusion = params.confusion;
        }
    }
}

double SpacedContrastLearner::RecallOf(const Memory& m, double days) const
{
    if (!m.studied)
        return m_params.prior;
    return std::exp(-std::max(0.0, days - m.last) / m.stability);
}

void SpacedContrastLearner::Look(Memory& m, double days, double full, double first) const
{
    // The first look sets the stability to `first` whether the answer was right or wrong; `full`
    // counts only from the second.
    if (!m.studied) {
        m = {true, first, days};
        return;
    }
    // With full = 3.5, a lag of 0 multiplies by 0.8 and a lag of one day by about 2.51.
    const double factor = m_params.massed + (full - m_params.massed) * Spaced(days - m.last, m_params.spacingDays);
    m.stability = std::max(first, m.stability * factor);
    m.last = days;
}

bool SpacedContrastLearner::TwinAmongChoices(const TMondaiRow& row, int twin) const
{
    for (int c = 1; c <= 4; ++c)
        if (twin != 0 && row[size_t(c)].toInt() == twin)
            return true;
    return false;
}

double SpacedContrastLearner::Recall(int i, double days) const
{
    // On a const QHash, [] returns a copy, which the reference keeps alive, and inserts nothing.
    const Busyu& b = m_busyu[BusyuOf(i)];
    const bool twin = TwinAmongChoices(RowOf(i), b.twin);
    // Lucky guesses are left out, and the twin is looked for in the kanji's first row, whereas
    // Respond looks in the row asked.
    return RecallOf(m_kanzi[size_t(i)], days) * (twin ? 1 - b.confusion : 1) * RecallOf(b.name, days);
}

SimulatedLearner::Answer SpacedContrastLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const int seikai = BusyuOf(i);
    Busyu& b = m_busyu[seikai];
    const bool twin = TwinAmongChoices(row, b.twin);
    // The guess stands only if neither branch below replaces its radical; its name result is
    // always overwritten.
    Answer a = Guess(row);
    if (Chance(RecallOf(m_kanzi[size_t(i)], days)))
        a.picked = twin && Chance(b.confusion) ? b.twin : seikai;
    else if (twin && Chance(0.5))
        a.picked = b.twin;
    // A lucky guess counts as right here, so it also earns the larger growth below.
    const bool busyuRight = a.picked && *a.picked == seikai;
    a.nameRight = busyuRight && Chance(RecallOf(b.name, days));

    const double d = m_difficulty[size_t(i)];
    Look(m_kanzi[size_t(i)], days, busyuRight ? 1 + m_params.growth / d : 1 + m_params.shownGrowth,
         m_params.firstStability / d);
    if (twin) {
        // The initial shownApart lies so far back that the first contrast takes the whole share:
        // 0.7 falls to 0.35. A repeat at the same moment changes nothing.
        b.confusion *= 1 - m_params.contrastShare * Spaced(days - b.shownApart, m_params.spacingDays);
        b.shownApart = days;
    }
    Look(b.name, days, a.nameRight ? 1 + m_params.nameGrowth : 1 + m_params.shownGrowth, m_params.nameFirst);
    return a;
}

// ---- counts of right answers ----

RightCountLearner::Params RightCountLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.knownShare += 0.5 * traits.priorKnowledge;
    return p;
}

RightCountLearner::RightCountLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::normal_distribution<double> beta(params.beta, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.beta = beta(m_rng);
        if (Chance(params.knownShare)) {
            k.right = 3;
            k.looked = true;
            k.last = -30;
        }
        m_kanzi.push_back(k);
    }
}

double RightCountLearner::Recall(int i, double days) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    // A kanji never looked at has nothing to forget and stays at its own ease plus its counts.
    const double forgetting = k.looked
        ? m_params.phi * (1 + m_params.kappa * k.massed) * std::log1p(std::max(0.0, days - k.last))
        : 0;
    const double logit = k.beta + m_params.gamma * k.right + m_params.rho * k.wrong - forgetting;
    return 1 / (1 + std::exp(-logit));
}

SimulatedLearner::Answer RightCountLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const bool right = Chance(Recall(i, days));
    Kanzi& k = m_kanzi[size_t(i)];
    // A first look gets a huge lag, so a right answer counts fully and the look isn't massed.
    const double lag = k.looked ? days - k.last : 1e9;
    if (right)
        k.right += Spaced(lag, m_params.countDays);
    else
        ++k.wrong;
    // Adds 1 or 0. A right answer ten minutes after the last look adds 1 here but only about 0.08
    // to the right count.
    k.massed += lag < m_params.massedDays;
    k.looked = true;
    k.last = days;
    return right ? Right(row) : Guess(row);
}
