// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistorySummary.h"
#include "learning/HistoryFields.h"
#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace HistoryFields;

namespace {

// What makes answers one group.
struct GroupKey {
    // The time is left out, so answers that differ only in when they were given fall into one
    // group.
    QString Level;
    QString Kanzi;
    int Seikai;
    std::optional<int> Picked;
    bool NameRight;
    bool Review;
    bool operator==(const GroupKey&) const = default;
};

// The values go by position, in the order of GroupKey's members; the last two are both bool, so a
// swap would still compile.
GroupKey keyOf(const THistoryAnswer& a)
{
    return {a.Level, a.Kanzi, a.Seikai, a.Picked, a.NameRight, a.Review};
}

// Must take in nothing that operator== does not compare, or equal keys could hash apart and one
// group would be split in the QHash. has_value tells an absent pick from a real one that equals
// the smallest int.
size_t qHash(const GroupKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Level, k.Kanzi, k.Seikai, k.Picked.value_or(std::numeric_limits<int>::min()),
                      k.Picked.has_value(), k.NameRight, k.Review);
}

QString number(qint64 n)
{
    return QString::number(n);
}

// A count as written: no more than a summary reads back.
QString capped(qint64 n, quint64 most)
{
    return QString::number(std::min(n, qint64(most)));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A rate of the memory model, exact to the last bit.
QString real(double x)
{
    return QString::number(x, 'g', 17);
}

std::optional<double> realIn(QByteArrayView text, double low, double high)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;
    bool ok = false;
    const double x = text.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(x) || x < low || x > high)
        return std::nullopt;
    return x;
}

// The counts a summary holds stay far below what an int holds, so that
// the counters they are added to never overflow.
constexpr quint64 kMaxCount = 1000000000;
constexpr quint64 kMaxAnswers = 1000000000000000;
// The memory model's state as a summary keeps it: within what any learner
// can reach, so that what is written always reads back.
constexpr double kMinStability = 1e-9;
constexpr double kMaxStability = 1e12;

std::optional<int> count(QByteArrayView text)
{
    // The limit of 1000000000 lies below an int's 2147483647, so the cast loses nothing.
    const auto v = Digits(text, kMaxCount);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// The summary is written to only after every field has passed, so a damaged line leaves it as it
// was; readGroup and readMemory keep to this too.
bool readHead(const std::array<QByteArrayView, 10>& f, qsizetype n, THistorySummary& s)
{
    if (n < 7 || f[1] != "1")
        return false;
    const auto answers = Digits(f[2], kMaxAnswers);
    const auto first = Time(f[3]);
    const auto last = Time(f[4]);
    const auto covered = Time(f[5]);
    // 64 is the length of a SHA-256 in hexadecimal, as SummaryFingerprint makes it; a shorter one
    // is accepted here but matches no bytes later.
    if (!answers || !first || !last || !covered || f[6].size() > 64)
        return false;
    s.Answers = *answers;
    s.First = *first;
    s.Last = *last;
    s.Covers = {*covered, f[6].toByteArray()};
    return true;
}

bool readGroup(const std::array<QByteArrayView, 10>& f, qsizetype n, THistorySummary& s, THistoryTexts& texts)
{
    if (n < 9 || !IsLevelCode(f[1]) || (f[5] != "0" && f[5] != "1") || (f[6] != "0" && f[6] != "1"))
        return false;
    const auto kanzi = KanziFromCodes(f[2]);
    const auto seikai = Radical(f[3]);
    const auto groupCount = count(f[7]);
    const auto latest = Time(f[8]);
    if (!kanzi || !seikai || !groupCount || *groupCount == 0 || !latest)
        return false;
    TAnswerGroup g;
    // An empty field stands for no pick; one that is filled must read as a radical or the whole
    // line is refused.
    if (!f[4].isEmpty()) {
        g.Answer.Picked = Radical(f[4]);
        if (!g.Answer.Picked)
            return false;
    }
    g.Answer.Level = texts.Level(f[1]);
    g.Answer.Kanzi = texts.Kanzi(kanzi->Codes, kanzi->Count);
    g.Answer.Seikai = *seikai;
    g.Answer.NameRight = f[5] == "1";
    g.Answer.Review = f[6] == "1";
    g.Answer.When = *latest;
    g.Count = *groupCount;
    s.Groups.push_back(std::move(g));
    return true;
}

bool readMemory(const std::array<QByteArrayView, 10>& f, qsizetype n, THistorySummary& s, THistoryTexts& texts)
{
    if (n < 9)
        return false;
    const auto kanzi = KanziFromCodes(f[1]);
    const auto stability = realIn(f[2], kMinStability, kMaxStability);
    const auto difficulty = realIn(f[3], 1, 10);
    const auto lastAsked = Time(f[4]);
    const auto asked = count(f[5]);
    const auto missed = count(f[6]);
    const auto inARow = count(f[7]);
    const auto seikai = Radical(f[8]);
    if (!kanzi || !stability || !difficulty || !lastAsked || !asked || *asked == 0 || !missed || !inARow
        || !seikai)
        return false;
    TKanziMemory m;
    m.Stability = *stability;
    m.Difficulty = *difficulty;
    m.LastAsked = *lastAsked;
    m.Asked = *asked;
    m.Missed = *missed;
    m.MissedInARow = *inARow;
    m.Seikai = *seikai;
    // A later line for the same kanji replaces the earlier one, where readGroup would add a second
    // group.
    s.Memory.insert(texts.Kanzi(kanzi->Codes, kanzi->Count), m);
    return true;
}

} // namespace

