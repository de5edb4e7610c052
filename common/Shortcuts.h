// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtCore/qnamespace.h>

// The program's keyboard shortcuts, each defined once. None of them is a
// plain digit, Enter or Esc (the keys that answer a question) or an Alt
// key (the captions' accelerators).
namespace Shortcut {
inline constexpr QKeyCombination Help{Qt::Key_F1};
inline constexpr QKeyCombination Print = Qt::CTRL | Qt::Key_P;
inline constexpr QKeyCombination Renew{Qt::Key_F5};
inline constexpr QKeyCombination CloseWindow = Qt::CTRL | Qt::Key_W;
inline constexpr QKeyCombination Quit = Qt::CTRL | Qt::Key_Q;
// The next and the previous page of a window with pages (round from the
// last to the first and back).
inline constexpr QKeyCombination NextPage[] = {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown};
// Shift+Tab comes as Backtab from most keyboards, as Tab from some.
inline constexpr QKeyCombination PreviousPage[] = {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
                                                   Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageUp};
} // namespace Shortcut
