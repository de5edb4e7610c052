// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "settings/SetupLogic.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"

namespace {

QString stepPassword(int n)
{
    return QStringLiteral("pw%1").arg(n);
}

// A name code page 932 holds, so that the settings file keeps its encoding.
QString stepFullName(int n)
{
    return QStringLiteral("山田 太郎 %1").arg(n);
}

int stepMondaiKazu(int n)
{
    return 1 + n % 100;
}

} // namespace

QString CrashModeName(CrashMode mode)
{
    return mode == CrashMode::Password ? QStringLiteral("password") : QStringLiteral("settings");
}

CrashMode CrashModeFromName(const QString& name)
{
    return name == QLatin1String("password") ? CrashMode::Password : CrashMode::Settings;
}

QString CrashUserName()
{
    return QStringLiteral("crash-taro");
}

void PrepareCrashFolder(const QString& folder)
{
    SetProgramFolderForTesting(folder);
    Settings.UserPath = folder + QStringLiteral("user/");
    LogonUserName = CrashUserName();
}

void DoCrashStep(CrashMode mode, int n)
{
    if (mode == CrashMode::Password) {
        ChangePassword(CrashUserName(), stepPassword(n));
        return;
    }
    TSetupBoxes boxes = OpeningSetupBoxes();
    boxes.Text(SettingDef(u"FullName")) = stepFullName(n);
    boxes.Text(SettingDef(u"MondaiKazu")) = QString::number(stepMondaiKazu(n));
    boxes.Checked(SettingDef(u"LoadIniFile")) = true;
    WriteIni(boxes);
}

int HeldCrashStep(CrashMode mode, int from, int to)
{
    for (int n = to; n >= from; --n) {
        if (mode == CrashMode::Password) {
            if (CheckPassword(CrashUserName(), stepPassword(n)))
                return n;
            continue;
        }
        ReadIni();
        if (!Settings.LoadIniFile)
            throw AppError(QStringLiteral("the settings file does not read back"));
        if (Settings.FullName == stepFullName(n)) {
            if (Settings.MondaiKazu != stepMondaiKazu(n))
                throw AppError(QStringLiteral("the settings file mixes two steps"));
            return n;
        }
    }
    return -1;
}
