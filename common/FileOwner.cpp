// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileOwner.h"
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TAccountId accountOf(uid_t uid)
{
    return TAccountId(QByteArray::number(qulonglong(uid)));
}

} // namespace

std::optional<TAccountId> OwnerOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return accountOf(st.st_uid);
}

TAccountId ThisAccount()
{
    return accountOf(::geteuid());
}

bool IsAdministrator(const TAccountId& account)
{
    return account == accountOf(0);
}

bool BelongsToAnotherAccount(const QString& path)
{
    const std::optional<TAccountId> owner = OwnerOf(path);
    return owner && *owner != ThisAccount();
}
