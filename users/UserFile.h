#pragma once
#include <QString>

// The user file: one per user, in UserPath, named from the scrambled user
// name. It holds the name line, the password line and one result record per
// kept set, all scrambled with ContentKey on one line.

// The scrambled base name of a user's file ("KANZI"-padded to 20 characters).
QString MakeUserFileName(const QString& userName);
// UserPath + MakeUserFileName + ".snb".
QString UserFilePath(const QString& userName);

// Writes a new user file (name line, hashed password line); throws AppError
// when a file already exists there or it cannot be written.
void CreateUserFile(const QString& userName, const QString& password);
// Throws AppError when the file cannot be read or decoded or has fewer than
// two lines.
bool CheckPassword(const QString& userName, const QString& password);
// Throws like CheckPassword, or when the file cannot be written.
void ChangePassword(const QString& userName, const QString& newPassword);

enum class AddSeisekiOutcome { Saved, FileMissing, FileDamaged };
// Appends one result record (rate, correct, questions, frequency, level code,
// today's date); reports a missing or damaged file itself.
AddSeisekiOutcome AddSeiseki(const QString& userName, int seikaiCount, int mondaiKazu,
                             const QString& hindo, const QString& level);
// The whole plain text of the file (every line followed by CR LF), or an
// empty text after reporting a missing or damaged file itself.
QString LoadSeiseki(const QString& userName);
// Keeps the name and password lines and drops every record; throws AppError
// when the file cannot be read, decoded or written.
void DeleteSeiseki(const QString& userName);
