// SPDX-License-Identifier: GPL-3.0-or-later
// What the program takes from its libraries on every system it is built for,
// checked where it runs: the Windows build under Wine as well as the Linux
// one. The legacy code page and its extras, Japanese collation, replacing a
// file whole, lock files, password hashes, JPEG pictures, printing to PDF
// and a shipped Japanese font.
//
// The fonts are taken from the folders HOTARU_FONT_DIRS names (separated as
// in PATH), or else from fonts/ beside the executable (the program folder of
// the Windows build).
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLockFile>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

namespace {

// With HOTARU_FONT_DIRS set, the folders are tried in order and the first that holds the file
// wins. If none does, the bare name comes back, so that loading fails in initTestCase with the
// font's name in the message. Without the variable the path is not checked here.
QString fontFile(const QString& name)
{
    const QString dirs = qEnvironmentVariable("HOTARU_FONT_DIRS");
    if (dirs.isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/") + name;
    // Empty parts are skipped because an empty folder name would turn into a path at the root:
    // with "/a::/b" on Linux only /a and /b are searched, not "/ipag.ttf".
    for (const QString& dir : dirs.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        if (QFile::exists(dir + QLatin1Char('/') + name))
            return dir + QLatin1Char('/') + name;
    return name;
}

// A file that cannot be opened reads as empty. The callers compare with content that is not empty,
// so a missing file fails their checks.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many pixels of the picture are inked: clearly darker than its white
// (a thin stroke drawn smooth is grey, not black).
int inkedPixels(const QImage& image)
{
    // Grey runs from 0 (black) to 255 (white), and each comparison adds 0 or 1: a pixel of grey
    // 199 counts, one of 200 does not.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 200;
    return inked;
}

} // namespace

// Qt Test runs initTestCase once before the tests, and each test once per row of the _data
// function with its name. The tests that write files each make a temporary folder of their own, so
// the loaded fonts and the initialised libsodium are all they share.
class TstWindowsRuntime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesLegacyText_data();
    void decodesLegacyText();
    void encodesLegacyText_data();
    void encodesLegacyText();
    void collatesJapanese_data();
    void collatesJapanese();
    void saveFileReplacesWhole();
    void saveFileCancelledLeavesOld();
    void lockFileRefusesSecondHolder();
    void hashesPasswords_data();
    void hashesPasswords();
    void jpegRoundTrip();
    void printsPdfPages();
    void shippedFontDrawsJapanese_data();
    void shippedFontDrawsJapanese();

private:
    // Filled by initTestCase with the family names Qt read from the font files, which need not
    // resemble the file names; shippedFontDrawsJapanese looks its families up here.
    QStringList FFamilies;
};

// A failed check here makes Qt Test skip the test functions, so none of them runs without
// libsodium or with a font missing.
void TstWindowsRuntime::initTestCase()
{
    // The result is 0 the first time, 1 if the library was already initialised and -1 on failure,
    // hence the check for >= 0.
    QVERIFY(sodium_init() >= 0);
    for (const QString& file : {QStringLiteral("ipag.ttf"), QStringLiteral("ipagp.ttf"), QStringLiteral("ipam.ttf")}) {
        const QString path = fontFile(file);
        // The font is registered for this process only, nothing is installed on the system; -1
        // means it could not be loaded.
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(QStringLiteral("cannot load ") + path));
        FFamilies += QFontDatabase::applicationFontFamilies(id);
    }
}

