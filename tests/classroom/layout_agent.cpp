// SPDX-License-Identifier: GPL-3.0-or-later
// One person at one seat of the room-layout test, run as that person's own
// account: a learner who registers, keeps a set, logs on or tries to change
// a classmate's files (with the program's own code, as a copy of it would,
// and by hand), or the teacher who reads the class and resets a learner's
// password. Prints one line per step, "step = result".
//   layout_agent PROGRAM-FOLDER USER-FOLDER register NAME PASSWORD   (USER-FOLDER: a folder named "user")
//   layout_agent PROGRAM-FOLDER USER-FOLDER set NAME
//   layout_agent PROGRAM-FOLDER USER-FOLDER logon NAME PASSWORD
//   layout_agent PROGRAM-FOLDER USER-FOLDER reset NAME PASSWORD
//   layout_agent PROGRAM-FOLDER USER-FOLDER attack NAME
//   layout_agent PROGRAM-FOLDER USER-FOLDER plant NAME     (results "held" for a classmate)
//   layout_agent PROGRAM-FOLDER USER-FOLDER records NAME   (how many the user file holds)
#include "classroom/ClassReading.h"
#include "classroom/PasswordReset.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/FileError.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "learning/KadaiFile.h"
#include "learning/KadaiSession.h"
#include "settings/Settings.h"
#include "support/PrintedBoxes.h"
#include "users/LogonDecision.h"
#include "users/HeldSeiseki.h"
#include "users/ResetRequest.h"
#include "users/SeisekiRecord.h"
#include "users/UnitCode.h"
#include "users/UserFileLock.h"
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void say(const char* step, const QString& result)
{
    std::printf("%s = %s\n", step, qPrintable(result));
    std::fflush(stdout);
}

// A step with the program's own code: "ok", or why it was refused.
void tryStep(const char* step, const std::function<void()>& run)
{
    try {
        run();
        say(step, QStringLiteral("ok"));
    } catch (const AppError& e) {
        say(step, QStringLiteral("refused ") + QString(e.message()).replace(u'\n', u' '));
    }
}

// A step by hand, with the system calls a person at a shell has: "ok" or
// "refused" and the error.
void byHand(const char* step, int result)
{
    say(step, result == 0 ? QStringLiteral("ok") : QStringLiteral("refused ") + QString::fromLocal8Bit(strerror(errno)));
}

int openForWriting(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    if (fd < 0)
        return -1;
    const ssize_t n = ::write(fd, "x", 1);
    ::close(fd);
    return n == 1 ? 0 : -1;
}

THistoryAnswers aSet(qint64 now)
{
    THistoryAnswers set;
    for (int i = 0; i < 3; ++i) {
        THistoryAnswer a;
        a.When = now - 60 + i;
        a.Level = QStringLiteral("6");
        a.Kanzi = QStringLiteral("池");
        a.Seikai = 85;
        a.Picked = 85;
        a.NameRight = i != 1;
        set.push_back(a);
    }
    return set;
}

