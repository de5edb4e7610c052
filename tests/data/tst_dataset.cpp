// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <algorithm>
#include <ranges>

using namespace Qt::StringLiterals;

namespace {

const QString DataDir = QStringLiteral(HOTARU_DATA_DIR);
const QString BinDir = QStringLiteral(HOTARU_BIN_DIR);
const QString MkdataTables = QStringLiteral(HOTARU_MKDATA_TABLES);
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

// Pairs of radical entries whose pictures a learner cannot tell apart.
const QList<std::pair<int, int>> ConfusablePairs = {
    {30, 31},    // 口 くち, 囗 くにがまえ: a square either way
    {34, 35},    // 夂 ふゆがしら, 夊 すいにょう
    {22, 23},    // 匚 はこがまえ, 匸 かくしがまえ
    {74, 236},   // 月 つき, 月 にくづき
    {236, 271},  // 月 にくづき, 月 つきへん
    {225, 226},  // 阝 こざとへん, 阝 おおざと
};

// The share of pixels in which two pictures differ clearly.
double PictureDifference(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96)
                ++differing;
    return double(differing) / (a.width() * a.height());
}

// The rows of one of the generator's reviewed tables, cut at tabs.
QList<QStringList> ReadGeneratorTable(const QString& name)
{
    QFile file(MkdataTables + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            rows.append(line.split(u'\t'));
    return rows;
}

// A kanji that is the classical radical it is filed under (斗 under 斗).
bool IsItsOwnRadical(const QString& kanji, int radical)
{
    if (radical < 1 || radical > 214)
        return false;
    return QString(QChar(char16_t(0x2F00 + radical - 1))).normalized(QString::NormalizationForm_KC) == kanji;
}

} // namespace

class TstDataset : public QObject {
    Q_OBJECT

private:
    QHash<int, RadicalEntry> m_radicals;
    QHash<int, QString> m_positions;
    QList<QStringList> m_questions;               // every line of the seven problem files
    QHash<std::pair<QString, int>, int> m_kanziIti;  // (kanji, radical) -> position

