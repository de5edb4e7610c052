#include "users/UnitCode.h"
#include "common/AppError.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "common/RoundOff.h"
#include "common/Seams.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/SeisekiRecord.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <sodium.h>

namespace {

const QString kPaddingWord = QStringLiteral("KANZI");
constexpr qsizetype kPaddedLength = 20;
const QString kUserFileExtension = QStringLiteral(".snb");
const QString kPasswordSigns = QStringLiteral("!#$%&*+-^_|");

const QString kMsgSaveFileMissing =
    QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。");
const QString kMsgSaveFileDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の保存を中止します。");
const QString kMsgLoadFileMissing =
    QStringLiteral("ユーザーデータのファイルが見つかりません。成績の読み込みを中止します。");
const QString kMsgLoadFileDamaged =
    QStringLiteral("ユーザーデータのファイルが破壊されています。成績の読み込みを中止します。");

bool isPrintableAscii(QChar c)
{
    return c.unicode() >= 0x21 && c.unicode() <= 0x7E;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The key character for the k-th character of a text: the key repeats from
// its first character. The readers never hand out an empty key; should one
// come in anyway it scrambles nothing rather than divide by zero.
int keyCode(const QString& key, qsizetype k)
{
    return key.isEmpty() ? 0 : key.at(k % key.size()).unicode();
}

// ---- the user file on disk ----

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
    return decodeUserFile(path, ReadFileBytes(path));
}

UserFileText readUserFileWithPassword(const QString& path)
{
    UserFileText file = readUserFile(path);
    if (file.lines.size() < 2)
        throw damagedFileError(path);
    return file;
}

void writeUserFile(const QString& path, const UserFileText& file)
{
    const QString line = EncodeText(JoinLines(file.lines), ContentKey()) + QLatin1String("\r\n");
    SaveFileAtomically(path, EncodeFileText(line, file.encoding));
}

// ---- passwords ----

void initSodium()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok)
        throw AppError(QStringLiteral("パスワードの暗号ライブラリを初期化できません"));
}

// Argon2id at libsodium's interactive limits (2 passes, 64 MiB): a fraction
// of a second per logon on a desktop.
QString hashPassword(const QString& password)
{
    initSodium();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    if (rc != 0)
        throw AppError(QStringLiteral("パスワードを暗号化できません（メモリが不足しています）"));
    return QString::fromLatin1(out);
}

// A line made only of password characters is a password kept in the clear
// by older files; anything else is a hash string. An empty line matches no
// password at all.
bool passwordLineMatches(const QString& line, const QString& password, const QString& path)
{
    if (line.isEmpty())
        return false;
    if (IsValidPassword(line))
        return line == password;
    initSodium();
    const QByteArray hash = line.toLatin1();
    // A hash line names its own cost; one this program never writes is
    // damaged (or planted), and verifying it could take minutes and
    // gigabytes. A line that is no hash at all matches no password.
    const int cost = crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                    crypto_pwhash_MEMLIMIT_INTERACTIVE);
    if (cost < 0)
        return false;
    if (cost > 0)
        throw damagedFileError(path);
    QByteArray utf8 = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                             static_cast<unsigned long long>(utf8.size()))
        == 0;
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return ok;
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

// ---- keys ----

namespace {

// The installation file, or an empty one when there is none. A file that
// exists but cannot be read is an error, not the defaults: a wrong key
// would write records nobody can read back.
TMemIniFile installFile()
{
    const QString path = ExecutableFolder() + QLatin1String(InstallSettingsFileName);
    if (!QFileInfo::exists(path))
        return {};
    return TMemIniFile::FromText(LoadTextFile(path));
}

} // namespace

QString ReadInstallKey(const QString& name, const QString& fallback)
{
    const QString key = installFile().ReadString(QStringLiteral("Keys"), name, QString());
    if (key.isEmpty() || !std::all_of(key.begin(), key.end(), isPrintableAscii))
        return fallback;
    return key;
}

void UseInstalledProgramFolder()
{
    const QString folder = installFile().ReadString(QStringLiteral("Folders"), QStringLiteral("ProgramFolder"), QString());
    if (!folder.isEmpty())
        SetProgramFolder(QDir::current().absoluteFilePath(folder));
}

