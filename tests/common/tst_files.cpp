// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader and the one writer every file of the program goes through:
// what they refuse to read or write, and what a write leaves behind; and
// what of that a later start removes.
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/Leftovers.h"
#include "support/FileSizeLimit.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <QProcess>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs the reader, the writers and the leftovers sweep against real files in a temporary folder
// that is made anew for each test row. Fixtures are mostly laid and inspected with QFile and plain
// POSIX calls, so that a mistake in the code under test cannot hide itself. Failures come out as
// FileError, which problemOf turns into a value a row can compare with the problem it expects.
// Checks then look at what is left on disk: contents, mode bits, and the full list of names in the
// folder. The two declarations here let the enums travel through QVariant, as QTest's data columns
// need for FileKind.
Q_DECLARE_METATYPE(FileKind)
Q_DECLARE_METATYPE(FileProblem)

namespace {

// The POSIX calls below take bytes in the file system's encoding. The array is a temporary, so its
// constData() holds only until the end of the full expression that calls this.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Truncates what is there and follows links. A fixture that cannot be written aborts the whole
// run, since a test on a wrong fixture would tell nothing.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

// A file that is missing or cannot be opened gives the same empty array as an empty file, so only
// a comparison with non-empty contents also shows that the file exists.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks at the name itself, not at a link's target. The mask drops the file type and keeps the
// permission, set-ID and sticky bits: 0100640 for a regular file gives 0640. A name that cannot be
// looked up gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// True for a dangling link too, which QFile::exists() reports as absent because it follows the
// link.
bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The umask can only be read by setting it, so it is set to 0 and put back at once; it belongs to
// the whole process, and a file created in between would get no masking.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Runs `body`, which must throw FileError; gives the error's problem and
// keeps its message.
template <typename Body>
std::optional<FileProblem> problemOf(Body body, QString* message = nullptr)
{
    try {
        // Only FileError is caught: another exception passes through and fails the test.
        body();
    } catch (const FileError& e) {
        if (message)
            *message = e.message();
        return e.problem();
    }
    // No value means that the body ran to its end, so a comparison with an expected problem fails
    // when nothing was refused.
    return std::nullopt;
}

// Sets the modification time of `path` itself (a link's own, not its
// target's) to `secondsAgo` seconds before now.
void age(const QString& path, qint64 secondsAgo)
{
    const timespec now{std::time(nullptr) - secondsAgo, 0};
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    const timespec times[2] = {now, now};
    if (::utimensat(AT_FDCWD, native(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot age %s", qPrintable(path));
}

// Has no metatype declaration, so it goes through the data columns as an int and is cast back in
// leftoversOfKills.
enum class Entry { File, Link, Folder };

} // namespace

// QtTest runs the private slots; a slot named with _data fills the table for the slot of the same
// name, which then runs once for each row, with init before each run.
class TstFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Ends with a slash, so that path() can join by plain concatenation.
    QString m_folder;

    QString path(const QString& name) const { return m_folder + name; }
    // The names in the folder, hidden ones (a temporary file) included.
    QStringList names() const
    {
        // QDir::System is needed for dangling links, which entryList otherwise leaves out. Sorting
        // by name gives a fixed order, which the tests rely on when they compare with a literal
        // list.
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous one and removes its files, so no row sees
        // what an earlier row left.
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + u'/';
        // The bystander: links point to it, and tests check that it still says "good" and that
        // nothing unexpected stands beside it.
        writeBytes(path(QStringLiteral("good.txt")), "good");
    }

    // Each form a mistyped folder setting or a planted name can take; a
    // form that is refused is refused before anything waits or grows.
    void reading_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<int>("problem"); // -1: read normally
        const int ok = -1;
        QTest::newRow("regular file") << "file" << FileKind::DataTable << ok;
        QTest::newRow("missing") << "missing" << FileKind::DataTable << int(FileProblem::Missing);
        QTest::newRow("folder") << "folder" << FileKind::HelpText << int(FileProblem::NotRegular);
        // Opening a pipe for reading normally waits until someone writes to it, so a reader that
        // opened it that way would hang here instead of failing.
        QTest::newRow("named pipe, nobody writing") << "fifo" << FileKind::DataTable << int(FileProblem::NotRegular);
        QTest::newRow("named pipe, user file") << "fifo" << FileKind::UserFile << int(FileProblem::NotRegular);
        // The device never ends, so reading until the end would grow without limit. The kind
        // decides the answer: data kinds follow the link and find a device, while the settings
        // file is refused for being a link at all.
        QTest::newRow("link to /dev/zero") << "zero" << FileKind::DataTable << int(FileProblem::NotRegular);
        QTest::newRow("link to /dev/zero, settings file") << "zero" << FileKind::UserSettings
                                                          << int(FileProblem::Link);
        QTest::newRow("link to a file, data (shared data set)") << "link" << FileKind::Picture << ok;
        QTest::newRow("link to a file, user file") << "link" << FileKind::UserFile << int(FileProblem::Link);
        QTest::newRow("link to a file, answer history") << "link" << FileKind::AnswerHistory
                                                        << int(FileProblem::Link);
        // For a user file the link itself is the problem, whether or not its target exists; for
        // data the link is followed and nothing is found, hence Missing.
        QTest::newRow("dangling link, user file") << "dangling" << FileKind::UserFile << int(FileProblem::Link);
        QTest::newRow("dangling link, data") << "dangling" << FileKind::DataTable << int(FileProblem::Missing);
        QTest::newRow("exactly the bound") << "bound" << FileKind::InstallSettings << ok;
        QTest::newRow("one byte beyond the bound") << "beyond" << FileKind::InstallSettings
                                                   << int(FileProblem::TooLarge);
        // Files in /proc report size 0 yet have contents, so a reader that trusted the reported
        // size would return nothing.
        QTest::newRow("/proc file that reports no size") << "proc" << FileKind::UserSettings << ok;
    }
    void reading()
    {
        QFETCH(QString, form);
        QFETCH(FileKind, kind);
        QFETCH(int, problem);
        const QString name = path(QStringLiteral("under-test"));
        // The bound comes from the kind's own rules, so the two size rows stay right at the edge
        // when that bound changes.
        const qint64 bound = RulesOf(kind).maxBytes;
        // Stays the name in the test folder for each form except "proc", which reads a file of the
        // system instead.
        QString target = name;
        if (form == QLatin1String("file"))
            writeBytes(name, "abc");
        else if (form == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(name));
        else if (form == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native(name).constData(), 0600), 0);
        else if (form == QLatin1String("zero"))
            QCOMPARE(::symlink("/dev/zero", native(name).constData()), 0);
        else if (form == QLatin1String("link"))
            QCOMPARE(::symlink(native(path(QStringLiteral("good.txt"))).constData(), native(name).constData()), 0);
        else if (form == QLatin1String("dangling"))
            QCOMPARE(::symlink(native(path(QStringLiteral("nowhere"))).constData(), native(name).constData()), 0);
        else if (form == QLatin1String("bound") || form == QLatin1String("beyond")) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing leaves a hole, so even a large bound takes hardly any disk space. The bound
            // itself must be read in full, and one byte more must be refused.
            QVERIFY(f.resize(form == QLatin1String("bound") ? bound : bound + 1)); // sparse
        } else if (form == QLatin1String("proc"))
            target = QStringLiteral("/proc/self/status");

