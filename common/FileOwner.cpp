// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileOwner.h"
#include "common/Platform.h"

// Wraps the account ids that Platform reports as TAccountId, so that ownership questions come down
// to comparing two ids for equality.
std::optional<TAccountId> OwnerOf(const QString& path)
{
    const std::optional<QByteArray> owner = Platform::OwnerOf(path);
    if (!owner)
        return std::nullopt;
    return TAccountId(*owner);
}

TAccountId ThisAccount()
{
    return TAccountId(Platform::ThisAccount());
}

bool IsAdministrator(const TAccountId& account)
{
    return account == TAccountId(Platform::AdministratorAccount());
}

bool BelongsToAnotherAccount(const QString& path)
{
    const std::optional<TAccountId> owner = OwnerOf(path);
    // Without an owner to compare the answer is false, so a name nothing has yet does not count as
    // another account's.
    return owner && *owner != ThisAccount();
}
