// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Seams.h"

// Keeps the program's single Seams object, created on first use.
Seams& seams()
{
    static Seams s;
    return s;
}

void OpenSetupDialog(SetupPage page)
{
    CallSeam(seams().openSetupDialog, page);
}
