// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiTable.h"
#include "common/Drill.h"
#include "common/Look.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiTexts.h"

// Turns the text of a user file into the rows of the results table and decides how each cell is
// painted. SplitSeisekiRecords cuts the text into fields, recordCells shapes each record into a
// full row, and SeisekiCellRule later reads the finished cells back through cell(), which gives an
// empty string outside the table.
QString SeisekiTable::cell(int col, int row) const
{
    if (col < 0 || col >= SeisekiColumnCount || row < 0 || row >= rowCount())
        return QString();
    const QStringList& cells = row == 0 ? titles : records.at(row - 1);
    return col < cells.size() ? cells.at(col) : QString();
}

QFont SeisekiCellFont(int pixelSize)
{
    return Font::Pixel(pixelSize, FontName::Gothic);
}

int CountSeiseki(const QString& text)
{
    // Not clamped: a text of one line gives -1, where SplitSeisekiRecords gives an empty list.
    return int(SplitLines(text).size()) - 2;
}

QStringList SeisekiColumnTitles()
{
    return SeisekiText::ColumnTitles.split(u',');
}

QList<QStringList> SplitSeisekiRecords(const QString& text)
{
    const QStringList lines = SplitLines(text);
    QList<QStringList> records;
    // With fewer than two lines the size passed to reserve would be negative.
    if (lines.size() > 2)
        records.reserve(lines.size() - 2);
    for (qsizetype i = 2; i < lines.size(); ++i)
        records.append(SplitFields(lines.at(i)));
    return records;
}

static QStringList recordCells(int number, QStringList fields)
{
    // The suffix must go on before the prepend, while the rate is still field 0. Record 3 with
    // fields 80, 8, 10 becomes "3", "80 %", "8", "10" and three empty cells.
    if (!fields.isEmpty())
        fields[0] += SeisekiText::RateSuffix;
    fields.prepend(QString::number(number));
    fields.resize(SeisekiColumnCount);
    return fields;
}

SeisekiTable ShowSeisekiTable(const QList<QStringList>& records)
{
    SeisekiTable table;
    table.titles = SeisekiColumnTitles();
    table.records.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        table.records.append(recordCells(int(i + 1), records.at(i)));
    return table;
}

SeisekiTable ShowSeisekiTable(const QString& text)
{
    return ShowSeisekiTable(SplitSeisekiRecords(text));
}

static Qt::Alignment recordAlignment(int col)
{
    if (col == 5)
        return Qt::AlignHCenter;
    if (col == 6)
        return Qt::AlignLeft;
    return Qt::AlignRight;
}

// The cells of a record row that the pass rule reads.
constexpr int RateColumn = 1;
constexpr int SeikaiColumn = 2;
constexpr int KazuColumn = 3;

static QColor rateColor(const SeisekiTable& table, int row, int gokakuLine)
{
    const QString rateText = table.cell(RateColumn, row);
    // Cuts off the two characters of RateSuffix, so "80 %" parses as 80; qMin keeps the cut within
    // a shorter text, as chopped() requires.
    const std::optional<int> rate = TryStrToInt(rateText.chopped(qMin<qsizetype>(2, rateText.size())));
    const std::optional<int> seikai = TryStrToInt(table.cell(SeikaiColumn, row));
    const std::optional<int> kazu = TryStrToInt(table.cell(KazuColumn, row));
    // The rate only has to parse: its value plays no part in the pass decision, which rests on the
    // two counts.
    if (!rate || !seikai || !kazu || *kazu < 1)
        return SeisekiColor::clWindowText;
    return IsGokaku(*seikai, *kazu, gokakuLine) ? SeisekiColor::clGreen : SeisekiColor::BelowPassLine;
}

SeisekiCellStyle SeisekiCellRule(const SeisekiTable& table, int col, int row, int gokakuLine)
{
    // Leaving here for the header keeps the title of the rate column away from the pass rule.
    if (row == 0)
        return {SeisekiColor::HeaderFill, Qt::AlignHCenter, SeisekiColor::clWindowText};
    const QColor textColor = col == RateColumn ? rateColor(table, row, gokakuLine) : SeisekiColor::clWindowText;
    return {SeisekiColor::clWhite, recordAlignment(col), textColor};
}
