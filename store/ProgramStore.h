// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/OffThread.h"
#include "store/Store.h"
#include <functional>

// The learners' store the program's windows use when the installation file
// names a school server (users/InstallKeys.h, [Server]). None is set for a
// user folder of files: the windows then work on the files as they always
// have. The program owns it; it lives until the program ends.
void SetProgramStore(TStore* store);
TStore* ProgramStore();

// Runs `call` on the program's store off the window thread
// (common/OffThread.h): the windows repaint while it waits for the
// network, which the store bounds by its own time limits.
template <class R>
R CallProgramStore(const std::function<R(TStore&)>& call)
{
    R reply;
    WaitOffWindowThread([&] { reply = call(*ProgramStore()); });
    return reply;
}

// How the last logon through the store went (a one-time password asks for
// a new one at once).
void NoteStoreLogon(const TLogonInfo& info);
const TLogonInfo& LastStoreLogon();
