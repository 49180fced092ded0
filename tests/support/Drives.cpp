/*
 * Provides Linux test file systems to run code against. MountedDrive builds an exFAT or NTFS image
 * and mounts it through FUSE, or mounts a folder over sshfs from a private sshd on the loopback
 * address. For Fat32, Nfs and Smb it only takes a folder given through the environment.
 * ReadOnlyMedia bind-mounts its own folder and then makes that mount read-only. Every server
 * started goes through Serve, is kept in m_servers and logs to a numbered file. WaitMounted polls
 * /proc/self/mountinfo for the mount point, and on any failure m_missing holds the reason tests
 * print when they skip. Unmount and the destructors remove the mounts and end the servers.
 */
#include "Drives.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Before main, while the process has one thread: the whole process, every later thread included,
// then sees only its own mounts, and they go when it ends.
__attribute__((constructor)) void MountsOfItsOwn()
{
    // This happens only as root and only if unshare succeeds; otherwise mounts go to the shared
    // namespace. Marking "/" recursively private stops mounts made here from propagating back to
    // the host.
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0)
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

// The same 30-second limit applies to waiting for sshd to listen and to waiting for a mount; the
// timeout message divides it by 1000 to say "30 s".
constexpr int MountWaitMs = 30000;

// The system program folders are checked first, because the PATH need not contain them, then the
// PATH itself; the result is empty when the tool is in neither.
QString Tool(const QString &name)
{
    for (const QString &dir : {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")})
        if (QFileInfo(dir + QLatin1Char('/') + name).isExecutable())
            return dir + QLatin1Char('/') + name;
    return QStandardPaths::findExecutable(name);
}

// Runs a program to its end: "" when it succeeded, else what it said.
QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // After 60 s the process is killed and its error string is returned. A crash or a non-zero
    // exit code returns the trimmed merged output instead.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not end: %2").arg(program, process.errorString());
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
}

// Mount points of this process, decoded.
QStringList MountPoints()
{
    // An unreadable mountinfo gives an empty list, which WaitMounted treats as not mounted yet.
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    QStringList points;
    if (!info.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray &line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // In mountinfo the fifth space-separated field is the mount point; lines with fewer
        // fields, such as the empty piece after the last newline, are skipped.
        QByteArray point = fields[4];
        // Blanks and the like are written as \ooo.
        for (qsizetype at = point.indexOf('\\'); at >= 0 && at + 3 < point.size(); at = point.indexOf('\\', at + 1))
            point.replace(at, 4, QByteArray(1, char(point.mid(at + 1, 3).toInt(nullptr, 8))));
        points << QFile::decodeName(point);
    }
    return points;
}

// A free loop device over image that detaches itself once its last user has closed it: its path,
// held open until close, or "" with why in missing.
QString AttachLoop(const QString &image, int &held, QString &missing)
{
    // The control device hands out free loop device numbers; without it no device can be set up.
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        missing = QStringLiteral("no loop devices here: %1").arg(qt_error_string(errno));
        return QString();
    }
    // If the image cannot be opened, the loop below never runs and the reason comes from this
    // open's errno.
    const int backing = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
    QString device;
    // Other tests take devices at the same time: a device taken meanwhile is passed over.
    for (int attempt = 0; backing >= 0 && attempt < 20 && device.isEmpty(); ++attempt) {
        // A number reported free can be configured by someone else before LOOP_CONFIGURE runs;
        // that attempt then fails and another number is asked for, up to 20 times.
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0)
            break;
        const QString path = QStringLiteral("/dev/loop%1").arg(number);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        loop_config config{};
        config.fd = unsigned(backing);
        // With autoclear, the device detaches once its last open descriptor closes. The descriptor
        // returned in held keeps it attached until the caller closes it, and the kernel keeps its
        // own reference to the image, so backing can be closed below.
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            device = path;
            held = fd;
        } else {
            ::close(fd);
        }
    }
    // errno here comes from the last call that failed.
    if (device.isEmpty())
        missing = QStringLiteral("no loop device could be set up over %1: %2").arg(image, qt_error_string(errno));
    if (backing >= 0)
        ::close(backing);
    ::close(control);
    return device;
}

