// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/BusyuTable.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include <QFile>
#include <QHash>
#include <utility>

std::array<TBusyuEntry, BusyuCount + 1> BusyuTable;
std::array<QString, BusyuItiCount + 1> BusyuItiTable;
bool BusyuTablesLoaded = false;
const QString KanziItiName = QStringLiteral("kanziiti.dat");
const QString BusyuMojiName = QStringLiteral("busyumoji.dat");

namespace {
QHash<std::pair<QString, int>, QString> KanziItiTable;
std::array<QString, BusyuCount + 1> BusyuMojiTable;
}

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

// How a line of one kind of table file is cut: the fields it needs at
// least and which of them is the number.
struct TableKind {
    QString name;
    int minFields;
    int numberField;
    int count;   // numbers 1 … count have an entry
};

const TableKind kBusyuKind{QStringLiteral("部首ファイル"), 2, 0, BusyuCount};
const TableKind kItiKind{QStringLiteral("部首位置ファイル"), 2, 0, BusyuItiCount};
const TableKind kKanziItiKind{QStringLiteral("漢字別の部首位置ファイル"), 3, 1, BusyuCount};
const TableKind kMojiKind{QStringLiteral("部首の字のファイル"), 2, 0, BusyuCount};

// Cuts one table line; an empty result is a blank line. Too few fields or a
// number field that is not an integer stops the loading.
bool tableLine(const QString& line, const TableKind& kind, QStringList& fields, int& number)
{
    fields = SplitFields(line);
    if (fields.isEmpty())
        return false;
    if (fields.size() < kind.minFields)
        throw AppError(QStringLiteral("%1の行の項目が足りません: %2").arg(kind.name, quotedLine(line)));
    const auto n = TryStrToInt(fields[kind.numberField]);
    if (!n)
        throw AppError(QStringLiteral("%1の番号が数値ではありません: %2").arg(kind.name, quotedLine(line)));
    number = *n;
    return true;
}

// Hands every line with an entry to `store` (fields, number); blank lines
// and numbers outside the table are passed over silently.
template <typename Store>
void loadTable(const QString& text, const TableKind& kind, Store store)
{
    for (const QString& line : SplitLines(text)) {
        QStringList f;
        int n = 0;
        if (tableLine(line, kind, f, n) && n >= 1 && n <= kind.count)
            store(f, n);
    }
}

} // namespace

void LoadBusyuTable(const QString& text)
{
    loadTable(text, kBusyuKind, [](const QStringList& f, int n) {
        BusyuTable[n].Name = f[1];
        BusyuTable[n].Iti = f.size() >= 3 ? f[2] : QStringLiteral("0");
    });
}

void LoadBusyuItiTable(const QString& text)
{
    loadTable(text, kItiKind, [](const QStringList& f, int p) { BusyuItiTable[p] = f[1]; });
}

void LoadKanziItiTable(const QString& text)
{
    loadTable(text, kKanziItiKind, [](const QStringList& f, int n) { KanziItiTable.insert({f[0], n}, f[2]); });
}

void LoadBusyuMojiTable(const QString& text)
{
    loadTable(text, kMojiKind, [](const QStringList& f, int n) { BusyuMojiTable[n] = f[1]; });
}

void ClearBusyuTables()
{
    BusyuTable.fill(TBusyuEntry{});
    BusyuItiTable.fill(QString());
    KanziItiTable.clear();
    BusyuMojiTable.fill(QString());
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

QString BusyuMoji(int n)
{
    return n >= 1 && n <= BusyuCount ? BusyuMojiTable[n] : QString();
}

QString BusyuItiOf(const QString& kanzi, int n)
{
    const auto it = KanziItiTable.constFind({kanzi, n});
    return it != KanziItiTable.cend() ? *it : BusyuIti(n);
}

namespace {

// One table file: a guarded first attempt; after the window has been told
// what is missing, an unguarded second attempt with the paths as they are
// now.
QString readWithSecondAttempt(QString (*path)(), const QString& warning, const AskForTableFolder& askForFolder)
{
    try {
        return LoadTextFile(path());
    } catch (const AppError& e) {
        askForFolder(FileFailureText(e, warning));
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

// The positions per kanji are optional: an older data set has no such file.
QString readKanziItiFile()
{
    const QString path = Settings.BusyuPath + KanziItiName;
    return QFile::exists(path) ? LoadTextFile(path) : QString();
}

// The radicals' characters are for the CSV files alone: whatever keeps
// them from being read leaves them out, and nothing else.
void loadBusyuMojiFile()
{
    const QString path = Settings.BusyuPath + BusyuMojiName;
    try {
        if (QFile::exists(path))
            LoadBusyuMojiTable(LoadTextFile(path));
    } catch (const AppError&) {
        BusyuMojiTable.fill(QString());
    }
}

} // namespace

void LoadBusyuTablesAtStart(const AskForTableFolder& askForFolder)
{
    ClearBusyuTables();
    LoadBusyuTable(readWithSecondAttempt(busyuFilePath, kNoBusyuFile, askForFolder));
    LoadBusyuItiTable(readWithSecondAttempt(itiFilePath, kNoItiFile, askForFolder));
    LoadKanziItiTable(readKanziItiFile());
    loadBusyuMojiFile();
    BusyuTablesLoaded = true;
}

void ReloadBusyuTables()
{
    ClearBusyuTables();
    LoadBusyuTable(LoadTextFile(busyuFilePath()));
    LoadBusyuItiTable(LoadTextFile(itiFilePath()));
    LoadKanziItiTable(readKanziItiFile());
    loadBusyuMojiFile();
    BusyuTablesLoaded = true;
}
