// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "settings/SetupLogic.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QFile>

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

// The installation file's lines besides the teacher's password, which no
// rewrite may lose.
const QByteArray kInstallKeys = "; the keys\r\n[Keys]\r\nContentKey=morilatvepo\r\nNameKey=gaptelromi\r\n";

QString CrashModeName(CrashMode mode)
{
    switch (mode) {
    case CrashMode::Password: return QStringLiteral("password");
    case CrashMode::Settings: return QStringLiteral("settings");
    case CrashMode::TeacherPassword: break;
    }
    return QStringLiteral("teacher");
}

CrashMode CrashModeFromName(const QString& name)
{
    if (name == QLatin1String("password"))
        return CrashMode::Password;
    return name == QLatin1String("settings") ? CrashMode::Settings : CrashMode::TeacherPassword;
}

QString CrashUserName()
{
    return QStringLiteral("crash-taro");
}

void PrepareCrashFolder(const QString& folder)
{
    SetProgramFolderForTesting(folder);
    QFile install(InstallSettingsPath());
    if (!install.exists() && install.open(QIODevice::WriteOnly))
        install.write(kInstallKeys);
    Settings.UserPath = folder + QStringLiteral("user/");
    LogonUserName = CrashUserName();
}

void DoCrashStep(CrashMode mode, int n)
{
    if (mode == CrashMode::Password) {
        ChangePassword(CrashUserName(), stepPassword(n));
        return;
    }
    if (mode == CrashMode::TeacherPassword) {
        WriteTeacherPasswordLine(HashPassword(stepPassword(n)));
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
        if (mode == CrashMode::TeacherPassword) {
            QFile install(InstallSettingsPath());
            if (!install.open(QIODevice::ReadOnly) || !install.readAll().startsWith(kInstallKeys))
                throw AppError(QStringLiteral("the installation file lost its keys"));
            const QString line = TeacherPasswordLine();
            if (!line.isEmpty() && PasswordLineMatches(line, stepPassword(n)).value_or(false))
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
