// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "Sources.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One level of the test and the problem file it becomes. Since the 2020
// test year the levels of the elementary grades follow the school
// allocation of 2020: ７級 is grade 4, ６級 grade 5 and ５級 grade 6. The
// higher levels are the lists of 2012 to 2019 less the kanji that moved
// into the elementary grades.
struct LevelFile {
    int file;           // number of the problem file, 1 … 7
    QString list;       // name of the list, e.g. u"lv06"
    QString caption;    // e.g. u"６級"
    int grade;          // school grade the level is made of, 0 for a higher level
    int kanji;          // how many jōyō kanji the level has
};

// The levels in the order the generator writes them.
const QList<LevelFile>& LevelFiles();

// The kanji of a level in code point order: the kanji of its school grade,
// or the older list (from the npm package) less the kanji of any school
// grade. A higher level keeps the older list's alternative forms: 剥 beside
// 剝 is not a jōyō kanji of its own, 叱 without 𠮟 stands for 𠮟. Throws
// std::runtime_error when the number of jōyō kanji is not the level's count.
QStringList LevelKanji(const LevelFile& level, const QString& packageDir,
                       const QHash<QString, KanjidicEntry>& dictionary);
