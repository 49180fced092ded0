// Whole-file writes: the new bytes replace the file at once, a failed write leaves the old file
// whole and says why.
#include "Errors.h"
#include "FileWrite.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(FileWrite, ReplacesTheWholeFileOrLeavesTheOldOneAndSaysWhy)
{
    TempFolder dir;
    // The old text is longer than the new one. Writing "new" over it without cutting the rest
    // would leave "new page that is longer".
    dir.write("page.htm", "old page that is longer");
    WriteFileWhole(dir.file("page.htm"), "new");
    EXPECT_EQ(dir.read("page.htm"), "new");
    // Only the target remains, hidden files included, so no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});

    // A folder in the way: nothing can be written there.
    QDir().mkpath(dir.file("taken"));
    QString reason;
    // A folder at the target path makes the write fail with a non-empty reason.
    EXPECT_FALSE(TryWriteFileWhole(dir.file("taken"), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
    try {
        // With the parent folder missing, the throwing form raises Exception, whose message starts
        // with the quoted path. The folder is not created.
        WriteFileWhole(dir.file("missing/page.htm"), "x");
        ADD_FAILURE() << "no error raised";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + dir.file("missing/page.htm") + "\". "))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(dir.exists("missing"));
}

TEST(FileWrite, AWriteCutShortByAFullDiskLeavesTheOldFile)
{
    TempFolder dir;
    dir.write("page.htm", "old");
    {
        // While this limit lives, the 300 bytes cannot all be written. The braces end it before
        // the file is read back.
        FileSizeLimit limit(100);
        EXPECT_FALSE(TryWriteFileWhole(dir.file("page.htm"), QByteArray(300, 'x')));
    }
    EXPECT_EQ(dir.read("page.htm"), "old");
    // The failed write leaves no partial or temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
}

TEST(FileWrite, UnsyncedWritesAndSystemCopiesReplaceWholeKeepPermissionsAndReportFailures)
{
    TempFolder dir;
    const QStringList justThePage{"page.htm"};
    dir.write("page.htm", "old page that is longer");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // Qt's owner, group and other bits. The user bits depend on who runs the test, so they are
    // masked off.
    const auto ownerGroupOther = QFileDevice::Permissions(0xF0FF);
    QFile::setPermissions(dir.file("page.htm"), mode);
    ASSERT_TRUE(TryWriteFileWhole(dir.file("page.htm"), "new", nullptr, FileSync::Unsynced));
    EXPECT_EQ(dir.read("page.htm"), "new");
    // Replacing the file keeps the permissions it had.
    EXPECT_EQ(QFile::permissions(dir.file("page.htm")) & ownerGroupOther, mode);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), justThePage);

    // A file that may not be written is refused, also when it already holds the bytes.
    QFile::setPermissions(dir.file("page.htm"), QFileDevice::ReadOwner);
    // Root can write a read-only file, so the refusal is checked only when the file really is not
    // writable.
    if (!QFileInfo(dir.file("page.htm")).isWritable()) {
        QString reason;
        EXPECT_FALSE(TryWriteFileWhole(dir.file("page.htm"), "new", &reason, FileSync::Unsynced));
        EXPECT_FALSE(reason.isEmpty());
    }
    // Restored so the copies below can check that these permissions survive.
    QFile::setPermissions(dir.file("page.htm"), mode);

    // The system's copy: the whole source over the target, the target's permissions kept.
    QByteArray big(3 << 20, 'm');
    big[big.size() - 1] = 'z';
    dir.write("movie.swf", big);
    // Both sync modes must copy the whole file and keep the target's permissions.
    for (const FileSync sync : {FileSync::Durable, FileSync::Unsynced}) {
        ASSERT_TRUE(TryCopyFileWhole(dir.file("movie.swf"), dir.file("page.htm"), sync));
        EXPECT_EQ(dir.read("page.htm"), big);
        EXPECT_EQ(QFile::permissions(dir.file("page.htm")) & ownerGroupOther, mode);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"movie.swf", "page.htm"}));

    // A source that is not there and a folder that is not there are reported; nothing is left.
    QString reason;
    // A failed copy gives a reason and leaves the target as it was.
    EXPECT_FALSE(TryCopyFileWhole(dir.file("gone.swf"), dir.file("page.htm"), FileSync::Unsynced, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(dir.read("page.htm"), big);
    reason.clear();
    EXPECT_FALSE(TryCopyFileWhole(dir.file("movie.swf"), dir.file("missing/movie.swf"), FileSync::Unsynced, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(dir.exists("missing"));
}

TEST(FileWrite, AWriteThroughLinksFindsItsFileWhereThereIsNoProc)
{
    // Hiding /proc needs a mount namespace of its own, which takes root here.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root hides /proc, in a mount namespace of its own";
    TempFolder dir;
    dir.write("real/p.tvp", "old project");
    // site.tvp -> links/p.tvp -> ../real/p.tvp
    QDir().mkpath(dir.file("links"));
    ASSERT_TRUE(QFile::link("../real/p.tvp", dir.file("links/p.tvp")));
    ASSERT_TRUE(QFile::link(dir.file("links/p.tvp"), dir.file("site.tvp")));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Runs only in the child. Private mounts keep the tmpfs over /proc from reaching the rest of
    // the system. Exit code 100 means the setup failed, not the write.
    if (child == 0) {
        // An empty /proc, as in a container that mounts none.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") != 0 || QFileInfo::exists("/proc/self"))
            _exit(100);
        QString error;
        // The write must follow both links to real/p.tvp without reading /proc.
        const bool written = TryWriteFileWhole(dir.file("site.tvp"), "new project", &error);
        if (!written)
            fprintf(stderr, "%s\n", error.toUtf8().constData());
        _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "/proc could not be hidden";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The content reached the real file, and both links are still links rather than regular files.
    EXPECT_EQ(dir.read("real/p.tvp"), "new project");
    EXPECT_TRUE(QFileInfo(dir.file("site.tvp")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.file("links/p.tvp")).isSymLink());
}
