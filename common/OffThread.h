// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

// Runs `work` (storage work that may wait for a lock held by another seat:
// it asks nothing of the user) on a thread of its own and returns when it
// is done. Called on the window thread, that thread goes on handling every
// event but the user's input meanwhile: the windows repaint, and a lock
// waited for is told through TAppEvents::SavingWaits. An exception `work`
// throws comes through. Elsewhere `work` simply runs.
void WaitOffWindowThread(const std::function<void()>& work);
