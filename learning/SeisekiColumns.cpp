// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/SeisekiColumns.h"
#include "common/Drill.h"
#include "common/Look.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"

namespace {

namespace Col = LearningText::Column;

// QString::number ignores the system locale and adds no group separators, so a count of 1234 stays
// 1234 in the CSV and never gains a comma.
QString number(qint64 n)
{
    return QString::number(n);
}

TCell textCell(const QString& text)
{
    return TCell{text, 0, Qt::AlignLeft, QColor()};
}

TCell rateCell(int part, int whole, const TCellLook& look)
{
    return RateCell(part, whole, look.GokakuLine);
}

// A radical as its picture and first name (its number when it has none).
TCell busyuCell(int busyu, const QString& name)
{
    return TCell{name.isEmpty() ? number(busyu) : name, busyu, Qt::AlignLeft, QColor()};
}

// The sort key of the rate columns, left unrounded so that 2 of 3 (0.667) still sorts below 67 of
// 100 (0.67). A whole of 0 is divided as 1, so a row never asked gives 0; 0/0 would be NaN, which
// breaks the strict order std::stable_sort needs in SortRows.
double share(int part, int whole)
{
    return double(part) / std::max(1, whole);
}

// ---- the radical table ----

TSeisekiTable<TBusyuRow> makeBusyuTable()
{
    // The order of these entries matters: SortBusyuRows uses a TBusyuColumn as an index into them,
    // so a column added or moved here needs the enum to follow. SortText stays null throughout, so
    // each column sorts by its number, and dates by their raw value, not their text.
    return {
        {
            {Col::Busyu, {Col::BusyuNumber, Col::BusyuName, Col::BusyuMoji}, 130, Qt::AscendingOrder,
             [](const TBusyuRow& r, const TCellLook&) { return busyuCell(r.Busyu, r.Name); },
             [](const TBusyuRow& r, const TCellLook&) {
                 // A row not in the data keeps its name but leaves the number and the character
                 // blank. The list still has three entries, because CsvRows joins the columns'
                 // lists end to end and a shorter one would shift later fields away from their
                 // titles.
                 return QStringList{r.notInData() ? QString() : number(r.Busyu), r.Name,
                                    r.notInData() ? QString() : BusyuMoji(r.Busyu)};
             },
             [](const TBusyuRow& r) { return double(r.Busyu); }},
            {Col::Asked, {Col::Asked}, 52, Qt::DescendingOrder,
             [](const TBusyuRow& r, const TCellLook&) { return NumberCell(r.Counts.Asked); },
             [](const TBusyuRow& r, const TCellLook&) { return QStringList{number(r.Counts.Asked)}; },
             [](const TBusyuRow& r) { return double(r.Counts.Asked); }},
            {Col::AllRate, {Col::AllRate}, 60, Qt::AscendingOrder,
             [](const TBusyuRow& r, const TCellLook& l) { return rateCell(r.Counts.AllRight, r.Counts.Asked, l); },
             [](const TBusyuRow& r, const TCellLook&) {
                 // The CSV gets the bare whole percent; the window cell sets the same figure into
                 // the LearningText::Percent text.
                 return QStringList{number(PercentOf(r.Counts.AllRight, r.Counts.Asked))};
             },
             [](const TBusyuRow& r) { return share(r.Counts.AllRight, r.Counts.Asked); }},
            {Col::BusyuRate, {Col::BusyuRate}, 88, Qt::AscendingOrder,
             [](const TBusyuRow& r, const TCellLook& l) { return rateCell(r.Counts.BusyuRight, r.Counts.Asked, l); },
             [](const TBusyuRow& r, const TCellLook&) {
                 return QStringList{number(PercentOf(r.Counts.BusyuRight, r.Counts.Asked))};
             },
             [](const TBusyuRow& r) { return share(r.Counts.BusyuRight, r.Counts.Asked); }},
            {Col::NameRate, {Col::NameRate}, 100, Qt::AscendingOrder,
             [](const TBusyuRow& r, const TCellLook& l) { return rateCell(r.Counts.NameRight, r.Counts.Asked, l); },
             [](const TBusyuRow& r, const TCellLook&) {
                 return QStringList{number(PercentOf(r.Counts.NameRight, r.Counts.Asked))};
             },
             [](const TBusyuRow& r) { return share(r.Counts.NameRight, r.Counts.Asked); }},
            {Col::LastAsked, {Col::LastAsked}, 84, Qt::DescendingOrder,
             [](const TBusyuRow& r, const TCellLook& l) { return textCell(DateText(r.Counts.LastAsked, l.Zone)); },
             [](const TBusyuRow& r, const TCellLook& l) { return QStringList{DateText(r.Counts.LastAsked, l.Zone)}; },
             [](const TBusyuRow& r) { return double(r.Counts.LastAsked); }},
        },
        [](const TBusyuRow& x, const TBusyuRow& y) { return x.Busyu < y.Busyu; },
        [](const TBusyuRow& r) { return r.notInData(); },
    };
}

// ---- the confused pairs ----

TSeisekiTable<TConfusion> makeConfusionTable()
{
    // No Last is given, so SortRows sorts all rows, and rows with equal keys fall back on
    // OftenFirst. The CSV gets a radical's number and name as two fields, where the window shows
    // the number only if there is no name.
    return {
        {
            {Col::Picked, {Col::PickedNumber, Col::PickedName}, 150, Qt::AscendingOrder,
             [](const TConfusion& c, const TCellLook&) { return busyuCell(c.Picked, c.PickedName); },
             [](const TConfusion& c, const TCellLook&) { return QStringList{number(c.Picked), c.PickedName}; },
             [](const TConfusion& c) { return double(c.Picked); }},
            {Col::Seikai, {Col::SeikaiNumber, Col::SeikaiName}, 150, Qt::AscendingOrder,
             [](const TConfusion& c, const TCellLook&) { return busyuCell(c.Seikai, c.SeikaiName); },
             [](const TConfusion& c, const TCellLook&) { return QStringList{number(c.Seikai), c.SeikaiName}; },
             [](const TConfusion& c) { return double(c.Seikai); }},
            {Col::Times, {Col::Times}, 60, Qt::DescendingOrder,
             [](const TConfusion& c, const TCellLook&) {
                 return TCell{LearningText::Times.arg(c.Count), 0, Qt::AlignRight, QColor()};
             },
             [](const TConfusion& c, const TCellLook&) { return QStringList{number(c.Count)}; },
             [](const TConfusion& c) { return double(c.Count); }},
        },
        OftenFirst,
    };
}

// ---- accuracy by position ----

// Positions 1 .. 11 in order, the questions without one last.
double itiOrder(const TItiRow& r)
{
    // One past the last position, which holds for ascending order; as the table sets no Last, a
    // descending sort puts position 0 first.
    return r.Iti == 0 ? BusyuItiCount + 1 : r.Iti;
}

// itiOrder is both the sort key of the first column and the tie rule of the table, so rows with
// equal counts or rates keep the position order in either direction.
TSeisekiTable<TItiRow> makeItiTable()
{
    return {
        {
            {Col::Iti, {Col::Iti}, 130, Qt::AscendingOrder,
             [](const TItiRow& r, const TCellLook&) { return textCell(r.Word); },
             [](const TItiRow& r, const TCellLook&) { return QStringList{r.Word}; }, itiOrder},
            {Col::Asked, {Col::Asked}, 60, Qt::DescendingOrder,
             [](const TItiRow& r, const TCellLook&) { return NumberCell(r.Counts.Asked); },
             [](const TItiRow& r, const TCellLook&) { return QStringList{number(r.Counts.Asked)}; },
             [](const TItiRow& r) { return double(r.Counts.Asked); }},
            {Col::BusyuRate, {Col::BusyuRate}, 96, Qt::AscendingOrder,
             [](const TItiRow& r, const TCellLook& l) { return rateCell(r.Counts.BusyuRight, r.Counts.Asked, l); },
             [](const TItiRow& r, const TCellLook&) {
                 return QStringList{number(PercentOf(r.Counts.BusyuRight, r.Counts.Asked))};
             },
             [](const TItiRow& r) { return share(r.Counts.BusyuRight, r.Counts.Asked); }},
            {Col::NameRate, {Col::NameRate}, 110, Qt::AscendingOrder,
             [](const TItiRow& r, const TCellLook& l) { return rateCell(r.Counts.NameRight, r.Counts.Asked, l); },
             [](const TItiRow& r, const TCellLook&) {
                 return QStringList{number(PercentOf(r.Counts.NameRight, r.Counts.Asked))};
             },
             [](const TItiRow& r) { return share(r.Counts.NameRight, r.Counts.Asked); }},
        },
        [](const TItiRow& x, const TItiRow& y) { return itiOrder(x) < itiOrder(y); },
    };
}

} // namespace

