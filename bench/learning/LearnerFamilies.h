// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "SimulatedLearner.h"
#include <memory>

// Three more families of simulated learners, each unlike the scheduler's
// stability-and-difficulty model and unlike each other.

// Exponential forgetting with half-lives set by counts, after half-life
// regression: p = 2^(-t / h), h = 2^(base + seen sqrt(1 + n) + right
// sqrt(1 + r) - d + radical ln(1 + b)) days, where n counts the kanji's
// answers (each shows the right one), r its right answers, d is the kanji's
// hidden difficulty and b counts the answers to any kanji of its radical
// (what is learnt of a radical carries over to its kanji). When the answers
// come does not matter, only how many there were. A kanji never asked is
// known with a prior chance that also grows with b.
class HalfLifeLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.8; // sigma of d (log2 days)
        double base = -1.0;
        double seen = 0.8;
        double right = 1.0;
        double radical = 0.35;
        double prior = 0.1;
        double priorPerRadical = 0.04; // prior gained per answer to the radical
    };
    static Params ParamsFor(const LearnerTraits& traits);
    HalfLifeLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Kanzi {
        double difficulty = 0;
        double prior = 0;
        int seen = 0;
        int right = 0;
        double last = -1; // never asked
    };
    double HalfLife(int i) const;

    Params m_params;
    std::vector<Kanzi> m_kanzi;
    QHash<int, int> m_busyuAnswers;
};

// Activation-based memory (ACT-R): every study of a kanji leaves a trace
// that decays as a power of its age, m = ln sum (t - t_j)^-d_j, and the
// chance of recall is 1 / (1 + e^((tau - m) / s)). A trace laid down while
// the kanji is still active decays faster, d_j = c e^m(t_j) + alpha (the
// spacing effect: massed study is soon lost), alpha being the kanji's own
// difficulty. Prior knowledge is a trace from long ago.
class ActivationLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.06; // sigma of alpha
        double alpha = 0.2;
        double c = 0.25;
        double tau = -1.0;
        double s = 0.3;
        double knownShare = 0.1;       // kanji studied before, with a trace 100 days old
        double guessShare = 0.05;      // chance of a right answer to a kanji never studied
    };
    static Params ParamsFor(const LearnerTraits& traits);
    ActivationLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Trace {
        double at;
        double decay;
    };
    struct Kanzi {
        double alpha = 0;
        std::vector<Trace> traces;
    };
    double Activation(int i, double days) const;

    Params m_params;
    std::vector<Kanzi> m_kanzi;
};

// A learner who mixes up particular pairs of radicals and learns radical
// names apart from the kanji:
// - which radical a kanji has is remembered with exponential forgetting,
//   p = e^(-t / S); a right answer multiplies S by growth / d, a wrong one
//   (after which the right radical is shown) by a little (blind to spacing);
// - for some radicals the learner has a twin it takes them for: when the
//   twin is among a question's choices, a recalled kanji is still answered
//   with the twin at the pair's confusion, which halves each time the pair
//   is shown apart and creeps back with time;
// - each radical's name is a memory of its own, shared by its kanji,
//   strengthened by every answer that shows it.
// The chance of a fully right answer needs the radical and its name.
class ConfusionLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.5; // sigma of log d
        double firstStability = 2;    // days
        double growth = 2.6;
        double shownGrowth = 1.3;      // after a wrong answer
        double twinShare = 0.3;        // radicals with a twin
        double confusion = 0.7;        // at the start, of a twin among the choices
        double confusionReturn = 150;  // days for confusion to creep back half way
        double nameFirst = 2;          // days
        double nameGrowth = 1.8;
        double prior = 0.1;            // chance a kanji is known before study
    };
    static Params ParamsFor(const LearnerTraits& traits);
    ConfusionLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Kanzi {
        double difficulty = 1;
        bool studied = false;
        double stability = 0;
        double last = 0;
    };
    struct Busyu {
        int twin = 0;           // 0: none
        double confusion = 0;   // at `shownApart`
        double shownApart = 0;
        bool nameStudied = false;
        double nameStability = 0;
        double nameLast = 0;
    };
    double KanziRecall(int i, double days) const;
    double Confusion(int busyu, double days) const;
    double NameRecall(int busyu, double days) const;
    bool TwinAmongChoices(const TMondaiRow& row, int twin) const;

    Params m_params;
    std::vector<Kanzi> m_kanzi;
    QHash<int, Busyu> m_busyu;
};

// The families by name, for the benchmark's table.
// The last three are those of SpacingLearners.h.
enum class Family { PowerLaw, HalfLife, Activation, Confusion, LagWeighed, SpacedContrast, RightCount };
// Every family, in the benchmark's order.
const std::vector<Family>& Families();
const char* FamilyName(Family family);
std::unique_ptr<SimulatedLearner> MakeLearner(Family family, const LearnerTraits& traits, const TMondai& rows,
                                              std::uint32_t seed);
