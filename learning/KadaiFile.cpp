// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/KadaiFile.h"
#include "common/AppError.h"
#include "common/Drill.h"
#include "common/FileLock.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/Platform.h"
#include "learning/HistoryFields.h"
#include "learning/HistoryLines.h"
#include "learning/LearnerFiles.h"
#include "users/InstallKeys.h"
#include "users/UserFolderNames.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <array>

using namespace HistoryFields;

namespace {

// Turns the class's assignments into checked, scrambled lines and back, and changes their file
// under a lock. ParseKadaiFile sorts the lines into assignments it can use and KeptLines, which
// ChangeKadaiFile writes back behind the lines made by KadaiLines. After parsing, NextNumber is
// above the number of each assignment in the list, and AddKadai depends on that to give out unused
// ones.
constexpr int kMaxNumber = 1000000000;
const QString kDueFormat = QStringLiteral("yyyyMMdd");

QString number(qint64 n)
{
    return QString::number(n);
}

// The whole code must match, so "2" is not taken for "2-".
bool isLevel(QByteArrayView code)
{
    return std::any_of(Levels().begin(), Levels().end(),
                       [code](const TLevel& l) { return l.Code.toLatin1() == code.toByteArray(); });
}

std::optional<int> count(QByteArrayView text, int most)
{
    const auto v = Digits(text, quint64(most));
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// An empty field is a good value, an empty list meaning every radical; nullopt makes the caller
// refuse the whole line.
std::optional<std::vector<int>> radicals(QByteArrayView field)
{
    std::vector<int> busyu;
    if (field.isEmpty())
        return busyu;
    qsizetype start = 0;
    for (;;) {
        const qsizetype plus = field.indexOf('+', start);
        // For "12+7" the first round takes "12" and moves start to 3; the second finds no further
        // plus, takes "7" and returns.
        const QByteArrayView one = field.sliced(start, (plus < 0 ? field.size() : plus) - start);
        const auto r = Digits(one, 100000);
        // The size is checked before adding, so the 300th radical is still taken and a 301st
        // refuses the line.
        if (!r || busyu.size() >= size_t(KadaiMaxBusyu))
            return std::nullopt;
        busyu.push_back(int(*r));
        if (plus < 0)
            return busyu;
        start = plus + 1;
    }
}

std::optional<TKadai> readKadai(const std::array<QByteArrayView, 8>& f, qsizetype n)
{
    if (n < 7 || !isLevel(f[2]))
        return std::nullopt;
    // One below the bound, so that the number after it still fits as NextNumber.
    const auto num = count(f[1], kMaxNumber - 1);
    const auto sets = count(f[3], KadaiMaxSets);
    const QDate due = f[4].size() == 8 ? QDate::fromString(QString::fromLatin1(f[4]), kDueFormat) : QDate();
    const auto made = Time(f[5]);
    const auto busyu = radicals(f[6]);
    // Zero is refused for both: answers with number 0 count for no assignment, and an assignment
    // of 0 sets would be finished before it began.
    if (!num || *num == 0 || !sets || *sets == 0 || !due.isValid() || !made || !busyu)
        return std::nullopt;
    return TKadai{*num, QString::fromLatin1(f[2]), *busyu, *sets, due, *made};
}

} // namespace

QStringList KadaiLines(const TKadaiList& list)
{
    // The next number is stored rather than worked out from the assignments: when number 5, the
    // newest, is removed, the head line still says 6 and 5 is not given out again.
    QStringList lines{WithCheck(QStringLiteral("K,1,%1").arg(list.NextNumber))};
    for (const TKadai& k : list.Kadai) {
        QStringList busyu;
        for (int b : k.Busyu)
            busyu.append(number(b));
        lines.append(WithCheck(QStringList{QStringLiteral("A"), number(k.Number), k.Level, number(k.Sets),
                                           k.Due.toString(kDueFormat), number(k.Made), busyu.join(u'+')}
                                   .join(u',')));
    }
    return lines;
}

TKadaiList ParseKadaiFile(QByteArrayView bytes)
{
    TKadaiList list;
    QSet<int> numbers;
    int next = 1;
    ForEachPlainLine(bytes, ContentKey(), [&](QByteArrayView raw, std::optional<QByteArrayView> plain) {
        const std::optional<QByteArrayView> body = plain ? CheckedBody(*plain) : std::nullopt;
        std::array<QByteArrayView, 8> f;
        const qsizetype n = body ? Split(*body, f) : 0;
        bool read = false;
        // A head line with another version than 1 falls through to the branch for unknown kinds,
        // and is kept without counting as unreadable.
        if (body && f[0] == "K" && n >= 3 && f[1] == "1") {
            if (const auto v = count(f[2], kMaxNumber)) {
                // Taking the larger value makes the order of the lines irrelevant, and a second
                // head line cannot lower the number.
                next = std::max(next, *v);
                read = true;
            }
        } else if (body && f[0] == "A") {
            const std::optional<TKadai> kadai = readKadai(f, n);
            // The first line with a number wins; a later one with the same number is kept as
            // unreadable.
            if (kadai && !numbers.contains(kadai->Number)) {
                numbers.insert(kadai->Number);
                // If the head line says 3 but an assignment numbered 7 follows, the next number
                // becomes 8.
                next = std::max(next, std::min(kadai->Number + 1, kMaxNumber));
                list.Kadai.push_back(*kadai);
                read = true;
            }
        } else if (body && f[0].size() == 1 && f[0].front() >= 'A' && f[0].front() <= 'Z') {
            (list.KeptLines += raw) += "\r\n"; // a later program's kind of line
            return;
        }
        if (!read) {
            ++list.Unreadable;
            (list.KeptLines += raw) += "\r\n";
        }
    });
    list.NextNumber = next;
    return list;
}

QString KadaiFilePath(const QString& folder)
{
    return QDir(folder).filePath(KadaiFileName);
}

TKadaiList ReadKadaiFile(const QString& folder)
{
    const QString path = KadaiFilePath(folder);
    if (!Platform::StatusOf(path))
        return {};
    return ParseKadaiFile(ReadFileBytes(path, FileKind::Kadai));
}

void ChangeKadaiFile(const QString& folder, const std::function<void(TKadaiList&)>& change)
{
    const QString path = KadaiFilePath(folder);
    // Taken before the file is looked at and held until it is written, so that two writers cannot
    // start from the same list and one lose the other's change.
    const FileLock lock(path + LockSuffix, path);
    const bool fresh = !Platform::StatusOf(path);
    TKadaiList list = ReadKadaiFile(folder);
    // An exception thrown by `change` leaves before the save, and the file keeps its old content.
    change(list);
    // KeptLines are the raw bytes of the file, already scrambled, so they are joined on after the
    // scrambling.
    SaveFileAtomically(path, ScrambledLines(KadaiLines(list), ContentKey()) + list.KeptLines, FileKind::Kadai);
    if (fresh) // the learners read it; the teacher alone writes it
        Platform::SetPermissions(path, 0644);
}

int AddKadai(TKadaiList& list, TKadai kadai)
{
    // A number is never given twice: a file whose numbers ran out takes no more.
    if (list.NextNumber >= kMaxNumber)
        throw AppError(QStringLiteral("かだいの番号がもうありません"));
    // Replaces whatever number the caller had set.
    kadai.Number = list.NextNumber;
    ++list.NextNumber;
    list.Kadai.push_back(std::move(kadai));
    return list.Kadai.back().Number;
}

bool RemoveKadai(TKadaiList& list, int number)
{
    const auto it = std::find_if(list.Kadai.begin(), list.Kadai.end(), [number](const TKadai& k) { return k.Number == number; });
    if (it == list.Kadai.end())
        return false;
    // NextNumber stays as it is, so the removed number is not used again.
    list.Kadai.erase(it);
    return true;
}
