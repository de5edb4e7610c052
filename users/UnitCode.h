#pragma once
#include <QString>

// ---- Scrambler and user file names -------------------------------------

// Installation-wide keys, read from the installation settings file in the
// program's folder when it holds them, else the defaults (users/InstallKeys.h).
// Throw AppError when that file exists but cannot be read, and so does every
// operation below that needs a key.
QString ContentKey();
QString NameKey();

// XOR of the low 8 bits of each character with the key, as two capital hex
// digits per character; the key repeats and is never reset inside a text.
QString EncodeText(const QString& plain, const QString& key);
// The inverse; a last odd digit is ignored; throws AppError on a pair that is
// not two hex digits (either case).
QString DecodeText(const QString& scrambled, const QString& key);

// The scrambled base name of a user's file ("KANZI"-padded to 20 characters).
QString MakeUserFileName(const QString& userName);
// UserPath + MakeUserFileName + ".snb".
QString UserFilePath(const QString& userName);
// Digits, ASCII letters and ! # $ % & * + - ^ _ | only (empty is valid).
bool IsValidPassword(const QString& password);

// ---- User file ----------------------------------------------------------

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