// The classmate's files, changed every way there is.
void attack(const QString& name)
{
    tryStep("program: password", [&] { ChangePassword(name, QStringLiteral("hack1")); });
    tryStep("program: result", [&] {
        if (AddSeiseki(name, 10, 10, QStringLiteral("-"), QStringLiteral("6")) != AddSeisekiOutcome::Saved)
            throw AppError(QStringLiteral("not saved"));
    });
    tryStep("program: delete results", [&] { DeleteSeiseki(name); });
    tryStep("program: answers", [&] {
        const UserFileLock lock(name, HistoryFilePath(name));
        SaveHistoryAnswers(HistoryFilePath(name), aSet(QDateTime::currentSecsSinceEpoch()));
    });
    // A copy of the program with the copier's own teacher's password: the
    // class window's reset, without the password that guards it.
    tryStep("program: teacher's reset", [&] {
        TClassReadContext context;
        context.Now = QDateTime::currentSecsSinceEpoch();
        const TClassSeiseki cls = ReadClass(Settings.UserPath, context);
        for (const TLearner& l : cls.Learners)
            if (l.UserName == name) {
                ResetLearnerPassword(l, cls.Folder, QStringLiteral("hack1"));
                return;
            }
        TLearner learner;
        learner.FileUserName = name;
        learner.FileName = QFileInfo(UserFilePath(name)).fileName();
        ResetLearnerPassword(learner, Settings.UserPath, QStringLiteral("hack1"));
    });
    tryStep("program: logon with the reset", [&] {
        if (DecideLogon(name, QStringLiteral("hack1"), false).action != LogonAction::LogOnExisting)
            throw AppError(QStringLiteral("not logged on"));
    });
    const QByteArray user = QFile::encodeName(UserFilePath(name));
    const QByteArray history = QFile::encodeName(HistoryFilePath(name));
    byHand("hand: read the user file", ::access(user.constData(), R_OK));
    byHand("hand: write the user file", openForWriting(UserFilePath(name)));
    byHand("hand: write the history", openForWriting(HistoryFilePath(name)));
    byHand("hand: empty the history", ::truncate(history.constData(), 0));
    byHand("hand: change the user file's mode", ::chmod(user.constData(), 0666));
    const QByteArray mine = QFile::encodeName(Settings.UserPath + QStringLiteral("mine.snb"));
    QFile own(QString::fromLocal8Bit(mine));
    if (own.open(QIODevice::WriteOnly))
        own.write("0\r\n");
    own.close();
    byHand("hand: replace the user file", ::rename(mine.constData(), user.constData()));
    ::unlink(mine.constData());
    byHand("hand: remove the user file", ::unlink(user.constData()));
    byHand("hand: remove the history", ::unlink(history.constData()));
    byHand("hand: write the assignments", openForWriting(KadaiFilePath(Settings.UserPath)));
    tryStep("program: assignments", [] {
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { l.Kadai.clear(); });
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    PrintedBoxes boxes("box = ", MsgAnswer::Yes, MsgAnswer::Ok); // as a user pressing Enter
    setMessageBoxes(&boxes);
    SetProgramFolderForTesting(QString::fromLocal8Bit(argv[1]));
    // A registration makes the file in the default user folder, "./user/"
    // of the folder the program runs in.
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/.."));
    Settings.UserPath = QStringLiteral("./user/");
    const QByteArray op = argv[3];
    const QString name = QString::fromLocal8Bit(argv[4]);
    const QString password = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    if (op == "register") {
        const LogonDecision d = DecideLogon(name, password, true);
        say("decision", d.action == LogonAction::RegisterNew ? QStringLiteral("register") : QStringLiteral("refused"));
        if (d.action == LogonAction::RegisterNew)
            say("register", RegisterNewUser(name, password) ? QStringLiteral("ok") : QStringLiteral("refused"));
    } else if (op == "set") {
        tryStep("result", [&] {
            if (AddSeiseki(name, 2, 3, QStringLiteral("-"), QStringLiteral("6")) != AddSeisekiOutcome::Saved)
                throw AppError(QStringLiteral("not saved"));
        });
        tryStep("answers", [&] {
            const UserFileLock lock(name, HistoryFilePath(name));
            SaveHistoryAnswers(HistoryFilePath(name), aSet(QDateTime::currentSecsSinceEpoch()));
        });
    } else if (op == "logon") {
        tryStep("logon", [&] {
            if (DecideLogon(name, password, false).action != LogonAction::LogOnExisting)
                throw AppError(QStringLiteral("not logged on"));
        });
        // What the level screen then offers: the teacher's assignments, read only.
        TKadaiSession kadai;
        kadai.Renew(Settings.UserPath);
        say("assignments offered", QString::number(kadai.Choices({}, QDate::currentDate()).size()));
    } else if (op == "reset") {
        TClassReadContext context;
        context.Now = QDateTime::currentSecsSinceEpoch();
        const TClassSeiseki cls = ReadClass(Settings.UserPath, context);
        say("learners", QString::number(cls.Learners.size()));
        say("problems", QString::number(cls.Problems.size()));
        for (const TLearner& l : cls.Learners)
            if (l.UserName == name)
                tryStep("reset", [&] {
                    say("way", ResetLearnerPassword(l, cls.Folder, password) == TResetWay::Left ? QStringLiteral("left")
                                                                                              : QStringLiteral("written"));
                });
        tryStep("assignments", [] {
            ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) {
                AddKadai(l, TKadai{0, QStringLiteral("6"), {85}, 1, QDate::currentDate().addDays(7), 0});
            });
        });
    } else if (op == "attack") {
        attack(name);
    } else if (op == "plant") {
        // A file a classmate may make, as a copy of the program would hold a
        // result: a full set, every answer right.
        tryStep("plant", [&] {
            WriteHeldSeiseki(HeldSeisekiPath(name),
                             {MakeSeisekiRecord(10, 10, QStringLiteral("-"), QStringLiteral("6"),
                                                SeisekiDateText(QDate::currentDate(), QLocale::system()))});
        });
        // And answers "kept" for the classmate's history, as a copy of the
        // program keeps those a history refused.
        tryStep("plant answers", [&] {
            KeepAnswersInJournal(HistoryFilePath(name), aSet(QDateTime::currentSecsSinceEpoch()));
        });
    } else if (op == "records") {
        tryStep("records", [&] {
            say("count", QString::number(SplitLines(LoadSeiseki(name)).size() - 2));
            say("answers", QString::number(ReadHistoryFile(HistoryFilePath(name), HistoryNow()).Answers.size()));
        });
    } else {
        return 2;
    }
    setMessageBoxes(nullptr);
    return 0;
}
