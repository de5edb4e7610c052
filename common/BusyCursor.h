// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shows the busy cursor over the program's windows while it lives, so that
// long work never looks like a window that hangs. A message box shown
// meanwhile has the ordinary arrow.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
