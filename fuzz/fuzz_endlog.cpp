// SPDX-License-Identifier: GPL-3.0-or-later
// A log of the program's ends of any content, as the next logon finds it:
// it is read without a crash; once the learner has been told (a line the
// program appends, after whatever the log ends with), nothing is untold
// for them, and a message added after that is all that is.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/EndingBoxes.h"

namespace {

const QString kLearner = QStringLiteral("0A1B2C");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray log = FuzzBytes(data, size);
    (void)UntoldEndMessages(log, kLearner);
    (void)UntoldEndMessages(log, QString());
    const QString path = EndLogPath(FuzzFolder());
    WriteFuzzFile(path, log);
    (void)ReadUntoldEndMessages(path, kLearner);
    try {
        NoteEndMessagesTold(path, kLearner);
    } catch (const AppError&) {
        FUZZ_CHECK(!"the log takes no line");
    }
    FUZZ_CHECK(ReadUntoldEndMessages(path, kLearner).isEmpty());
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::Append));
    f.write("2026-01-05T08:00:00 " + kLearner.toUtf8() + " message 次の\r\n");
    f.close();
    FUZZ_CHECK(ReadUntoldEndMessages(path, kLearner) == QStringList{QStringLiteral("次の")});
    ClearFuzzFolder();
    return 0;
}
