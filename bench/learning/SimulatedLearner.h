// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/MondaiSet.h"
#include <QHash>
#include <optional>
#include <random>
#include <vector>

// Learners whose memory the scheduler cannot see: the benchmark answers
// questions with them and compares ways of drawing sets by how many answers
// a learner needs. Each family's memory is its own and has nothing in common
// with the scheduler's estimate but the answers it gives.

// What a learner is like, apart from the family's own rates.
struct LearnerTraits {
    double difficultySpread = 1; // how far the kanji differ (1: the family's usual spread)
    double priorKnowledge = 0;   // 0: the family's usual; 1: knows a good deal before studying
};

// One learner: its kanji are the distinct kanji of a level's rows.
class SimulatedLearner {
public:
    SimulatedLearner(const TMondai& rows, std::uint32_t seed);
    virtual ~SimulatedLearner() = default;

    // The chance of a fully right answer to kanji i (in the order of the
    // rows) `days` after the start.
    virtual double Recall(int i, double days) const = 0;
    // The mean of Recall over every kanji of the level.
    double MeanRecall(double days) const;

    // The level's kanji, in the order of the rows: the first row of each.
    int KanziCount() const { return int(m_rows.size()); }
    const TMondaiRow& RowOf(int i) const { return m_rows[size_t(i)]; }

    struct Answer {
        std::optional<int> picked;
        bool nameRight = false;
    };
    // Answers one question (a row of the level) and learns from the answer
    // and from the right one shown after it.
    Answer Ask(const TMondaiRow& row, double days);

protected:
    // How a question of kanji i goes, and what the learner takes from it.
    virtual Answer Respond(int i, const TMondaiRow& row, double days) = 0;

    // A radical picked at random among the row's choices (none when the
    // row has none), and a name right only by chance.
    Answer Guess(const TMondaiRow& row);
    Answer Right(const TMondaiRow& row) const;
    bool Chance(double p);
    static int SeikaiOf(const TMondaiRow& row);

    int BusyuOf(int i) const { return SeikaiOf(m_rows[size_t(i)]); }
    // The other kanji of the level with the same right radical.
    const std::vector<int>& Siblings(int busyu) const;
    // The right radicals of the level, in the order of the rows.
    const std::vector<int>& Radicals() const { return m_radicals; }
    // The radical a learner who confuses pairs takes `busyu` for: the
    // choice most often put beside it (0: none).
    int TwinOf(int busyu) const;

    std::mt19937 m_rng;

private:
    std::vector<TMondaiRow> m_rows; // the first row of each kanji
    QHash<QString, int> m_index;
    QHash<int, std::vector<int>> m_byBusyu;
    std::vector<int> m_radicals;
};

// Power-law forgetting towards a prior, with transfer between kanji of a
// radical (the benchmark's first learner):
// - each kanji has a hidden difficulty d (log-normal around 1) and a prior
//   recall before any study, higher for easier kanji;
// - once studied, recall after t days falls by a power law towards the
//   prior: p = prior + (1 - prior) (1 + t / h)^-decay, with a memory
//   strength h (days);
// - the first study sets h to firstStrength / d; a right answer lets h grow
//   by 1 + growth (1 - p)^0.8 / d (more when the kanji was nearly forgotten);
//   a wrong one sets h back to setback h (never below the first strength);
// - every answer shows the right radical: the other kanji with the same
//   radical gain transfer h (studied) or half a transfer share of what they
//   lack to full recall (not studied yet);
// - a kanji recalled is answered fully right, one not recalled is guessed.
class PowerLawLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.5; // sigma of log d
        double priorMax = 0.4;         // prior recall of a kanji of difficulty 1
        double decay = 0.5;
        double firstStrength = 0.5;    // days
        double growth = 3.0;
        double setback = 0.5;
        double transfer = 0.1;
    };
    static Params ParamsFor(const LearnerTraits& traits);

    PowerLawLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

    // What a study of kanji i `days` after the start is expected to add to
    // the kanji's recall, on average over the `horizon` days that follow
    // (after a right answer and after a wrong one, by their chances). Read
    // off the learner's hidden memory: no scheduler can know it.
    double OwnGain(int i, double days, double horizon) const;
    // What the same study adds to the kanji's recall at the moment `at`.
    double GainAt(int i, double days, double at) const;
    // What the same study adds to the recall of the other kanji of its
    // radical, summed, by the transfer.
    double RadicalGain(int i, double days, double horizon) const;
    // Whether the kanji has been asked.
    bool Studied(int i) const { return m_kanzi[size_t(i)].studied; }

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Kanzi {
        double difficulty = 1;
        double prior = 0;
        bool studied = false;
        double strength = 0;
        double last = 0;
    };
    void Learn(int i, bool right, double p, double days);
    double RecallOf(const Kanzi& k, double days) const;
    double MeanRecallOf(const Kanzi& k, double from, double horizon) const;
    // The kanji after a study at `days`, answered right or not at recall p.
    Kanzi AfterStudy(const Kanzi& k, bool right, double p, double days) const;
    // A kanji of the radical of one just studied, after the transfer.
    Kanzi Helped(const Kanzi& sibling) const;

    Params m_params;
    std::vector<Kanzi> m_kanzi;
};
