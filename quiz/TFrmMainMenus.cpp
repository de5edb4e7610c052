// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: what it does when it is made, its caption and the
// menus that open the other windows. The question area is TFrmMain.cpp, the
// controls and menus themselves TFrmMainControls.cpp.
#include "quiz/TFrmMain.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include <QAction>
#include <QLabel>
#include <QRadioButton>

void TFrmMain::FormCreate()
{
    MondaiRandomizer.seedFromClock();
    for (int c = 1; c <= ChoiceCount; ++c) {
        const QString n = QString::number(c);
        RdBtnBusyus[c] = findChild<QRadioButton*>(QStringLiteral("RdBtnBusyu") + n);
        PnlRdBtnBacks[c] = findChild<QWidget*>(QStringLiteral("PnlRdBtnBack") + n);
        ImgBusyus[c] = findChild<QLabel*>(QStringLiteral("ImgBusyu") + n);
    }
    ApplyKanziFont();
    // A table that cannot be loaded reaches the general error report; the
    // window still opens, and BusyuTablesLoaded keeps the level buttons from
    // putting questions until the tables are there. The caption follows the
    // logon state either way, so the menus never contradict it.
    Guarded([] {
        LoadBusyuTablesAtStart([](const QString& warning) {
            ShowWarning(warning);
            OpenSetupDialog(SetupPage::Env);
        });
    });
    UpdateCaption();
}

void TFrmMain::ApplyKanziFont()
{
    LblKanzi->setFont(Font::Pixel(160, Settings.KanziFontName));
}

void TFrmMain::UpdateCaption()
{
    const bool guest = LogonUserName.isEmpty();
    if (guest) {
        setWindowTitle(MainText::CaptionGuest);
    } else {
        setWindowTitle(MainText::CaptionUser.arg(ShownUserName(Settings.FullName)));
    }
    MnuFileSeisekiOpen->setEnabled(!guest);
    MnuLogOnOff->setText(guest ? MainText::LogOn : MainText::LogOff);
    MnuLogOnOff->setData(guest ? 0 : 1);
}

void TFrmMain::MnuFileSeisekiOpenClick()
{
    if (FrmSeiseki) {
        // At most one results window: a second choice brings it to the front.
        FrmSeiseki->show();
        FrmSeiseki->raise();
        FrmSeiseki->activateWindow();
        SeisekiOpen = true;
        return;
    }
    if (FMakeSeisekiWindow)
        FrmSeiseki = FMakeSeisekiWindow(this);
    if (!FrmSeiseki)
        return;
    FrmSeiseki->show();
    SeisekiOpen = true;
}

void TFrmMain::MnuFileEndClick()
{
    close();
}

void TFrmMain::MnuSetupClick(QAction* item)
{
    FSetupFlag = item->data().value<SetupPage>();
    OpenSetupDialog(FSetupFlag);
    RenewDailyProgress(); // the goal or the set size may have changed
}

void TFrmMain::MnuLogOnOffClick()
{
    if (MnuLogOnOff->data().toInt() == 0) {
        if (FRunLogonDialog && FRunLogonDialog(this)) {
            emit AppEvents().LogonChanged();
            ReadIni();
            ApplyKanziFont();
            UpdateCaption();
        }
        return;
    }
    if (AskWarning(MainText::AskLogOff) != MsgAnswer::Ok)
        return;
    ClearLogon();
    emit AppEvents().LogonChanged();
    Settings.FullName.clear();
    CloseSeiseki();
    UpdateCaption();
}

// The statistics per radical, of a guest's answers too.
void TFrmMain::MnuFileBusyuSeisekiClick()
{
    emit BusyuSeisekiRequested(this);
}

// The class window, for a guest as for a learner: the teacher's password
// decides.
void TFrmMain::MnuFileClassClick()
{
    emit ClassWindowRequested(this);
}

void TFrmMain::CloseSeiseki()
{
    // A results window that was only hidden still holds the old user's
    // records; it goes too, so the next user never sees them.
    SeisekiOpen = false;
    if (FrmSeiseki) {
        FrmSeiseki->close();
        delete FrmSeiseki.data();
    }
}

void TFrmMain::MnuHelpHelpClick()
{
    emit AppEvents().HelpRequested();
}

void TFrmMain::MnuHelpVersionClick()
{
    ShowMessage(MainText::Version);
}