// A port on the loopback nobody listens on now.
quint16 FreePort()
{
    // Port 0 lets the system choose any free port. The probe stops listening when it is destroyed,
    // so the port is free on return but can be taken before sshd binds it. The result is 0 when no
    // port could be had.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// A connection accepted within 200 ms counts as listening.
bool Listens(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

// These names appear in skip messages and are compared, ignoring case, with TOLVANAR_KERNEL_FS.
QString DriveName(Drive drive)
{
    switch (drive) {
    case Drive::ExFat: return QStringLiteral("ExFat");
    case Drive::Ntfs: return QStringLiteral("Ntfs");
    case Drive::Sshfs: return QStringLiteral("Sshfs");
    case Drive::Fat32: return QStringLiteral("Fat32");
    case Drive::Nfs: return QStringLiteral("Nfs");
    case Drive::Smb: return QStringLiteral("Smb");
    }
    return QString();
}

// Fat32, Nfs and Smb are never mounted here. They need TOLVANAR_KERNEL_DRIVE to name a folder and
// TOLVANAR_KERNEL_FS to equal the drive name ignoring case ("nfs" matches Nfs); a fresh temporary
// folder inside the given one then serves as the mount point.
MountedDrive::MountedDrive(Drive drive)
{
    if (drive == Drive::Fat32 || drive == Drive::Nfs || drive == Drive::Smb) {
        const QString given = qEnvironmentVariable("TOLVANAR_KERNEL_DRIVE");
        if (given.isEmpty()
            || qEnvironmentVariable("TOLVANAR_KERNEL_FS").compare(DriveName(drive), Qt::CaseInsensitive) != 0) {
            m_missing = QStringLiteral("runs only on the %1 of the kernel under qemu (ctest -R KernelDrive.%1)")
                            .arg(DriveName(drive));
            return;
        }
        m_given = std::make_unique<QTemporaryDir>(given + QStringLiteral("/test-XXXXXX"));
        if (!m_given->isValid())
            m_missing = QStringLiteral("no folder in %1: %2").arg(given, m_given->errorString());
        m_mountPoint = m_given->path();
        return;
    }
    // The checks run in order and the first one that fails gives the reason.
    if (::geteuid() != 0)
        m_missing = QStringLiteral("mounting a file system needs root");
    else if (::access("/dev/fuse", R_OK | W_OK) != 0)
        m_missing = QStringLiteral("no /dev/fuse here");
    else if (!m_work.isValid())
        m_missing = QStringLiteral("no temporary folder: %1").arg(m_work.errorString());
    if (!m_missing.isEmpty())
        return;
    m_mountPoint = m_work.filePath(QStringLiteral("mounted"));
    ::mkdir(QFile::encodeName(m_mountPoint).constData(), 0755);
    m_mounted = Mount(drive);
    // A failed mount still ends any servers started so far. A more specific reason set by the
    // mount step is kept, and only without one is the generic message used.
    if (!m_mounted) {
        Unmount();
        if (m_missing.isEmpty())
            m_missing = QStringLiteral("%1 could not be mounted").arg(DriveName(drive));
    }
}

MountedDrive::~MountedDrive()
{
    Unmount();
}

// The path ends in '/', so callers can append file names directly.
QString MountedDrive::path() const
{
    return m_mountPoint + QLatin1Char('/');
}

// The kernel-provided drives return false here, but the constructor returns for them before Mount
// is ever called.
bool MountedDrive::Mount(Drive drive)
{
    switch (drive) {
    case Drive::ExFat: return MountExFat();
    case Drive::Ntfs: return MountNtfs();
    case Drive::Sshfs: return MountSshfs();
    case Drive::Fat32:
    case Drive::Nfs:
    case Drive::Smb: break;
    }
    return false;
}

// Creates a 32 MiB image (32 << 20 = 33,554,432 bytes) in the work folder and formats it with
// mkfs, options first and the image path last. On failure the reason is left in m_missing and an
// empty name is returned.
QString MountedDrive::MakeImage(const QString &mkfs, const QStringList &options)
{
    const QString image = m_work.filePath(QStringLiteral("stick.img"));
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(32 << 20)) {
        m_missing = QStringLiteral("no image file: %1").arg(file.errorString());
        return QString();
    }
    file.close();
    m_missing = Run(mkfs, options + QStringList{image});
    return m_missing.isEmpty() ? image : QString();
}

bool MountedDrive::MountExFat()
{
    const QString mkfs = Tool(QStringLiteral("mkfs.exfat")), fuse = Tool(QStringLiteral("mount.exfat-fuse"));
    if (mkfs.isEmpty() || fuse.isEmpty()) {
        m_missing = QStringLiteral("mkfs.exfat (exfatprogs) or mount.exfat-fuse (exfat-fuse) is not installed");
        return false;
    }
    const QString image = MakeImage(mkfs, {});
    if (image.isEmpty())
        return false;
    // As root it takes only a block device.
    int held = -1;
    // On failure AttachLoop writes the reason straight into m_missing.
    const QString device = AttachLoop(image, held, m_missing);
    if (device.isEmpty())
        return false;
    // In the foreground, so that it ends with the test.
    QProcess *server = Serve(fuse, {QStringLiteral("-d"), device, m_mountPoint});
    // held is closed whether or not the mount succeeded; after that the loop device stays attached
    // only while another process, such as the FUSE server, keeps it open.
    const bool mounted = WaitMounted(server);
    ::close(held);
    return mounted;
}

bool MountedDrive::MountNtfs()
{
    const QString mkfs = Tool(QStringLiteral("mkntfs")), fuse = Tool(QStringLiteral("ntfs-3g"));
    if (mkfs.isEmpty() || fuse.isEmpty()) {
        m_missing = QStringLiteral("mkntfs or ntfs-3g (ntfs-3g) is not installed");
        return false;
    }
    // The mkntfs options force formatting on a plain file, do a quick format and stay quiet.
    // no_detach below keeps ntfs-3g in the foreground, so the process Serve started is the server
    // itself.
    const QString image = MakeImage(mkfs, {QStringLiteral("-F"), QStringLiteral("-Q"), QStringLiteral("-q")});
    // Mounted as a desktop mounts a stick: names Windows cannot read are refused.
    return !image.isEmpty()
           && WaitMounted(Serve(fuse, {QStringLiteral("-o"), QStringLiteral("no_detach,windows_names"), image, m_mountPoint}));
}

bool MountedDrive::MountSshfs()
{
    const QString sshd = Tool(QStringLiteral("sshd")), keygen = Tool(QStringLiteral("ssh-keygen")),
                  sshfs = Tool(QStringLiteral("sshfs"));
    if (sshd.isEmpty() || keygen.isEmpty() || sshfs.isEmpty()) {
        m_missing = QStringLiteral("sshd (openssh-server), ssh-keygen or sshfs is not installed");
        return false;
    }
    // keys holds the key pairs and the server configuration, and remote is the folder that sshfs
    // mounts.
    const QString keys = m_work.filePath(QStringLiteral("keys")), remote = m_work.filePath(QStringLiteral("home"));
    ::mkdir(QFile::encodeName(keys).constData(), 0700);
    ::mkdir(QFile::encodeName(remote).constData(), 0755);
    // Two ed25519 key pairs are made without a passphrase: "host" for sshd and "user" for the
    // client. The first failing run leaves its output in m_missing and ends the attempt.
    for (const QString &key : {QStringLiteral("host"), QStringLiteral("user")})
        if (m_missing = Run(keygen, {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                     QStringLiteral("-N"), QString(), QStringLiteral("-f"), keys + QLatin1Char('/') + key});
            !m_missing.isEmpty())
            return false;
    // The user's public key becomes the only authorized key, so the client logs in as root with
    // it.
    QFile::copy(keys + QStringLiteral("/user.pub"), keys + QStringLiteral("/authorized_keys"));
    // The server's privilege separation needs its empty folder.
    ::mkdir("/run/sshd", 0755);
    const QString config = keys + QStringLiteral("/sshd_config");
    // The port can be taken between FreePort and sshd binding it, so up to five attempts are made,
    // each with a new port and a rewritten configuration.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = FreePort();
        QFile text(config);
        if (port == 0 || !text.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_missing = QStringLiteral("no port or configuration for sshd");
            return false;
        }
        text.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\nAuthorizedKeysFile %2/authorized_keys\n"
                                  "PermitRootLogin yes\nStrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                                  "KbdInteractiveAuthentication no\nPidFile none\nSubsystem sftp internal-sftp\n"
                                  "LogLevel ERROR\n")
                       .arg(port)
                       .arg(keys)
                       .toUtf8());
        text.close();
        QProcess *server = Serve(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        QDeadlineTimer deadline(MountWaitMs);
        // Polls every 20 ms until the port accepts connections, sshd exits, or 30 s pass. A server
        // still running at the deadline is passed on to the sshfs step.
        while (!Listens(port) && server->state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(20);
        if (server->state() != QProcess::Running) {
            // Most likely another test took the port meanwhile.
            m_missing = QStringLiteral("sshd did not start: %1").arg(ServerLog(m_servers.size() - 1));
            m_servers.pop_back();
            continue;
        }
        m_missing.clear();
        // The program is kept at index 0 so MountAgain can start more clients on the same server.
        // -f keeps sshfs in the foreground, -F /dev/null ignores any ssh configuration files, and
        // -p selects the port.
        m_sshfsArguments = {sshfs,
                            QStringLiteral("-f"),
                            QStringLiteral("-F"),
                            QStringLiteral("/dev/null"),
                            QStringLiteral("-p"),
                            QString::number(port),
                            QStringLiteral("-o"),
                            QStringLiteral("IdentityFile=%1/user,StrictHostKeyChecking=no,"
                                           "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR")
                                .arg(keys),
                            QStringLiteral("root@127.0.0.1:") + remote};
        return WaitMounted(Serve(sshfs, m_sshfsArguments.mid(1) << m_mountPoint));
    }
    return false;
}

