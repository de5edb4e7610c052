// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SetupLogic.h"
#include "settings/SettingDefs.h"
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

// A setting as its box shows it.
void showInBox(TSetupValues& values, const TSettingDef& def, const TSettings& s)
{
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](bool TSetupValues::*box) { values.*box = s.*std::get<bool TSettings::*>(def.Field) != def.Inverted; },
                   [&](QString TSetupValues::*box) {
                       if (const auto* number = std::get_if<int TSettings::*>(&def.Field))
                           values.*box = QString::number(s.**number);
                       else
                           values.*box = s.*std::get<QString TSettings::*>(def.Field);
                   },
               },
               def.Box);
}

// A box's value put into its setting; a number box has been checked.
void takeFromBox(TSettings& s, const TSettingDef& def, const TSetupValues& values)
{
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](bool TSetupValues::*box) { s.*std::get<bool TSettings::*>(def.Field) = values.*box != def.Inverted; },
                   [&](QString TSetupValues::*box) {
                       if (const auto* number = std::get_if<int TSettings::*>(&def.Field))
                           s.**number = *BoxNumber(values, def);
                       else if (!(def.KeepIfEmpty && (values.*box).isEmpty()))
                           s.*std::get<QString TSettings::*>(def.Field) = values.*box;
                   },
               },
               def.Box);
}

} // namespace

TSetupValues OpeningSetupValues()
{
    const bool loggedOn = !LogonUserName.isEmpty();
    TSetupValues v;
    for (const TSettingDef& def : SettingDefs)
        if (loggedOn || !def.UserOnly)
            showInBox(v, def, Settings);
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
    for (const TSettingDef& def : SettingDefs)
        if (def.Page == page)
            SetBoxToStart(v, def);
    // The user page goes back to the full name in use, not to an empty one.
    if (page == SetupPage::User)
        v.FullName = Settings.FullName;
}

TSetupOutcome SetupOk(TSetupValues& values)
{
    TSetupOutcome outcome;
    outcome.refused = refuseBadNumber(values);
    if (outcome.refused)
        return outcome;
    CheckSetupFolders(values);
    for (const TSettingDef& def : SettingDefs)
        takeFromBox(Settings, def, values);
    CallSeam(seams().kanziFontChanged);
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
