// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts every program-wide value (settings, logon, events) back to its state
// at program start, so tests do not depend on each other's order.
void ResetProgramState();