QString ContentKey()
{
    return ReadInstallKey(QStringLiteral("ContentKey"), QLatin1String(DefaultContentKey));
}

QString NameKey()
{
    return ReadInstallKey(QStringLiteral("NameKey"), QLatin1String(DefaultNameKey));
}

// ---- scrambler ----

QString EncodeText(const QString& plain, const QString& key)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    qsizetype k = 0;
    for (const QChar c : plain) {
        const int value = (c.unicode() ^ keyCode(key, k)) & 0xFF;
        out += QLatin1Char(digits[value >> 4]);
        out += QLatin1Char(digits[value & 0x0F]);
        ++k;
    }
    return out;
}

QString DecodeText(const QString& scrambled, const QString& key)
{
    const qsizetype pairs = scrambled.size() / 2;
    QString out;
    out.reserve(pairs);
    qsizetype k = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(scrambled.at(2 * i));
        const int lo = hexValue(scrambled.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            throw AppError(QStringLiteral("スクランブルされたテキストに16進数でない文字があります"));
        out += QChar(char16_t(((hi << 4) | lo) ^ (keyCode(key, k) & 0xFF)));
        ++k;
    }
    return out;
}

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
    return Settings.UserPath + MakeUserFileName(userName) + kUserFileExtension;
}

bool IsValidPassword(const QString& password)
{
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
            || (u >= u'a' && u <= u'z') || kPasswordSigns.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// ---- records ----

QString MakeSeisekiRecord(int seikaiCount, int mondaiKazu, const QString& hindo,
                          const QString& level, const QString& date)
{
    const int rate = mondaiKazu >= 1 ? RoundOff(seikaiCount * 100.0 / mondaiKazu) : 0;
    return QStringList{QString::number(rate), QString::number(seikaiCount),
                       QString::number(mondaiKazu), hindo, level, date}
        .join(u',');
}

QString SeisekiDateText(const QDate& date, const QLocale& locale)
{
    const QString text = locale.toString(date, QLocale::ShortFormat);
    const bool fits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return isPrintableAscii(c) && c != u',' && c != u'"';
    });
    return fits ? text : QLocale::c().toString(date, QStringLiteral("yyyy/MM/dd"));
}

// ---- user file ----

void CreateUserFile(const QString& userName, const QString& password)
{
    const QString path = UserFilePath(userName);
    if (QFileInfo::exists(path))
        throw AppError(QStringLiteral("このユーザー名のファイルはすでに存在します: %1").arg(path));
    UserFileText file;
    file.lines = QStringList{nameLine(userName), hashPassword(password)};
    writeUserFile(path, file);
}

bool CheckPassword(const QString& userName, const QString& password)
{
    const QString path = UserFilePath(userName);
    const UserFileText file = readUserFileWithPassword(path);
    return passwordLineMatches(file.lines.at(1), password, path);
}

void ChangePassword(const QString& userName, const QString& newPassword)
{
    const QString path = UserFilePath(userName);
    UserFileText file = readUserFileWithPassword(path);
    file.lines[1] = hashPassword(newPassword);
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
        OpenSetupDialog(2);
        return AddSeisekiOutcome::FileMissing;
    }
    try {
        UserFileText file = readUserFile(path);
        file.lines.append(record);
        writeUserFile(path, file);
    } catch (const AppError&) {
        ShowError(kMsgSaveFileDamaged);
        return AddSeisekiOutcome::FileDamaged;
    }
    return AddSeisekiOutcome::Saved;
}

QString LoadSeiseki(const QString& userName)
{
    const QString path = UserFilePath(userName);
    if (!QFileInfo::exists(path)) {
        ShowWarning(kMsgLoadFileMissing);
        OpenSetupDialog(2);
        return QString();
    }
    // A file that exists but cannot be opened is the caller's error.
    const QByteArray bytes = ReadFileBytes(path);
    try {
        return JoinLines(decodeUserFile(path, bytes).lines);
    } catch (const AppError&) {
        ShowError(kMsgLoadFileDamaged);
        return QString();
    }
}

void DeleteSeiseki(const QString& userName)
{
    const QString path = UserFilePath(userName);
    UserFileText file = readUserFile(path);
    file.lines = file.lines.mid(0, 2);
    writeUserFile(path, file);
}
