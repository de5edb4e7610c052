// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFile.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/FileOwner.h"
#include "common/MessageBoxes.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/SeisekiRecord.h"
#include "users/UserFileLock.h"
#include "users/HeldSeiseki.h"
#include "users/UserFolderNames.h"
#include "common/FileLock.h"
#include "common/OffThread.h"
#include "common/Platform.h"
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace {

const QString kPaddingWord = QStringLiteral("KANZI");
constexpr qsizetype kPaddedLength = 20;

const QString kMsgSaveFileMissing =
    QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。");
const QString kMsgSaveFileDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の保存を中止します。");
// The file is intact, but the record cannot go into it.
const QString kMsgSaveNotWritten =
    QStringLiteral("ユーザーデータのファイルに書き込めません（%1）。成績はとっておいて、次に保存するときに書き込みます。\n%2");
const QString kMsgSaveUnusable =
    QStringLiteral("ユーザーデータのファイルを使用できません（%1）。成績はとっておいて、次に保存するときに書き込みます。\n%2");

// Told once a run, when a lock was not this copy's to the end.
const QString kMsgLocksNotKept =
    QStringLiteral("ほかの席のほたる君と同じときに保存しました。このネットワーク上のフォルダでは、同じときに保存すると成績や解答が消えることがあります。先生に知らせてください。");

const QString kMsgSaveBusy =
    QStringLiteral("ユーザーデータのファイルはほかのほたる君が使用中です（%1）。もう一度保存しますか？");
const QString kMsgLoadFileMissing =
    QStringLiteral("ユーザーデータのファイルが見つかりません。成績の読み込みを中止します。");
const QString kMsgLoadFileDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の読み込みを中止します。");

// What a user file holds once read: its plain lines and the encoding its
// bytes came in, which a rewrite keeps (mark included).
struct UserFileText {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Cp932;
};

AppError damagedFileError(const QString& path)
{
    return AppError(QStringLiteral("ユーザーデータのファイルが破壊されています: %1").arg(path));
}

// Decodes bytes already read from `path`; throws AppError when the file has
// no line, its first line is empty (nothing scrambled is left: no name, no
// password) or it is not scrambled text.
UserFileText decodeUserFile(const QString& path, const QByteArray& bytes)
{
    const QString key = ContentKey();
    UserFileText file;
    const QStringList fileLines = SplitLines(DecodeFileBytes(bytes, &file.encoding));
    if (fileLines.isEmpty() || fileLines.first().isEmpty())
        throw damagedFileError(path);
    try {
        file.lines = SplitLines(DecodeText(fileLines.first(), key));
    } catch (const AppError&) {
        throw damagedFileError(path);
    }
    if (file.lines.isEmpty()) // a single odd digit unscrambles to nothing
        throw damagedFileError(path);
    return file;
}

UserFileText readUserFile(const QString& path)
{
    return decodeUserFile(path, ReadFileBytes(path, FileKind::UserFile));
}

UserFileText readUserFileWithPassword(const QString& path)
{
    UserFileText file = readUserFile(path);
    if (file.lines.size() < 2)
        throw damagedFileError(path);
    return file;
}

QByteArray userFileBytes(const UserFileText& file)
{
    const QString line = EncodeText(JoinLines(file.lines), ContentKey()) + QLatin1String("\r\n");
    return EncodeFileText(line, file.encoding);
}

void writeUserFile(const QString& path, const UserFileText& file)
{
    SaveFileAtomically(path, userFileBytes(file), FileKind::UserFile);
}

// How many reads of a user file under the lock did not end with the line
// break every user file ends with, and were made again.
std::atomic<int> cutReads{0};

// The file under the lock, before it is changed: a read that does not end
// with a line break may have been cut by a network client at a size it
// remembered, so the file is read again after the client's caches have run
// out, until two reads agree. A change is never made to a file read only
// in part.
UserFileText readUserFileForChange(const QString& path)
{
    QByteArray bytes = ReadFileBytes(path, FileKind::UserFile);
    for (int attempt = 0; attempt < 3 && !bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith("\n\0"); ++attempt) {
        ++cutReads;
        QThread::msleep(1100);
        const QByteArray again = ReadFileBytes(path, FileKind::UserFile);
        if (again == bytes)
            break; // it really ends so
        bytes = again;
    }
    return decodeUserFile(path, bytes);
}

// Results held in memory because neither the user file nor the file of
// held results could take them, by user; written with the next save.
std::mutex heldMutex;
QMap<QString, QStringList> heldInMemory;

QStringList takeHeldInMemory(const QString& userName)
{
    const std::lock_guard<std::mutex> guard(heldMutex);
    return heldInMemory.take(userName);
}

void keepInMemory(const QString& userName, const QStringList& records)
{
    const std::lock_guard<std::mutex> guard(heldMutex);
    QStringList& kept = heldInMemory[userName];
    kept = records + kept;
}

// The lock is still this copy's (a network client may have let another
// seat make it again at the same moment): the change is written; else it
// is not, as if the lock had been waited for in vain.
void writeWhileHeld(const UserFileLock& lock, const QString& path, const UserFileText& file)
{
    lock.CheckStillHeld();
    writeUserFile(path, file);
}

// Another seat made the lock again while this copy held it: that seat's
// change, made from the file as it was before this copy's, may have undone
// this one. Under the lock again, a file that no longer begins with what
// this copy wrote gets the records added once more.
// Where that cannot be done, the first write may well stand: the records
// are not held again, and the learner is told that the folder does not
// keep locks (TellIfLocksNotKept).
void addAgainIfUndone(const QString& userName, const QString& path, QStringList written, const QStringList& records,
                      int waitMs)
{
    try {
        for (int attempt = 0; attempt < 3; ++attempt) {
            UserFileLock lock(userName, path, waitMs);
            UserFileText file = readUserFileForChange(path);
            if (file.lines.mid(0, written.size()) != written) {
                file.lines.append(records);
                writeWhileHeld(lock, path, file);
                written = file.lines;
            }
            if (lock.Release())
                return;
        }
    } catch (const AppError&) {
    }
}

// Whether the results held beside the user file are the learner's own: the
// file of held results belongs to the account that owns the user file. In a
// room where each learner's account owns its files, a classmate can make a
// file under a learner's name, but never one the learner's program takes
// results from.
bool heldByTheLearner(const QString& heldPath, const QString& userFilePath)
{
    const std::optional<TAccountId> held = OwnerOf(heldPath);
    return held && held == OwnerOf(userFilePath);
}

// Adds the held results and `records` to the user file under the lock.
// The file of held results first says which of its results are being added
// to the user file as it stands, so that a kill in the middle never adds
// them twice; `records` never go into it here (a failed write holds them
// after). A FileError or an AppError leaves the user file as it was.
void addUnderLock(const QString& userName, const QString& path, const QStringList& records, int waitMs)
{
    const QString heldPath = HeldSeisekiPath(userName);
    UserFileLock lock(userName, path, waitMs);
    UserFileText file = readUserFileForChange(path);
    const THeldSeiseki held = heldByTheLearner(heldPath, path) ? ReadHeldSeiseki(heldPath) : THeldSeiseki();
    const QStringList notYetIn = HeldNotYetIn(held, file.lines);
    if (!notYetIn.isEmpty())
        WriteHeldSeiseki(heldPath, notYetIn, HeldMarkOf(file.lines));
    const QStringList adding = notYetIn + records;
    if (!adding.isEmpty()) {
        file.lines.append(adding);
        writeWhileHeld(lock, path, file);
    }
    if (held.Exists)
        RemoveWrittenFile(heldPath);
    if (!lock.Release() && !adding.isEmpty())
        addAgainIfUndone(userName, path, file.lines, adding, waitMs);
}

// Keeps `records` in the file of held results, with those already there
// and not yet in the user file; in memory when that cannot be written.
// True when they are in the file.
bool holdRecords(const QString& userName, const QStringList& records, int waitMs)
{
    const QString heldPath = HeldSeisekiPath(userName);
    // Another account's user file will never take them from this one.
    if (BelongsToAnotherAccount(UserFilePath(userName))) {
        keepInMemory(userName, records);
        return false;
    }
    try {
        UserFileLock lock(userName, heldPath, waitMs);
        const THeldSeiseki held =
            heldByTheLearner(heldPath, UserFilePath(userName)) ? ReadHeldSeiseki(heldPath) : THeldSeiseki();
        QStringList kept = held.Records;
        try {
            kept = HeldNotYetIn(held, readUserFile(UserFilePath(userName)).lines);
        } catch (const AppError&) {
        }
        WriteHeldSeiseki(heldPath, kept + records);
        return true;
    } catch (const AppError&) {
        keepInMemory(userName, records);
        return false;
    }
}

// What saving records gave, told on the window thread.
struct TSaveResult {
    AddSeisekiOutcome outcome = AddSeisekiOutcome::Saved;
    std::optional<FileError> failure;
};

// Window-free: adds the results held in memory and `records` to the user
// file; on failure they are not held yet (the window may try again).
TSaveResult saveRecords(const QString& userName, QStringList& records, int waitMs)
{
    records = takeHeldInMemory(userName) + records;
    const QString path = UserFilePath(userName);
    TSaveResult result;
    try {
        if (!QFileInfo::exists(path))
            result.outcome = AddSeisekiOutcome::FileMissing;
        else
            addUnderLock(userName, path, records, waitMs);
    } catch (const FileError& e) {
        result.outcome = e.problem() == FileProblem::Missing ? AddSeisekiOutcome::FileMissing : AddSeisekiOutcome::NotSaved;
        result.failure = e;
    } catch (const AppError&) {
        result.outcome = AddSeisekiOutcome::FileDamaged;
    }
    return result;
}

// The hold is told once, until a save succeeds again.
bool toldHeld = false;

// What AddSeiseki tells the learner when the record did not go into the
// file; true when they want to try again.
bool reportNotSaved(const FileError& e, bool ending)
{
    switch (e.problem()) {
    case FileProblem::Busy:
        return !ending && AskConfirmation(kMsgSaveBusy.arg(e.reason())) == MsgAnswer::Yes;
    case FileProblem::NotWritable:
    case FileProblem::TooLarge:
        if (!toldHeld)
            ShowError(kMsgSaveNotWritten.arg(e.reason(), e.path()));
        toldHeld = true;
        return false;
    default:
        if (!toldHeld)
            ShowError(kMsgSaveUnusable.arg(e.reason(), e.path()));
        toldHeld = true;
        return false;
    }
}

// Line 1 must stay one line whatever the name: characters that the
// scrambler would turn into CR, LF or NUL are written as "?".
QString nameLine(const QString& userName)
{
    QString line = userName;
    for (QChar& c : line) {
        const int low = c.unicode() & 0xFF;
        if (low == '\r' || low == '\n' || low == 0)
            c = u'?';
    }
    return line;
}

} // namespace

