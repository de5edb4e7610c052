// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnerRun.h"
#include "settings/Settings.h"
#include <QStringList>

namespace {

constexpr qint64 kBetweenSets = 6 * 60; // sets of the same evening, one after the other
constexpr qint64 kBetweenAnswers = 30;

THistoryAnswer Answered(const TMondaiRow& row, qint64 when, const SimulatedLearner::Answer& a)
{
    THistoryAnswer answer;
    answer.When = when;
    answer.Level = QStringLiteral("6");
    answer.Kanzi = row[0];
    answer.Seikai = row[5].toInt();
    answer.Picked = a.picked;
    answer.NameRight = a.nameRight;
    return answer;
}

} // namespace

const std::vector<Condition>& Conditions()
{
    static const std::vector<Condition> list{
        {"one set a day", 1, false, {}},
        {"three sets an evening", 3, false, {}},
        {"weekends off", 1, true, {}},
        {"kanji differ widely", 1, false, {1.8, 0}},
        {"much known before", 1, false, {1, 1}},
    };
    return list;
}

LearnerRun Simulate(const TMondai& rows, Family family, const Condition& condition, std::uint32_t seed,
                    const DrawSet& draw, int days)
{
    const std::unique_ptr<SimulatedLearner> learner = MakeLearner(family, condition.traits, rows, seed);
    MondaiRandom rng;
    rng.seed(seed);
    LearnerRun run;
    int heldSince = -1;
    std::vector<int> answersAtDay;
    for (int day = 0; day < (days > 0 ? days : BenchMaxDays); ++day) {
        answersAtDay.push_back(int(run.history.size()));
        if (days == 0) {
            if (learner->MeanRecall(day) < BenchTargetRecall)
                heldSince = -1;
            else if (heldSince < 0)
                heldSince = day;
            if (heldSince >= 0 && day - heldSince >= BenchStaysDays) {
                run.answers = answersAtDay[size_t(heldSince)];
                return run;
            }
        }
        if (condition.weekendsOff && day % 7 >= 5)
            continue;
        for (int s = 0; s < condition.setsPerDay; ++s) {
            const qint64 setStart = BenchFirstSet + day * BenchDay + s * kBetweenSets;
            const TMondai set = draw(*learner, run.history, setStart, rng);
            for (size_t q = 0; q < set.size(); ++q) {
                const qint64 when = setStart + qint64(q) * kBetweenAnswers;
                run.history.push_back(
                    Answered(set[q], when, learner->Ask(set[q], double(when - BenchFirstSet) / BenchDay)));
            }
        }
    }
    return run;
}

double AnswersOf(const LearnerRun& run)
{
    return run.answers < 0 ? double(BenchMaxDays) * BenchSetSize : double(run.answers);
}

DrawSet RandomSets(const QString& text)
{
    TSettings settings;
    settings.MondaiKazu = BenchSetSize;
    settings.RandomMondai = true;
    return [text, settings](const SimulatedLearner&, const THistoryAnswers&, qint64, MondaiRandom& rng) mutable {
        TMondai set;
        MakeMondaiSet(set, text, settings, rng);
        return set;
    };
}

DrawSet WeakFirstSets(TWeakFirstSession& session, const TMondai& rows)
{
    return [&session, &rows](const SimulatedLearner&, const THistoryAnswers& history, qint64 now, MondaiRandom& rng) {
        return session.Draw(rows, history, BenchSetSize, now, rng).Set;
    };
}

QString LevelText(const TMondai& rows)
{
    QString text;
    for (const TMondaiRow& r : rows)
        text += QStringList(r.begin(), r.end()).join(u',') + QStringLiteral("\r\n");
    return text;
}
