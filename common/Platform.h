// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The few system calls the program needs, the same on every system it runs
// on: one implementation for POSIX systems (PlatformPosix.cpp) and one for
// Windows (PlatformWindows.cpp), chosen by the build. Nothing above this
// layer asks which system it runs on.
//
// Paths are QStrings. Open files are C runtime descriptors (ints) on both
// systems. A call that fails returns -1, false or nullopt and leaves why in
// errno, in <cerrno>'s numbers on both systems (Windows' own errors are
// translated), so that the file layer judges and words every failure one
// way. Calls interrupted by a signal are made again here.
namespace Platform {

enum class FileType { Regular, Folder, Link, Pipe, Device, Other };

struct FileStatus {
    FileType type = FileType::Other;
    qint64 size = 0;
    qint64 modifiedNs = 0; // the last change, in ns since the epoch
    // Which file this is: another file (a replaced one) differs in one of them.
    quint64 volume = 0;
    quint64 fileId = 0;
    // The permission bits (07777) where the system has them, else 0.
    unsigned permissions = 0;

    bool sameFile(const FileStatus& other) const { return volume == other.volume && fileId == other.fileId; }
};

// What has the name: the link itself, or with followLinks what it points
// to. nullopt with errno when nothing has it (ENOENT, ENOTDIR) or it cannot
// be asked. On Windows a reparse point (a symbolic link, a junction) is a
// Link, and a reserved device name (CON, NUL, COM1...) or a stream of a file
// ("a:b") is a Device, asked without opening it.
std::optional<FileStatus> StatusOf(const QString& path, bool followLinks = false);
std::optional<FileStatus> StatusOf(int fd);
// Whether files made in the folder are its group's too (the set-group-ID
// bit of a classroom's shared folder); on Windows the folder's inherited
// ACL says who shares them, so never.
bool FolderSharesGroup(const QString& folder);

// Opens a file to read, without waiting on a pipe or a device and, with
// noFollow, refusing a link in its place (ELOOP). On Windows others may
// still read, write, replace and remove it while it is open.
int OpenToRead(const QString& path, bool noFollow);
// Creates a new file to write in one step that fails with EEXIST when
// anything, a dangling link included, has the name. `mode` is the
// permission bits, less the umask, where the system has them.
int CreateNew(const QString& path, unsigned mode);
// Opens a file to add at its end, creating it with `mode`; a link in its
// place is refused (ELOOP).
int OpenToAppend(const QString& path, unsigned mode);
// Opens an existing file to write over in place; a link is refused.
int OpenToWrite(const QString& path);

qint64 Read(int fd, char* into, qint64 n);
qint64 ReadAt(int fd, char* into, qint64 n, qint64 offset);
qint64 Write(int fd, const char* bytes, qint64 n);
qint64 WriteAt(int fd, const char* bytes, qint64 n, qint64 offset);
bool FlushToDisk(int fd);
bool Truncate(int fd, qint64 size);
bool SetPermissions(int fd, unsigned mode);
// False when the close reported a failure (a network file system may
// report a failed write only here); the descriptor is gone in any case.
bool Close(int fd);

// Gives `from` the name `to` in one step, replacing what had it (a link's
// name, never what it points to). On Windows a file another program holds
// open for a moment is tried again for a few seconds; only then EBUSY.
bool Replace(const QString& from, const QString& to);
// Gives the file `existing` a second name, only if the name is free
// (EEXIST). EPERM, EOPNOTSUPP, ENOSYS or EMLINK: the file system has no
// such links.
bool LinkNew(const QString& existing, const QString& name);
bool Remove(const QString& path);
bool RemoveFolder(const QString& path);
bool MakeFolder(const QString& path, unsigned mode);
bool TruncateFile(const QString& path);
bool SetPermissions(const QString& path, unsigned mode);
// Makes a rename in the folder durable, where the system can.
void SyncFolder(const QString& folder);
// Whether this process may write in the folder (make and remove files
// there); CanMakeFilesIn asks that it may also enter it.
bool CanWriteIn(const QString& folder);
bool CanMakeFilesIn(const QString& folder);
// Removes each regular file in the folder whose name is a `candidate` and
// for which `remove` then says so, looking and removing without following
// a link: a name swapped for a link meanwhile is not touched. How many were
// removed.
int RemoveEach(const QString& folder, const std::function<bool(const QByteArray& name)>& candidate,
               const std::function<bool(const QByteArray& name, const FileStatus& status)>& remove);
// Whether a file name fits the file system's bound of 255 (bytes of the
// local encoding, or UTF-16 units on Windows).
bool NameFits(const QString& name);

qint64 ProcessId();
// Whether a process of that id runs on this computer (or may: one of
// another user's is not refused as gone).
bool ProcessRuns(qint64 pid);
// This computer's monotonic clock, in milliseconds.
qint64 MonotonicMs();
// What tells this boot of the computer from every other; empty when the
// system does not say.
QByteArray BootId();

// The account that owns the file or folder itself (not what a link points
// to): a user id, or on Windows the owner's SID. nullopt when nothing has
// the name.
std::optional<QByteArray> OwnerOf(const QString& path);
QByteArray ThisAccount();
// The account of the system's administrator, who may make any file.
QByteArray AdministratorAccount();

// Kinds of errno the file layer words on their own.
bool IsQuotaError(int err);
bool IsNetworkError(int err);
// The system's own words for an errno.
QString ErrorText(int err);

// Reads one line typed in the terminal without showing it; a line from a
// file or a pipe is read as it stands. nullopt at the end of the input.
std::optional<QString> ReadSecretLine();

} // namespace Platform
