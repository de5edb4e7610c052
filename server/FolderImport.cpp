// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/FolderImport.h"
#include "filestore/FileStoreValues.h"
#include "common/AppError.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "server/PgConnection.h"
#include "server/ServerRows.h"
#include "server/KadaiMapping.h"
#include "server/ServerTexts.h"
#include "settings/IniFile.h"
#include "settings/IniFileName.h"
#include "settings/SettingDefs.h"
#include "users/UserFile.h"
#include "users/UserNames.h"
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The ids of what is brought in come from what it is, so that a second
// import finds them there already.
const QUuid kImportIds = QUuid::fromString(QStringLiteral("{0b3f7c52-1d8e-4a6b-9e2f-5c4d3a2b1e0f}"));

constexpr int kStatementMs = 120000;
constexpr int kChunk = 20000; // answers per statement

// The user name a settings file's name was made from (IniFileName's
// inverse), when it is one.
std::optional<QString> userNameOfIniFile(const QString& fileName)
{
    // The endings tell the two forms apart: "tarohotaru.ini" gives "taro" as it stands, while
    // "%E3%81%82hotaru%.ini" is percent-decoded as UTF-8 to "あ". A bare "hotaru.ini" gives an
    // empty name, not nullopt, so the caller has to test for both.
    static const QString escaped = QStringLiteral("hotaru%.ini"), plain = QStringLiteral("hotaru.ini");
    if (fileName.endsWith(escaped))
        return QString::fromUtf8(QByteArray::fromPercentEncoding(fileName.chopped(escaped.size()).toUtf8()));
    if (fileName.endsWith(plain))
        return fileName.chopped(plain.size());
    return std::nullopt;
}

// Covers U+0000 to U+001F and U+007F; an empty text has none. ReadFolderToImport uses it to notice
// a user name that did not survive being rebuilt from a file name.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The names the folder's settings files stand for, by the base name of the
// user file they belong to: they keep a name in kana or kanji whole, where
// the user file's name keeps only 8 bits of each character.
QHash<QString, QString> namesFromSettingsFiles(const QDir& dir)
{
    QHash<QString, QString> names;
    // QDir matches these patterns without regard to case, but userNameOfIniFile compares exactly,
    // so a file with an ending like "HOTARU.INI" is listed here and then dropped.
    for (const QString& f : dir.entryList({QStringLiteral("*hotaru.ini"), QStringLiteral("*hotaru%.ini")}, QDir::Files)) {
        const std::optional<QString> name = userNameOfIniFile(f);
        // The name must lead back to this very file name. A file that merely ends the right way,
        // but that IniFileName would not have produced, must not lend its name to a user file.
        if (name && !name->isEmpty() && IniFileName(*name) == f)
            names.insert(MakeUserFileName(*name), *name);
    }
    return names;
}

// Gives each answer an id computed from its own content, so that reading the same history again
// yields the same ids and the insert can skip them.
TStoreHistory historyOf(const THistoryRead& read, const QString& userName)
{
    TStoreHistory h;
    QHash<QString, int> seen; // answers alike in every field, told apart by their order
    for (const THistoryAnswer& a : read.Answers) {
        // The user name keeps equal answers of two learners apart, and a missing Picked becomes an
        // empty part, distinct from "0". Changing the fields, their order or their formatting
        // changes every id, and a repeated import would then add the answers a second time.
        const QString key = QStringList{userName, QString::number(a.When), a.Level, a.Kanzi, QString::number(a.Seikai),
                                        a.Picked ? QString::number(*a.Picked) : QString(), QString::number(a.NameRight),
                                        QString::number(a.Review)}
                                .join(u'\n');
        // A new key starts at 0, so three answers alike in every field get the suffixes 0, 1 and 2
        // and stay three rows.
        const int n = seen[key]++;
        h.Answers.push_back({QUuid::createUuidV5(kImportIds, key + u'\n' + QString::number(n)), a.When, a.Level, a.Kanzi,
                             a.Seikai, a.Picked, a.NameRight, a.Review});
    }
    h.Summary = StoreSummaryOf(read.Summary);
    return h;
}

