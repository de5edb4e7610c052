// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassCells.h"
#include "classroom/ClassTable.h"
#include "common/Look.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "learning/SeisekiColumns.h"

namespace {

// Turns the class's figures into rows of cells, each a text with its alignment and colour. The
// learners' table goes through its columns by index and lets the kind of column choose the look,
// the radicals go through the column table shared with the statistics, and the other tables put
// their rows together by hand. An invalid colour means that the cell has none of its own; on paper
// it then gets the window's text colour.
TCell Text(const QString& text, Qt::Alignment align = Qt::AlignLeft, const QColor& colour = QColor())
{
    return TCell{text, 0, align, colour};
}

QColor RateColour(int rate, int gokakuLine)
{
    // A rate equal to the pass line has passed: with a line of 80, 79 is orange red and 80 green.
    return rate < gokakuLine ? Colour::clOrangeRed : Colour::clGreen;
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
                // Without a latest rate the colour stays invalid, so a level never tried does not
                // look like a failed one.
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
    // The third cell is column 2 of the learners' table, so reordering that table's columns
    // changes what appears here.
    for (const TLearnerRow& row : NotPractised(rows))
        cells.push_back({Text(row.Learner->UserName), Text(row.Learner->FullName), Text(LearnerCellText(row, 2))});
    return cells;
}

std::vector<TCellRow> BusyuCellRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone, int gokakuLine)
{
    return CellRows(BusyuSeisekiTable(), rows, TCellLook{zone, gokakuLine});
}

std::vector<TCellRow> KanziCellRows(const std::vector<TKanziMisses>& kanzi, int gokakuLine)
{
    std::vector<TCellRow> cells;
    // The rate counts right answers: 20 asked and 5 missed give 15 of 20.
    for (const TKanziMisses& k : kanzi)
        cells.push_back({Text(k.Kanzi), NumberCell(k.Asked), NumberCell(k.Missed), NumberCell(k.Learners),
                         RateCell(k.Asked - k.Missed, k.Asked, gokakuLine)});
    return cells;
}

std::vector<TCellRow> ProblemCellRows(const std::vector<TFileProblem>& problems)
{
    std::vector<TCellRow> cells;
    for (const TFileProblem& p : problems)
        cells.push_back({Text(p.FileName), Text(p.Why)});
    return cells;
}
