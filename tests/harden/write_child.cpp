// SPDX-License-Identifier: GPL-3.0-or-later
// One change of the files, made the way the program's windows make it, in a
// process that the write-failure test starts under a file-size limit or on
// a full, read-only or inode-less folder. Prints every message box as
// "box: TEXT" and what the caller was told as the last line:
//   "result: saved" only when the caller reports success.
//   hotaru_write_child create|append|password|delete|settings|teacher|kadai FOLDER
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/EndSignals.h"
#include "common/ErrorReport.h"
#include "common/MessageBoxes.h"
#include "learning/KadaiFile.h"
#include "support/PrintedBoxes.h"
#include "settings/SetupLogic.h"
#include "settings/Settings.h"
#include "users/LogonDecision.h"
#include "users/UnitCode.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Carries out the change as its caller does; true when the caller reports
// success.
bool change(const QByteArray& op)
{
    if (op == "create") {
        QDir::setCurrent(Settings.UserPath + QStringLiteral("..")); // the default "./user/"
        return RegisterNewUser(QStringLiteral("jiro"), QStringLiteral("pw1"));
    }
    if (op == "append")
        return AddSeiseki(CrashUserName(), 3, 4, QStringLiteral("-"), QStringLiteral("3"))
            == AddSeisekiOutcome::Saved;
    if (op == "password") {
        const QString before = LogonPassword;
        Guarded([] { ApplyPasswordChange(CrashUserName(), QStringLiteral("newpw9")); });
        return LogonPassword != before;
    }
    if (op == "delete") // the results window's 成績の削除
        return Guarded([] { DeleteSeiseki(CrashUserName()); });
    if (op == "teacher") // hotaru --set-teacher-password
        return Guarded([] { WriteTeacherPasswordLine(HashPassword(QStringLiteral("sensei123"))); });
    if (op == "kadai") // the class window's 新しいかだい
        return Guarded([] {
            ChangeKadaiFile(Settings.UserPath, [](TKadaiList& list) {
                AddKadai(list, TKadai{0, QStringLiteral("6"), {85}, 2, QDate(2030, 1, 1), 0});
            });
        });
    TSetupBoxes boxes = OpeningSetupBoxes(); // the settings dialog's Save
    boxes.Text(SettingDef(u"FullName")) = QStringLiteral("保存 花子");
    boxes.Checked(SettingDef(u"LoadIniFile")) = false;
    return SetupSave(boxes).saved;
}

} // namespace

int main(int argc, char* argv[])
{
    IgnoreFileSizeSignal(); // as the program's start does
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    PrintedBoxes boxes("box: ", MsgAnswer::No, MsgAnswer::Cancel); // no retry, no creating
    setMessageBoxes(&boxes);
    PrepareCrashFolder(QString::fromLocal8Bit(argv[2]));
    LogonPassword = QStringLiteral("pw0");
    const bool saved = change(argv[1]);
    std::printf("result: %s\n", saved ? "saved" : "not saved");
    setMessageBoxes(nullptr);
    return 0;
}
