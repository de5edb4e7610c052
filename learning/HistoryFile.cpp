// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistoryFile.h"
#include "common/AppError.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include "users/UserFile.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

const QString kHistoryExtension = QStringLiteral(".snh");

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

AppError unreadableFile(const QString& path)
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

QByteArrayView withoutCarriageReturns(QByteArrayView line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<THistoryAnswer> readLine(QByteArrayView line, const QString& key, qint64 now)
{
    QString plain;
    try {
        plain = DecodeText(QString::fromLatin1(line), key);
    } catch (const AppError&) {
        return std::nullopt;
    }
    std::optional<THistoryAnswer> answer = ParseHistoryLine(plain);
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

} // namespace

QString HistoryFilePath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + kHistoryExtension;
}

THistoryRead ReadHistoryFile(const QString& path, qint64 now)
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

void AppendHistoryFile(const QString& path, const THistoryAnswers& answers)
{
    if (answers.empty())
        return;
    const QString key = ContentKey();
    QByteArray block;
    for (const THistoryAnswer& a : answers) {
        block += EncodeText(HistoryLine(a), key).toLatin1();
        block += "\r\n";
    }
    AppendLinesDurably(path, block, FileKind::AnswerHistory);
}
