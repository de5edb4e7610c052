// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "common/TextFile.h"
#include "common/AppState.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/InstallKeys.h"
#include "users/SeisekiRecord.h"
#include "users/UnitCode.h"
#include "users/UserNames.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the user side of the program against real files in a temporary folder: the scrambler for
// text and file names, the keys and folders an installation file names, the server section,
// passwords, and the records kept in user files. Each slot either compares a pure function with
// worked values or writes a fixture, runs an operation and reads the bytes back with helpers that
// bypass the user-file functions. Program state is global, so init() resets it and gives a fresh
// user folder before each data row, and cleanup() undoes the current folder and the installed user
// path. The metatype declared here lets a TextEncoding travel through a test table.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Written out here instead of asked from ContentKey() and NameKey(), so a change of the program's
// defaults, which would leave existing user files unreadable, makes the tests fail.
const QString kDefaultContentKey = QStringLiteral("morilatvepo");
const QString kDefaultNameKey = QStringLiteral("gaptelromi");

// A file that cannot be opened gives an empty array, just like an empty file. Tests that must tell
// the two apart ask QFileInfo::exists.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the whole run, since a test on a
    // half-written fixture would prove nothing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

// The plain lines a user file holds, read the way an outsider would: first
// line of the file, unscrambled with the default content key.
QStringList plainLines(const QString& path)
{
    // DecodeFileBytes deals with the encoding and its mark first; what is left are hexadecimal
    // digits. Only the first line carries data, so later lines are ignored here.
    const QStringList fileLines = SplitLines(DecodeFileBytes(readBytes(path)));
    if (fileLines.isEmpty())
        return {};
    // The key is fixed, so this helper suits only files written while no other ContentKey is
    // installed. Digits that are no hexadecimal make DecodeText throw.
    return SplitLines(DecodeText(fileLines.first(), kDefaultContentKey));
}

// Builds a user file without the program's own writer. The tail is added after scrambling, so it
// stands in the file as plain text: a line break, a stray digit or further lines. Left out, the
// file ends without a line break.
QByteArray userFileBytes(const QStringList& lines, TextEncoding enc, const QString& tail = QString())
{
    return EncodeFileText(EncodeText(JoinLines(lines), kDefaultContentKey) + tail, enc);
}

} // namespace

// QtTest runs each private slot as a test and pairs it with the slot of the same name plus _data,
// which fills its table. One object serves all tests, so m_dir lives for the whole run and files
// left directly in it are seen by later tests.
class TstUnitCode : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends in a slash, because UserFilePath joins the folder and the file name without adding one.
    QString m_userDir;
    // Taken when the object is made, before a test can change the current directory, so cleanup()
    // has a folder to go back to.
    const QString m_startFolder = QDir::currentPath();

    // Worked out anew at each call, so it follows the user folder and the name key in force at
    // that moment.
    QString userPath(const QString& name) const { return UserFilePath(name); }

    // A fresh folder made the current directory, with its trailing separator;
    // cleanup() goes back.
    QString workingFolder()
    {
        const QString work = m_dir.filePath(QStringLiteral("work%1/").arg(QRandomGenerator::global()->generate()));
        // QVERIFY cannot stand here: it leaves the function with a bare return, and this one must
        // return a string.
        if (!QDir().mkpath(work) || !QDir::setCurrent(work))
            qFatal("cannot enter %s", qPrintable(work));
        return work;
    }

