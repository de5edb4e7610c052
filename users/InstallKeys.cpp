// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/InstallKeys.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString kTeacherSection = QStringLiteral("Teacher");
const QString kTeacherKey = QStringLiteral("PasswordHash");

// Blanks and control characters at either end, as the INI reader trims them.
QString trimmed(const QString& line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && line[b].unicode() <= 0x20)
        ++b;
    while (e > b && line[e - 1].unicode() <= 0x20)
        --e;
    return line.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section a line opens, or nothing.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = trimmed(line);
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return trimmed(t.mid(1, t.size() - 2));
    return std::nullopt;
}

bool isKeyLine(const QString& line, const QString& key)
{
    const QString t = trimmed(line);
    const qsizetype eq = t.indexOf(u'=');
    return !t.startsWith(u';') && eq > 0 && sameName(trimmed(t.left(eq)), key);
}

// The installation file, or an empty one when there is none. A file that
// exists but cannot be read is an error, not the defaults: a wrong key
// would write records nobody can read back.
TMemIniFile installFile()
{
    const QString path = InstallSettingsPath();
    if (!QFileInfo::exists(path))
        return {};
    return TMemIniFile::FromText(LoadTextFile(path, FileKind::InstallSettings));
}

} // namespace

QString InstallSettingsPath()
{
    return InstallFileFolder() + QLatin1String(InstallSettingsFileName);
}

QString WithIniValue(const QString& text, const QString& section, const QString& key, const QString& value)
{
    QStringList lines = SplitLines(text);
    const QString entry = key + u'=' + value;
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (const auto name = sectionOf(lines[i]); name && sameName(*name, section))
            start = i;
    if (start < 0) {
        if (!lines.isEmpty() && !trimmed(lines.last()).isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
        return JoinLines(lines);
    }
    qsizetype end = start + 1;
    while (end < lines.size() && !sectionOf(lines[end]))
        ++end;
    qsizetype found = -1;
    qsizetype lastEntry = start;
    for (qsizetype i = start + 1; i < end;) {
        if (isKeyLine(lines[i], key)) {
            if (found >= 0) {
                lines.removeAt(i);
                --end;
                continue;
            }
            found = i;
            lines[i] = entry;
        }
        if (!trimmed(lines[i]).isEmpty() && !trimmed(lines[i]).startsWith(u';'))
            lastEntry = i;
        ++i;
    }
    if (found < 0)
        lines.insert(lastEntry + 1, entry);
    return JoinLines(lines);
}

QString TeacherPasswordLine()
{
    return installFile().ReadString(kTeacherSection, kTeacherKey, QString());
}

namespace {

// The file the teacher's password is written into. The Debian package makes
// the installation file a link into /etc/hotaru, where the keys and the
// password outlive an upgrade: the file it names is written, and the link
// stays.
QString installSettingsPathToWrite()
{
    const QFileInfo info(InstallSettingsPath());
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? info.filePath() : target;
}

} // namespace

void WriteTeacherPasswordLine(const QString& line)
{
    const QString path = installSettingsPathToWrite();
    FileLock lock(path + QStringLiteral(".lock"), path);
    QString text;
    TextEncoding encoding = TextEncoding::Cp932;
    if (QFileInfo::exists(path)) {
        const std::optional<QString> decoded =
            DecodeFileBytesStrictly(ReadFileBytes(path, FileKind::InstallSettings), &encoding);
        if (!decoded) // never rewrite what could not be read whole
            throw FileError(FileProblem::NotReadable, path, QStringLiteral("文字コードが正しくありません"));
        text = *decoded;
    }
    SaveFileAtomically(path, EncodeFileText(WithIniValue(text, kTeacherSection, kTeacherKey, line), encoding),
                       FileKind::InstallSettings);
}

QString ReadInstallKey(const QString& name, const QString& fallback)
{
    const QString key = installFile().ReadString(QStringLiteral("Keys"), name, QString());
    const bool printable = std::all_of(key.begin(), key.end(), [](QChar c) {
        return c.unicode() >= 0x21 && c.unicode() <= 0x7E;
    });
    if (key.isEmpty() || !printable)
        return fallback;
    return key;
}

void UseInstalledProgramFolder()
{
    const TMemIniFile file = installFile();
    const QString folder = file.ReadString(QStringLiteral("Folders"), QStringLiteral("ProgramFolder"), QString());
    if (!folder.isEmpty())
        SetProgramFolder(QDir::current().absoluteFilePath(folder));
    // The user files: in the shared folder the installation names (a school
    // room's share), else in the user's own folder where the system gives
    // one, else where the settings say.
    const QString shared = file.ReadString(QStringLiteral("Folders"), QStringLiteral("UserFolder"), QString()).trimmed();
    const QString own = UserDataFolder();
    if (!shared.isEmpty())
        SetInstalledUserPath(QDir::cleanPath(QDir::fromNativeSeparators(shared)) + u'/');
    else if (!own.isEmpty() && QDir().mkpath(own)) // the user folder itself is made when asked
        SetInstalledUserPath(own + QStringLiteral("user/"));
}

QString ContentKey()
{
    return ReadInstallKey(QStringLiteral("ContentKey"), QLatin1String(DefaultContentKey));
}

QString NameKey()
{
    return ReadInstallKey(QStringLiteral("NameKey"), QLatin1String(DefaultNameKey));
}

namespace {

const QString kServerSection = QStringLiteral("Server");

// The section as written, checked; the defaults fill what it leaves out.
TServerSettings serverSettingsOf(const TMemIniFile& file)
{
    const auto value = [&file](const char* key, const QString& def) {
        return file.ReadString(kServerSection, QLatin1String(key), def).trimmed();
    };
    TServerSettings s;
    s.Host = value("Host", QString());
    s.Database = value("Database", s.Database);
    s.CaFile = value("CaFile", QString());
    if (!s.CaFile.isEmpty())
        s.CaFile = QDir(ExecutableFolder()).absoluteFilePath(s.CaFile);
    s.TlsMode = value("TlsMode", s.CaFile.isEmpty() ? QStringLiteral("require") : QStringLiteral("verify-full"));
    s.RegistrationRole = value("RegistrationRole", s.Database + QStringLiteral(":registrar"));
    s.RegistrationPassword = value("RegistrationPassword", QString());
    const QString port = value("Port", QString::number(s.Port));
    bool portOk = false;
    s.Port = port.toInt(&portOk);
    if (s.Host.isEmpty())
        s.Problem = QStringLiteral("[Server] に Host がありません");
    else if (s.Database.isEmpty())
        s.Problem = QStringLiteral("[Server] の Database が空です");
    else if (!portOk || s.Port < 1 || s.Port > 65535)
        s.Problem = QStringLiteral("[Server] の Port「%1」はポート番号ではありません").arg(port);
    else if (!IsServerTlsMode(s.TlsMode))
        s.Problem = QStringLiteral("[Server] の TlsMode「%1」は使えません").arg(s.TlsMode);
    return s;
}

} // namespace

bool IsServerTlsMode(const QString& mode)
{
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"),
                                      QStringLiteral("verify-full")};
    return modes.contains(mode);
}

std::optional<TServerSettings> ServerSettings()
{
    const TMemIniFile file = installFile();
    static const char* const keys[] = {"Host", "Port", "Database", "TlsMode", "CaFile",
                                       "RegistrationRole", "RegistrationPassword"};
    const bool any = std::any_of(std::begin(keys), std::end(keys), [&file](const char* key) {
        return file.Value(kServerSection, QLatin1String(key)).has_value();
    });
    if (!any)
        return std::nullopt;
    return serverSettingsOf(file);
}
