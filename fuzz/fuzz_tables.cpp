// SPDX-License-Identifier: GPL-3.0-or-later
// The radical table, the position table and the positions per kanji from
// any file, against a plain reading of the table rules.
#include "FuzzCheck.h"
#include "common/AppError.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include <map>

namespace {

// What the table rules give for a text: entry -> fields 2 and 3, up to the
// first bad line.
struct Expected {
    std::map<int, std::pair<QString, QString>> entries;
    bool failed = false;
};

Expected expectTable(const QString& text, int count, bool withPosition)
{
    Expected e;
    for (const QString& line : SplitLines(text)) {
        const QStringList f = SplitFields(line);
        if (f.isEmpty())
            continue;
        const std::optional<int> n = TryStrToInt(f[0]);
        if (!n || f.size() < 2) {
            e.failed = true;
            break;
        }
        if (*n >= 1 && *n <= count)
            e.entries[*n] = {f[1], withPosition ? (f.size() >= 3 ? f[2] : QStringLiteral("0")) : QString()};
    }
    return e;
}

// What the rules give for the positions per kanji: (kanji, radical) -> field
// 3, up to the first bad line.
struct ExpectedKanziIti {
    std::map<std::pair<QString, int>, QString> entries;
    bool failed = false;
};

ExpectedKanziIti expectKanziIti(const QString& text)
{
    ExpectedKanziIti e;
    for (const QString& line : SplitLines(text)) {
        const QStringList f = SplitFields(line);
        if (f.isEmpty())
            continue;
        const std::optional<int> n = f.size() >= 3 ? TryStrToInt(f[1]) : std::nullopt;
        if (!n) {
            e.failed = true;
            break;
        }
        if (*n >= 1 && *n <= BusyuCount)
            e.entries[{f[0], *n}] = f[2];
    }
    return e;
}

// Whether a loader stopped with AppError.
template <typename Load>
bool stopsWithError(Load load)
{
    try {
        load();
    } catch (const AppError&) {
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = JoinLines(SplitLines(DecodeFileBytes(FuzzBytes(data, size))));
    ClearBusyuTables();
    const Expected busyu = expectTable(text, BusyuCount, true);
    FUZZ_CHECK(stopsWithError([&] { LoadBusyuTable(text); }) == busyu.failed);
    for (int n = -2; n <= BusyuCount + 2; ++n) {
        const auto it = busyu.entries.find(n);
        FUZZ_CHECK(BusyuName(n) == (it == busyu.entries.end() ? QString() : it->second.first));
        FUZZ_CHECK(BusyuIti(n) == (it == busyu.entries.end() ? QString() : it->second.second));
    }

    const Expected iti = expectTable(text, BusyuItiCount, false);
    FUZZ_CHECK(stopsWithError([&] { LoadBusyuItiTable(text); }) == iti.failed);
    for (int p = -2; p <= BusyuItiCount + 2; ++p) {
        const auto it = iti.entries.find(p);
        FUZZ_CHECK(BusyuItiWord(p) == (it == iti.entries.end() ? QString() : it->second.first));
    }

    // Over the radical table loaded from the same text: a kanji's own line
    // wins, any other question gets the radical's position.
    const ExpectedKanziIti kanziIti = expectKanziIti(text);
    FUZZ_CHECK(stopsWithError([&] { LoadKanziItiTable(text); }) == kanziIti.failed);
    for (const auto& [key, position] : kanziIti.entries)
        FUZZ_CHECK(BusyuItiOf(key.first, key.second) == position);
    for (const QString& line : SplitLines(text)) {
        const QStringList f = SplitFields(line);
        for (int n = 0; n <= BusyuCount + 1; n += 7) {
            const QString kanzi = f.isEmpty() ? QString() : f[0];
            const auto it = kanziIti.entries.find({kanzi, n});
            FUZZ_CHECK(BusyuItiOf(kanzi, n) == (it == kanziIti.entries.end() ? BusyuIti(n) : it->second));
        }
    }
    return 0;
}
