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
// On a screen scaled past 1 (`devicePixelRatio` above 1) the double-size
// copy beside it (9@2x.jpg for 9.jpg) is read instead when it can be, and
// the pixmap says so by its device pixel ratio of 2, so that it shows at
// the same size, sharp; without a good copy the picture itself is read
// (a data set of an older copy has none). Every picture of the program is
// read here, so that nothing that is no file (a named pipe) can stop a window.
TPicture LoadPicture(const QString& path, qreal devicePixelRatio = 1);

// The double-size copy's name: 9.jpg gives 9@2x.jpg.
QString DoubleSizePath(const QString& path);

// The picture drawn into a square of `side` logical pixels for a screen of
// `devicePixelRatio`, smoothly scaled from what was read; null for a null
// picture.
QPixmap PictureInSquare(const QPixmap& picture, int side, qreal devicePixelRatio);

// The message for a picture that failed: `missingText` (the window's own
// text) for a missing or undecodable picture, `tooLargeText` for one too
// large, and `missingText` with the file and why for anything else.
QString PictureFailureText(const TPicture& picture, const QString& missingText, const QString& tooLargeText);
