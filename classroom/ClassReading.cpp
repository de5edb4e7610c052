// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassReading.h"
#include "classroom/ClassroomTexts.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "learning/LearnerFiles.h"
#include "settings/IniFile.h"
#include "settings/SettingDefs.h"
#include "users/Password.h"
#include "users/SeisekiRecord.h"
#include "users/UserFile.h"
#include "users/UserFolderNames.h"
#include "users/UserNames.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <new>

namespace {

TFileProblem problem(const QString& fileName, TFileProblemKind kind, const QString& why)
{
    return TFileProblem{fileName, kind, why};
}

// ---- The user file --------------------------------------------------------

// A password line as the program writes it: a hash, or a password kept in
// the clear by older files.
bool isPasswordLine(const QString& line)
{
    return line.startsWith(QLatin1String("$argon2")) || (!line.isEmpty() && IsValidPassword(line));
}

// A name as the class window shows it: characters that would break a line
// (a kanji's low 8 bits may be any) as "?", as the name line writes them.
QString shownName(QString name)
{
    for (QChar& c : name)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u'?';
    return name;
}

// The learner's name: the name line, when it names this very file or a
// password line follows it (a name whose line breaks were written as "?",
// or a file named under another NameKey), else nothing: a file whose name
// line names another file and that has no password line after it was
// scrambled with other keys and is not this installation's. A file without
// a name line is named by its file name.
std::optional<QString> learnerName(const TLearnerFiles& files, const QStringList& lines)
{
    const QString& nameLine = lines.at(0);
    if (!nameLine.isEmpty() && MakeUserFileName(nameLine) + UserFileSuffix == files.FileName)
        return nameLine;
    if (lines.size() < 2 || !isPasswordLine(lines.at(1)))
        return std::nullopt;
    return shownName(nameLine.isEmpty() ? UserNameOfPadded(files.FileUserName) : nameLine);
}

// The records a learner's file holds; a line without a number for its rate
// is counted and passed over.
std::vector<TClassRecord> readRecords(const QStringList& lines, const QLocale& locale, int& damaged)
{
    std::vector<TClassRecord> records;
    records.reserve(size_t(std::max<qsizetype>(0, lines.size() - 2)));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = SplitFields(lines.at(i));
        const std::optional<int> rate = f.isEmpty() ? std::nullopt : TryStrToInt(f.at(0));
        if (!rate) {
            ++damaged;
            continue;
        }
        TClassRecord r;
        r.Rate = *rate;
        r.SeikaiCount = TryStrToInt(f.value(1)).value_or(0);
        r.MondaiKazu = TryStrToInt(f.value(2)).value_or(0);
        r.Level = ClassLevelOf(f.value(4));
        r.Date = SeisekiRecordDate(f.value(5), locale).value_or(QDate());
        records.push_back(std::move(r));
    }
    return records;
}

QString fullNameOf(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    try {
        const TMemIniFile ini = TMemIniFile::FromText(DecodeFileBytes(ReadFileBytes(path, FileKind::UserSettings)));
        const TSettingDef& def = SettingDef(u"FullName");
        return ini.ReadString(SectionName(def.Section), SettingText(def.Key), QString());
    } catch (const AppError&) {
        return QString(); // the name is a help, not a must
    }
}

// ---- The answers ------------------------------------------------------------

// Gathers a learner's answers into groups: those of one day alike in
// level, kanji, radical and marks are counted together.
class AnswerGrouping {
public:
    AnswerGrouping(const TClassReadContext& context, TClassTexts& texts) : FZone(context.Zone), FTexts(texts) {}

    void Add(const THistoryAnswer& a, qint64 count)
    {
        if (a.When < FDayStart || a.When >= FDayEnd)
            StartDay(a.When);
        const quint8 marks = (a.busyuRight() ? BusyuRightMark : 0) | (a.NameRight ? NameRightMark : 0)
            | (a.Review ? ReviewMark : 0);
        const Key key{KanziId(a.Kanzi), LevelId(a.Level), a.Seikai, marks};
        auto it = FDay.find(key);
        if (it == FDay.end())
            it = FDay.insert(key, TClassAnswerGroup{a.When, key.Kanzi, key.Seikai, 0, key.Level, key.Marks});
        it->Count = quint32(std::min<qint64>(qint64(it->Count) + count, std::numeric_limits<quint32>::max()));
        it->When = std::max(it->When, a.When);
    }