// The data files and older user files are in code page 932; its extras over
// Shift_JIS (the wave dash as a full-width tilde, circled and Roman numbers)
// must come out as on a Japanese Windows.
void TstWindowsRuntime::decodesLegacyText_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("cp932 wave dash") << QByteArray("windows-31j") << QByteArray("\x81\x60") << QStringLiteral("\uFF5E");
    QTest::newRow("cp932 circled one") << QByteArray("windows-31j") << QByteArray("\x87\x40") << QStringLiteral("\u2460");
    QTest::newRow("cp932 small roman one") << QByteArray("windows-31j") << QByteArray("\xFA\x40")
                                           << QStringLiteral("\u2170");
    QTest::newRow("cp932 kanji and kana") << QByteArray("windows-31j") << QByteArray("\x95\x94\x8E\xF1\x82\xA0")
                                          << QStringLiteral("部首あ");
    // Here each byte is a character by itself: B6 lies 0x15 after A1, the first of the half-width
    // range, and so gives U+FF61 + 0x15 = U+FF76. A decoder that took B6 for the first half of a
    // pair would fail this row.
    QTest::newRow("cp932 half-width kana") << QByteArray("windows-31j") << QByteArray("\xB6\xC5")
                                           << QStringLiteral("\uFF76\uFF85");
    // The same bytes as the circled one above, so that both names must lead to the same table with
    // the extras.
    QTest::newRow("cp932 by its other name") << QByteArray("cp932") << QByteArray("\x87\x40")
                                             << QStringLiteral("\u2460");
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("\x82\xD9\x82\xBD\x82\xE9")
                               << QStringLiteral("ほたる");
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray("\xA4\xDB\xA4\xBF\xA4\xEB\xB7\xAF")
                            << QStringLiteral("ほたる君");
}

void TstWindowsRuntime::decodesLegacyText()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QStringDecoder decoder(codec.constData());
    // A codec name that this build of Qt does not know gives an invalid decoder, so this is
    // checked before anything is decoded.
    QVERIFY2(decoder.isValid(), codec.constData());
    // The result must be a QString, not auto: decode() only returns a proxy, and the conversion
    // runs when that is turned into a string. Otherwise hasError() below would be asked before any
    // byte was decoded.
    const QString decoded = decoder.decode(bytes);
    QVERIFY(!decoder.hasError());
    QCOMPARE(decoded, text);
}

void TstWindowsRuntime::encodesLegacyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wave dash") << QStringLiteral("\uFF5E") << QByteArray("\x81\x60");
    QTest::newRow("circled one") << QStringLiteral("\u2460") << QByteArray("\x87\x40");
    QTest::newRow("name of a radical") << QStringLiteral("さんずい") << QByteArray("\x82\xB3\x82\xF1\x82\xB8\x82\xA2");
}

void TstWindowsRuntime::encodesLegacyText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QStringEncoder encoder("windows-31j");
    QVERIFY(encoder.isValid());
    // As in decoding, the conversion runs on assignment to the QByteArray, so the error check has
    // to come after it.
    const QByteArray encoded = encoder.encode(text);
    QVERIFY(!encoder.hasError());
    QCOMPARE(encoded, bytes);
}

// Names sort as a Japanese reader expects, not by code point (カ before き,
// a voiced kana right after its plain one).
void TstWindowsRuntime::collatesJapanese_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("hiragana") << QStringList{QStringLiteral("さくら"), QStringLiteral("あさひ"), QStringLiteral("かえで")}
                              << QStringList{QStringLiteral("あさひ"), QStringLiteral("かえで"), QStringLiteral("さくら")};
    // This row tells collation from a plain sort: by code point カ (U+30AB) would come after both き
    // (U+304D) and く (U+304F).
    QTest::newRow("katakana among hiragana")
        << QStringList{QStringLiteral("き"), QStringLiteral("カ"), QStringLiteral("く")}
        << QStringList{QStringLiteral("カ"), QStringLiteral("き"), QStringLiteral("く")};
    QTest::newRow("voiced after plain") << QStringList{QStringLiteral("き"), QStringLiteral("が"), QStringLiteral("か")}
                                        << QStringList{QStringLiteral("か"), QStringLiteral("が"), QStringLiteral("き")};
}

void TstWindowsRuntime::collatesJapanese()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, sorted);
    const QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    // The collator serves as the "less than" of the sort. QFETCH made a local copy of the row's
    // words, so sorting in place leaves the test data alone.
    std::sort(words.begin(), words.end(), collator);
    QCOMPARE(words, sorted);
}

