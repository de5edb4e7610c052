// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program working on the user file "race" in FOLDER, as the
// racing and kill tests start several at once.
//   users_race_worker append FOLDER ID FIRST SECONDS
//       appends records "ID-n" (n from FIRST on) for SECONDS (0: until
//       killed), printing "ack ID n" once each has been saved, and at the
//       end "waits W" (locks it had to wait for)
//   users_race_worker password FOLDER ID FIRST SECONDS
//       changes the password to "pwN" likewise, printing "pw N"
//   users_race_worker hold FOLDER
//       takes the user's lock, prints "held" and sleeps until killed
//   users_race_worker once FOLDER
//       appends one record as the main window does at a set's end,
//       printing every message box as "box: TEXT" (a question is answered
//       いいえ), then "ms N" (how long it took) and "result: saved" or
//       "result: not saved"
// HOTARU_TEST_STALE_MS, when set, is the stale time of its locks (a test of
// take-overs that need not wait the program's 30 s).
#include "common/AppError.h"
#include "common/FileLock.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {

const QString kUser = QStringLiteral("race");

// One step of a mode; false when it did not succeed.
bool step(const QByteArray& mode, const QString& id, long n)
{
    if (mode == "append") {
        const QString hindo = id + u'-' + QString::number(n);
        if (AddSeiseki(kUser, 1, 2, hindo, QStringLiteral("3")) != AddSeisekiOutcome::Saved)
            return false;
        std::printf("ack %s %ld\n", qPrintable(id), n);
        return true;
    }
    try {
        ChangePassword(kUser, QStringLiteral("pw%1").arg(n));
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    std::printf("pw %ld\n", n);
    return true;
}

// Prints each box; a question is answered いいえ (no retry).
class PrintedBoxes final : public MessageBoxes {
public:
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        std::printf("box: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
};

int appendOnce()
{
    PrintedBoxes boxes;
    setMessageBoxes(&boxes);
    QElapsedTimer took;
    took.start();
    const bool saved = AddSeiseki(kUser, 1, 2, QStringLiteral("once"), QStringLiteral("3")) == AddSeisekiOutcome::Saved;
    std::printf("ms %lld\nresult: %s\n", static_cast<long long>(took.elapsed()), saved ? "saved" : "not saved");
    setMessageBoxes(nullptr);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    if (const int stale = qEnvironmentVariableIntValue("HOTARU_TEST_STALE_MS"); stale > 0)
        FileLock::SetStaleAfterForTests(stale);
    Settings.UserPath = QString::fromLocal8Bit(argv[2]);
    SetProgramFolderForTesting(Settings.UserPath);
    if (mode == "hold") {
        UserFileLock lock(kUser);
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (mode == "once")
        return appendOnce();
    if (argc != 6)
        return 2;
    const QString id = QString::fromLocal8Bit(argv[3]);
    const long first = std::atol(argv[4]);
    const qint64 ms = std::atol(argv[5]) * 1000;
    QElapsedTimer clock;
    clock.start();
    for (long n = first; ms == 0 || clock.elapsed() < ms; ++n) {
        if (!step(mode, id, n))
            return 1;
        std::fflush(stdout);
    }
    std::printf("waits %d\n", FileLock::WaitCount());
    return 0;
}
