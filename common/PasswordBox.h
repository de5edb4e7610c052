// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// Makes a box a password box: one "*" per character, shown at once, and no
// input method, so that what is typed never passes through a composition
// window, a prediction list or an input-method history.
void MakePasswordBox(QLineEdit* box);
