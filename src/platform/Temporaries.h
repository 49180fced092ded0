#pragma once
// The program's temporary files and folders, and what is left of them when a process dies half-way.
// A writer makes a lock file of its own in the folder before its first temporary there: mode 0600,
// locked, and named so that every temporary of that writer begins with its name. A clean-up removes
// a temporary only once it can take that lock itself, so what a running program is still writing
// is never taken for a leftover, and no other user can open the lock to hold anything up.
#include <QByteArray>
#include <QList>
#include <QString>

#include "Descriptor.h"

// Every temporary file and folder the program makes begins with this. What such a name holds is
// never read back: a leftover is only ever removed.
extern const QString TemporaryPrefix;

// A lock file that only this user can open, held by this process while it has it open. It also
// records who holds it (machine, boot, process, user), so that where flock is local to a machine (an
// sshfs or other network share) or missing (ENOLCK) the holder is judged by that record.
namespace LockFile {
// An exclusive flock without waiting: 0, or -1 with errno (EWOULDBLOCK while another holds it).
int TryLock(int fd);
// Whether flock's errno says the file system has no locks at all.
bool NoLocks(int error);
// Made anew under name in the folder, locked and recorded before anyone can take it: the
// descriptor, or invalid with the errno in error (EEXIST when the name is taken).
Fd Make(int folderFd, const QByteArray &name, int *error);
enum class Holder {
    Running, // a process of this user holds it, here or on another machine
    Ended,   // nobody does, or it is no lock this user made; held now by the caller
    Unknown  // it cannot be told
};
struct TState {
    Holder State = Holder::Unknown;
    Fd Held;        // when Ended, the lock (if there is one) kept until the caller is done
    bool Own = false; // Ended, and the file is this user's lock: by its owner or by its record
    int Error = 0;  // why it cannot be told
};
// Whether the writer of the lock file name in the folder still runs.
TState Test(int folderFd, const QByteArray &name);
// Whether an open lock file's record names a process that still runs: "" when none does (or it
// holds no record), else the machine's name (this machine's own when it runs here).
QString LiveHolder(int fd, bool *here);
// Writes this process's record into an open lock file, in place of what it held; released, one that
// keeps the lock file known as this user's but held by nobody, for a lock given up while its
// folder stays (where flock is missing, or this process would otherwise be taken for its holder).
bool WriteRecord(int fd, bool released = false);
// Whether an open lock file's record is this process's.
bool IsOwnRecord(int fd);
} // namespace LockFile

// Held while this process keeps temporaries in a folder; taken before the first one is made.
class TFolderInUse {
public:
    // The folder a path names, its links followed as the system follows them.
    explicit TFolderInUse(const QString &folder);
    // An open folder; shown is its path, for messages and for writers that take a path.
    TFolderInUse(int folderFd, const QString &shown);
    ~TFolderInUse();
    TFolderInUse(const TFolderInUse &) = delete;
    TFolderInUse &operator=(const TFolderInUse &) = delete;

    // 0, or the errno why no lock could be made there: then no temporary can be made either.
    int Error() const { return m_error; }
    // A new temporary's name in the folder.
    QByteArray NewName() const;
    // The template for a QTemporaryDir in the folder.
    QString Template() const;

private:
    Fd m_folder;
    QString m_shown;
    QByteArray m_name; // the lock file's, which begins every temporary's
    Fd m_lock;
    int m_error = 0;
};

// What a clean-up removes: the temporary files and links of ended writers, or their folders too
// (only the program folder holds the open's and the install's unpack folders).
enum class Leftovers { Files, FilesAndFolders };
// Removes, unread, what this user's ended writers left at the top of folder (its links followed
// as the system follows them), or of its sub-folder below, reached without following a link. Only
// entries of the temporary form that this user owns go; never another user's, never through a
// link. Never fails: what cannot be removed stays.
void RemoveLeftoverTemporaries(const QString &folder, Leftovers kinds = Leftovers::Files,
                               const QString &below = QString());
// The same in an open folder, for files.
void RemoveLeftoverTemporariesAt(int folderFd);

// Whether an errno says the process lacks resources now (descriptors, memory), not that a file is amiss.
bool IsResourceError(int error);

// The names in an open folder.
QList<QByteArray> FolderEntries(int folderFd);
// Removes a folder's entry, a folder with everything in it, never following a link: whether it is gone.
bool RemoveTreeAt(int folderFd, const QByteArray &name);