QString MakeUserFileName(const QString& userName)
{
    QString padded = userName;
    if (padded.size() < kPaddedLength) {
        while (padded.size() < kPaddedLength)
            padded += kPaddingWord;
        padded.truncate(kPaddedLength);
    }
    return EncodeText(padded, NameKey());
}

QString UserFilePath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + UserFileSuffix;
}

bool UserNameFitsFileNames(const QString& userName)
{
    // A lock's guard adds ".rmlock" to its name while it takes over a stale
    // lock; a folder found at its name is moved aside as ".movedN", as long.
    const QString longestLock = QStringLiteral(".lock.rmlock");
    const QStringList longest{MakeUserFileName(userName) + UserFileSuffix,
                              QFileInfo(UserFileLockPath(userName)).fileName() + QStringLiteral(".rmlock"),
                              QFileInfo(IniFilePath(userName)).fileName() + longestLock};
    return std::all_of(longest.begin(), longest.end(),
                       [](const QString& name) { return Platform::NameFits(name); });
}

void CreateUserFile(const QString& userName, const QString& password)
{
    const QString path = UserFilePath(userName);
    if (QFileInfo::exists(path)) // spares the hashing; the create below decides
        throw FileError(FileProblem::Exists, path, QStringLiteral("同じ名前のファイルがすでにあります"));
    UserFileText file;
    file.lines = QStringList{nameLine(userName), HashPassword(password)};
    UserFileLock lock(userName);
    CreateFileExclusively(path, userFileBytes(file), FileKind::UserFile);
}

