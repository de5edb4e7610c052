// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program reads, in each damaged form a user can meet, driven
// through the real windows offscreen: each shows its own message or a clear
// Japanese one, the program keeps running, and no file changes that the user
// did not ask to change.
#include "common/AppState.h"
#include "common/FileKind.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "common/TextFile.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "quiz/MondaiRun.h"
#include "quiz/TFrmMain.h"
#include "quiz/TMissedList.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "settings/TFrmHelp.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Target { ProblemFile, RadicalTable, PositionTable, RadicalPicture, PositionPicture, UserFile,
                    SettingsFile, Readme, KanziItiTable };
enum class Damage { Missing, Empty, TruncatedMidCharacter, WrongEncoding, Garbage, Directory, NoPermission,
                    HugeLine, NamedPipe, LinkToDevZero, BeyondBound, LinkToCopy };

const char* const kTargetNames[] = {"problem file", "radical table", "position table", "radical picture",
                                    "position picture", "user file", "settings file", "readme.txt",
                                    "kanji position table"};
const char* const kDamageNames[] = {"missing", "empty", "truncated mid-character", "wrong encoding",
                                    "garbage bytes", "directory in its place", "no read permission",
                                    "huge line", "named pipe in its place", "link to /dev/zero",
                                    "one byte beyond its bound", "link to a good copy"};

// What the reader says for the forms that are no file to read.
const char16_t* const kWhyNotAFile[] = {u"名前付きパイプです", u"デバイスです", u"MB を超えています",
                                        u"シンボリックリンクです"};

const QString kUser = QStringLiteral("taro");
const QString kPassword = QStringLiteral("pw1");

