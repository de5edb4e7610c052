// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/KadaiFile.h"
#include "store/StoreTypes.h"
#include <vector>

class TPgConnection;

// The class's assignments (「かだい」) as the class window and the level
// screen hold them, and as the store keeps them: the server gives the
// numbers, the file's next number is the one after the highest given.

// A new assignment for the whole class, as the store takes it (the store
// gives its number and the time it was given).
TAssignment AssignmentOfKadai(const TKadai& kadai);
// The class's assignments among `assignments` (not those of one learner),
// in the order they were given.
TKadaiList KadaiListOf(const std::vector<TAssignment>& assignments);

// Brings a user folder's assignments into `database` over the
// administrator's connection, in one transaction: each as the class's,
// numbered by the server in the order they were given, made when the file
// says. An id made from what each is keeps a second import from adding it
// again. The number of assignments added.
int ImportKadai(const TKadaiList& list, TPgConnection& admin, const QString& database);