private slots:
    // Runs before each data row, not just once for each test, so rows cannot see each other's user
    // files.
    void init()
    {
        ResetProgramState();
        m_userDir = m_dir.filePath(QStringLiteral("user%1/").arg(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(m_userDir));
        // Set after the reset, so the fresh folder stands whatever the reset does to the settings.
        Settings.UserPath = m_userDir;
        SetProgramFolderForTesting(m_dir.path());
        // The installation file lies in m_dir, which all tests share, so one left by an earlier
        // row must go. QFile::remove does not take away a directory; tests that put a directory
        // under this name remove it themselves.
        QFile::remove(m_dir.filePath(QLatin1String(InstallSettingsFileName)));
    }
    void cleanup()
    {
        QDir::setCurrent(m_startFolder);
        // The shared folder an installation names outlives a return to the default settings, so
        // without this line it would carry over into the next test.
        SetInstalledUserPath(QString());
    }

    // ---- scrambler ----

    void encodeText_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("empty") << QString() << "a" << QString();
        // Each character's low 8 bits are combined with those of the key character by exclusive or
        // and written as two capital digits: CA with 61 ("a") gives AB.
        QTest::newRow("171 is AB, capitals") << QString(QChar(0xCA)) << "a" << "AB";
        QTest::newRow("5 has a leading zero") << "d" << "a" << "05";
        QTest::newRow("same as key gives 00") << "m" << "m" << "00";
        // Only the low byte 0A of 4E0A is used, and 0A with 61 gives 6B, the same as for a real
        // line feed below. The loss is part of the format.
        QTest::newRow("U+4E0A like a line feed") << QString(QChar(0x4E0A)) << "a" << "6B";
        QTest::newRow("line feed") << "\n" << "a" << "6B";
        QTest::newRow("key char above U+00FF uses low 8 bits") << "a" << QString(QChar(0x4E61)) << "00";
        // The pairs are a with a, a with b, then the same again: 61 with 61 gives 00 and 61 with
        // 62 gives 03.
        QTest::newRow("key repeats from its first character") << "aaaa" << "ab" << "00030003";
        // The line break takes up key characters like other text: 0D with "b" gives 6F, 0A with
        // "c" gives 69, and the fourth character is back at "a", so 62 with 61 gives 03.
        // Restarting the key at a new line would break the format.
        QTest::newRow("second line continues the key") << "a\r\nb" << "abc"
                                                       << "006F6903";
        QTest::newRow("longer key used only as far as the text")
            << "ab" << "abcdef" << "0000";
    }
    void encodeText()
    {
        QFETCH(QString, plain);
        QFETCH(QString, key);
        QFETCH(QString, scrambled);
        QCOMPARE(EncodeText(plain, key), scrambled);
    }

    void decodeText_data()
    {
        QTest::addColumn<QString>("scrambled");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString() << "a" << true << QString();
        QTest::newRow("capitals") << "AB" << "a" << true << QString(QChar(0xCA));
        QTest::newRow("small letters read alike") << "ab" << "a" << true << QString(QChar(0xCA));
        // 00 with "a" and 03 with "b" both give "a"; the F has no partner and is dropped without
        // an error. User files with a stray digit stay readable through this.
        QTest::newRow("odd length drops the last digit") << "0003F" << "ab" << true << "aa";
        QTest::newRow("single digit") << "7" << "a" << true << QString();
        // The upper byte was never stored, so decoding can only give the low byte back as a
        // character.
        QTest::newRow("U+4E0A comes back as a line feed") << "6B" << "a" << true << "\n";
        QTest::newRow("U+00E9 survives") << EncodeText(QString(QChar(0xE9)), "xy") << "xy" << true
                                         << QString(QChar(0xE9));
        QTest::newRow("key repeats") << "00030003" << "ab" << true << "aaaa";
        QTest::newRow("G1") << "G1" << "a" << false << QString();
        // A number parser such as QString::toInt would take a leading blank or a plus sign and
        // read 1. Both places of a pair must hold a digit instead.
        QTest::newRow("blank 1") << " 1" << "a" << false << QString();
        QTest::newRow("+1") << "+1" << "a" << false << QString();
        QTest::newRow("1-") << "1-" << "a" << false << QString();
        // The first two pairs would decode, but one bad pair fails the whole call; no partial text
        // is returned.
        QTest::newRow("bad pair after good ones") << "0000ZZ" << "a" << false << QString();
        // These are digits to Unicode, but not the ASCII digits the format uses.
        QTest::newRow("full-width digits") << QStringLiteral("１２") << "a" << false << QString();
    }
    void decodeText()
    {
        QFETCH(QString, scrambled);
        QFETCH(QString, key);
        QFETCH(bool, ok);
        QFETCH(QString, plain);
        if (ok)
            QCOMPARE(DecodeText(scrambled, key), plain);
        else
            QVERIFY_THROWS_EXCEPTION(AppError, DecodeText(scrambled, key));
    }

    // The first loop covers each value from 0 to 255, control characters included, so a character
    // that fits in one byte comes back unchanged whatever key character it meets.
    void scrambleRoundTripKeepsLatin1Only()
    {
        QString latin1;
        for (int c = 0; c < 256; ++c)
            latin1 += QChar(c);
        QCOMPARE(DecodeText(EncodeText(latin1, kDefaultContentKey), kDefaultContentKey), latin1);
        // U+6F22 and U+5B57 keep only 22 and 57, so this text comes back as a quotation mark and a
        // W.
        const QString kanji = QStringLiteral("漢字");
        QVERIFY(DecodeText(EncodeText(kanji, kDefaultContentKey), kDefaultContentKey) != kanji);
    }

    // ---- names and keys ----

    void makeUserFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("padded");
        // Short names are filled up to 20 characters with KANZI repeated, the last repeat cut
        // where needed: 4 characters of name and 16 of padding. The name key then scrambles the
        // result.
        QTest::newRow("taro") << "taro" << "taroKANZIKANZIKANZIK";
        QTest::newRow("empty") << QString() << "KANZIKANZIKANZIKANZI";
        QTest::newRow("19 characters") << "abcdefghijklmnopqrs" << "abcdefghijklmnopqrsK";
        QTest::newRow("exactly 20, no padding") << "abcdefghijklmnopqrst" << "abcdefghijklmnopqrst";
        // Twenty is a least length, not a limit, so this name gives 42 digits.
        QTest::newRow("21, neither padded nor cut") << "abcdefghijklmnopqrstu"
                                                    << "abcdefghijklmnopqrstu";
        // Blanks and capitals belong to the name. Trimming them here would lead to a different
        // file.
        QTest::newRow("kept as typed") << " Taro " << " Taro KANZIKANZIKANZ";
    }
    void makeUserFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, padded);
        const QString base = MakeUserFileName(name);
        QCOMPARE(base, EncodeText(padded, kDefaultNameKey));
        // Two digits for each character, and at least 20 characters: 40 digits for "taro", 42 for
        // the name of 21. The template argument is spelled out because the int 40 and the
        // qsizetype would not match in qMax.
        QCOMPARE(base.size(), qMax<qsizetype>(40, 2 * name.size()));
    }

    // Different names can lead to one file, through the padding or through the lost upper byte.
    // Code that makes a user must therefore look at the file and not just compare names;
    // createUserFileNeverReplaces depends on that.
    void namesThatShareOneFile()
    {
        // "ab" takes 18 characters of padding and "abKANZI" takes 13, and both end up as the same
        // 20 characters.
        QCOMPARE(MakeUserFileName("ab"), MakeUserFileName("abKANZI"));
        QCOMPARE(MakeUserFileName(QString(QChar(0x4E0A))), MakeUserFileName("\n"));
        QVERIFY(MakeUserFileName("Taro") != MakeUserFileName("taro"));
    }

    void userFilePathFollowsUserPath()
    {
        QCOMPARE(UserFilePath("taro"), m_userDir + MakeUserFileName("taro") + ".snb");
        // The path is built from the setting at each call; a stored folder would still point to
        // the old place here.
        Settings.UserPath = "/elsewhere/";
        QCOMPARE(UserFilePath("taro"), "/elsewhere/" + MakeUserFileName("taro") + ".snb");
    }

    void installKeys_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("contentKey");
        QTest::addColumn<QString>("nameKey");
        // A null array tells the test to write no file at all, which is not the same case as an
        // empty file.
        QTest::newRow("no file") << QByteArray() << kDefaultContentKey << kDefaultNameKey;
        QTest::newRow("both keys") << QByteArray("[Keys]\r\nContentKey=secretA\r\nNameKey=secretB\r\n")
                                   << "secretA" << "secretB";
        // Each key falls back by itself: the missing one takes its default, the other keeps the
        // installed value.
        QTest::newRow("one key") << QByteArray("[Keys]\nNameKey=onlyname\n") << kDefaultContentKey
                                 << "onlyname";
        QTest::newRow("empty values fall back") << QByteArray("[Keys]\nContentKey=\nNameKey=\n")
                                                << kDefaultContentKey << kDefaultNameKey;
        // A key with a character outside ASCII is not used at all, not even its ASCII part.
        QTest::newRow("non-ASCII falls back")
            << QString("[Keys]\nContentKey=鍵かぎ\nNameKey=naïve\n").toUtf8() << kDefaultContentKey
            << kDefaultNameKey;
        QTest::newRow("other section ignored") << QByteArray("[Other]\nContentKey=zzz\n")
                                               << kDefaultContentKey << kDefaultNameKey;
        // Blanks around the value go, but the signs inside stay, and only the first equals sign
        // divides key from value, so the name key is "x=y". An INI reader that gives quotes,
        // commas, semicolons or backslashes a meaning would change the key and lose the user's
        // files.
        QTest::newRow("signs kept as written, names in any case")
            << QByteArray("[keys]\r\n  contentkey = a;b,c\"d\\e \r\nNAMEKEY=x=y\r\n") << "a;b,c\"d\\e"
            << "x=y";
        // The mark must be taken off before the lines are compared, or the first one would not
        // read as "[Keys]".
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[Keys]\nNameKey=bom\n")
                                         << kDefaultContentKey << "bom";
    }
    void installKeys()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, contentKey);
        QFETCH(QString, nameKey);
        if (!ini.isNull())
            writeBytes(m_dir.filePath(QLatin1String(InstallSettingsFileName)), ini);
        QCOMPARE(ContentKey(), contentKey);
        QCOMPARE(NameKey(), nameKey);
        // The padding stays the same whatever key is installed; only the scrambling of the file
        // name changes with it.
        QCOMPARE(MakeUserFileName("taro"), EncodeText("taroKANZIKANZIKANZIK", nameKey));
    }

    void unreadableInstallFileIsAnError()
    {
        // A directory in the file's place exists but cannot be read as a file, even with full
        // rights, so the failure does not depend on file permissions.
        QVERIFY(QDir().mkdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
        QVERIFY_THROWS_EXCEPTION(AppError, ContentKey());
        ScriptedMessageBoxes boxes;
        // Every operation fails with the error that names the file; none
        // guesses with the default keys.
        QVERIFY_THROWS_EXCEPTION(AppError, CreateUserFile("taro", "pw"));
        QVERIFY_THROWS_EXCEPTION(AppError, AddSeiseki("taro", 1, 1, "-", "3"));
        // LoadSeiseki and AddSeiseki report a missing or damaged user file in a message box, but
        // an unreadable installation file comes out as an exception, with no box shown.
        QVERIFY_THROWS_EXCEPTION(AppError, LoadSeiseki("taro"));
        QVERIFY(boxes.shown.isEmpty());
        // Must go here, because init() of the next test removes only a file of this name.
        QVERIFY(QDir().rmdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
        // CreateUserFile failed before it wrote anything, so no file under the default keys is
        // left behind.
        QVERIFY(QDir(m_userDir).isEmpty());
    }

    // ---- the program's folder of a shared installation ----

    void installedProgramFolder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        // The real folders are known only at run time, so "exe/" and "work/" stand in the table as
        // marks and the test puts the paths in.
        QTest::newRow("no installation file") << QByteArray() << "exe/";
        QTest::newRow("keys only") << QByteArray("[Keys]\nNameKey=x\n") << "exe/";
        QTest::newRow("empty value") << QByteArray("[Folders]\nProgramFolder=\n") << "exe/";
        QTest::newRow("the working folder, names in any case")
            << QByteArray("[folders]\r\n programfolder = ./\r\n") << "work/";
        // Neither own nor own2 exists, so the ".." is worked out on the text alone, and the
        // missing slash at the end is added.
        QTest::newRow("below the working folder") << QByteArray("[Folders]\nProgramFolder=own/../own2\n")
                                                  << "work/own2/";
    }
    void installedProgramFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        const QString exe = m_dir.path() + u'/';
        // Changes the current directory, which a relative ProgramFolder is measured from, so it
        // has to come before UseInstalledProgramFolder.
        const QString work = workingFolder();
        if (!ini.isNull())
            writeBytes(exe + QLatin1String(InstallSettingsFileName), ini);
        UseInstalledProgramFolder();
        // The executable's folder stays put when the program folder moves. The installation file
        // is looked for there, so its keys remain in force.
        QCOMPARE(ExecutableFolder(), exe);
        QCOMPARE(ProgramFolder(), expected.replace(QStringLiteral("exe/"), exe).replace(QStringLiteral("work/"), work));
    }

    // A shared user folder the installation names (a school room's share)
    // holds the user files, and a return to the defaults at a logon keeps it;
    // without one the settings' own folder stands.
    void installedUserFolder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        // (none: the user's own folder where the system gives one, else the
        // folder as it was, and the start value after a logon)
        QTest::newRow("none named") << QByteArray("[Folders]\nProgramFolder=./\n") << QString();
        QTest::newRow("empty value") << QByteArray("[Folders]\nUserFolder=\n") << QString();
        QTest::newRow("a shared folder") << QByteArray("[Folders]\nUserFolder=/srv/hotaru/user\n")
                                         << "/srv/hotaru/user/";
        // The doubled slash inside becomes one, and the slash already at the end is not doubled.
        QTest::newRow("its separator at the end, blanks around")
            << QByteArray("[folders]\r\n userfolder = /srv/hotaru//room1/ \r\n") << "/srv/hotaru/room1/";
    }
    void installedUserFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        writeBytes(m_dir.filePath(QLatin1String(InstallSettingsFileName)), ini);
        // Where the system gives each user a folder of their own (Windows),
        // the user files lie in it when no shared folder is named.
        const QString own = UserDataFolder().isEmpty() ? QString() : UserDataFolder() + QStringLiteral("user/");
        UseInstalledProgramFolder();
        // The order of preference is the shared folder, then the user's own folder from the
        // system, then the value init() set. Only paths are compared; the folders need not exist.
        QCOMPARE(Settings.UserPath, !expected.isEmpty() ? expected : !own.isEmpty() ? own : m_userDir);
        SetDefaultOption();
        // Without a shared or own folder the reset puts back the start value "./user/" and not
        // m_userDir. A shared folder must come through unchanged, or user files would be looked
        // for elsewhere after a logon.
        QCOMPARE(Settings.UserPath, !expected.isEmpty() ? expected : !own.isEmpty() ? own : QStringLiteral("./user/"));
    }

    // Settings files are kept in the user's folder and their default data
    // folders lie there; the keys stay those of the installation.
    void sharedInstallationKeepsSettingsInTheWorkingFolder()
    {
        const QString work = workingFolder();
        writeBytes(m_dir.filePath(QLatin1String(InstallSettingsFileName)),
                   "[Keys]\nContentKey=installed\n[Folders]\nProgramFolder=./\n");
        // A second file of the same name in the working folder, with another key. If it were read,
        // users could no longer open the files of the shared installation.
        writeBytes(work + QLatin1String(InstallSettingsFileName), "[Keys]\nContentKey=mine\n");
        writeBytes(work + QStringLiteral("tarohotaru.ini"), "[IniFile]\nLoadIniFile=1\n");
        UseInstalledProgramFolder();
        QCOMPARE(ContentKey(), QStringLiteral("installed"));
        // ReadIni takes no argument, so the name whose settings file it reads has to be set first.
        LogonUserName = QStringLiteral("taro");
        QCOMPARE(IniFilePath(LogonUserName), work + QStringLiteral("tarohotaru.ini"));
        ReadIni();
        QVERIFY(Settings.LoadIniFile);
        // The settings file names no folders, so these are defaults, given as full paths below the
        // working folder.
        QCOMPARE(Settings.MondaiPath, work + QStringLiteral("mondai/"));
        QCOMPARE(Settings.UserPath, work + QStringLiteral("user/"));
    }

    // ---- the school server's section ----

    void serverSection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("tlsMode");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("usable");
        // Where server is false the test stops after that check, so the columns after it are only
        // there to fill the row.
        QTest::newRow("no installation file") << QByteArray() << false << "" << 0 << "" << "" << "" << "" << "" << false;
        QTest::newRow("no [Server]") << QByteArray("[Keys]\nNameKey=x\n") << false << "" << 0 << "" << "" << ""
                                     << "" << "" << false;
        // A header with no keys under it counts as no server at all, not as a server with a
        // problem.
        QTest::newRow("an empty [Server]") << QByteArray("[Server]\n") << false << "" << 0 << "" << "" << "" << ""
                                           << "" << false;
        // The role is made from the database name, "hotaru" plus ":registrar", so it follows a
        // change of Database, as the row without a host shows with "x:registrar".
        QTest::newRow("a host only: the defaults")
            << QByteArray("[server]\r\n host = pg.school.example \r\n") << true << "pg.school.example" << 5432
            << "hotaru" << "require" << "" << "hotaru:registrar" << "" << true;
        // Naming a CA file without a TlsMode raises the default from "require" to "verify-full". A
        // relative CA path is taken from the executable's folder, and blanks around the password
        // are dropped.
        QTest::newRow("everything, a relative CA file")
            << QByteArray("[Server]\nHost=10.0.0.5\nPort=6543\nDatabase=school1\nCaFile=ca.crt\n"
                          "RegistrationRole=reg\nRegistrationPassword= s3cret \n")
            << true << "10.0.0.5" << 6543 << "school1" << "verify-full" << "exe/ca.crt" << "reg" << "s3cret" << true;
        QTest::newRow("a socket folder, TLS off")
            << QByteArray("[Server]\nHost=/var/run/postgresql\nTlsMode=disable\n") << true << "/var/run/postgresql"
            << 5432 << "hotaru" << "disable" << "" << "hotaru:registrar" << "" << true;
        // One key is enough for the section to count as present. The result then holds values, and
        // Problem says why they cannot be used.
        QTest::newRow("no host") << QByteArray("[Server]\nDatabase=x\n") << true << "" << 5432 << "x" << "require"
                                 << "" << "x:registrar" << "" << false;
        // The port is kept as written and not cut to the highest port, 65535, so the value at
        // fault stays visible beside Problem.
        QTest::newRow("a port that is none") << QByteArray("[Server]\nHost=h\nPort=70000\n") << true << "h"
                                             << 70000 << "hotaru" << "require" << "" << "hotaru:registrar" << ""
                                             << false;
        QTest::newRow("a TLS mode that is none") << QByteArray("[Server]\nHost=h\nTlsMode=always\n") << true << "h"
                                                 << 5432 << "hotaru" << "always" << "" << "hotaru:registrar" << ""
                                                 << false;
    }
    void serverSection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, server);
        QFETCH(QString, caFile);
        if (!ini.isNull())
            writeBytes(m_dir.filePath(QLatin1String(InstallSettingsFileName)), ini);
        const std::optional<TServerSettings> s = ServerSettings();
        QCOMPARE(s.has_value(), server);
        // Reading through an empty optional is not allowed, so the rows without a server end here.
        if (!s)
            return;
        QTEST(s->Host, "host");
        QTEST(s->Port, "port");
        QTEST(s->Database, "database");
        QTEST(s->TlsMode, "tlsMode");
        // Compared by hand, since QTEST would compare with the table's "exe/" as it stands.
        QCOMPARE(s->CaFile, caFile.replace(QStringLiteral("exe/"), m_dir.path() + u'/'));
        QTEST(s->RegistrationRole, "role");
        QTEST(s->RegistrationPassword, "password");
        QTEST(s->Problem.isEmpty(), "usable");
    }

    // Unreadable is kept apart from absent: an absent file gives no server, but a failed read
    // throws, so the caller does not carry on as if none had been set up.
    void unreadableInstallFileHasNoServerSection()
    {
        QVERIFY(QDir().mkdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerSettings());
        QVERIFY(QDir().rmdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
    }

    void unreadableInstallFileLeavesTheProgramFolder()
    {
        QVERIFY(QDir().mkdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
        QVERIFY_THROWS_EXCEPTION(AppError, UseInstalledProgramFolder());
        // The failed read must leave the folder as it was, neither empty nor half changed.
        QCOMPARE(ProgramFolder(), m_dir.path() + u'/');
        QVERIFY(QDir().rmdir(m_dir.filePath(QLatin1String(InstallSettingsFileName))));
    }

    void isValidPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        // A password may be empty; the rule is about which characters it holds, not about its
        // length.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("whole alphabet")
            << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&*+-^_|" << true;
        // Together with the row above this covers the printable ASCII characters, with the tab
        // added. A sign moved from one side to the other changes which plain passwords can stand
        // in a file.
        const char* const refused[] = {" ", ".", "@", "\t", ",", "\"", "'", "/", "\\", "(", ")", "[",
                                       "]", "{", "}", "<", ">", "=", "?", ":", ";", "~", "`"};
        // The sign comes after three allowed characters, so a check that looks only at the start
        // would fail here.
        for (const char* c : refused)
            QTest::addRow("refused %s", c) << QString("abc") + QLatin1String(c) << false;
        // The scrambler could carry this character, since it fits in one byte, but the rule allows
        // ASCII only.
        QTest::newRow("U+00E9") << QString("caf") + QChar(0xE9) << false;
        // Unicode calls this a letter, so a test with QChar::isLetter would let it through.
        QTest::newRow("full-width A") << QStringLiteral("Ａbc") << false;
        QTest::newRow("hiragana") << QStringLiteral("ぱす") << false;
        QTest::newRow("DEL") << QString("a") + QChar(0x7F) << false;
        // Added as a QChar, because a C string would end at the NUL and leave just "a".
        QTest::newRow("NUL") << QString("a") + QChar(0) << false;
    }
    void isValidPassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        QCOMPARE(IsValidPassword(password), valid);
    }

    // ---- records ----

    void seisekiRecord_data()
    {
        QTest::addColumn<int>("seikai");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QString>("hindo");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("record");
        // The fields are the percentage, the right answers, the questions, hindo, level and date.
        // 7 * 100 / 10 gives 70.
        QTest::newRow("7 of 10 at 3") << 7 << 10 << "-" << "3" << "70,7,10,-,3,D";
        QTest::newRow("2 of 3") << 2 << 3 << "-" << "4" << "67,2,3,-,4,D";
        // 62.5 becomes 63: halves go up. Cutting off would give 62, and so would rounding halves
        // to the even number.
        QTest::newRow("5 of 8") << 5 << 8 << "2" << "2-" << "63,5,8,2,2-,D";
        // 12.5 becomes 13, the second case that tells rounding up from rounding to even, which
        // would give 12.
        QTest::newRow("1 of 8") << 1 << 8 << "10" << "2" << "13,1,8,10,2,D";
        QTest::newRow("none right") << 0 << 10 << "-" << "6" << "0,0,10,-,6,D";
        QTest::newRow("all right") << 25 << 25 << "-" << "5" << "100,25,25,-,5,D";
        // With no questions the percentage is set to 0, since dividing by them would fail.
        QTest::newRow("no questions, no division") << 0 << 0 << "-" << "5" << "0,0,0,-,5,D";
    }
    void seisekiRecord()
    {
        QFETCH(int, seikai);
        QFETCH(int, kazu);
        QFETCH(QString, hindo);
        QFETCH(QString, level);
        QFETCH(QString, record);
        QCOMPARE(MakeSeisekiRecord(seikai, kazu, hindo, level, "D"), record);
    }

    void seisekiDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Japanese short dates are kept as they are; the C locale's too.
        QTest::newRow("ja_JP") << "ja_JP" << QLocale("ja_JP").toString(QDate(2026, 3, 4), QLocale::ShortFormat);
        QTest::newRow("en_US kept") << "en_US" << "3/4/26";
        // Blanks (Hungarian) or digits the scrambler cannot carry (Arabic)
        // fall back to the fixed form.
        QTest::newRow("hu_HU has blanks") << "hu_HU" << "2026/03/04";
        QTest::newRow("ar_EG has Arabic digits") << "ar_EG" << "2026/03/04";
    }
    void seisekiDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(SeisekiDateText(QDate(2026, 3, 4), QLocale(locale)), text);
        // A comma in the date would make a seventh field, and blanks or other digits are avoided
        // for the same record line. The count of 6 holds for each locale tried.
        QCOMPARE(SplitFields("1,1,1,-,3," + text).size(), 6);
    }

    // ---- user file ----

    void createUserFileHoldsNameAndHash()
    {
        CreateUserFile("taro", "pass1");
        const QString path = userPath("taro");
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.endsWith("\r\n"));
        // Name and hash lie scrambled in one line of the file; the line breaks between them are
        // scrambled too, so the only line feed is the last one.
        QCOMPARE(bytes.count('\n'), 1);
        for (char c : bytes.chopped(2))
            QVERIFY2(QByteArray("0123456789ABCDEF").contains(c), bytes.constData());
        const QStringList lines = plainLines(path);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "taro");
        QVERIFY(lines[1].startsWith("$argon2id$"));
        // An argon2id line holds equals signs and commas, which a password may not. A stored plain
        // password that keeps to the rule can therefore not be mistaken for a hash.
        QVERIFY(!IsValidPassword(lines[1]));
        QVERIFY(!lines[1].contains("pass1"));
        QVERIFY(!bytes.contains("pass1"));

        QVERIFY(CheckPassword("taro", "pass1"));
        QVERIFY(!CheckPassword("taro", "PASS1"));
        // The typed text is compared whole, so a blank at the end makes it another password.
        QVERIFY(!CheckPassword("taro", "pass1 "));
        QVERIFY(!CheckPassword("taro", ""));
        // Starts with a value other than the expected one, so the check below shows that the call
        // really set it.
        LoadSeisekiOutcome outcome = LoadSeisekiOutcome::FileMissing;
        // The loaded text is the whole plain content, name and password lines included. Callers
        // that want only records must skip the first two lines.
        QCOMPARE(LoadSeiseki("taro", &outcome), lines[0] + "\r\n" + lines[1] + "\r\n");
        QCOMPARE(outcome, LoadSeisekiOutcome::Loaded);

        // The same password gives another line in another file: the salt is new.
        CreateUserFile("jiro", "pass1");
        QVERIFY(plainLines(userPath("jiro"))[1] != lines[1]);
    }

    void createUserFileNeverReplaces()
    {
        CreateUserFile("taro", "pass1");
        // A record is added first, so a file overwritten by mistake would lose something the byte
        // comparison can notice.
        AddSeiseki("taro", 1, 2, "-", "3");
        const QByteArray before = readBytes(userPath("taro"));
        QVERIFY_THROWS_EXCEPTION(AppError, CreateUserFile("taro", "other"));
        // Another name, but padded to the same 20 characters, so it meets the file of "taro" and
        // must be refused as well.
        QVERIFY_THROWS_EXCEPTION(AppError, CreateUserFile("taroKANZI", "other"));
        QCOMPARE(readBytes(userPath("taro")), before);
    }

    void createUserFileNeedsTheFolder()
    {
        // A wrong or unreachable folder must show up as an error; making it silently would start
        // an empty set of users.
        Settings.UserPath = m_userDir + "missing/";
        QVERIFY_THROWS_EXCEPTION(AppError, CreateUserFile("taro", "pass1"));
        QVERIFY(!QFileInfo::exists(Settings.UserPath));
    }

    void nameLineStaysOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        // 田 U+7530, 二 U+4E8C, 郎 U+90CE keep their low 8 bits.
        QTest::newRow("U+4E0A (LF)") << QStringLiteral("上田") << QString("?") + QChar(0x30);
        QTest::newRow("U+4E0D (CR)") << QStringLiteral("不二") << QString("?") + QChar(0x8C);
        QTest::newRow("U+4E00 (NUL)") << QStringLiteral("一郎") << QString("?") + QChar(0xCE);
        // Each control character gets its own question mark, so CR and LF give two.
        QTest::newRow("ASCII controls") << "a\r\nb" << "a??b";
    }
    void nameLineStaysOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, line);
        CreateUserFile(name, "pw");
        const QStringList lines = plainLines(userPath(name));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], line);
        // The file name is still made from the name as typed, not from the line with question
        // marks, so the user is found again.
        QVERIFY(CheckPassword(name, "pw"));
    }

    void threeAppendsGiveFiveLinesInOrder()
    {
        CreateUserFile("taro", "pass1");
        QCOMPARE(AddSeiseki("taro", 7, 10, "-", "3"), AddSeisekiOutcome::Saved);
        QCOMPARE(AddSeiseki("taro", 2, 3, "2", "2-"), AddSeisekiOutcome::Saved);
        QCOMPARE(AddSeiseki("taro", 10, 10, "-", "6"), AddSeisekiOutcome::Saved);
        // Record dates are written in the system's own locale, so the expected text has to be made
        // the same way.
        const QString date = SeisekiDateText(QDate::currentDate(), QLocale::system());
        const QStringList lines = plainLines(userPath("taro"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2], "70,7,10,-,3," + date);
        // 2 of 3 is 66.67 percent, stored as 67. The new line comes after the earlier ones, so the
        // order in the file is the order of saving.
        QCOMPARE(lines[3], "67,2,3,2,2-," + date);
        QCOMPARE(lines[4], "100,10,10,-,6," + date);
        QVERIFY(CheckPassword("taro", "pass1"));
        QCOMPARE(SplitLines(LoadSeiseki("taro")), lines);

        DeleteSeiseki("taro");
        // Deleting keeps the first two lines, name and password, and drops what follows them.
        QCOMPARE(plainLines(userPath("taro")), lines.mid(0, 2));
        QVERIFY(CheckPassword("taro", "pass1"));
    }

    void deleteWithoutRecordsWritesTheSameFile()
    {
        CreateUserFile("taro", "pass1");
        const QByteArray before = readBytes(userPath("taro"));
        DeleteSeiseki("taro");
        // The bytes can only match if the stored password line is copied as it is; hashing again
        // would bring a new salt and another line.
        QCOMPARE(readBytes(userPath("taro")), before);
    }

    void plainPasswordLine()
    {
        // The second line may also hold the password itself instead of a hash, and such files must
        // go on working.
        writeBytes(userPath("hana"), userFileBytes({"hana", "Secret#1", "50,5,10,-,4,2020/01/01"},
                                                   TextEncoding::Cp932));
        QVERIFY(CheckPassword("hana", "Secret#1"));
        QVERIFY(!CheckPassword("hana", "secret#1"));
        QVERIFY(!CheckPassword("hana", "Secret#1 "));

        QCOMPARE(AddSeiseki("hana", 1, 1, "-", "5"), AddSeisekiOutcome::Saved);
        // Saving a record leaves the password line alone; only ChangePassword below turns it into
        // a hash. value() gives an empty string where an index out of range would stop the run.
        QCOMPARE(plainLines(userPath("hana")).value(1), "Secret#1");
        QCOMPARE(plainLines(userPath("hana")).size(), 4);
        DeleteSeiseki("hana");
        QCOMPARE(plainLines(userPath("hana")), QStringList({"hana", "Secret#1"}));

        ChangePassword("hana", "New+2");
        const QStringList lines = plainLines(userPath("hana"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "hana");
        QVERIFY(lines[1].startsWith("$argon2id$"));
        QVERIFY(!CheckPassword("hana", "Secret#1"));
        QVERIFY(CheckPassword("hana", "New+2"));
    }

    void changePasswordKeepsNameAndRecords()
    {
        CreateUserFile("taro", "pass1");
        AddSeiseki("taro", 3, 4, "-", "4");
        const QStringList before = plainLines(userPath("taro"));
        ChangePassword("taro", "pass2");
        const QStringList after = plainLines(userPath("taro"));
        // Name, new hash and the one record: only the middle line is replaced.
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[2], before[2]);
        QVERIFY(after[1] != before[1]);
        QVERIFY(CheckPassword("taro", "pass2"));
        QVERIFY(!CheckPassword("taro", "pass1"));
    }

    // Files that read normally, in every encoding a mark can name; a rewrite
    // keeps the encoding and the mark, and drops lines after the first.
    void readableFixtures_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QByteArray>("mark");
        const QStringList pairs{"ASCII", "UTF-8", "UTF-16LE", "UTF-16BE"};
        // The three lists and the loop's limit of 4 go together by position, so a further encoding
        // needs an entry in each. Without a mark a file counts as Cp932.
        const TextEncoding encs[] = {TextEncoding::Cp932, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                     TextEncoding::Utf16BE};
        const QByteArray marks[] = {QByteArray(), "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s", qPrintable(pairs[i])) << encs[i] << "\r\n" << marks[i];
            // The F joins the scrambled line and makes its digit count odd; the next line is plain
            // text. Both have to be ignored when reading.
            QTest::addRow("%s, odd digit and further lines", qPrintable(pairs[i]))
                << encs[i] << "F\r\nnot scrambled\r\n" << marks[i];
        }
        QTest::newRow("no line break at the end") << TextEncoding::Cp932 << QString() << QByteArray();
    }
    void readableFixtures()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, tail);
        QFETCH(QByteArray, mark);
        const QStringList lines{"yuki", "Pw1", "80,8,10,-,5,2024/05/06"};
        const QString path = userPath("yuki");
        writeBytes(path, userFileBytes(lines, encoding, tail));

        ScriptedMessageBoxes boxes;
        QCOMPARE(SplitLines(LoadSeiseki("yuki")), lines);
        QVERIFY(CheckPassword("yuki", "Pw1"));
        // An append rewrites the whole file, so this call is what the checks on encoding and mark
        // below look at.
        QCOMPARE(AddSeiseki("yuki", 1, 2, "-", "3"), AddSeisekiOutcome::Saved);
        QVERIFY(boxes.shown.isEmpty());

        const QByteArray bytes = readBytes(path);
        // With an empty mark this check passes for whatever bytes are there; the detected encoding
        // below covers that row.
        QVERIFY(bytes.startsWith(mark));
        TextEncoding detected;
        const QString text = DecodeFileBytes(bytes, &detected);
        QCOMPARE(detected, encoding);
        // Tells that the further plain line was dropped, and with the next check that the line
        // break is there even where the fixture had none.
        QCOMPARE(SplitLines(text).size(), 1);
        QVERIFY(text.endsWith("\r\n"));
        const QStringList after = SplitLines(DecodeText(SplitLines(text).first(), kDefaultContentKey));
        QCOMPARE(after.size(), 4);
        // The old lines stay as they were and the new record is the fourth.
        QCOMPARE(after.mid(0, 3), lines);
    }

    // Files that cannot be read as a user file: each operation reports or
    // throws, and none of them changes the file.
    void damagedFixtures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = userFileBytes({"ken", "pw", "1,1,1,-,3,x"}, TextEncoding::Cp932);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("only a line break") << QByteArray("\r\n");
        // Position 6 is the first digit of the fourth pair. The copy matters, because replace
        // changes the array it is called on and good is used again below.
        QTest::newRow("non-hex character") << QByteArray(good).replace(6, 1, "G");
        QTest::newRow("blank inside") << QByteArray(good).replace(6, 1, " ");
        // The zero near the end is the full-width one. UTF-16 carries it intact, so the file
        // decodes as text and fails only when its digits are read.
        QTest::newRow("UTF-16 with mark, non-hex")
            << EncodeFileText(QStringLiteral("0A0B０C\r\n"), TextEncoding::Utf16LE);
        // An empty first line holds no name and no password: damaged too.
        QTest::newRow("first line empty, second good") << QByteArray("\r\n") + good;
    }
    void damagedFixtures()
    {
        QFETCH(QByteArray, bytes);
        const QString path = userPath("ken");
        writeBytes(path, bytes);

        ScriptedMessageBoxes boxes;
        QVERIFY_THROWS_EXCEPTION(AppError, CheckPassword("ken", "pw"));
        QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword("ken", "pw2"));
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteSeiseki("ken"));
        // The three calls above leave the reporting to their caller; AddSeiseki and LoadSeiseki
        // below show a box themselves and return an outcome.
        QVERIFY(boxes.shown.isEmpty());

        QCOMPARE(AddSeiseki("ken", 1, 2, "-", "3"), AddSeisekiOutcome::FileDamaged);
        LoadSeisekiOutcome outcome = LoadSeisekiOutcome::Loaded;
        QCOMPARE(LoadSeiseki("ken", &outcome), QString());
        QCOMPARE(outcome, LoadSeisekiOutcome::FileDamaged);
        // One box for each call, in the order of the calls, so the index tells saving from
        // loading.
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[0].kind, MsgKind::Error);
        QCOMPARE(boxes.shown[0].text,
                 QStringLiteral("ユーザーデータのファイルが破壊されています。成績の保存を中止します。"));
        QCOMPARE(boxes.shown[1].kind, MsgKind::Error);
        QCOMPARE(boxes.shown[1].text,
                 QStringLiteral("ユーザーデータのファイルが破壊されています。成績の読み込みを中止します。"));
        // Holds after all five operations: a damaged file is left as it is and not replaced by an
        // empty or repaired one.
        QCOMPARE(readBytes(path), bytes);
    }

    // With no second line there is no password to check or replace, so those two calls throw.
    // Deleting and adding records need only the name line.
    void singleLineFile()
    {
        const QString path = userPath("solo");
        writeBytes(path, userFileBytes({"solo"}, TextEncoding::Cp932, "\r\n"));
        const QByteArray before = readBytes(path);
        QVERIFY_THROWS_EXCEPTION(AppError, CheckPassword("solo", "pw"));
        QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword("solo", "pw"));
        QCOMPARE(readBytes(path), before);
        DeleteSeiseki("solo");
        QCOMPARE(plainLines(path), QStringList{"solo"});

        ScriptedMessageBoxes boxes;
        QCOMPARE(AddSeiseki("solo", 1, 2, "-", "3"), AddSeisekiOutcome::Saved);
        QCOMPARE(plainLines(path).size(), 2);
        QVERIFY(boxes.shown.isEmpty());
    }

    // The file is missing: each call says so and names it in its outcome;
    // what to open next is the window's to decide.
    void missingFile()
    {
        ScriptedMessageBoxes boxes;
        QList<int> pages;
        QObject::connect(&AppEvents(), &TAppEvents::SetupRequested, [&](SetupPage page) { pages.append(int(page)); });
        QCOMPARE(AddSeiseki("nobody", 1, 2, "-", "3"), AddSeisekiOutcome::FileMissing);
        LoadSeisekiOutcome outcome = LoadSeisekiOutcome::Loaded;
        QCOMPARE(LoadSeiseki("nobody", &outcome), QString());
        QCOMPARE(outcome, LoadSeisekiOutcome::FileMissing);
        QCOMPARE(pages, QList<int>());
        QCOMPARE(boxes.shown.size(), 2);
        // A missing file is a warning, a damaged one an error; the two kinds and their texts must
        // not be mixed up.
        QCOMPARE(boxes.shown[0].kind, MsgKind::Warning);
        QCOMPARE(boxes.shown[0].text,
                 QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。"));
        QCOMPARE(boxes.shown[1].kind, MsgKind::Warning);
        QCOMPARE(boxes.shown[1].text,
                 QStringLiteral("ユーザーデータのファイルが見つかりません。成績の読み込みを中止します。"));
        // The failed save must not create the file, which would be a user without name or
        // password.
        QVERIFY(!QFileInfo::exists(userPath("nobody")));

        QVERIFY_THROWS_EXCEPTION(AppError, CheckPassword("nobody", "pw"));
        QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword("nobody", "pw"));
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteSeiseki("nobody"));
        QVERIFY(!QFileInfo::exists(userPath("nobody")));
    }

    // ---- Names given back by the user folder ----------------------------

    void namesFromFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("back");
        QTest::newRow("ASCII comes back as typed") << "Kenta" << "Kenta";
        QTest::newRow("blanks kept") << " taro 2" << " taro 2";
        // Padding cannot be told from a name that ends in the same letters, so the end is cut off.
        // The shorter name still leads to the same file.
        QTest::newRow("a name ending like the padding") << "abKANZI" << "ab";
        QTest::newRow("20 characters") << "abcdefghijklmnopqrst" << "abcdefghijklmnopqrst";
        QTest::newRow("25 characters") << "abcdefghijklmnopqrstuvwxy" << "abcdefghijklmnopqrstuvwxy";
        // U+FF4B keeps 4B, which is a capital K, and the other letters turn out likewise, so small
        // full-width letters come back as ASCII capitals.
        QTest::newRow("full width: the low 8 bits") << QStringLiteral("ｋｅｎｔａ") << "KENTA";
        QTest::newRow("Latin-1 survives") << QStringLiteral("José") << QStringLiteral("José");
        // 上 is U+4E0A: its low 8 bits are a line feed; 田 (U+7530) gives "0".
        QTest::newRow("kanji: the low 8 bits, control characters too") << QStringLiteral("上田")
                                                                       << QStringLiteral("\n0");
    }
    void namesFromFileNames()
    {
        QFETCH(QString, name);
        const QString padded = PaddedUserNameOfFile(MakeUserFileName(name));
        QVERIFY(!padded.isEmpty());
        // The padded name names the very same file, whatever was lost.
        QCOMPARE(MakeUserFileName(padded), MakeUserFileName(name));
        // Taking the padding off comes second. Code that needs to name the file can use either
        // form, as the comparisons on both sides show.
        QTEST(UserNameOfPadded(padded), "back");
        QCOMPARE(MakeUserFileName(UserNameOfPadded(padded)), MakeUserFileName(name));
    }

    void notUserFileNames_data()
    {
        QTest::addColumn<QString>("base");
        // DecodeText accepts small digits, but MakeUserFileName writes capitals, as in the 1B for
        // the "o" of "taro", so a name in small digits is not one of its own.
        QTest::newRow("small hexadecimal digits") << MakeUserFileName("taro").toLower();
        // 38 digits make 19 characters, one fewer than the padding guarantees.
        QTest::newRow("fewer than 20 characters") << MakeUserFileName("taro").left(38);
        QTest::newRow("an odd digit more") << MakeUserFileName("taro") + "A";
        // 5 letters 8 times make 40 characters, so the length is right and only the digits give it
        // away.
        QTest::newRow("not hexadecimal") << QString("notes").repeated(8);
        QTest::newRow("nothing") << QString();
    }
    void notUserFileNames()
    {
        QFETCH(QString, base);
        QVERIFY(PaddedUserNameOfFile(base).isEmpty());
    }

    void userNamesInFolder()
    {
        CreateUserFile("taro", "pw1");
        CreateUserFile("Kenta", "pw1");
        writeBytes(m_userDir + "notes.txt", "x");
        // A proper user name with another ending: the ending decides first, and the file is passed
        // over.
        writeBytes(m_userDir + MakeUserFileName("hanako") + ".snh", "x");
        QStringList names = UserNamesInFolder(m_userDir);
        names.sort();
        // The names are sorted because the folder's order is not what is tested. The extra
        // brackets keep the macro from taking the comma in the list for its own.
        QCOMPARE(names, (QStringList{"Kenta", "taro"}));
        // A folder that does not exist gives no names and no error.
        QVERIFY(UserNamesInFolder(m_userDir + "none/").isEmpty());
    }

    void lookAlikeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("alike");
        const QStringList names{"Kenta", "taro", "KENTA", "kenta2"};
        // The answers keep the list's order and spelling. "kenta2" stays out, because the whole
        // name has to match, not its beginning.
        QTest::newRow("other case") << "kenta" << names << QStringList{"Kenta", "KENTA"};
        QTest::newRow("full width") << QStringLiteral("ｋｅｎｔａ") << names << QStringList{"Kenta", "KENTA"};
        QTest::newRow("full-width digit") << QStringLiteral("kenta２") << names << QStringList{"kenta2"};
        // A name equal in each character is the user themselves and is left out; only other
        // spellings are reported.
        QTest::newRow("the same name is no look-alike") << "taro" << names << QStringList{};
        QTest::newRow("another name") << "jiro" << names << QStringList{};
        QTest::newRow("each once") << "TARO" << QStringList{"taro", "taro"} << QStringList{"taro"};
    }
    void lookAlikeNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, names);
        QTEST(LookAlikeUserNames(name, names), "alike");
    }

    // ---- The teacher's password line in the installation file ----------

    void withIniValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString keys = "; keys\r\n[Keys]\r\nContentKey=abc\r\n";
        QTest::newRow("no file") << "" << "[Teacher]\r\nPasswordHash=H\r\n";
        // The old text stays as it is; the new section follows after one blank line.
        QTest::newRow("section added after the keys, comments kept")
            << keys << keys + "\r\n[Teacher]\r\nPasswordHash=H\r\n";
        // The whole line is written anew, so its blanks and small letters go, while the header
        // keeps its spelling.
        QTest::newRow("value replaced in place")
            << keys + "\r\n[teacher]\r\n  passwordhash = old\r\n; note\r\n\r\n[Folders]\r\nProgramFolder=./\r\n"
            << keys + "\r\n[teacher]\r\nPasswordHash=H\r\n; note\r\n\r\n[Folders]\r\nProgramFolder=./\r\n";
        // The line goes in below the last key and above the blank line, so the gap between the
        // sections stays.
        QTest::newRow("key added to an existing section, before its blank line")
            << "[Teacher]\r\nOther=1\r\n\r\n[Keys]\r\nNameKey=x\r\n"
            << "[Teacher]\r\nOther=1\r\nPasswordHash=H\r\n\r\n[Keys]\r\nNameKey=x\r\n";
        // The first line takes the value and the second goes, so no old value is left for a reader
        // that uses the last one.
        QTest::newRow("a later line for the key dropped")
            << "[Teacher]\r\nPasswordHash=a\r\nPasswordHash=b\r\n" << "[Teacher]\r\nPasswordHash=H\r\n";
        // The comment is not taken for the key, and since the section has no other key the new
        // line stands right under the header.
        QTest::newRow("a commented key is left alone")
            << "[Teacher]\r\n;PasswordHash=a\r\n" << "[Teacher]\r\nPasswordHash=H\r\n;PasswordHash=a\r\n";
        QTest::newRow("the same key of another section is left alone")
            << "[Keys]\r\nPasswordHash=a\r\n" << "[Keys]\r\nPasswordHash=a\r\n\r\n[Teacher]\r\nPasswordHash=H\r\n";
    }
    void withIniValue()
    {
        QFETCH(QString, text);
        const QString result = WithIniValue(text, "Teacher", "PasswordHash", "H");
        QTEST(result, "expected");
        // Setting the same value again changes nothing, so repeated saving cannot pile up lines or
        // blank lines.
        QCOMPARE(WithIniValue(result, "Teacher", "PasswordHash", "H"), result);
    }

    // Setting the teacher's line rewrites the installation file whole and
    // keeps its keys, comments and encoding.
    void teacherPasswordLine()
    {
        const QString path = m_dir.filePath(QLatin1String(InstallSettingsFileName));
        // A missing file means no teacher's password is set; that is an empty string and not an
        // error.
        QCOMPARE(TeacherPasswordLine(), QString());
        writeBytes(path, "\xEF\xBB\xBF; \xE9\x8D\xB5\r\n[Keys]\r\nContentKey=otherkey\r\n");
        // Made once and used throughout, since a second hash of the same password would have
        // another salt and the byte comparisons would fail.
        const QString hash = HashPassword("teacher1");
        WriteTeacherPasswordLine(hash);
        QCOMPARE(TeacherPasswordLine(), hash);
        QCOMPARE(ContentKey(), "otherkey");
        QCOMPARE(readBytes(path), "\xEF\xBB\xBF; \xE9\x8D\xB5\r\n[Keys]\r\nContentKey=otherkey\r\n\r\n[Teacher]\r\nPasswordHash="
                                      + hash.toLatin1() + "\r\n");
        // The lock file beside the installation file has to be gone once the write is done.
        QVERIFY(!QFileInfo::exists(path + ".lock"));
        QFile::remove(path);
        WriteTeacherPasswordLine(hash);
        // Where no file was there, one is made with only this section, without a mark or a leading
        // blank line.
        QCOMPARE(readBytes(path), "[Teacher]\r\nPasswordHash=" + hash.toLatin1() + "\r\n");
        QFile::remove(path);

        // Installed from the package, the file is a link into /etc/hotaru:
        // the file linked to gets the line, and the link stays a link.
        const QString target = m_dir.filePath(QStringLiteral("etc-hotaru-install.ini"));
        writeBytes(target, "[Keys]\r\nContentKey=otherkey\r\n");
        QVERIFY(QFile::link(target, path));
        WriteTeacherPasswordLine(hash);
        // Writing a new file and renaming it over the path would put a plain file in the link's
        // place and leave the target with the old text.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(TeacherPasswordLine(), hash);
        QCOMPARE(readBytes(target), "[Keys]\r\nContentKey=otherkey\r\n\r\n[Teacher]\r\nPasswordHash="
                                        + hash.toLatin1() + "\r\n");
        // Removes the link only; the target needs its own call, as init() knows just the
        // installation file's name.
        QFile::remove(path);
        QFile::remove(target);
    }

    void seisekiRecordDate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::newRow("the program's own form") << "2026/12/16" << "C" << QDate(2026, 12, 16);
        // The year has two digits, and 26 must be read as 2026 and not as 1926.
        QTest::newRow("a locale's short date") << "12/16/26" << "en_US" << QDate(2026, 12, 16);
        QTest::newRow("Japanese short date") << "2026/01/05" << "ja_JP" << QDate(2026, 1, 5);
        QTest::newRow("no date") << "yesterday" << "C" << QDate();
        QTest::newRow("empty") << "" << "C" << QDate();
    }
    void seisekiRecordDate()
    {
        QFETCH(QString, field);
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        // No date comes back as an empty optional; value_or turns it into a null QDate, so rows
        // with and without a date share one comparison.
        QCOMPARE(SeisekiRecordDate(field, QLocale(locale)).value_or(QDate()), date);
        if (date.isValid()) // what the program writes reads back
            QCOMPARE(SeisekiRecordDate(SeisekiDateText(date, QLocale(locale)), QLocale(locale)), date);
    }

    void contentKeyFromTheInstallFile()
    {
        writeBytes(m_dir.filePath(QLatin1String(InstallSettingsFileName)),
                   "[Keys]\nContentKey=otherkey\n");
        CreateUserFile("taro", "pass1");
        const QString path = userPath("taro");
        // Decoded by hand, because plainLines would use the default key.
        const QString line = SplitLines(DecodeFileBytes(readBytes(path))).first();
        QCOMPARE(SplitLines(DecodeText(line, "otherkey")).value(0), "taro");
        QVERIFY(CheckPassword("taro", "pass1"));
        // Under the default key the same file no longer decodes to its name.
        QFile::remove(m_dir.filePath(QLatin1String(InstallSettingsFileName)));
        // A wrong key raises no error, since the digits are still valid hexadecimal; it just gives
        // other characters. value(0) also covers the case that no line comes out.
        QVERIFY(plainLines(path).value(0) != "taro");
    }
};

// Runs with a QCoreApplication, so no display is needed; the message boxes are replaced by
// ScriptedMessageBoxes. The moc output is included below because a class with Q_OBJECT is defined
// in this source file.
QTEST_GUILESS_MAIN(TstUnitCode)
#include "tst_unitcode.moc"
