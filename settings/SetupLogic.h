// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/Settings.h"
#include <optional>

// The settings dialog's decisions, without a window: the dialog hands over
// what its controls show, carries out the outcome and asks its questions
// through the message boxes.

// What the controls show when the dialog opens. A guest's user page keeps
// its initial state: empty full name, results kept, ChkIni unticked.
TSetupValues OpeningSetupValues();

// Offers to create each folder box's folder that does not exist, in the
// order problem files, radical table, position table, user files. OK
// creates the last level of the folder (a failure is not reported);
// キャンセル puts the matching setting back into the box.
void CheckSetupFolders(TSetupValues& values);

// Puts the controls of one page to their defaults; the others stay.
void ResetSetupPage(TSetupValues& values, SetupPage page);

// What the dialog does after OK or Save.
struct TSetupOutcome {
    bool close = false;                  // OK applied the values: close
    std::optional<SetupNumber> refused;  // a number box was refused: focus it
};

// OK: refuses a bad number box with a warning; otherwise checks the
// folders, applies every value to the settings, starts in-order choice
// again at the start line, and has the main window take the font and,
// for a logged-on user, the caption.
TSetupOutcome SetupOk(TSetupValues& values);

// Save: refuses a bad number box with a warning; otherwise checks the
// folders and writes the settings file, then ticks ChkIni (LoadIniFile of
// the values). A file that cannot be written is reported in an error box
// and ChkIni stays as it was. No setting changes.
TSetupOutcome SetupSave(TSetupValues& values);
