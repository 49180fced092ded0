#include "Temporaries.h"

#include "Paths.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deeper than any tree the program makes; a deeper leftover is left standing.
constexpr int MaxRemoveDepth = 64;

QByteArray Prefix()
{
    return QFile::encodeName(TemporaryPrefix);
}

int OpenFolderAt(int at, const QByteArray &name, bool followLink)
{
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

} // namespace

QList<QByteArray> FolderEntries(int folderFd)
{
    QList<QByteArray> names;
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

namespace {

bool RemoveTreeAt(int at, const QByteArray &name, int depth)
{
    if (::unlinkat(at, name.constData(), 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR || depth >= MaxRemoveDepth)
        return false;
    if (const Fd folder(OpenFolderAt(at, name, false)); folder.valid())
        for (const QByteArray &entry : FolderEntries(folder.get()))
            RemoveTreeAt(folder.get(), entry, depth + 1);
    return ::unlinkat(at, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// A process's start time in clock ticks after boot: with its id, it tells that process from one
// that had the id before. "0" where it cannot be read.
QByteArray ProcessStart(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return "0";
    // The command name in parentheses may hold blanks and parentheses of its own.
    const QByteArray text = stat.read(1024);
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray("0");
}

// "<pid>-<start>": tells this process from any other, and from one that had its id before.
QByteArray OwnProcessTag()
{
    static QMutex mutex;
    static pid_t taggedPid = 0;
    static QByteArray tag;
    const QMutexLocker lock(&mutex);
    // A forked child is a process of its own.
    if (const pid_t pid = ::getpid(); pid != taggedPid) {
        taggedPid = pid;
        tag = QByteArray::number(pid) + '-' + ProcessStart(pid);
    }
    return tag;
}

QByteArray RandomPart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray part;
    for (int i = 0; i < 8; ++i)
        part += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return part;
}

// The lock file that names a temporary's writer: the prefix and the next three parts of the name
// ("<pid>-<start>-<random>"). A name of fewer parts, an earlier version's, stands for itself.
QByteArray LockNameOf(const QByteArray &entry)
{
    qsizetype at = Prefix().size();
    for (int part = 0; part < 3; ++part) {
        at = entry.indexOf('-', at);
        if (at < 0)
            return entry;
        if (part < 2)
            ++at;
    }
    return entry.left(at);
}

// ---- Who holds a lock file -----------------------------------------------------------------------
//
// A lock file holds one line:
//   "tolvanar-lock machine=<id> boot=<id> pid=<pid> start=<ticks> uid=<uid> host=<name>"
// written by its holder once it has the lock. Where flock does not reach (another machine on a share,
// or a file system without locks) the holder is judged by it: a process of this machine and boot
// runs while its id and start time do; one of an earlier boot has ended; one of another machine is
// never judged ended here, as nothing here can tell.

constexpr qint64 MaxRecordBytes = 1024;
// A lock file without a record where there are no locks: its writer is still making it, unless it
// is older than this.
constexpr time_t RecordlessGraceSeconds = 60;

QByteArray FirstLineOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readLine(256).trimmed() : QByteArray();
}

const QByteArray &ThisMachine()
{
    static const QByteArray id = [] {
        for (const char *file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
            if (const QByteArray line = FirstLineOf(QString::fromLatin1(file)); !line.isEmpty())
                return line.toPercentEncoding();
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return QByteArray("host:") + QByteArray(host).toPercentEncoding();
    }();
    return id;
}

const QByteArray &ThisBoot()
{
    static const QByteArray id = FirstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id")).toPercentEncoding();
    return id;
}

QByteArray HostName()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QByteArray(host).toPercentEncoding();
}

struct TRecord {
    bool Valid = false;
    QByteArray Machine, Boot, Start, Host;
    qint64 Pid = 0;
    qint64 Uid = -1;
};

// This process's record, or with released one that says the lock is this user's and held by nobody.
QByteArray OwnRecordText(bool released = false)
{
    const QList<QByteArray> tag = released ? QList<QByteArray>{"0", "0"} : OwnProcessTag().split('-');
    return "tolvanar-lock machine=" + ThisMachine() + " boot=" + ThisBoot() + " pid=" + tag[0] + " start=" + tag[1]
           + " uid=" + QByteArray::number(::geteuid()) + " host=" + HostName() + '\n';
}

TRecord ReadRecord(int fd)
{
    TRecord record;
    char buffer[MaxRecordBytes];
    ssize_t n;
    do
        n = ::pread(fd, buffer, sizeof buffer, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return record;
    const QByteArray text(buffer, n);
    if (!text.endsWith('\n') || text.count('\n') != 1)
        return record;
    QList<QByteArray> fields = text.trimmed().split(' ');
    if (fields.takeFirst() != "tolvanar-lock")
        return record;
    bool pidOk = false, uidOk = false;
    for (const QByteArray &field : std::as_const(fields)) {
        const qsizetype eq = field.indexOf('=');
        const QByteArray key = field.left(eq), value = field.mid(eq + 1);
        if (key == "machine")
            record.Machine = value;
        else if (key == "boot")
            record.Boot = value;
        else if (key == "pid")
            record.Pid = value.toLongLong(&pidOk);
        else if (key == "start")
            record.Start = value;
        else if (key == "uid")
            record.Uid = value.toLongLong(&uidOk);
        else if (key == "host")
            record.Host = QByteArray::fromPercentEncoding(value);
    }
    record.Valid = pidOk && uidOk && record.Pid >= 0 && !record.Machine.isEmpty();
    return record;
}

enum class RecordSays { Nothing, Ended, RunsHere, RunsElsewhere };

RecordSays Judge(const TRecord &record)
{
    if (!record.Valid)
        return RecordSays::Nothing;
    if (record.Pid == 0)
        return RecordSays::Ended;
    if (record.Machine != ThisMachine())
        return RecordSays::RunsElsewhere;
    if (record.Boot != ThisBoot())
        return RecordSays::Ended;
    const pid_t pid = pid_t(record.Pid);
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return RecordSays::Ended;
    // Where the start time cannot be read on either side, a running process of that id is taken for it.
    const QByteArray start = ProcessStart(pid);
    return start == "0" || record.Start == "0" || start == record.Start ? RecordSays::RunsHere : RecordSays::Ended;
}

// Whether a folder entry is one this user's program could have made, by its owner alone: this
// user's, or the folder owner's where a share shows every file as that owner's. The rest are passed
// over before anything else is asked of them.
bool MayBeOwnEntry(const struct stat &st, uid_t folderOwner)
{
    return st.st_uid == ::geteuid() || st.st_uid == folderOwner;
}

} // namespace

bool LockFile::NoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

int LockFile::TryLock(int fd)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    // The CIFS client answers a lock another holds with EACCES.
    if (rc != 0 && errno == EACCES)
        errno = EWOULDBLOCK;
    return rc;
}

bool IsResourceError(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR || error == ENOBUFS;
}

bool LockFile::WriteRecord(int fd, bool released)
{
    const QByteArray text = OwnRecordText(released);
    if (::ftruncate(fd, 0) != 0)
        return false;
    ssize_t n;
    do
        n = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
    while (n < 0 && errno == EINTR);
    if (n != text.size()) {
        if (n >= 0)
            errno = ENOSPC;
        return false;
    }
    return true;
}

bool LockFile::IsOwnRecord(int fd)
{
    const TRecord record = ReadRecord(fd);
    const QList<QByteArray> tag = OwnProcessTag().split('-');
    return record.Valid && record.Machine == ThisMachine() && record.Boot == ThisBoot()
           && record.Pid == tag[0].toLongLong() && record.Start == tag[1];
}

QString LockFile::LiveHolder(int fd, bool *here)
{
    const TRecord record = ReadRecord(fd);
    const RecordSays says = Judge(record);
    *here = says == RecordSays::RunsHere;
    if (says != RecordSays::RunsHere && says != RecordSays::RunsElsewhere)
        return QString();
    return record.Host.isEmpty() ? QStringLiteral("?") : QString::fromUtf8(record.Host);
}

const QString TemporaryPrefix = QStringLiteral(".tolvanar-tmp-");

bool RemoveTreeAt(int folderFd, const QByteArray &name)
{
    return RemoveTreeAt(folderFd, name, 0);
}

Fd LockFile::Make(int folderFd, const QByteArray &name, int *error)
{
    Fd fd(::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        *error = errno;
        return fd;
    }
    struct stat made, named;
    const auto stillNamed = [&] {
        return ::fstat(fd.get(), &made) == 0 && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
               && made.st_dev == named.st_dev && made.st_ino == named.st_ino;
    };
    // What is given up goes, as long as the name is still this file.
    const auto giveUp = [&](int why) {
        if (stillNamed())
            ::unlinkat(folderFd, name.constData(), 0);
        *error = why;
        return Fd();
    };
    // A clean-up that opened the new file before it was locked takes it for an ended writer's: it
    // then holds the lock and removes the name, and this one is given up. Without locks the record
    // alone tells.
    if (LockFile::TryLock(fd.get()) != 0) {
        if (errno == EWOULDBLOCK) {
            *error = EEXIST;
            return Fd();
        }
        if (!LockFile::NoLocks(errno))
            return giveUp(errno);
    }
    if (!WriteRecord(fd.get()))
        return giveUp(errno);
    if (!stillNamed()) {
        *error = EEXIST;
        return Fd();
    }
    return fd;
}

LockFile::TState LockFile::Test(int folderFd, const QByteArray &name)
{
    TState state;
    const auto open = [&](int mode) {
        return Fd(::openat(folderFd, name.constData(), mode | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    };
    // Writable: NFS takes an exclusive flock for a write lock, which a read-only descriptor may not hold.
    Fd fd = open(O_RDWR);
    if (!fd.valid() && errno == EROFS)
        fd = open(O_RDONLY);
    if (!fd.valid()) {
        state.Error = errno;
        // Out of descriptors or memory: nothing can be told. Anything else (no such file, a link, a
        // file this user may not open) is no lock of this user's writers.
        state.State = IsResourceError(errno) ? Holder::Unknown : Holder::Ended;
        return state;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        state.Error = errno;
        return state;
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        state.State = Holder::Ended;
        return state;
    }
    const TRecord record = ReadRecord(fd.get());
    const RecordSays says = Judge(record);
    // Another machine's writer may run whatever flock says here.
    if (says == RecordSays::RunsElsewhere) {
        state.State = Holder::Running;
        return state;
    }
    const bool ownByRecord = record.Valid && record.Machine == ThisMachine() && record.Uid == qint64(::geteuid());
    if (st.st_uid != ::geteuid() && !ownByRecord) {
        state.State = Holder::Ended;
        return state;
    }
    const bool locked = LockFile::TryLock(fd.get()) == 0;
    if (!locked && !LockFile::NoLocks(errno)) {
        state.Error = errno;
        state.State = errno == EWOULDBLOCK ? Holder::Running : Holder::Unknown;
        return state;
    }
    const bool making = says == RecordSays::Nothing && !locked && st.st_mtime > ::time(nullptr) - RecordlessGraceSeconds;
    if (says == RecordSays::RunsHere || making) {
        state.State = Holder::Running;
        return state;
    }
    state.State = Holder::Ended;
    state.Own = true;
    state.Held = std::move(fd);
    return state;
}

TFolderInUse::TFolderInUse(const QString &folder)
    : TFolderInUse(Fd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)).get(), folder)
{
}

TFolderInUse::TFolderInUse(int folderFd, const QString &shown)
    : m_folder(folderFd >= 0 ? ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0) : -1), m_shown(shown)
{
    if (!m_folder.valid()) {
        m_error = errno;
        return;
    }
    for (int attempt = 0; attempt < 100 && !m_lock.valid(); ++attempt) {
        m_name = Prefix() + OwnProcessTag() + '-' + RandomPart();
        m_error = 0;
        m_lock = LockFile::Make(m_folder.get(), m_name, &m_error);
        if (!m_lock.valid() && m_error != EEXIST)
            return;
    }
}

TFolderInUse::~TFolderInUse()
{
    // The name goes first: an unlocked name would be taken for an ended writer's.
    if (m_lock.valid())
        ::unlinkat(m_folder.get(), m_name.constData(), 0);
}

QByteArray TFolderInUse::NewName() const
{
    return m_name + '-' + RandomPart();
}

QString TFolderInUse::Template() const
{
    return WithSlash(m_shown) + QFile::decodeName(m_name) + QStringLiteral("-XXXXXX");
}

namespace {

void CleanFolder(int folderFd, Leftovers kinds)
{
    const QByteArray prefix = Prefix();
    struct stat folder;
    if (::fstat(folderFd, &folder) != 0)
        return;
    // One look at each entry of the temporary form, its owner first: another user's entries cost
    // nothing more, however many there are.
    struct TEntry {
        QByteArray Name;
        mode_t Mode;
        bool OwnerIsUser;
    };
    QHash<QByteArray, QList<TEntry>> byWriter;
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        struct stat st;
        if (::fstatat(folderFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !MayBeOwnEntry(st, folder.st_uid))
            continue;
        const QByteArray name(e->d_name);
        byWriter[LockNameOf(name)] << TEntry{name, st.st_mode, st.st_uid == ::geteuid()};
    }
    ::closedir(dir);
    // Each ended writer's lock is held while what it left goes, the lock file itself last.
    for (auto it = byWriter.begin(); it != byWriter.end(); ++it) {
        const LockFile::TState writer = LockFile::Test(folderFd, it.key());
        if (writer.State != LockFile::Holder::Ended)
            continue;
        QList<TEntry> entries = it.value();
        std::sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) { return a.Name.size() > b.Name.size(); });
        for (const TEntry &entry : entries) {
            // Known as this user's by its owner, or by the record in its writer's lock.
            if (!entry.OwnerIsUser && !writer.Own)
                continue;
            if (S_ISREG(entry.Mode) || S_ISLNK(entry.Mode))
                ::unlinkat(folderFd, entry.Name.constData(), 0);
            else if (S_ISDIR(entry.Mode) && kinds == Leftovers::FilesAndFolders)
                RemoveTreeAt(folderFd, entry.Name);
        }
    }
}

} // namespace

void RemoveLeftoverTemporaries(const QString &folder, Leftovers kinds, const QString &below)
{
    // An empty name would stand for the working folder.
    if (folder.isEmpty())
        return;
    try {
        Fd at(OpenFolderAt(AT_FDCWD, QFile::encodeName(folder), true));
        for (const QString &part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            at = Fd(at.valid() && part != QLatin1String(".") && part != QLatin1String("..")
                        ? OpenFolderAt(at.get(), QFile::encodeName(part), false)
                        : -1);
        if (at.valid())
            CleanFolder(at.get(), kinds);
    } catch (...) {
        // A clean-up that cannot finish leaves leftovers, nothing worse.
    }
}

void RemoveLeftoverTemporariesAt(int folderFd)
{
    try {
        CleanFolder(folderFd, Leftovers::Files);
    } catch (...) {
    }
}
