// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems' watches share (EndSignalsPosix.cpp, EndSignalsWindows.cpp).
#include "common/EndSignals.h"

void EndSignals::Arrived(int signal)
{
    if (FReceived == 0)
        FReceived = signal;
    emit Requested(signal);
}