// Goes through the answers in the order given, carrying each kanji's memory on from where the last
// roll-over left it, so they have to come oldest first, as RollOverHistory passes them.
void THistorySummary::Add(const THistoryAnswers& answers)
{
    if (answers.empty())
        return;
    // Holds positions, not pointers, because push_back may move the groups.
    QHash<GroupKey, size_t> index;
    index.reserve(qsizetype(Groups.size()));
    for (size_t i = 0; i < Groups.size(); ++i)
        index.insert(keyOf(Groups[i].Answer), i);
    for (const THistoryAnswer& a : answers) {
        const GroupKey key = keyOf(a);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, Groups.size());
            Groups.push_back({a, 0});
        }
        TAnswerGroup& g = Groups[*it];
        ++g.Count;
        g.Answer.When = std::max(g.Answer.When, a.When);
        Review(Memory[a.Kanzi], a);
        // While nothing is counted, First and Last hold no answer's time, so the first answer sets
        // both. Times 500, 300 and 700 give First 300 and Last 700. Answers must be raised only
        // after both tests.
        First = Answers == 0 ? a.When : std::min(First, a.When);
        Last = Answers == 0 ? a.When : std::max(Last, a.When);
        ++Answers;
    }
}

// The kanji memory is taken as kept; the Busyu records are counted afresh from the groups, where
// all groups with the same Seikai add to one record.
TLearnerModel SummaryModel(const THistorySummary& summary)
{
    TLearnerModel model;
    model.Kanzi = summary.Memory;
    constexpr qint64 most = std::numeric_limits<int>::max();
    for (const TAnswerGroup& g : summary.Groups) {
        TBusyuRecord& b = model.Busyu[g.Answer.Seikai];
        // Added up in 64 bits and then capped: 2147483000 + 1000 would pass an int's limit and
        // becomes 2147483647.
        b.Asked = int(std::min(b.Asked + g.Count, most));
        if (g.Answer.allRight())
            b.AllRight = int(std::min(b.AllRight + g.Count, most));
    }
    return model;
}

// Only the last SummaryFingerprintBytes count, so the roll-over may pass the whole covered part
// and the reader just its end, and both get the same text.
QByteArray SummaryFingerprint(QByteArrayView lastBytes)
{
    return QCryptographicHash::hash(lastBytes.last(std::min<qsizetype>(lastBytes.size(), SummaryFingerprintBytes)),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// Field order and limits have to match readHead, readGroup and readMemory, which go by position.
// WithCheck adds what CheckedBody tests in ReadSummaryLine.
QStringList SummaryLines(const THistorySummary& s)
{
    QStringList lines{WithCheck(QStringList{QStringLiteral("S"), QStringLiteral("1"), capped(s.Answers, kMaxAnswers),
                                            number(s.First), number(s.Last), number(s.Covers.Size),
                                            QString::fromLatin1(s.Covers.Fingerprint)}
                                    .join(u','))};
    for (const TAnswerGroup& g : s.Groups) {
        const THistoryAnswer& a = g.Answer;
        lines.append(WithCheck(QStringList{QStringLiteral("G"), a.Level, KanziCodes(a.Kanzi), number(a.Seikai),
                                           a.Picked ? number(*a.Picked) : QString(), flag(a.NameRight),
                                           flag(a.Review), capped(g.Count, kMaxCount), number(a.When)}
                                   .join(u',')));
    }
    // In the order of the kanji, so that one summary is always one file.
    QStringList kanzi = s.Memory.keys();
    std::sort(kanzi.begin(), kanzi.end());
    for (const QString& k : kanzi) {
        // On a const QHash operator[] returns a copy and inserts nothing; the reference keeps that
        // copy alive.
        const TKanziMemory& m = s.Memory[k];
        lines.append(WithCheck(QStringList{QStringLiteral("M"), KanziCodes(k),
                                           real(std::clamp(m.Stability, kMinStability, kMaxStability)),
                                           real(std::clamp(m.Difficulty, 1.0, 10.0)), number(m.LastAsked),
                                           capped(m.Asked, kMaxCount), capped(m.Missed, kMaxCount),
                                           capped(m.MissedInARow, kMaxCount),
                                           number(m.Seikai)}
                                   .join(u',')));
    }
    return lines;
}

// A line that passes its check but starts with another single capital is Unknown, not Damaged, so
// that the roll-over carries it into the new summary instead of setting it aside.
TSummaryLine ReadSummaryLine(QByteArrayView line, THistorySummary& summary, THistoryTexts& texts)
{
    const auto body = CheckedBody(line);
    if (!body)
        return TSummaryLine::Damaged;
    std::array<QByteArrayView, 10> f;
    const qsizetype n = Split(*body, f);
    bool read = false;
    if (f[0] == "S")
        read = readHead(f, n, summary);
    else if (f[0] == "G")
        read = readGroup(f, n, summary, texts);
    else if (f[0] == "M")
        read = readMemory(f, n, summary, texts);
    else if (f[0].size() == 1 && f[0].front() >= 'A' && f[0].front() <= 'Z')
        return TSummaryLine::Unknown;
    return read ? TSummaryLine::Read : TSummaryLine::Damaged;
}
