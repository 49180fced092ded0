#pragma once
// Real file systems for a test: a folder on an exFAT or NTFS stick (an image file through FUSE), an
// sshfs home (a local sshd on a loopback port) or read-only media, mounted for the length of the
// test and unmounted after. A test process that mounts anything does so in a mount namespace of its
// own, so nothing it mounts is seen outside it or outlives it.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// Fat32, Nfs and Smb are the kernel's own file systems and clients, which this machine's kernel may
// lack: tests/output/under-kernel.sh boots a kernel that has them, mounts one there, runs the tests
// there and hands the folder over in TOLVANAR_KERNEL_DRIVE, its kind in TOLVANAR_KERNEL_FS.
enum class Drive { ExFat, Ntfs, Sshfs, Fat32, Nfs, Smb };
// "ExFat", "Ntfs", "Sshfs", "Fat32", "Nfs", "Smb": for test names.
QString DriveName(Drive drive);

class MountedDrive {
public:
    explicit MountedDrive(Drive drive);
    ~MountedDrive();
    MountedDrive(const MountedDrive &) = delete;
    MountedDrive &operator=(const MountedDrive &) = delete;

    // "" once mounted, else why it could not be.
    const QString &Missing() const { return m_missing; }
    // The mounted folder, ending with "/".
    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }
    // The same sshfs home mounted once more, as another machine sees it: a flock taken through one
    // mount does not reach the other. options go to sshfs's -o ("uid=65534" shows every file as that
    // user's). The new mount's path ending with "/", or "" with why in Missing().
    QString MountAgain(const QString &options = QString());

private:
    bool Mount(Drive drive);
    // An empty file system of 32 MiB made by mkfs in an image file: its path, "" when it failed.
    QString MakeImage(const QString &mkfs, const QStringList &options);
    bool MountExFat();
    bool MountNtfs();
    bool MountSshfs();
    // Starts a program that serves for the length of the test and ends with the test process.
    QProcess *Serve(const QString &program, const QStringList &arguments);
    // What the server of that number said, as far as it is wanted in a reason.
    QString ServerLog(size_t index) const;
    // Waits for the server that was started last to mount the folder (or point).
    bool WaitMounted(QProcess *server, const QString &point = QString());
    void Unmount();

    QTemporaryDir m_work;
    std::unique_ptr<QTemporaryDir> m_given; // in a folder mounted before the test
    QString m_mountPoint;
    QString m_missing;
    bool m_mounted = false;
    QStringList m_sshfsArguments; // the program first, then all but the mount point
    QStringList m_moreMounts;
    std::vector<std::unique_ptr<QProcess>> m_servers; // ended last to first
};

// Read-only media: a folder that is filled while writable and then mounted read-only over itself.
class ReadOnlyMedia {
public:
    ReadOnlyMedia();
    ~ReadOnlyMedia();
    ReadOnlyMedia(const ReadOnlyMedia &) = delete;
    ReadOnlyMedia &operator=(const ReadOnlyMedia &) = delete;

    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }
    // Makes the folder read-only: "" when it is, else why it could not be made so.
    QString Freeze();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
