// SPDX-License-Identifier: GPL-3.0-or-later
// A seat's journal of sets for the school server, of any content: it reads
// without a crash, counts what it could not read, and every set it reads
// is read back the same after it is written again, alone and after other
// bytes (a cut set before it never changes it).
#include "FuzzCheck.h"
#include "server/ServerJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const TJournalRead read = ParseJournal(bytes);
    FUZZ_CHECK(read.Damaged >= 0 && read.CutSets >= 0);
    for (const TStoreSet& set : read.Sets) {
        const QByteArray lines = JournalLines(set);
        const TJournalRead again = ParseJournal(lines);
        FUZZ_CHECK(again.Sets.size() == 1 && again.Sets.front() == set);
        FUZZ_CHECK(again.Damaged == 0 && again.CutSets == 0);
        const TJournalRead after = ParseJournal(bytes + "\r\n" + lines);
        FUZZ_CHECK(!after.Sets.empty() && after.Sets.back() == set);
    }
    return 0;
}
