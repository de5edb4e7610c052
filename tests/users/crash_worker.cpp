// SPDX-License-Identifier: GPL-3.0-or-later
// Appends result records to one user file for ever, printing "ack N" after
// each AddSeiseki has returned; the crash test kills it at random moments.
// Arguments: the user folder, the number of the first record, and "held"
// for results the user file cannot take: two results of three are saved
// under a file-size limit at the user file's size (refused as on a full
// disk, so held beside it), the third with no limit, which adds the held
// ones before it. "ack N" then means saved, or held in the file of held
// results. HOTARU_TEST_STALE_MS, when set, is the stale time of its locks.
#include "common/EndSignals.h"
#include "common/FileLock.h"
#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QString kUser = QStringLiteral("crash");

// Limits the size of the files this process writes to `bytes`, or lifts
// the limit when it is negative.
void limitFileSize(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        std::exit(3);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    const bool holding = argc == 4 && QByteArray(argv[3]) == "held";
    IgnoreFileSizeSignal();
    if (const int stale = qEnvironmentVariableIntValue("HOTARU_TEST_STALE_MS"); stale > 0)
        FileLock::SetStaleAfterForTests(stale);
    Settings.UserPath = QString::fromLocal8Bit(argv[1]);
    SetProgramFolderForTesting(Settings.UserPath);
    for (long n = std::atol(argv[2]);; ++n) {
        const bool refused = holding && n % 3 != 2;
        if (holding)
            limitFileSize(refused ? QFileInfo(UserFilePath(kUser)).size() : -1);
        const AddSeisekiOutcome outcome = AddSeiseki(kUser, 1, 2, QString::number(n), QStringLiteral("3"));
        const bool kept = refused ? outcome == AddSeisekiOutcome::NotSaved && HeldSeisekiCount(kUser) == 0
                                  : outcome == AddSeisekiOutcome::Saved;
        if (!kept)
            return 1;
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
}
