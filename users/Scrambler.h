// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The scrambler of the user files: the content and the names of the files
// are scrambled with one of the installation-wide keys (users/InstallKeys.h).

// XOR of the low 8 bits of each character with the key, as two capital hex
// digits per character; the key repeats and is never reset inside a text.
QString EncodeText(const QString& plain, const QString& key);
// The inverse; a last odd digit is ignored; throws AppError on a pair that is
// not two hex digits (either case).
QString DecodeText(const QString& scrambled, const QString& key);
