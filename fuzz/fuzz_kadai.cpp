// SPDX-License-Identifier: GPL-3.0-or-later
// The class's assignments' file of any content: read, written again with
// what was read, then changed by the teacher. The first byte chooses
// between raw file bytes and plain lines that are scrambled line by line
// first (so the fuzzer reaches the line reader behind the scrambler).
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzScrambled.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "learning/HistoryLines.h"
#include "learning/KadaiFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"

namespace {

TKadaiList read()
{
    try {
        return ReadKadaiFile(FuzzFolder());
    } catch (const AppError&) {
        FUZZ_CHECK(!"a readable assignments' file threw");
    }
    return {};
}

void exercise(const QByteArray& fileBytes)
{
    const QString path = KadaiFilePath(FuzzFolder());
    WriteFuzzFile(path, fileBytes);
    const TKadaiList before = read();
    FUZZ_CHECK(ReadFuzzFile(path) == fileBytes); // reading never writes
    for (const TKadai& k : before.Kadai) {
        FUZZ_CHECK(k.Number > 0 && k.Number < before.NextNumber);
        FUZZ_CHECK(k.Sets >= 1 && k.Sets <= KadaiMaxSets && k.Due.isValid());
    }
    // What was read writes back as it was read, the lines kept included.
    const TKadaiList again = ParseKadaiFile(ScrambledLines(KadaiLines(before), ContentKey()) + before.KeptLines);
    FUZZ_CHECK(again.Kadai == before.Kadai);
    FUZZ_CHECK(again.NextNumber == before.NextNumber);
    FUZZ_CHECK(again.KeptLines == before.KeptLines);

    // The teacher gives one more: the others stay, every line kept too.
    int given = 0;
    try {
        ChangeKadaiFile(FuzzFolder(), [&given](TKadaiList& list) {
            given = AddKadai(list, TKadai{0, QStringLiteral("3"), {85, 9}, 2, QDate(2030, 4, 1), 1797000000});
        });
    } catch (const AppError&) {
        FUZZ_CHECK(before.NextNumber >= 1000000000); // only when the numbers ran out,
        FUZZ_CHECK(ReadFuzzFile(path) == fileBytes); // and then nothing changed
        return;
    }
    const TKadaiList after = read();
    FUZZ_CHECK(after.Kadai.size() == before.Kadai.size() + 1);
    FUZZ_CHECK(std::equal(before.Kadai.begin(), before.Kadai.end(), after.Kadai.begin()));
    FUZZ_CHECK(after.Kadai.back().Number == given && given >= before.NextNumber);
    FUZZ_CHECK(after.KeptLines == before.KeptLines);
    FUZZ_CHECK(after.Unreadable == before.Unreadable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetProgramFolderForTesting(FuzzFolder());
    Settings.UserPath = FuzzFolder();
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    exercise(data[0] & 1 ? rest : ScrambledFuzzLines(rest));
    ClearFuzzFolder();
    return 0;
}
