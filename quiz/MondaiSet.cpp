// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/MondaiSet.h"
#include "common/AppError.h"
#include "common/TextFile.h"
#include "quiz/MainTexts.h"
#include "settings/Settings.h"
#include <chrono>

// Joins numbered problem files into one text and takes a quiz set of rows from such a text.
// MakeMondaiSet checks the size, splits the text into line views and hands them to takeRandom or
// takeInFileOrder. Both store rows through takeLine, which throws on a short line, whereas
// MondaiRows passes such a line over. File order keeps its place in settings.MondaiOrderNext, so a
// later call goes on where the last one stopped.
MondaiRandom MondaiRandomizer;

MondaiRandom::MondaiRandom()
{
    seedFromClock();
}

void MondaiRandom::seed(std::uint32_t value)
{
    FEngine.seed(value);
}

void MondaiRandom::seedFromClock()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count()
        ^ std::chrono::system_clock::now().time_since_epoch().count();
    // The seed holds 32 bits, so the upper half is folded into the lower; the cast alone would
    // drop it.
    FEngine.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

int MondaiRandom::draw(int k)
{
    // Both bounds are inclusive: k = 3 gives 0, 1 or 2. With k = 0 the upper bound would fall
    // below the lower one, which the distribution does not allow.
    std::uniform_int_distribution<int> d(0, k - 1);
    return d(FEngine);
}

namespace {

QString problemFile(const TSettings& settings, int n)
{
    return LoadTextFile(settings.MondaiPath + QString::number(n) + QStringLiteral(".dat"));
}

// A line gives no fields when it is empty or holds only characters with
// codes 1 to 32 (the line rule has already cut the text at any NUL).
bool isBlankLine(QStringView line)
{
    for (QChar c : line)
        if (c.unicode() > 32)
            return false;
    return true;
}

void copyFields(TMondaiRow& row, const QStringList& fields)
{
    // The caller must have checked that there are enough fields; extra ones are ignored.
    for (int c = 0; c < MondaiField::Count; ++c)
        row[c] = fields[c];
}

void takeLine(TMondaiRow& row, QStringView line, int lineNo)
{
    const QStringList f = SplitFields(line.toString());
    if (f.size() < MondaiField::Count)
        throw AppError(QStringLiteral("問題データの %1 行目の項目が6つに足りません: %2")
                           .arg(lineNo)
                           .arg(line.toString()));
    copyFields(row, f);
}

void takeRandom(TMondai& set, const std::vector<QStringView>& lines, MondaiRandom& rng)
{
    // Drawing among the non-blank lines only has the distribution of drawing
    // among all lines and drawing again on a blank one, and cannot hang.
    std::vector<int> filled;
    filled.reserve(lines.size());
    for (int k = 0; k < int(lines.size()); ++k)
        if (!isBlankLine(lines[k]))
            filled.push_back(k);
    if (filled.empty())
        throw AppError(MainText::NoMondaiInData);
    // Rows are drawn independently, so one line can come up several times and a set may be larger
    // than the data.
    for (TMondaiRow& row : set) {
        const int k = filled[rng.draw(static_cast<int>(filled.size()))];
        takeLine(row, lines[k], k + 1);
    }
}

void takeInFileOrder(TMondai& set, const std::vector<QStringView>& lines, int& next)
{
    // Stands in for lines past the end. Its commas are codes above 32, so it does not count as
    // blank and ends the search with a row of empty fields.
    const QString noQuestion = QStringLiteral(",,,,,");
    for (TMondaiRow& row : set) {
        for (;;) {
            if (next < 1)
                throw AppError(QStringLiteral("問題の開始番号 %1 は問題データの行を指していません").arg(next));
            const int lineNo = next;
            const QStringView line = lineNo > int(lines.size()) ? QStringView(noQuestion)
                                                                : lines[lineNo - 1];
            ++next;
            if (isBlankLine(line))
                continue;
            takeLine(row, line, lineNo);
            break;
        }
    }
}

} // namespace

QString MakeMondaiText(int n, const TSettings& settings)
{
    if (!settings.CheckUnderLevel)
        return problemFile(settings, n);
    QString text;
    // Repeating the file weights random drawing: for n = 5 and a count of 3, the text holds file 5
    // three times, then 6 and 7 once each.
    for (int i = 0; i < settings.UnderLevelHindo; ++i)
        text += problemFile(settings, n);
    for (int m = n + 1; m <= ProblemFileCount; ++m)
        text += problemFile(settings, m);
    return text;
}

void CheckMondaiKazu(const TSettings& settings)
{
    if (settings.MondaiKazu < 1)
        throw AppError(MainText::MondaiKazuBelowOne);
}

void CheckMondaiDrawn(const TMondai& set)
{
    if (set.empty())
        throw AppError(MainText::NoMondaiInData);
}

void MakeMondaiSet(TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng)
{
    // Comes before the assignment, so a refused size leaves the old set untouched.
    CheckMondaiKazu(settings);
    set.assign(settings.MondaiKazu, TMondaiRow{});
    // A set takes only a few of possibly many thousand lines: they are not copied.
    const std::vector<QStringView> lines = SplitLineViews(text);
    if (settings.RandomMondai)
        takeRandom(set, lines, rng);
    else
        takeInFileOrder(set, lines, settings.MondaiOrderNext);
}

TMondai MondaiRows(const QString& text)
{
    TMondai rows;
    for (const QStringView line : SplitLineViews(text)) {
        if (isBlankLine(line))
            continue;
        const QStringList f = SplitFields(line.toString());
        if (f.size() < MondaiField::Count)
            continue;
        copyFields(rows.emplace_back(), f);
    }
    return rows;
}
