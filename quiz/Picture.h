// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPixmap>
#include <QString>

// A radical or position picture, read through the checked file reader and
// decoded; what went wrong, if anything, as a value for the window's message.
struct TPicture {
    enum class Problem {
        None,
        Missing,     // no file by that name
        NotAFile,    // there, but no file to read (a pipe, a device, a folder...): see fileMessage
        TooLarge,    // there, but too large to be shown
        NotAPicture, // there, but not a picture the program can decode
    };
    QPixmap pixmap; // empty unless Problem::None
    Problem problem = Problem::None;
    QString fileMessage; // NotAFile: the file and why
};

// Reads and decodes the picture at `path`. A picture whose decoded size
// would pass Qt's image allocation limit is TooLarge before it is decoded.
TPicture LoadPicture(const QString& path);

// The message for a picture that failed: `missingText` (the window's own
// text) for a missing or undecodable picture, `tooLargeText` for one too
// large, and `missingText` with the file and why for anything else.
QString PictureFailureText(const TPicture& picture, const QString& missingText, const QString& tooLargeText);
