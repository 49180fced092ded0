/*
 * Tests the per-folder single-instance lock. SingleInstanceLock locks tolvanar.lock in the given
 * folder and reports Acquired, AlreadyRunning, HeldElsewhere or Failed. Conflicts come from a
 * second object in this process, from LockHolder's child process, from another user, from a record
 * written into the lock file, and from one sshfs share mounted twice. A lock lasts as long as its
 * object: each test frees one by destroying it, then expects another object to acquire.
 */
#include "Drives.h"
#include "SingleInstance.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second process that holds the lock file until told to end.
class LockHolder {
public:
    // The child reports through m_ready whether it got the lock, then blocks on m_release until
    // release() writes to it. If a pipe cannot be made, no child starts and holding() stays false.
    explicit LockHolder(const QString &file)
    {
        if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0)
            return;
        const QByteArray path = QFile::encodeName(file);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only this user could have opened it, as the program makes it.
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            // LOCK_NB makes flock fail at once if the file is already locked, so '0' means either
            // another holder or an open failure.
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            (void)!::write(m_ready[1], &ok, 1);
            char c;
            (void)!::read(m_release[0], &c, 1);
            ::_exit(0);
        }
        char ok = '0';
        // Waits for the child's single byte, so the lock is already held when the constructor
        // returns.
        m_holding = m_pid > 0 && ::read(m_ready[0], &ok, 1) == 1 && ok == '1';
    }
    ~LockHolder() { release(); }
    bool holding() const { return m_holding; }
    void release()
    {
        // Only the first call does anything; the destructor calls release() again.
        if (m_pid <= 0)
            return;
        const char c = 'x';
        (void)!::write(m_release[1], &c, 1);
        ::waitpid(m_pid, nullptr, 0);
        // Reset so a later call does not wait on the same child or close the same pipes twice.
        m_pid = -1;
        for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
            ::close(fd);
    }

private:
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_holding = false;
};

} // namespace

TEST(SingleInstance, TheFirstLockWinsAndASecondObjectSeesItRunningUntilItIsGone)
{
    TempFolder app;
    auto first = std::make_unique<SingleInstanceLock>(app.path());
    EXPECT_EQ(first->Acquire(), InstanceLock::Acquired);
    // Acquiring again on the holding object still reports Acquired.
    EXPECT_EQ(first->Acquire(), InstanceLock::Acquired);
    EXPECT_TRUE(app.exists("tolvanar.lock"));

    SingleInstanceLock second(app.path());
    // A second object in the same process is refused. A refusal is not an error, so ErrorText
    // stays empty.
    EXPECT_EQ(second.Acquire(), InstanceLock::AlreadyRunning);
    EXPECT_EQ(second.ErrorText(), "");

    // Destroying the holder frees the lock for the waiting object.
    first.reset();
    EXPECT_EQ(second.Acquire(), InstanceLock::Acquired);
}

TEST(SingleInstance, ALockHeldByAnotherProcessMeansAlreadyRunning)
{
    TempFolder app;
    LockHolder other(app.file("tolvanar.lock"));
    ASSERT_TRUE(other.holding());
    SingleInstanceLock lock(app.path());
    EXPECT_EQ(lock.Acquire(), InstanceLock::AlreadyRunning);
    // After the child ends, the same object acquires on a new try.
    other.release();
    EXPECT_EQ(lock.Acquire(), InstanceLock::Acquired);
}

TEST(SingleInstance, ALockFileThatCannotBeMadeIsAFailureWithItsReason)
{
    TempFolder app;
    SingleInstanceLock missing(app.file("no such folder"));
    EXPECT_EQ(missing.Acquire(), InstanceLock::Failed);
    // The reason names the lock file's path and the system's error text.
    EXPECT_TRUE(missing.ErrorText().contains(app.file("no such folder/tolvanar.lock"))) << qPrintable(missing.ErrorText());
    EXPECT_TRUE(missing.ErrorText().contains("No such file or directory")) << qPrintable(missing.ErrorText());

    // A link planted in place of the lock file is not followed.
    ASSERT_TRUE(QFile::link(app.file("elsewhere"), app.file("tolvanar.lock")));
    SingleInstanceLock linked(app.path());
    EXPECT_EQ(linked.Acquire(), InstanceLock::Failed);
    EXPECT_FALSE(app.exists("elsewhere"));
}

