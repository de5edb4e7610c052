// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LevelMapLook.h"
#include "learning/LevelMapTexts.h"
#include <array>

// The colours are of Okabe and Ito's palette for colour-blind readers
// (white, yellow, vermilion, blue). A tile of 48 pixels with its kanji
// averages a grey of about 227, 174, 134 (the dark hatch over the
// vermilion) and 94 (tests/learning/tst_levelmap.cpp measures them).
const TMapStateLook& MapStateLook(TMapState state)
{
    static const std::array<TMapStateLook, MapStateCount> looks{{
        {QColor(255, 255, 255), QColor(96, 96, 96), QColor(150, 150, 150), Qt::DashLine, false, QColor(),
         QString(), LevelMapText::Unseen},
        {QColor(236, 146, 96), QColor(0, 0, 0), QColor(170, 70, 0), Qt::SolidLine, true, QColor(170, 70, 0),
         LevelMapText::MarkWeak, LevelMapText::Weak},
        {QColor(240, 228, 66), QColor(0, 0, 0), QColor(160, 140, 0), Qt::SolidLine, false, QColor(),
         LevelMapText::MarkLearning, LevelMapText::Learning},
        {QColor(0, 114, 178), QColor(255, 255, 255), QColor(0, 60, 100), Qt::SolidLine, false, QColor(),
         LevelMapText::MarkKnown, LevelMapText::Known},
    }};
    return looks[static_cast<std::size_t>(state)];
}
