// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Writes text lines as UTF-8 with a byte-order mark, every line (the last
// one included) ended by CR LF; creates the folder when needed. Throws
// std::runtime_error.
void WriteTextFile(const QString& path, const QStringList& lines);

