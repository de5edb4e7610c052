// SPDX-License-Identifier: GPL-3.0-or-later
// Appends result records to one user file for ever, printing "ack N" after
// each AddSeiseki has returned; the crash test kills it at random moments.
// Arguments: the user folder, the number of the first record.
#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Settings.UserPath = QString::fromLocal8Bit(argv[1]);
    SetProgramFolderForTesting(Settings.UserPath);
    for (long n = std::atol(argv[2]);; ++n) {
        if (AddSeiseki(QStringLiteral("crash"), 1, 2, QString::number(n), QStringLiteral("3"))
            != AddSeisekiOutcome::Saved)
            return 1;
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
}
