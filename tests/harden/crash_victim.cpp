// SPDX-License-Identifier: GPL-3.0-or-later
// The process the crash-safety test kills: it carries out numbered steps
// from `first` on, forever, and prints each step's number once the step has
// returned, i.e. once the change is acknowledged.
//   hotaru_crash_victim password|settings|teacher FOLDER FIRST
#include "CrashSteps.h"
#include "common/AppError.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const CrashMode mode = CrashModeFromName(QString::fromLocal8Bit(argv[1]));
    PrepareCrashFolder(QString::fromLocal8Bit(argv[2]));
    try {
        for (int n = QByteArray(argv[3]).toInt();; ++n) {
            DoCrashStep(mode, n);
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
