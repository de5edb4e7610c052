// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// User names as the user folder gives them back. A user file is named by
// the user name padded with "KANZI" to 20 characters and scrambled with
// NameKey, and the scrambler keeps only the low 8 bits of each character:
// a name of ASCII letters and digits comes back exactly as it was typed, a
// name in kana or kanji (or in full-width letters) does not.

// The padded name that the base name of a user file (its name without
// ".snb") unscrambles to; MakeUserFileName of it gives the base name back,
// so it names every file the program keeps for that learner. Empty when the
// base name is not one the program makes (not capital hexadecimal, fewer
// than 20 characters). A name in kanji may give back control characters.
QString PaddedUserNameOfFile(const QString& baseName);

// The user name a padded name stands for: the shortest name that pads to it
// ("taroKANZIKANZIKANZIK" gives "taro"); a name of 20 characters or more is
// its own.
QString UserNameOfPadded(const QString& padded);

// The user names of the user files in `folder` (names ending in ".snb"), as
// their file names give them back; files named otherwise are passed over.
QStringList UserNamesInFolder(const QString& folder);

// A name as names are compared for looking alike: NFKC (full-width letters
// and digits become half-width ones) and then case folding, so that Kenta,
// kenta and ｋｅｎｔａ all become "kenta".
QString FoldedUserName(const QString& name);

// The names among `names` that look like `name` (the same once folded) but
// are not spelt the same.
QStringList LookAlikeUserNames(const QString& name, const QStringList& names);
