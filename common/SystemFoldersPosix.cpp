// SPDX-License-Identifier: GPL-3.0-or-later
// Where the installation's files lie on Linux: the installation file beside
// the executable (a link into /etc/hotaru in the Debian package), and the
// user files where the settings put them.
#include "common/ProgramFolder.h"

QString SystemInstallFileFolder()
{
    return ExecutableFolder();
}

QString UserDataFolder()
{
    return QString();
}