// Every setting the settings table names that the file holds.
void readSettings(TFolderLearner& learner, const QString& path)
{
    // Reading and converting come before the learner is touched, so an AppError thrown here leaves
    // FullName and Settings as they were.
    TStoreSettings settings = StoreSettingsOf(TMemIniFile::FromText(LoadTextFile(path, FileKind::UserSettings)));
    learner.FullName = settings.FullName;
    learner.Settings = std::move(settings.Values);
}

// A record line of a user file: the six fields, the numbers strictly decimal.
std::optional<QJsonObject> recordOf(const QString& line, const QString& id, int n)
{
    const std::optional<TStoreRecord> r = StoreRecordOfLine(line);
    if (!r)
        return std::nullopt;
    // The member names must match the column list after AS r in kAddRecords, because
    // jsonb_to_recordset pairs them by name. "n" is there for the ordering and is not stored.
    return QJsonObject{{QStringLiteral("n"), n},          {QStringLiteral("id"), id},
                       {QStringLiteral("rate"), r->Rate}, {QStringLiteral("seikai"), r->SeikaiCount},
                       {QStringLiteral("kazu"), r->MondaiKazu}, {QStringLiteral("hindo"), r->Hindo},
                       {QStringLiteral("level"), r->Level}, {QStringLiteral("date"), r->Date}};
}

