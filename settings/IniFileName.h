// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The name of a learner's settings file, which two learners never share.
//
// A user name that can stand in a file name as it is (no \ / : * ? " < > |
// and no control character) gives the name earlier versions gave it: the
// user name, then "hotaru.ini". Any other user name gives its characters
// with each of those, and each "%", written as "%" and two hexadecimal
// digits, then "hotaru%.ini". No name of the first kind ends in
// "hotaru%.ini", and the escapes can be undone, so no two user names give
// one file name.

// The settings file's name (without a folder) of a user.
QString IniFileName(const QString& userName);
// Whether a file name is one that IniFileName (or OldIniFileName) gives.
bool IsIniFileName(const QString& fileName);

// The name earlier versions gave the user's settings file: each of those
// characters replaced by "_", then "hotaru.ini". It differs from
// IniFileName for the user names that needed a replacement, and then it is
// the name of another user, and of every user name that differs from it
// only in the characters replaced, too.
QString OldIniFileName(const QString& userName);

// The other user names whose settings earlier versions kept under the same
// name as the given one's: the replaced name itself, and each name that puts
// another of the replaced printable characters (or "_") in place of one of
// its "_". Control characters, which cannot be typed into the name box, are
// left out. Empty when the name needed no replacement, and empty with
// `tooMany` set when there are more than `limit` of them.
QStringList NamesSharingOldIniFile(const QString& userName, int limit, bool* tooMany);