const TSeisekiTable<TBusyuRow>& BusyuSeisekiTable()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TSeisekiTable<TBusyuRow> table = makeBusyuTable();
    return table;
}

const TSeisekiTable<TConfusion>& ConfusionTable()
{
    static const TSeisekiTable<TConfusion> table = makeConfusionTable();
    return table;
}

const TSeisekiTable<TItiRow>& ItiTable()
{
    static const TSeisekiTable<TItiRow> table = makeItiTable();
    return table;
}

void SortBusyuRows(std::vector<TBusyuRow>& rows, TBusyuColumn column, Qt::SortOrder order)
{
    // SortRows first moves the rows not in the data to the end, where they keep their given order,
    // then sorts the others. Descending by times asked, radicals 9 (4 times), 2 (4 times) and 5 (7
    // times) come out as 5, 2, 9: a tie goes to the smaller number in both directions.
    SortRows(BusyuSeisekiTable(), rows, int(column), order);
}

TCell NumberCell(int n)
{
    return TCell{QString::number(n), 0, Qt::AlignRight, QColor()};
}

// Used by the rate cells and by the bars of TBusyuChart, so the table and the chart colour a
// passing rate alike.
QColor PassColour(bool passed)
{
    return passed ? Colour::clGreen : Colour::clOrangeRed;
}

TCell RateCell(int part, int whole, int gokakuLine)
{
    return TCell{LearningText::Percent.arg(PercentOf(part, whole)), 0, Qt::AlignRight,
                 PassColour(IsGokaku(part, whole, gokakuLine))};
}
