// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

// A scratch folder for targets that read real files, on a memory file system
// when there is one (a disk makes the run slow). It is emptied after each
// input; the folder itself is left for the next run to reuse.
inline QString FuzzFolder()
{
    static const QString folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                 : QDir::tempPath();
        const QString path = base + QStringLiteral("/hotaru-fuzz-%1/").arg(getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

inline void WriteFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray ReadFuzzFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void ClearFuzzFolder()
{
    QDir dir(FuzzFolder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// Records the message boxes a target's code shows and answers each with its
// first button, as a user pressing Enter would.
class FuzzMessageBoxes : public MessageBoxes {
public:
    FuzzMessageBoxes() { setMessageBoxes(this); }
    ~FuzzMessageBoxes() override { setMessageBoxes(nullptr); }
    using MessageBoxes::show;
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        shown.append(text);
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    QStringList shown;
};
