// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadicalTable.h"

#include <QFile>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

QList<QStringList> ReadTableRows(const QString& resource, int columns)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail("missing table " + resource);
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (cells.size() != columns)
            Fail(QStringLiteral("%1: bad line: %2").arg(resource, line));
        rows.append(cells);
    }
    return rows;
}

namespace {

// Strokes of the classical radicals, which the classical order groups by count.
int ClassicalStrokes(int number)
{
    static const int firstOfCount[] = {1, 7, 30, 61, 95, 118, 147, 167, 176,
                                       187, 195, 201, 205, 209, 211, 212, 214};
    int strokes = 0;
    for (int first : firstOfCount)
        if (number >= first)
            ++strokes;
    return strokes;
}

QStringList ListCell(const QString& cell)
{
    return cell == "-" ? QStringList() : cell.split(',');
}

Radical ClassicalRow(const QStringList& cells)
{
    Radical r;
    r.number = r.classical = cells[0].toInt();
    r.glyph = cells[1];
    r.names = cells[2];
    r.position = cells[3].toInt();
    r.strokes = ClassicalStrokes(r.number);
    return r;
}

Radical VariantRow(const QStringList& cells)
{
    Radical r;
    r.number = cells[0].toInt();
    r.classical = cells[1].toInt();
    r.glyph = cells[2];
    r.names = cells[3];
    r.position = cells[4].toInt();
    r.strokes = cells[5].toInt();
    r.shapes = ListCell(cells[6]);
    r.lead = cells[7] == "L" ? Lead::Left : cells[7] == "T" ? Lead::Top : Lead::None;
    r.leadGlyphs = ListCell(cells[8]);
    r.drawing = cells[9] == "N" ? Drawing::Narrow : cells[9] == "W" ? Drawing::Flat : Drawing::Full;
    return r;
}

QList<QList<int>> ReadLookalikes()
{
    QList<QList<int>> groups;
    for (const QStringList& row : ReadTableRows(":/tables/lookalikes.txt", 1)) {
        QList<int> group;
        for (const QString& number : row[0].split(' ', Qt::SkipEmptyParts))
            group.append(number.toInt());
        groups.append(group);
    }
    return groups;
}

QSet<std::pair<int, int>> ReadConfusablePairs()
{
    QSet<std::pair<int, int>> pairs;
    for (const QStringList& row : ReadTableRows(QStringLiteral(":/tables/confusable.txt"), 1)) {
        const QStringList numbers = row[0].split(u' ', Qt::SkipEmptyParts);
        if (numbers.size() != 2)
            Fail(QStringLiteral("confusable.txt: not a pair: %1").arg(row[0]));
        const int a = numbers[0].toInt(), b = numbers[1].toInt();
        pairs.insert({std::min(a, b), std::max(a, b)});
    }
    return pairs;
}

} // namespace

RadicalTable RadicalTable::Load()
{
    RadicalTable table;
    for (const QStringList& cells : ReadTableRows(":/tables/radicals.tsv", 4))
        table.entries_.append(ClassicalRow(cells));
    for (const QStringList& cells : ReadTableRows(":/tables/variants.tsv", 10))
        table.entries_.append(VariantRow(cells));
    for (int i = 0; i < table.entries_.size(); ++i)
        if (table.entries_[i].number != i + 1)
            Fail(QStringLiteral("radical table out of order at %1").arg(i + 1));
    if (table.entries_.size() != Count)
        Fail(QStringLiteral("radical table has %1 entries").arg(table.entries_.size()));
    for (const Radical& r : table.entries_) {
        if (r.number <= 214)
            table.byGlyph_.insert(r.glyph, r.number);
        for (const QString& shape : r.shapes)
            table.byGlyph_.insert(shape, r.number);
    }
    for (const Radical& r : table.entries_)
        if (r.drawing == Drawing::Full && !table.byGlyph_.contains(r.glyph))
            table.byGlyph_.insert(r.glyph, r.number);
    const QHash<int, Drawing> drawings = LoadPictureDrawings();
    for (auto it = drawings.begin(); it != drawings.end(); ++it)
        table.entries_[it.key() - 1].drawing = it.value();
    table.lookalikes_ = ReadLookalikes();
    table.confusable_ = ReadConfusablePairs();
    return table;
}

QList<const Radical*> RadicalTable::FormsOf(int classical) const
{
    QList<const Radical*> forms;
    for (int i = 214; i < entries_.size(); ++i)
        if (entries_[i].classical == classical)
            forms.append(&entries_[i]);
    return forms;
}

QHash<int, Drawing> LoadPictureDrawings()
{
    static const QHash<QString, Drawing> kinds = {
        {QStringLiteral("small"), Drawing::Small}, {QStringLiteral("filled"), Drawing::Filled},
        {QStringLiteral("upper"), Drawing::Upper}, {QStringLiteral("lower"), Drawing::Lower},
    };
    QHash<int, Drawing> drawings;
    for (const QStringList& cells : ReadTableRows(QStringLiteral(":/tables/pictures.tsv"), 3)) {
        const int number = cells[0].toInt();
        if (number < 1 || number > RadicalTable::Count || !kinds.contains(cells[1]))
            Fail(QStringLiteral("pictures.tsv: bad line: %1").arg(cells.join(u'\t')));
        drawings.insert(number, kinds.value(cells[1]));
    }
    return drawings;
}

QStringList LoadPositionWords()
{
    QStringList words;
    for (const QStringList& cells : ReadTableRows(":/tables/positions.tsv", 2))
        words.append(cells[1]);
    if (words.size() != 11)
        Fail("the position table needs 11 words");
    return words;
}
