// SPDX-License-Identifier: GPL-3.0-or-later
// An answer history file of any content: read back, then a set appended.
// The first byte chooses between raw file bytes and plain lines that are
// scrambled line by line first (so the fuzzer reaches the line reader behind
// the scrambler).
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "learning/HistoryFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include <algorithm>

namespace {

constexpr qint64 kNow = 1797000000;

THistoryAnswers appendedSet()
{
    THistoryAnswer a;
    a.When = kNow - 30;
    a.Level = QStringLiteral("3");
    a.Kanzi = QStringLiteral("郡");
    a.Seikai = 163;
    a.Picked = 170;
    THistoryAnswer b = a;
    b.When = kNow - 20;
    b.Kanzi = QStringLiteral("𠮟");
    b.Picked.reset();
    b.NameRight = true;
    return {a, b};
}

QByteArray scrambledLines(const QByteArray& plain)
{
    QByteArray bytes;
    for (const QByteArray& line : plain.split('\n'))
        bytes += EncodeText(QString::fromLatin1(line), ContentKey()).toLatin1() + "\r\n";
    return bytes;
}

THistoryRead read(const QString& path)
{
    try {
        return ReadHistoryFile(path, kNow);
    } catch (const AppError&) {
        FUZZ_CHECK(!"a readable history file threw");
    }
    return {};
}

void exercise(const QByteArray& fileBytes)
{
    const QString path = HistoryFilePath(QStringLiteral("fuzz"));
    WriteFuzzFile(path, fileBytes);
    const THistoryRead before = read(path);
    FUZZ_CHECK(!before.Missing);
    FUZZ_CHECK(ReadFuzzFile(path) == fileBytes); // reading never writes
    for (const THistoryAnswer& a : before.Answers) {
        FUZZ_CHECK(a.When <= kNow + 24 * 60 * 60);
        FUZZ_CHECK(ParseHistoryLine(HistoryLine(a)) == a);
    }

    const THistoryAnswers set = appendedSet();
    AppendHistoryFile(path, set);
    const QByteArray grown = ReadFuzzFile(path);
    FUZZ_CHECK(grown.startsWith(fileBytes)); // what the file held stays as it was
    const THistoryRead after = read(path);
    FUZZ_CHECK(after.Unreadable == before.Unreadable);
    THistoryAnswers expected = before.Answers;
    expected.insert(expected.end(), set.begin(), set.end());
    std::stable_sort(expected.begin(), expected.end(),
                     [](const THistoryAnswer& x, const THistoryAnswer& y) { return x.When < y.When; });
    FUZZ_CHECK(after.Answers == expected);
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