QByteArray cp932(const QString& text)
{
    QStringEncoder e("windows-31j");
    return e.encode(text);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray jpeg(QColor colour)
{
    QImage image(46, 46, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Every file under the folder with its bytes; directories as a mark.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo& info = it.fileInfo();
        if (info.isSymLink())
            files.insert(path, "<link to " + info.symLinkTarget().toUtf8() + '>');
        else if (info.isDir() || !info.isFile())
            files.insert(path, QByteArray("<dir or special>"));
        else
            files.insert(path, readBytes(path));
    }
    return files;
}

bool isJapanese(const QString& text)
{
    for (QChar c : text)
        if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
            return true;
    return false;
}

// The damaged form of a file whose good bytes are `good`.
QByteArray damaged(Damage damage, const QByteArray& good, bool picture)
{
    switch (damage) {
    case Damage::Empty:
        return QByteArray();
    case Damage::TruncatedMidCharacter: {
        if (picture)
            return good.left(good.size() / 2);
        // Cut right after the first lead byte of a double-byte character, or
        // in the middle of a hexadecimal pair for an all-ASCII file.
        for (qsizetype i = 0; i < good.size(); ++i)
            if (quint8(good[i]) >= 0x81)
                return good.left(i + 1);
        return good.left(good.size() / 2 | 1);
    }
    case Damage::WrongEncoding:
        if (picture) {
            QImage image(46, 46, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return png;
        }
        // The same text as UTF-16 without a byte-order mark.
        return QByteArray(reinterpret_cast<const char*>(DecodeFileBytes(good).utf16()),
                          DecodeFileBytes(good).size() * 2);
    case Damage::Garbage: {
        QRandomGenerator rng(8);
        QByteArray bytes(4096, Qt::Uninitialized);
        for (char& b : bytes)
            b = char(rng.bounded(256));
        return bytes;
    }
    case Damage::HugeLine:
        // Four megabytes without a line break in front of the good content.
        return QByteArray(4 * 1024 * 1024, picture ? '\xFF' : 'A') + good;
    case Damage::Missing:
    case Damage::Directory:
    case Damage::NoPermission:
    case Damage::NamedPipe:
    case Damage::LinkToDevZero:
    case Damage::BeyondBound:
    case Damage::LinkToCopy:
        break;
    }
    return good;
}

} // namespace

class TstDamagedFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_oldCurrent;
    QList<int> m_setupPages;

    QString targetPath(Target target) const
    {
        switch (target) {
        case Target::ProblemFile:
            return m_folder + QStringLiteral("mondai/3.dat");
        case Target::RadicalTable:
            return m_folder + QStringLiteral("busyu/busyu.dat");
        case Target::PositionTable:
            return m_folder + QStringLiteral("busyu/iti.dat");
        case Target::RadicalPicture:
            return m_folder + QStringLiteral("busyu/9.jpg");
        case Target::PositionPicture:
            return m_folder + QStringLiteral("busyu/iti1.jpg");
        case Target::UserFile:
            return UserFilePath(kUser);
        case Target::SettingsFile:
            return m_folder + kUser + QStringLiteral("hotaru.ini");
        case Target::Readme:
            return m_folder + QStringLiteral("readme.txt");
        case Target::KanziItiTable:
            return m_folder + QStringLiteral("busyu/") + KanziItiName;
        }
        return QString();
    }

    static FileKind kindOf(Target target)
    {
        switch (target) {
        case Target::RadicalPicture:
        case Target::PositionPicture:
            return FileKind::Picture;
        case Target::UserFile:
            return FileKind::UserFile;
        case Target::SettingsFile:
            return FileKind::UserSettings;
        case Target::Readme:
            return FileKind::HelpText;
        default:
            return FileKind::DataTable;
        }
    }

    // A small good data set, a user with two records and a settings file.
    void makeDataSet()
    {
        QDir(m_folder).mkpath(QStringLiteral("mondai"));
        QDir(m_folder).mkpath(QStringLiteral("busyu"));
        QDir(m_folder).mkpath(QStringLiteral("user"));
        const QByteArray problems = cp932(QStringLiteral("休,9,30,40,64,9\r\n語,9,149,30,85,149\r\n"));
        for (int n = 1; n <= 7; ++n)
            writeBytes(m_folder + QStringLiteral("mondai/%1.dat").arg(n), problems);
        writeBytes(m_folder + QStringLiteral("busyu/busyu.dat"),
                   cp932(QStringLiteral("9,にんべん+ひと,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n"
                                        "64,てへん,1\r\n85,さんずい,1\r\n149,ごんべん,1\r\n")));
        writeBytes(m_folder + QStringLiteral("busyu/iti.dat"), cp932(QStringLiteral("1,へん\r\n3,かんむり\r\n")));
        writeBytes(m_folder + QStringLiteral("busyu/") + KanziItiName, cp932(QStringLiteral("語,149,3\r\n")));
        for (int n : {9, 30, 40, 64, 85, 149})
            writeBytes(m_folder + QStringLiteral("busyu/%1.jpg").arg(n), jpeg(QColor(n, 255 - n, 100)));
        for (int p : {1, 3})
            writeBytes(m_folder + QStringLiteral("busyu/iti%1.jpg").arg(p), jpeg(Qt::darkGreen));
        writeBytes(m_folder + QStringLiteral("readme.txt"), cp932(QStringLiteral("ほたる君の使い方\r\n")));
        writeBytes(m_folder + kUser + QStringLiteral("hotaru.ini"),
                   cp932(QStringLiteral("[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nMondaiKazu=1\r\n"
                                        "NoRandomMondai=1\r\nFullName=山田 太郎\r\n")));
        CreateUserFile(kUser, kPassword);
        ScriptedMessageBoxes boxes;
        AddSeiseki(kUser, 7, 10, QStringLiteral("-"), QStringLiteral("3"));
        AddSeiseki(kUser, 9, 10, QStringLiteral("-"), QStringLiteral("3"));
    }

    void damage(Target target, Damage kind)
    {
        const QString path = targetPath(target);
        const QByteArray good = readBytes(path);
        const bool picture = target == Target::RadicalPicture || target == Target::PositionPicture;
        switch (kind) {
        case Damage::Missing:
            QFile::remove(path);
            return;
        case Damage::Directory:
            QFile::remove(path);
            QDir().mkpath(path);
            return;
        case Damage::NoPermission:
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            return;
        case Damage::NamedPipe:
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            return;
        case Damage::LinkToDevZero:
            QFile::remove(path);
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            return;
        case Damage::BeyondBound: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(RulesOf(kindOf(target)).maxBytes + 1)); // sparse: nothing is written
            return;
        }
        case Damage::LinkToCopy:
            QVERIFY(QFile::rename(path, m_folder + QStringLiteral("copy")));
            QVERIFY(QFile::link(m_folder + QStringLiteral("copy"), path));
            return;
        default:
            writeBytes(path, damaged(kind, good, picture));
        }
    }

    // The quiz with one question in file order: the level button, then the
    // judging (which shows the position picture), then 終. Its question
    // (the set has a judged question) is answered はい; it says nothing
    // about a file, so it is not kept among the messages.
    void playOneQuestion(ScriptedMessageBoxes& boxes)
    {
        TFrmMain w;
        w.show();
        QTest::mouseClick(w.BtnLevel3, Qt::LeftButton);
        if (w.BtnEnd->isVisible()) {
            QTest::mouseClick(w.BtnNext, Qt::LeftButton); // judge
            boxes.answer(MsgAnswer::Yes);
            QTest::mouseClick(w.BtnEnd, Qt::LeftButton);
            QVERIFY(!boxes.shown.isEmpty());
            QCOMPARE(boxes.shown.last().text, MainText::AskEnd);
            boxes.shown.removeLast();
        }
        QVERIFY(w.BtnLevel3->isVisible()); // back at the level choice, ready for more
    }

    // The other windows that show radical pictures: the list of questions
    // missed (休: 口 picked for 人) and the statistics per radical. Each
    // reads the pictures through the one picture reader, so that a picture
    // that is no file leaves a row without a picture and never stops the
    // window; neither shows a message of its own.
    void showPicturesElsewhere()
    {
        TMissedMondai missed;
        missed.Judgement.Kanzi = QStringLiteral("休");
        missed.Judgement.SeikaiBusyu = QStringLiteral("9");
        missed.Judgement.PickedSlot = 2;
        missed.Judgement.PickedBusyu = QStringLiteral("30");
        missed.BusyuMei = QStringLiteral("にんべん");
        missed.PickedBusyuMei = QStringLiteral("くち");
        TMissedList list;
        list.ShowMissed({missed}, [](const QString& busyu) { return BusyuPicturePath(Settings, busyu); }, QString());
        list.show();
        QCOMPARE(list.rowCount(), 1);
        QVERIFY(!list.item(0, TMissedList::ColPicked)->icon().isNull()); // 口's good picture
        list.grab();

        const THistoryAnswers answers{{1700000000, QStringLiteral("3"), QStringLiteral("休"), 9, 30, false},
                                      {1700000100, QStringLiteral("3"), QStringLiteral("語"), 149, 149, true}};
        TFrmBusyuSeiseki statistics;
        statistics.FAnswers = [&answers]() -> const THistoryAnswers& { return answers; };
        statistics.FDataKanzi = [] { return QSet<QString>{QStringLiteral("休"), QStringLiteral("語")}; };
        statistics.show();
        statistics.RenewBusyuSeiseki();
        QCOMPARE(statistics.ShownRows().size(), size_t(2));
        statistics.grab(); // the table and the chart paint their pictures
    }

    void logOn(ScriptedMessageBoxes& boxes, bool fileMissing)
    {
        if (fileMissing)
            boxes.answer(MsgAnswer::No); // "新規のユーザー名「…」でログオンしますか？": no new user
        TFrmLogon dialog;
        dialog.Tag = 0;
        dialog.show();
        QTest::keyClicks(dialog.EdtUserName, kUser);
        QTest::keyClicks(dialog.EdtPassword, kPassword);
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    }

    void openResults()
    {
        LogonUserName = kUser;
        TFrmSeiseki w;
        w.show();
        QVERIFY(w.isVisible());
    }

    void run(Target target, Damage kind, ScriptedMessageBoxes& boxes)
    {
        switch (target) {
        case Target::ProblemFile:
        case Target::RadicalTable:
        case Target::PositionTable:
        case Target::PositionPicture:
        case Target::KanziItiTable:
            playOneQuestion(boxes);
            return;
        case Target::RadicalPicture:
            playOneQuestion(boxes);
            showPicturesElsewhere();
            return;
        case Target::UserFile:
            logOn(boxes, kind == Damage::Missing);
            openResults();
            return;
        case Target::SettingsFile:
            logOn(boxes, false);
            QCOMPARE(LogonUserName, kUser); // a settings file never stops a logon
            return;
        case Target::Readme: {
            TFrmHelp help;
            help.Open();
            QVERIFY(help.isVisible());
            return;
        }
        }
    }

