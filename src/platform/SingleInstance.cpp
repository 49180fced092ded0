#include "SingleInstance.h"

#include "Descriptor.h"
#include "Paths.h"
#include "Temporaries.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &folder)
    : m_folder(WithSlash(folder)), m_fileName(m_folder + QLatin1String(LockFileName))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd < 0)
        return;
    // Its record goes with it, so that no other machine takes the folder for still in use.
    if (m_held)
        (void)!::ftruncate(m_fd, 0);
    ::close(m_fd);
}

// Puts a new lock file of this user's alone in place of one that others could have opened (an
// earlier version's, readable to all), so that no descriptor of theirs can hold it: whether it did.
bool SingleInstanceLock::ReplaceLockFile()
{
    const Fd folder(::open(QFile::encodeName(m_folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return false;
    const TFolderInUse inUse(folder.get(), m_folder);
    if (inUse.Error())
        return false;
    const QByteArray temp = inUse.NewName();
    Fd made(::openat(folder.get(), temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made.valid())
        return false;
    // A share that shows every file with one mode and owner (CIFS, sshfs with uid=) shows the new
    // file as it showed the old: nothing is gained, and SMB would not replace a file held open.
    struct stat st;
    if (::fstat(made.get(), &st) != 0 || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
        made.reset();
        ::unlinkat(folder.get(), temp.constData(), 0);
        return false;
    }
    if ((LockFile::TryLock(made.get()) != 0 && !LockFile::NoLocks(errno))
        || ::renameat(folder.get(), temp.constData(), folder.get(), LockFileName) != 0) {
        ::unlinkat(folder.get(), temp.constData(), 0);
        return false;
    }
    ::close(m_fd);
    m_fd = made.release();
    return true;
}

InstanceLock SingleInstanceLock::Acquire()
{
    if (m_held)
        return InstanceLock::Acquired;
    m_error.clear();
    m_holder.clear();
    // Opened anew at each try: a share shows what another machine wrote to a file only once it is.
    if (m_fd >= 0)
        ::close(m_fd);
    const QByteArray path = QFile::encodeName(m_fileName);
    do
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_error = QStringLiteral("cannot open the lock file %1: %2").arg(m_fileName, systemError(errno));
        return InstanceLock::Failed;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        m_error = QStringLiteral("cannot lock %1: %2").arg(m_fileName, systemError(errno));
        return InstanceLock::Failed;
    }
    // Another user could have opened it and could hold it for as long as they like.
    const bool othersCouldOpen = (st.st_mode & 077) != 0 || st.st_uid != ::geteuid() || st.st_nlink != 1;
    const bool locked = LockFile::TryLock(m_fd) == 0;
    const int lockError = locked ? 0 : errno;
    const bool noLocks = LockFile::NoLocks(lockError);
    if (!locked && !noLocks && lockError != EWOULDBLOCK) {
        m_error = QStringLiteral("cannot lock %1: %2").arg(m_fileName, systemError(lockError));
        return InstanceLock::Failed;
    }
    // Where flock does not reach, the record tells who holds it.
    bool here = false;
    const QString holder = LockFile::LiveHolder(m_fd, &here);
    if (!holder.isEmpty() || (lockError == EWOULDBLOCK && !othersCouldOpen)) {
        if (locked)
            ::flock(m_fd, LOCK_UN);
        if (!here && !holder.isEmpty()) {
            m_holder = holder;
            return InstanceLock::HeldElsewhere;
        }
        return InstanceLock::AlreadyRunning;
    }
    if (othersCouldOpen && !ReplaceLockFile() && !locked && !noLocks)
        return InstanceLock::AlreadyRunning;
    // Synced, so that another machine reads it from the share at once.
    if (!LockFile::WriteRecord(m_fd) || (::fdatasync(m_fd) != 0 && errno != EINVAL)) {
        m_error = QStringLiteral("cannot lock %1: %2").arg(m_fileName, systemError(errno));
        return InstanceLock::Failed;
    }
    // Two machines that wrote at once: the record that stands decides.
    if (!LockFile::IsOwnRecord(m_fd)) {
        const QString other = LockFile::LiveHolder(m_fd, &here);
        ::flock(m_fd, LOCK_UN);
        if (!here && !other.isEmpty()) {
            m_holder = other;
            return InstanceLock::HeldElsewhere;
        }
        return InstanceLock::AlreadyRunning;
    }
    m_held = true;
    return InstanceLock::Acquired;
}
