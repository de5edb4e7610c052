// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/StoreTypes.h"
#include <QString>

// Set `n` of `user` as the test clients save it: made the same way every
// time (its ids and times come from the user and the number), so that a test can
// tell what of it reached the server. Its record's date and its answers'
// level are "s<n>".
TStoreSet ClientSet(const QString& user, int n, int answers);
QString ClientSetMark(int n);
