// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: its name, the text form, reading after a logon and
// writing from the dialog's values.
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "settings/IniFile.h"
#include "settings/IniFileName.h"
#include "settings/Settings.h"
#include "settings/SetupBoxes.h"
#include "support/TestState.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The widgets of a freshly opened dialog for the given settings.
TSetupBoxes valuesShowing(const TSettings& s)
{
    return BoxesShowing(s);
}

// One setting as text, so that a table can name the setting it expects.
QString settingText(const TSettings& s, const QString& name)
{
    const QHash<QString, QString> all = {
        {"MondaiKazu", QString::number(s.MondaiKazu)},
        {"GokakuLine", QString::number(s.GokakuLine)},
        {"KanziFontName", s.KanziFontName},
        {"CheckUnderLevel", s.CheckUnderLevel ? "true" : "false"},
        {"UnderLevelHindo", QString::number(s.UnderLevelHindo)},
        {"RandomMondai", s.RandomMondai ? "true" : "false"},
        {"WeakFirstMondai", s.WeakFirstMondai ? "true" : "false"},
        {"MondaiOrderStart", QString::number(s.MondaiOrderStart)},
        {"MondaiOrderNext", QString::number(s.MondaiOrderNext)},
        {"FullName", s.FullName},
        {"CheckSeisekiSave", s.CheckSeisekiSave ? "true" : "false"},
        {"DailyGoal", QString::number(s.DailyGoal)},
        {"MondaiPath", s.MondaiPath},
        {"BusyuPath", s.BusyuPath},
        {"BusyuName", s.BusyuName},
        {"BusyuItiPath", s.BusyuItiPath},
        {"BusyuItiName", s.BusyuItiName},
        {"UserPath", s.UserPath},
        {"LoadIniFile", s.LoadIniFile ? "true" : "false"},
    };
    // An unknown name would give an empty string, which equals the expected value of a row such as
    // "empty full name"; the assertion stops a misspelt name first.
    Q_ASSERT(all.contains(name));
    return all.value(name);
}

// Settings that differ from every default, to see what reading changes.
TSettings unusualSettings()
{
    // The numbers lie inside their ranges, so no clamping can account for a change. LoadIniFile is
    // on, so that ReadIni turning it off for a file it does not take can be seen.
    TSettings s;
    s.MondaiKazu = 33;
    s.GokakuLine = 44;
    s.KanziFontName = "IPAMincho";
    s.CheckUnderLevel = true;
    s.UnderLevelHindo = 5;
    s.RandomMondai = false;
    s.WeakFirstMondai = true;
    s.MondaiOrderStart = 55;
    s.MondaiOrderNext = 66;
    s.FullName = "前の人";
    s.CheckSeisekiSave = false;
    s.DailyGoal = 7;
    s.MondaiPath = "/m/";
    s.BusyuPath = "/b/";
    s.BusyuName = "b.dat";
    s.BusyuItiPath = "/i/";
    s.BusyuItiName = "i.dat";
    s.UserPath = "/u/";
    s.LoadIniFile = true;
    return s;
}

// LoadIniFile is not in the list: ReadIni changes it even when every other setting must stay, so
// the tests check it by itself.
const QStringList kAllSettings = {"MondaiKazu", "GokakuLine", "KanziFontName", "CheckUnderLevel",
                                  "UnderLevelHindo", "RandomMondai", "WeakFirstMondai", "MondaiOrderStart", "MondaiOrderNext",
                                  "FullName", "CheckSeisekiSave", "DailyGoal", "MondaiPath", "BusyuPath", "BusyuName",
                                  "BusyuItiPath", "BusyuItiName", "UserPath"};

// The end of [Option] and the section [Path] at the start values, as a new
// file holds them.
const QByteArray kStartPathLines = "\r\n"
                                   "[Path]\r\n"
                                   "MondaiPath=./mondai/\r\n"
                                   "BusyuPath=./busyu/\r\n"
                                   "BusyuName=busyu.dat\r\n"
                                   "BusyuItiPath=./busyu/\r\n"
                                   "BusyuItiName=iti.dat\r\n"
                                   "UserPath=./user/\r\n"
                                   "\r\n";

// The return type turns the encoder's result into bytes while e still lives; encode alone gives
// only a proxy that refers to the encoder.
QByteArray cp932(const char* utf8)
{
    QStringEncoder e("windows-31j");
    return e.encode(QString::fromUtf8(utf8));
}

} // namespace

