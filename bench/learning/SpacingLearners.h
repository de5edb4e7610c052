// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "SimulatedLearner.h"

// Three families of simulated learners in which looks minutes apart give
// little and speed forgetting: the spacing effect at short lags. Each is
// unlike the scheduler's model, unlike the other families and unlike each
// other. Their rates were set before any change to the scheduler was
// measured with them and are not changed to make a cell pass.

// Every lag between looks weighed, after the Predictive Performance
// Equation (Walsh, Gluck, Gunzelmann, Jastrzembski and Krusmark,
// "Evaluating the theoretic adequacy and applied potential of computational
// models of the spacing effect", Cognitive Science 42, supplement 3 (2018)
// 644-691):
// - the memory of a kanji looked at n times is M = n^c T^-d, where T is the
//   time since the looks, each look's age weighed by age^-x (the recent
//   looks count most), and the chance of a fully right answer is
//   1 / (1 + e^((tau - M) / s)), tau being the kanji's own difficulty;
// - the decay d = b + m mean_j 1 / ln(lag_j + e) over every lag between
//   two looks: looks minutes apart (lag near 0) give the largest decay, and
//   they keep weighing in it for good, so that massed looks speed
//   forgetting for as long as the kanji is studied;
// - every answer is a look (the right one is shown after it), right or
//   wrong; a kanji not recalled is guessed;
// - kanji known before studying have four looks spread over the last
//   three months.
class LagWeighedLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.1; // sigma of tau
        double c = 0.4;
        double x = 1.5;
        double b = 0;
        double m = 0.5;
        double tau = 0.8;
        double s = 0.12;
        double knownShare = 0.15;
    };
    static Params ParamsFor(const LearnerTraits& traits);
    LagWeighedLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Kanzi {
        double tau = 0;
        std::vector<double> looks; // days, oldest first
        double lagSum = 0;         // sum of 1 / ln(lag + e) over the lags between looks
    };
    void Look(Kanzi& k, double days) const;

    Params m_params;
    std::vector<Kanzi> m_kanzi;
};

// A learner who takes some radicals for a twin and learns them apart only
// from contrasts spaced in time (after Kang and Pashler, "Learning painting
// styles: spacing is advantageous when it promotes discriminative
// contrast", Applied Cognitive Psychology 26 (2012) 97-103, and Birnbaum,
// Kornell, Bjork and Bjork, "Why interleaving enhances inductive learning:
// the roles of discrimination and retrieval", Memory & Cognition 41 (2013)
// 392-402), with a memory whose growth rises with the lag between looks
// (Cepeda, Vul, Rohrer, Wixted and Pashler, "Spacing effects in learning: a
// temporal ridgeline of optimal retention", Psychological Science 19 (2008)
// 1095-1102):
// - which radical a kanji has is remembered with exponential forgetting,
//   p = e^(-t / S); a look `lag` days after the one before multiplies S by
//   massed + (1 + growth / d - massed) (1 - e^(-lag / spacingDays)) after a
//   right answer, by the same with shownGrowth in place of growth / d after
//   a wrong one (the right radical is shown), never letting S fall below
//   the first stability: a look minutes after the last one shrinks S;
// - for some radicals the learner has a twin it takes them for, as the
//   radical-pair learner has, and a question that shows both apart lowers
//   the pair's confusion by a share that grows with the time since the pair
//   was last shown apart (none at once, contrastShare after a day or more);
// - each radical's name is a memory of its own, shared by its kanji, that
//   grows the same way with the lag.
// The chance of a fully right answer needs the radical and its name.
class SpacedContrastLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.5; // sigma of log d
        double firstStability = 1.5;   // days
        double growth = 2.5;
        double shownGrowth = 0.6;
        double massed = 0.8;           // what a look at lag 0 does to S
        double spacingDays = 1;
        double twinShare = 0.3;
        double confusion = 0.7;
        double contrastShare = 0.5;    // of the confusion lost to a spaced contrast
        double nameFirst = 2;          // days
        double nameGrowth = 1.5;
        double prior = 0.1;            // chance a kanji is known before study
    };
    static Params ParamsFor(const LearnerTraits& traits);
    SpacedContrastLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Memory {
        bool studied = false;
        double stability = 0;
        double last = 0;
    };
    struct Busyu {
        int twin = 0; // 0: none
        double confusion = 0;
        double shownApart = -1e9;
        Memory name;
    };
    double RecallOf(const Memory& m, double days) const;
    // S after a look `days` after the start that multiplies it by up to `full`.
    void Look(Memory& m, double days, double full, double first) const;
    bool TwinAmongChoices(const TMondaiRow& row, int twin) const;

    Params m_params;
    std::vector<double> m_difficulty;
    std::vector<Memory> m_kanzi;
    QHash<int, Busyu> m_busyu;
};

// Recall that rests on how often a kanji was answered right, after
// Performance Factors Analysis (Pavlik, Cen and Koedinger, "Performance
// factors analysis - a new alternative to knowledge tracing", Artificial
// Intelligence in Education (2009) 531-538):
// - logit p = beta + gamma r + rho w - phi (1 + kappa k) ln(1 + t), where
//   beta is the kanji's own ease, r its right answers, w its wrong ones
//   (each shows the right radical), t the days since its last look and k
//   the looks it had minutes after the one before;
// - a right answer counts in r only by 1 - e^(-lag / countDays), so an
//   answer minutes after the last look counts little, and each such look
//   adds to k, which speeds forgetting;
// - when the answers come matters little otherwise.
class RightCountLearner : public SimulatedLearner {
public:
    struct Params {
        double difficultySpread = 0.8; // sigma of beta
        double beta = -2.0;
        double gamma = 0.6;
        double rho = 0.1;
        double phi = 0.25;
        double kappa = 0.5;
        double countDays = 2.0 / 24;   // two hours
        double massedDays = 1.0 / 24;  // a look sooner than this after the last is massed
        double knownShare = 0.1;       // kanji with three right answers before studying
    };
    static Params ParamsFor(const LearnerTraits& traits);
    RightCountLearner(const TMondai& rows, const Params& params, std::uint32_t seed);
    double Recall(int i, double days) const override;

protected:
    Answer Respond(int i, const TMondaiRow& row, double days) override;

private:
    struct Kanzi {
        double beta = 0;
        double right = 0;
        int wrong = 0;
        int massed = 0;
        bool looked = false;
        double last = 0;
    };

    Params m_params;
    std::vector<Kanzi> m_kanzi;
};