    // The groups, oldest first.
    std::vector<TClassAnswerGroup> Take()
    {
        Flush();
        std::stable_sort(FGroups.begin(), FGroups.end(),
                         [](const TClassAnswerGroup& x, const TClassAnswerGroup& y) { return x.When < y.When; });
        return std::move(FGroups);
    }

private:
    struct Key {
        quint32 Kanzi;
        quint16 Level;
        qint32 Seikai;
        quint8 Marks;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.Kanzi, k.Level, k.Seikai, k.Marks); }

    // The class's numbers of the texts, asked of the shared table once per learner.
    quint32 KanziId(const QString& kanzi)
    {
        const auto it = FKanziIds.constFind(kanzi);
        return it != FKanziIds.cend() ? *it : *FKanziIds.insert(kanzi, FTexts.KanziId(kanzi));
    }
    quint16 LevelId(const QString& level)
    {
        const auto it = FLevelIds.constFind(level);
        return it != FLevelIds.cend() ? *it : *FLevelIds.insert(level, FTexts.LevelId(level));
    }

    void StartDay(qint64 when)
    {
        Flush();
        const QDate day = QDateTime::fromSecsSinceEpoch(when, FZone).date();
        FDayStart = QDateTime(day, QTime(0, 0), FZone).toSecsSinceEpoch();
        FDayEnd = QDateTime(day.addDays(1), QTime(0, 0), FZone).toSecsSinceEpoch();
    }

    void Flush()
    {
        for (const TClassAnswerGroup& g : FDay)
            FGroups.push_back(g);
        FDay.clear();
    }

    QTimeZone FZone;
    TClassTexts& FTexts;
    QHash<QString, quint32> FKanziIds;
    QHash<QString, quint16> FLevelIds;
    qint64 FDayStart = 0;
    qint64 FDayEnd = 0;
    QHash<Key, TClassAnswerGroup> FDay;
    std::vector<TClassAnswerGroup> FGroups;
};

// Every answer of the history, those rolled over into its summary (each
// group dated by its latest answer) and those one by one.
void groupAnswers(TLearner& learner, const THistoryRead& history, const TClassReadContext& context)
{
    AnswerGrouping grouping(context, *context.Texts);
    for (const TAnswerGroup& g : history.Summary.Groups)
        grouping.Add(g.Answer, g.Count);
    for (const THistoryAnswer& a : history.Answers)
        grouping.Add(a, 1);
    learner.Answers = grouping.Take();
    if (!learner.Answers.empty())
        learner.LastAnswer = learner.Answers.back().When;
    learner.Kadai = KadaiProgress(history.Answers);
}

void readAnswers(TLearner& learner, const TLearnerFiles& files, const TClassReadContext& context,
                 std::vector<TFileProblem>& problems)
{
    const QString historyName = QFileInfo(files.HistoryPath).fileName();
    THistoryRead history;
    try {
        history = ReadLearnerHistory(files.HistoryPath, context.Now);
    } catch (const FileError& e) {
        problems.push_back(problem(historyName, TFileProblemKind::Damaged, ClassText::HistoryUnreadableWhy.arg(e.reason())));
        return;
    } catch (const AppError&) {
        problems.push_back(problem(historyName, TFileProblemKind::Damaged, ClassText::HistoryUnreadable));
        return;
    }
    if (history.Unreadable > 0)
        problems.push_back(problem(historyName, TFileProblemKind::Damaged,
                                   ClassText::HistoryDamagedLines.arg(history.Unreadable)));
    groupAnswers(learner, history, context);
}

TLearnerRead readLearner(const TLearnerFiles& files, const TClassReadContext& context)
{
    TLearnerRead read;
    QStringList lines;
    try {
        lines = ReadUserFileLines(files.UserFilePath);
    } catch (const FileError& e) {
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Damaged, e.reason()));
        return read;
    } catch (const AppError&) {
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Damaged, ClassText::FileDamaged));
        return read;
    }
    const std::optional<QString> name = learnerName(files, lines);
    if (!name) {
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Foreign, ClassText::FileOtherKeys));
        return read;
    }
    if (lines.size() < 2) { // a name without its password line
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Damaged, ClassText::FileDamaged));
        return read;
    }
    TLearner learner;
    learner.FileName = files.FileName;
    learner.UserName = *name;
    learner.FileUserName = files.FileUserName;
    learner.HistoryPath = files.HistoryPath;
    int damagedRecords = 0;
    learner.Records = readRecords(lines, context.Locale, damagedRecords);
    if (damagedRecords > 0)
        read.Problems.push_back(
            problem(files.FileName, TFileProblemKind::Damaged, ClassText::RecordsDamaged.arg(damagedRecords)));
    if (context.SettingsPathOf)
        learner.FullName = fullNameOf(context.SettingsPathOf(learner.UserName));
    readAnswers(learner, files, context, read.Problems);
    read.Learner = std::move(learner);
    return read;
}

} // namespace

