// SPDX-License-Identifier: GPL-3.0-or-later
// A picture read for a question: why it cannot be shown, and that nothing
// too large is ever decoded.
#include "common/FileKind.h"
#include "quiz/Picture.h"
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Builds files of each kind in a temporary folder, passes their path to LoadPicture and compares
// the reported problem, the pixmap and its scale. In both tests a row names the state of a file,
// and the test body turns that name into a real file, a pipe or nothing at all. The second test
// adds a screen scale, so that LoadPicture must choose between a picture and its double-size copy,
// and then hands the result to PictureInSquare. Declaring the metatype is what lets a Problem
// travel from a data row to QFETCH.
Q_DECLARE_METATYPE(TPicture::Problem)

namespace {

// Encodes one flat colour in memory, so the file stays small however large the picture is once
// decoded. The "wide" row depends on that difference.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TstPicture : public QObject {
    Q_OBJECT

private slots:
    void loadPicture_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<TPicture::Problem>("problem");
        QTest::newRow("a 46 x 46 JPEG") << "good" << TPicture::Problem::None;
        QTest::newRow("missing") << "missing" << TPicture::Problem::Missing;
        QTest::newRow("named pipe") << "fifo" << TPicture::Problem::NotAFile;
        QTest::newRow("garbage") << "garbage" << TPicture::Problem::NotAPicture;
        QTest::newRow("beyond the allocation limit once decoded") << "wide" << TPicture::Problem::TooLarge;
        QTest::newRow("file beyond its bound") << "beyond" << TPicture::Problem::TooLarge;
    }
    void loadPicture()
    {
        QFETCH(QString, form);
        QFETCH(TPicture::Problem, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("9.jpg"));
        QFile f(path);
        // The limit is static in QImageReader and so shared by the whole process; it is kept here
        // to be put back after the load.
        const int oldLimit = QImageReader::allocationLimit();
        // The form "missing" matches no branch, so nothing is ever created at the path.
        if (form == QLatin1String("good") || form == QLatin1String("garbage") || form == QLatin1String("wide")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(form == QLatin1String("good")      ? jpeg(46, 46)
                        : form == QLatin1String("wide") ? jpeg(1000, 1000)
                                                        : QByteArray(300, 'x'));
            f.close();
        } else if (form == QLatin1String("fifo")) {
            // Nothing opens the writing end, so a plain blocking open for reading would hang the
            // test instead of failing it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (form == QLatin1String("beyond")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Growing the file by resize gives one byte more than the bound without having to
            // build that much data.
            QVERIFY(f.resize(RulesOf(FileKind::Picture).maxBytes + 1));
            f.close();
        }
        if (form == QLatin1String("wide"))
            QImageReader::setAllocationLimit(1); // MB: 1000 x 1000 x 4 bytes is more
        const TPicture picture = LoadPicture(path);
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave the 1 MB limit to the rows that follow.
        QImageReader::setAllocationLimit(oldLimit);
        QCOMPARE(picture.problem, problem);
        // The pixmap is null exactly when a problem is reported, so either one tells whether there
        // is something to show.
        QCOMPARE(picture.pixmap.isNull(), problem != TPicture::Problem::None);
        if (problem == TPicture::Problem::None)
            QCOMPARE(picture.pixmap.size(), QSize(46, 46));
        if (problem == TPicture::Problem::NotAFile)
            QVERIFY(picture.fileMessage.contains(path));
    }

    // On a screen scaled past 1 the double-size copy is read when it can
    // be, else the picture itself; a copy that is no file (a named pipe)
    // is passed over without waiting.
    void doubleSizeCopy_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("pixmapRatio");
        QTest::newRow("scale 2, copy there") << "good" << 2.0 << QSize(92, 92) << 2.0;
        // A scale of 1.5 also takes the 92-pixel copy, and the pixmap keeps the ratio 2.0 of the
        // copy, not the 1.5 of the screen.
        QTest::newRow("scale 1.5, copy there") << "good" << 1.5 << QSize(92, 92) << 2.0;
        QTest::newRow("scale 1, copy there") << "good" << 1.0 << QSize(46, 46) << 1.0;
        QTest::newRow("scale 2, no copy") << "missing" << 2.0 << QSize(46, 46) << 1.0;
        QTest::newRow("scale 2, copy a named pipe") << "fifo" << 2.0 << QSize(46, 46) << 1.0;
        // A damaged copy is no problem of the picture: the 46-pixel file is used and problem stays
        // None.
        QTest::newRow("scale 2, copy garbage") << "garbage" << 2.0 << QSize(46, 46) << 1.0;
    }
    void doubleSizeCopy()
    {
        QFETCH(QString, copy);
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        QFETCH(qreal, pixmapRatio);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("9.jpg"));
        QCOMPARE(DoubleSizePath(path), dir.filePath(QStringLiteral("9@2x.jpg")));
        QFile small(path);
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write(jpeg(46, 46));
        small.close();
        QFile large(DoubleSizePath(path));
        if (copy == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(large.fileName()).constData(), 0600), 0);
        } else if (copy != QLatin1String("missing")) {
            QVERIFY(large.open(QIODevice::WriteOnly));
            large.write(copy == QLatin1String("good") ? jpeg(92, 92) : QByteArray(300, 'x'));
            large.close();
        }
        const TPicture picture = LoadPicture(path, ratio);
        QCOMPARE(picture.problem, TPicture::Problem::None);
        QCOMPARE(picture.pixmap.size(), size);
        QCOMPARE(picture.pixmap.devicePixelRatio(), pixmapRatio);
        // The square is sized in device pixels: at scale 1.5, 26 * 1.5 gives 39 pixels, which
        // still measure 26 x 26 in layout units.
        const QPixmap square = PictureInSquare(picture.pixmap, 26, ratio);
        QCOMPARE(square.size(), QSize(qRound(26 * ratio), qRound(26 * ratio)));
        QCOMPARE(square.deviceIndependentSize(), QSizeF(26, 26));
    }
};

QTEST_MAIN(TstPicture)
#include "tst_picture.moc"
