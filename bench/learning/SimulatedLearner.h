// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/MondaiSet.h"
#include <QHash>
#include <random>
#include <vector>

// A learner whose memory the scheduler cannot see: the benchmark answers
// questions with it and compares ways of drawing sets by how many answers
// the learner needs. Its model is its own and has nothing in common with
// the scheduler's estimate but the answers it gives.
//
// - Each kanji has a hidden difficulty d (log-normal around 1) and a prior
//   recall before any study, higher for easier kanji.
// - Once studied, recall after t days falls by a power law towards the
//   prior: p = prior + (1 - prior) (1 + t / h)^-decay, with a memory
//   strength h (days).
// - The first study sets h to firstStrength / d. A right answer lets h grow
//   by 1 + growth (1 - p)^0.8 / d (more when the kanji was nearly forgotten);
//   a wrong one sets h back to setback h (never below the first strength).
// - Every answer shows the right radical: the other kanji with the same
//   radical gain transfer h (studied) or half a transfer share of what
//   they lack to full recall (not studied yet).
// - A kanji recalled is answered fully right; one not recalled gets a
//   radical picked at random among the row's choices and a name that is
//   right only by chance.
struct LearnerParams {
    double difficultySpread = 0.5; // sigma of log d
    double priorMax = 0.4;         // prior recall of a kanji of difficulty 1
    double decay = 0.5;
    double firstStrength = 0.5;    // days
    double growth = 3.0;
    double setback = 0.5;
    double transfer = 0.1;
    double nameGuess = 0.1;
};

class SimulatedLearner {
public:
    SimulatedLearner(const TMondai& rows, const LearnerParams& params, std::uint32_t seed);

    // The chance of recalling row i's kanji `days` after the start.
    double Recall(int i, double days) const;
    // The mean recall over every kanji of the level.
    double MeanRecall(double days) const;

    struct Answer {
        std::optional<int> picked;
        bool nameRight = false;
    };
    // Answers one question (a row of the level) and learns from it.
    Answer Ask(const TMondaiRow& row, double days);

private:
    struct Kanzi {
        int busyu = 0;
        double difficulty = 1;
        double prior = 0;
        bool studied = false;
        double strength = 0;
        double last = 0;
    };
    void Learn(int i, bool right, double p, double days);

    LearnerParams m_params;
    std::vector<Kanzi> m_kanzi;
    QHash<QString, int> m_index;
    QHash<int, std::vector<int>> m_byBusyu;
    std::mt19937 m_rng;
};
