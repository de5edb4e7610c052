#include "settings/SetupLogic.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "common/Seams.h"
#include <QDir>

namespace {

struct FolderBox {
    QString TSetupValues::*box;
    QString TSettings::*setting;
    const char16_t* message;
};

const FolderBox kFolderBoxes[] = {
    {&TSetupValues::MondaiPath, &TSettings::MondaiPath,
     u"問題データのフォルダが存在しません。新しくフォルダを作成しますか？"},
    {&TSetupValues::BusyuPath, &TSettings::BusyuPath,
     u"部首ファイルのフォルダが存在しません。新しくフォルダを作成しますか？"},
    {&TSetupValues::BusyuItiPath, &TSettings::BusyuItiPath,
     u"部首位置ファイルのフォルダが存在しません。新しくフォルダを作成しますか？"},
    {&TSetupValues::UserPath, &TSettings::UserPath,
     u"ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？"},
};

std::optional<SetupNumber> refuseBadNumber(const TSetupValues& values)
{
    const std::optional<SetupNumber> bad = FirstBadSetupNumber(values);
    if (bad)
        ShowWarning(SetupNumberMessage(*bad));
    return bad;
}

void applySetupValues(const TSetupValues& v)
{
    TSettings& s = Settings;
    s.MondaiKazu = *SetupNumberValue(v, SetupNumber::MondaiKazu);
    s.GokakuLine = *SetupNumberValue(v, SetupNumber::GokakuLine);
    if (!v.KanziFontName.isEmpty())
        s.KanziFontName = v.KanziFontName;
    CallSeam(seams().kanziFontChanged);
    s.CheckUnderLevel = v.CheckUnderLevel;
    s.UnderLevelHindo = *SetupNumberValue(v, SetupNumber::UnderLevelHindo);
    s.RandomMondai = !v.NoRandomMondai;
    s.MondaiOrderStart = *SetupNumberValue(v, SetupNumber::MondaiOrderStart);
    s.FullName = v.FullName;
    s.CheckSeisekiSave = v.CheckSeisekiSave;
    s.MondaiPath = v.MondaiPath;
    s.BusyuPath = v.BusyuPath;
    s.BusyuItiPath = v.BusyuItiPath;
    s.UserPath = v.UserPath;
    s.LoadIniFile = v.LoadIniFile;
}

} // namespace

TSetupValues OpeningSetupValues()
{
    const TSettings& s = Settings;
    TSetupValues v;
    v.MondaiKazu = QString::number(s.MondaiKazu);
    v.GokakuLine = QString::number(s.GokakuLine);
    v.KanziFontName = s.KanziFontName;
    v.CheckUnderLevel = s.CheckUnderLevel;
    v.UnderLevelHindo = QString::number(s.UnderLevelHindo);
    v.NoRandomMondai = !s.RandomMondai;
    v.MondaiOrderStart = QString::number(s.MondaiOrderStart);
    if (!LogonUserName.isEmpty()) {
        v.FullName = s.FullName;
        v.CheckSeisekiSave = s.CheckSeisekiSave;
        v.LoadIniFile = s.LoadIniFile;
    }
    v.MondaiPath = s.MondaiPath;
    v.BusyuPath = s.BusyuPath;
    v.BusyuItiPath = s.BusyuItiPath;
    v.UserPath = s.UserPath;
    return v;
}

void CheckSetupFolders(TSetupValues& values)
{
    for (const FolderBox& f : kFolderBoxes) {
        QString& box = values.*f.box;
        if (QDir(box).exists())
            continue;
        if (AskWarning(QString::fromUtf16(f.message)) != MsgAnswer::Ok)
            box = Settings.*f.setting;
        else if (f.box == &TSetupValues::UserPath)
            MakePrivateFolder(box); // the learners' own files
        else
            QDir().mkdir(box);
    }
}

void ResetSetupPage(TSetupValues& v, SetupPage page)
{
    switch (page) {
    case SetupPage::Option:
        v.MondaiKazu = QStringLiteral("10");
        v.GokakuLine = QStringLiteral("70");
        v.KanziFontName = QStringLiteral("ＭＳ 明朝");
        v.CheckUnderLevel = false;
        v.UnderLevelHindo = QStringLiteral("1");
        v.NoRandomMondai = false;
        v.MondaiOrderStart = QStringLiteral("1");
        break;
    case SetupPage::User:
        v.FullName = Settings.FullName;
        v.CheckSeisekiSave = true;
        break;
    case SetupPage::Env:
        v.MondaiPath = QStringLiteral("./mondai/");
        v.BusyuPath = QStringLiteral("./busyu/");
        v.BusyuItiPath = QStringLiteral("./busyu/");
        v.UserPath = QStringLiteral("./user/");
        break;
    }
}

TSetupOutcome SetupOk(TSetupValues& values)
{
    TSetupOutcome outcome;
    outcome.refused = refuseBadNumber(values);
    if (outcome.refused)
        return outcome;
    CheckSetupFolders(values);
    applySetupValues(values);
    if (!Settings.RandomMondai)
        Settings.MondaiOrderNext = Settings.MondaiOrderStart;
    if (!LogonUserName.isEmpty())
        CallSeam(seams().updateMainCaption);
    outcome.close = true;
    return outcome;
}

TSetupOutcome SetupSave(TSetupValues& values)
{
    TSetupOutcome outcome;
    outcome.refused = refuseBadNumber(values);
    if (outcome.refused)
        return outcome;
    CheckSetupFolders(values);
    try {
        WriteIni(values);
    } catch (const AppError& e) {
        ShowError(e.message());
        return outcome;
    }
    values.LoadIniFile = true;
    return outcome;
}
