#include "quiz/BusyuTable.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "common/Seams.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "settings/Settings.h"

std::array<TBusyuEntry, BusyuCount + 1> BusyuTable;
std::array<QString, BusyuItiCount + 1> BusyuItiTable;
bool BusyuTablesLoaded = false;

namespace {

const QString kNoBusyuFile = QStringLiteral("部首ファイルが見つかりません");
const QString kNoItiFile = QStringLiteral("部首位置ファイルが見つかりません");

// The line as a message quotes it: a damaged file can hold a line of
// megabytes, which a message box would take minutes to lay out.
QString quotedLine(const QString& line)
{
    constexpr qsizetype kMaxQuoted = 100;
    return line.size() <= kMaxQuoted ? line : line.left(kMaxQuoted) + QStringLiteral("…");
}

// Cuts one table line; an empty result is a blank line. Fewer than two
// fields or a first field that is not an integer stops the loading.
bool tableLine(const QString& line, const QString& fileKind, QStringList& fields, int& number)
{
    fields = SplitFields(line);
    if (fields.isEmpty())
        return false;
    if (fields.size() < 2)
        throw AppError(QStringLiteral("%1の行の項目が足りません: %2").arg(fileKind, quotedLine(line)));
    const auto n = TryStrToInt(fields[0]);
    if (!n)
        throw AppError(QStringLiteral("%1の番号が数値ではありません: %2").arg(fileKind, quotedLine(line)));
    number = *n;
    return true;
}

} // namespace

void LoadBusyuTable(const QString& text)
{
    for (const QString& line : SplitLines(text)) {
        QStringList f;
        int n = 0;
        if (!tableLine(line, QStringLiteral("部首ファイル"), f, n))
            continue;
        if (n < 1 || n > BusyuCount)
            continue;
        BusyuTable[n].Name = f[1];
        BusyuTable[n].Iti = f.size() >= 3 ? f[2] : QStringLiteral("0");
    }
}

void LoadBusyuItiTable(const QString& text)
{
    for (const QString& line : SplitLines(text)) {
        QStringList f;
        int p = 0;
        if (!tableLine(line, QStringLiteral("部首位置ファイル"), f, p))
            continue;
        if (p < 1 || p > BusyuItiCount)
            continue;
        BusyuItiTable[p] = f[1];
    }
}

void ClearBusyuTables()
{
    BusyuTable.fill(TBusyuEntry{});
    BusyuItiTable.fill(QString());
    BusyuTablesLoaded = false;
}

QString BusyuName(int n)
{
    return n >= 1 && n <= BusyuCount ? BusyuTable[n].Name : QString();
}

QString BusyuIti(int n)
{
    return n >= 1 && n <= BusyuCount ? BusyuTable[n].Iti : QString();
}

QString BusyuItiWord(int p)
{
    return p >= 1 && p <= BusyuItiCount ? BusyuItiTable[p] : QString();
}

namespace {

// One table file: a guarded first attempt; after its warning and the
// settings dialog, an unguarded second attempt with the paths as they are now.
QString readWithSecondAttempt(QString (*path)(), const QString& warning)
{
    try {
        return LoadTextFile(path());
    } catch (const AppError& e) {
        ShowWarning(FileFailureText(e, warning));
        OpenSetupDialog(2);
    }
    return LoadTextFile(path());
}

QString busyuFilePath()
{
    return Settings.BusyuPath + Settings.BusyuName;
}

QString itiFilePath()
{
    return Settings.BusyuItiPath + Settings.BusyuItiName;
}

} // namespace

void LoadBusyuTablesAtStart()
{
    ClearBusyuTables();
    LoadBusyuTable(readWithSecondAttempt(busyuFilePath, kNoBusyuFile));
    LoadBusyuItiTable(readWithSecondAttempt(itiFilePath, kNoItiFile));
    BusyuTablesLoaded = true;
}

void ReloadBusyuTables()
{
    ClearBusyuTables();
    LoadBusyuTable(LoadTextFile(busyuFilePath()));
    LoadBusyuItiTable(LoadTextFile(itiFilePath()));
    BusyuTablesLoaded = true;
}
