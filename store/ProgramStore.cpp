// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ProgramStore.h"

namespace {
TStore* programStore = nullptr;
TLogonInfo lastLogon;
} // namespace

void SetProgramStore(TStore* store)
{
    programStore = store;
    // The noted logon belongs to the store before, so setting any store, even nullptr, puts it
    // back to defaults.
    lastLogon = {};
}

TStore* ProgramStore()
{
    return programStore;
}

void NoteStoreLogon(const TLogonInfo& info)
{
    lastLogon = info;
}

const TLogonInfo& LastStoreLogon()
{
    return lastLogon;
}