// The log file is numbered by the server's position in m_servers, which is the index ServerLog
// takes. The result of waitForStarted is not checked; a program that did not start shows up in
// WaitMounted as not running.
QProcess *MountedDrive::Serve(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Into a file: a server that talks much would stand still on a full pipe.
    process->setStandardOutputFile(m_work.filePath(QStringLiteral("server-%1.log").arg(m_servers.size())));
    // A test killed half-way takes its servers with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, arguments);
    process->waitForStarted();
    m_servers.push_back(std::move(process));
    return m_servers.back().get();
}

// Returns at most the first 4000 bytes of that server's log, trimmed, or "" when there is no log.
QString MountedDrive::ServerLog(size_t index) const
{
    QFile log(m_work.filePath(QStringLiteral("server-%1.log").arg(index)));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.read(4000)).trimmed() : QString();
}

// An empty point means m_mountPoint. The wait ends early when the server stops, and the reason
// then comes from the most recently started server's log, which is the one just passed in.
bool MountedDrive::WaitMounted(QProcess *server, const QString &point)
{
    QDeadlineTimer deadline(MountWaitMs);
    while (!deadline.hasExpired()) {
        if (MountPoints().contains(point.isEmpty() ? m_mountPoint : point))
            return true;
        if (server->state() != QProcess::Running) {
            server->waitForFinished(1000);
            m_missing = QStringLiteral("%1 did not mount: %2")
                            .arg(server->program(), ServerLog(m_servers.size() - 1));
            return false;
        }
        QThread::msleep(20);
    }
    m_missing = QStringLiteral("%1 did not mount within %2 s").arg(server->program()).arg(MountWaitMs / 1000);
    return false;
}

