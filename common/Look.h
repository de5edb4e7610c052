// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Fonts.h"
#include "common/Version.h"
#include <QColor>
#include <QString>

// The program's look: the window system's named colours and the windows'
// titles here, the windows' fonts in Fonts.h.

// The named colours every window, the graph and the prints use. Window text
// is black on every colour scheme, so a dark scheme never shows text in the
// colour of the background it was chosen for.
namespace Colour {
inline constexpr QColor clWhite{255, 255, 255};
inline constexpr QColor clAqua{0, 255, 255};
inline constexpr QColor clLime{0, 255, 0};
inline constexpr QColor clGreen{0, 128, 0};
inline constexpr QColor clRed{255, 0, 0};
inline constexpr QColor clMaroon{128, 0, 0};
inline constexpr QColor clBlue{0, 0, 255};
inline constexpr QColor clNavy{0, 0, 128};
inline constexpr QColor clOlive{128, 128, 0};
inline constexpr QColor clPurple{128, 0, 128};
inline constexpr QColor clTeal{0, 128, 128};
inline constexpr QColor clWindowText{0, 0, 0};
// 17919: a failed set, a rate below the pass line.
inline constexpr QColor clOrangeRed{255, 69, 0};
// 14745599: the logon dialog's background, the results table's header row.
inline constexpr QColor clLightYellow{255, 255, 224};
// Behind the kana of a wrong name that differ from the right one.
inline constexpr QColor clMarkYellow{255, 230, 80};
} // namespace Colour

// The windows' titles.
namespace WindowTitle {
// The program's title: the task bar and the plain message boxes.
inline const QString Program = QStringLiteral("ほたる君");
// The main window's design caption and the logon dialog's: the version's
// first number only.
inline const QString Main = QStringLiteral("ほたる君 ver." HOTARU_VERSION_MAJOR);
inline const QString Setup = QStringLiteral("設定");
inline const QString Help = QStringLiteral("ヘルプ");
inline const QString BusyuSeiseki = QStringLiteral("部首別の成績");
inline const QString LevelMap = QStringLiteral("級の地図");
} // namespace WindowTitle

// The menu item that opens 「部首別の成績」, in the ファイル menu of the main
// window and of the results window.
namespace MenuText {
inline const QString BusyuSeiseki = QStringLiteral("部首別の成績(&B)");
// The menu item and the level screen's button that open 「級の地図」.
inline const QString LevelMap = QStringLiteral("級の地図(&M)");
} // namespace MenuText
