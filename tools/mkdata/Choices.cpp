// SPDX-License-Identifier: GPL-3.0-or-later
#include "Choices.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

int Dice::Below(int k)
{
    // splitmix64
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return int(z % std::uint64_t(k));
}

namespace {

int SkipPattern(const KanjidicEntry& entry)
{
    return entry.skip.section('-', 0, 0).toInt();
}

// A form found inside the whole radical is part of the radical, not the
// form: 璽 shows 玉, whose composition holds 王.
bool ShapeMatches(const TreeNode& node, const QStringList& shapes, const QString& whole, int depth)
{
    if (shapes.contains(node.element))
        return true;
    if (node.element == whole)
        return false;
    return depth > 0 && std::any_of(node.children.begin(), node.children.end(), [&](const TreeNode& child) {
        return ShapeMatches(child, shapes, whole, depth - 1);
    });
}

bool LeadMatches(const KanjiFacts& facts, const Radical& form)
{
    if (form.lead == Lead::None || facts.tree.children.isEmpty())
        return false;
    const int wanted = form.lead == Lead::Left ? 1 : 2;
    return SkipPattern(facts.dictionary) == wanted
        && form.leadGlyphs.contains(facts.tree.children.first().element);
}

// The parts of the composition, breadth first, without the kanji itself.
QStringList PartsBreadthFirst(const TreeNode& root)
{
    QStringList parts;
    QList<const TreeNode*> queue{&root};
    for (int i = 0; i < queue.size(); ++i) {
        if (i > 0 && !queue[i]->element.isEmpty())
            parts.append(queue[i]->element);
        for (const TreeNode& child : queue[i]->children)
            queue.append(&child);
    }
    return parts;
}

void Shuffle(QList<int>& list, Dice& dice)
{
    for (int i = list.size() - 1; i > 0; --i)
        list.swapItemsAt(i, dice.Below(i + 1));
}

// Collects wrong choices under the rules of WrongChoices.
class Picker {
public:
    Picker(const RadicalTable& table, int correct) : table_(table), correct_(table.At(correct))
    {
        pictures_.insert(correct_.PictureKey());
        classicals_.insert(correct_.classical);
    }
    bool Full() const { return picked_.size() == 3; }
    const QList<int>& Picked() const { return picked_; }
    void Offer(int number)
    {
        if (Full() || number < 1 || number > RadicalTable::Count)
            return;
        const Radical& r = table_.At(number);
        if (classicals_.contains(r.classical) || pictures_.contains(r.PictureKey()) || ConfusableWithChosen(number))
            return;
        classicals_.insert(r.classical);
        pictures_.insert(r.PictureKey());
        picked_.append(number);
    }

private:
    bool ConfusableWithChosen(int number) const
    {
        return table_.Confusable(number, correct_.number)
            || std::any_of(picked_.begin(), picked_.end(), [&](int p) { return table_.Confusable(number, p); });
    }

    const RadicalTable& table_;
    const Radical& correct_;
    QSet<QString> pictures_;
    QSet<int> classicals_;
    QList<int> picked_;
};

// Components made of a single stroke are radicals too, but no one would
// take them for the answer.
void OfferParts(Picker& picker, const KanjiFacts& facts, const RadicalTable& table)
{
    for (const QString& part : PartsBreadthFirst(facts.tree)) {
        const int number = table.EntryForGlyph(part);
        if (number != 0 && table.At(number).strokes > 1)
            picker.Offer(number);
    }
}

void OfferLookalikes(Picker& picker, int correct, const RadicalTable& table, Dice& dice)
{
    QList<int> members;
    for (const QList<int>& group : table.Lookalikes())
        if (group.contains(correct))
            for (int number : group)
                if (!members.contains(number))
                    members.append(number);
    Shuffle(members, dice);
    for (int number : members)
        picker.Offer(number);
}

// Radicals of the same position (any position when it has none), nearest in
// stroke count first; drawn from the nearest few so that lines differ.
void OfferNeighbours(Picker& picker, int correct, bool anyPosition, const RadicalTable& table, Dice& dice)
{
    const Radical& c = table.At(correct);
    QList<int> pool;
    for (const Radical& r : table.All())
        if (anyPosition || c.position == 0 || r.position == c.position)
            pool.append(r.number);
    std::stable_sort(pool.begin(), pool.end(), [&](int a, int b) {
        return std::abs(table.At(a).strokes - c.strokes) < std::abs(table.At(b).strokes - c.strokes);
    });
    while (!picker.Full() && !pool.isEmpty())
        picker.Offer(pool.takeAt(dice.Below(std::min<int>(6, pool.size()))));
}

} // namespace

int CorrectRadical(const KanjiFacts& facts, const RadicalTable& table)
{
    // A form that makes up the first part of the kanji wins over one found
    // deeper inside it (燃 is ひへん although 然 holds 灬), and a form among
    // the kanji's own parts wins over one inside a part.
    if (facts.testRadical != 0)
        return facts.testRadical;
    const int classical = facts.dictionary.classical;
    if (facts.kanji == table.At(classical).glyph)
        return classical;
    const QList<const Radical*> forms = table.FormsOf(classical);
    for (const Radical* form : forms)
        if (form->shapes.contains(facts.kanji) || LeadMatches(facts, *form))
            return form->number;
    for (int depth : {1, 8})
        for (const Radical* form : forms)
            if (ShapeMatches(facts.tree, form->shapes, table.At(classical).glyph, depth))
                return form->number;
    return classical;
}

bool IsOwnRadical(const QString& kanji, const Radical& correct, const RadicalTable& table)
{
    return kanji == correct.glyph || kanji == table.At(correct.classical).glyph;
}

QList<int> WrongChoices(const KanjiFacts& facts, int correct, const RadicalTable& table, Dice& dice)
{
    Picker picker(table, correct);
    OfferParts(picker, facts, table);
    OfferLookalikes(picker, correct, table, dice);
    OfferNeighbours(picker, correct, false, table, dice);
    OfferNeighbours(picker, correct, true, table, dice);
    return picker.Picked();
}

QString ProblemLine(const KanjiFacts& facts, const RadicalTable& table, Dice& dice)
{
    const int correct = CorrectRadical(facts, table);
    QList<int> choices = WrongChoices(facts, correct, table, dice);
    Shuffle(choices, dice);
    choices.insert(dice.Below(choices.size() + 1), correct);
    QStringList fields{facts.kanji};
    for (int number : choices)
        fields.append(QString::number(number));
    fields.append(QString::number(correct));
    return fields.join(',');
}
