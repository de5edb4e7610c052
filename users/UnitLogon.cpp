// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UnitLogon.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/MessageBoxes.h"
#include "store/ProgramStore.h"
#include "users/LogonTexts.h"
#include "users/Password.h"
#include "users/TFrmLogon.h"
#include "users/UnitCode.h"

// Modal to the windows it opens over only, so that the help window that F1
// opens from the dialog can be read and scrolled meanwhile.
static bool RunLogon(QWidget* parent, int tag)
{
    TFrmLogon dialog(parent);
    dialog.Tag = tag;
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

// A learner who logged on with a password set before passwords had to be
// long is asked to change it at once; one who cancels is asked again next time.
bool RunLogonDialog(QWidget* parent)
{
    const bool loggedOn = RunLogon(parent, 0);
    if (!loggedOn || LogonUserName.isEmpty())
        return loggedOn;
    if (LastStoreLogon().MustChangePassword) {
        ShowMessage(LogonText::ChangeOneTimePassword);
        RunLogon(parent, 1);
    } else if (!IsLongEnoughPassword(LogonPassword)) {
        ShowMessage(LogonText::ChangeShortPassword.arg(LearnerPasswordMinLength));
        RunLogon(parent, 1);
    }
    return loggedOn;
}

bool RunPasswordChangeDialog(QWidget* parent)
{
    return RunLogon(parent, 1);
}

void AddSeisekiOrShowFolder(const QString& user, int seikaiCount, int mondaiKazu, const QString& hindo,
                            const QString& level)
{
    if (AddSeiseki(user, seikaiCount, mondaiKazu, hindo, level) == AddSeisekiOutcome::FileMissing)
        OpenSetupDialog(SetupPage::Env);
}
