// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/Password.h"
#include "common/AppError.h"
#include <QByteArray>
#include <mutex>
#include <sodium.h>

namespace {

const QString kPasswordSigns = QStringLiteral("!#$%&*+-^_|");

void initSodium()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok)
        throw AppError(QStringLiteral("パスワードの暗号ライブラリを初期化できません"));
}

} // namespace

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

bool IsLongEnoughPassword(const QString& password)
{
    return password.size() >= LearnerPasswordMinLength;
}

// Argon2id at libsodium's interactive limits (2 passes, 64 MiB): a fraction
// of a second per logon on a desktop.
QString HashPassword(const QString& password)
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

std::optional<bool> PasswordLineMatches(const QString& line, const QString& password)
{
    if (line.isEmpty())
        return false;
    if (IsValidPassword(line))
        return line == password;
    initSodium();
    const QByteArray hash = line.toLatin1();
    const int cost = crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                    crypto_pwhash_MEMLIMIT_INTERACTIVE);
    if (cost < 0) // no hash at all
        return false;
    if (cost > 0)
        return std::nullopt;
    QByteArray utf8 = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                             static_cast<unsigned long long>(utf8.size()))
        == 0;
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return ok;
}
