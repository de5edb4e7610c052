// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFile.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/SeisekiRecord.h"
#include "users/UserFileLock.h"
#include "users/UserFolderNames.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

const QString kPaddingWord = QStringLiteral("KANZI");
constexpr qsizetype kPaddedLength = 20;

const QString kMsgSaveFileMissing =
    QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。");
const QString kMsgSaveFileDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の保存を中止します。");
// The file is intact, but the record cannot go into it.
const QString kMsgSaveNotWritten =
    QStringLiteral("ユーザーデータのファイルに書き込めません（%1）。成績の保存を中止します。\n%2");
const QString kMsgSaveUnusable =
    QStringLiteral("ユーザーデータのファイルを使用できません（%1）。成績の保存を中止します。\n%2");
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

// Appends under the lock; a FileError leaves the file as it was.
void appendRecord(const QString& userName, const QString& path, const QString& record)
{
    UserFileLock lock(userName);
    UserFileText file = readUserFile(path);
    file.lines.append(record);
    writeUserFile(path, file);
}

// What AddSeiseki tells the learner when the file is intact but the record
// could not go into it; true when they want to try again.
bool reportNotSaved(const FileError& e)
{
    switch (e.problem()) {
    case FileProblem::Busy:
        return AskConfirmation(kMsgSaveBusy.arg(e.reason())) == MsgAnswer::Yes;
    case FileProblem::NotWritable:
    case FileProblem::TooLarge:
        ShowError(kMsgSaveNotWritten.arg(e.reason(), e.path()));
        return false;
    default:
        ShowError(kMsgSaveUnusable.arg(e.reason(), e.path()));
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
    constexpr qsizetype kNameMax = 255;
    // QLockFile adds ".rmlock" to a lock file's name while it takes over a
    // stale lock.
    const QString longestLock = QStringLiteral(".lock.rmlock");
    const QStringList longest{MakeUserFileName(userName) + UserFileSuffix,
                              QFileInfo(UserFileLockPath(userName)).fileName() + QStringLiteral(".rmlock"),
                              QFileInfo(IniFilePath(userName)).fileName() + longestLock};
    return std::all_of(longest.begin(), longest.end(),
                       [](const QString& name) { return QFile::encodeName(name).size() <= kNameMax; });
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
    UserFileText file = readUserFileWithPassword(path);
    file.lines[1] = hash;
    writeUserFile(path, file);
}

AddSeisekiOutcome AddSeiseki(const QString& userName, int seikaiCount, int mondaiKazu,
                             const QString& hindo, const QString& level)
{
    const QString record = MakeSeisekiRecord(seikaiCount, mondaiKazu, hindo, level,
                                             SeisekiDateText(QDate::currentDate(), QLocale::system()));
    const QString path = UserFilePath(userName);
    if (!QFileInfo::exists(path)) {
        ShowWarning(kMsgSaveFileMissing);
        return AddSeisekiOutcome::FileMissing;
    }
    for (;;) {
        try {
            appendRecord(userName, path, record);
            return AddSeisekiOutcome::Saved;
        } catch (const FileError& e) {
            if (e.problem() == FileProblem::Missing) { // gone since the look above
                ShowWarning(kMsgSaveFileMissing);
                return AddSeisekiOutcome::FileMissing;
            }
            if (!reportNotSaved(e))
                return AddSeisekiOutcome::NotSaved;
        } catch (const AppError&) {
            ShowError(kMsgSaveFileDamaged);
            return AddSeisekiOutcome::FileDamaged;
        }
    }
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
    UserFileText file = readUserFile(path);
    file.lines = file.lines.mid(0, 2);
    writeUserFile(path, file);
}
