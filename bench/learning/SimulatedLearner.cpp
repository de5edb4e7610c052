// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedLearner.h"
#include <algorithm>
#include <cmath>

SimulatedLearner::SimulatedLearner(const TMondai& rows, const LearnerParams& params, std::uint32_t seed)
    : m_params(params), m_rng(seed)
{
    std::lognormal_distribution<double> difficulty(0.0, params.difficultySpread);
    for (const TMondaiRow& row : rows) {
        if (m_index.contains(row[0]))
            continue;
        Kanzi k;
        k.busyu = row[5].toInt();
        k.difficulty = difficulty(m_rng);
        k.prior = std::clamp(params.priorMax / k.difficulty, 0.0, 0.8);
        m_index.insert(row[0], int(m_kanzi.size()));
        m_byBusyu[k.busyu].push_back(int(m_kanzi.size()));
        m_kanzi.push_back(k);
    }
}

double SimulatedLearner::Recall(int i, double days) const
{
    const Kanzi& k = m_kanzi[size_t(i)];
    if (!k.studied)
        return k.prior;
    const double t = std::max(0.0, days - k.last);
    return k.prior + (1 - k.prior) * std::pow(1 + t / k.strength, -m_params.decay);
}

double SimulatedLearner::MeanRecall(double days) const
{
    double sum = 0;
    for (int i = 0; i < int(m_kanzi.size()); ++i)
        sum += Recall(i, days);
    return sum / double(m_kanzi.size());
}

SimulatedLearner::Answer SimulatedLearner::Ask(const TMondaiRow& row, double days)
{
    const int i = m_index.value(row[0], -1);
    Answer a;
    if (i < 0)
        return a;
    const double p = Recall(i, days);
    const bool right = std::uniform_real_distribution<double>(0, 1)(m_rng) < p;
    if (right) {
        a.picked = row[5].toInt();
        a.nameRight = true;
    } else {
        std::vector<int> choices;
        for (int c = 1; c <= 4; ++c)
            if (!row[size_t(c)].isEmpty())
                choices.push_back(row[size_t(c)].toInt());
        if (!choices.empty())
            a.picked = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(m_rng)];
        a.nameRight = std::uniform_real_distribution<double>(0, 1)(m_rng) < m_params.nameGuess;
    }
    Learn(i, right, p, days);
    return a;
}

void SimulatedLearner::Learn(int i, bool right, double p, double days)
{
    Kanzi& k = m_kanzi[size_t(i)];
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
    for (int j : m_byBusyu.value(k.busyu)) {
        if (j == i)
            continue;
        Kanzi& sibling = m_kanzi[size_t(j)];
        if (sibling.studied)
            sibling.strength *= 1 + m_params.transfer;
        else
            sibling.prior += m_params.transfer / 2 * (1 - sibling.prior);
    }
}
