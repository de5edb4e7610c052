// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Leftovers.h"
#include <QFile>
#include <QRegularExpression>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size test demands something before the suffix: "a.lock.rmlock.rmlock" matches, the bare
// suffix does not. A name with a single ".rmlock" is left alone.
bool isLeftoverName(const QByteArray& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.hotaru-[0-9a-f]+\\.tmp$"));
    static const QByteArray guardOfGuard = ".lock.rmlock.rmlock";
    return temporary.match(QString::fromLatin1(name)).hasMatch()
        || (name.endsWith(guardOfGuard) && name.size() > guardOfGuard.size());
}

bool oldEnough(const struct stat& st)
{
    // Compared in seconds: 600000 / 1000 = 600. A file exactly 600 seconds old stays, as does one
    // whose time lies in the future.
    return qint64(std::time(nullptr)) - qint64(st.st_mtim.tv_sec) > LeftoverAgeMs / 1000;
}

} // namespace

int RemoveLeftovers(const QString& folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // From here on a successful fdopendir owns the descriptor; only on failure must it be closed
    // by hand.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isLeftoverName(name))
            continue;
        // Looked at and removed through the folder's descriptor, without
        // following a link: a name swapped for a link is not touched.
        struct stat st {};
        // The call comes first, so `st` is read only once it has been filled.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || !oldEnough(st))
            continue;
        // A file that cannot be removed is not counted, and the loop goes on.
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir); // closes dirFd too
    return removed;
}
