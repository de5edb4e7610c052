// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientSets.h"

namespace {

// Builds sets that depend on the arguments alone: ids are version 5 UUIDs hashed from this
// namespace and a "user/n/part" name, so repeating a call gives the same ids again.
const QUuid kNamespace = QUuid::fromString(QStringLiteral("{5a1c9c1e-6a55-4d0e-9a57-0b7c7e3a2f11}"));

QUuid idOf(const QString& user, int n, const QString& part)
{
    return QUuid::createUuidV5(kNamespace, QStringLiteral("%1/%2/%3").arg(user).arg(n).arg(part));
}

} // namespace

QString ClientSetMark(int n)
{
    return QStringLiteral("s%1").arg(n);
}

TStoreSet ClientSet(const QString& user, int n, int answers)
{
    TStoreSet set;
    set.Id = idOf(user, n, QStringLiteral("set"));
    const qint64 when = 1767225600 + qint64(n) * 60; // 2026-01-01 00:00 UTC on
    // Odd answers carry 9 and even ones an empty optional: five answers give two with 9, which
    // agrees with answers / 2 in the record.
    for (int i = 0; i < answers; ++i)
        set.Answers.push_back({idOf(user, n, QString::number(i)), when, ClientSetMark(n), QStringLiteral("休"), 9,
                               i % 2 ? std::optional<int>(9) : std::nullopt, i % 3 == 0, false});
    TStoreRecord r;
    r.Id = idOf(user, n, QStringLiteral("record"));
    r.SeikaiCount = answers / 2;
    // At least 1, so that the rate of an empty set does not divide by zero.
    r.MondaiKazu = std::max(1, answers);
    r.Rate = r.SeikaiCount * 100 / r.MondaiKazu;
    r.Hindo = QStringLiteral("-");
    r.Level = QStringLiteral("4");
    r.Date = ClientSetMark(n);
    r.FinishedAt = when;
    r.Seat = QStringLiteral("client");
    set.Record = r;
    return set;
}
