// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/SetupBoxes.h"
#include <QStringList>

// The settings dialog's decisions, without a window: the dialog hands over
// what its widgets show, carries out the outcome and asks its questions
// through the message boxes. Each walks the settings table.

// What the widgets show when the dialog opens. A guest's user-only widgets
// show their start values: empty full name, results kept, ChkIni clear.
TSetupBoxes OpeningSetupBoxes();

// Offers to create each folder box's folder that does not exist, in the
// order of the table (problem files, radical table, position table, user
// files). OK creates the last level of the folder (a failure is not
// reported; a private one readable by its owner only); キャンセル puts the
// setting back into the box.
void CheckSetupFolders(TSetupBoxes& boxes);

// Puts the widgets of one page to their start values (a ResetToCurrent one
// to the setting in use); the other pages stay.
void ResetSetupPage(TSetupBoxes& boxes, SetupPage page);

// What the dialog does after OK or 保存.
struct TSetupOutcome {
    bool close = false;                   // OK applied the values: close
    bool saved = false;                   // 保存 wrote the settings file
    const TSettingDef* refused = nullptr; // a number box was refused: show its page and focus it
};

// OK: refuses a bad number box with a warning; otherwise checks the
// folders, applies every box to its setting, starts in-order choice again
// at the start line, and has the main window take the font and, for a
// logged-on user, the caption.
TSetupOutcome SetupOk(TSetupBoxes& boxes);

// 保存: refuses a bad number box with a warning; otherwise checks the
// folders. With ChkIni clear it asks whether the settings are to be read at
// the next logon (はい ticks ChkIni, いいえ leaves it clear, a dismissed box
// saves nothing). Then it writes the settings file, whose LoadIniFile is
// what ChkIni shows. A file that cannot be written is reported in an error
// box and ChkIni is put back as it was. No setting changes.
TSetupOutcome SetupSave(TSetupBoxes& boxes);

// The fonts the kanji font list offers: the shipped default first, then
// the given faces (those that can show Japanese), without a Chinese or
// Korean variant of a face that has a Japanese one (" SC", " TC", " HK",
// " KR" beside " JP"): those draw some kanji in another country's shapes.
QStringList KanziFontChoices(const QStringList& japaneseFaces);
