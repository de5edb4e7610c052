// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestState.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "settings/Settings.h"

// Overwrites the globals and cuts the event connections, so call it before a test sets up values
// of its own.
void ResetProgramState()
{
    Settings = TSettings{};
    ClearLogon();
    SeisekiOpen = false;
    AppEvents().disconnect();
    SetProgramFolderForTesting(QString());
    SetProgramFolderWritableForTesting(std::nullopt);
}
