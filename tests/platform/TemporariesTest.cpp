#include "Drives.h"
#include "Temporaries.h"
#include "TestSupport.h"

#include <QDir>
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
    if (!InChildLike("local"))
        return;
    TempFolder sticky;
    ASSERT_EQ(chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    // Each the lock of a writer of its own, readable to all, so that nothing turns them away but their owner.
    constexpr int Planted = 20000;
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
    const long opened = FilesOpenedInChild(), looked = FilesLookedAtInChild();
    RemoveLeftoverTemporaries(sticky.path());
    EXPECT_LE(FilesOpenedInChild() - opened, 2);
    EXPECT_LE(FilesLookedAtInChild() - looked, Planted + 2);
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