bool CheckPassword(const QString& userName, const QString& password)
{
    const QString path = UserFilePath(userName);
    const UserFileText file = readUserFileWithPassword(path);
    const std::optional<bool> matches = PasswordLineMatches(file.lines.at(1), password);
    if (!matches)
        throw damagedFileError(path);
    return *matches;
}

void ChangePassword(const QString& userName, const QString& newPassword)
{
    const QString path = UserFilePath(userName);
    const QString hash = HashPassword(newPassword); // a fraction of a second: not under the lock
    UserFileLock lock(userName);
    UserFileText file = readUserFileForChange(path);
    if (file.lines.size() < 2)
        throw damagedFileError(path);
    file.lines[1] = hash;
    writeUserFile(path, file);
}

void TellIfLocksNotKept()
{
    static bool told = false;
    if (!told && FileLock::NotKeptCount() > 0) {
        told = true;
        ShowWarning(kMsgLocksNotKept);
    }
}

AddSeisekiOutcome AddSeiseki(const QString& userName, int seikaiCount, int mondaiKazu,
                             const QString& hindo, const QString& level)
{
    const auto tellAfter = qScopeGuard(TellIfLocksNotKept);
    QStringList records{MakeSeisekiRecord(seikaiCount, mondaiKazu, hindo, level,
                                          SeisekiDateText(QDate::currentDate(), QLocale::system()))};
    for (;;) {
        TSaveResult saved;
        WaitOffWindowThread([&] { saved = saveRecords(userName, records, FileLock::WaitMs); });
        if (saved.outcome == AddSeisekiOutcome::Saved) {
            toldHeld = false;
            return saved.outcome;
        }
        // The program may have been asked to end while the save waited.
        if (saved.outcome == AddSeisekiOutcome::NotSaved && reportNotSaved(*saved.failure, FileLock::WaitsLimited()))
            continue;
        // Held whatever the outcome: the messages of a missing or a damaged
        // file stay as the learner knows them, and the result is not lost.
        WaitOffWindowThread([&] { holdRecords(userName, records, FileLock::WaitMs); });
        if (saved.outcome == AddSeisekiOutcome::FileMissing)
            ShowWarning(kMsgSaveFileMissing);
        else if (saved.outcome == AddSeisekiOutcome::FileDamaged)
            ShowError(kMsgSaveFileDamaged);
        return saved.outcome;
    }
}

