// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"
#include <QString>

// What the windows read and delete on the program's store (the school
// server, store/ProgramStore.h), in the forms they read from the files.
// Every call waits off the window thread.

// A learner's records as the text of a user file: the name line, a
// password line that holds no password ("-") and one record a line, each
// followed by CR LF, for the results window. After telling the learner
// why, an empty text when they cannot be read (as for a missing file).
QString StoreSeisekiText(const QString& userName);
// Deletes the logged-on learner's records. Throws AppError with the
// store's words when they were not deleted.
void DeleteStoreSeiseki();
// Deletes the logged-on learner's answers, and the session forgets them.
// Throws AppError when they were not deleted; the session then keeps them.
void DeleteStoreHistory(TAnswerHistory& history);
// A learner's answers, as the history reads them at logon. Throws
// AppError with the store's words when they cannot be read.
THistoryRead ReadStoreHistory(const QString& userName);
