// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Leftovers.h"
#include "common/FileLock.h"
#include "common/Platform.h"
#include <QRegularExpression>
#include <ctime>

namespace {

QByteArray bootPart()
{
    return ThisBootId().replace('-', QByteArray()).left(8);
}

// A temporary file this computer's copies wrote in this boot, whose
// writer has ended.
bool writerGone(const QByteArray& name)
{
    static const QRegularExpression ours(QStringLiteral("^\\.hotaru-([0-9a-f]{8})-([0-9a-f]+)-[0-9a-f]+\\.tmp$"));
    const QRegularExpressionMatch m = ours.match(QString::fromLatin1(name));
    bool ok = false;
    const long pid = m.captured(2).toLong(&ok, 16);
    return m.hasMatch() && m.captured(1).toLatin1() == bootPart() && ok && !Platform::ProcessRuns(pid);
}

// An older copy's leftover, which names no writer.
bool olderCopysLeftover(const QByteArray& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.hotaru-[0-9a-f]+\\.tmp$"));
    static const QByteArray guardOfGuard = ".lock.rmlock.rmlock";
    return temporary.match(QString::fromLatin1(name)).hasMatch()
        || (name.endsWith(guardOfGuard) && name.size() > guardOfGuard.size());
}

bool oldEnough(const Platform::FileStatus& st)
{
    return qint64(std::time(nullptr)) - st.modifiedNs / 1000000000 > LeftoverAgeMs / 1000;
}

} // namespace

QByteArray TempFileName(quint32 random)
{
    return ".hotaru-" + bootPart() + '-' + QByteArray::number(Platform::ProcessId(), 16) + '-'
        + QByteArray::number(random, 16) + ".tmp";
}

int RemoveLeftovers(const QString& folder)
{
    // A name swapped for a link meanwhile is not touched.
    return Platform::RemoveEach(
        folder, [](const QByteArray& name) { return writerGone(name) || olderCopysLeftover(name); },
        [](const QByteArray& name, const Platform::FileStatus& st) { return writerGone(name) || oldEnough(st); });
}
