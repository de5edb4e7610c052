// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <array>

// What the drill is, written once for every part of the program: its levels
// and its pass rule.

// A level of the kanji test. The tag is the number of the level's problem
// file and of its button; the code is what a result record and the answer
// history keep; the caption is what the windows show.
struct TLevel {
    int Tag;
    QString Code;
    QString Caption;
};

constexpr int LevelCount = 6;
// The levels with a button, from the easiest: ６級, ５級, ４級, ３級, 準２級,
// ２級. The level choice, the graph's lines and the statistics window's
// choice of level all take this order.
const std::array<TLevel, LevelCount>& Levels();
// The problem files are numbered 1 (２級) to 7; file 7 (７級) has no button
// and is only mixed in below the others.
constexpr int ProblemFileCount = 7;

// The level code of a tag: "2" for 1, "2-" for 2, the tag in decimal for
// 3..7.
QString LevelCode(int tag);
// The caption of a level by its tag (６級 for 6, 準２級 for 2); empty for a
// tag without a button.
QString LevelCaption(int tag);
// The caption of a level by its code (準２級 for "2-"); a code of no level
// is given back as it is.
QString LevelCaptionOfCode(const QString& code);

// The pass rule, on the exact counts and never on a rounded rate: a set
// passes when its share of right answers reaches the pass line (the line
// itself passes). 16 of 23 is 69.6 %, shown as 70 %, and fails at 70. A
// set of no questions passes nothing.
bool IsGokaku(int seikaiCount, int mondaiKazu, int gokakuLine);
