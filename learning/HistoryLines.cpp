// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistoryLines.h"
#include "common/FileError.h"
#include "users/Scrambler.h"
#include <QStringList>
#include <array>
#include "common/Platform.h"
#include <cerrno>

namespace {

// A line longer than this is no line of these files; it is skipped without
// being held in memory, whatever its length.
constexpr qsizetype kMaxLineBytes = 4096;
constexpr qsizetype kReadChunk = 1 << 20;

constexpr std::array<qint8, 256> hexValues()
{
    // Every byte that is no hex digit gets -1, whose sign bit unscramble looks for.
    std::array<qint8, 256> v{};
    for (int c = 0; c < 256; ++c)
        v[size_t(c)] = -1;
    for (int c = '0'; c <= '9'; ++c)
        v[size_t(c)] = qint8(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        v[size_t(c)] = qint8(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        v[size_t(c)] = qint8(c - 'a' + 10);
    return v;
}
constexpr std::array<qint8, 256> kHex = hexValues();

// Unscrambles as DecodeText does (a last odd digit is ignored), into `out`.
// `key` is the key repeated to the length of the longest line.
bool unscramble(QByteArrayView line, const QByteArray& key, QByteArray& out)
{
    // Two digits make one byte, so a line of at most 4096 characters needs at most 2048 key bytes.
    // The loop checks no bounds: callers must refuse longer lines first.
    const qsizetype n = line.size() / 2;
    out.resize(n);
    const uchar* in = reinterpret_cast<const uchar*>(line.data());
    char* o = out.data();
    const char* k = key.constData();
    int bad = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = kHex[in[2 * i]];
        const int lo = kHex[in[2 * i + 1]];
        // Digit values 0 to 15 keep this non-negative, while a single -1 makes it negative for
        // good, so one test after the loop covers the whole line.
        bad |= hi | lo;
        o[i] = char(((hi << 4) | lo) ^ k[i]);
    }
    return bad >= 0;
}

// The key's characters as the scrambler uses them (their low 8 bits),
// repeated for the longest line; an empty key scrambles nothing.
QByteArray keyBytes(const QString& key)
{
    // 4096 / 2 + 1 = 2049 bytes, enough to index the key directly without a modulo for each byte.
    QByteArray bytes(kMaxLineBytes / 2 + 1, '\0');
    if (!key.isEmpty())
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(key[i % key.size()].unicode() & 0xFF);
    return bytes;
}

// Splits what is read into lines; a line that runs on into the next chunk
// is carried over, a line too long for these files only counted.
class LineSplitter {
public:
    LineSplitter(const QString& key, const std::function<void(std::optional<QByteArrayView>)>& onLine)
        : FKey(keyBytes(key)), FOnLine(onLine)
    {
    }

    // A line lying whole within the chunk is decoded in place. Only one cut by the chunk's end is
    // copied to FPending and joined with its rest on the next call.
    void take(QByteArrayView data)
    {
        qsizetype start = 0;
        for (qsizetype nl = data.indexOf('\n'); nl >= 0; nl = data.indexOf('\n', start)) {
            const QByteArrayView piece = data.sliced(start, nl - start);
            if (FPending.isEmpty() && !FSkipping) {
                line(piece, piece.size() > kMaxLineBytes);
            } else {
                if (!FSkipping)
                    FPending.append(piece);
                line(FPending, FSkipping || FPending.size() > kMaxLineBytes);
                FPending.resize(0);
                FSkipping = false;
            }
            start = nl + 1;
        }
        if (!FSkipping)
            FPending.append(data.sliced(start));
        // Drops the text but remembers the line, so a line of any length holds no more than the
        // limit plus one chunk. Its end, in a later chunk, reports it once.
        if (FPending.size() > kMaxLineBytes) {
            FPending.resize(0);
            FSkipping = true;
        }
    }

    // Must follow the last take: a final line without a line break is still waiting in FPending.
    void finish()
    {
        if (!FPending.isEmpty() || FSkipping)
            line(FPending, FSkipping);
    }

private:
    void line(QByteArrayView raw, bool overlong)
    {
        while (raw.endsWith('\r'))
            raw.chop(1);
        // Tested before the empty check, because a skipped line arrives here with its text already
        // dropped and must still be reported.
        if (overlong) {
            FOnLine(std::nullopt);
            return;
        }
        if (raw.isEmpty())
            return;
        // FPlain is reused for the next line, so the callback must copy whatever it wants to keep.
        if (unscramble(raw, FKey, FPlain))
            FOnLine(QByteArrayView(FPlain));
        else
            FOnLine(std::nullopt);
    }

    QByteArray FKey;
    const std::function<void(std::optional<QByteArrayView>)>& FOnLine;
    QByteArray FPending;
    QByteArray FPlain;
    bool FSkipping = false;
};

} // namespace

QByteArray ScrambledLines(const QStringList& plainLines, const QString& key)
{
    QByteArray bytes;
    for (const QString& line : plainLines) {
        bytes += EncodeText(line, key).toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

// The key starts again at each line, so `from` must be the first byte of a line.
void ForEachPlainLine(int fd, qint64 from, const QString& path, const QString& key,
                      const std::function<void(std::optional<QByteArrayView> plain)>& onLine)
{
    LineSplitter lines(key, onLine);
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    qint64 at = from;
    for (;;) {
        const qint64 got = Platform::ReadAt(fd, chunk.data(), kReadChunk, at);
        if (got < 0)
            throw FileError(FileProblem::NotReadable, path, ErrnoReason(errno));
        // A read may give fewer bytes than asked for; only 0 means the end.
        if (got == 0)
            break;
        at += got;
        lines.take(QByteArrayView(chunk.constData(), got));
    }
    lines.finish();
}

void ForEachPlainLine(QByteArrayView bytes, const QString& key,
                      const std::function<void(QByteArrayView raw, std::optional<QByteArrayView> plain)>& onLine)
{
    const QByteArray keyed = keyBytes(key);
    QByteArray plain;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        QByteArrayView raw = bytes.sliced(start, end - start);
        // Without a last line break this becomes size + 1, which ends the loop.
        start = end + 1;
        // Measured with the carriage return still on: 4096 characters and "\r" make 4097 and are
        // refused, as in LineSplitter.
        const bool overlong = raw.size() > kMaxLineBytes;
        while (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.isEmpty() && !overlong)
            continue;
        if (!overlong && unscramble(raw, keyed, plain))
            onLine(raw, QByteArrayView(plain));
        else
            onLine(raw, std::nullopt);
    }
}
