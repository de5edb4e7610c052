// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppEvents.h"

TAppEvents& AppEvents()
{
    static TAppEvents events;
    return events;
}

void OpenSetupDialog(SetupPage page)
{
    emit AppEvents().SetupRequested(page);
}