// Starts another sshfs client against the same server and remote folder, mounted at a new folder
// again-N with any extra -o options appended. Returns that folder with a trailing '/', or "" with
// the reason in m_missing.
QString MountedDrive::MountAgain(const QString &options)
{
    if (m_sshfsArguments.isEmpty()) {
        m_missing = QStringLiteral("only an sshfs home is mounted again");
        return QString();
    }
    const QString point = m_work.filePath(QStringLiteral("again-%1").arg(m_moreMounts.size()));
    ::mkdir(QFile::encodeName(point).constData(), 0755);
    QStringList arguments = m_sshfsArguments.mid(1);
    if (!options.isEmpty())
        arguments << QStringLiteral("-o") << options;
    // arguments << point appends the mount point to the list before it is passed on.
    if (!WaitMounted(Serve(m_sshfsArguments[0], arguments << point), point))
        return QString();
    m_moreMounts << point;
    return point + QLatin1Char('/');
}

// Extra mounts go first, then the main one. Each unmount that fails, for example because the mount
// is busy, is retried as a lazy detach.
void MountedDrive::Unmount()
{
    for (const QString &point : std::as_const(m_moreMounts))
        if (::umount2(QFile::encodeName(point).constData(), 0) != 0)
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
    // The contains check skips a kernel-given folder, which is a plain folder rather than a mount
    // point.
    if (MountPoints().contains(m_mountPoint) && ::umount2(QFile::encodeName(m_mountPoint).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    // A file system server ends once unmounted; anything left is ended.
    for (auto it = m_servers.rbegin(); it != m_servers.rend(); ++it) {
        // Servers are ended newest first, so sshfs clients stop before their sshd. Each server
        // gets 2 s to end on its own, then 3 s after terminate, then it is killed.
        QProcess &server = **it;
        if (server.state() != QProcess::NotRunning && !server.waitForFinished(2000)) {
            server.terminate();
            if (!server.waitForFinished(3000)) {
                server.kill();
                server.waitForFinished();
            }
        }
    }
    // Clearing destroys the QProcess objects; the next Serve numbers its logs from 0 again.
    m_servers.clear();
    m_mounted = false;
}

ReadOnlyMedia::ReadOnlyMedia() = default;

// m_mounted is set as soon as the bind mount exists, so it is removed even when making it
// read-only failed.
ReadOnlyMedia::~ReadOnlyMedia()
{
    if (m_mounted && ::umount2(QFile::encodeName(m_dir.path()).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString ReadOnlyMedia::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

// Returns "" on success or the reason it could not be done. A bind mount does not take MS_RDONLY
// when it is created, so the folder is first bound onto itself and then remounted read-only.
QString ReadOnlyMedia::Freeze()
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting read-only media needs root");
    const QByteArray folder = QFile::encodeName(m_dir.path());
    if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
        return QStringLiteral("no bind mount here: %1").arg(qt_error_string(errno));
    m_mounted = true;
    if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return QStringLiteral("the bind mount cannot be made read-only: %1").arg(qt_error_string(errno));
    return QString();
}