int FlushHeldSeiseki(const QString& userName, int waitMs)
{
    if (userName.isEmpty())
        return 0;
    QStringList records;
    TSaveResult saved;
    WaitOffWindowThread([&] {
        if (HeldSeisekiCount(userName) == 0 && !QFileInfo::exists(HeldSeisekiPath(userName)))
            return;
        saved = saveRecords(userName, records, waitMs);
        if (saved.outcome != AddSeisekiOutcome::Saved && !records.isEmpty())
            holdRecords(userName, records, waitMs);
    });
    return saved.outcome == AddSeisekiOutcome::Saved ? 0 : HeldSeisekiCount(userName);
}

int HeldSeisekiCount(const QString& userName)
{
    const std::lock_guard<std::mutex> guard(heldMutex);
    return int(heldInMemory.value(userName).size());
}

int CutUserFileReadCount()
{
    return cutReads;
}

QString LoadSeiseki(const QString& userName, LoadSeisekiOutcome* outcome)
{
    LoadSeisekiOutcome ignored{};
    LoadSeisekiOutcome& said = outcome ? *outcome : ignored;
    const QString path = UserFilePath(userName);
    if (!QFileInfo::exists(path)) {
        ShowWarning(kMsgLoadFileMissing);
        said = LoadSeisekiOutcome::FileMissing;
        return QString();
    }
    // A file that exists but cannot be opened is the caller's error.
    const QByteArray bytes = ReadFileBytes(path, FileKind::UserFile);
    try {
        QString text = JoinLines(decodeUserFile(path, bytes).lines);
        said = LoadSeisekiOutcome::Loaded;
        return text;
    } catch (const AppError&) {
        ShowError(kMsgLoadFileDamaged);
        said = LoadSeisekiOutcome::FileDamaged;
        return QString();
    }
}

QStringList ReadUserFileLines(const QString& path)
{
    return readUserFile(path).lines;
}

void DeleteSeiseki(const QString& userName)
{
    const QString path = UserFilePath(userName);
    UserFileLock lock(userName);
    UserFileText file = readUserFileForChange(path);
    file.lines = file.lines.mid(0, 2);
    writeUserFile(path, file);
}
