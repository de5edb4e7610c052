// SPDX-License-Identifier: GPL-3.0-or-later
// The system layer (common/Platform.h) as the file layer uses it, on the
// system the test runs on: Linux, and the Windows build under Wine. Rows
// that need one system's behaviour skip on the other and say why.
#include "common/EndSignals.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/Platform.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

const char* const kSessionChild = "--session-child";

// Whether `call` throws FileError, and with which problem.
template <typename Call>
std::optional<FileProblem> problemOf(Call call)
{
    try {
        call();
    } catch (const FileError& e) {
        return e.problem();
    }
    return std::nullopt;
}

// What `call` threw, in words; empty when it succeeded.
template <typename Call>
QString failureOf(Call call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

QByteArray readWhole(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A symbolic link at `link` to `target`; false where the system lets
// nobody but an administrator make one, or makes none (Wine).
bool makeSymbolicLink(const QString& target, const QString& link)
{
#ifdef Q_OS_WIN
    constexpr DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // Wine 8 answers yes and makes nothing: the name must be there after.
    return (CreateSymbolicLinkW(from.c_str(), to.c_str(), unprivileged)
            || CreateSymbolicLinkW(from.c_str(), to.c_str(), 0))
        && GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return QFile::link(target, link);
#endif
}

// Ends the child's session as the system does: on Windows the log-off's
// WM_QUERYENDSESSION and WM_ENDSESSION to its windows, each of which must
// be answered at once (the answer in `answered`); elsewhere SIGTERM.
void endSessionOf(QProcess& child, QStringList& answered)
{
#ifdef Q_OS_WIN
    struct Search {
        DWORD pid;
        std::vector<HWND> windows;
    } search{DWORD(child.processId()), {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->pid)
                s->windows.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (const UINT message : {UINT(WM_QUERYENDSESSION), UINT(WM_ENDSESSION)}) {
        for (HWND hwnd : search.windows) {
            DWORD_PTR result = 0;
            QElapsedTimer took;
            took.start();
            const bool sent = SendMessageTimeoutW(hwnd, message, message == WM_ENDSESSION ? TRUE : 0,
                                                  ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 3000, &result);
            if (message == WM_QUERYENDSESSION && sent)
                answered << QStringLiteral("%1 in %2 ms").arg(result ? QStringLiteral("yes") : QStringLiteral("no"))
                                .arg(took.elapsed());
        }
    }
#else
    Q_UNUSED(answered);
    child.terminate(); // SIGTERM
#endif
}

// The child of sessionEndInTheMiddleOfASet: a program in the middle of a
// set, whose answers are saved on its way out as the program's are.
int runSessionChild(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString answersPath = QString::fromLocal8Bit(argv[2]);
    const QString readyPath = QString::fromLocal8Bit(argv[3]);
    QWindow window;
    window.setTitle(QStringLiteral("hotaru session child"));
    window.resize(200, 100);
    window.show();
    EndSignals ends;
    QObject::connect(&ends, &EndSignals::Requested, &app, [] { QCoreApplication::exit(0); });
    QStringList answers;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, &app, [&] {
        answers << QStringLiteral("answer %1").arg(answers.size() + 1);
        if (answers.size() == 5)
            SaveFileAtomically(readyPath, "ready\n", FileKind::Export);
    });
    answering.start(10);
    const int code = app.exec();
    answers << QStringLiteral("saved on the way out, signal %1").arg(ends.Received());
    SaveFileAtomically(answersPath, answers.join(u'\n').toUtf8(), FileKind::AnswerHistory);
    return code;
}

} // namespace

class TstPlatform : public QObject {
    Q_OBJECT

    // Joined by hand: a name such as "a:b" is not taken for a drive.
    QString path(const QString& name) const { return FDir.path() + u'/' + name; }

private slots:
    void init() { QVERIFY(FDir.isValid()); }
    void cleanup()
    {
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
    }

    // The program's own reader shares the file: a save while it reads
    // succeeds (at once where the system replaces an open file, else as
    // soon as the reader is done), and the reader reads the bytes it opened.
    void replaceWhileTheProgramReads()
    {
        const QString file = path(QStringLiteral("learner.snb"));
        const QByteArray before(64 * 1024, 'a'), after(1000, 'b');
        QCOMPARE(failureOf([&] { SaveFileAtomically(file, before, FileKind::UserFile); }), QString());
        const std::optional<Platform::FileStatus> old = Platform::StatusOf(file);
        QVERIFY(old);
        int fd = -1;
        QCOMPARE(failureOf([&] { fd = OpenFileToRead(file, FileKind::UserFile); }), QString());
        QByteArray seen(before.size(), Qt::Uninitialized);
        QCOMPARE(Platform::ReadAt(fd, seen.data(), 100, 0), qint64(100));
        qint64 rest = -1;
        std::thread reader([&] {
            QThread::msleep(300);
            rest = Platform::ReadAt(fd, seen.data() + 100, seen.size() - 100, 100);
            Platform::Close(fd);
        });
        QElapsedTimer took;
        took.start();
        const QString saved = failureOf([&] { SaveFileAtomically(file, after, FileKind::UserFile); });
        const qint64 saveMs = took.elapsed();
        reader.join();
        QCOMPARE(saved, QString());
        QCOMPARE(rest, qint64(seen.size() - 100));
        QCOMPARE(seen, before);
        QCOMPARE(ReadFileBytes(file, FileKind::UserFile), after);
        qInfo("saved in %lld ms while the program's reader had the file open for 300 ms more", saveMs);
        // The name stands for another file now: the lock and history checks
        // tell a replaced file by this.
        const std::optional<Platform::FileStatus> now = Platform::StatusOf(file);
        QVERIFY(now);
        QVERIFY(!now->sameFile(*old));
        QCOMPARE(namesIn(FDir.path()), QStringList{QStringLiteral("learner.snb")});
    }

    // Another program (an editor, an antivirus) holds the file without
    // letting it be removed, for a moment: the save waits and succeeds.
    void replaceWhileAnotherProgramHoldsIt()
    {
        const QString file = path(QStringLiteral("learner.snb"));
        SaveFileAtomically(file, "old\r\n", FileKind::UserFile);
        auto holder = std::make_unique<QFile>(file);
        QVERIFY(holder->open(QIODevice::ReadOnly)); // Qt shares reading and writing only
        std::thread letGo([&] {
            QThread::msleep(400);
            holder->close();
        });
        QElapsedTimer took;
        took.start();
        const std::optional<FileProblem> problem
            = problemOf([&] { SaveFileAtomically(file, "new\r\n", FileKind::UserFile); });
        const qint64 saveMs = took.elapsed();
        letGo.join();
        QCOMPARE(problem, std::nullopt);
        QCOMPARE(readWhole(file), QByteArray("new\r\n"));
        qInfo("saved in %lld ms past a holder that let go after 400 ms", saveMs);
        QCOMPARE(namesIn(FDir.path()), QStringList{QStringLiteral("learner.snb")});
    }

    // A holder that never lets go: after a few seconds the save fails, says
    // so, and leaves the file as it was and no temporary file behind.
    void replaceRefusedWhileHeldTooLong()
    {
        if (!kWindows)
            QSKIP("POSIX: a rename replaces a file whoever has it open");
        const QString file = path(QStringLiteral("learner.snb"));
        SaveFileAtomically(file, "old\r\n", FileKind::UserFile);
        QFile holder(file);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QElapsedTimer took;
        took.start();
        const std::optional<FileProblem> problem
            = problemOf([&] { SaveFileAtomically(file, "new\r\n", FileKind::UserFile); });
        const qint64 failMs = took.elapsed();
        holder.close();
        QCOMPARE(problem, std::optional<FileProblem>(FileProblem::NotWritable));
        QVERIFY2(failMs >= 4000 && failMs < 15000, qPrintable(QString::number(failMs)));
        QCOMPARE(readWhole(file), QByteArray("old\r\n"));
        QCOMPARE(namesIn(FDir.path()), QStringList{QStringLiteral("learner.snb")});
    }

    void reservedNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("CON") << QStringLiteral("CON");
        QTest::newRow("nul with an extension") << QStringLiteral("nul.snb");
        QTest::newRow("com1 in small letters") << QStringLiteral("com1");
        QTest::newRow("LPT9 with an extension") << QStringLiteral("LPT9.ini");
        QTest::newRow("AUX and a trailing dot") << QStringLiteral("AUX.");
        QTest::newRow("PRN and a blank") << QStringLiteral("PRN .txt");
        QTest::newRow("a stream of a file") << QStringLiteral("a:b");
        QTest::newRow("a stream with its type") << QStringLiteral("learner.snb::$DATA");
    }

    // Where a file is expected, a device or a file's stream is never
    // opened, written or made.
    void reservedNamesRefused()
    {
        if (!kWindows)
            QSKIP("POSIX: these are ordinary file names");
        QFETCH(QString, name);
        if (name.startsWith(u'l'))
            SaveFileAtomically(path(QStringLiteral("learner.snb")), "x\r\n", FileKind::UserFile);
        const QStringList before = namesIn(FDir.path());
        const QString file = path(name);
        const std::optional<FileProblem> notRegular(FileProblem::NotRegular);
        QCOMPARE(problemOf([&] { ReadFileBytes(file, FileKind::UserFile); }), notRegular);
        QCOMPARE(problemOf([&] { SaveFileAtomically(file, "x", FileKind::UserFile); }), notRegular);
        QCOMPARE(problemOf([&] { CreateFileExclusively(file, "x", FileKind::UserFile); }), notRegular);
        QCOMPARE(problemOf([&] { AppendLinesDurably(file, "x\r\n", FileKind::AnswerHistory); }), notRegular);
        QCOMPARE(Platform::OpenToRead(file, true), -1);
        QCOMPARE(Platform::CreateNew(file, 0600), -1);
        QCOMPARE(namesIn(FDir.path()), before);
        QCOMPARE(Platform::StatusOf(file)->type, Platform::FileType::Device);
    }

    // A learner's own file is never read or written through a link: in a
    // shared folder anyone could plant one.
    void linkWhereAFileIsExpected()
    {
        const QString target = path(QStringLiteral("someone-else.txt"));
        const QString link = path(QStringLiteral("learner.snb"));
        SaveFileAtomically(target, "not the learner's\r\n", FileKind::Export);
        if (!makeSymbolicLink(target, link))
            QSKIP("Windows: no symbolic link could be made here (it needs an administrator or Developer Mode; "
                  "Wine 8 makes none)");
        const std::optional<FileProblem> isLink(FileProblem::Link);
        const std::optional<Platform::FileStatus> itself = Platform::StatusOf(link);
        QVERIFY2(itself, qPrintable(QString::number(errno)));
        QCOMPARE(itself->type, Platform::FileType::Link);
        const std::optional<Platform::FileStatus> pointedTo = Platform::StatusOf(link, true);
        QVERIFY2(pointedTo, qPrintable(QString::number(errno)));
        QCOMPARE(pointedTo->type, Platform::FileType::Regular);
        QCOMPARE(problemOf([&] { ReadFileBytes(link, FileKind::UserFile); }), isLink);
        QCOMPARE(problemOf([&] { SaveFileAtomically(link, "x", FileKind::UserFile); }), isLink);
        QCOMPARE(problemOf([&] { CreateFileExclusively(link, "x", FileKind::UserFile); }), isLink);
        QCOMPARE(problemOf([&] { AppendLinesDurably(link, "x\r\n", FileKind::AnswerHistory); }), isLink);
        QCOMPARE(Platform::OpenToRead(link, true), -1);
        QCOMPARE(errno, ELOOP);
        QCOMPARE(readWhole(target), QByteArray("not the learner's\r\n"));
        // A kind that may be a link is read through it.
        QCOMPARE(ReadFileBytes(link, FileKind::DataTable), QByteArray("not the learner's\r\n"));
    }

    // Of several copies creating one name at once, exactly one succeeds
    // and the file holds its bytes whole.
    void exclusiveCreateRace()
    {
        constexpr int seats = 8;
        for (int round = 0; round < 20; ++round) {
            const QString file = path(QStringLiteral("new-%1.snb").arg(round));
            std::atomic<int> go{0};
            std::vector<std::optional<FileProblem>> results(seats);
            std::vector<std::thread> threads;
            for (int seat = 0; seat < seats; ++seat)
                threads.emplace_back([&, seat] {
                    ++go;
                    while (go.load() < seats) {
                    }
                    results[size_t(seat)] = problemOf([&] {
                        CreateFileExclusively(file, QByteArray(4096, char('A' + seat)), FileKind::UserFile);
                    });
                });
            for (std::thread& t : threads)
                t.join();
            int won = -1;
            for (int seat = 0; seat < seats; ++seat) {
                if (!results[size_t(seat)]) {
                    QCOMPARE(won, -1);
                    won = seat;
                } else {
                    QCOMPARE(results[size_t(seat)], std::optional<FileProblem>(FileProblem::Exists));
                }
            }
            QVERIFY(won >= 0);
            QCOMPARE(readWhole(file), QByteArray(4096, char('A' + won)));
        }
        QCOMPARE(namesIn(FDir.path()).size(), 20);
    }

    // Why a save failed is the system's reason in the program's words.
    void failureReasons()
    {
        const QString file = path(QStringLiteral("missing/learner.snb"));
        try {
            SaveFileAtomically(file, "x", FileKind::UserFile);
            QFAIL("saved into a missing folder");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::NotWritable);
            QCOMPARE(e.reason(), ErrnoReason(ENOENT));
        }
        QVERIFY(!Platform::MakeFolder(path(QStringLiteral("a/b")), 0700));
        QCOMPARE(errno, ENOENT);
        QVERIFY(Platform::MakeFolder(path(QStringLiteral("a")), 0700));
        QVERIFY(!Platform::MakeFolder(path(QStringLiteral("a")), 0700));
        QCOMPARE(errno, EEXIST);
        QCOMPARE(Platform::StatusOf(path(QStringLiteral("a")))->type, Platform::FileType::Folder);
        QVERIFY(Platform::CanWriteIn(FDir.path()));
        QCOMPARE(namesIn(FDir.path()), QStringList{QStringLiteral("a")});
    }

    // The session ends (a log-off) in the middle of a set: the log-off is
    // answered at once and never refused, and the answers are saved.
    void sessionEndInTheMiddleOfASet()
    {
        const QString answers = path(QStringLiteral("answers.snh"));
        const QString ready = path(QStringLiteral("ready"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kSessionChild), answers, ready});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ready), 20000);
        QStringList answered;
        endSessionOf(child, answered);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QList<QByteArray> lines = readWhole(answers).split('\n');
        QVERIFY2(lines.size() >= 6, readWhole(answers).constData());
        QCOMPARE(lines.first(), QByteArray("answer 1"));
        QCOMPARE(lines.last(), QByteArray("saved on the way out, signal 15"));
        if (kWindows) {
            QVERIFY(!answered.isEmpty());
            for (const QString& answer : answered)
                QVERIFY2(answer.startsWith(QLatin1String("yes")), qPrintable(answered.join(u',')));
            qInfo("the log-off was answered: %s", qPrintable(answered.join(QStringLiteral(", "))));
        }
    }

private:
    QTemporaryDir FDir;
};

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kSessionChild) == 0)
        return runSessionChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
