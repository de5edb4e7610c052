// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The account a file belongs to, for the rules of a room in which each
// learner's account owns its files: a file another account made under a
// learner's name is never taken as that learner's.
class TAccountId {
public:
    TAccountId() = default;
    explicit TAccountId(QByteArray id) : FId(std::move(id)) {}
    bool operator==(const TAccountId&) const = default;

private:
    QByteArray FId;
};

// Whose the file (or folder) at `path` is, the name itself and not what a
// link there points to; nullopt when there is nothing by that name.
std::optional<TAccountId> OwnerOf(const QString& path);
// The account this program runs as.
TAccountId ThisAccount();
// The system's administrator (root), who may make any file.
bool IsAdministrator(const TAccountId& account);
// Whether the file at `path` is there and belongs to another account than
// this program's: replacing it would take it from its owner.
bool BelongsToAnotherAccount(const QString& path);
