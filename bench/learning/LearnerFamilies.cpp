// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnerFamilies.h"
#include "SpacingLearners.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kMinAge = 1.0 / (24 * 60); // a minute, in days
}

// ---- half-life regression ----

HalfLifeLearner::Params HalfLifeLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.prior += 0.4 * traits.priorKnowledge;
    return p;
}

HalfLifeLearner::HalfLifeLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::normal_distribution<double> difficulty(0.0, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.difficulty = difficulty(m_rng);
        k.prior = params.prior;
        m_kanzi.push_back(k);
    }
}

double HalfLifeLearner::HalfLife(int i) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    const double b = m_busyuAnswers.value(BusyuOf(i));
    return std::exp2(m_params.base + m_params.seen * std::sqrt(1.0 + k.seen)
                     + m_params.right * std::sqrt(1.0 + k.right) - k.difficulty
                     + m_params.radical * std::log1p(b));
}

double HalfLifeLearner::Recall(int i, double days) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    if (k.last < 0) {
        const double b = m_busyuAnswers.value(BusyuOf(i));
        return 1 - (1 - k.prior) * std::pow(1 - m_params.priorPerRadical, b);
    }
    return std::exp2(-std::max(0.0, days - k.last) / HalfLife(i));
}

SimulatedLearner::Answer HalfLifeLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const bool right = Chance(Recall(i, days));
    Kanzi& k = m_kanzi[size_t(i)];
    ++k.seen;
    k.right += right;
    k.last = days;
    ++m_busyuAnswers[BusyuOf(i)];
    return right ? Right(row) : Guess(row);
}

// ---- activation ----

ActivationLearner::Params ActivationLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.knownShare += 0.5 * traits.priorKnowledge;
    return p;
}

ActivationLearner::ActivationLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::normal_distribution<double> alpha(params.alpha, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.alpha = std::max(0.05, alpha(m_rng));
        if (Chance(params.knownShare))
            k.traces.push_back({-100, k.alpha});
        m_kanzi.push_back(k);
    }
}

double ActivationLearner::Activation(int i, double days) const
{
    double sum = 0;
    for (const Trace& t : m_kanzi[size_t(i)].traces)
        sum += std::pow(std::max(kMinAge, days - t.at), -t.decay);
    return sum > 0 ? std::log(sum) : -std::numeric_limits<double>::infinity();
}

double ActivationLearner::Recall(int i, double days) const
{
    if (m_kanzi[size_t(i)].traces.empty())
        return 0;
    return 1 / (1 + std::exp((m_params.tau - Activation(i, days)) / m_params.s));
}

SimulatedLearner::Answer ActivationLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const bool right = Chance(Recall(i, days));
    Kanzi& k = m_kanzi[size_t(i)];
    const double m = Activation(i, days);
    k.traces.push_back({days, m_params.c * std::exp(std::min(m, 5.0)) + k.alpha});
    return right ? Right(row) : Guess(row);
}

// ---- radical-pair confusions ----

ConfusionLearner::Params ConfusionLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.prior += 0.4 * traits.priorKnowledge;
    return p;
}

ConfusionLearner::ConfusionLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::lognormal_distribution<double> difficulty(0.0, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.difficulty = difficulty(m_rng);
        m_kanzi.push_back(k);
    }
    for (int b : Radicals()) {
        Busyu& busyu = m_busyu[b];
        if (!Chance(params.twinShare))
            continue;
        busyu.twin = TwinOf(b);
        busyu.confusion = params.confusion;
    }
}

double ConfusionLearner::KanziRecall(int i, double days) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    if (!k.studied)
        return m_params.prior;
    return std::exp(-std::max(0.0, days - k.last) / k.stability);
}

// Confusion creeps back towards its start, half way in confusionReturn days.
double ConfusionLearner::Confusion(int busyu, double days) const
{
    const Busyu& b = m_busyu[busyu];
    if (b.twin == 0)
        return 0;
    const double back = 1 - std::exp2(-std::max(0.0, days - b.shownApart) / m_params.confusionReturn);
    return b.confusion + (m_params.confusion - b.confusion) * back;
}

