// SPDX-License-Identifier: GPL-3.0-or-later
// A user file's plain text as the results window reads it: the record count,
// the table rows and the cell rule, the graph points and where each point is
// placed on the screen graph.
#include "FuzzCheck.h"
#include "common/TextFile.h"
#include "results/SeisekiGraph.h"
#include "results/SeisekiTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = JoinLines(SplitLines(DecodeFileBytes(FuzzBytes(data, size))));
    const int count = CountSeiseki(text);
    FUZZ_CHECK(count >= -2);

    const SeisekiTable table = ShowSeisekiTable(text);
    FUZZ_CHECK(table.rowCount() == std::max(count, 0) + 1);
    for (int row = 0; row < table.rowCount(); ++row)
        for (int col = 0; col < SeisekiColumnCount; ++col)
            SeisekiCellRule(table, col, row, 70);

    const GraphPoints points = ReadGraphPoints(text);
    FUZZ_CHECK(points.damagedRecords.size() <= 1);
    for (int record : points.damagedRecords)
        FUZZ_CHECK(record >= 1 && record <= std::max(count, 0));
    const GraphPage page = ScreenGraphPage(count);
    FUZZ_CHECK(ScreenGraphWidth(page) > 0);
    for (const QList<GraphPoint>& line : points.levels)
        for (const GraphPoint& point : line) {
            const QPoint p = page.pointAt(point);
            FUZZ_CHECK(p.x() > 0 && p.x() < ScreenGraphWidth(page));
        }

    // On paper every record is a point of its level or a damaged record,
    // at its running number.
    const GraphPoints printed = ReadPrintedGraphPoints(SplitSeisekiRecords(text));
    qsizetype placed = printed.damagedRecords.size();
    for (const QList<GraphPoint>& line : printed.levels) {
        placed += line.size();
        for (qsizetype k = 0; k < line.size(); ++k)
            FUZZ_CHECK(line[k].attempt >= 1 && line[k].attempt <= count
                       && (k == 0 || line[k - 1].attempt < line[k].attempt));
    }
    FUZZ_CHECK(placed <= std::max(count, 0));
    return 0;
}
