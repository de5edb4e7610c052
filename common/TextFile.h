// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// How a text file's bytes are turned into text. A byte-order mark names the
// encoding; without one the bytes are code page 932 (Shift_JIS).
enum class TextEncoding { Cp932, Utf8Bom, Utf16LE, Utf16BE };

// Decodes file bytes by their byte-order mark (which is not part of the
// text); `detected` receives the encoding used when given.
QString DecodeFileBytes(const QByteArray& bytes, TextEncoding* detected = nullptr);
// As DecodeFileBytes, but nullopt unless every byte made sense in the
// encoding, so that a damaged file is never taken for a good one.
std::optional<QString> DecodeFileBytesStrictly(const QByteArray& bytes, TextEncoding* detected = nullptr);

// Encodes text for a file, with the byte-order mark of the encoding.
QByteArray EncodeFileText(const QString& text, TextEncoding encoding);

// True when every character of `text` survives a round trip through code
// page 932.
bool FitsCp932(const QString& text);

// The line rule: CR LF, a lone CR and a lone LF each end a line; a break at
// the very end adds no empty line; a NUL ends the text.
QStringList SplitLines(const QString& text);
// The same lines as views into the text, for readers that keep only a few
// of many lines.
std::vector<QStringView> SplitLineViews(const QString& text);

// Joins lines again, every line (the last one included) followed by CR LF.
QString JoinLines(const QStringList& lines);

// The field rule shared by every data line and result record: comma
// separated, blanks and control characters end unquoted fields, double
// quotes group a field with "" standing for one quote.
QStringList SplitFields(const QString& line);

// Reads a whole text file of the given kind (ReadFileBytes; the data files
// unless told otherwise), decodes it and
// gives its lines, each followed by CR LF. An empty file gives empty text.
// Throws FileError when the file cannot be read.
QString LoadTextFile(const QString& path, FileKind kind = FileKind::DataTable);
