// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassCells.h"
#include "classroom/ClassTable.h"
#include "common/Look.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"

namespace {

TCell Text(const QString& text, Qt::Alignment align = Qt::AlignLeft, const QColor& colour = QColor())
{
    return TCell{text, 0, align, colour};
}

TCell Number(int n)
{
    return Text(QString::number(n), Qt::AlignRight);
}

QColor RateColour(int rate, int gokakuLine)
{
    return rate < gokakuLine ? Colour::clOrangeRed : Colour::clGreen;
}

TCell Rate(int part, int whole, int gokakuLine)
{
    const int rate = PercentOf(part, whole);
    return Text(LearningText::Percent.arg(rate), Qt::AlignRight, RateColour(rate, gokakuLine));
}

TCell Busyu(int busyu, const QString& name)
{
    return TCell{name.isEmpty() ? QString::number(busyu) : name, busyu, Qt::AlignLeft, QColor()};
}

} // namespace

std::vector<TCellRow> LearnerCellRows(const std::vector<TLearnerRow>& rows, int gokakuLine)
{
    std::vector<TCellRow> cells;
    cells.reserve(rows.size());
    for (const TLearnerRow& row : rows) {
        TCellRow line;
        for (int c = 0; c < LearnerColumnCount; ++c) {
            const QString text = LearnerCellText(row, c);
            switch (LearnerColumnKind(c)) {
            case TLearnerColumn::Sets:
            case TLearnerColumn::Answers:
            case TLearnerColumn::Passed:
                line.push_back(Text(text, Qt::AlignRight));
                break;
            case TLearnerColumn::Level: {
                const std::optional<int> latest = row.Rates[size_t(LearnerColumnLevel(c))].Latest;
                const QColor colour = latest ? RateColour(*latest, gokakuLine) : QColor();
                line.push_back(Text(text, Qt::AlignRight, colour));
                break;
            }
            default:
                line.push_back(Text(text));
            }
        }
        cells.push_back(std::move(line));
    }
    return cells;
}

std::vector<TCellRow> NotPractisedCellRows(const std::vector<TLearnerRow>& rows)
{
    std::vector<TCellRow> cells;
    for (const TLearnerRow& row : NotPractised(rows))
        cells.push_back({Text(row.Learner->UserName), Text(row.Learner->FullName), Text(LearnerCellText(row, 2))});
    return cells;
}

std::vector<TCellRow> BusyuCellRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone, int gokakuLine)
{
    std::vector<TCellRow> cells;
    cells.reserve(rows.size());
    for (const TBusyuRow& r : rows) {
        const TSeisekiCounts& c = r.Counts;
        cells.push_back({Busyu(r.Busyu, r.Name), Number(c.Asked), Rate(c.AllRight, c.Asked, gokakuLine),
                         Rate(c.BusyuRight, c.Asked, gokakuLine), Rate(c.NameRight, c.Asked, gokakuLine),
                         Text(DateText(c.LastAsked, zone))});
    }
    return cells;
}

std::vector<TCellRow> KanziCellRows(const std::vector<TKanziMisses>& kanzi, int gokakuLine)
{
    std::vector<TCellRow> cells;
    for (const TKanziMisses& k : kanzi)
        cells.push_back({Text(k.Kanzi), Number(k.Asked), Number(k.Missed), Number(k.Learners),
                         Rate(k.Asked - k.Missed, k.Asked, gokakuLine)});
    return cells;
}

std::vector<TCellRow> ProblemCellRows(const std::vector<TFileProblem>& problems)
{
    std::vector<TCellRow> cells;
    for (const TFileProblem& p : problems)
        cells.push_back({Text(p.FileName), Text(p.Why)});
    return cells;
}