QByteArray json(const QJsonArray& rows)
{
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// Runs one of the kAdd statements below, with the role as $1 and the rows as one JSON array in $2.
// The result counts rows really inserted: of ten rows with seven already there, it is 3. With no
// rows the server is not asked.
qint64 countAdded(TPgConnection& admin, const char* sql, const QString& role, const QJsonArray& rows)
{
    if (rows.isEmpty())
        return 0;
    return admin.Exec(sql, {PgText(role), json(rows)}, kStatementMs).integer(0, 0);
}

// A row skipped by ON CONFLICT returns nothing from the INSERT, so the outer count leaves it out.
// ORDER BY r.n inserts the records in the order of the file's lines.
const char* const kAddRecords =
    "WITH added AS (INSERT INTO hotaru.results (id, learner, rate, seikai_count, mondai_kazu, hindo, level, date_text)"
    " SELECT r.id, $1, r.rate, r.seikai, r.kazu, r.hindo, r.level, r.date"
    " FROM jsonb_to_recordset($2::jsonb) AS r(n integer, id uuid, rate integer, seikai integer, kazu integer,"
    "  hindo text, level text, date text)"
    " ORDER BY r.n ON CONFLICT (id) DO NOTHING RETURNING 1) SELECT count(*) FROM added";
// AnswerJson has to supply members with the names listed after AS a. The time travels as whole
// seconds since 1970, which to_timestamp turns into a timestamp.
const char* const kAddAnswers =
    "WITH added AS (INSERT INTO hotaru.answers (id, learner, answered_at, level, kanzi, seikai, picked, name_right, review)"
    " SELECT a.id, $1, to_timestamp(a.t), a.level, a.kanzi, a.seikai, a.picked, a.name, a.review"
    " FROM jsonb_to_recordset($2::jsonb) AS a(n integer, id uuid, t bigint, level text, kanzi text, seikai integer,"
    "  picked integer, name boolean, review boolean)"
    " ORDER BY a.n ON CONFLICT (id) DO NOTHING RETURNING 1) SELECT count(*) FROM added";
// Unlike the statements for records, answers and settings, this one and kAddMemory have no ON
// CONFLICT: a row that broke a unique constraint would fail the statement and with it the
// learner's whole transaction.
const char* const kAddGroups =
    "WITH added AS (INSERT INTO hotaru.answer_groups (learner, level, kanzi, seikai, picked, name_right, review, answers,"
    " latest_at) SELECT $1, g.level, g.kanzi, g.seikai, g.picked, g.name, g.review, g.count, to_timestamp(g.latest)"
    " FROM jsonb_to_recordset($2::jsonb) AS g(level text, kanzi text, seikai integer, picked integer, name boolean,"
    "  review boolean, count bigint, latest bigint) RETURNING 1) SELECT count(*) FROM added";
const char* const kAddMemory =
    "WITH added AS (INSERT INTO hotaru.kanzi_memory (learner, kanzi, stability, difficulty, last_asked, asked, missed,"
    " missed_in_a_row, seikai) SELECT $1, m.kanzi, m.stability, m.difficulty, to_timestamp(m.last), m.asked, m.missed,"
    " m.row, m.seikai FROM jsonb_to_recordset($2::jsonb) AS m(kanzi text, stability double precision,"
    "  difficulty double precision, last bigint, asked integer, missed integer, row integer, seikai integer)"
    " RETURNING 1) SELECT count(*) FROM added";
// A setting the server already holds for this learner wins, even if the folder's value differs, so
// a repeated import does not undo a change made on the server.
const char* const kAddSettings =
    "WITH added AS (INSERT INTO hotaru.settings (learner, section, key, value)"
    " SELECT $1, s.section, s.key, s.value FROM jsonb_to_recordset($2::jsonb) AS s(section text, key text, value text)"
    " ON CONFLICT (learner, section, key) DO NOTHING RETURNING 1) SELECT count(*) FROM added";

// A record's id is made from the user name, the line's position and its text. The position keeps
// two equal lines apart, and it counts unreadable lines too, so skipping one does not shift the
// ids of those after it. A record is recognised again as long as its line keeps both place and
// text.
void addRecords(TPgConnection& admin, const QString& role, const TFolderLearner& l, TImportedLearner& done)
{
    QJsonArray rows;
    for (int i = 0; i < l.RecordLines.size(); ++i) {
        const QString key = QStringList{l.UserName, QString::number(i), l.RecordLines[i]}.join(u'\n');
        const QString id = QUuid::createUuidV5(kImportIds, key).toString(QUuid::WithoutBraces);
        if (const std::optional<QJsonObject> r = recordOf(l.RecordLines[i], id, i))
            rows.append(*r);
        else
            ++done.SkippedRecords;
    }
    done.Records = int(countAdded(admin, kAddRecords, role, rows));
}

void addAnswers(TPgConnection& admin, const QString& role, const TStoreAnswers& answers, TImportedLearner& done)
{
    // With kChunk at 20000, 45000 answers go out as 20000, 20000 and 5000; std::min ends the last
    // round at the list's end. The counts add up over the rounds, and all rounds belong to the
    // caller's transaction.
    for (size_t from = 0; from < answers.size(); from += kChunk) {
        QJsonArray rows;
        for (size_t i = from; i < std::min(answers.size(), from + kChunk); ++i)
            rows.append(AnswerJson(answers[i], qint64(i)));
        done.Answers += countAdded(admin, kAddAnswers, role, rows);
    }
}

// The summary is the folder's alone: it is put there as the folder has it.
void putSummary(TPgConnection& admin, const QString& role, const TStoreSummary& s, TImportedLearner& done)
{
    // A folder without a summary leaves the one on the server alone; the deletion below is reached
    // only when there is something to put in its place.
    if (s.empty())
        return;
    // Deleting and inserting happen inside importLearner's transaction, so a failure in between
    // brings the former summary back.
    admin.Exec("DELETE FROM hotaru.answer_summaries WHERE learner = $1", {PgText(role)}, kStatementMs);
    admin.Exec("INSERT INTO hotaru.answer_summaries (learner, answers, first_at, last_at)"
               " VALUES ($1, $2, to_timestamp($3), to_timestamp($4))",
               {PgText(role), PgNumber(s.Answers), PgNumber(s.First), PgNumber(s.Last)}, kStatementMs);
    // An answer group without a picked value carries a JSON null, which arrives as SQL NULL and so
    // stays distinct from a picked 0.
    QJsonArray groups, memory;
    for (const TStoreAnswerGroup& g : s.Groups)
        groups.append(QJsonObject{{QStringLiteral("level"), g.Level},
                                  {QStringLiteral("kanzi"), g.Kanzi},
                                  {QStringLiteral("seikai"), g.Seikai},
                                  {QStringLiteral("picked"), g.Picked ? QJsonValue(*g.Picked) : QJsonValue()},
                                  {QStringLiteral("name"), g.NameRight},
                                  {QStringLiteral("review"), g.Review},
                                  {QStringLiteral("count"), g.Count},
                                  {QStringLiteral("latest"), g.Latest}});
    for (const TStoreKanziMemory& m : s.Memory)
        memory.append(QJsonObject{{QStringLiteral("kanzi"), m.Kanzi},
                                  {QStringLiteral("stability"), m.Stability},
                                  {QStringLiteral("difficulty"), m.Difficulty},
                                  {QStringLiteral("last"), m.LastAsked},
                                  {QStringLiteral("asked"), m.Asked},
                                  {QStringLiteral("missed"), m.Missed},
                                  {QStringLiteral("row"), m.MissedInARow},
                                  {QStringLiteral("seikai"), m.Seikai}});
    countAdded(admin, kAddGroups, role, groups);
    countAdded(admin, kAddMemory, role, memory);
    // This is the number of answers the summary stands for, not of rows written, so a repeated
    // import reports the same figure again.
    done.Summarised = s.Answers;
}

// A one-time password: ten characters of the learners' alphabet, from the
// system's random source, without the ones easily misread (0 O 1 l I).
QString oneTimePassword()
{
    // These are 24 letters and 8 digits, 32 characters in all, so bounded gives an index from 0 to
    // 31 and ten draws allow 32^10, or 2^50, passwords.
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 10; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

// Brings in one learner in one transaction, so either all of their data arrives or none of it. A
// name held by a role that is no learner's ends early with NameTaken; a new name is registered
// first; a known learner goes straight on to the data and keeps the password they have. Any
// exception is passed on after the rollback.
TImportedLearner importLearner(TPgConnection& admin, const QString& database, const TFolderLearner& l)
{
    TImportedLearner done;
    done.UserName = l.UserName;
    // PostgreSQL roles belong to the whole server, not to one database, so the database name is
    // part of the role: "taro" in database "school" becomes "school/taro".
    const QString role = database + u'/' + l.UserName;
    // BEGIN stands outside the try because there is nothing to roll back if it fails. The role set
    // next is local to the transaction (the true in set_config), so it ends with COMMIT or
    // ROLLBACK and the next learner starts from the administrator's own role.
    admin.Exec("BEGIN", {}, kStatementMs);
    try {
        // The owner's rights are the import's: the learner's rows are written
        // as the owner writes them, past the learners' own policies.
        admin.Exec("SELECT set_config('role', $1, true)", {PgText(database + QStringLiteral(":owner"))}, kStatementMs);
        // Column 0 tells whether the role exists, column 1 whether it is registered as a learner.
        const TPgRows known = admin.Exec("SELECT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = $1),"
                                         " EXISTS (SELECT FROM hotaru.learners WHERE role_name = $1)",
                                         {PgText(role)}, kStatementMs);
        if (known.boolean(0, 0) && !known.boolean(0, 1)) {
            done.NameTaken = true;
            admin.Exec("ROLLBACK", {}, kStatementMs);
            return done;
        }
        if (!known.boolean(0, 0)) {
            // The password itself stays in the result, to be shown at the end; what is sent to the
            // server is the verifier made from it for this role.
            done.OneTimePassword = oneTimePassword();
            const QString outcome = admin.Exec("SELECT hotaru.register($1, $2)",
                                               {PgText(l.UserName), admin.PasswordVerifier(done.OneTimePassword, role)},
                                               kStatementMs)
                                        .text(0, 0);
            // An outcome other than "registered" undoes the transaction through the catch below,
            // and ImportFolder lists it as this file's problem.
            if (outcome != u"registered")
                throw AppError(ServerText::ImportUnreadable.arg(l.FileName, outcome));
            admin.Exec("UPDATE hotaru.learners SET must_change_password = true WHERE role_name = $1", {PgText(role)},
                       kStatementMs);
            done.New = true;
        }
        // Fills in a full name only where the server has an empty one, so a name already entered
        // there is kept.
        admin.Exec("UPDATE hotaru.learners SET full_name = $2 WHERE role_name = $1 AND full_name = ''",
                   {PgText(role), PgText(l.FullName)}, kStatementMs);
        addRecords(admin, role, l, done);
        addAnswers(admin, role, l.History.Answers, done);
        putSummary(admin, role, l.History.Summary, done);
        QJsonArray settings;
        for (const TStoreSetting& s : l.Settings)
            settings.append(QJsonObject{{QStringLiteral("section"), s.Section},
                                        {QStringLiteral("key"), s.Key},
                                        {QStringLiteral("value"), s.Value}});
        done.Settings = int(countAdded(admin, kAddSettings, role, settings));
        admin.Exec("COMMIT", {}, kStatementMs);
    } catch (...) {
        // On a broken connection a ROLLBACK could only fail, and its exception would replace the
        // one that tells the real cause. The server drops an unfinished transaction by itself when
        // the connection ends.
        if (!admin.broken())
            admin.Exec("ROLLBACK", {}, kStatementMs);
        throw;
    }
    return done;
}

} // namespace

// Collects what can be read and notes the rest in Problems, so one bad file does not stop the
// others. A user file that cannot be read or named costs the whole learner; a failing history or
// settings file costs only that part.
TFolderRead ReadFolderToImport(const QString& folder, qint64 now)
{
    TFolderRead read;
    const QDir dir(folder);
    const auto problem = [&read](const QString& file, const QString& why) { read.Problems.push_back({file, why}); };
    const QHash<QString, QString> realNames = namesFromSettingsFiles(dir);
    QSet<QString> bases;
    for (const QString& f : dir.entryList({QStringLiteral("*.snb")}, QDir::Files, QDir::Name)) {
        const QString base = f.chopped(4);
        // Noted before any check, so that the history of a rejected user file is not reported
        // again below as one without a user file.
        bases.insert(base);
        const QString padded = PaddedUserNameOfFile(base);
        if (padded.isEmpty()) {
            problem(f, QStringLiteral("ほたる君のユーザーファイルの名前ではありません"));
            continue;
        }
        QStringList lines;
        try {
            lines = ReadUserFileLines(dir.filePath(f));
        } catch (const AppError& e) {
            problem(f, e.message());
            continue;
        }
        TFolderLearner l;
        l.FileName = f;
        // Three sources in order of trust: the name from a settings file, then the file's first
        // line if it leads to this same base name, and last the name rebuilt from the file name,
        // which may have lost characters.
        l.UserName = realNames.value(base,
                                     !lines.isEmpty() && MakeUserFileName(lines[0]) == base ? lines[0]
                                                                                            : UserNameOfPadded(padded));
        // The first two lines are the name and the password, so fewer than two means the file did
        // not decode into a user file.
        if (lines.size() < 2) {
            problem(f, QStringLiteral("パスワードの行がありません（ほかのキーで作られたファイルかもしれません）"));
            continue;
        }
        if (hasControlCharacter(l.UserName)) {
            problem(f, QStringLiteral("ファイルの名前から元のユーザー名に戻せません（かなや漢字の名前は、"
                                      "その人の設定ファイルがこのフォルダにあれば戻せます）"));
            continue;
        }
        // Drops the name and password lines; a file with just those two gives an empty list, which
        // is a learner without records.
        l.RecordLines = lines.mid(2);
        const QString historyPath = dir.filePath(base + QStringLiteral(".snh"));
        // The user name has to be settled by now, since historyOf works it into the answers' ids.
        // If reading fails, the learner is still brought in, with an empty history.
        try {
            const THistoryRead history = ReadHistoryFile(historyPath, now);
            l.History = historyOf(history, l.UserName);
            l.UnreadableAnswerLines = history.Unreadable;
        } catch (const AppError& e) {
            problem(QFileInfo(historyPath).fileName(), e.message());
        }
        const QString iniPath = dir.filePath(IniFileName(l.UserName));
        // A learner without a settings file is normal and no problem; FullName and Settings then
        // stay empty.
        if (QFileInfo::exists(iniPath)) {
            try {
                readSettings(l, iniPath);
            } catch (const AppError& e) {
                problem(IniFileName(l.UserName), e.message());
            }
        }
        read.Learners.push_back(std::move(l));
    }
    for (const QString& f : dir.entryList({QStringLiteral("*.snh")}, QDir::Files, QDir::Name))
        if (!bases.contains(f.chopped(4)))
            problem(f, QStringLiteral("ユーザーファイルのない解答の記録です"));
    // Unreadable assignments are reported by their number while the readable ones are kept. If the
    // whole file fails, the list stays empty and the learners already read are still returned.
    const QString kadaiFile = QFileInfo(KadaiFilePath(folder)).fileName();
    try {
        read.Kadai = ReadKadaiFile(folder);
        if (read.Kadai.Unreadable > 0)
            problem(kadaiFile, ServerText::ImportSkippedKadai.arg(read.Kadai.Unreadable));
    } catch (const AppError& e) {
        problem(kadaiFile, e.message());
    }
    return read;
}

TImportReport ImportFolder(const TFolderRead& read, TPgConnection& admin, const QString& database)
{
    TImportReport report;
    report.Problems = read.Problems;
    for (const TFolderLearner& l : read.Learners) {
        try {
            TImportedLearner done = importLearner(admin, database, l);
            // Skipped lines are reported after importLearner has returned, so a learner whose
            // import failed is listed with that failure alone.
            if (l.UnreadableAnswerLines > 0)
                report.Problems.push_back(
                    {l.FileName, ServerText::ImportSkippedAnswers.arg(l.UserName).arg(l.UnreadableAnswerLines)});
            if (done.SkippedRecords > 0)
                report.Problems.push_back(
                    {l.FileName, ServerText::ImportSkippedRecords.arg(l.UserName).arg(done.SkippedRecords)});
            report.Learners.push_back(std::move(done));
        } catch (const ServerError&) {
            throw;
        } catch (const AppError& e) {
            report.Problems.push_back({l.FileName, e.message()});
        }
    }
    // The assignments come last, in a transaction of their own, so a failure here leaves the
    // learners brought in.
    report.Kadai = ImportKadai(read.Kadai, admin, database);
    return report;
}

int RunImportFolder(const QString& folder, const TAdminConsole& console)
{
    const std::optional<TServerSettings> server = ServerSettingsForCommand(console);
    if (!server)
        return 1;
    if (!QFileInfo(folder).isDir()) {
        console.Say(ServerText::ImportNoFolder.arg(folder));
        return 1;
    }
    try {
        console.Say(ServerText::ImportReading.arg(QDir(folder).absolutePath()));
        // The folder is read completely before the connection is made, so an error thrown while
        // reading ends the command without touching the server.
        const TFolderRead read = ReadFolderToImport(folder, QDateTime::currentSecsSinceEpoch());
        std::unique_ptr<TPgConnection> admin = ConnectAsAdministrator(*server, server->Database, console);
        const TImportReport report = ImportFolder(read, *admin, server->Database);
        int added = 0, records = 0, settings = 0;
        qint64 answers = 0;
        QStringList passwords;
        for (const TImportedLearner& l : report.Learners) {
            // A learner whose name was taken adds nothing to the totals and is counted below among
            // the problems.
            if (l.NameTaken) {
                console.Say(ServerText::ImportNameTaken.arg(l.UserName));
                continue;
            }
            console.Say(ServerText::ImportLearner.arg(l.UserName)
                            .arg(l.Records)
                            .arg(l.Answers)
                            .arg(l.Summarised)
                            .arg(l.Settings)
                        + (l.New ? ServerText::ImportNewLearner : ServerText::ImportKnownLearner));
            added += l.New;
            records += l.Records;
            answers += l.Answers;
            settings += l.Settings;
            if (l.New)
                passwords << l.UserName + u'\t' + l.OneTimePassword;
        }
        for (const TImportProblem& p : report.Problems)
            console.Say(ServerText::ImportUnreadable.arg(p.File, p.Why));
        // With 30 learners in the report, 2 of them with taken names, and 3 problems, the summary
        // tells of 28 learners brought in and 5 problems.
        const int taken = int(std::count_if(report.Learners.begin(), report.Learners.end(),
                                            [](const TImportedLearner& l) { return l.NameTaken; }));
        console.Say(ServerText::ImportSummary.arg(int(report.Learners.size()) - taken)
                        .arg(added)
                        .arg(records)
                        .arg(answers)
                        .arg(settings)
                        .arg(int(report.Problems.size()) + taken));
        console.Say(ServerText::ImportKadai.arg(report.Kadai));
        // These lines are the one chance to note the passwords: the server has verifiers only, and
        // on the next run the same learners are already known and get none. Each line is the user
        // name, a tab and the password.
        if (!passwords.isEmpty()) {
            console.Say(ServerText::ImportPasswordsHead);
            for (const QString& line : passwords)
                console.Print(line);
        }
        // Problems with single files or learners do not change the exit code; they have been told
        // above.
        return 0;
    } catch (const AppError& e) {
        console.Say(ServerText::Failed.arg(e.message()));
        return 1;
    }
}
