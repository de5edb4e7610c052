// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/KadaiMapping.h"
#include "server/PgConnection.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Converts assignments between the form of the class's kadai file and the form the store uses, and
// brings a file's list into the server's database. A single assignment turned into the store's
// form gets a fresh random id, whereas ImportKadai computes ids from the content, so importing the
// same list again adds nothing. In the other direction, KadaiListOf keeps the assignments meant
// for the whole class, sorted by number. ImportKadai sends its list as one JSON array, in one
// transaction, and returns how many rows were new.
TAssignment AssignmentOfKadai(const TKadai& kadai)
{
    TAssignment a;
    a.Id = QUuid::createUuid();
    a.Level = kadai.Level;
    a.Radicals = QList<int>(kadai.Busyu.begin(), kadai.Busyu.end());
    a.Sets = kadai.Sets;
    a.Due = kadai.Due;
    return a;
}

TKadaiList KadaiListOf(const std::vector<TAssignment>& assignments)
{
    TKadaiList list;
    for (const TAssignment& a : assignments) {
        // Done before the filter below, so the numbers of single learners' assignments count too:
        // with 3 for the class and 7 for one learner, the list holds 3 and NextNumber is at least
        // 8.
        list.NextNumber = std::max(list.NextNumber, a.Number + 1);
        if (!a.Learner.isEmpty())
            continue;
        list.Kadai.push_back({a.Number, a.Level, std::vector<int>(a.Radicals.begin(), a.Radicals.end()), a.Sets,
                              a.Due, a.Made});
    }
    std::sort(list.Kadai.begin(), list.Kadai.end(),
              [](const TKadai& x, const TKadai& y) { return x.Number < y.Number; });
    return list;
}

namespace {

// The ids of assignments brought in from a folder come from what they are.
const QUuid kKadaiIds = QUuid::fromString(QStringLiteral("{6a1d0c3e-7f52-4b89-a0e4-2d9c8b7f1e35}"));
constexpr int kImportMs = 120000;

QString radicalsText(const std::vector<int>& busyu)
{
    QStringList numbers;
    for (const int b : busyu)
        numbers << QString::number(b);
    return numbers.join(u',');
}

} // namespace

int ImportKadai(const TKadaiList& list, TPgConnection& admin, const QString& database)
{
    if (list.Kadai.empty())
        return 0;
    QJsonArray rows;
    for (const TKadai& k : list.Kadai) {
        // All six parts go into the id, so changing this format would make a repeated import add
        // every assignment again.
        const QString what = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                 .arg(k.Number)
                                 .arg(k.Level)
                                 .arg(k.Sets)
                                 .arg(k.Due.toString(Qt::ISODate))
                                 .arg(k.Made)
                                 .arg(radicalsText(k.Busyu));
        rows.append(QJsonObject{{QStringLiteral("n"), k.Number},
                                {QStringLiteral("id"), QUuid::createUuidV5(kKadaiIds, what).toString(QUuid::WithoutBraces)},
                                {QStringLiteral("level"), k.Level},
                                {QStringLiteral("radicals"), radicalsText(k.Busyu)},
                                {QStringLiteral("sets"), k.Sets},
                                {QStringLiteral("due"), k.Due.toString(Qt::ISODate)},
                                {QStringLiteral("made"), k.Made}});
    }
    // Outside the try, as there is nothing to roll back if BEGIN itself fails.
    admin.Exec("BEGIN", {}, kImportMs);
    try {
        // Written as the owner writes them: no teacher gave them on this server.
        admin.Exec("SELECT set_config('role', $1, true)", {PgText(database + QStringLiteral(":owner"))}, kImportMs);
        // An assignment without radicals sends an empty text, which nullif turns into NULL, so the
        // column gets NULL instead of an array. session_user remains the login of the connection
        // even though the role was switched above. Rows whose id exists are skipped and not
        // counted.
        const qint64 added =
            admin
                .Exec("WITH added AS (INSERT INTO hotaru.assignments (id, level, radicals, sets, due, set_by, set_at)"
                      " SELECT k.id, k.level, string_to_array(nullif(k.radicals, ''), ',')::integer[], k.sets,"
                      "  k.due::date, session_user, to_timestamp(k.made)"
                      " FROM jsonb_to_recordset($1::jsonb) AS k(n integer, id uuid, level text, radicals text,"
                      "  sets integer, due text, made bigint)"
                      " ORDER BY k.n ON CONFLICT (id) DO NOTHING RETURNING 1) SELECT count(*) FROM added",
                      {QJsonDocument(rows).toJson(QJsonDocument::Compact)}, kImportMs)
                .integer(0, 0);
        admin.Exec("COMMIT", {}, kImportMs);
        return int(added);
    } catch (...) {
        if (!admin.broken())
            admin.Exec("ROLLBACK", {}, kImportMs);
        throw;
    }
}
