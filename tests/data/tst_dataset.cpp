// Checks the shipped data set: every question can be shown and judged, every
// level holds its whole list, and the build put the same files beside the
// executable.
#include "common/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

namespace {

const QString DataDir = QStringLiteral(HOTARU_DATA_DIR);
const QString BinDir = QStringLiteral(HOTARU_BIN_DIR);
constexpr int RadicalCount = 280;
constexpr int PositionCount = 11;

// The non-blank lines of a data file, each cut into fields.
QList<QStringList> ReadRows(const QString& path)
{
    QList<QStringList> rows;
    for (const QString& line : SplitLines(LoadTextFile(path))) {
        const QStringList fields = SplitFields(line);
        if (!fields.isEmpty())
            rows.append(fields);
    }
    return rows;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A table number written the plain way: decimal, no sign, no leading zero.
int PlainNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && QString::number(n) == text ? n : -1;
}

bool IsHiraganaNames(const QString& names)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[\\x{3041}-\\x{3096}ー]+(\\+[\\x{3041}-\\x{3096}ー]+)*$"));
    return pattern.match(names).hasMatch();
}

// Why a picture is not a 46 × 46 JPEG, or empty when it is.
QString PictureFault(const QString& path)
{
    QImageReader reader(path);
    if (reader.format() != "jpeg")
        return path + " is not a JPEG";
    const QImage image = reader.read();
    if (image.isNull())
        return path + ": " + reader.errorString();
    if (image.size() != QSize(46, 46))
        return QStringLiteral("%1 is %2 × %3").arg(path).arg(image.width()).arg(image.height());
    return {};
}

struct RadicalEntry {
    QString names;
    int position = -1;
};

} // namespace

class TstDataset : public QObject {
    Q_OBJECT

private:
    QHash<int, RadicalEntry> m_radicals;
    QHash<int, QString> m_positions;

private slots:
    void initTestCase()
    {
        for (const QStringList& f : ReadRows(DataDir + "/busyu/busyu.dat")) {
            QVERIFY2(f.size() == 3, qPrintable(f.join(',')));
            QVERIFY2(!m_radicals.contains(PlainNumber(f[0])), qPrintable("twice: " + f[0]));
            m_radicals.insert(PlainNumber(f[0]), {f[1], PlainNumber(f[2])});
        }
        for (const QStringList& f : ReadRows(DataDir + "/busyu/iti.dat")) {
            QVERIFY2(f.size() == 2, qPrintable(f.join(',')));
            m_positions.insert(PlainNumber(f[0]), f[1]);
        }
    }

    void textFileForm_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file : {"busyu/busyu.dat", "busyu/iti.dat", "readme.txt", "mondai/1.dat",
                                 "mondai/2.dat", "mondai/3.dat", "mondai/4.dat", "mondai/5.dat",
                                 "mondai/6.dat", "mondai/7.dat"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    // UTF-8 with a byte-order mark and CR LF line ends, so that the kanji
    // outside code page 932 survive and every line is ended.
    void textFileForm()
    {
        QFETCH(QString, file);
        const QByteArray bytes = ReadBytes(DataDir + "/" + file);
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY2(!text.isEmpty() && !utf8.hasError(), "not valid UTF-8");
    }

    void radicalTable()
    {
        QCOMPARE(m_radicals.size(), RadicalCount);
        for (int n = 1; n <= RadicalCount; ++n) {
            const RadicalEntry entry = m_radicals.value(n);
            QVERIFY2(IsHiraganaNames(entry.names), qPrintable(QString("%1,%2").arg(n).arg(entry.names)));
            QVERIFY2(entry.position >= 0 && entry.position <= PositionCount, qPrintable(QString::number(n)));
            const QString fault = PictureFault(DataDir + QStringLiteral("/busyu/%1.jpg").arg(n));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void positionTable()
    {
        QCOMPARE(m_positions.size(), PositionCount);
        for (int p = 1; p <= PositionCount; ++p) {
            QVERIFY2(!m_positions.value(p).isEmpty(), qPrintable(QString::number(p)));
            const QString fault = PictureFault(DataDir + QStringLiteral("/busyu/iti%1.jpg").arg(p));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void problemFile_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("list");
        QTest::newRow("1.dat ２級") << 1 << "lv02";
        QTest::newRow("2.dat 準２級") << 2 << "lv02pre";
        QTest::newRow("3.dat ３級") << 3 << "lv03";
        QTest::newRow("4.dat ４級") << 4 << "lv04";
        QTest::newRow("5.dat ５級") << 5 << "lv05";
        QTest::newRow("6.dat ６級") << 6 << "lv06";
        QTest::newRow("7.dat ７級") << 7 << "lv07";
    }
    // Every line can be shown and judged: six fields, four distinct choices
    // that name table entries with pictures, the correct one among them,
    // written the same way, with a hiragana name.
    void problemFile()
    {
        QFETCH(int, file);
        QFETCH(QString, list);
        QSet<int> usedSlots;
        QStringList kanji;
        for (const QStringList& f : ReadRows(DataDir + QStringLiteral("/mondai/%1.dat").arg(file))) {
            const QString where = f.join(',');
            QVERIFY2(f.size() == 6, qPrintable(where));
            QVERIFY2(!f[0].isEmpty(), qPrintable(where));
            const QStringList choices = f.mid(1, 4);
            QVERIFY2(QSet<QString>(choices.begin(), choices.end()).size() == 4, qPrintable(where));
            for (const QString& choice : choices) {
                const int n = PlainNumber(choice);
                QVERIFY2(n >= 1 && n <= RadicalCount, qPrintable(where));
                QVERIFY2(QFile::exists(DataDir + "/busyu/" + choice + ".jpg"), qPrintable(where));
            }
            QVERIFY2(choices.contains(f[5]), qPrintable(where));
            QVERIFY2(IsHiraganaNames(m_radicals.value(PlainNumber(f[5])).names), qPrintable(where));
            usedSlots.insert(choices.indexOf(f[5]));
            kanji.append(f[0]);
        }
        QCOMPARE(kanji, SplitLines(LoadTextFile(DataDir + "/levels/" + list + ".txt")));
        QCOMPARE(usedSlots.size(), 4);
    }

    // The program reads its data from its own folder; the build must have
    // put an identical copy there.
    void buildCopy()
    {
        QStringList files{"readme.txt"};
        for (const char* folder : {"mondai", "busyu"}) {
            QDirIterator it(DataDir + "/" + folder, QDir::Files);
            while (it.hasNext())
                files.append(QString(folder) + "/" + QFileInfo(it.next()).fileName());
        }
        QVERIFY(files.size() > RadicalCount + PositionCount + 7);
        for (const QString& file : files)
            QVERIFY2(ReadBytes(BinDir + "/" + file) == ReadBytes(DataDir + "/" + file), qPrintable(file));
    }
};

QTEST_MAIN(TstDataset)
#include "tst_dataset.moc"
