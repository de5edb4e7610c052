// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a child reads alone: the help (readme.txt) and the program's
// texts for children. A kanji of the first four school years (KANJIDIC2's
// grades 1 to 4) may stand bare; any other kanji has its reading in
// parentheses after its word: in the help the first time the word comes in
// a section (a child may open the help at any section), in a text of the
// program in the text itself. The test prints what share stands without
// one, and where. The help begins with its list of contents, its sections
// are short, and it says where the grown-ups' part is.
#include "../../tools/mkdata/Sources.h"
#include "common/Look.h"
#include "common/TextFile.h"
#include "learning/LearningTexts.h"
#include "learning/LevelMapTexts.h"
#include "quiz/MainTexts.h"
#include "settings/SettingDefs.h"
#include "settings/SetupTexts.h"
#include <QSet>
#include <QtTest>

namespace {

const QString kHelp = QStringLiteral(HOTARU_DATA_DIR "/readme.txt");
constexpr int kSectionLines = 40;

bool isKanzi(uint c)
{
    return QChar::script(c) == QChar::Script_Han;
}

// 々 and 〆 repeat or stand for a kanji; they have no grade of their own.
bool isMark(uint c)
{
    return c >= 0x3005 && c <= 0x3007;
}

bool isKana(uint c)
{
    const QChar::Script s = QChar::script(c);
    return s == QChar::Script_Hiragana || s == QChar::Script_Katakana || c == U'ー' || c == U'・';
}

// How a text stands by the rule.
struct TGradeCount {
    int Kanzi = 0;        // every kanji
    int Above = 0;        // above the fourth year
    int Bare = 0;         // of those, without a reading where the rule wants one
    int BareAnywhere = 0; // without a reading right after them, wherever they come
    QStringList Where;    // the words without a reading, with their line

    void add(const TGradeCount& o)
    {
        Kanzi += o.Kanzi;
        Above += o.Above;
        Bare += o.Bare;
        BareAnywhere += o.BareAnywhere;
        Where += o.Where;
    }
};

class TGrades {
public:
    explicit TGrades(const QHash<QString, KanjidicEntry>& dictionary)
    {
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
            if (it->grade >= 1 && it->grade <= 4)
                FLower.insert(it.key().toUcs4().value(0));
    }
    bool above(uint c) const { return isKanzi(c) && !isMark(c) && !FLower.contains(c); }

    // One section: a word read once in it may stand bare after.
    TGradeCount Count(const QStringList& lines, int firstLine) const
    {
        TGradeCount count;
        QSet<QString> read;
        for (int n = 0; n < lines.size(); ++n) {
            const QList<uint> text = lines[n].toUcs4();
            for (int i = 0; i < text.size();) {
                if (!isKanzi(text[i])) {
                    ++i;
                    continue;
                }
                int end = i;
                int above = 0;
                while (end < text.size() && isKanzi(text[end])) {
                    above += this->above(text[end]) ? 1 : 0;
                    count.Kanzi += isMark(text[end]) ? 0 : 1;
                    ++end;
                }
                const QString word = QString::fromUcs4(reinterpret_cast<const char32_t*>(text.data() + i), end - i);
                count.Above += above;
                if (above > 0) {
                    const bool readHere = readingAt(text, end);
                    if (readHere)
                        read.insert(word);
                    else
                        count.BareAnywhere += above;
                    if (!readHere && !read.contains(word)) {
                        count.Bare += above;
                        count.Where << QStringLiteral("%1 (line %2)").arg(word).arg(firstLine + n);
                    }
                }
                i = end;
            }
        }
        return count;
    }

private:
    // （かな） right after a word.
    static bool readingAt(const QList<uint>& text, int at)
    {
        if (at >= text.size() || text[at] != U'（')
            return false;
        int k = at + 1;
        while (k < text.size() && isKana(text[k]))
            ++k;
        return k > at + 1 && k < text.size() && text[k] == U'）';
    }

    QSet<uint> FLower;
};

// The help's sections: what stands before the first heading (the title and
// the list of contents), then one per line that begins with ■.
struct TSection {
    QString Heading;
    int FirstLine = 1;
    QStringList Lines;
};

QList<TSection> sectionsOf(const QStringList& lines)
{
    QList<TSection> sections{TSection{}};
    for (int n = 0; n < lines.size(); ++n) {
        if (lines[n].startsWith(u'■'))
            sections.append(TSection{lines[n].mid(1).trimmed(), n + 1, {}});
        sections.last().Lines.append(lines[n]);
    }
    return sections;
}

QString percent(int part, int whole)
{
    return QString::number(whole ? 100.0 * part / whole : 0.0, 'f', 1) + u'%';
}

} // namespace

class TstChildTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<TGrades> m_grades;
    QStringList m_help;

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(HOTARU_KANJIDIC)))
            QSKIP("kanjidic2.xml.gz (Debian kanjidic-xml) is not installed: run scripts/setup.sh");
        const QHash<QString, KanjidicEntry> dictionary = ReadKanjidic(QStringLiteral(HOTARU_KANJIDIC));
        QVERIFY(dictionary.size() > 10000);
        QCOMPARE(dictionary.value(QStringLiteral("花")).grade, 1);
        QCOMPARE(dictionary.value(QStringLiteral("績")).grade, 5);
        m_grades = std::make_unique<TGrades>(dictionary);
        m_help = SplitLines(LoadTextFile(kHelp));
        QVERIFY(m_help.size() > 20);
    }

    // The rule's own cases, so that a count of 0 means what it says.
    void theRule_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("bare");
        QTest::newRow("grades 1 to 4 stand bare") << QStringList{"漢字の部首を練習します。"} << 0 << 0;
        QTest::newRow("a word of grade 5 without its reading") << QStringList{"成績を見る"} << 1 << 1;
        QTest::newRow("with its reading") << QStringList{"成績（せいせき）を見る"} << 1 << 0;
        QTest::newRow("read once, bare after") << QStringList{"成績（せいせき）を見る", "成績の表"} << 2 << 0;
        QTest::newRow("another word with the same kanji") << QStringList{"成績（せいせき）", "業績"} << 2 << 1;
        QTest::newRow("a reading in kanji is none") << QStringList{"成績（成績）"} << 2 << 2;
        QTest::newRow("parentheses too late") << QStringList{"成績は（せいせき）"} << 1 << 1;
        QTest::newRow("a kanji of no grade") << QStringList{"鬱"} << 1 << 1;
        QTest::newRow("the repeat mark has no grade") << QStringList{"人々"} << 0 << 0;
    }
    void theRule()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, above);
        QFETCH(int, bare);
        const TGradeCount c = m_grades->Count(lines, 1);
        QCOMPARE(c.Above, above);
        QCOMPARE(c.Bare, bare);
    }

    void helpHasEveryReading()
    {
        TGradeCount all;
        const QList<TSection> sections = sectionsOf(m_help);
        for (const TSection& s : sections)
            all.add(m_grades->Count(s.Lines, s.FirstLine));
        const QString text = m_help.join(u'\n');
        qInfo("readme.txt: %lld characters, %lld lines, %lld sections; %d kanji, %d of them above the fourth "
              "school year; %d of those without a reading (%s); without one right after them at every "
              "place: %d (%s)",
              qlonglong(text.size()), qlonglong(m_help.size()), qlonglong(sections.size() - 1), all.Kanzi,
              all.Above, all.Bare, qPrintable(percent(all.Bare, all.Above)), all.BareAnywhere,
              qPrintable(percent(all.BareAnywhere, all.Above)));
        QVERIFY2(all.Bare == 0, qPrintable(all.Where.join(QStringLiteral(", "))));
    }

    // Every text of the program a child reads: its own reading in itself.
    void programTextsHaveEveryReading()
    {
        using namespace LevelMapText;
        const QStringList texts{Count, CountOnTestDay, StateOnTestDay, LearningText::TestDayLeft,
                                LearningText::TestDayToday, LearningText::TestDayForecast, WeekAgo, Unseen, Weak, Learning, Known, StateCount, LevelLabel, Hint,
                                BtnPrint, BtnClose, BusyuNames, Iti, State, LastAnswers, NoAnswers, Answer,
                                Picked, NotPicked, Review, AccMap, AccTile, MainText::DailySets,
                                MainText::DailyStreak, MainText::GoalPraise, MenuText::LevelMap,
                                WindowTitle::LevelMap, SetupText::DailyGoalTail,
                                SettingText(SettingDef(u"DailyGoal").Caption)};
        TGradeCount all;
        for (const QString& t : texts)
            all.add(m_grades->Count({t}, 1));
        qInfo("the program's texts for children: %lld texts, %d kanji, %d above the fourth school year, %d of "
              "those without a reading",
              qlonglong(texts.size()), all.Kanzi, all.Above, all.Bare);
        QVERIFY2(all.Bare == 0, qPrintable(all.Where.join(QStringLiteral(", "))));
    }

    // The list of contents at the top names every section in its order,
    // and no section is long.
    void contentsAndShortSections()
    {
        const QList<TSection> sections = sectionsOf(m_help);
        QVERIFY(sections.size() >= 8);
        const QStringList head = sections.first().Lines;
        int at = 0;
        for (const TSection& s : sections.mid(1)) {
            const qsizetype found = head.indexOf(QRegularExpression(QStringLiteral("^\\s*\\d+\\.\\s*") +
                                                                    QRegularExpression::escape(s.Heading) + u'$'));
            QVERIFY2(found > at, qPrintable(s.Heading));
            at = int(found);
        }
        for (const TSection& s : sections)
            QVERIFY2(s.Lines.size() <= kSectionLines, qPrintable(QStringLiteral("%1: %2 lines").arg(s.Heading).arg(s.Lines.size())));
    }

    // The grown-ups' part is not here: the help says where it is.
    void saysWhereTheGrownUpsPartIs()
    {
        const QString text = m_help.join(u'\n');
        for (const char* where : {"man hotaru", "README", "docs/"})
            QVERIFY2(text.contains(QLatin1String(where)), where);
    }
};

QTEST_MAIN(TstChildTexts)
#include "tst_childtexts.moc"
