// SPDX-License-Identifier: GPL-3.0-or-later
// File bytes through the reader every data, user and settings file goes
// through: byte-order mark detection, decoding, the line rule, and
// LoadTextFile on a real file.
#include "FuzzCheck.h"
#include "common/AppError.h"
#include "common/TextFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// On a memory file system when there is one: a disk makes the run slow.
QString scratchFile()
{
    static const QString folder =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path = folder + QStringLiteral("/hotaru-fuzz-textfile-%1.txt").arg(getpid());
    return path;
}

void checkLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(u'\r'));
        FUZZ_CHECK(!line.contains(u'\n'));
        FUZZ_CHECK(!line.contains(QChar(0)));
    }
}

// A text made of lines that obey the line rule survives joining and cutting.
void checkRoundTrip(const QStringList& lines)
{
    const QString joined = JoinLines(lines);
    FUZZ_CHECK(joined.size() == [&] {
        qsizetype n = 0;
        for (const QString& l : lines)
            n += l.size() + 2;
        return n;
    }());
    FUZZ_CHECK(SplitLines(joined) == lines);
}

// Text written back in the encoding it came in reads back the same, except
// that code page 932 cannot hold every character.
void checkReencode(const QString& text, TextEncoding enc)
{
    if (enc == TextEncoding::Cp932 && !FitsCp932(text))
        return;
    // A text that itself starts with U+FEFF loses it on the next read: the
    // decoder takes it for a second byte-order mark (known, harmless).
    if (text.startsWith(QChar(0xFEFF)))
        return;
    TextEncoding again = TextEncoding::Cp932;
    FUZZ_CHECK(DecodeFileBytes(EncodeFileText(text, enc), &again) == text);
    FUZZ_CHECK(again == enc || text.isEmpty());
}

void checkLoadTextFile(const QByteArray& bytes, const QStringList& lines)
{
    QFile f(scratchFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    bool loaded = false;
    try {
        loaded = LoadTextFile(scratchFile()) == JoinLines(lines);
    } catch (const AppError&) {
    }
    QFile::remove(scratchFile());
    FUZZ_CHECK(loaded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    TextEncoding enc = TextEncoding::Cp932;
    const QString text = DecodeFileBytes(bytes, &enc);
    const QStringList lines = SplitLines(text);
    checkLines(lines);
    checkRoundTrip(lines);
    checkReencode(text, enc);
    checkLoadTextFile(bytes, lines);
    return 0;
}
