// SPDX-License-Identifier: GPL-3.0-or-later
// The radical pictures on a screen scaled by 2 (QT_SCALE_FACTOR=2, set
// before the application starts): the picture box of the question shows
// the double-size copy at the same size, as sharp as it was drawn, where
// the 46-pixel picture enlarged would be soft.
#include "quiz/Picture.h"
#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

const QString BusyuDir = QStringLiteral(HOTARU_DATA_DIR) + QStringLiteral("/busyu/");

// The picture as the question's picture box shows it: 46 × 46 logical
// pixels, the picture scaled to fill them.
QImage Rendered(const QPixmap& picture)
{
    QLabel box;
    box.setScaledContents(true);
    box.resize(46, 46);
    box.setPixmap(picture);
    box.show();
    return box.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
}

// Mean difference per pixel between two images of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return double(sum) / (a.width() * a.height());
}

// The share of pixels that are neither ink nor paper: the soft edges.
double GreyShare(const QImage& image)
{
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int g = qGray(image.pixel(x, y)); g > 60 && g < 195)
                ++grey;
    return double(grey) / (image.width() * image.height());
}

} // namespace

class TstSharpPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void sharpAtScaleTwo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("glyph"); // black on white; a position diagram is mostly flat colour
        for (const char* name : {"9", "31", "85", "149", "215", "227"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"iti1", "iti7"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void sharpAtScaleTwo()
    {
        QFETCH(QString, name);
        QFETCH(bool, glyph);
        const QString path = BusyuDir + name + QStringLiteral(".jpg");
        const TPicture sharp = LoadPicture(path, qApp->devicePixelRatio());
        QCOMPARE(sharp.problem, TPicture::Problem::None);
        QCOMPARE(sharp.pixmap.devicePixelRatio(), 2.0);
        const QImage shown = Rendered(sharp.pixmap);
        QCOMPARE(shown.size(), QSize(92, 92));
        const QImage drawn = QImage(DoubleSizePath(path)).convertToFormat(QImage::Format_Grayscale8);
        const QImage enlarged = Rendered(LoadPicture(path, 1).pixmap);
        // What the screen shows is the drawing at its own size; the small
        // picture enlarged is not, and its edges are soft.
        QVERIFY2(MeanDifference(shown, drawn) < 2.0, qPrintable(QString::number(MeanDifference(shown, drawn))));
        QVERIFY2(MeanDifference(enlarged, drawn) > 2 * MeanDifference(shown, drawn) + 1,
                 qPrintable(QString::number(MeanDifference(enlarged, drawn))));
        if (glyph)
            QVERIFY2(GreyShare(shown) < 0.8 * GreyShare(enlarged),
                 qPrintable(QStringLiteral("%1 %2").arg(GreyShare(shown)).arg(GreyShare(enlarged))));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstSharpPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharppictures.moc"
