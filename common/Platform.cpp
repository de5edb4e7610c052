// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems' layers share (PlatformPosix.cpp, PlatformWindows.cpp).
#include "common/Platform.h"
#include <algorithm>
#include <iostream>
#include <string>

namespace Platform {

std::optional<QString> ReadPlainLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

} // namespace Platform
