// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Drill.h"

const std::array<TLevel, LevelCount>& Levels()
{
    static const std::array<TLevel, LevelCount> levels{{
        {6, QStringLiteral("6"), QStringLiteral("６級")},
        {5, QStringLiteral("5"), QStringLiteral("５級")},
        {4, QStringLiteral("4"), QStringLiteral("４級")},
        {3, QStringLiteral("3"), QStringLiteral("３級")},
        {2, QStringLiteral("2-"), QStringLiteral("準２級")},
        {1, QStringLiteral("2"), QStringLiteral("２級")},
    }};
    return levels;
}

namespace {

const TLevel* levelOf(int tag)
{
    for (const TLevel& l : Levels())
        if (l.Tag == tag)
            return &l;
    return nullptr;
}

} // namespace

QString LevelCode(int tag)
{
    const TLevel* l = levelOf(tag);
    return l ? l->Code : QString::number(tag);
}

QString LevelCaption(int tag)
{
    const TLevel* l = levelOf(tag);
    return l ? l->Caption : QString();
}

QString LevelCaptionOfCode(const QString& code)
{
    for (const TLevel& l : Levels())
        if (l.Code == code)
            return l.Caption;
    return code;
}

bool IsGokaku(int seikaiCount, int mondaiKazu, int gokakuLine)
{
    if (mondaiKazu < 1)
        return false;
    return static_cast<long long>(seikaiCount) * 100 >= static_cast<long long>(gokakuLine) * mondaiKazu;
}
