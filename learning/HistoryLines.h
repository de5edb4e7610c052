// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// The lines of the answer history's files on disk: each plain line
// scrambled on its own with the content key (the key starts again at every
// line), as capital hex digits, ended by CR LF.

// The plain lines scrambled, each ended by CR LF.
QByteArray ScrambledLines(const QStringList& plainLines, const QString& key);

// Reads the file open at `fd` from byte `from` to its end in chunks, so that
// neither a long history nor a huge damaged file is held whole. Gives every
// line that unscrambles (its plain bytes, each one character) and none for
// every line that does not: not hexadecimal, or longer than any line of
// these files. Blank lines are passed over. Throws FileError naming `path`
// when the file cannot be read.
void ForEachPlainLine(int fd, qint64 from, const QString& path, const QString& key,
                      const std::function<void(std::optional<QByteArrayView> plain)>& onLine);

// The same for bytes held whole, giving each line's bytes too (without its
// line break), whatever its length.
void ForEachPlainLine(QByteArrayView bytes, const QString& key,
                      const std::function<void(QByteArrayView raw, std::optional<QByteArrayView> plain)>& onLine);
