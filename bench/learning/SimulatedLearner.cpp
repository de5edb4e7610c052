// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedLearner.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kNameGuess = 0.1; // a name typed without knowing it is right this often
}

SimulatedLearner::SimulatedLearner(const TMondai& rows, std::uint32_t seed) : m_rng(seed)
{
    for (const TMondaiRow& row : rows) {
        if (m_index.contains(row[0]))
            continue;
        m_index.insert(row[0], int(m_rows.size()));
        if (!m_byBusyu.contains(SeikaiOf(row)))
            m_radicals.push_back(SeikaiOf(row));
        m_byBusyu[SeikaiOf(row)].push_back(int(m_rows.size()));
        m_rows.push_back(row);
    }
}

double SimulatedLearner::MeanRecall(double days) const
{
    double sum = 0;
    for (int i = 0; i < KanziCount(); ++i)
        sum += Recall(i, days);
    return sum / double(KanziCount());
}

SimulatedLearner::Answer SimulatedLearner::Ask(const TMondaiRow& row, double days)
{
    const int i = m_index.value(row[0], -1);
    return i < 0 ? Answer{} : Respond(i, row, days);
}

SimulatedLearner::Answer SimulatedLearner::Guess(const TMondaiRow& row)
{
    Answer a;
    std::vector<int> choices;
    for (int c = 1; c <= 4; ++c)
        if (!row[size_t(c)].isEmpty())
            choices.push_back(row[size_t(c)].toInt());
    if (!choices.empty())
        a.picked = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(m_rng)];
    a.nameRight = Chance(kNameGuess);
    return a;
}

SimulatedLearner::Answer SimulatedLearner::Right(const TMondaiRow& row) const
{
    return {SeikaiOf(row), true};
}

bool SimulatedLearner::Chance(double p)
{
    return std::uniform_real_distribution<double>(0, 1)(m_rng) < p;
}

int SimulatedLearner::SeikaiOf(const TMondaiRow& row)
{
    return row[5].toInt();
}

const std::vector<int>& SimulatedLearner::Siblings(int busyu) const
{
    static const std::vector<int> none;
    const auto it = m_byBusyu.constFind(busyu);
    return it == m_byBusyu.cend() ? none : *it;
}

int SimulatedLearner::TwinOf(int busyu) const
{
    QHash<int, int> beside;
    for (int i : Siblings(busyu))
        for (int c = 1; c <= 4; ++c) {
            const int other = RowOf(i)[size_t(c)].toInt();
            if (other != 0 && other != busyu)
                ++beside[other];
        }
    int best = 0, most = 0;
    for (auto it = beside.cbegin(); it != beside.cend(); ++it)
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    return best;
}

// ---- power-law forgetting with transfer ----

PowerLawLearner::Params PowerLawLearner::ParamsFor(const LearnerTraits& traits)
{
    Params p;
    p.difficultySpread *= traits.difficultySpread;
    p.priorMax += 0.3 * traits.priorKnowledge;
    return p;
}

PowerLawLearner::PowerLawLearner(const TMondai& rows, const Params& params, std::uint32_t seed)
    : SimulatedLearner(rows, seed), m_params(params)
{
    std::lognormal_distribution<double> difficulty(0.0, params.difficultySpread);
    for (int i = 0; i < KanziCount(); ++i) {
        Kanzi k;
        k.difficulty = difficulty(m_rng);
        k.prior = std::clamp(params.priorMax / k.difficulty, 0.0, 0.8);
        m_kanzi.push_back(k);
    }
}

double PowerLawLearner::Recall(int i, double days) const
{
    return RecallOf(m_kanzi[size_t(i)], days);
}

double PowerLawLearner::RecallOf(const Kanzi& k, double days) const
{
    if (!k.studied)
        return k.prior;
    const double t = std::max(0.0, days - k.last);
    return k.prior + (1 - k.prior) * std::pow(1 + t / k.strength, -m_params.decay);
}

SimulatedLearner::Answer PowerLawLearner::Respond(int i, const TMondaiRow& row, double days)
{
    const double p = Recall(i, days);
    const bool right = Chance(p);
    const Answer a = right ? Right(row) : Guess(row);
    Learn(i, right, p, days);
    return a;
}

PowerLawLearner::Kanzi PowerLawLearner::AfterStudy(const Kanzi& before, bool right, double p, double days) const
{
    Kanzi k = before;
    const double first = m_params.firstStrength / k.difficulty;
    if (!k.studied) {
        k.studied = true;
        k.strength = first;
    }
    if (right)
        k.strength *= 1 + m_params.growth * std::pow(1 - p, 0.8) / k.difficulty;
    else
        k.strength = std::max(first, k.strength * m_params.setback);
    k.last = days;
    return k;
}

void PowerLawLearner::Learn(int i, bool right, double p, double days)
{
    m_kanzi[size_t(i)] = AfterStudy(m_kanzi[size_t(i)], right, p, days);
    for (int j : Siblings(BusyuOf(i)))
        if (j != i)
            m_kanzi[size_t(j)] = Helped(m_kanzi[size_t(j)]);
}

PowerLawLearner::Kanzi PowerLawLearner::Helped(const Kanzi& sibling) const
{
    Kanzi k = sibling;
    if (k.studied)
        k.strength *= 1 + m_params.transfer;
    else
        k.prior += m_params.transfer / 2 * (1 - k.prior);
    return k;
}

double PowerLawLearner::MeanRecallOf(const Kanzi& k, double from, double horizon) const
{
    constexpr int steps = 16;
    double sum = 0;
    for (int s = 0; s < steps; ++s)
        sum += RecallOf(k, from + horizon * (s + 0.5) / steps);
    return sum / steps;
}

double PowerLawLearner::OwnGain(int i, double days, double horizon) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    const double p = Recall(i, days);
    return p * MeanRecallOf(AfterStudy(k, true, p, days), days, horizon)
        + (1 - p) * MeanRecallOf(AfterStudy(k, false, p, days), days, horizon) - MeanRecallOf(k, days, horizon);
}

double PowerLawLearner::GainAt(int i, double days, double at) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    const double p = Recall(i, days);
    return p * RecallOf(AfterStudy(k, true, p, days), at) + (1 - p) * RecallOf(AfterStudy(k, false, p, days), at)
        - RecallOf(k, at);
}

double PowerLawLearner::RadicalGain(int i, double days, double horizon) const
{
    double gain = 0;
    for (int j : Siblings(BusyuOf(i))) {
        if (j == i)
            continue;
        const Kanzi& sibling = m_kanzi[size_t(j)];
        gain += MeanRecallOf(Helped(sibling), days, horizon) - MeanRecallOf(sibling, days, horizon);
    }
    return gain;
}
