// SPDX-License-Identifier: GPL-3.0-or-later
// A file of held results of any content, as the next save finds it beside
// a user file: it is read without a crash, its damaged lines are counted,
// and the save adds to the user file exactly the results it holds that the
// user file does not hold yet, then removes it. The first byte chooses
// between raw bytes and plain lines scrambled first.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/HeldSeiseki.h"
#include "users/UnitCode.h"

namespace {

const QString kUser = QStringLiteral("fuzz");

QByteArray scrambledLines(const QByteArray& plain)
{
    QByteArray bytes;
    for (const QString& line : SplitLines(QString::fromLatin1(plain)))
        bytes += EncodeText(line, ContentKey()).toLatin1() + "\r\n";
    return bytes;
}

void exercise(const QByteArray& heldBytes)
{
    FuzzMessageBoxes boxes;
    const QString heldPath = HeldSeisekiPath(kUser);
    try {
        CreateUserFile(kUser, QStringLiteral("pw1"));
    } catch (const AppError&) {
        FUZZ_CHECK(!"cannot make the user file");
    }
    WriteFuzzFile(heldPath, heldBytes);
    const THeldSeiseki held = ParseHeldSeiseki(heldBytes);
    const QStringList before = SplitLines(LoadSeiseki(kUser));
    const QStringList expected = HeldNotYetIn(held, before);
    FUZZ_CHECK(AddSeiseki(kUser, 7, 10, QStringLiteral("-"), QStringLiteral("3")) == AddSeisekiOutcome::Saved);
    const QStringList after = SplitLines(LoadSeiseki(kUser));
    FUZZ_CHECK(boxes.shown.isEmpty());
    FUZZ_CHECK(after.size() == before.size() + expected.size() + 1);
    FUZZ_CHECK(after.mid(before.size(), expected.size()) == expected);
    FUZZ_CHECK(after.last().startsWith(QLatin1String("70,7,10,-,3,")));
    FUZZ_CHECK(!QFile::exists(heldPath));
    // What is written reads back the same.
    const THeldSeiseki again = ParseHeldSeiseki(HeldSeisekiBytes(held.Records, held.Mark));
    FUZZ_CHECK(again.Records == held.Records && again.Mark == held.Mark && again.Unreadable == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetProgramFolderForTesting(FuzzFolder());
    Settings.UserPath = FuzzFolder();
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    exercise(data[0] & 1 ? rest : scrambledLines(rest));
    ClearFuzzFolder();
    return 0;
}
