// SPDX-License-Identifier: GPL-3.0-or-later
#include "KanjiTables.h"
#include "Choices.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int PositionCount = 11;

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

int NumberCell(const QString& cell, int low, int high, const QString& table)
{
    bool ok = false;
    const int n = cell.toInt(&ok);
    if (!ok || n < low || n > high)
        Fail(u"%1: %2 is not a number from %3 to %4"_s.arg(table, cell).arg(low).arg(high));
    return n;
}

} // namespace

KanjiTables KanjiTables::Load()
{
    KanjiTables tables;
    const QString kanken = u":/tables/kanken.tsv"_s;
    for (const QStringList& cells : ReadTableRows(kanken, 4)) {
        if (!cells[2].contains(u"https://"_s) && !cells[2].contains(u"http://"_s))
            Fail(u"%1: %2 cites no public page"_s.arg(kanken, cells[0]));
        tables.testRadicals_.insert(cells[0], NumberCell(cells[1], 1, RadicalTable::Count, kanken));
    }
    const QString positions = u":/tables/kanjipositions.tsv"_s;
    for (const QStringList& cells : ReadTableRows(positions, 3))
        tables.positions_.insert(cells[0], NumberCell(cells[1], 0, PositionCount, positions));
    return tables;
}

int KanjiTables::Position(const QString& kanji, const Radical& correct, const RadicalTable& radicals) const
{
    if (IsOwnRadical(kanji, correct, radicals))
        return 0;
    return positions_.value(kanji, correct.position);
}

void KanjiTables::CheckAllUsed() const
{
    QStringList unused;
    for (const QString& kanji : testRadicals_.keys() + positions_.keys())
        if (!used_.contains(kanji))
            unused.append(kanji);
    if (!unused.isEmpty())
        Fail(u"rows for kanji of no level: "_s + unused.join(u' '));
}

QStringList KanziItiLines(const QString& kanji, const Radical& correct, int position)
{
    if (position == correct.position)
        return {};
    return {u"%1,%2,%3"_s.arg(kanji).arg(correct.number).arg(position)};
}