QDate TClassReadContext::today() const
{
    return QDateTime::fromSecsSinceEpoch(Now, Zone).date();
}

TClassFolder ListClassFolder(const QString& folder)
{
    TClassFolder list;
    list.Folder = folder;
    const QDir dir(folder);
    if (!dir.exists()) {
        list.Missing = true;
        return list;
    }
    if (!QFileInfo(folder).isReadable()) {
        list.Unreadable = true;
        return list;
    }
    const QStringList names =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QSet<QString> userFiles;
    for (const QString& name : names)
        if (LearnerFileNameOf(name).Kind == TLearnerFileKind::UserFile)
            userFiles.insert(LearnerFileNameOf(name).Base);
    for (const QString& name : names) {
        const TLearnerFileName file = LearnerFileNameOf(name);
        switch (file.Kind) {
        case TLearnerFileKind::UserFile: {
            const QString padded = PaddedUserNameOfFile(file.Base);
            if (padded.isEmpty()) {
                list.Problems.push_back(problem(name, TFileProblemKind::Foreign, ClassText::FileOtherKeys));
                break;
            }
            list.Learners.push_back(
                TLearnerFiles{name, dir.filePath(name), dir.filePath(file.Base + HistorySuffix), padded});
            break;
        }
        case TLearnerFileKind::History:
        case TLearnerFileKind::Summary:
        case TLearnerFileKind::Journal:
        case TLearnerFileKind::SetAside:
            if (!userFiles.contains(file.Base))
                list.Problems.push_back(problem(name, TFileProblemKind::Damaged, ClassText::HistoryWithoutUser));
            break;
        case TLearnerFileKind::Kadai: // read apart from the learners
        case TLearnerFileKind::ProgramsOwn:
            break;
        case TLearnerFileKind::Other:
            list.Problems.push_back(problem(name, TFileProblemKind::Foreign, ClassText::FileNotOurs));
            break;
        }
    }
    return list;
}

THistoryRead ReadLearnerHistory(const QString& path, qint64 now)
{
    return ReadHistoryFile(path, now);
}

TLearnerRead ReadLearner(const TLearnerFiles& files, const TClassReadContext& context)
{
    // A worker thread must not end in an exception: whatever stops the
    // reading of this learner is listed against the user file.
    TLearnerRead read;
    try {
        return readLearner(files, context);
    } catch (const AppError& e) { // the installation file became unreadable meanwhile
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Damaged, e.message()));
    } catch (const std::bad_alloc&) {
        read.Problems.push_back(problem(files.FileName, TFileProblemKind::Damaged, ClassText::OutOfMemory));
    }
    return read;
}

void ReadClassKadai(TClassSeiseki& cls)
{
    try {
        cls.Kadai = ReadKadaiFile(cls.Folder);
        if (cls.Kadai.Unreadable > 0)
            cls.Problems.push_back(problem(KadaiFileName, TFileProblemKind::Damaged,
                                           ClassText::KadaiDamagedLines.arg(cls.Kadai.Unreadable)));
    } catch (const FileError& e) {
        cls.Kadai = {};
        cls.Problems.push_back(problem(KadaiFileName, TFileProblemKind::Damaged, ClassText::KadaiUnreadable.arg(e.reason())));
    }
}

TClassSeiseki AssembleClass(const TClassFolder& folder, std::vector<TLearnerRead> reads,
                            const TClassReadContext& context)
{
    TClassSeiseki cls;
    cls.Folder = folder.Folder;
    cls.Zone = context.Zone;
    cls.Today = context.today();
    cls.Texts = context.Texts;
    cls.DataKanzi = context.DataKanzi;
    cls.Problems = folder.Problems;
    if (!folder.Missing && !folder.Unreadable)
        ReadClassKadai(cls);
    for (TLearnerRead& read : reads) {
        if (read.Learner)
            cls.Learners.push_back(std::move(*read.Learner));
        for (TFileProblem& p : read.Problems)
            cls.Problems.push_back(std::move(p));
    }
    std::sort(cls.Learners.begin(), cls.Learners.end(), LearnerBefore);
    std::stable_sort(cls.Problems.begin(), cls.Problems.end(),
                     [](const TFileProblem& a, const TFileProblem& b) { return a.FileName < b.FileName; });
    return cls;
}

TClassSeiseki ReadClass(const QString& folder, const TClassReadContext& context)
{
    const TClassFolder list = ListClassFolder(folder);
    std::vector<TLearnerRead> reads;
    reads.reserve(list.Learners.size());
    for (const TLearnerFiles& files : list.Learners)
        reads.push_back(ReadLearner(files, context));
    return AssembleClass(list, std::move(reads), context);
}
