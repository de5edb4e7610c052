// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages of the settings dialog, in the order of its tabs. Kept here so
// that every subsystem can name the page it opens the dialog at.
enum class SetupPage { Option = 0, User = 1, Env = 2 };