void TstWindowsRuntime::saveFileReplacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.snb"));
    // The second content is shorter (8 bytes after 25), so bytes left over from the first would
    // show in the comparison.
    for (const QByteArray& content : {QByteArray("first, a longer content\r\n"), QByteArray("second\r\n")}) {
        QSaveFile file(path);
        // Opened without QIODevice::Text, so "\r\n" reaches the disk as it stands on Windows too.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        QVERIFY(file.commit());
        QCOMPARE(readAll(path), content);
    }
    // Hidden files are listed as well, so a temporary file left behind by QSaveFile would be seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("user.snb")});
}

void TstWindowsRuntime::saveFileCancelledLeavesOld()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.snb"));
    {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept\r\n");
        QVERIFY(file.commit());
    }
    {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half of a new");
        file.cancelWriting();
        // After cancelWriting() a commit drops the temporary file and returns false; the file
        // under the real name is not touched.
        QVERIFY(!file.commit());
    }
    QCOMPARE(readAll(path), QByteArray("kept\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("user.snb")});
}

void TstWindowsRuntime::lockFileRefusesSecondHolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.snb.lock"));
    QLockFile first(path);
    // A timeout of 0 means one attempt without waiting, so the refusal below comes at once.
    QVERIFY(first.tryLock(0));
    QLockFile second(path);
    QVERIFY(!second.tryLock(0));
    // This error means that another holder has the lock, as opposed to a folder that cannot be
    // written to.
    QCOMPARE(second.error(), QLockFile::LockFailedError);
    qint64 pid = 0;
    QString host, program;
    // The details are read from the lock file that `first` wrote, so the process id is this
    // program's own.
    QVERIFY(second.getLockInfo(&pid, &host, &program));
    QCOMPARE(pid, QCoreApplication::applicationPid());
    first.unlock();
    QVERIFY(second.tryLock(0));
}

void TstWindowsRuntime::hashesPasswords_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("other");
    QTest::newRow("short") << QByteArray("pass1") << QByteArray("pass2");
    QTest::newRow("case") << QByteArray("Sakura2024") << QByteArray("sakura2024");
    QTest::newRow("prefix") << QByteArray("teacher-password") << QByteArray("teacher-passwor");
}

void TstWindowsRuntime::hashesPasswords()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, other);
    // The size includes the closing zero, which QByteArray(hash) below relies on to find the end.
    char hash[crypto_pwhash_STRBYTES];
    QCOMPARE(crypto_pwhash_str(hash, password.constData(), quint64(password.size()),
                               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE),
             0);
    // The salt is random, so only the fixed beginning can be compared. It shows the interactive
    // limits: 67108864 bytes of memory are m=65536 KiB, with t=2 passes.
    QVERIFY(QByteArray(hash).startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    // The verification takes the salt and the limits from the hash string itself, so only the
    // password is passed again.
    QCOMPARE(crypto_pwhash_str_verify(hash, password.constData(), quint64(password.size())), 0);
    QCOMPARE(crypto_pwhash_str_verify(hash, other.constData(), quint64(other.size())), -1);
}