private slots:
    void initTestCase() { m_oldCurrent = QDir::currentPath(); }
    void init()
    {
        ResetProgramState();
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + u'/';
        SetProgramFolderForTesting(m_folder);
        QDir::setCurrent(m_folder); // the default folders are relative to it
        Settings.UserPath = m_folder + QStringLiteral("user/");
        m_setupPages.clear();
        connect(&AppEvents(), &TAppEvents::SetupRequested, this, [this](SetupPage page) { m_setupPages.append(int(page)); });
        makeDataSet();
        Settings.MondaiKazu = 1;
        Settings.RandomMondai = false; // 休 first: radical 9, position 1
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCurrent);
        m_dir.reset();
        ResetProgramState();
    }

    void damagedFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected"); // the message that must be among those shown; empty: any
        QTest::addColumn<QString>("why");      // ... holding this reason and the file's name; empty: none
        QTest::addColumn<bool>("silent");      // no message at all
        const QString cannotRead[] = {
            QStringLiteral("問題データのファイルが見つかりません"),
            QStringLiteral("部首ファイルが見つかりません"),
            QStringLiteral("部首位置ファイルが見つかりません"),
            QStringLiteral("部首の画像が見つかりません。問題の表示を中止します。"),
            QStringLiteral("部首の位置の画像が見つかりません"),
            QStringLiteral("新規のユーザー名「"), // 「the name」でログオンしますか？
            QString(), // a settings file that cannot be read reads as an empty one, silently
            QStringLiteral("ヘルプファイルがありません"),
            QString(), // an older data set has no positions per kanji
        };
        for (int t = 0; t <= int(Target::KanziItiTable); ++t)
            for (int k = 0; k <= int(Damage::HugeLine); ++k) {
                QString expected;
                if (Damage(k) == Damage::Missing || Damage(k) == Damage::Directory
                    || Damage(k) == Damage::NoPermission)
                    expected = cannotRead[t];
                // A user file that cannot be decoded; one cut after an odd
                // digit still decodes (the digit is dropped) and then only
                // refuses the password, and a folder in its place cannot be
                // opened: both are told in their own words.
                if (Target(t) == Target::UserFile && Damage(k) != Damage::Missing
                    && Damage(k) != Damage::TruncatedMidCharacter && Damage(k) != Damage::Directory)
                    expected = QStringLiteral("ユーザーデータのファイルが破壊されています");
                if (Target(t) == Target::RadicalPicture
                    && (Damage(k) == Damage::Empty || Damage(k) == Damage::Garbage))
                    expected = cannotRead[t];
                // A damaged table of positions per kanji is reported like a
                // damaged radical table: the line it stopped at, in a few words.
                if (Target(t) == Target::KanziItiTable && Damage(k) == Damage::Garbage)
                    expected = QStringLiteral("漢字別の部首位置ファイル");
                if ((Target(t) == Target::Readme || Target(t) == Target::UserFile) && Damage(k) == Damage::Directory)
                    expected = QString(); // a folder in the file's place is reported in its own words
                QTest::addRow("%s, %s", kTargetNames[t], kDamageNames[k]) << t << k << expected << QString() << false;
            }
        // No file to read: refused before anything waits or grows, with the
        // file and why; a link to a good copy is the shared data set's own
        // layout, but a learner's own file is never read through a link.
        for (int t = 0; t <= int(Target::Readme); ++t)
            for (int k = int(Damage::NamedPipe); k <= int(Damage::LinkToCopy); ++k) {
                const Target target = Target(t);
                const Damage damage = Damage(k);
                const bool ownFile = target == Target::UserFile || target == Target::SettingsFile;
                if (damage == Damage::LinkToCopy && !ownFile) {
                    QTest::addRow("%s, %s", kTargetNames[t], kDamageNames[k]) << t << k << QString() << QString() << true;
                    continue;
                }
                QString expected = cannotRead[t];
                QString why = QString::fromUtf16(kWhyNotAFile[k - int(Damage::NamedPipe)]);
                if (ownFile && damage == Damage::LinkToDevZero)
                    why = QString::fromUtf16(kWhyNotAFile[int(Damage::LinkToCopy) - int(Damage::NamedPipe)]);
                if (target == Target::UserFile)
                    expected = QStringLiteral("ファイルを使用できません");
                if (target == Target::SettingsFile)
                    expected = QStringLiteral("設定ファイルを読み込めないため、設定を読み込みませんでした");
                if (target == Target::Readme)
                    expected = QStringLiteral("ヘルプファイル（readme.txt）を読み込めません");
                // A picture too large is there all the same: it cannot be shown.
                if (damage == Damage::BeyondBound && target == Target::RadicalPicture)
                    expected = QStringLiteral("部首の画像が大きすぎて表示できません");
                if (damage == Damage::BeyondBound && target == Target::PositionPicture)
                    expected = QStringLiteral("部首の位置の画像が大きすぎて表示できません");
                if (damage == Damage::BeyondBound && !ownFile && target != Target::Readme
                    && kindOf(target) == FileKind::Picture)
                    why = QStringLiteral("大きすぎて表示できません");
                QTest::addRow("%s, %s", kTargetNames[t], kDamageNames[k]) << t << k << expected << why << false;
            }
    }
    void damagedFile()
    {
        QFETCH(int, target);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(QString, why);
        QFETCH(bool, silent);
        if (Damage(kind) == Damage::NoPermission && geteuid() == 0)
            QSKIP("running as root: every file can be read");
        damage(Target(target), Damage(kind));
        const QMap<QString, QByteArray> before = snapshot(m_folder);

        ScriptedMessageBoxes boxes;
        run(Target(target), Damage(kind), boxes);
        if (QTest::currentTestFailed())
            return;

        const QStringList shown = boxes.texts();
        // A message quotes at most a little of a damaged file: a box with
        // megabytes of text takes minutes to lay out.
        for (const QString& text : shown) {
            QVERIFY2(isJapanese(text), qPrintable(text.left(200)));
            QVERIFY2(text.size() <= 300, qPrintable(text.left(200)));
        }
        if (!expected.isEmpty())
            QVERIFY2(std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return t.startsWith(expected); }),
                     qPrintable(shown.join(QStringLiteral(" | ")).left(400)));
        if (!why.isEmpty()) {
            const QString name = QFileInfo(targetPath(Target(target))).fileName();
            QVERIFY2(std::any_of(shown.begin(), shown.end(),
                                 [&](const QString& t) {
                                     return t.startsWith(expected) && t.contains(why) && t.contains(name);
                                 }),
                     qPrintable(shown.join(QStringLiteral(" | ")).left(400)));
        }
        if (silent)
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral(" | ")).left(400)));
        QCOMPARE(snapshot(m_folder), before);
        QStringList briefly;
        for (const QString& text : shown)
            briefly.append(text.size() > 80 ? text.left(80) + QStringLiteral("…") : text);
        qInfo("%s", qPrintable(briefly.isEmpty() ? QStringLiteral("(no message)") : briefly.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TstDamagedFiles)
#include "tst_damagedfiles.moc"