// Each test starts with an empty program folder and 「taro」 logged on. LogonUserName chooses the
// file; writeFile or WriteIni puts it there, ReadIni brings it into the global Settings, and the
// test compares either the settings or the raw bytes. WriteIni takes its values from a TSetupBoxes
// and, for a setting such as BusyuName, from Settings, so a test that goes through the file
// changes or resets Settings between writing and reading; otherwise a value left in memory would
// pass for one that was read.
class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // How often KanziFontChanged came since init; a file that is not read must leave it at 0.
    int m_fontChanges = 0;

    // Worked out on every call, because tests change the logon name and the program folder midway;
    // a test that needs the earlier path keeps a copy.
    QString iniPath() const { return IniFilePath(LogonUserName); }
    // WriteOnly alone truncates, so the bytes given are the whole file. A failed QVERIFY leaves
    // only this helper, not the test that called it.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty bytes as an empty one, so tests that mean
    // "no file" ask QFile::exists instead.
    QByteArray fileBytes()
    {
        QFile f(iniPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private slots:
    void init()
    {
        ResetProgramState();
        QVERIFY(m_dir.isValid());
        // The temporary folder is shared by all tests, so its contents are removed and the folder
        // itself stays. Folders need their own way: some tests put one in the file's place or make
        // a user folder.
        for (const QString& e : QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFileInfo(m_dir.filePath(e)).isDir() ? QDir(m_dir.filePath(e)).removeRecursively()
                                                          : QFile::remove(m_dir.filePath(e)));
        SetProgramFolderForTesting(m_dir.path());
        // The name decides the file, so it is set before a test first asks for iniPath; without a
        // name there is no settings file at all.
        LogonUserName = "taro";
        m_fontChanges = 0;
        // Connected again for every test, after ResetProgramState. The test that expects exactly
        // one change holds only if no connection from an earlier test is still counting.
        connect(&AppEvents(), &TAppEvents::KanziFontChanged, this, [this] { ++m_fontChanges; });
    }

    // A name that can stand in a file name keeps the name earlier versions
    // gave its file; any other is escaped, so that it cannot meet another
    // name's file. The old name, which such a name shared, is kept for
    // finding its old file.
    void iniFilePath_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("oldFileName");
        QTest::newRow("plain") << "abc" << "abchotaru.ini" << "abchotaru.ini";
        QTest::newRow("japanese") << "山田" << "山田hotaru.ini" << "山田hotaru.ini";
        QTest::newRow("underscore and percent") << "a_b%" << "a_b%hotaru.ini" << "a_b%hotaru.ini";
        // Each unfit character becomes % and two hex digits, here 5C, 2F and 3A, and the ending
        // becomes hotaru%.ini. The old name put an underscore for each, which is how different
        // names came to meet.
        QTest::newRow("separators") << "a\\b/c:d" << "a%5Cb%2Fc%3Adhotaru%.ini" << "a_b_c_dhotaru.ini";
        QTest::newRow("wildcards") << "*?\"<>|" << "%2A%3F%22%3C%3E%7Chotaru%.ini" << "______hotaru.ini";
        // Built from pieces because a 0 character inside a literal would end the string there.
        QTest::newRow("controls") << QString("a") + QChar(0) + "b" + QChar(0x1F) + "c\t"
                                  << "a%00b%1Fc%09hotaru%.ini" << "a_b_c_hotaru.ini";
        // The dots may stay: with the separator escaped, the name can no longer lead out of the
        // folder.
        QTest::newRow("climbing") << "../x" << "..%2Fxhotaru%.ini" << ".._xhotaru.ini";
        // A % is escaped only when the name holds something else to escape; 「a_b%」 above keeps its
        // own. Were it left alone here too, 「%2F/」 and 「//」 would both become %2F%2F.
        QTest::newRow("percent beside an escape") << "%/" << "%25%2Fhotaru%.ini" << "%_hotaru.ini";
        QTest::newRow("space and dot kept") << "a b.c" << "a b.chotaru.ini" << "a b.chotaru.ini";
    }
    void iniFilePath()
    {
        QFETCH(QString, user);
        QFETCH(QString, fileName);
        QFETCH(QString, oldFileName);
        QCOMPARE(IniFilePath(user), ProgramFolder() + fileName);
        QCOMPARE(OldIniFileName(user), oldFileName);
    }

    // Names that earlier versions sent to one file each get their own now,
    // and no escaped name meets a name that needed no escape.
    void noTwoNamesShareAFile()
    {
        // Chosen to collide if anything can. 「a/b」 gives a%2Fbhotaru%.ini, while the plain name
        // 「a%2Fb」 gives a%2Fbhotaru.ini, so only the % in the ending keeps them apart.
        // 「a%2Fbhotaru%」 tries to copy that ending, but as a plain name it gets hotaru.ini added
        // after it.
        const QStringList names = {"a_b", "a/b", "a:b", "a\\b", "a*b", "a%2Fb", "a%2Fb%", "a%252Fb", "a%",
                                   "a%25", "a/b%", "a%2Fbhotaru%", "a_bhotaru", "a/", "a_", "a%2F",
                                   QString("a") + QChar(0x1F) + "b", "a%1Fb", "_", "/", "%2F", "%5F"};
        // From file to the first name that got it, so a failure can show both names.
        QHash<QString, QString> owner;
        for (const QString& name : names) {
            const QString file = IniFileName(name);
            QVERIFY2(!owner.contains(file), qPrintable(name + " / " + owner.value(file)));
            owner.insert(file, name);
            QVERIFY2(!file.contains(u'/') && !file.contains(u'\\'), qPrintable(file));
        }
    }

    // 「a_b」 and 「a/b」 were sent to one file: what one saved, the other
    // read after its logon (成績を保存する off, another user folder).
    void oneLearnersSettingsNeverReachAnother_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::newRow("a_b to a/b") << "a_b" << "a/b";
        QTest::newRow("a/b to a_b") << "a/b" << "a_b";
        QTest::newRow("a:b to a/b") << "a:b" << "a/b";
    }
    void oneLearnersSettingsNeverReachAnother()
    {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        LogonUserName = writer;
        TSetupBoxes v = valuesShowing(TSettings{});
        v.Checked(SettingDef(u"CheckSeisekiSave")) = false;
        v.Text(SettingDef(u"UserPath")) = "/elsewhere/";
        // Without this the file would not be read by anyone, and the checks on the reader would
        // prove nothing.
        v.Checked(SettingDef(u"LoadIniFile")) = true;
        WriteIni(v);

        LogonUserName = reader;
        ReadIni();
        // WriteIni leaves Settings alone, so they still hold the start values here; any of the
        // writer's three values would mean that the reader was given the writer's file.
        QCOMPARE(Settings.LoadIniFile, false);
        QCOMPARE(Settings.CheckSeisekiSave, true);
        QCOMPARE(Settings.UserPath, QString("./user/"));

        // The writer's own logon shows that the file was there to be read; otherwise the checks
        // above would also pass with nothing written.
        LogonUserName = writer;
        ReadIni();
        QCOMPARE(Settings.CheckSeisekiSave, false);
        QCOMPARE(Settings.UserPath, QString("/elsewhere/"));
    }

    // The file an earlier version kept under a shared name is moved to the
    // learner's own name, once, only when no one else who could have
    // written it is registered; otherwise it stays and is not read.
    void oldSharedFileIsTakenOnlyWhenItIsTheLearners_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("registered"); // besides the user
        QTest::addColumn<bool>("taken");
        QTest::newRow("no one else") << "a/b" << QStringList() << true;
        QTest::newRow("the plain name is registered") << "a/b" << QStringList{"a_b"} << false;
        QTest::newRow("another replaced name is registered") << "a/b" << QStringList{"a:b"} << false;
        // Both registered names turn into x_y_z under the old rule, as the learner's does, so
        // either could have written the file.
        QTest::newRow("a sibling and the plain name") << "x/y/z" << QStringList{"x/y_z", "x_y_z"} << false;
        // Alike, but their old names are x_y, xyz and x_y_, none of them the learner's x_y_z.
        QTest::newRow("unrelated names only") << "x/y/z" << QStringList{"x_y", "xyz", "x/y/"} << true;
        // Each underscore in 1_2_3_4_5 may stand for itself or for any replaced character. With
        // only the nine printable ones that is ten choices in four places, 10000 names to ask
        // about, so the file is left where it is although nobody else is registered.
        QTest::newRow("too many to look up") << "1/2/3/4/5" << QStringList() << false;
    }
    void oldSharedFileIsTakenOnlyWhenItIsTheLearners()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, registered);
        QFETCH(bool, taken);
        const QString oldPath = ProgramFolder() + OldIniFileName(user);
        const QByteArray old = "[IniFile]\r\nLoadIniFile=1\r\n\r\n[Option]\r\nMondaiKazu=33\r\n\r\n";
        {
            // The block closes the file before AdoptOldIniFile is to move it.
            QFile f(oldPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // The learner is registered too, as in real use, so a question about that very name would
        // be answered yes and make the file look shared.
        registered.append(user);
        QStringList asked;
        AdoptOldIniFile(user, [&](const QString& name) {
            asked.append(name);
            return registered.contains(name);
        });
        QVERIFY(!asked.contains(user));
        LogonUserName = user;
        ReadIni();
        // 33 can only come from the old file; 10 is the start value, which stays when no file is
        // read.
        QCOMPARE(Settings.MondaiKazu, taken ? 33 : 10);
        QCOMPARE(Settings.LoadIniFile, taken);
        QCOMPARE(QFile::exists(oldPath), !taken);
        if (taken) {
            // The file is moved, not written anew, so its bytes are the same, and no lock file
            // stays behind at the old path or the new one.
            QCOMPARE(fileBytes(), old);
            QVERIFY(!QFile::exists(oldPath + ".lock") && !QFile::exists(iniPath() + ".lock"));
        } else {
            QVERIFY(!QFile::exists(iniPath()));
        }

        // Once the learner's own file is there, the old name is never
        // looked at again.
        asked.clear();
        // Nobody counts as registered this time, so a file left in place before may be taken now;
        // only the rows already taken have something to prove, namely that no name is asked about.
        AdoptOldIniFile(user, [&](const QString& name) {
            asked.append(name);
            return false;
        });
        if (taken)
            QVERIFY(asked.isEmpty());
    }

    // A plain name keeps reading its file as it always did, whoever of the
    // names that shared it wrote it last; an old file that is a link is
    // never taken.
    void oldFileOfAPlainNameStaysAndALinkIsNeverTaken()
    {
        writeFile("[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nMondaiKazu=44\r\n");
        // For a plain name the old and the new file name are the same, so there is nothing to move
        // and the file must still be there to read.
        AdoptOldIniFile("taro", [](const QString&) { return false; });
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 44);

        const QString target = m_dir.filePath("elsewhere.ini");
        QVERIFY(QFile::copy(iniPath(), target));
        // The old name of 「ta/ro」 is ta_rohotaru.ini. No other name is registered in the call
        // below, so being a link is the only thing that keeps the file from being taken.
        QVERIFY(QFile::link(target, ProgramFolder() + OldIniFileName("ta/ro")));
        AdoptOldIniFile("ta/ro", [](const QString&) { return false; });
        QVERIFY(!QFile::exists(IniFilePath("ta/ro")));
        QVERIFY(QFileInfo(ProgramFolder() + OldIniFileName("ta/ro")).isSymLink());
    }

    // Where the program's folder cannot be written, 保存 keeps the file in
    // the user folder, beside the user file, under its lock there; a file
    // beside the program is still read until then.
    void readOnlyProgramFolderKeepsTheFileInTheUserFolder()
    {
        const QString users = m_dir.filePath("shared/users/");
        QVERIFY(QDir().mkpath(users));
        Settings.UserPath = users;
        // The file names the same user folder that Settings has. Without that line, ReadIni would
        // set UserPath to its default under the program folder.
        writeFile("[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nMondaiKazu=21\r\n[Path]\r\nUserPath=" + users.toUtf8()
                  + "\r\n");
        // Kept now, because once the program folder counts as read-only the same call gives the
        // path in the user folder.
        const QString besideProgram = iniPath();
        SetProgramFolderWritableForTesting(false);
        QCOMPARE(IniFolder(), users);
        QCOMPARE(IniFilePath("taro"), users + "tarohotaru.ini");
        // Reading and writing part here: a save would go to the user folder, but until one has
        // been made the only file is beside the program.
        QCOMPARE(IniFileToRead("taro"), besideProgram);
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 21);

        TSetupBoxes v = valuesShowing(Settings);
        v.Text(SettingDef(u"MondaiKazu")) = "22";
        WriteIni(v);
        QVERIFY(QFile::exists(users + "tarohotaru.ini"));
        QVERIFY(!QFile::exists(users + "tarohotaru.ini.lock"));
        QCOMPARE(IniFileToRead("taro"), users + "tarohotaru.ini");
        // Neither 21 nor 22, so the value below must come from a file and shows which one.
        Settings.MondaiKazu = 1;
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 22);
        QFile beside(besideProgram); // left as it was
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QVERIFY(beside.readAll().contains("MondaiKazu=21"));
        beside.close();

        // At a seat whose program folder can be written, the file beside the
        // program is the one read and written; the learner's file in the
        // user folder is read where there is none beside the program.
        SetProgramFolderWritableForTesting(true);
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 21);
        // With the file beside the program gone, the 22 saved in the user folder is found again,
        // although the program folder can be written.
        QVERIFY(QFile::remove(besideProgram));
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 22);
    }

    // A settings file that cannot be written says so as the settings file.
    void failedWriteNamesTheSettingsFile()
    {
        // The folder is never made, so the write must fail. It is declared writable so that the
        // file is still looked for there and not in the user folder.
        SetProgramFolderForTesting(m_dir.filePath("gone"));
        SetProgramFolderWritableForTesting(true);
        try {
            WriteIni(valuesShowing(TSettings{}));
            QFAIL("written into a folder that is not there");
        } catch (const AppError& e) {
            // The system's reason stands between the opening bracket and the path, and differs by
            // platform, so only both ends are compared.
            QVERIFY2(e.message().startsWith("設定ファイルに書き込めません（"), qPrintable(e.message()));
            QVERIFY(e.message().endsWith(": " + iniPath()));
        }
    }

    // The lines of the file as the program wrote it before 苦手を優先 and
    // 1日の目標 came: the new keys follow them in [Option], and every line
    // keeps its place.
    void newFileHoldsItsLinesInOrderInCp932()
    {
        WriteIni(valuesShowing(TSettings{}));
        const QByteArray expected = QByteArray("[IniFile]\r\n"
                                               "LoadIniFile=0\r\n"
                                               "\r\n"
                                               "[Option]\r\n"
                                               "MondaiKazu=10\r\n"
                                               "GokakuLine=70\r\n"
                                               "KanziFontName=\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9\r\n"
                                               "CheckUnderLevel=0\r\n"
                                               "UnderLevelHindo=1\r\n"
                                               "NoRandomMondai=0\r\n"
                                               "MondaiOrderStart=1\r\n"
                                               "FullName=\r\n"
                                               "CheckSeisekiSave=1\r\n"
                                               "WeakFirstMondai=0\r\n"
                                               "DailyGoal=2\r\n")
            + kStartPathLines;
        QCOMPARE(fileBytes(), expected);
        // Three lines for [IniFile] with its blank line, twelve for [Option], and nine from
        // kStartPathLines, which begins and ends with a blank line.
        QCOMPARE(fileBytes().count("\r\n"), 24);
    }

    // A file the program wrote before 苦手を優先 and 1日の目標 came reads
    // with the one off and the other at 2, and a save adds the keys after
    // the lines the file had, which stay as they were.
    void olderFileReadsAndKeepsItsLines()
    {
        const QByteArray older = QByteArray("[IniFile]\r\n"
                                            "LoadIniFile=1\r\n"
                                            "\r\n"
                                            "[Option]\r\n"
                                            "MondaiKazu=20\r\n"
                                            "GokakuLine=80\r\n"
                                            "KanziFontName=IPAGothic\r\n"
                                            "CheckUnderLevel=1\r\n"
                                            "UnderLevelHindo=3\r\n"
                                            "NoRandomMondai=0\r\n"
                                            "MondaiOrderStart=1\r\n"
                                            "FullName=\r\n"
                                            "CheckSeisekiSave=0\r\n");
        writeFile(older + kStartPathLines);
        // Both are set away from what is expected, so that a missing key is seen to give its
        // default and not to leave the earlier value.
        Settings.WeakFirstMondai = true;
        Settings.DailyGoal = 9;
        ReadIni();
        QCOMPARE(Settings.WeakFirstMondai, false);
        QCOMPARE(Settings.DailyGoal, 2);
        QCOMPARE(Settings.MondaiKazu, 20);
        QCOMPARE(Settings.CheckSeisekiSave, false);

        TSetupBoxes v = valuesShowing(Settings);
        v.Checked(SettingDef(u"WeakFirstMondai")) = true;
        v.Text(SettingDef(u"DailyGoal")) = "3";
        WriteIni(v);
        // The older text ends right after CheckSeisekiSave, and kStartPathLines begins with the
        // blank line that closes [Option], so the new keys must stand between the two.
        QCOMPARE(fileBytes(), older + "WeakFirstMondai=1\r\nDailyGoal=3\r\n" + kStartPathLines);
        Settings.WeakFirstMondai = false;
        ReadIni();
        QCOMPARE(Settings.WeakFirstMondai, true);
        QCOMPARE(Settings.DailyGoal, 3);
    }

    void writeIniTakesTheBoxesAndChangesNoSetting()
    {
        TSetupBoxes v = valuesShowing(TSettings{});
        // The blanks around the number are dropped: the file gets MondaiKazu=25.
        v.Text(SettingDef(u"MondaiKazu")) = " 25 ";
        v.Text(SettingDef(u"MondaiOrderStart")) = "1500";
        // The box means the reverse of the setting it is named after: checked, it is written as
        // NoRandomMondai=1 and read back as RandomMondai false.
        v.Checked(SettingDef(u"RandomMondai")) = true;
        v.Text(SettingDef(u"FullName")) = "山田 太郎";
        v.Checked(SettingDef(u"LoadIniFile")) = true;
        // The boxes were made from the start values, so other.dat can reach the file only from
        // Settings. This is how a folder or file name set by hand outlives a save.
        Settings.BusyuName = "other.dat";
        const TSettings before = Settings;
        WriteIni(v);
        for (const QString& name : kAllSettings)
            QCOMPARE(settingText(Settings, name), settingText(before, name));
        const QByteArray bytes = fileBytes();
        QVERIFY(bytes.contains("\r\nMondaiKazu=25\r\n"));
        QVERIFY(bytes.contains("\r\nMondaiOrderStart=1500\r\n"));
        QVERIFY(bytes.contains("\r\nNoRandomMondai=1\r\n"));
        QVERIFY(bytes.contains("\r\nBusyuName=other.dat\r\n"));
        QVERIFY(bytes.contains("[IniFile]\r\nLoadIniFile=1\r\n"));
        QVERIFY(bytes.contains("\r\nFullName=" + cp932("山田 太郎") + "\r\n"));

        // What was saved comes back at the next logon.
        Settings = TSettings{};
        ReadIni();
        QCOMPARE(Settings.MondaiKazu, 25);
        QCOMPARE(Settings.MondaiOrderStart, 1500);
        QCOMPARE(Settings.RandomMondai, false);
        QCOMPARE(Settings.FullName, QString("山田 太郎"));
        QCOMPARE(Settings.BusyuName, QString("other.dat"));
    }

    // Each row spoils one box and expects the message with that box's name and range. An empty box
    // and a fraction are refused just as letters are, not rounded or taken as a default.
    void writeIniRefusesBadNumbersBeforeWriting_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "MondaiKazu" << "abc"
                                 << "出題問題数には 1 から 100 までの整数を入力してください";
        QTest::newRow("empty") << "GokakuLine" << ""
                               << "合格ラインには 0 から 100 までの整数を入力してください";
        QTest::newRow("above") << "UnderLevelHindo" << "11"
                               << "下級の出題頻度には 1 から 10 までの整数を入力してください";
        QTest::newRow("below") << "MondaiOrderStart" << "0"
                               << "「ランダムに出題しない」の「番目から」には 1 から 2200 までの整数を入力してください";
        QTest::newRow("fraction") << "MondaiKazu" << "1.5"
                                  << "出題問題数には 1 から 100 までの整数を入力してください";
    }
    void writeIniRefusesBadNumbersBeforeWriting()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const TSettingDef* def = FindSettingDef(box);
        QVERIFY(def);
        TSetupBoxes v = valuesShowing(TSettings{});
        v.Text(*def) = text;
        // Compared by address: both must be the same row of the table.
        QCOMPARE(FirstRefusedBox(v), def);
        try {
            WriteIni(v);
            QFAIL("a bad number was written");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), message);
        }
        // The refusal has to come before the file is made, so a bad number leaves nothing half
        // written.
        QVERIFY(!QFile::exists(iniPath()));
    }

    // Boxes take the same hex forms as the file: $10 is 16, and 0x64 is 6 × 16 + 4 = 100, just at
    // the upper end of 合格ライン. A plus sign is allowed.
    void numberBoxesTakeTheStrictConversion()
    {
        TSetupBoxes v = valuesShowing(TSettings{});
        v.Text(SettingDef(u"MondaiKazu")) = "$10";
        v.Text(SettingDef(u"GokakuLine")) = "0x64";
        v.Text(SettingDef(u"UnderLevelHindo")) = "+3";
        QCOMPARE(FirstRefusedBox(v), nullptr);
        QCOMPARE(BoxNumber(v, SettingDef(u"MondaiKazu")), std::optional<int>(16));
        QCOMPARE(BoxNumber(v, SettingDef(u"GokakuLine")), std::optional<int>(100));
        QCOMPARE(BoxNumber(v, SettingDef(u"UnderLevelHindo")), std::optional<int>(3));
    }

    void rewriteKeepsOtherSectionsAndKeysInOrder()
    {
        // The section and key names are in other cases than the program's own, and foreign lines
        // stand around them. A rewrite keeps the foreign sections and keys in place, but drops
        // comments and whatever comes before the first section.
        writeFile("; my notes\r\n"
                  "stray=before any section\r\n"
                  "[Extra]\r\n"
                  "Colour=blue\r\n"
                  "\r\n"
                  "[option]\r\n"
                  "Mine=1\r\n"
                  "mondaikazu=5\r\n"
                  "[IniFile]\r\n"
                  "LoadIniFile=0\r\n"
                  "[Tail]\r\n"
                  "Z=9\r\n");
        TSetupBoxes v = valuesShowing(TSettings{});
        v.Text(SettingDef(u"MondaiKazu")) = "20";
        WriteIni(v);
        // Latin-1 gives one character per byte, so the lines can be compared with CP932 bytes
        // treated the same way, without decoding them.
        const QStringList lines = QString::fromLatin1(fileBytes()).split("\r\n");
        const QStringList head = lines.mid(0, 9);
        // The value changes where the key stood, under the file's own spelling; keys the section
        // lacked follow after it in the table's order.
        QCOMPARE(head, QStringList({"[Extra]", "Colour=blue", "", "[option]", "Mine=1", "mondaikazu=20",
                                    "GokakuLine=70", "KanziFontName=" + QString::fromLatin1(cp932("ＭＳ 明朝")),
                                    "CheckUnderLevel=0"}));
        const int iniFile = lines.indexOf("[IniFile]");
        const int tail = lines.indexOf("[Tail]");
        const int path = lines.indexOf("[Path]");
        // [Path] was not in the file, so it is added after the last section there.
        QVERIFY(iniFile > 0 && tail > iniFile && path > tail);
        QCOMPARE(lines.mid(tail, 3), QStringList({"[Tail]", "Z=9", ""}));
        QVERIFY(!fileBytes().contains("my notes"));
        QVERIFY(!fileBytes().contains("stray"));
        // Both spellings are counted, so a second key added under the program's own spelling would
        // show.
        QCOMPARE(lines.count("mondaikazu=20") + lines.count("MondaiKazu=20"), 1);
    }

    void encodingOnRewrite_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("codec");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") << "UTF-8";
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE") << "UTF-16LE";
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF") << "UTF-16BE";
    }
    void encodingOnRewrite()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QString, codec);
        QStringEncoder enc(codec.toLatin1().constData());
        // The encoder adds no mark by itself, so the mark is put in front by hand; it is what
        // tells the reader the encoding. The file holds no key of the program, so all of them must
        // be added in that same encoding.
        writeFile(mark + QByteArray(enc.encode(QStringLiteral("[Other]\r\nName=花子\r\n"))));
        TSetupBoxes v = valuesShowing(TSettings{});
        v.Text(SettingDef(u"FullName")) = "鈴木";
        v.Checked(SettingDef(u"LoadIniFile")) = true;
        WriteIni(v);
        const QByteArray bytes = fileBytes();
        QVERIFY(bytes.startsWith(mark));
        QStringDecoder dec(codec.toLatin1().constData());
        const QString text = dec.decode(bytes.mid(mark.size()));
        // The foreign section stays first, and the blank line that closes a section is put in
        // before the added [IniFile].
        QVERIFY(text.startsWith("[Other]\r\nName=花子\r\n\r\n[IniFile]\r\n"));
        QVERIFY(text.contains("\r\nFullName=鈴木\r\n"));
        ReadIni();
        QCOMPARE(Settings.FullName, QString("鈴木"));
        QCOMPARE(Settings.KanziFontName, QString("ＭＳ 明朝"));
    }

    void valueOutsideCp932MakesTheFileUtf8()
    {
        TSetupBoxes v = valuesShowing(TSettings{});
        // CP932 has no code for ☺, so the whole file changes to UTF-8 with a mark, and the
        // Japanese font name must then be in UTF-8 as well.
        v.Text(SettingDef(u"FullName")) = QString::fromUtf8("𠮷野 ☺");
        v.Checked(SettingDef(u"LoadIniFile")) = true;
        WriteIni(v);
        const QByteArray bytes = fileBytes();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[IniFile]\r\n"));
        QVERIFY(bytes.contains("\r\nKanziFontName=ＭＳ 明朝\r\n"));
        ReadIni();
        QCOMPARE(Settings.FullName, QString::fromUtf8("𠮷野 ☺"));
        QCOMPARE(Settings.KanziFontName, QString("ＭＳ 明朝"));

        // Saved again with a name that fits: the file stays UTF-8.
        v.Text(SettingDef(u"FullName")) = "野";
        WriteIni(v);
        // Going by the text alone, 「野」 would fit CP932 again; the encoding the file already has
        // decides.
        QVERIFY(fileBytes().startsWith("\xEF\xBB\xBF[IniFile]\r\n"));
    }

    void lineBreakInAValueCannotAddKeys()
    {
        TSetupBoxes v = valuesShowing(TSettings{});
        // Written as it stands, this name would open a second [IniFile] section with LoadIniFile
        // on.
        v.Text(SettingDef(u"FullName")) = "x\r\n[IniFile]\r\nLoadIniFile=1";
        WriteIni(v);
        // Whole lines are counted, so the words may remain inside the value's own line.
        QCOMPARE(QString::fromLatin1(fileBytes()).split("\r\n").count("[IniFile]"), 1);
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, false);
    }

    void unreadableFileIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("directory in its place") << true << QByteArray();
        // In both files LoadIniFile=1 stands before the bytes that cannot be decoded, so a reader
        // that took the good part and stopped there would be found out.
        QTest::newRow("bad shift_jis") << false << QByteArray("[IniFile]\r\nLoadIniFile=1\r\nA=\x85\x40\xFD\r\n");
        // C3 opens a two-byte character, and 28 cannot be its second byte.
        QTest::newRow("bad utf-8") << false << QByteArray("\xEF\xBB\xBF[IniFile]\r\nLoadIniFile=1\r\n\xC3\x28\r\n");
    }
    void unreadableFileIsNeverOverwritten()
    {
        QFETCH(bool, directory);
        QFETCH(QByteArray, bytes);
        if (directory)
            QVERIFY(QDir().mkdir(iniPath()));
        else
            writeFile(bytes);

        // Reading treats it as a missing file: nothing changes.
        Settings = unusualSettings();
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, false);
        // 33 comes from unusualSettings; a file that was read without the key would have given the
        // default, 10.
        QCOMPARE(Settings.MondaiKazu, 33);

        TSetupBoxes v = valuesShowing(TSettings{});
        // The save must fail too: rewriting a file that could not be read would lose the lines
        // nobody saw. The bytes, or the folder, are compared below to show that nothing was
        // touched.
        try {
            WriteIni(v);
            QFAIL("an unreadable file was overwritten");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains("設定ファイルを読み込めない"), qPrintable(e.message()));
            QVERIFY(e.message().contains(iniPath()));
        }
        if (directory)
            QVERIFY(QFileInfo(iniPath()).isDir());
        else
            QCOMPARE(fileBytes(), bytes);
    }

    // A settings file that is a link (planted in a shared folder, or made
    // by hand) is neither read nor written through: the file it points to
    // keeps every line.
    void linkIsNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to another file") << false;
        QTest::newRow("dangling link") << true;
    }
    void linkIsNeverWrittenThrough()
    {
        QFETCH(bool, dangling);
        const QString other = m_dir.filePath(QStringLiteral("other.txt"));
        // Reading through the link would leave LoadIniFile on, and writing through it would drop
        // the comment at the end, so either would show.
        const QByteArray otherBytes("[IniFile]\r\nLoadIniFile=1\r\n[Mine]\r\nKeep=me\r\n; and this\r\n");
        if (!dangling) {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(otherBytes);
        }
        QVERIFY(QFile::link(other, iniPath()));

        Settings = unusualSettings();
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, false);
        QCOMPARE(Settings.MondaiKazu, 33);
        QVERIFY_THROWS_EXCEPTION(AppError, WriteIni(valuesShowing(TSettings{})));
        QVERIFY(QFileInfo(iniPath()).isSymLink());
        QFile f(other);
        // With a dangling link the target must still be missing: writing through the link would
        // have created it.
        QCOMPARE(f.exists(), !dangling);
        if (!dangling) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), otherBytes);
        }
        // init does not see a dangling link, since QDir lists one only when QDir::System is asked
        // for, so the test removes it itself; left there, it would stand in the way of the next
        // test.
        QVERIFY(QFile::remove(iniPath()));
    }

    // Without a logon name there is no file to write, so WriteIni throws, and not even a lock file
    // may be left in the folder. ReadIni does not throw; it only turns LoadIniFile off.
    void guestHasNoSettingsFile()
    {
        LogonUserName.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, WriteIni(valuesShowing(TSettings{})));
        QVERIFY(QDir(m_dir.path()).isEmpty());
        Settings.LoadIniFile = true;
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, false);
    }

    // Files that are not read: only LoadIniFile changes.
    void readIniNotRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes mean that the test writes no file at all.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("zero") << QByteArray("[IniFile]\r\nLoadIniFile=0\r\n[Option]\r\nMondaiKazu=5\r\n");
        // Only a number other than 0 turns a switch on. True is no number, so the default holds,
        // which for LoadIniFile is off.
        QTest::newRow("True") << QByteArray("[IniFile]\r\nLoadIniFile=True\r\n[Option]\r\nMondaiKazu=5\r\n");
        QTest::newRow("empty") << QByteArray("[IniFile]\r\nLoadIniFile=\r\n");
        // The key counts only inside [IniFile]; under another section, or before the first one as
        // in the next row, it is passed by.
        QTest::newRow("no section") << QByteArray("[Option]\r\nLoadIniFile=1\r\nMondaiKazu=5\r\n");
        QTest::newRow("before any section") << QByteArray("LoadIniFile=1\r\n[Option]\r\nMondaiKazu=5\r\n");
        QTest::newRow("commented out") << QByteArray("[IniFile]\r\n;LoadIniFile=1\r\n");
    }
    void readIniNotRead()
    {
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            writeFile(bytes);
        Settings = unusualSettings();
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, false);
        const TSettings expected = unusualSettings();
        // Neither the 5 in some of the files nor any default may reach Settings.
        for (const QString& name : kAllSettings)
            QCOMPARE(settingText(Settings, name), settingText(expected, name));
        QCOMPARE(m_fontChanges, 0);
    }

    void readIniDefaultsWhenOnlyLoadIniFileIsSet()
    {
        writeFile("[IniFile]\r\nLoadIniFile=1\r\n");
        Settings = unusualSettings();
        ReadIni();
        const QString folder = ProgramFolder();
        QVERIFY(folder.startsWith(m_dir.path()));
        // Every key but one is missing, so the defaults replace the unusual values, with the
        // folders now written out from the program folder. MondaiOrderNext keeps its 66 because it
        // is not kept in the file.
        const QList<QPair<QString, QString>> expected = {
            {"LoadIniFile", "true"},     {"MondaiKazu", "10"},
            {"GokakuLine", "70"},        {"KanziFontName", "ＭＳ 明朝"},
            {"CheckUnderLevel", "false"}, {"UnderLevelHindo", "1"},
            {"RandomMondai", "true"},    {"WeakFirstMondai", "false"},
            {"MondaiOrderStart", "1"},
            {"MondaiOrderNext", "66"},   {"FullName", ""},
            {"CheckSeisekiSave", "true"}, {"DailyGoal", "2"}, {"MondaiPath", folder + "mondai/"},
            {"BusyuPath", folder + "busyu/"}, {"BusyuName", "busyu.dat"},
            {"BusyuItiPath", folder + "busyu/"}, {"BusyuItiName", "iti.dat"},
            {"UserPath", folder + "user/"},
        };
        for (const auto& [name, value] : expected)
            QCOMPARE(settingText(Settings, name), value);
        // The font went from IPAMincho to the default, and those who show it are told once.
        QCOMPARE(m_fontChanges, 1);
    }

    // One key in a file that is read, and the setting it gives.
    void readIniValue_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << "[Option]\nMondaiKazu=25" << "MondaiKazu" << "25";
        QTest::newRow("letters give the default") << "[Option]\nMondaiKazu=abc" << "MondaiKazu" << "10";
        QTest::newRow("empty number gives the default") << "[Option]\nGokakuLine=" << "GokakuLine" << "70";
        // Hex as in the boxes: $1A is 16 + 10 = 26.
        QTest::newRow("dollar hex") << "[Option]\nMondaiKazu=$1A" << "MondaiKazu" << "26";
        QTest::newRow("0x hex") << "[Option]\nGokakuLine=0x32" << "GokakuLine" << "50";
        QTest::newRow("number with blanks around") << "[Option]\n  MondaiKazu =  7 " << "MondaiKazu" << "7";
        // A number outside its range is brought to the nearer end, not replaced by the default:
        // 500 becomes 100, and 0 in the next row becomes 1.
        QTest::newRow("kazu above") << "[Option]\nMondaiKazu=500" << "MondaiKazu" << "100";
        QTest::newRow("kazu below") << "[Option]\nMondaiKazu=0" << "MondaiKazu" << "1";
        QTest::newRow("gokaku below") << "[Option]\nGokakuLine=-5" << "GokakuLine" << "0";
        QTest::newRow("gokaku above") << "[Option]\nGokakuLine=101" << "GokakuLine" << "100";
        QTest::newRow("hindo above") << "[Option]\nUnderLevelHindo=$FF" << "UnderLevelHindo" << "10";
        QTest::newRow("hindo below") << "[Option]\nUnderLevelHindo=-1" << "UnderLevelHindo" << "1";
        QTest::newRow("order above") << "[Option]\nMondaiOrderStart=9999" << "MondaiOrderStart" << "2200";
        QTest::newRow("order 1000+") << "[Option]\nMondaiOrderStart=1234" << "MondaiOrderStart" << "1234";
        // Too large for an int, so it counts as no number and gives the default 1, where 9999
        // above is still a number and is brought down to 2200.
        QTest::newRow("order huge") << "[Option]\nMondaiOrderStart=99999999999" << "MondaiOrderStart" << "1";
        QTest::newRow("NoRandom 1") << "[Option]\nNoRandomMondai=1" << "RandomMondai" << "false";
        QTest::newRow("NoRandom 0") << "[Option]\nNoRandomMondai=0" << "RandomMondai" << "true";
        QTest::newRow("bool any non-zero") << "[Option]\nCheckUnderLevel=-3" << "CheckUnderLevel" << "true";
        // Read with the next True row: the same text gives true here and false for
        // WeakFirstMondai, so it is the default that answers and not the word.
        QTest::newRow("bool True is default") << "[Option]\nCheckSeisekiSave=True" << "CheckSeisekiSave"
                                              << "true";
        QTest::newRow("bool 0") << "[Option]\nCheckSeisekiSave=0" << "CheckSeisekiSave" << "false";
        QTest::newRow("weak first 1") << "[Option]\nWeakFirstMondai=1" << "WeakFirstMondai" << "true";
        QTest::newRow("weak first True is default") << "[Option]\nWeakFirstMondai=True" << "WeakFirstMondai"
                                                    << "false";
        QTest::newRow("weak first in another section") << "[Path]\nWeakFirstMondai=1" << "WeakFirstMondai"
                                                       << "false";
        QTest::newRow("goal") << "[Option]\nDailyGoal=5" << "DailyGoal" << "5";
        QTest::newRow("goal 0 is the least") << "[Option]\nDailyGoal=0" << "DailyGoal" << "1";
        QTest::newRow("goal above") << "[Option]\nDailyGoal=50" << "DailyGoal" << "20";
        QTest::newRow("goal letters give the default") << "[Option]\nDailyGoal=two" << "DailyGoal" << "2";
        QTest::newRow("unknown key passed by") << "[Option]\nSomethingLater=1\nMondaiKazu=12" << "MondaiKazu"
                                               << "12";
        QTest::newRow("empty full name") << "[Option]\nFullName=" << "FullName" << "";
        // Blanks at the ends go; the wide space between the names stays.
        QTest::newRow("full name trimmed") << "[Option]\nFullName=  山田　花子 " << "FullName" << "山田　花子";
        // Only the first = parts the key from the value.
        QTest::newRow("value with =") << "[Option]\nFullName=a=b" << "FullName" << "a=b";
        // An empty text is a value and is kept, unlike an empty number, which gives the default.
        QTest::newRow("empty folder stays empty") << "[Path]\nMondaiPath=" << "MondaiPath" << "";
        QTest::newRow("folder") << "[Path]\nUserPath=/data/u/" << "UserPath" << "/data/u/";
        QTest::newRow("file name") << "[Path]\nBusyuItiName=pos.dat" << "BusyuItiName" << "pos.dat";
        QTest::newRow("names any case") << "[OPTION]\nmondaikazu=42" << "MondaiKazu" << "42";
        QTest::newRow("font") << "[Option]\nKanziFontName=IPAGothic" << "KanziFontName" << "IPAGothic";
        // The exception among the texts: an empty font name changes nothing, so the font set
        // before the reading stays.
        QTest::newRow("empty font keeps the old") << "[Option]\nKanziFontName=" << "KanziFontName"
                                                  << "Old Font";
        // The first of two equal keys wins.
        QTest::newRow("first of two keys") << "[Option]\nMondaiKazu=3\nMondaiKazu=4" << "MondaiKazu" << "3";
        // Sections of the same name are searched as one, so a key in the second part is still
        // found.
        QTest::newRow("section split in two") << "[Option]\nA=1\n[Path]\n[Option]\nMondaiKazu=8" << "MondaiKazu"
                                              << "8";
        // The line without = is passed over and does not end the section.
        QTest::newRow("line without =") << "[Option]\nMondaiKazu\nGokakuLine=60" << "GokakuLine" << "60";
        QTest::newRow("key in another section") << "[Path]\nMondaiKazu=50" << "MondaiKazu" << "10";
    }
    void readIniValue()
    {
        QFETCH(QString, lines);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        // The section and key that let the file be read are in odd cases here, so every row also
        // tries that case does not matter. The rows use bare line feeds for short, made into CR LF
        // here.
        writeFile(cp932(("[iniFile]\r\nloadinifile=1\r\n" + lines.replace("\n", "\r\n") + "\r\n").toUtf8()));
        Settings.KanziFontName = "Old Font";
        ReadIni();
        QCOMPARE(Settings.LoadIniFile, true);
        QCOMPARE(settingText(Settings, setting), expected);
    }

    void readIniWithMarks_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("codec");
        // Without a mark the bytes are taken as Shift_JIS, the one row where the encoding is not
        // announced.
        QTest::newRow("shift_jis") << QByteArray() << "windows-31j";
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") << "UTF-8";
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE") << "UTF-16LE";
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF") << "UTF-16BE";
    }
    void readIniWithMarks()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QString, codec);
        QStringEncoder enc(codec.toLatin1().constData());
        writeFile(mark + QByteArray(enc.encode(
                             QStringLiteral("[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nFullName=山田 花子\r\n"
                                            "KanziFontName=ＭＳ ゴシック\r\n"))));
        ReadIni();
        QCOMPARE(Settings.FullName, QString("山田 花子"));
        QCOMPARE(Settings.KanziFontName, QString("ＭＳ ゴシック"));
    }

    // Names match in any case, but the spelling already there stays: writing K under 「a」 changes k
    // under [A]. An unknown section, here C, goes to the end, and ToText closes each section with
    // a blank line.
    void textFormRoundTrip()
    {
        TMemIniFile ini = TMemIniFile::FromText("[A]\r\nk=v\r\n[B]\r\n");
        ini.WriteString("b", "x", "1");
        ini.WriteString("C", "y", "");
        ini.WriteString("a", "K", "w");
        QCOMPARE(ini.ToText(), QString("[A]\r\nk=w\r\n\r\n[B]\r\nx=1\r\n\r\n[C]\r\ny=\r\n\r\n"));
        // A key with an empty value is present and gives an empty text; a missing key, or a
        // missing section, gives nothing at all. The reader needs the difference to choose between
        // an empty value and the default.
        QCOMPARE(ini.Value("c", "Y"), std::optional<QString>(""));
        QCOMPARE(ini.Value("C", "z"), std::nullopt);
        QCOMPARE(ini.Value("D", "y"), std::nullopt);
    }

    // Going back to the start values passes over the font and leaves the logon alone; it changes
    // memory only, so the folder must still be empty at the end.
    void setDefaultOptionKeepsTheFont()
    {
        Settings = unusualSettings();
        LogonPassword = "pw";
        SetDefaultOption();
        const TSettings start;
        for (const QString& name : kAllSettings) {
            if (name != "KanziFontName")
                QCOMPARE(settingText(Settings, name), settingText(start, name));
        }
        QCOMPARE(Settings.KanziFontName, QString("IPAMincho"));
        QCOMPARE(Settings.FullName, QString());
        QCOMPARE(Settings.LoadIniFile, false);
        QCOMPARE(LogonUserName, QString("taro"));
        QCOMPARE(LogonPassword, QString("pw"));
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }
};

// No GUI application is made, so nothing under test here may create a widget; the dialog's side is
// stood for by TSetupBoxes values.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
