// SPDX-License-Identifier: GPL-3.0-or-later
// hotaru_userfile_check make|read <folder> <name> <password>
// A user file made by one system's build and read by the other's, with the
// keys of the installation file in <folder> and the user files in
// <folder>/user/: "make" registers <name>; "read" checks the password,
// reads the records and prints how many there are. Exit status 0 when all went
// as asked (tests/windows/tst_windows_e2e.sh).
#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "users/UserFile.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 || (args[1] != QLatin1String("make") && args[1] != QLatin1String("read"))) {
        std::fprintf(stderr, "usage: hotaru_userfile_check make|read <folder> <name> <password>\n");
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath() + u'/';
    SetProgramFolderForTesting(folder); // the installation file there
    Settings.UserPath = folder + QStringLiteral("user/");
    try {
        if (args[1] == QLatin1String("make")) {
            CreateUserFile(args[3], args[4]);
            std::printf("made\n");
            return 0;
        }
        if (!CheckPassword(args[3], args[4])) {
            std::printf("password refused\n");
            return 1;
        }
        LoadSeisekiOutcome outcome = LoadSeisekiOutcome::FileDamaged;
        const QString records = LoadSeiseki(args[3], &outcome);
        if (outcome != LoadSeisekiOutcome::Loaded) {
            std::printf("password right, records not read\n");
            return 1;
        }
        // The name and the password line first, then one line a record.
        const qsizetype count = std::max<qsizetype>(0, records.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size() - 2);
        std::printf("password right, %lld records\n", static_cast<long long>(count));
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