double ConfusionLearner::NameRecall(int busyu, double days) const
{
    const Busyu& b = m_busyu[busyu];
    if (!b.nameStudied)
        return m_params.prior;
    return std::exp(-std::max(0.0, days - b.nameLast) / b.nameStability);
}

bool ConfusionLearner::TwinAmongChoices(const TMondaiRow& row, int twin) const
{
    for (int c = 1; c <= 4; ++c)
        if (twin != 0 && row[size_t(c)].toInt() == twin)
            return true;
    return false;
}

double ConfusionLearner::Recall(int i, double days) const
{
    const int busyu = BusyuOf(i);
    const bool twin = TwinAmongChoices(RowOf(i), m_busyu[busyu].twin);
    return KanziRecall(i, days) * (twin ? 1 - Confusion(busyu, days) : 1) * NameRecall(busyu, days);
}

SimulatedLearner::Answer ConfusionLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const int seikai = BusyuOf(i);
    Busyu& b = m_busyu[seikai];
    const bool twin = TwinAmongChoices(row, b.twin);
    const double confusion = Confusion(seikai, days);
    Answer a = Guess(row);
    if (Chance(KanziRecall(i, days)))
        a.picked = twin && Chance(confusion) ? b.twin : seikai;
    else if (twin && Chance(0.5))
        a.picked = b.twin;
    const bool busyuRight = a.picked && *a.picked == seikai;
    a.nameRight = busyuRight && Chance(NameRecall(seikai, days));

    Kanzi& k = m_kanzi[size_t(i)];
    const double first = m_params.firstStability / k.difficulty;
    if (!k.studied)
        k.stability = first;
    else
        k.stability *= busyuRight ? std::max(1.3, m_params.growth / k.difficulty) : m_params.shownGrowth;
    k.studied = true;
    k.last = days;
    if (twin) {
        b.confusion = confusion * (busyuRight ? 0.8 : 0.5);
        b.shownApart = days;
    }
    if (!b.nameStudied)
        b.nameStability = m_params.nameFirst;
    else
        b.nameStability *= a.nameRight ? m_params.nameGrowth : m_params.shownGrowth;
    b.nameStudied = true;
    b.nameLast = days;
    return a;
}

// ---- the families ----

const char* FamilyName(Family family)
{
    switch (family) {
    case Family::PowerLaw:
        return "power law + transfer";
    case Family::HalfLife:
        return "half-life regression";
    case Family::Activation:
        return "ACT-R activation";
    case Family::Confusion:
        return "radical-pair confusion";
    case Family::LagWeighed:
        return "every lag weighed (PPE)";
    case Family::SpacedContrast:
        return "pairs told apart by spaced contrast";
    case Family::RightCount:
        return "counts of right answers";
    }
    return "?";
}

const std::vector<Family>& Families()
{
    static const std::vector<Family> list{Family::PowerLaw,   Family::HalfLife,       Family::Activation,
                                          Family::Confusion,  Family::LagWeighed,     Family::SpacedContrast,
                                          Family::RightCount};
    return list;
}

std::unique_ptr<SimulatedLearner> MakeLearner(Family family, const LearnerTraits& traits, const TMondai& rows,
                                              std::uint32_t seed)
{
    switch (family) {
    case Family::PowerLaw:
        return std::make_unique<PowerLawLearner>(rows, PowerLawLearner::ParamsFor(traits), seed);
    case Family::HalfLife:
        return std::make_unique<HalfLifeLearner>(rows, HalfLifeLearner::ParamsFor(traits), seed);
    case Family::Activation:
        return std::make_unique<ActivationLearner>(rows, ActivationLearner::ParamsFor(traits), seed);
    case Family::Confusion:
        return std::make_unique<ConfusionLearner>(rows, ConfusionLearner::ParamsFor(traits), seed);
    case Family::LagWeighed:
        return std::make_unique<LagWeighedLearner>(rows, LagWeighedLearner::ParamsFor(traits), seed);
    case Family::SpacedContrast:
        return std::make_unique<SpacedContrastLearner>(rows, SpacedContrastLearner::ParamsFor(traits), seed);
    case Family::RightCount:
        return std::make_unique<RightCountLearner>(rows, RightCountLearner::ParamsFor(traits), seed);
    }
    return nullptr;
}
