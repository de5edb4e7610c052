// SPDX-License-Identifier: GPL-3.0-or-later
// The process the history crash test kills: from set FIRST on it appends
// one set of ten answers after another to the answer history of a user in
// FOLDER, and prints each set's number once its append has returned, i.e.
// once its answers are acknowledged.
//   history_crash_victim FOLDER FIRST
#include "HistoryCrashSet.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "learning/HistoryFile.h"
#include "settings/Settings.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SetProgramFolderForTesting(folder);
    Settings.UserPath = folder;
    const QString path = HistoryFilePath(CrashUser());
    try {
        for (int set = QByteArray(argv[2]).toInt();; ++set) {
            AppendHistoryFile(path, CrashSet(set));
            std::printf("%d\n", set);
            std::fflush(stdout);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
