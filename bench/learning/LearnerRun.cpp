// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnerRun.h"
#include "settings/Settings.h"
#include <QStringList>
#include <ctime>

namespace {

constexpr qint64 kBetweenAnswers = 30;
// On irregular days, a week off starts on this share of the days.
constexpr double kWeekOffShare = 1.0 / 40;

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

BenchArgs StartLearnerBench(int argc, char* argv[])
{
    qputenv("TZ", "UTC");
    tzset();
    BenchArgs args;
    if (argc > 1)
        args.learners = std::max(1, QByteArray(argv[1]).toInt());
    if (argc > 2)
        args.file = QByteArray(argv[2]).toInt();
    for (int i = 3; i < argc; ++i)
        args.own.append(QByteArray(argv[i]));
    return args;
}

int BenchArgs::Number(int i, int fallback) const
{
    return i >= 1 && i <= own.size() ? own[i - 1].toInt() : fallback;
}

const std::vector<Condition>& Conditions()
{
    static const std::vector<Condition> list{
        {"one set a day", 1, false, {}},
        {"three sets an evening", 3, false, {}},
        {"weekends off", 1, true, {}},
        {"kanji differ widely", 1, false, {1.8, 0}},
        {"much known before", 1, false, {1, 1}},
        {"three sets 20 minutes apart", 3, false, {}, 20},
        {"irregular days", 3, false, {}, 20, true},
    };
    return list;
}

std::vector<int> SetsPerDay(const Condition& condition, std::uint32_t seed, int days)
{
    std::vector<int> sets(size_t(days), condition.setsPerDay);
    std::mt19937 rng(seed ^ 0x5eedu);
    for (int day = 0; day < days; ++day) {
        if (condition.weekendsOff && day % 7 >= 5)
            sets[size_t(day)] = 0;
        if (!condition.irregular)
            continue;
        if (std::uniform_real_distribution<double>(0, 1)(rng) < kWeekOffShare) {
            for (int off = day; off < std::min(days, day + 7); ++off)
                sets[size_t(off)] = 0;
            day += 6;
            continue;
        }
        sets[size_t(day)] = std::uniform_int_distribution<int>(0, condition.setsPerDay)(rng);
    }
    return sets;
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
    const int lastDay = days > 0 ? days : BenchMaxDays;
    const std::vector<int> sets = SetsPerDay(condition, seed, lastDay);
    for (int day = 0; day < lastDay; ++day) {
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
        for (int s = 0; s < sets[size_t(day)]; ++s)
            AnswerSet(*learner, run.history, BenchFirstSet + day * BenchDay + s * condition.minutesApart * 60, draw,
                      rng);
    }
    return run;
}

double SimulateTestDay(const TMondai& rows, Family family, std::uint32_t seed, const DrawSet& draw)
{
    const std::unique_ptr<SimulatedLearner> learner = MakeLearner(family, LearnerTraits{}, rows, seed);
    MondaiRandom rng;
    rng.seed(seed);
    THistoryAnswers history;
    for (int day = 0; day < BenchTestDays; ++day)
        for (const qint64 setStart : {BenchTestFirstSet + day * BenchDay, BenchTestFirstSet + day * BenchDay + 12 * 60 * 60})
            AnswerSet(*learner, history, setStart, draw, rng);
    return learner->MeanRecall(double(BenchTestAt - BenchFirstSet) / BenchDay);
}

void AnswerSet(SimulatedLearner& learner, THistoryAnswers& history, qint64 setStart, const DrawSet& draw,
               MondaiRandom& rng)
{
    const TMondai set = draw(learner, history, setStart, rng);
    for (size_t q = 0; q < set.size(); ++q) {
        const qint64 when = setStart + qint64(q) * kBetweenAnswers;
        history.push_back(Answered(set[q], when, learner.Ask(set[q], double(when - BenchFirstSet) / BenchDay)));
    }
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

DrawSet WeakFirstSets(TWeakFirstSession& session, const TMondai& rows, qint64 testAt)
{
    return [&session, &rows, testAt](const SimulatedLearner&, const THistoryAnswers& history, qint64 now,
                                     MondaiRandom& rng) {
        return session.Draw(rows, history, BenchSetSize, now, rng, testAt).Set;
    };
}

QString LevelText(const TMondai& rows)
{
    QString text;
    for (const TMondaiRow& r : rows)
        text += QStringList(r.begin(), r.end()).join(u',') + QStringLiteral("\r\n");
    return text;
}
