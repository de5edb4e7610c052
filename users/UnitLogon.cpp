#include "users/UnitLogon.h"
#include "common/Seams.h"
#include "users/TFrmLogon.h"
#include "users/UnitCode.h"

bool RunLogonDialog(QWidget* parent)
{
    TFrmLogon dialog(parent);
    dialog.Tag = 0;
    return dialog.exec() == QDialog::Accepted;
}

bool RunPasswordChangeDialog(QWidget* parent)
{
    TFrmLogon dialog(parent);
    dialog.Tag = 1;
    return dialog.exec() == QDialog::Accepted;
}

void InstallUsersSeams()
{
    seams().runLogonDialog = RunLogonDialog;
    seams().runPasswordChangeDialog = RunPasswordChangeDialog;
    seams().addSeiseki = [](const QString& user, int seikaiCount, int mondaiKazu, const QString& hindo,
                            const QString& level) { AddSeiseki(user, seikaiCount, mondaiKazu, hindo, level); };
}