TEST(SingleInstance, AFolderWithoutWriteAccessIsAFailure)
{
    TempFolder app;
    ASSERT_TRUE(QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    SingleInstanceLock lock(app.path());
    InstanceLock result;
    {
        // Root writes through permissions.
        Unprivileged scope;
        // Root ignores folder permissions, so Acquire must run as an ordinary user inside this
        // scope.
        ASSERT_NE(::geteuid(), 0u) << "cannot act as an ordinary user";
        result = lock.Acquire();
    }
    EXPECT_EQ(result, InstanceLock::Failed);
    EXPECT_TRUE(lock.ErrorText().contains("Permission denied")) << qPrintable(lock.ErrorText());
    // Write access is given back so the temporary folder can be removed.
    QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SingleInstance, AnotherUserCannotHoldTheLockAndKeepTheProgramFromStarting)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    TempFolder app;
    ASSERT_EQ(::chmod(QFile::encodeName(app.path()).constData(), 0755), 0);
    // As an earlier version left it, readable to all, and held by another user who opened it then.
    app.write("tolvanar.lock", "");
    ASSERT_TRUE(QFile::setPermissions(app.file("tolvanar.lock"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Another user can open the file only while it is readable to others; opened read-only, flock
    // still locks it.
    const auto holdIt = [&] {
        const int fd = ::open(QFile::encodeName(app.file("tolvanar.lock")).constData(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    };
    const OtherUser earlier(holdIt);
    ASSERT_TRUE(earlier.Ready());
    {
        SingleInstanceLock first(app.path());
        // The old lock held by another user does not stop this acquisition.
        ASSERT_EQ(first.Acquire(), InstanceLock::Acquired);
    }
    const OtherUser holder(holdIt);
    // After one acquisition, another user can no longer open and lock the file.
    EXPECT_FALSE(holder.Ready());
    SingleInstanceLock next(app.path());
    EXPECT_EQ(next.Acquire(), InstanceLock::Acquired);
}

TEST(SingleInstance, WhereFlockDoesNotReachTheRecordInTheLockFileTellsWhoHoldsIt)
{
    TempFolder app;
    // An instance on another machine of a share.
    const QByteArray elsewhere = "tolvanar-lock machine=elsewhere boot=b pid=1 start=1 uid=0 host=desk-2\n";
    app.write("tolvanar.lock", elsewhere);
    ASSERT_TRUE(QFile::setPermissions(app.file("tolvanar.lock"), QFile::ReadOwner | QFile::WriteOwner));
    {
        SingleInstanceLock lock(app.path());
        EXPECT_EQ(lock.Acquire(), InstanceLock::HeldElsewhere);
        // Holder() gives the record's host field, and the file is left as it was.
        EXPECT_EQ(lock.Holder(), "desk-2");
    }
    EXPECT_EQ(app.read("tolvanar.lock"), elsewhere);
    // One of this machine whose process has ended holds nothing.
    QByteArray machine = ReadFileBytes("/etc/machine-id").trimmed(), boot = ReadFileBytes("/proc/sys/kernel/random/boot_id").trimmed();
    if (machine.isEmpty() || boot.isEmpty())
        GTEST_SKIP() << "this machine has no machine id or boot id";
    // A record from this machine and boot whose process has ended is taken over and rewritten with
    // this process's pid.
    app.write("tolvanar.lock", "tolvanar-lock machine=" + machine + " boot=" + boot + " pid=" + QByteArray::number(EndedProcessId())
                                   + " start=1 uid=0 host=here\n");
    {
        SingleInstanceLock lock(app.path());
        EXPECT_EQ(lock.Acquire(), InstanceLock::Acquired);
        EXPECT_TRUE(app.read("tolvanar.lock").contains(" pid=" + QByteArray::number(getpid()) + " "));
    }
    // Ending the lock empties the file.
    EXPECT_EQ(app.read("tolvanar.lock"), "");

    // One share mounted twice stands for two machines: flock through one does not reach the other.
    MountedDrive share(Drive::Sshfs);
    // Missing() explains why the share is unavailable. MountAgain() gives the second mount point,
    // or an empty string when it cannot be made.
    const QString again = share.Missing().isEmpty() ? share.MountAgain() : QString();
    if (again.isEmpty())
        GTEST_SKIP() << qPrintable(share.Missing());
    auto first = std::make_unique<SingleInstanceLock>(share.path());
    ASSERT_EQ(first->Acquire(), InstanceLock::Acquired);
    SingleInstanceLock second(again);
    // flock does not reach across the two mounts. The refusal comes from the record written
    // through the first mount, which names this machine and a live process.
    EXPECT_EQ(second.Acquire(), InstanceLock::AlreadyRunning);
    first.reset();
    EXPECT_EQ(second.Acquire(), InstanceLock::Acquired);
}
