// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Leftovers.h"
#include "common/FileLock.h"
#include <cerrno>
#include <csignal>
#include <QFile>
#include <QRegularExpression>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bootPart()
{
    return ThisBootId().replace('-', QByteArray()).left(8);
}

bool runsHere(long pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// A temporary file this computer's copies wrote in this boot, whose
// writer has ended.
bool writerGone(const QByteArray& name)
{
    static const QRegularExpression ours(QStringLiteral("^\\.hotaru-([0-9a-f]{8})-([0-9a-f]+)-[0-9a-f]+\\.tmp$"));
    const QRegularExpressionMatch m = ours.match(QString::fromLatin1(name));
    bool ok = false;
    const long pid = m.captured(2).toLong(&ok, 16);
    return m.hasMatch() && m.captured(1).toLatin1() == bootPart() && ok && !runsHere(pid);
}

// An older copy's leftover, which names no writer.
bool olderCopysLeftover(const QByteArray& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.hotaru-[0-9a-f]+\\.tmp$"));
    static const QByteArray guardOfGuard = ".lock.rmlock.rmlock";
    return temporary.match(QString::fromLatin1(name)).hasMatch()
        || (name.endsWith(guardOfGuard) && name.size() > guardOfGuard.size());
}

bool oldEnough(const struct stat& st)
{
    return qint64(std::time(nullptr)) - qint64(st.st_mtim.tv_sec) > LeftoverAgeMs / 1000;
}

} // namespace

QByteArray TempFileName(quint32 random)
{
    return ".hotaru-" + bootPart() + '-' + QByteArray::number(qlonglong(::getpid()), 16) + '-'
        + QByteArray::number(random, 16) + ".tmp";
}

int RemoveLeftovers(const QString& folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const bool gone = writerGone(name);
        if (!gone && !olderCopysLeftover(name))
            continue;
        // Looked at and removed through the folder's descriptor, without
        // following a link: a name swapped for a link is not touched.
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || (!gone && !oldEnough(st)))
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir); // closes dirFd too
    return removed;
}
