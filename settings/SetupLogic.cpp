// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SetupLogic.h"
#include "common/AppError.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "settings/SettingsFile.h"
#include "settings/SetupTexts.h"
#include <QDir>

namespace {

const TSettingDef* refuseBadNumber(const TSetupBoxes& boxes)
{
    const TSettingDef* bad = FirstRefusedBox(boxes);
    if (bad)
        ShowWarning(RefusalMessage(*bad));
    return bad;
}

void makeFolder(const TSettingDef& def, const QString& folder)
{
    if (def.PrivateFolder)
        MakePrivateFolder(folder); // the learners' own files
    else
        QDir().mkdir(folder);
}

// 保存 with ChkIni clear asks whether the file is to be read at the next
// logon; false when the question was dismissed.
bool askLoadNextTime(TSetupBoxes& boxes)
{
    bool& loadIniFile = boxes.Checked(SettingDef(u"LoadIniFile"));
    if (loadIniFile)
        return true;
    const MsgAnswer answer = AskConfirmation(SetupText::AskLoadNextTime);
    if (answer == MsgAnswer::Dismissed)
        return false;
    loadIniFile = answer == MsgAnswer::Yes;
    return true;
}

// The region tags of the Chinese and Korean variants of a CJK face.
const QStringList kOtherRegions = {QStringLiteral(" SC"), QStringLiteral(" TC"), QStringLiteral(" HK"),
                                   QStringLiteral(" KR")};

bool hasJapaneseSibling(const QString& face, const QStringList& faces)
{
    for (const QString& tag : kOtherRegions)
        if (face.endsWith(tag) && faces.contains(face.chopped(tag.size()) + QStringLiteral(" JP")))
            return true;
    return false;
}

} // namespace

TSetupBoxes OpeningSetupBoxes()
{
    const bool loggedOn = !LogonUserName.isEmpty();
    TSetupBoxes boxes;
    for (const TSettingDef& def : SettingDefs) {
        if (loggedOn || !def.UserOnly)
            ShowInBox(boxes, def, Settings);
        else
            SetBoxToStart(boxes, def);
    }
    return boxes;
}

void CheckSetupFolders(TSetupBoxes& boxes)
{
    for (const TSettingDef& def : SettingDefs) {
        if (!IsFolderBox(def))
            continue;
        QString& box = boxes.Text(def);
        if (QDir(box).exists())
            continue;
        if (AskWarning(SetupText::AskMakeFolder.arg(SettingText(def.Caption))) != MsgAnswer::Ok)
            ShowInBox(boxes, def, Settings);
        else
            makeFolder(def, box);
    }
}

void ResetSetupPage(TSetupBoxes& boxes, SetupPage page)
{
    for (const TSettingDef& def : SettingDefs) {
        if (def.Page != page)
            continue;
        if (def.ResetToCurrent)
            ShowInBox(boxes, def, Settings);
        else
            SetBoxToStart(boxes, def);
    }
}

TSetupOutcome SetupOk(TSetupBoxes& boxes)
{
    TSetupOutcome outcome;
    outcome.refused = refuseBadNumber(boxes);
    if (outcome.refused)
        return outcome;
    CheckSetupFolders(boxes);
    for (const TSettingDef& def : SettingDefs)
        TakeFromBox(Settings, def, boxes);
    emit AppEvents().KanziFontChanged();
    if (!Settings.RandomMondai)
        Settings.MondaiOrderNext = Settings.MondaiOrderStart;
    if (!LogonUserName.isEmpty())
        emit AppEvents().CaptionChanged();
    outcome.close = true;
    return outcome;
}

TSetupOutcome SetupSave(TSetupBoxes& boxes)
{
    TSetupOutcome outcome;
    outcome.refused = refuseBadNumber(boxes);
    if (outcome.refused)
        return outcome;
    CheckSetupFolders(boxes);
    const bool loadIniFile = boxes.Checked(SettingDef(u"LoadIniFile"));
    if (!askLoadNextTime(boxes))
        return outcome;
    try {
        WriteIni(boxes);
    } catch (const AppError& e) {
        boxes.Checked(SettingDef(u"LoadIniFile")) = loadIniFile;
        ShowError(e.message());
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

QStringList KanziFontChoices(const QStringList& japaneseFaces)
{
    const QString shipped = SettingText(SettingDef(u"KanziFontName").StartText);
    QStringList choices{shipped};
    for (const QString& face : japaneseFaces)
        if (face != shipped && !hasJapaneseSibling(face, japaneseFaces))
            choices.append(face);
    return choices;
}
