// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the dictionary says about one kanji.
struct KanjidicEntry {
    int classical = 0;   // classical (Kangxi) radical number, 1 … 214
    QString skip;        // SKIP code such as "1-2-4" (1 left|right, 2 top/bottom, …)
    int grade = 0;       // school grade 1 … 6, 8 for the other jōyō kanji, 0 for none
};

// One node of a kanji's composition tree; the root is the kanji itself.
struct TreeNode {
    QString element;     // empty where the source leaves a part unnamed
    QList<TreeNode> children;
};

// Reads kanjidic2.xml.gz (unpacked with gzip -dc). Throws std::runtime_error.
QHash<QString, KanjidicEntry> ReadKanjidic(const QString& gzPath);

// Reads one level list of the npm package, e.g. "lv06" or "lv02pre", in the
// package's order. Throws std::runtime_error.
QStringList ReadLevelList(const QString& packageDir, const QString& listName);

// Reads the composition tree of one kanji; a kanji without one gives a bare root.
TreeNode ReadTree(const QString& packageDir, const QString& kanji);
