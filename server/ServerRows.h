// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "server/PgConnection.h"
#include "store/StoreTypes.h"
#include <QJsonObject>
#include <vector>

// The store's statements on the school server and what their rows and
// parameters are made of. Every value travels as a parameter; lists of
// rows as one JSON parameter that the statement reads with
// jsonb_to_recordset, so that a whole journal goes in one statement and
// therefore one transaction.

QByteArray UuidParam(const QUuid& id);

// An answer as a row of a JSON parameter: n (its place), id, t (when),
// level, kanzi, seikai, picked, name, review.
QJsonObject AnswerJson(const TStoreAnswer& answer, qint64 n);

// Records and answers of sets, added once: a set sent again adds nothing.
extern const char* const SaveSetsSql;
TPgParams SaveSetsParams(const std::vector<TStoreSet>& sets);

// $1: the learner's role.
extern const char* const LoadRecordsSql;
std::vector<TStoreRecord> RecordsOf(const TPgRows& rows);
extern const char* const LoadAnswersSql;
TStoreAnswers AnswersOf(const TPgRows& rows);
extern const char* const LoadSummarySql;
extern const char* const LoadGroupsSql;
extern const char* const LoadMemorySql;
TStoreSummary SummaryOf(const TPgRows& head, const TPgRows& groups, const TPgRows& memory);
// The logged-on learner's answers and summary; gives the answers deleted.
extern const char* const DeleteAnswersSql;

TStoreSettings SettingsOf(const TPgRows& fullName, const TPgRows& values);
// $1: the full name, $2: the values.
extern const char* const WriteSettingsSql;
QByteArray SettingsJson(const std::vector<TStoreSetting>& values);

// Learner and teacher as roles.
extern const char* const LoadAssignmentsSql;
std::vector<TAssignment> AssignmentsOf(const TPgRows& rows);
extern const char* const WriteAssignmentSql;
TPgParams AssignmentParams(const TAssignment& assignment, const QString& learnerRole);

// The class: the learners, their records, their answers counted.
extern const char* const ClassLearnersSql;
extern const char* const ClassRecordsSql;
// $1, $2: the starts of the week and the month.
extern const char* const ClassAnswersSql;
std::vector<TClassMember> ClassOf(const TPgRows& learners, const TPgRows& records, const TPgRows& answers);

// The class as the server keeps it counted: the learners with their latest
// answer, and the counts of every learner's answers of the whole time ($1:
// a level code, or none) or of a span ($1, $2: its bounds, or none; $3 the
// level code, or none).
extern const char* const ClassCountLearnersSql;
extern const char* const ClassCountRecordsSql;
extern const char* const ClassCountsAllSql;
extern const char* const ClassCountsSpanSql;
TPgParams ClassCountsParams(const TClassSpan& span);
std::vector<TClassCounts> ClassCountsOf(const TPgRows& learners, const TPgRows& records, const TPgRows& counts);
