// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/Kadai.h"
#include "common/Drill.h"
#include "common/StrictInt.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include <QHash>
#include <algorithm>

// Counts from a learner's answers how far each assignment got, puts that state into words and
// picks the questions its sets may ask. KadaiProgress returns its counts sorted by number, and
// KadaiDoneOf relies on that order to search them. The count found there then goes to
// KadaiFinished and KadaiText. KadaiRows and LevelBusyu work on a level's question rows instead,
// matching them by the number of the right radical.
std::vector<TKadaiDone> KadaiProgress(const THistoryAnswers& answers)
{
    QHash<int, TKadaiDone> done;
    for (const THistoryAnswer& a : answers) {
        // A number of 0 or below marks an answer given outside any assignment.
        if (a.Kadai <= 0)
            continue;
        TKadaiDone& d = done[a.Kadai];
        d.Kadai = a.Kadai;
        ++d.Answers;
        // Only an answer marked as the end of its set adds here: twelve answers with one such mark
        // give Answers 12 and Sets 1.
        d.Sets += a.KadaiSetEnd;
        d.Last = std::max(d.Last, a.When);
    }
    std::vector<TKadaiDone> progress(done.begin(), done.end());
    // QHash keeps no order, and KadaiDoneOf's binary search needs one.
    std::sort(progress.begin(), progress.end(), [](const TKadaiDone& x, const TKadaiDone& y) { return x.Kadai < y.Kadai; });
    return progress;
}

TKadaiDone KadaiDoneOf(const std::vector<TKadaiDone>& progress, int kadai)
{
    const auto it = std::lower_bound(progress.begin(), progress.end(), kadai,
                                     [](const TKadaiDone& d, int k) { return d.Kadai < k; });
    // The search stops at the first number not below `kadai`: with 2 and 5 counted, asking for 3
    // lands on 5, so the number is compared again.
    return it != progress.end() && it->Kadai == kadai ? *it : TKadaiDone{kadai, 0, 0, 0};
}

bool KadaiFinished(const TKadai& kadai, const TKadaiDone& done)
{
    // Sets done beyond those asked still count as finished.
    return done.Sets >= kadai.Sets;
}

bool KadaiOpen(const TKadai& kadai, const QDate& today)
{
    return today <= kadai.Due;
}

int KadaiTag(const TKadai& kadai)
{
    for (const TLevel& l : Levels())
        if (l.Code == kadai.Level)
            return l.Tag;
    return 0;
}

QString KadaiBusyuText(const TKadai& kadai)
{
    QStringList names;
    for (int b : kadai.Busyu) {
        const QString name = FirstAlternative(BusyuName(b));
        names.append(name.isEmpty() ? QString::number(b) : name);
    }
    return names.join(LearningText::KadaiBusyuSeparator);
}

QString KadaiText(const TKadai& kadai, const TKadaiDone& done)
{
    const QString level = LevelCaptionOfCode(kadai.Level);
    const QString what = kadai.Busyu.empty() ? level : LearningText::KadaiLevelBusyu.arg(level, KadaiBusyuText(kadai));
    // The subtraction runs only while unfinished, so the number left is at least 1: 3 asked and 1
    // done leave 2.
    const QString left = KadaiFinished(kadai, done) ? LearningText::KadaiDone
                                                    : LearningText::KadaiLeft.arg(kadai.Sets - done.Sets);
    return LearningText::KadaiText.arg(what).arg(kadai.Sets).arg(left,
                                                             LearningText::KadaiDue.arg(kadai.Due.month()).arg(kadai.Due.day()));
}

TMondai KadaiRows(const TKadai& kadai, const TMondai& levelRows)
{
    if (kadai.Busyu.empty())
        return levelRows;
    TMondai rows;
    for (const TMondaiRow& row : levelRows) {
        const std::optional<int> seikai = TryStrToInt(row[MondaiField::Seikai]);
        // Once radicals are named, a row whose right radical is not a number is left out.
        if (seikai && std::find(kadai.Busyu.begin(), kadai.Busyu.end(), *seikai) != kadai.Busyu.end())
            rows.push_back(row);
    }
    return rows;
}

std::vector<TLevelBusyu> LevelBusyu(const TMondai& levelRows)
{
    QHash<int, int> count;
    for (const TMondaiRow& row : levelRows)
        if (const std::optional<int> seikai = TryStrToInt(row[MondaiField::Seikai]))
            ++count[*seikai];
    std::vector<TLevelBusyu> busyu;
    for (auto it = count.begin(); it != count.end(); ++it)
        busyu.push_back({it.key(), it.value()});
    std::sort(busyu.begin(), busyu.end(), [](const TLevelBusyu& x, const TLevelBusyu& y) { return x.Busyu < y.Busyu; });
    return busyu;
}
