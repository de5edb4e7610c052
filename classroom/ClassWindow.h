// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// One class window at a time. Opening it asks for the teacher's password
// first (a window already open only comes to the front); a learner who does
// not know it never sees the class.
void OpenClassWindow(QWidget* owner);
// Closes it: at a log-off the next user at the computer must not find it.
void CloseClassWindow();

// `hotaru --teacher`: the teacher's password, then the class window alone
// (no logon, no main window); the program ends when it closes. Runs the
// event loop; gives the program's exit status.
int RunTeacherProgram();
