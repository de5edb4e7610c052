// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

// The font families the windows and the settings name, as users of the data
// know them; on Linux they are shown in the installed Japanese faces.
namespace FontName {
inline constexpr std::u16string_view Mincho = u"ＭＳ 明朝";
inline constexpr std::u16string_view PMincho = u"ＭＳ Ｐ明朝";
inline constexpr std::u16string_view Gothic = u"ＭＳ ゴシック";
inline constexpr std::u16string_view PGothic = u"ＭＳ Ｐゴシック";
inline constexpr std::u16string_view Tahoma = u"Tahoma";
} // namespace FontName
