#include "Drives.h"
#include "Temporaries.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList TemporariesIn(const QString &folder)
{
    return QDir(folder).entryList({".tolvanar-tmp-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

TEST(Leftovers, AnotherUsersEntriesInAStickyFolderCostOneLookEach)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    TempFolder sticky;
    ASSERT_EQ(chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    // Each the lock of a writer of its own, readable to all, so that nothing turns them away but their owner.
    constexpr int Planted = 100000;
    const OtherUser planter([&] {
        for (int i = 0; i < Planted; ++i) {
            const QByteArray name = QFile::encodeName(sticky.path()) + ".tolvanar-tmp-" + QByteArray::number(i) + "-1-abcdefgh";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
        return true;
    });
    ASSERT_TRUE(planter.Ready());
    const auto fastest = [](const std::function<void()> &work) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            work();
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    // The least a clean-up does: list the folder and look at each entry once.
    const qint64 looked = fastest([&] {
        const int fd = ::open(QFile::encodeName(sticky.path()).constData(), O_RDONLY | O_DIRECTORY);
        DIR *dir = fdopendir(fd);
        struct stat st;
        while (const dirent *e = readdir(dir))
            fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW);
        closedir(dir);
    });
    const qint64 cleaned = fastest([&] { RemoveLeftoverTemporaries(sticky.path()); });
    EXPECT_LT(cleaned, 2 * looked + 20'000'000) << looked;
    EXPECT_EQ(TemporariesIn(sticky.path()).size(), Planted);
}

TEST(Leftovers, AWriterThroughAnotherMountOfAShareIsJudgedByItsRecord)
{
    // One share mounted twice stands for two machines: flock through one does not reach the other. The
    // second one keeps no cache, so that it sees at once what the first wrote.
    MountedDrive share(Drive::Sshfs);
    const QString again = share.Missing().isEmpty() ? share.MountAgain("cache=no") : QString();
    if (again.isEmpty())
        GTEST_SKIP() << qPrintable(share.Missing());
    {
        const TFolderInUse writer(share.path());
        ASSERT_EQ(writer.Error(), 0);
        const QString temporary = share.path() + QFile::decodeName(writer.NewName());
        WriteFileBytes(temporary, "being written");
        RemoveLeftoverTemporaries(again);
        EXPECT_EQ(TemporariesIn(share.path()).size(), 2);
        QFile::remove(temporary);
    }
    // One that died there leaves what the next clean-up removes.
    const pid_t child = fork();
    if (child == 0) {
        const auto *writer = new TFolderInUse(share.path());
        WriteFileBytes(share.path() + QFile::decodeName(writer->NewName()), "left");
        _exit(0);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(TemporariesIn(again).size(), 2);
    RemoveLeftoverTemporaries(again);
    EXPECT_EQ(TemporariesIn(again).join(", "), "");
}