    // The position a question of this kanji shows, as the judging finds it.
    int PositionShown(const QString& kanji, int radical) const
    {
        return m_kanziIti.value({kanji, radical}, m_radicals.value(radical).position);
    }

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
        for (int file = 1; file <= 7; ++file)
            m_questions += ReadRows(DataDir + QStringLiteral("/mondai/%1.dat").arg(file));
        for (const QStringList& f : ReadRows(DataDir + "/busyu/kanziiti.dat")) {
            QVERIFY2(f.size() == 3, qPrintable(f.join(',')));
            m_kanziIti.insert({f[0], PlainNumber(f[1])}, PlainNumber(f[2]));
        }
    }

    void textFileForm_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file : {"busyu/busyu.dat", "busyu/iti.dat", "busyu/kanziiti.dat", "readme.txt", "mondai/1.dat",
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
        QTest::addColumn<int>("kanji");
        QTest::addColumn<QString>("some");
        // The lists in force since the 2020 test year: ７級 to ５級 are the
        // school grades 4 to 6 of the 2020 allocation (the prefecture
        // kanji in grade 4), the higher levels the older lists less the
        // kanji that moved into the elementary grades.
        QTest::newRow("1.dat ２級") << 1 << "lv02" << 185 << "亀剝剥叱";
        QTest::newRow("2.dat 準２級") << 2 << "lv02pre" << 328 << "亜";
        QTest::newRow("3.dat ３級") << 3 << "lv03" << 284 << "乏";
        QTest::newRow("4.dat ４級") << 4 << "lv04" << 313 << "丈";
        QTest::newRow("5.dat ５級") << 5 << "lv05" << 191 << "胃恩券承舌銭退腸敵俵預";
        QTest::newRow("6.dat ６級") << 6 << "lv06" << 193 << "囲喜紀救型航告殺史士象賞";
        QTest::newRow("7.dat ７級") << 7 << "lv07" << 202 << "茨媛岡潟岐熊香佐埼崎滋鹿縄井沖栃奈梨阪阜城";
    }
    // Every line can be shown and judged: six fields, four distinct choices
    // that name table entries with pictures, the correct one among them,
    // written the same way, with a hiragana name.
    void problemFile()
    {
        QFETCH(int, file);
        QFETCH(QString, list);
        QFETCH(int, kanji);
        QFETCH(QString, some);
        QSet<int> usedSlots;
        QStringList lines;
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
            lines.append(f[0]);
        }
        QCOMPARE(lines, SplitLines(LoadTextFile(DataDir + "/levels/" + list + ".txt")));
        QCOMPARE(usedSlots.size(), 4);
        // 剥, 填 and 頬 are asked beside 剝, 塡 and 頰 but are no kanji of
        // their own; 叱 stands for 𠮟.
        const QStringList alternatives{u"剥"_s, u"填"_s, u"頬"_s};
        QCOMPARE(lines.size() - std::count_if(lines.begin(), lines.end(),
                                              [&](const QString& k) { return alternatives.contains(k); }),
                 qsizetype(kanji));
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
        for (const QString& k : some.toUcs4() | std::views::transform([](char32_t c) { return QString::fromUcs4(&c, 1); }))
            QVERIFY2(lines.contains(k), qPrintable(k));
    }

    // A kanji belongs to one level only.
    void levelsDoNotOverlap()
    {
        QHash<QString, int> seen;
        for (const QStringList& f : m_questions) {
            QVERIFY2(!seen.contains(f[0]), qPrintable(f[0]));
            seen.insert(f[0], 1);
        }
        QCOMPARE(seen.size(), 193 + 191 + 313 + 284 + 328 + 188 + 202);
    }

    // Where the test files a kanji under another radical than the classical
    // dictionary, the question follows the test: every row of the
    // generator's reviewed table is in the problem files.
    void testRadicalsInQuestions()
    {
        const QList<QStringList> rows = ReadGeneratorTable(u"kanken.tsv"_s);
        QVERIFY(!rows.isEmpty());
        QHash<QString, QString> correct;
        for (const QStringList& f : m_questions)
            correct.insert(f[0], f[5]);
        for (const QStringList& row : rows) {
            QVERIFY2(row.size() == 4 && !row[2].trimmed().isEmpty(), qPrintable(row.join(u'|')));
            QVERIFY2(correct.contains(row[0]), qPrintable(row[0]));
            QCOMPARE(correct.value(row[0]), row[1]);
        }
    }

    // Names learners are taught are accepted beside the usual one.
    void alternativeNames_data()
    {
        QTest::addColumn<int>("radical");
        QTest::addColumn<QString>("name");
        QTest::newRow("攵 ぼくにょう") << 232 << "ぼくにょう";
        QTest::newRow("攵 のぶん") << 232 << "のぶん";
        QTest::newRow("攵 ぼくづくり") << 232 << "ぼくづくり";
        QTest::newRow("𠆢 ひとがしら") << 216 << "ひとがしら";
        QTest::newRow("支 し") << 65 << "し";
        QTest::newRow("歯 はへん") << 211 << "はへん";
        QTest::newRow("麦 ばくにょう") << 199 << "ばくにょう";
        QTest::newRow("工 たくみへん") << 48 << "たくみへん";
        QTest::newRow("耂 おい") << 235 << "おい";
        QTest::newRow("夂 すいにょう") << 34 << "すいにょう";
        QTest::newRow("竹 たけかんむり") << 118 << "たけかんむり";
        QTest::newRow("玉 おう") << 96 << "おう";
        QTest::newRow("⺍ つ") << 274 << "つ";
    }
    void alternativeNames()
    {
        QFETCH(int, radical);
        QFETCH(QString, name);
        QVERIFY2(m_radicals.value(radical).names.split(u'+').contains(name),
                 qPrintable(m_radicals.value(radical).names));
    }

    // Kanji whose component is 攴 show the 攵 picture.
    void bokuIsShownAsBokudukuri()
    {
        for (const QStringList& f : m_questions)
            if (QStringList{u"政"_s, u"故"_s, u"敵"_s, u"敬"_s, u"攻"_s, u"敏"_s, u"敷"_s, u"改"_s, u"救"_s,
                            u"敗"_s, u"散"_s}.contains(f[0]))
                QVERIFY2(f[5] == u"232"_s, qPrintable(f.join(u',')));
    }

    // No question offers two pictures a learner cannot tell apart: none of
    // the known pairs, and no two pictures that are (nearly) the same. A
    // share of pixels does not tell look-alikes from the same shape drawn
    // a little apart (礻 and 衤 differ less than 夂 and 夊), so the pairs
    // are listed.
    void noConfusablePictures()
    {
        QHash<QString, QImage> pictures;
        // By value: a reference into the hash would dangle when the next
        // picture makes it grow.
        const auto picture = [&](const QString& n) -> QImage {
            if (!pictures.contains(n))
                pictures.insert(n, QImage(DataDir + "/busyu/" + n + ".jpg"));
            return pictures.value(n);
        };
        for (const QStringList& f : m_questions) {
            const QStringList choices = f.mid(1, 4);
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j) {
                    const int a = choices[i].toInt(), b = choices[j].toInt();
                    QVERIFY2(!ConfusablePairs.contains({std::min(a, b), std::max(a, b)}), qPrintable(f.join(u',')));
                    QVERIFY2(PictureDifference(picture(choices[i]), picture(choices[j])) >= 0.01,
                             qPrintable(f.join(u',')));
                }
        }
    }

    // A position per question where the radical's usual position does not
    // hold, and none for a kanji that is its own radical.
    void positionOfKanji_data()
    {
        QTest::addColumn<QString>("kanji");
        QTest::addColumn<QString>("word");
        QTest::newRow("戦 つくり") << "戦" << "つくり";
        QTest::newRow("戯 つくり") << "戯" << "つくり";
        QTest::newRow("成 かまえ") << "成" << "かまえ（右上から）";
        QTest::newRow("恥 つくり") << "恥" << "つくり";
        QTest::newRow("念 あし") << "念" << "あし";
        QTest::newRow("必 none") << "必" << "";
        QTest::newRow("隻 かんむり") << "隻" << "かんむり";
        QTest::newRow("雑 つくり") << "雑" << "つくり";
        QTest::newRow("衣 none") << "衣" << "";
        QTest::newRow("裏 none") << "裏" << "";
        QTest::newRow("斗 none") << "斗" << "";
        QTest::newRow("料 つくり") << "料" << "つくり";
        QTest::newRow("老 none") << "老" << "";
    }
    void positionOfKanji()
    {
        QFETCH(QString, kanji);
        QFETCH(QString, word);
        const auto it = std::find_if(m_questions.begin(), m_questions.end(),
                                     [&](const QStringList& f) { return f[0] == kanji; });
        QVERIFY(it != m_questions.end());
        QCOMPARE(m_positions.value(PositionShown(kanji, (*it)[5].toInt())), word);
    }
    void positionsPerKanji()
    {
        QHash<std::pair<QString, int>, int> asked;
        for (const QStringList& f : m_questions) {
            const int radical = f[5].toInt();
            asked.insert({f[0], radical}, 1);
            if (IsItsOwnRadical(f[0], radical))
                QVERIFY2(PositionShown(f[0], radical) == 0, qPrintable(f[0]));
        }
        QVERIFY(!m_kanziIti.isEmpty());
        for (auto it = m_kanziIti.begin(); it != m_kanziIti.end(); ++it) {
            const QString where = QStringLiteral("%1,%2,%3").arg(it.key().first).arg(it.key().second).arg(it.value());
            QVERIFY2(asked.contains(it.key()), qPrintable(where));
            QVERIFY2(it.value() >= 0 && it.value() <= PositionCount, qPrintable(where));
            QVERIFY2(it.value() != m_radicals.value(it.key().second).position, qPrintable(where));
        }
    }

    // The program reads its data from its own folder; the build must have
    // put an identical copy there.
    void buildCopy()
    {
        QStringList files{"readme.txt", "EDRDG-LICENCE.txt"};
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
