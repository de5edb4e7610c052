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
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <ranges>

using namespace Qt::StringLiterals;

namespace {

const QString DataDir = QStringLiteral(HOTARU_DATA_DIR);
const QString BinDir = QStringLiteral(HOTARU_BIN_DIR);
const QString MkdataTables = QStringLiteral(HOTARU_MKDATA_TABLES);
const QString Mkdata = QStringLiteral(HOTARU_MKDATA);
const QString KanjiPackage = QStringLiteral(HOTARU_KANJI_PACKAGE);
const QString Kanjidic = QStringLiteral(HOTARU_KANJIDIC);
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

// Why a picture is not a JPEG of side × side pixels, or empty when it is.
QString PictureFault(const QString& path, int side)
{
    QImageReader reader(path);
    if (reader.format() != "jpeg")
        return path + " is not a JPEG";
    const QImage image = reader.read();
    if (image.isNull())
        return path + ": " + reader.errorString();
    if (image.size() != QSize(side, side))
        return QStringLiteral("%1 is %2 × %3").arg(path).arg(image.width()).arg(image.height());
    return {};
}

// Why a picture and its double-size copy (<name>@2x.jpg, which the program
// prefers on a screen scaled past 1) are not 46 and 92 pixels square and
// the same drawing, or empty when they are.
QString PicturePairFault(const QString& folder, const QString& name)
{
    const QString small = folder + name + ".jpg", large = folder + name + "@2x.jpg";
    QString fault = PictureFault(small, 46);
    if (fault.isEmpty())
        fault = PictureFault(large, 92);
    if (!fault.isEmpty())
        return fault;
    const QImage a = QImage(small).convertToFormat(QImage::Format_Grayscale8);
    const QImage b = QImage(large).scaled(46, 46, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    qint64 difference = 0;
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 46; ++x)
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    if (difference / (46 * 46) > 12)
        return large + " is not the drawing of " + small;
    return {};
}

// The box of a picture's ink (pixels darker than mid-grey).
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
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

// The glyph every radical table entry is drawn from, by number.
QHash<int, QString> EntryGlyphs()
{
    QHash<int, QString> glyphs;
    for (const QStringList& row : ReadGeneratorTable(u"radicals.tsv"_s))
        glyphs.insert(row.value(0).toInt(), row.value(1));
    for (const QStringList& row : ReadGeneratorTable(u"variants.tsv"_s))
        glyphs.insert(row.value(0).toInt(), row.value(2));
    return glyphs;
}

// The kind of position a radical name names by its ending (さんずい names
// none, にんべん a へん, ほこがまえ a かまえ), or empty.
QString NamedPosition(const QString& name)
{
    static const QList<std::pair<QStringList, QString>> endings = {
        {{u"へん"_s, u"べん"_s}, u"へん"_s},
        {{u"つくり"_s, u"づくり"_s}, u"つくり"_s},
        {{u"かんむり"_s, u"がしら"_s, u"かしら"_s}, u"かんむり"_s},
        {{u"あし"_s}, u"あし"_s},
        {{u"たれ"_s, u"だれ"_s}, u"たれ"_s},
        {{u"にょう"_s, u"にゅう"_s}, u"にょう"_s},
        {{u"かまえ"_s, u"がまえ"_s}, u"かまえ"_s},
    };
    for (const auto& [suffixes, kind] : endings)
        for (const QString& suffix : suffixes)
            if (name.endsWith(suffix) && name != suffix)
                return kind;
    return {};
}

// The kind of a position word: かまえ（上から） is a かまえ.
QString PositionKind(const QString& word)
{
    const qsizetype bracket = word.indexOf(u'（');
    return bracket < 0 ? word : word.left(bracket);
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
        for (const char* file : {"busyu/busyu.dat", "busyu/iti.dat", "busyu/kanziiti.dat", "busyu/busyumoji.dat",
                                 "readme.txt", "mondai/1.dat",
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
            const QString fault = PicturePairFault(DataDir + "/busyu/", QString::number(n));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Every radical has the character its picture draws, as the CSV files name it.
    void radicalCharacters()
    {
        QMap<int, QString> moji;
        for (const QStringList& f : ReadRows(DataDir + "/busyu/busyumoji.dat")) {
            QVERIFY2(f.size() == 2, qPrintable(f.join(',')));
            QVERIFY2(!moji.contains(PlainNumber(f[0])), qPrintable("twice: " + f[0]));
            moji.insert(PlainNumber(f[0]), f[1]);
        }
        QCOMPARE(moji.size(), RadicalCount);
        for (int n = 1; n <= RadicalCount; ++n)
            QVERIFY2(QStringView(moji.value(n)).toUcs4().size() == 1, qPrintable(QString::number(n)));
        QCOMPARE(moji.value(85), QStringLiteral("水"));
        QCOMPARE(moji.value(217), QStringLiteral("氵")); // さんずい
        QCOMPARE(moji.value(226), QStringLiteral("阝")); // おおざと
    }

    void positionTable()
    {
        QCOMPARE(m_positions.size(), PositionCount);
        for (int p = 1; p <= PositionCount; ++p) {
            QVERIFY2(!m_positions.value(p).isEmpty(), qPrintable(QString::number(p)));
            const QString fault = PicturePairFault(DataDir + "/busyu/", QStringLiteral("iti%1").arg(p));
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
        QTest::newRow("⺍ つ") << 274 << "つ";
    }
    void alternativeNames()
    {
        QFETCH(int, radical);
        QFETCH(QString, name);
        QVERIFY2(m_radicals.value(radical).names.split(u'+').contains(name),
                 qPrintable(m_radicals.value(radical).names));
    }

    // A kanji that is itself a radical entry is answered by that entry
    // (竜 りゅう, 亀 かめ, 斗, 革): the test asks for the kanji itself.
    void ownRadicalKanji()
    {
        const QHash<int, QString> glyphs = EntryGlyphs();
        QCOMPARE(glyphs.size(), RadicalCount);
        int asked = 0;
        for (const QStringList& f : m_questions) {
            const QList<int> entries = glyphs.keys(f[0]);
            if (entries.isEmpty())
                continue;
            ++asked;
            QVERIFY2(entries.contains(f[5].toInt()), qPrintable(f.join(u',')));
        }
        QVERIFY(asked >= 40);
    }

    // Where the test divides a radical into forms with names of their own,
    // each form accepts its own names only: さんずい is not みず, 璽's 玉 is
    // たま and not おう. Where the sources disagree both names are right: the
    // 肉 of 胃 is にく in the test's handbook and にく or にくづき in school
    // dictionaries; 琴's 王 on top is おう or たま as well as おうへん; the
    // names children are taught besides: 而 しかして, 戈 かのほこ, 崩's 山 やま.
    void splitFormNames_data()
    {
        QTest::addColumn<int>("radical");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        const QList<std::tuple<const char*, int, const char*, bool>> rows = {
            {"水 みず", 85, "みず", true},          {"水 not さんずい", 85, "さんずい", false},
            {"水 not したみず", 85, "したみず", false}, {"氵 さんずい", 217, "さんずい", true},
            {"氵 not みず", 217, "みず", false},      {"氺 したみず", 218, "したみず", true},
            {"氺 not みず", 218, "みず", false},      {"肉 にく", 130, "にく", true},
            {"肉 にくづき too", 130, "にくづき", true}, {"月(肉) にくづき", 236, "にくづき", true},
            {"月(肉) not にく", 236, "にく", false},   {"月 not にくづき", 74, "にくづき", false},
            {"玉 たま", 96, "たま", true},           {"玉 not おう", 96, "おう", false},
            {"玉 not おうへん", 96, "おうへん", false}, {"王 おうへん", 237, "おうへん", true},
            {"王 たまへん", 237, "たまへん", true},    {"王 たま", 237, "たま", true},
            {"王 おう", 237, "おう", true},            {"而 しこうして", 126, "しこうして", true},
            {"而 しかして", 126, "しかして", true},      {"戈 かのほこ", 62, "かのほこ", true},
            {"山(上) やまかんむり", 279, "やまかんむり", true}, {"山(上) やま", 279, "やま", true},
            {"山 not やまかんむり", 46, "やまかんむり", false},
            {"心 こころ", 61, "こころ", true},         {"心 not りっしんべん", 61, "りっしんべん", false},
            {"心 not したごころ", 61, "したごころ", false}, {"忄 not こころ", 220, "こころ", false},
            {"⺗ not こころ", 221, "こころ", false},    {"手 not てへん", 64, "てへん", false},
            {"扌 not て", 219, "て", false},          {"火 not れっか", 86, "れっか", false},
            {"灬 not ひ", 229, "ひ", false},          {"衣 not ころもへん", 145, "ころもへん", false},
            {"衤 not ころも", 224, "ころも", false},    {"示 not しめすへん", 113, "しめすへん", false},
            {"礻 not しめす", 223, "しめす", false},    {"犬 not けものへん", 94, "けものへん", false},
            {"犭 not いぬ", 222, "いぬ", false},       {"阝 left not おおざと", 225, "おおざと", false},
            {"阝 right not こざとへん", 226, "こざとへん", false}, {"人 not にんべん", 9, "にんべん", false},
            {"亻 not ひと", 215, "ひと", false},       {"刀 not りっとう", 18, "りっとう", false},
            {"疋 not ひきへん", 103, "ひきへん", false}, {"子 not こへん", 39, "こへん", false},
            {"鬼 きにょう", 194, "きにょう", true},     {"戈 ほこがまえ", 62, "ほこがまえ", true},
            {"戈 ほこづくり", 62, "ほこづくり", true},
        };
        for (const auto& [row, radical, name, accepted] : rows)
            QTest::newRow(row) << radical << QString::fromUtf8(name) << accepted;
    }
    void splitFormNames()
    {
        QFETCH(int, radical);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(m_radicals.value(radical).names.split(u'+').contains(name), accepted);
    }

    // Names children are taught are right for the kanji they are taught
    // with, as a question of the shipped data judges them.
    void namesChildrenAreTaught_data()
    {
        QTest::addColumn<QString>("kanji");
        QTest::addColumn<QString>("name");
        const QList<std::pair<const char*, const char*>> rows = {
            {"耐", "しかして"}, {"耐", "しこうして"}, {"成", "かのほこ"}, {"戦", "かのほこ"}, {"我", "ほこがまえ"},
            {"琴", "おう"},     {"琴", "たま"},       {"琴", "おうへん"}, {"背", "にくづき"}, {"能", "にくづき"},
            {"胃", "にく"},     {"肩", "にくづき"},   {"崩", "やま"},     {"嵐", "やま"},     {"崇", "やまかんむり"},
        };
        for (const auto& [kanji, name] : rows)
            QTest::addRow("%s %s", kanji, name) << QString::fromUtf8(kanji) << QString::fromUtf8(name);
    }
    void namesChildrenAreTaught()
    {
        QFETCH(QString, kanji);
        QFETCH(QString, name);
        const auto it = std::find_if(m_questions.begin(), m_questions.end(),
                                     [&](const QStringList& f) { return f[0] == kanji; });
        QVERIFY2(it != m_questions.end(), qPrintable(kanji));
        const QStringList names = m_radicals.value((*it)[5].toInt()).names.split(u'+');
        QVERIFY2(names.contains(name), qPrintable(names.join(u'+')));
    }

    // The form each kanji shows: 泉 and 求 are 水 みず, 泰 氺; 胃 背 肩 能
    // 腐 肯 肖 are 肉 にく, 肢 肌 脇 月 にくづき; 琴 and 珠 王, 璽 and 璧 玉.
    void kanjiForms_data()
    {
        QTest::addColumn<QString>("kanji");
        QTest::addColumn<int>("radical");
        const QList<std::pair<const char*, int>> rows = {
            {"泉", 85},  {"求", 85},  {"泰", 218}, {"胃", 130}, {"背", 130}, {"肩", 130}, {"能", 130},
            {"腐", 130}, {"肯", 130}, {"肖", 130}, {"肢", 236}, {"肌", 236}, {"脇", 236}, {"朗", 74},
            {"琴", 237}, {"珠", 237}, {"璽", 96},  {"璧", 96},  {"竜", 212}, {"亀", 213}, {"築", 234},
            {"疎", 245}, {"疑", 103}, {"恭", 221}, {"巣", 274}, {"厳", 274}, {"魅", 194}, {"麺", 199},
        };
        for (const auto& [kanji, radical] : rows)
            QTest::newRow(kanji) << QString::fromUtf8(kanji) << radical;
    }
    void kanjiForms()
    {
        QFETCH(QString, kanji);
        QFETCH(int, radical);
        const auto it = std::find_if(m_questions.begin(), m_questions.end(),
                                     [&](const QStringList& f) { return f[0] == kanji; });
        QVERIFY(it != m_questions.end());
        QCOMPARE((*it)[5].toInt(), radical);
    }

    // The position shown agrees with the names: where the name shown (the
    // first) names a position (ほこがまえ, とらかんむり), the position shown
    // is one that an accepted name names (戦 shows つくり: ほこづくり).
    void positionAgreesWithNames()
    {
        for (const QStringList& f : m_questions) {
            const QString word = m_positions.value(PositionShown(f[0], f[5].toInt()));
            const QStringList names = m_radicals.value(f[5].toInt()).names.split(u'+');
            if (word.isEmpty() || NamedPosition(names.first()).isEmpty())
                continue;
            QSet<QString> named;
            for (const QString& name : names)
                named.insert(NamedPosition(name));
            QVERIFY2(named.contains(PositionKind(word)),
                     qPrintable(f[0] + u' ' + word + u' ' + m_radicals.value(f[5].toInt()).names));
        }
    }

    // Every row that sets the test's radical against the dictionary's cites
    // a public page and what it says there.
    void overrideRowsCitePages()
    {
        static const QRegularExpression cited(u"https?://\\S+ \\([^)]+\\)"_s);
        const QList<QStringList> rows = ReadGeneratorTable(u"kanken.tsv"_s);
        QVERIFY(rows.size() >= 10);
        for (const QStringList& row : rows)
            QVERIFY2(row.size() == 4 && cited.match(row[2]).hasMatch(), qPrintable(row.join(u'|')));
    }

    // The help text names each problem file with its kanji, and its
    // questions where a kanji is asked in two forms (２級: 185 kanji, 188
    // questions).
    void helpTextLevelLines()
    {
        const QString help = LoadTextFile(DataDir + "/readme.txt");
        const QList<std::tuple<int, const char*, int>> levels = {
            {1, "２級", 185}, {2, "準２級", 328}, {3, "３級", 284}, {4, "４級", 313},
            {5, "５級", 191}, {6, "６級", 193},  {7, "７級", 202},
        };
        for (const auto& [file, caption, kanji] : levels) {
            const qsizetype questions = ReadRows(DataDir + QStringLiteral("/mondai/%1.dat").arg(file)).size();
            QString line = QStringLiteral("  %1（%2.dat）　%3字").arg(QString::fromUtf8(caption)).arg(file).arg(kanji);
            if (questions != kanji)
                line += QStringLiteral("（問題は%1問）").arg(questions);
            QVERIFY2(SplitLines(help).contains(line), qPrintable(line));
        }
    }

    // The pairs kept out of one question also look apart: 口 is a small
    // square well inside its picture, 囗 fills it; 夂 stands in the upper
    // half, 夊 in the lower.
    void confusablePicturesLookApart()
    {
        const auto ink = [](int n) { return InkBox(QImage(DataDir + QStringLiteral("/busyu/%1.jpg").arg(n))); };
        const QRect kuti = ink(30), kunigamae = ink(31), fuyu = ink(34), sui = ink(35);
        QVERIFY2(std::max(kunigamae.width(), kunigamae.height()) >= 38, "囗 does not fill its picture");
        QVERIFY2(kuti.width() * 10 <= kunigamae.width() * 6 && kuti.height() * 10 <= kunigamae.height() * 6,
                 "口 is not clearly smaller than 囗");
        QVERIFY2(std::abs(kuti.center().x() - 23) <= 2 && std::abs(kuti.center().y() - 23) <= 2, "口 is not centred");
        QVERIFY2(fuyu.bottom() < sui.top() && fuyu.center().y() < 16 && sui.center().y() > 30,
                 "夂 and 夊 do not stand in different halves");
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

    // The committed data set is what the generator makes from its sources
    // and tables: a table changed without running the generator, or a file
    // changed by hand, fails here.
    void generatedDataSetIsCommitted()
    {
        if (!QFile::exists(KanjiPackage + "/package.json") || !QFile::exists(Kanjidic))
            QFAIL(qPrintable("the data set's sources are not installed (scripts/setup.sh): " + KanjiPackage + ", "
                             + Kanjidic));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess mkdata;
        mkdata.start(Mkdata, {KanjiPackage, Kanjidic, out.path()});
        QVERIFY(mkdata.waitForFinished(300000));
        QVERIFY2(mkdata.exitStatus() == QProcess::NormalExit && mkdata.exitCode() == 0,
                 mkdata.readAllStandardError().constData());
        QStringList generated, committed;
        for (const char* folder : {"mondai", "busyu", "levels"}) {
            for (QDirIterator it(out.path() + "/" + folder, QDir::Files); it.hasNext();)
                generated.append(QString(folder) + "/" + QFileInfo(it.next()).fileName());
            for (QDirIterator it(DataDir + "/" + folder, QDir::Files); it.hasNext();)
                committed.append(QString(folder) + "/" + QFileInfo(it.next()).fileName());
        }
        generated.sort();
        committed.sort();
        QCOMPARE(committed, generated);
        QVERIFY(generated.size() > 2 * (RadicalCount + PositionCount));
        for (const QString& file : generated)
            QVERIFY2(ReadBytes(out.path() + "/" + file) == ReadBytes(DataDir + "/" + file),
                     qPrintable(file + " differs from what the generator makes"));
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
        QVERIFY(files.size() > 2 * (RadicalCount + PositionCount) + 7);
        for (const QString& file : files)
            QVERIFY2(ReadBytes(BinDir + "/" + file) == ReadBytes(DataDir + "/" + file), qPrintable(file));
    }
};

QTEST_MAIN(TstDataset)
#include "tst_dataset.moc"
