// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The users subsystem's operations on files, by job: the scrambler, the
// installation-wide keys, passwords, the user file and its lock. Result records are
// made in users/SeisekiRecord.h.
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/UserFile.h"
#include "users/UserFileLock.h"