void TstWindowsRuntime::jpegRoundTrip()
{
    QVERIFY(QImageWriter::supportedImageFormats().contains("jpeg"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before the image is saved.
    QPainter(&image).fillRect(0, 0, 32, 48, QColor(255, 69, 0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busyu.jpg"));
    QVERIFY(image.save(path, "JPEG", 90));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), image.size());
    // One point in the middle of each half, 24 pixels from the colour edge at x = 32, where JPEG
    // may blur the colours. Each channel may be off by at most 15: a red of 255 may come back as
    // 240, not as 239.
    for (const QPoint& at : {QPoint(8, 24), QPoint(56, 24)}) {
        const QColor want = image.pixelColor(at), got = back.pixelColor(at);
        QVERIFY2(qAbs(want.red() - got.red()) < 16 && qAbs(want.green() - got.green()) < 16
                     && qAbs(want.blue() - got.blue()) < 16,
                 qPrintable(got.name()));
    }
}

void TstWindowsRuntime::printsPdfPages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("成績.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Declared after the printer and so destroyed before it, also when a failed check returns
    // early while the painter is still active.
    QPainter painter;
    QVERIFY(painter.begin(&printer));
    // The family is available because initTestCase registered the font files.
    painter.setFont(QFont(QStringLiteral("IPAGothic"), 20));
    painter.drawText(QPointF(100, 200), QStringLiteral("ほたる君の成績"));
    QVERIFY(printer.newPage());
    painter.drawRect(QRect(100, 100, 2000, 1000));
    // Ending the painter completes the PDF, so the file is read only after this.
    QVERIFY(painter.end());
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    // The character after "/Page" is part of the search so that the page tree's "/Type /Pages" is
    // not counted. Two pages are expected: the one begin() opened and the one from newPage().
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
    QVERIFY2(pdf.contains("IPAGothic"), "the font is not embedded");
}

// A shipped font is found by its family name and draws Japanese text in a
// line as high as the font's own (as a label or an edit box shows it),
// the thin strokes of small sizes too (an underscore at the sizes of the
// dialogs).
void TstWindowsRuntime::shippedFontDrawsJapanese_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    // An empty lostOnWindows means that the row must show ink on every system; a reason makes the
    // row an expected failure on Windows only.
    QTest::addColumn<int>("points");
    // Where Windows' rendering is known to lose the text: why.
    QTest::addColumn<QString>("lostOnWindows");
    const QString bilevel = QStringLiteral(
        "Windows draws IPAGothic bilevel at small sizes, as the font's gasp table asks, and the thin stroke of"
        " the underscore falls between two rows of pixels at 9, 12, 14 and 20 pt (seen under Wine)");
    QTest::newRow("gothic kana") << QStringLiteral("IPAGothic") << QStringLiteral("ほたる君") << 12 << QString();
    QTest::newRow("gothic underscore") << QStringLiteral("IPAGothic") << QStringLiteral("_") << 12 << bilevel;
    QTest::newRow("gothic underscore 11 pt") << QStringLiteral("IPAGothic") << QStringLiteral("_") << 11 << QString();
    QTest::newRow("proportional gothic underscore") << QStringLiteral("IPAPGothic") << QStringLiteral("a_b") << 9
                                                    << QString();
    QTest::newRow("mincho big kanji") << QStringLiteral("IPAMincho") << QStringLiteral("部") << 72 << QString();
}

void TstWindowsRuntime::shippedFontDrawsJapanese()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(QString, lostOnWindows);
    QVERIFY2(FFamilies.contains(family), qPrintable(FFamilies.join(QLatin1Char(','))));
    QFont font(family, points);
    // QFont takes an unknown family without complaint and substitutes another, so the family
    // really chosen is asked for.
    QCOMPARE(QFontInfo(font).family(), family);
    const QRawFont raw = QRawFont::fromFont(font);
    // Going by single QChar is enough here because no text in the rows needs a surrogate pair.
    for (const QChar c : text)
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    const QFontMetrics metrics(font);
    // The height is exactly the font's line height, so a stroke that falls outside the line is
    // lost and is not counted as ink.
    QImage image(metrics.horizontalAdvance(text) + 4, metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    }
#ifdef Q_OS_WIN
    // The mark applies to the next check, so it has to stand directly before it. Should the text
    // be drawn after all, Qt Test reports the unexpected pass as a failure, and the row's reason
    // has to go.
    if (!lostOnWindows.isEmpty())
        QEXPECT_FAIL("", qPrintable(lostOnWindows), Continue);
#endif
    QVERIFY2(inkedPixels(image) > 0, qPrintable(text));
}

// Supplies main() with the application object that the font and painting calls need before the
// first test runs.
QTEST_MAIN(TstWindowsRuntime)
#include "tst_windows_runtime.moc"
