// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// Passwords: the characters a password may hold, and the password line of
// a user file (a salted Argon2id hash, or a password kept in the clear by
// older files).

// Digits, ASCII letters and ! # $ % & * + - ^ _ | only (empty is valid).
bool IsValidPassword(const QString& password);

// A learner's new password (registering, changing it, the teacher's reset)
// has at least this many characters; a shorter one set before the rule
// still logs on, and the learner is then asked to change it.
constexpr int LearnerPasswordMinLength = 4;
// Whether a password is long enough to be a learner's new one.
bool IsLongEnoughPassword(const QString& password);

// The hashed password line for `password`, with a new random salt. Throws
// AppError when the hashing library cannot run.
QString HashPassword(const QString& password);

// Whether `password` matches a password line: a line made only of password
// characters is the password itself, anything else a hash string. An empty
// line matches no password. nullopt for a hash that names a cost this
// program never writes (damaged or planted: verifying it could take minutes
// and gigabytes).
std::optional<bool> PasswordLineMatches(const QString& line, const QString& password);
