// SPDX-License-Identifier: GPL-3.0-or-later
// A user file of any content through the operations that read it: loading
// the records, appending one, deleting them, checking a plain password. The
// first byte chooses between raw file bytes and a plain text that is
// scrambled first (so the fuzzer reaches the lines behind the scrambler).
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"

namespace {

const QString kUser = QStringLiteral("fuzz");

QStringList loadLines(FuzzMessageBoxes& boxes, bool* reported)
{
    const qsizetype before = boxes.shown.size();
    QString text;
    try {
        text = LoadSeiseki(kUser);
    } catch (const AppError&) {
        // An existing file that cannot be opened reaches the caller; here
        // every file can be opened.
        FUZZ_CHECK(!"LoadSeiseki threw on a readable file");
    }
    *reported = boxes.shown.size() > before;
    FUZZ_CHECK(!*reported || text.isEmpty());
    return SplitLines(text);
}

void exercise(const QByteArray& fileBytes)
{
    FuzzMessageBoxes boxes;
    const QString path = UserFilePath(kUser);
    WriteFuzzFile(path, fileBytes);
    TextEncoding encoding;
    DecodeFileBytes(fileBytes, &encoding);

    bool damaged = false;
    const QStringList lines = loadLines(boxes, &damaged);
    if (damaged) {
        FUZZ_CHECK(AddSeiseki(kUser, 3, 10, QStringLiteral("-"), QStringLiteral("3"))
                   == AddSeisekiOutcome::FileDamaged);
        FUZZ_CHECK(ReadFuzzFile(path) == fileBytes); // a damaged file is left as it was
        return;
    }
    FUZZ_CHECK(!lines.isEmpty());

    // A password line in the clear is checked without hashing; hashed lines
    // are left to the tests (each check costs a real Argon2 run).
    if (lines.size() >= 2 && !lines[1].startsWith(u'$')) {
        try {
            const bool match = CheckPassword(kUser, lines[1]);
            FUZZ_CHECK(match == (!lines[1].isEmpty() && IsValidPassword(lines[1])));
        } catch (const AppError&) {
            FUZZ_CHECK(!"CheckPassword threw on a file that loads");
        }
    }
    FUZZ_CHECK(ReadFuzzFile(path) == fileBytes); // reading never rewrites

    FUZZ_CHECK(AddSeiseki(kUser, 7, 10, QStringLiteral("-"), QStringLiteral("3"))
               == AddSeisekiOutcome::Saved);
    TextEncoding after;
    DecodeFileBytes(ReadFuzzFile(path), &after);
    FUZZ_CHECK(after == encoding);
    bool reported = false;
    const QStringList added = loadLines(boxes, &reported);
    FUZZ_CHECK(!reported);
    FUZZ_CHECK(added.size() == lines.size() + 1);
    FUZZ_CHECK(added.mid(0, lines.size()) == lines);
    FUZZ_CHECK(added.last().startsWith(QLatin1String("70,7,10,-,3,")));

    try {
        DeleteSeiseki(kUser);
    } catch (const AppError&) {
        FUZZ_CHECK(!"DeleteSeiseki threw on a file that loads");
    }
    const QStringList kept = loadLines(boxes, &reported);
    FUZZ_CHECK(!reported);
    FUZZ_CHECK(kept == added.mid(0, 2)); // a one-line file keeps the new record as its line 2
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetProgramFolderForTesting(FuzzFolder());
    Settings.UserPath = FuzzFolder();
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    if (data[0] & 1)
        exercise(rest);
    else
        exercise((EncodeText(QString::fromUtf8(rest), ContentKey()) + QLatin1String("\r\n")).toLatin1());
    ClearFuzzFolder();
    return 0;
}
