// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerRows.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <algorithm>
#include <tuple>

namespace {

// Holds the SQL statements for learners' results, answers, settings, assignments and class
// overviews, together with the code that builds their parameters and turns their rows into store
// types. Nothing here talks to the server: a caller runs a statement with its parameters and
// passes the rows to the matching reader. Readers take columns by position, so a SELECT list and
// its reader must change together. Bulk writes travel as JSON arrays that jsonb_to_recordset
// unpacks by key, so those keys must equal the names in the statement. Times cross as whole
// seconds since 1970.
QByteArray jsonOf(const QJsonArray& rows)
{
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

QString uuidString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Keeps SQL NULL apart from 0, so an answer with nothing picked does not read as one that picked
// number 0.
std::optional<int> optionalInt(const TPgRows& rows, int row, int column)
{
    return rows.isNull(row, column) ? std::nullopt : std::optional<int>(int(rows.integer(row, column)));
}

// The columns of a record from `first` on: id, rate, correct count,
// questions, frequency, level, date, finished, seat.
TStoreRecord recordAt(const TPgRows& rows, int row, int first)
{
    TStoreRecord r;
    // The offset lets one reader serve two queries. LoadRecordsSql begins with the id, so first is
    // 0; ClassRecordsSql puts the learner before it, so first is 1 and the rate is read from
    // column 2.
    r.Id = QUuid::fromString(rows.text(row, first));
    r.Rate = int(rows.integer(row, first + 1));
    r.SeikaiCount = int(rows.integer(row, first + 2));
    r.MondaiKazu = int(rows.integer(row, first + 3));
    r.Hindo = rows.text(row, first + 4);
    r.Level = rows.text(row, first + 5);
    r.Date = rows.text(row, first + 6);
    r.FinishedAt = rows.integer(row, first + 7);
    r.Seat = rows.text(row, first + 8);
    return r;
}

} // namespace

QByteArray UuidParam(const QUuid& id)
{
    return id.toByteArray(QUuid::WithoutBraces);
}

// One statement stores records and answers, so either both are written or neither. Rows whose id
// is already there are skipped, which makes sending a set again harmless; the two counts returned
// are of new rows only. ORDER BY n hands the rows to the insert in the order of the arrays.
// Neither insert names a learner, so that column is left to the database to fill. A finishing time
// of 0 is stored as NULL.
const char* const SaveSetsSql =
    "WITH records AS ("
    " INSERT INTO hotaru.results (id, rate, seikai_count, mondai_kazu, hindo, level, date_text, finished_at, seat)"
    " SELECT r.id, r.rate, r.seikai, r.kazu, r.hindo, r.level, r.date,"
    "  CASE WHEN r.finished > 0 THEN to_timestamp(r.finished) END, r.seat"
    " FROM jsonb_to_recordset($1::jsonb) AS r(n integer, id uuid, rate integer, seikai integer, kazu integer,"
    "  hindo text, level text, date text, finished bigint, seat text)"
    " ORDER BY r.n"
    " ON CONFLICT (id) DO NOTHING RETURNING 1"
    "), answers AS ("
    " INSERT INTO hotaru.answers (id, answered_at, level, kanzi, seikai, picked, name_right, review)"
    " SELECT a.id, to_timestamp(a.t), a.level, a.kanzi, a.seikai, a.picked, a.name, a.review"
    " FROM jsonb_to_recordset($2::jsonb) AS a(n integer, id uuid, t bigint, level text, kanzi text,"
    "  seikai integer, picked integer, name boolean, review boolean)"
    " ORDER BY a.n"
    " ON CONFLICT (id) DO NOTHING RETURNING 1"
    ") SELECT (SELECT count(*) FROM records), (SELECT count(*) FROM answers)";

// The keys are the column names that SaveSetsSql declares for $2. A misspelt key would not fail
// there but arrive as NULL. An answer without a pick is sent as JSON null, which becomes SQL NULL.
QJsonObject AnswerJson(const TStoreAnswer& a, qint64 n)
{
    return QJsonObject{{QStringLiteral("n"), n},
                       {QStringLiteral("id"), uuidString(a.Id)},
                       {QStringLiteral("t"), a.When},
                       {QStringLiteral("level"), a.Level},
                       {QStringLiteral("kanzi"), a.Kanzi},
                       {QStringLiteral("seikai"), a.Seikai},
                       {QStringLiteral("picked"), a.Picked ? QJsonValue(*a.Picked) : QJsonValue()},
                       {QStringLiteral("name"), a.NameRight},
                       {QStringLiteral("review"), a.Review}};
}

// Flattens all sets into two arrays. The size of an array before the append serves as n, so the
// numbering runs on across sets: sets with 3 and 2 answers give n from 0 to 4. A set without a
// record adds only its answers.
TPgParams SaveSetsParams(const std::vector<TStoreSet>& sets)
{
    QJsonArray records, answers;
    for (const TStoreSet& set : sets) {
        if (const std::optional<TStoreRecord>& r = set.Record)
            records.append(QJsonObject{{QStringLiteral("n"), records.size()},
                                       {QStringLiteral("id"), uuidString(r->Id)},
                                       {QStringLiteral("rate"), r->Rate},
                                       {QStringLiteral("seikai"), r->SeikaiCount},
                                       {QStringLiteral("kazu"), r->MondaiKazu},
                                       {QStringLiteral("hindo"), r->Hindo},
                                       {QStringLiteral("level"), r->Level},
                                       {QStringLiteral("date"), r->Date},
                                       {QStringLiteral("finished"), r->FinishedAt},
                                       {QStringLiteral("seat"), r->Seat}});
        for (const TStoreAnswer& a : set.Answers)
            answers.append(AnswerJson(a, answers.size()));
    }
    // The order is that of $1 and $2 in SaveSetsSql.
    return {jsonOf(records), jsonOf(answers)};
}

// The coalesce undoes what SaveSetsSql does with an unknown finishing time: 0 is stored as NULL
// and comes back as 0.
const char* const LoadRecordsSql =
    "SELECT id, rate, seikai_count, mondai_kazu, hindo, level, date_text,"
    " coalesce(extract(epoch FROM finished_at)::bigint, 0), seat"
    " FROM hotaru.results WHERE learner = $1 ORDER BY seq";

// Keeps the order of the rows, and with it the seq order of the query.
std::vector<TStoreRecord> RecordsOf(const TPgRows& rows)
{
    std::vector<TStoreRecord> records;
    records.reserve(size_t(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i)
        records.push_back(recordAt(rows, i, 0));
    return records;
}

// Answers given within the same second have equal times, so seq decides their order and repeated
// loads agree.
const char* const LoadAnswersSql =
    "SELECT id, extract(epoch FROM answered_at)::bigint, level, kanzi, seikai, picked, name_right, review"
    " FROM hotaru.answers WHERE learner = $1 ORDER BY answered_at, seq";

// The values fill TStoreAnswer in the order of its fields, which here is also the column order of
// LoadAnswersSql. Moving a column in one calls for the same move in the other.
TStoreAnswers AnswersOf(const TPgRows& rows)
{
    TStoreAnswers answers;
    answers.reserve(size_t(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i)
        answers.push_back({QUuid::fromString(rows.text(i, 0)), rows.integer(i, 1), rows.text(i, 2), rows.text(i, 3),
                           int(rows.integer(i, 4)), optionalInt(rows, i, 5), rows.boolean(i, 6), rows.boolean(i, 7)});
    return answers;
}

// The first of three queries that SummaryOf joins. A learner without a summary gives no row at
// all, while a summary without times gives zeros.
const char* const LoadSummarySql =
    "SELECT answers, coalesce(extract(epoch FROM first_at)::bigint, 0), coalesce(extract(epoch FROM last_at)::bigint, 0)"
    " FROM hotaru.answer_summaries WHERE learner = $1";
// The sort continues through the columns that tell groups apart after the time, so groups with the
// same latest answer keep a steady order.
const char* const LoadGroupsSql =
    "SELECT level, kanzi, seikai, picked, name_right, review, answers, extract(epoch FROM latest_at)::bigint"
    " FROM hotaru.answer_groups WHERE learner = $1"
    " ORDER BY latest_at, level, kanzi, seikai, picked, name_right, review";
const char* const LoadMemorySql =
    "SELECT kanzi, stability, difficulty, extract(epoch FROM last_asked)::bigint, asked, missed, missed_in_a_row, seikai"
    " FROM hotaru.kanzi_memory WHERE learner = $1 ORDER BY kanzi";

// Takes the rows of LoadSummarySql, LoadGroupsSql and LoadMemorySql, in that order. Without a head
// row the totals keep the values TStoreSummary starts with, while groups and memory are still
// read.
TStoreSummary SummaryOf(const TPgRows& head, const TPgRows& groups, const TPgRows& memory)
{
    TStoreSummary s;
    if (head.rows() > 0) {
        s.Answers = head.integer(0, 0);
        s.First = head.integer(0, 1);
        s.Last = head.integer(0, 2);
    }
    for (int i = 0; i < groups.rows(); ++i)
        s.Groups.push_back({groups.text(i, 0), groups.text(i, 1), int(groups.integer(i, 2)), optionalInt(groups, i, 3),
                            groups.boolean(i, 4), groups.boolean(i, 5), groups.integer(i, 6), groups.integer(i, 7)});
    for (int i = 0; i < memory.rows(); ++i)
        s.Memory.push_back({memory.text(i, 0), memory.text(i, 1).toDouble(), memory.text(i, 2).toDouble(),
                            memory.integer(i, 3), int(memory.integer(i, 4)), int(memory.integer(i, 5)),
                            int(memory.integer(i, 6)), int(memory.integer(i, 7))});
    return s;
}

// PostgreSQL runs a deleting WITH part to its end even when nothing reads from it, so the summary
// row goes too although only "gone" is counted. The result is the number of single answers
// deleted, without those that only the summary counted.
const char* const DeleteAnswersSql =
    "WITH gone AS (DELETE FROM hotaru.answers WHERE learner = current_user RETURNING 1),"
    " summary AS (DELETE FROM hotaru.answer_summaries WHERE learner = current_user RETURNING 1)"
    " SELECT count(*) FROM gone";

// Takes two results: one for the name and one for the settings as section, key and value. No name
// row gives an empty name.
TStoreSettings SettingsOf(const TPgRows& fullName, const TPgRows& values)
{
    TStoreSettings s;
    s.FullName = fullName.rows() > 0 ? fullName.text(0, 0) : QString();
    for (int i = 0; i < values.rows(); ++i)
        s.Values.push_back({values.text(i, 0), values.text(i, 1), values.text(i, 2)});
    return s;
}

// The name is updated although the INSERT never reads from that part; PostgreSQL carries it out
// regardless, also when $2 is an empty array. Settings missing from $2 stay as they are, since
// this adds and overwrites but does not delete.
const char* const WriteSettingsSql =
    "WITH name AS (UPDATE hotaru.learners SET full_name = $1 WHERE role_name = current_user RETURNING 1)"
    " INSERT INTO hotaru.settings (section, key, value)"
    " SELECT s.section, s.key, s.value FROM jsonb_to_recordset($2::jsonb) AS s(section text, key text, value text)"
    " ON CONFLICT (learner, section, key) DO UPDATE SET value = excluded.value";

// A section and key may occur only once in the list. PostgreSQL refuses an ON CONFLICT DO UPDATE
// that would touch the same row twice, and the whole statement, name included, would then fail.
QByteArray SettingsJson(const std::vector<TStoreSetting>& values)
{
    QJsonArray rows;
    for (const TStoreSetting& v : values)
        rows.append(QJsonObject{{QStringLiteral("section"), v.Section},
                                {QStringLiteral("key"), v.Key},
                                {QStringLiteral("value"), v.Value}});
    return jsonOf(rows);
}

// NULLs become empty texts for the learner and the radicals, the reverse of the nullif calls in
// WriteAssignmentSql. An array {3,12} arrives as "3,12", and the due date in the ISO form that
// AssignmentsOf parses.
const char* const LoadAssignmentsSql =
    "SELECT id, coalesce(learner, ''), level, coalesce(array_to_string(radicals, ','), ''), sets,"
    " to_char(due, 'YYYY-MM-DD'), set_by, number, extract(epoch FROM set_at)::bigint"
    " FROM hotaru.assignments ORDER BY number";

std::vector<TAssignment> AssignmentsOf(const TPgRows& rows)
{
    std::vector<TAssignment> all;
    for (int i = 0; i < rows.rows(); ++i) {
        TAssignment a;
        a.Id = QUuid::fromString(rows.text(i, 0));
        a.Learner = rows.text(i, 1);
        a.Level = rows.text(i, 2);
        // Splitting an empty text would otherwise give one empty part, which toInt turns into a
        // radical 0. Skipping empty parts leaves the list empty.
        for (const QString& r : rows.text(i, 3).split(u',', Qt::SkipEmptyParts))
            a.Radicals.append(r.toInt());
        a.Sets = int(rows.integer(i, 4));
        a.Due = QDate::fromString(rows.text(i, 5), Qt::ISODate);
        a.SetBy = rows.text(i, 6);
        a.Number = int(rows.integer(i, 7));
        a.Made = rows.integer(i, 8);
        all.push_back(a);
    }
    return all;
}

// Writing an existing id changes that assignment in place, and only the five columns listed; its
// number, setter and time of making are not touched by this statement. RETURNING gives one row for
// a row written, new or changed.
const char* const WriteAssignmentSql =
    "INSERT INTO hotaru.assignments (id, learner, level, radicals, sets, due)"
    " VALUES ($1, nullif($2, ''), $3, string_to_array(nullif($4, ''), ',')::integer[], $5, $6::date)"
    " ON CONFLICT (id) DO UPDATE SET learner = excluded.learner, level = excluded.level,"
    " radicals = excluded.radicals, sets = excluded.sets, due = excluded.due"
    " RETURNING 1";

// The learner sent is the role passed in; a.Learner is not used, so the caller must have worked
// out the role. Radicals 3 and 12 go as "3,12", which the statement splits into an integer array,
// and no radicals go as an empty text that it turns into NULL.
TPgParams AssignmentParams(const TAssignment& a, const QString& learnerRole)
{
    QStringList radicals;
    for (const int r : a.Radicals)
        radicals.append(QString::number(r));
    return {UuidParam(a.Id), PgText(learnerRole), PgText(a.Level), PgText(radicals.join(u',')), PgNumber(a.Sets),
            PgText(a.Due.toString(Qt::ISODate))};
}

// membersOf reads these columns as role, user name and full name. The order by user name becomes
// the order of the members in the result.
const char* const ClassLearnersSql = "SELECT role_name, user_name, full_name FROM hotaru.learners ORDER BY user_name";
const char* const ClassRecordsSql =
    "SELECT learner, id, rate, seikai_count, mondai_kazu, hindo, level, date_text,"
    " coalesce(extract(epoch FROM finished_at)::bigint, 0), seat FROM hotaru.results ORDER BY learner, seq";
// One row for each learner and kind of answer, with three counts: since $1, since $2 and over all
// time. An answer newer than both limits is in all three, so the counts must not be added
// together. IS NOT DISTINCT FROM gives plain false when nothing was picked, where = would give
// NULL. There is no ORDER BY; ClassOf sorts instead.
const char* const ClassAnswersSql =
    "SELECT learner, kanzi, seikai, picked IS NOT DISTINCT FROM seikai, name_right, review,"
    " count(*) FILTER (WHERE answered_at >= to_timestamp($1)),"
    " count(*) FILTER (WHERE answered_at >= to_timestamp($2)),"
    " count(*), extract(epoch FROM max(answered_at))::bigint"
    " FROM hotaru.answers GROUP BY 1, 2, 3, 4, 5, 6";

namespace {

// The class's members in the learners' order (role, user name, full name,
// then anything `more` reads), each with their records (the learner's
// role, then the columns `recordOf` reads from column 1 on); `byRole`
// finds a member by role.
template <class Member, class More, class RecordOf>
std::vector<Member> membersOf(const TPgRows& learners, const TPgRows& records, QHash<QString, size_t>& byRole,
                              More more, RecordOf recordOf)
{
    std::vector<Member> members;
    members.reserve(size_t(learners.rows()));
    for (int i = 0; i < learners.rows(); ++i) {
        // The size before the push is the index this member will get. Indexes are stored because
        // they are what the records and the callers' answer rows need to find the member again.
        byRole.insert(learners.text(i, 0), members.size());
        Member m;
        m.UserName = learners.text(i, 1);
        m.FullName = learners.text(i, 2);
        // Runs while m is still a local, before it is moved into the vector. It gets the row
        // number so that it can read further columns of the same learner.
        more(m, i);
        members.push_back(std::move(m));
    }
    // Records of a role missing from the learners' rows are passed over. They come from a query of
    // their own, so the two results need not agree.
    for (int i = 0; i < records.rows(); ++i)
        if (const auto it = byRole.constFind(records.text(i, 0)); it != byRole.cend())
            members[*it].Records.push_back(recordOf(records, i));
    return members;
}

} // namespace

// Expects the rows of ClassLearnersSql, ClassRecordsSql and ClassAnswersSql. Learners without
// records or answers stay in the result with empty lists, while answers of an unknown role are
// dropped.
std::vector<TClassMember> ClassOf(const TPgRows& learners, const TPgRows& records, const TPgRows& answers)
{
    QHash<QString, size_t> byRole;
    std::vector<TClassMember> members =
        membersOf<TClassMember>(learners, records, byRole, [](TClassMember&, int) {},
                                [](const TPgRows& rows, int i) { return recordAt(rows, i, 1); });
    for (int i = 0; i < answers.rows(); ++i) {
        const auto it = byRole.constFind(answers.text(i, 0));
        if (it == byRole.cend())
            continue;
        TClassAnswerGroup g;
        g.Kanzi = answers.text(i, 1);
        g.Seikai = int(answers.integer(i, 2));
        g.BusyuRight = answers.boolean(i, 3);
        g.NameRight = answers.boolean(i, 4);
        g.Review = answers.boolean(i, 5);
        // Columns 6 and 7 are the counts since $1 and $2, so the caller has to pass the start of
        // the week first and that of the month second. Swapped limits would go unnoticed here.
        g.Count[size_t(TStorePeriod::Week)] = answers.integer(i, 6);
        g.Count[size_t(TStorePeriod::Month)] = answers.integer(i, 7);
        g.Count[size_t(TStorePeriod::All)] = answers.integer(i, 8);
        g.Latest = answers.integer(i, 9);
        members[*it].Answers.push_back(std::move(g));
    }
    for (TClassMember& m : members)
        std::sort(m.Answers.begin(), m.Answers.end(), [](const TClassAnswerGroup& a, const TClassAnswerGroup& b) {
            // These five values are what the query groups by besides the learner, so no two groups
            // of a member compare equal and the order is the same at every load.
            return std::tie(a.Kanzi, a.Seikai, a.BusyuRight, a.NameRight, a.Review)
                < std::tie(b.Kanzi, b.Seikai, b.BusyuRight, b.NameRight, b.Review);
        });
    return members;
}

// Adds the time of the last answer, taken from the single answers or the summary, whichever is
// later. PostgreSQL's greatest passes over NULLs, so one source is enough; with neither, the
// coalesce gives 0.
const char* const ClassCountLearnersSql =
    "SELECT l.role_name, l.user_name, l.full_name, coalesce(extract(epoch FROM greatest("
    "  (SELECT max(a.answered_at) FROM hotaru.answers a WHERE a.learner = l.role_name),"
    "  (SELECT s.last_at FROM hotaru.answer_summaries s WHERE s.learner = l.role_name)))::bigint, 0)"
    " FROM hotaru.learners l ORDER BY l.user_name";

// A shorter list than ClassRecordsSql, without id, frequency, time or seat. It therefore needs the
// reader inside ClassCountsOf and not recordAt.
const char* const ClassCountRecordsSql =
    "SELECT learner, rate, seikai_count, mondai_kazu, level, date_text FROM hotaru.results ORDER BY learner, seq";

// Shared by the two count queries, so that ClassCountsOf can read the rows of either by the same
// positions. A column added here must be added there too.
#define HOTARU_CLASS_COUNT_COLUMNS                                                                                \
    "learner, level, kanzi, seikai, asked, busyu_right, name_right, all_right, reviews, reviews_right,"           \
    " coalesce(extract(epoch FROM latest_at)::bigint, 0), coalesce(extract(epoch FROM review_latest_at)::bigint, 0)"
// Counts over all time, with the level as the only parameter. A NULL level matches every row, so
// one statement serves both a single level and all of them.
const char* const ClassCountsAllSql =
    "SELECT " HOTARU_CLASS_COUNT_COLUMNS " FROM hotaru.class_counts WHERE $1::text IS NULL OR level = $1";
// Counts between two times, with the level third. The casts give each parameter a type even when
// it is NULL.
const char* const ClassCountsSpanSql =
    "SELECT " HOTARU_CLASS_COUNT_COLUMNS " FROM hotaru.class_counts_between("
    "to_timestamp($1::bigint), to_timestamp($2::bigint), $3::text)";
#undef HOTARU_CLASS_COUNT_COLUMNS

// The number of parameters depends on the span: one for ClassCountsAllSql, three for
// ClassCountsSpanSql. The caller has to choose the statement by the same test, From and To both 0,
// or the parameters will not fit it.
TPgParams ClassCountsParams(const TClassSpan& span)
{
    // A default-made QByteArray is null, not merely empty, and stands for "no level", which the IS
    // NULL test in ClassCountsAllSql looks for. An empty text would be compared with the level
    // column instead.
    const QByteArray level = span.Level.isEmpty() ? QByteArray() : PgText(span.Level);
    if (span.From == 0 && span.To == 0)
        return {level};
    // A 0 on one side leaves that side without a value. From 1000 and To 0 give 1000, a null and
    // the level.
    return {span.From ? PgNumber(span.From) : QByteArray(), span.To ? PgNumber(span.To) : QByteArray(), level};
}

// Expects the learners of ClassCountLearnersSql, whose fourth column the first lambda reads; the
// rows of ClassLearnersSql would be one column short. The counts may come from either count query.
std::vector<TClassCounts> ClassCountsOf(const TPgRows& learners, const TPgRows& records, const TPgRows& counts)
{
    QHash<QString, size_t> byRole;
    std::vector<TClassCounts> members = membersOf<TClassCounts>(
        learners, records, byRole, [&](TClassCounts& m, int i) { m.LastAnswer = learners.integer(i, 3); },
        [](const TPgRows& rows, int i) {
            return TClassRecordFields{int(rows.integer(i, 1)), int(rows.integer(i, 2)), int(rows.integer(i, 3)),
                                      rows.text(i, 4), rows.text(i, 5)};
        });
    for (int i = 0; i < counts.rows(); ++i) {
        // As with the records, counts of a role that is not among the learners are skipped.
        const auto it = byRole.constFind(counts.text(i, 0));
        if (it == byRole.cend())
            continue;
        // Follows the order of the shared column list, from the level in column 1 to the latest
        // review in column 11. Only seikai is narrowed to int; the counts and times are passed on
        // as read.
        members[*it].Counts.push_back({counts.text(i, 1), counts.text(i, 2), int(counts.integer(i, 3)),
                                       counts.integer(i, 4), counts.integer(i, 5), counts.integer(i, 6),
                                       counts.integer(i, 7), counts.integer(i, 8), counts.integer(i, 9),
                                       counts.integer(i, 10), counts.integer(i, 11)});
    }
    return members;
}
