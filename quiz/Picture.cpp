// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Picture.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Loads pictures into pixmaps and reports each failure as a value that can be put into words.
// LoadPicture picks the file to try and leaves the work to readPicture, which compares the size
// the reader reports with Qt's limit, at four bytes a pixel, before decoding. PictureInSquare then
// fits a pixmap to the screen, and PictureFailureText chooses the message from the problem field.
bool beyondAllocationLimit(const QSize& size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit;
}

} // namespace

namespace {

TPicture readPicture(const QString& path)
{
    TPicture picture;
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(path, FileKind::Picture);
    } catch (const FileError& e) {
        picture.problem = e.problem() == FileProblem::Missing ? TPicture::Problem::Missing
            : e.problem() == FileProblem::TooLarge            ? TPicture::Problem::TooLarge
                                                              : TPicture::Problem::NotAFile;
        picture.fileMessage = e.message();
        return picture;
    }
    // The buffer works on bytes without copying them, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (beyondAllocationLimit(reader.size())) {
        picture.problem = TPicture::Problem::TooLarge;
        return picture;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        picture.problem = TPicture::Problem::NotAPicture;
        return picture;
    }
    picture.pixmap = QPixmap::fromImage(image);
    return picture;
}

} // namespace

QString DoubleSizePath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only after the last slash: "a.b/9" becomes "a.b/9@2x", not a changed folder
    // name.
    return dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : path + QStringLiteral("@2x");
}

TPicture LoadPicture(const QString& path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        TPicture large = readPicture(DoubleSizePath(path));
        // Any problem with the large copy is dropped; the caller sees only the outcome for the
        // plain file.
        if (large.problem == TPicture::Problem::None) {
            large.pixmap.setDevicePixelRatio(2);
            return large;
        }
    }
    return readPicture(path);
}

QPixmap PictureInSquare(const QPixmap& picture, int side, qreal devicePixelRatio)
{
    if (picture.isNull())
        return {};
    // A side of 100 at ratio 1.5 gives 150 device pixels, and setting the ratio afterwards makes
    // them show as 100 logical ones. A picture that is not square is stretched.
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap scaled = picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

QString PictureFailureText(const TPicture& picture, const QString& missingText, const QString& tooLargeText)
{
    switch (picture.problem) {
    case TPicture::Problem::TooLarge:
        return tooLargeText;
    case TPicture::Problem::NotAFile:
        return missingText + u'\n' + picture.fileMessage;
    case TPicture::Problem::None:
    case TPicture::Problem::Missing:
    case TPicture::Problem::NotAPicture:
        break;
    }
    return missingText;
}
