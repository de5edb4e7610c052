// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The previous program's reading of the answer history, kept as it was
// (apart from "inline", this namespace and the one call named by it), so that the tests can show that
// a file this program writes still reads there, and the benchmarks can time
// the reading before and after side by side.
#include "common/AppError.h"
#include "common/FileReader.h"
#include "common/StrictInt.h"
#include "learning/HistoryFile.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringTokenizer>
#include <algorithm>
#include <array>

namespace Previous {


inline const QString kLineFormat = QStringLiteral("1");
constexpr int kFieldCount = 8;
constexpr int kMaxKanziCodePoints = 16;
constexpr int kMaxLevelLength = 8;
// Longer plain lines are no history lines (their check is not even computed).
constexpr qsizetype kMaxLineLength = 512;

// The check of a plain line's text: its characters are ASCII, one byte each.
inline std::optional<quint16> checkOf(QStringView text)
{
    if (text.size() > kMaxLineLength)
        return std::nullopt;
    char bytes[kMaxLineLength];
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text[i].unicode());
    return qChecksum(QByteArrayView(bytes, text.size()));
}

inline bool isDigitsOnly(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

inline std::optional<QString> kanziFromCodes(QStringView field)
{
    QString kanzi;
    int count = 0;
    for (const QStringView code : QStringTokenizer(field, u'+')) {
        bool ok = false;
        const uint c = isDigitsOnly(code) ? code.toUInt(&ok) : 0;
        if (!ok || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || ++count > kMaxKanziCodePoints)
            return std::nullopt;
        const char32_t u = c;
        kanzi += QStringView(QString::fromUcs4(&u, 1));
    }
    return kanzi;
}

// A level code is short, printable ASCII, without blanks or commas.
inline bool isLevelCode(QStringView text)
{
    if (text.isEmpty() || text.size() > kMaxLevelLength)
        return false;
    for (const QChar c : text)
        if (c.unicode() <= 32 || c.unicode() >= 127 || c == u',')
            return false;
    return true;
}

// The line cut at its commas; at most `max` fields are kept, and false is
// given when the line has fewer than `min`.
template <size_t N>
qsizetype splitFields(QStringView line, std::array<QStringView, N>& fields)
{
    qsizetype n = 0;
    for (const QStringView f : QStringTokenizer(line, u',')) {
        if (n == qsizetype(N))
            break;
        fields[size_t(n++)] = f;
    }
    return n;
}


inline std::optional<THistoryAnswer> ParseHistoryLine(QStringView line)
{
    const qsizetype lastComma = line.lastIndexOf(u',');
    if (lastComma < 0)
        return std::nullopt;
    const QStringView body = line.left(lastComma);
    const QStringView check = line.mid(lastComma + 1);
    bool ok = false;
    if (!isDigitsOnly(check) || check.toUInt(&ok) != checkOf(body) || !ok)
        return std::nullopt;
    // The fields this program reads; later ones and the check are not needed.
    std::array<QStringView, kFieldCount - 1> f;
    if (splitFields(body, f) < kFieldCount - 1 || f[0] != kLineFormat || !isDigitsOnly(f[1]) || !isLevelCode(f[2]))
        return std::nullopt;
    THistoryAnswer a;
    a.When = f[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    a.Level = f[2].toString();
    const auto kanzi = kanziFromCodes(f[3]);
    const auto seikai = TryStrToInt(f[4]);
    if (!kanzi || !seikai || (f[6] != u'0' && f[6] != u'1'))
        return std::nullopt;
    a.Kanzi = *kanzi;
    a.Seikai = *seikai;
    if (!f[5].isEmpty()) {
        a.Picked = TryStrToInt(f[5]);
        if (!a.Picked)
            return std::nullopt;
    }
    a.NameRight = f[6] == u'1';
    return a;
}




// A line longer than this is no history line; it is skipped without being
// held in memory, whatever its length.
constexpr qsizetype kMaxLineBytes = 4096;
constexpr qint64 kReadChunk = 1 << 20;
// Room for the answers is made at once from the file's size (a line takes
// about this many bytes), up to a limit a damaged file cannot push beyond.
constexpr qint64 kTypicalLineBytes = 72;
constexpr qint64 kMaxReserved = 1 << 20;
// Answers dated later than this after the clock are taken for damage (the
// file's clock was wrong, or the line is garbage that happens to check).
constexpr qint64 kFutureSlackSeconds = 24 * 60 * 60;

inline AppError unreadableFile(const QString& path)
{
    return AppError(QStringLiteral("解答の履歴のファイルを読み込めません: %1").arg(path));
}

// Reads the file line by line in chunks, so that neither a long history nor
// a huge damaged file is held whole. Gives every line without its LF, and
// whether it is longer than a history line can be.
class LineReader {
public:
    explicit LineReader(QFile& file) : FFile(file) {}

    template <typename OnLine>
    void forEachLine(OnLine onLine)
    {
        QByteArray chunk(kReadChunk, Qt::Uninitialized);
        QByteArray pending; // the start of a line that runs on into the next chunk
        bool skipping = false;
        for (;;) {
            const qint64 got = FFile.read(chunk.data(), kReadChunk);
            if (got < 0)
                throw unreadableFile(FFile.fileName());
            if (got == 0)
                break;
            const QByteArrayView data(chunk.constData(), got);
            qsizetype start = 0;
            for (qsizetype nl = data.indexOf('\n'); nl >= 0; nl = data.indexOf('\n', start)) {
                const QByteArrayView piece = data.sliced(start, nl - start);
                if (pending.isEmpty() && !skipping) {
                    onLine(piece, piece.size() > kMaxLineBytes);
                } else {
                    if (!skipping)
                        pending.append(piece);
                    onLine(QByteArrayView(pending), skipping || pending.size() > kMaxLineBytes);
                    pending.resize(0);
                    skipping = false;
                }
                start = nl + 1;
            }
            if (!skipping)
                pending.append(data.sliced(start));
            if (pending.size() > kMaxLineBytes) {
                pending.resize(0);
                skipping = true;
            }
        }
        if (!pending.isEmpty() || skipping)
            onLine(QByteArrayView(pending), skipping);
    }

private:
    QFile& FFile;
};

inline QByteArrayView withoutCarriageReturns(QByteArrayView line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

inline std::optional<THistoryAnswer> readLine(QByteArrayView line, const QString& key, qint64 now)
{
    QString plain;
    try {
        plain = DecodeText(QString::fromLatin1(line), key);
    } catch (const AppError&) {
        return std::nullopt;
    }
    std::optional<THistoryAnswer> answer = Previous::ParseHistoryLine(plain);
    if (answer && answer->When > now + kFutureSlackSeconds)
        return std::nullopt;
    return answer;
}

// The kanji and level texts of many answers share one copy each.
class TextPool {
public:
    QString shared(const QString& text)
    {
        const auto it = FTexts.constFind(text);
        if (it != FTexts.cend())
            return *it;
        FTexts.insert(text);
        return text;
    }

private:
    QSet<QString> FTexts;
};


inline THistoryRead ReadHistoryFile(const QString& path, qint64 now)
{
    THistoryRead result;
    if (!QFileInfo::exists(path)) {
        result.Missing = true;
        return result;
    }
    QFile file(path);
    if (!file.open(OpenFileToRead(path, FileKind::AnswerHistory), QIODevice::ReadOnly, QFile::AutoCloseHandle))
        throw unreadableFile(path);
    const QString key = ContentKey();
    TextPool pool;
    result.Answers.reserve(size_t(std::min(file.size() / kTypicalLineBytes, kMaxReserved)));
    LineReader(file).forEachLine([&](QByteArrayView raw, bool overlong) {
        const QByteArrayView line = withoutCarriageReturns(raw);
        if (overlong) {
            ++result.Unreadable;
            return;
        }
        if (line.isEmpty())
            return;
        std::optional<THistoryAnswer> answer = readLine(line, key, now);
        if (!answer) {
            ++result.Unreadable;
            return;
        }
        answer->Kanzi = pool.shared(answer->Kanzi);
        answer->Level = pool.shared(answer->Level);
        result.Answers.push_back(std::move(*answer));
    });
    // Two running copies append whole sets in turn; the answers are used in
    // the order they were given.
    const auto byTime = [](const THistoryAnswer& a, const THistoryAnswer& b) { return a.When < b.When; };
    if (!std::is_sorted(result.Answers.begin(), result.Answers.end(), byTime))
        std::stable_sort(result.Answers.begin(), result.Answers.end(), byTime);
    return result;
}


} // namespace Previous