        QString message;
        QByteArray bytes;
        // On a refusal the assignment never happens and bytes stays empty; the message is kept for
        // the checks at the end and for the failure text.
        const std::optional<FileProblem> got = problemOf([&] { bytes = ReadFileBytes(target, kind); }, &message);
        if (problem < 0) {
            QVERIFY2(!got, qPrintable(message));
            if (form == QLatin1String("file"))
                QCOMPARE(bytes, QByteArray("abc"));
            else if (form == QLatin1String("link"))
                QCOMPARE(bytes, QByteArray("good"));
            else if (form == QLatin1String("bound"))
                QCOMPARE(bytes.size(), bound);
            else if (form == QLatin1String("proc"))
                QVERIFY(bytes.contains("Pid:"));
            // Rows that read normally end here; what follows is for refusals only.
            return;
        }
        QVERIFY(got);
        QCOMPARE(int(*got), problem);
        // The message names the file and says why.
        QVERIFY2(message.contains(target), qPrintable(message));
        // A missing file is told in words of its own, "not found"; the other refusals are
        // recognised by the full-width bracket that opens their reason.
        const QString why = *got == FileProblem::Missing ? QStringLiteral("見つかりません") : QStringLiteral("（");
        QVERIFY2(message.contains(why), qPrintable(message));
    }

    void saveReplacesAndKeepsTheMode()
    {
        const QString target = path(QStringLiteral("settings.ini"));
        writeBytes(target, "old");
        // 0640 is neither the private 0600 nor the 0644 a common umask of 022 would give, so
        // finding it afterwards shows that it was taken over from the old file.
        QCOMPARE(::chmod(native(target).constData(), 0640), 0);
        SaveFileAtomically(target, "new contents", FileKind::UserSettings);
        QCOMPARE(readBytes(target), QByteArray("new contents"));
        QCOMPARE(modeOf(target), mode_t(0640));
        // A private kind keeps an existing file's mode as well.
        QCOMPARE(::chmod(native(target).constData(), 0644), 0);
        // A new user file would get 0600 here, so 0644 can only come from the file that was there.
        SaveFileAtomically(target, "user", FileKind::UserFile);
        QCOMPARE(modeOf(target), mode_t(0644));
        // A temporary file left beside the target would show up as a third name.
        QCOMPARE(names(), QStringList({QStringLiteral("good.txt"), QStringLiteral("settings.ini")}));
    }

    void newFilesTakeTheirKindsMode_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<int>("mode");
        // Worked out from the running umask rather than written down: with 022 it is 0666 & ~022 =
        // 0644, with 077 it is 0600.
        const int umasked = 0666 & ~int(currentUmask());
        QTest::newRow("user file, created") << FileKind::UserFile << true << 0600;
        QTest::newRow("user file, saved") << FileKind::UserFile << false << 0600;
        QTest::newRow("answer history") << FileKind::AnswerHistory << false << 0600;
        QTest::newRow("settings file: as the umask says") << FileKind::UserSettings << false << umasked;
        // An export holds a learner's results: private, like the files it comes from.
        QTest::newRow("export, created") << FileKind::Export << true << 0600;
        QTest::newRow("export, saved") << FileKind::Export << false << 0600;
    }
    void newFilesTakeTheirKindsMode()
    {
        QFETCH(FileKind, kind);
        QFETCH(bool, exclusive);
        QFETCH(int, mode);
        const QString target = path(QStringLiteral("new"));
        // Both ways of making a new file must agree on the mode. The target does not exist yet, so
        // the save has no older mode to keep.
        if (exclusive)
            CreateFileExclusively(target, "x", kind);
        else
            SaveFileAtomically(target, "x", kind);
        QCOMPARE(modeOf(target), mode_t(mode));
        QCOMPARE(readBytes(target), QByteArray("x"));
    }

    // A classroom's shared user folder has the set-group-ID bit: the
    // learners' new files are readable by its group (the teacher's account).
    void newPrivateFilesInASetGroupIdFolder_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<int>("how"); // 0 create, 1 save, 2 append
        QTest::addColumn<bool>("setGroupId");
        QTest::addColumn<int>("mode");
        // Owner and group may read and write, less what the umask takes away: 022 gives 0640, 002
        // gives 0660. Others get nothing under either, unlike the settings file, which starts from
        // 0666.
        const int group = 0660 & ~int(currentUmask());
        const int umasked = 0666 & ~int(currentUmask());
        QTest::newRow("user file, created") << FileKind::UserFile << 0 << true << group;
        QTest::newRow("user file, saved") << FileKind::UserFile << 1 << true << group;
        QTest::newRow("answer history, appended") << FileKind::AnswerHistory << 2 << true << group;
        QTest::newRow("answer history, appended, plain folder") << FileKind::AnswerHistory << 2 << false << 0600;
        QTest::newRow("settings file: as the umask says") << FileKind::UserSettings << 1 << true << umasked;
    }
    void newPrivateFilesInASetGroupIdFolder()
    {
        QFETCH(FileKind, kind);
        QFETCH(int, how);
        QFETCH(bool, setGroupId);
        QFETCH(int, mode);
        const QString folder = path(QStringLiteral("class"));
        QCOMPARE(::mkdir(native(folder).constData(), 0770), 0);
        // mkdir's mode is cut by the umask, so chmod sets the exact bits afterwards, with or
        // without the set-group-ID bit (02000).
        QCOMPARE(::chmod(native(folder).constData(), setGroupId ? 02770 : 0770), 0);
        const QString target = folder + QStringLiteral("/new");
        if (how == 0)
            CreateFileExclusively(target, "x", kind);
        else if (how == 1)
            SaveFileAtomically(target, "x", kind);
        else
            AppendLinesDurably(target, "x\r\n", kind);
        // The target was absent until now, so the append had to create the file and choose its
        // mode as the other two do.
        QCOMPARE(modeOf(target), mode_t(mode));
        // An existing file keeps its mode there too.
        QCOMPARE(::chmod(native(target).constData(), 0600), 0);
        // With the set-group-ID bit a new file would usually get more than 0600, so a save that
        // chose the mode afresh would be noticed.
        SaveFileAtomically(target, "y", kind);
        QCOMPARE(modeOf(target), mode_t(0600));
    }

    void privateFolder()
    {
        QVERIFY(MakePrivateFolder(path(QStringLiteral("user"))));
        QCOMPARE(modeOf(path(QStringLiteral("user"))), mode_t(0700));
        // False tells that this call did not make the folder; the second call finds the one made
        // by the first.
        QVERIFY(!MakePrivateFolder(path(QStringLiteral("user"))));
    }

    // Anyone who can write a shared folder can plant a link named as
    // another learner's file; no write ever goes through one.
    void neverWritesThroughALink_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("exclusive");
        QTest::newRow("link to a file, saved") << false << false;
        QTest::newRow("link to a file, created") << false << true;
        QTest::newRow("dangling link, saved") << true << false;
        QTest::newRow("dangling link, created") << true << true;
    }
    void neverWritesThroughALink()
    {
        QFETCH(bool, dangling);
        QFETCH(bool, exclusive);
        // "elsewhere" is never created by the test, so the link to it dangles; a write that
        // followed the link would bring it into being.
        const QString target = path(dangling ? QStringLiteral("elsewhere") : QStringLiteral("good.txt"));
        const QString link = path(QStringLiteral("planted.snb"));
        QCOMPARE(::symlink(native(target).constData(), native(link).constData()), 0);
        const std::optional<FileProblem> got = problemOf([&] {
            if (exclusive)
                CreateFileExclusively(link, "secret", FileKind::UserFile);
            else
                SaveFileAtomically(link, "secret", FileKind::UserFile);
        });
        // The exclusive create must also say Link, not Exists, though the name is taken in both
        // cases.
        QCOMPARE(got, std::optional<FileProblem>(FileProblem::Link));
        // The link must stay a link: replacing it with a regular file would also be a change to a
        // name someone else put there.
        QVERIFY(isLink(link));
        // In the dangling rows the target must still be absent; in the others it must still be
        // there.
        QCOMPARE(QFile::exists(target), !dangling);
        QCOMPARE(readBytes(path(QStringLiteral("good.txt"))), QByteArray("good"));
        QCOMPARE(names(), QStringList({QStringLiteral("good.txt"), QStringLiteral("planted.snb")}));
    }

    void createIsExclusive()
    {
        const QString target = path(QStringLiteral("taro.snb"));
        CreateFileExclusively(target, "first", FileKind::UserFile);
        // The second create must leave the first contents alone, not merely report the clash,
        // hence the check of the bytes below.
        QCOMPARE(problemOf([&] { CreateFileExclusively(target, "second", FileKind::UserFile); }),
                 std::optional<FileProblem>(FileProblem::Exists));
        QCOMPARE(readBytes(target), QByteArray("first"));
        QCOMPARE(names(), QStringList({QStringLiteral("good.txt"), QStringLiteral("taro.snb")}));
    }

    void refusesWhatItsReaderWouldRefuse()
    {
        const QString target = path(QStringLiteral("settings.ini"));
        writeBytes(target, "old");
        // The smallest size that is refused: the reading rows show that exactly maxBytes can still
        // be read back.
        const QByteArray tooLarge(RulesOf(FileKind::UserSettings).maxBytes + 1, 'a');
        QCOMPARE(problemOf([&] { SaveFileAtomically(target, tooLarge, FileKind::UserSettings); }),
                 std::optional<FileProblem>(FileProblem::TooLarge));
        // The refusal comes before the old file is touched, so a save that is too large loses
        // nothing.
        QCOMPARE(readBytes(target), QByteArray("old"));
        // Neither is anything but a regular file replaced.
        QVERIFY(QDir().mkdir(path(QStringLiteral("folder.ini"))));
        QCOMPARE(problemOf([&] { SaveFileAtomically(path(QStringLiteral("folder.ini")), "x", FileKind::UserSettings); }),
                 std::optional<FileProblem>(FileProblem::NotRegular));
        QVERIFY(QFileInfo(path(QStringLiteral("folder.ini"))).isDir());
    }

    void missingFolder()
    {
        const QString target = path(QStringLiteral("no/such/folder/s.txt"));
        QString message;
        // A missing folder counts as NotWritable, not as Missing, which the reader uses for the
        // file itself; the message is what names the folder as the cause.
        QCOMPARE(problemOf([&] { SaveFileAtomically(target, "x", FileKind::UserSettings); }, &message),
                 std::optional<FileProblem>(FileProblem::NotWritable));
        QVERIFY2(message.contains(QStringLiteral("フォルダが見つかりません")), qPrintable(message));
        QCOMPARE(problemOf([&] { CreateFileExclusively(target, "x", FileKind::UserFile); }),
                 std::optional<FileProblem>(FileProblem::NotWritable));
    }

    // An append this copy cannot make (a file-size limit below the file's
    // size: nothing of it is written) while another writer appends to the
    // same file, as an unlocked log or a share's client whose view of the
    // size is old sees it: the failed append takes back only what it wrote
    // itself, never the other writer's lines that came after the size it
    // saw.
    void aFailedAppendTakesBackOnlyWhatItWrote()
    {
        REQUIRE_FILE_SIZE_LIMIT();
        const QString path = m_dir->path() + QStringLiteral("/shared.log");
        // 4097 bytes, already well above the limit of 1024 set below, so an append at the end of
        // the file cannot write even its first byte.
        writeBytes(path, QByteArray(4096, 'x') + '\n');
        QProcess other;
        // The shell opens the file for appending anew for each line. The path is passed as $1,
        // with "sh" as $0, so no character in it is read as part of the script.
        other.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("i=0; while [ $i -lt 3000 ]; do echo \"line $i\" >> \"$1\"; i=$((i+1)); done"),
                     QStringLiteral("sh"), path});
        // The other writer must be running before the limit is set, because a child process
        // inherits the limits in force when it is started and would be refused as well.
        QVERIFY(other.waitForStarted());
        int refused = 0;
        {
            const FileSizeLimit limit(1024);
            while (other.state() != QProcess::NotRunning) {
                try {
                    AppendLinesDurably(path, "refused\r\n", FileKind::Export);
                } catch (const FileError&) {
                    // An append that did get through would not be counted, and its "refused" line
                    // would break the comparison of lines at the end.
                    ++refused;
                }
                // No event loop runs here, so this call is what lets QProcess notice that the
                // child has ended; without it state() would never change and the loop would not
                // stop.
                other.waitForFinished(0);
            }
        }
        QCOMPARE(other.exitCode(), 0);
        const QList<QByteArray> lines = readBytes(path).split('\n');
        QList<QByteArray> expected{QByteArray(4096, 'x')};
        for (int i = 0; i < 3000; ++i)
            expected.append("line " + QByteArray::number(i));
        // The file ends with a newline, so split() gives an empty last piece. With the first line
        // of x's that makes 3002 entries, which is why 2 is taken off in the message below.
        expected.append(QByteArray());
        qInfo("%d appends refused while the other writer added 3000 lines; %lld lines of it kept",
              refused, static_cast<long long>(lines.size() - 2));
        // Without at least one refusal during the other's writing, the comparison below would hold
        // without having tested anything.
        QVERIFY(refused > 0);
        // Compares contents and order, so a line cut short, lost or overwritten by a failed append
        // shows, even when the count is right.
        QCOMPARE(lines, expected);
    }

    void leftoversOfKills_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("removed");
        // Milliseconds become seconds, and a minute more puts the entry clearly past the age at
        // which it may be removed.
        const qint64 old = LeftoverAgeMs / 1000 + 60;
        const qint64 recent = 5; // another copy may be writing it right now
        const Entry file = Entry::File;
        auto row = [](const char* tag, const char* name, Entry entry, qint64 secondsAgo, bool removed) {
            QTest::newRow(tag) << QString::fromLatin1(name) << int(entry) << secondsAgo << removed;
        };
        row("writer's temporary file", ".hotaru-9f3a0c1d.tmp", file, old, true);
        row("writer's temporary file being written", ".hotaru-9f3a0c1d.tmp", file, recent, false);
        row("guard of a lock's guard", "4A5B.lock.rmlock.rmlock", file, old, true);
        row("guard of a lock's guard in use", "4A5B.lock.rmlock.rmlock", file, recent, false);
        row("settings lock's guard's guard", "tarohotaru.ini.lock.rmlock.rmlock", file, old, true);
        // The link, folder and foreign-name rows are all old enough, so only their type or name
        // can be what keeps them.
        row("link with a temporary file's name", ".hotaru-9f3a0c1d.tmp", Entry::Link, old, false);
        row("folder with a temporary file's name", ".hotaru-9f3a0c1d.tmp", Entry::Folder, old, false);
        row("link with a guard's guard's name", "4A5B.lock.rmlock.rmlock", Entry::Link, old, false);
        // Names that are not the program's own leftovers.
        row("lock", "4A5B.lock", file, old, false);
        // One ".rmlock" is not enough: only the guard of a guard, with the suffix twice, counts as
        // a leftover.
        row("lock's guard", "4A5B.lock.rmlock", file, old, false);
        row("user file", "4A5B.snb", file, old, false);
        row("someone's temporary file", "notes.tmp", file, old, false);
        // "backup" has the letters k, u and p, which are not hexadecimal digits; the next row has
        // good digits but does not start with the program's prefix.
        row("not hexadecimal", ".hotaru-backup.tmp", file, old, false);
        row("prefixed", "x.hotaru-9f3a.tmp", file, old, false);
        row("nothing before the guard's suffix", ".lock.rmlock.rmlock", file, old, false);
    }
    // What a killed copy left behind goes at the next start, when it is
    // old enough that no copy is still writing it; only regular files with
    // the program's own names, in the folder itself, never through a link.
    void leftoversOfKills()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, removed);
        const QString target = path(QStringLiteral("good.txt"));
        switch (Entry(entry)) {
        case Entry::File:
            writeBytes(path(name), "half");
            break;
        case Entry::Link:
            QVERIFY(QFile::link(target, path(name)));
            break;
        case Entry::Folder:
            QVERIFY(QDir().mkdir(path(name)));
            break;
        }
        // Comes after the entry is made, since making it sets the time to now. For a link it is
        // the link's own time that changes, so good.txt stays recent.
        age(path(name), secondsAgo);
        // The same name one folder down stays: only the folder itself is looked at.
        QVERIFY(QDir().mkdir(path(QStringLiteral("below"))));
        writeBytes(path(QStringLiteral("below/")) + name, "half");
        age(path(QStringLiteral("below/")) + name, secondsAgo);

        // The count also covers the copy in the folder below: a sweep that went down into it would
        // remove two in the rows that expect 1.
        QCOMPARE(RemoveLeftovers(m_folder), removed ? 1 : 0);
        // exists() follows links, so isLink is asked too: a link left in place counts as kept even
        // if its target were gone.
        QCOMPARE(QFileInfo::exists(path(name)) || isLink(path(name)), !removed);
        // Shows that a link with a leftover's name did not lead the removal to the file it points
        // to.
        QCOMPARE(readBytes(target), QByteArray("good"));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("below/")) + name));
        // A folder that does not exist is no error: there is simply nothing to remove.
        QCOMPARE(RemoveLeftovers(path(QStringLiteral("missing/"))), 0);
    }
};

// Gives the tests a QCoreApplication without a GUI, so they run where there is no display. The moc
// output is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
