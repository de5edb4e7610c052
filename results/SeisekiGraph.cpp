// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiGraph.h"
#include "common/RoundOff.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiTable.h"
#include <algorithm>
#include <climits>
#include <cmath>

const std::array<SeisekiLevel, SeisekiLevelCount>& SeisekiLevels()
{
    using namespace SeisekiColor;
    // The symbol and colour of each level, in the order of Levels().
    struct Mark {
        const char16_t* symbol;
        QColor color;
    };
    static constexpr Mark marks[SeisekiLevelCount] = {
        {u"★", clPurple}, {u"◆", clMaroon}, {u"■", clOlive}, {u"▲", clGreen}, {u"▼", clNavy}, {u"●", clTeal},
    };
    static const std::array<SeisekiLevel, SeisekiLevelCount> levels = [] {
        std::array<SeisekiLevel, SeisekiLevelCount> l;
        for (int i = 0; i < SeisekiLevelCount; ++i) {
            const QString symbol = QString::fromUtf16(marks[i].symbol);
            l[i] = {Levels()[i].Code, symbol, marks[i].color, symbol + QStringLiteral("--") + Levels()[i].Caption};
        }
        return l;
    }();
    return levels;
}

QList<int> GraphPoints::rates(int level) const
{
    QList<int> r;
    for (const GraphPoint& p : levels.at(level))
        r.append(p.rate);
    return r;
}

// The level a record's code names; -1 for none of the six.
static int levelOf(const QStringList& fields)
{
    for (int level = 0; level < SeisekiLevelCount; ++level)
        if (fields.at(4) == SeisekiLevels()[level].code)
            return level;
    return -1;
}

GraphPoints ReadGraphPoints(const QString& text)
{
    return ReadGraphPoints(SplitSeisekiRecords(text));
}

GraphPoints ReadGraphPoints(const QList<QStringList>& records)
{
    GraphPoints points;
    for (int level = 0; level < SeisekiLevelCount; ++level) {
        QList<GraphPoint>& line = points.levels[level];
        for (qsizetype k = 0; k < records.size(); ++k) {
            const QStringList& fields = records.at(k);
            if (fields.size() >= 5 && fields.at(4) != SeisekiLevels()[level].code)
                continue;
            const std::optional<int> rate =
                fields.size() >= 5 ? TryStrToInt(fields.at(0)) : std::nullopt;
            if (!rate) {
                points.damagedRecords.append(int(k + 1));
                return points;
            }
            line.append({int(line.size() + 1), *rate});
        }
    }
    return points;
}

GraphPoints ReadPrintedGraphPoints(const QList<QStringList>& records)
{
    GraphPoints points;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const QStringList& fields = records.at(k);
        const int record = int(k + 1);
        if (fields.size() < 5) {
            points.damagedRecords.append(record);
            continue;
        }
        const int level = levelOf(fields);
        if (level < 0)
            continue;  // a level outside the six is not plotted
        const std::optional<int> rate = TryStrToInt(fields.at(0));
        if (rate)
            points.levels[level].append({record, *rate});
        else
            points.damagedRecords.append(record);
    }
    return points;
}

GraphScale MakeGraphScale(double scale, const QMargins& margins)
{
    auto t = [scale](int v) { return int(std::trunc(v * scale)); };
    GraphScale s;
    s.scale = scale;
    s.unitX = t(50);
    s.unitY = t(80);
    s.s4 = t(4);
    s.s5 = t(5);
    s.s10 = t(10);
    s.s20 = t(20);
    s.s40 = t(40);
    s.penWidth = t(1);
    s.L = t(100) + margins.left();
    s.T = t(120) + margins.top();
    s.B = s.T + 10 * s.unitY;
    s.titlePos = QPoint(margins.left(), margins.top());
    return s;
}

GraphScale ScreenGraphScale()
{
    GraphScale s = MakeGraphScale(1.0, QMargins());
    s.titlePos = QPoint(10, 10);
    return s;
}

QPoint GraphPage::pointAt(int c, int rate) const
{
    // A damaged record can hold any integer as its rate: such a point lies
    // far beyond the graph, and getting there must not overflow.
    const int d = RoundOff(std::clamp(rate, -100000, 100000) / 10.0 * s.unitY);
    return QPoint(positionX(c - first), s.B - d);
}

GraphPage MakeGraphPage(const GraphScale& s, int remaining, int pointsPerPage, int page)
{
    GraphPage g;
    g.s = s;
    g.page = page;
    g.first = int(qMin<qint64>(qint64(page - 1) * pointsPerPage, INT_MAX));
    if (remaining >= pointsPerPage) {
        g.positions = pointsPerPage;
        g.R = s.L + pointsPerPage * s.unitX;
    } else {
        g.positions = remaining;
        // The first page shows ten attempts at least; a later one ends a step after its last record.
        g.R = s.L + (remaining <= 10 && page == 1 ? 11 : std::max(remaining, 0) + 1) * s.unitX;
    }
    return g;
}

GraphPage ScreenGraphPage(int n)
{
    return MakeGraphPage(ScreenGraphScale(), n, INT_MAX, 1);
}

int ScreenGraphWidth(const GraphPage& g)
{
    return g.R + g.s.s40;
}

int PointsPerPage(int pageWidth, const GraphScale& s, int rightMargin)
{
    if (s.unitX <= 0)
        return 0;
    return int(std::trunc(double(pageWidth - s.L - rightMargin - 1) / s.unitX));
}

GraphScale PrintGraphScale(double scale, const QMargins& margins, int pageWidth, double unitsPerMm, int n)
{
    GraphScale s = MakeGraphScale(scale, margins);
    if (n <= PointsPerPage(pageWidth, s, margins.right()))
        return s;
    const int room = pageWidth - s.L - margins.right() - 1;
    const int narrowest = std::max(1, int(std::ceil(MinPrintedStepMm * unitsPerMm)));
    const int wanted = room / std::min(n, PrintedAttemptsWanted);
    s.unitX = std::min(s.unitX, std::max(narrowest, wanted));
    return s;
}

int AttemptLabelStep(const GraphScale& s, int labelWidth)
{
    const int need = labelWidth + s.s4;
    for (int step = 1;; step *= 10)
        for (int k : {1, 2, 5})
            if (qint64(k) * step * std::max(1, s.unitX) >= need || qint64(k) * step >= 1000000)
                return k * step;
}
