// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The changes that the crash-safety victim makes, one numbered step after
// another, and how the test tells which step the files hold. Both sides
// share these so that "acknowledged step n" means the same thing to both.
enum class CrashMode { Password, Settings, TeacherPassword, Kadai, EndLog };

QString CrashModeName(CrashMode mode);
CrashMode CrashModeFromName(const QString& name);

// The user every step works on.
QString CrashUserName();

// Points the program folder and the user folder at `folder` (with a
// trailing "/") and logs the crash user on.
void PrepareCrashFolder(const QString& folder);

// Carries out step n: writes the n-th password, the n-th settings file,
// the n-th teacher's password into the installation file, or the class's
// assignments as step n gives them (a line of a later program's kind in
// the file kept across every step); or adds to the log of the program's
// ends the n-th message an end could not show, every third step telling
// the learner what came before instead (a step the log holds already is
// not made again).
void DoCrashStep(CrashMode mode, int n);

// The step the files hold, checking candidates `from` .. `to`; -1 when the
// files hold none of them; throws AppError when a file cannot be read or
// decoded.
int HeldCrashStep(CrashMode mode, int from, int to);
