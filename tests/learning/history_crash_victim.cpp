// SPDX-License-Identifier: GPL-3.0-or-later
// The process the history crash test kills: from set FIRST on it hands one
// set of ten answers after another to the answer history of a user in
// FOLDER, and prints each set's number once the call has returned, i.e.
// once its answers are acknowledged. How:
//   (none)    appended to the history;
//   rollover  appended to a history of a small room, which rolls its oldest
//             answers over into the summary again and again;
//   journal   kept in the journal, which every third set is added to the
//             history.
//   history_crash_victim FOLDER FIRST [rollover|journal]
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
    if (argc != 3 && argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray how = argc == 4 ? QByteArray(argv[3]) : QByteArray();
    SetProgramFolderForTesting(folder);
    Settings.UserPath = folder;
    const QString path = HistoryFilePath(CrashUser());
    try {
        for (int set = QByteArray(argv[2]).toInt();; ++set) {
            if (how == "rollover") {
                AppendHistoryFile(path, CrashSet(set), CrashRoom);
            } else if (how == "journal") {
                KeepAnswersInJournal(path, CrashSet(set));
                if (set % 3 == 2)
                    FlushHistoryJournal(path);
            } else {
                AppendHistoryFile(path, CrashSet(set));
            }
            std::printf("%d\n", set);
            std::fflush(stdout);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
