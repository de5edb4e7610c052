// SPDX-License-Identifier: GPL-3.0-or-later
#include "Levels.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int OtherJoyo = 8;   // kanjidic's grade of the jōyō kanji beyond grade 6

bool IsSchoolGrade(int grade)
{
    return grade >= 1 && grade <= 6;
}

bool IsJoyo(int grade)
{
    return IsSchoolGrade(grade) || grade == OtherJoyo;
}

// The jōyō kanji with a permitted alternative form (許容字体) that the
// older lists carry, alternative first.
const QHash<QString, QString>& StandardForms()
{
    static const QHash<QString, QString> forms = {
        {u"剥"_s, u"剝"_s}, {u"填"_s, u"塡"_s}, {u"頬"_s, u"頰"_s}, {u"叱"_s, u"𠮟"_s},
    };
    return forms;
}

// The jōyō kanji a list stands for: its jōyō kanji, and the standard form
// of an alternative form the list carries without its standard form.
qsizetype JoyoCount(const QStringList& kanji, const QHash<QString, KanjidicEntry>& dictionary)
{
    return std::count_if(kanji.begin(), kanji.end(), [&](const QString& k) {
        const QString standard = StandardForms().value(k);
        return IsJoyo(dictionary.value(k).grade) || (!standard.isEmpty() && !kanji.contains(standard));
    });
}

void SortByCodePoint(QStringList& kanji)
{
    std::sort(kanji.begin(), kanji.end(), [](const QString& a, const QString& b) {
        return a.toUcs4() < b.toUcs4();
    });
}

QStringList GradeKanji(int grade, const QHash<QString, KanjidicEntry>& dictionary)
{
    QStringList kanji;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        if (it.value().grade == grade)
            kanji.append(it.key());
    return kanji;
}

QStringList OlderListLessSchoolGrades(const QString& packageDir, const QString& list,
                                      const QHash<QString, KanjidicEntry>& dictionary)
{
    QStringList kanji;
    for (const QString& k : ReadLevelList(packageDir, list))
        if (!IsSchoolGrade(dictionary.value(k).grade))
            kanji.append(k);
    return kanji;
}

} // namespace

const QList<LevelFile>& LevelFiles()
{
    static const QList<LevelFile> levels = {
        {6, u"lv06"_s, u"６級"_s, 5, 193},
        {5, u"lv05"_s, u"５級"_s, 6, 191},
        {4, u"lv04"_s, u"４級"_s, 0, 313},
        {3, u"lv03"_s, u"３級"_s, 0, 284},
        {2, u"lv02pre"_s, u"準２級"_s, 0, 328},
        {1, u"lv02"_s, u"２級"_s, 0, 185},
        {7, u"lv07"_s, u"７級"_s, 4, 202},
    };
    return levels;
}

QStringList LevelKanji(const LevelFile& level, const QString& packageDir,
                       const QHash<QString, KanjidicEntry>& dictionary)
{
    QStringList kanji = level.grade != 0 ? GradeKanji(level.grade, dictionary)
                                         : OlderListLessSchoolGrades(packageDir, level.list, dictionary);
    SortByCodePoint(kanji);
    const qsizetype joyo = JoyoCount(kanji, dictionary);
    if (joyo != level.kanji)
        throw std::runtime_error(QStringLiteral("%1 has %2 jōyō kanji, not %3")
                                     .arg(level.caption).arg(joyo).arg(level.kanji).toStdString());
    return kanji;
}
