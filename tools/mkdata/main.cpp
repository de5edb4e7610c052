// SPDX-License-Identifier: GPL-3.0-or-later
// hotaru-mkdata: builds the data set of ほたる君 from the npm package "kanji"
// (the level lists of 2012 to 2019 and composition trees), KANJIDIC2 (school
// grades, classical radicals, SKIP codes) and the reviewed tables compiled in.
// The help text (data/readme.txt) is written by hand; its level lines give
// the counts this program prints, which the data check compares.
//
//   hotaru-mkdata <kanji package folder> <kanjidic2.xml.gz> <output folder> [--font <family>]
//
// The output is the same on every run: no time stamps, fixed order, fixed seeds.
#include "Choices.h"
#include "KanjiTables.h"
#include "Levels.h"
#include "Output.h"
#include "Pictures.h"
#include "RadicalTable.h"
#include "Sources.h"

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>
#include <exception>

namespace {

constexpr quint64 SeedBase = 0x686F746172750000ULL;   // "hotaru"

struct Options {
    QString package;
    QString kanjidic;
    QString output;
    QString fontFamily;
};

Options ParseArguments(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Builds the data set of hotaru.");
    parser.addHelpOption();
    parser.addPositionalArgument("package", "folder of the npm package kanji");
    parser.addPositionalArgument("kanjidic", "kanjidic2.xml.gz");
    parser.addPositionalArgument("output", "folder to write the data set into");
    QCommandLineOption font("font", "font family of the pictures", "family", "Noto Sans CJK JP");
    parser.addOption(font);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        parser.showHelp(2);
    return {args[0], args[1], args[2], parser.value(font)};
}

QFont PictureFont(const QString& family)
{
    if (!QFontDatabase::families().contains(family))
        throw std::runtime_error("font not installed: " + family.toStdString());
    QFont font(family);
    font.setWeight(QFont::Medium);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The level's line of the help text: its kanji, and its questions where a
// kanji is asked in two forms (剝 and 剥).
QString LevelSummary(const LevelFile& level, qsizetype questions)
{
    QString line = QStringLiteral("  %1（%2.dat）　%3字").arg(level.caption).arg(level.file).arg(level.kanji);
    if (questions != level.kanji)
        line += QStringLiteral("（問題は%1問）").arg(questions);
    return line;
}

KanjiFacts Facts(const Options& o, const QString& kanji, const QHash<QString, KanjidicEntry>& dictionary,
                 KanjiTables& kanjiTables)
{
    const KanjiFacts facts{kanji, dictionary.value(kanji), ReadTree(o.package, kanji), kanjiTables.TestRadical(kanji)};
    if (facts.dictionary.classical < 1 || facts.dictionary.classical > 214)
        throw std::runtime_error("no classical radical for " + kanji.toStdString());
    kanjiTables.Use(kanji);
    return facts;
}

// Writes mondai/<n>.dat, levels/<list>.txt and busyu/kanziiti.dat; gives one
// summary line per level.
QStringList WriteProblemFiles(const Options& o, const RadicalTable& table,
                              const QHash<QString, KanjidicEntry>& dictionary)
{
    KanjiTables kanjiTables = KanjiTables::Load();
    QStringList summary;
    QStringList kanziIti;
    for (const LevelFile& level : LevelFiles()) {
        const QStringList kanji = LevelKanji(level, o.package, dictionary);
        Dice dice(SeedBase + level.file);
        QStringList lines;
        for (const QString& k : kanji) {
            const KanjiFacts facts = Facts(o, k, dictionary, kanjiTables);
            const Radical& correct = table.At(CorrectRadical(facts, table));
            lines.append(ProblemLine(facts, table, dice));
            kanziIti += KanziItiLines(k, correct, kanjiTables.Position(k, correct, table));
        }
        WriteTextFile(o.output + QStringLiteral("/mondai/%1.dat").arg(level.file), lines);
        WriteTextFile(o.output + "/levels/" + level.list + ".txt", kanji);
        summary.append(LevelSummary(level, kanji.size()));
    }
    kanjiTables.CheckAllUsed();
    WriteTextFile(o.output + "/busyu/kanziiti.dat", kanziIti);
    return summary;
}

void WriteTables(const Options& o, const RadicalTable& table, const QStringList& words)
{
    QStringList busyu;
    for (const Radical& r : table.All())
        busyu.append(QStringLiteral("%1,%2,%3").arg(r.number).arg(r.names).arg(r.position));
    WriteTextFile(o.output + "/busyu/busyu.dat", busyu);
    QStringList moji; // each radical as its picture draws it, for the CSV files
    for (const Radical& r : table.All())
        moji.append(QStringLiteral("%1,%2").arg(r.number).arg(r.glyph));
    WriteTextFile(o.output + "/busyu/busyumoji.dat", moji);
    QStringList iti;
    for (int p = 1; p <= words.size(); ++p)
        iti.append(QStringLiteral("%1,%2").arg(p).arg(words[p - 1]));
    WriteTextFile(o.output + "/busyu/iti.dat", iti);
}

// Each picture at its size (<name>.jpg, the file every copy of the program
// reads) and at twice its size (<name>@2x.jpg, for screens scaled past 1).
void WritePictures(const Options& o, const RadicalTable& table, int positions, const QFont& font)
{
    const QString busyu = o.output + QStringLiteral("/busyu/");
    for (const Radical& r : table.All()) {
        SavePicture(DrawRadicalPicture(r, font, 1), busyu + QStringLiteral("%1.jpg").arg(r.number));
        SavePicture(DrawRadicalPicture(r, font, 2), busyu + QStringLiteral("%1@2x.jpg").arg(r.number));
    }
    for (int p = 1; p <= positions; ++p) {
        SavePicture(DrawPositionPicture(p, 1), busyu + QStringLiteral("iti%1.jpg").arg(p));
        SavePicture(DrawPositionPicture(p, 2), busyu + QStringLiteral("iti%1@2x.jpg").arg(p));
    }
}

void Run(const Options& o)
{
    const QFont font = PictureFont(o.fontFamily);
    const RadicalTable table = RadicalTable::Load();
    const QStringList words = LoadPositionWords();
    const QStringList summary = WriteProblemFiles(o, table, ReadKanjidic(o.kanjidic));
    WriteTables(o, table, words);
    WritePictures(o, table, words.size(), font);
    QTextStream(stdout) << summary.join('\n') << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Options options = ParseArguments(app);
    try {
        Run(options);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "hotaru-mkdata: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
