// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/EndingBoxes.h"
#include "common/ProgramFolder.h"
#include "learning/HistoryFields.h"
#include "learning/HistoryLines.h"
#include "learning/KadaiFile.h"
#include "users/InstallKeys.h"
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

// The assignments of step n: n + 1 of them, the step's number where each
// was made, and as many sets as the step says.
TKadai stepKadai(int n, int i)
{
    return TKadai{0, QStringLiteral("5"), {85, 1 + (n + i) % 280}, stepMondaiKazu(n), QDate(2030, 1, 1).addDays(n), n};
}

// A line of a kind a later program might have added to the file, which
// every rewrite keeps as it is.
QByteArray laterKind()
{
    return ScrambledLines({HistoryFields::WithCheck(QStringLiteral("Z,1,later"))}, ContentKey());
}

// The end log's steps: a message, or every third step the learner told.
bool stepTells(int n)
{
    return n % 3 == 2;
}

QString stepMessage(int n)
{
    return QStringLiteral("成績を保存できなかったので、%1 回分の成績を残せませんでした。").arg(n);
}

QString endLogPath()
{
    return EndLogPath(ProgramFolder());
}

QString logLearner()
{
    return MakeUserFileName(CrashUserName());
}

// The whole lines of the end log, each the step it is (its message, or
// "told"); throws AppError when a line is not the step of its place.
QStringList endLogSteps()
{
    QFile f(endLogPath());
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("the end log cannot be read"));
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeLast(); // the line in flight at the kill, if any
    QStringList steps;
    for (const QByteArray& line : lines) {
        const int n = int(steps.size());
        const QString text = QString::fromUtf8(line).trimmed();
        const QString expected = logLearner() + u' ' + (stepTells(n) ? QStringLiteral("told") : QStringLiteral("message ") + stepMessage(n));
        if (!text.endsWith(u' ' + expected))
            throw AppError(QStringLiteral("line %1 of the end log is not step %1: %2").arg(n).arg(text));
        steps.append(expected);
    }
    return steps;
}

void doEndLogStep(int n)
{
    if (endLogSteps().size() > n)
        return;
    if (stepTells(n))
        NoteEndMessagesTold(endLogPath(), logLearner());
    else
        EndingMessageBoxes(endLogPath(), logLearner()).show(MsgKind::Error, stepMessage(n), MsgButtons::Ok);
}

// The last step the end log holds, after checking that the messages it
// tells are those since the last told step.
int heldEndLogStep()
{
    const int held = int(endLogSteps().size()) - 1;
    QStringList untold;
    for (int n = 0; n <= held; ++n) {
        if (stepTells(n))
            untold.clear();
        else
            untold.append(stepMessage(n));
    }
    if (ReadUntoldEndMessages(endLogPath(), logLearner()) != untold)
        throw AppError(QStringLiteral("the end log tells other messages than those since it last told"));
    return held;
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
    case CrashMode::TeacherPassword: return QStringLiteral("teacher");
    case CrashMode::EndLog: return QStringLiteral("endlog");
    case CrashMode::Kadai: break;
    }
    return QStringLiteral("kadai");
}

CrashMode CrashModeFromName(const QString& name)
{
    if (name == QLatin1String("password"))
        return CrashMode::Password;
    if (name == QLatin1String("kadai"))
        return CrashMode::Kadai;
    if (name == QLatin1String("endlog"))
        return CrashMode::EndLog;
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
    if (mode == CrashMode::Kadai) {
        ChangeKadaiFile(Settings.UserPath, [n](TKadaiList& list) {
            if (list.KeptLines.isEmpty())
                list.KeptLines = laterKind();
            list.Kadai.clear();
            for (int i = 0; i <= n % 5; ++i)
                AddKadai(list, stepKadai(n, i));
        });
        return;
    }
    if (mode == CrashMode::EndLog) {
        doEndLogStep(n);
        return;
    }
    TSetupBoxes boxes = OpeningSetupBoxes();
    boxes.Text(SettingDef(u"FullName")) = stepFullName(n);
    boxes.Text(SettingDef(u"MondaiKazu")) = QString::number(stepMondaiKazu(n));
    boxes.Checked(SettingDef(u"LoadIniFile")) = true;
    WriteIni(boxes);
}

namespace {

// The step the assignments' file holds: every one of its assignments is of
// that step, none is missing or unread, the later program's line is there.
int heldKadaiStep(int from, int to)
{
    const TKadaiList list = ReadKadaiFile(Settings.UserPath);
    if (list.Kadai.empty())
        return -1;
    const int n = int(list.Kadai.front().Made);
    if (list.Unreadable > 0 || list.KeptLines != laterKind() || n < from || n > to
        || int(list.Kadai.size()) != n % 5 + 1)
        throw AppError(QStringLiteral("the assignments' file is damaged or mixes steps"));
    for (size_t i = 0; i < list.Kadai.size(); ++i) {
        TKadai expected = stepKadai(n, int(i));
        expected.Number = list.Kadai[i].Number;
        if (!(list.Kadai[i] == expected) || (i > 0 && list.Kadai[i].Number <= list.Kadai[i - 1].Number))
            throw AppError(QStringLiteral("the assignments' file mixes steps"));
    }
    return n;
}

} // namespace

int HeldCrashStep(CrashMode mode, int from, int to)
{
    if (mode == CrashMode::Kadai)
        return heldKadaiStep(from, to);
    if (mode == CrashMode::EndLog)
        return heldEndLogStep();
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
