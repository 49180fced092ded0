// Save As of the large project onto an sshfs mount, against `zip -r -0` of the same files onto the
// same mount in the same run (both read the working folder's files from the local disk). The mount
// is made here: a throwaway key pair and an sshd on a loopback port, in a temporary folder, stopped
// and removed at the end. Without sshd, sshfs, zip or FUSE it says why it skips and ends.
#include "BenchProject.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

constexpr long FuseMagic = 0x65735546;

// A free port on the loopback address, as the system hands one out.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool Listening(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool up = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return up;
}

// An sshfs mount of a folder of this machine, through an sshd of its own.
class TSshfsMount {
public:
    explicit TSshfsMount(const QString &folder) : FFolder(folder + QLatin1Char('/')) {}
    ~TSshfsMount()
    {
        if (FMounted)
            QProcess::execute(FUnmount, {QStringLiteral("-u"), Path()});
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            FServer.waitForFinished(5000);
        }
    }

    QString Path() const { return FFolder + QStringLiteral("mnt"); }

    // "" once mounted, else why not.
    QString Mount()
    {
        const QString sshd = QStandardPaths::findExecutable(QStringLiteral("sshd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
        FUnmount = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
        if (FUnmount.isEmpty())
            FUnmount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        for (const auto &[tool, path] : {std::pair{"sshd", sshd}, {"fusermount", FUnmount},
                                         {"sshfs", QStandardPaths::findExecutable(QStringLiteral("sshfs"))},
                                         {"ssh-keygen", QStandardPaths::findExecutable(QStringLiteral("ssh-keygen"))},
                                         {"zip", QStandardPaths::findExecutable(QStringLiteral("zip"))}})
            if (path.isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup-deps installs it)").arg(QLatin1String(tool));
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral("this machine offers no FUSE (/dev/fuse)");
        // sshd run by root wants its privilege separation folder.
        if (::geteuid() == 0)
            ::mkdir("/run/sshd", 0755);
        for (const char *key : {"host", "user"})
            if (QProcess::execute(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                                                 QStringLiteral("-N"), QString(), QStringLiteral("-f"),
                                                                 FFolder + QLatin1String(key)})
                != 0)
                return QStringLiteral("ssh-keygen could not make a key");
        QFile::copy(FFolder + QStringLiteral("user.pub"), FFolder + QStringLiteral("authorized_keys"));
        QDir().mkpath(FFolder + QStringLiteral("remote"));
        QDir().mkpath(Path());
        const int port = FreePort();
        QFile config(FFolder + QStringLiteral("sshd_config"));
        if (port == 0 || !config.open(QIODevice::WriteOnly))
            return QStringLiteral("no port or no configuration for sshd");
        config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2host\nAuthorizedKeysFile %2authorized_keys\n"
                                    "PidFile %2sshd.pid\nStrictModes no\nPasswordAuthentication no\n"
                                    "KbdInteractiveAuthentication no\nUsePAM no\nPermitRootLogin prohibit-password\n"
                                    "Subsystem sftp internal-sftp\n")
                         .arg(port)
                         .arg(FFolder)
                         .toUtf8());
        config.close();
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        FServer.start(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config.fileName()});
        QElapsedTimer waited;
        waited.start();
        while (!Listening(port)) {
            if (FServer.state() == QProcess::NotRunning || waited.elapsed() > 10000)
                return QStringLiteral("sshd did not start: %1").arg(QString::fromLocal8Bit(FServer.readAll()).trimmed());
            FServer.waitForFinished(50);
        }
        const passwd *user = ::getpwuid(::geteuid());
        QProcess sshfs;
        sshfs.setProcessChannelMode(QProcess::MergedChannels);
        sshfs.start(QStringLiteral("sshfs"),
                    {QStringLiteral("-o"),
                     QStringLiteral("IdentityFile=%1user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,port=%2")
                         .arg(FFolder)
                         .arg(port),
                     QStringLiteral("%1@127.0.0.1:%2remote").arg(QString::fromLocal8Bit(user ? user->pw_name : "root"), FFolder),
                     Path()});
        if (!sshfs.waitForFinished(30000) || sshfs.exitCode() != 0)
            return QStringLiteral("sshfs could not mount: %1").arg(QString::fromLocal8Bit(sshfs.readAll()).trimmed());
        struct statfs fs;
        FMounted = ::statfs(QFile::encodeName(Path()).constData(), &fs) == 0 && fs.f_type == FuseMagic;
        return FMounted ? QString() : QStringLiteral("the sshfs mount did not appear");
    }

private:
    QString FFolder;
    QString FUnmount;
    QProcess FServer;
    bool FMounted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir place;
    TSshfsMount mount(place.path());
    if (const QString why = mount.Mount(); !why.isEmpty()) {
        std::printf("bench_sshfs skipped: %s\n", qPrintable(why));
        return 0;
    }
    TBenchProject bench;
    const QString project = mount.Path() + QStringLiteral("/big.tvp");
    const QString zipped = mount.Path() + QStringLiteral("/big.zip");
    bench.host.saveAs = project;
    const QStringList members = bench.Members();

    std::vector<double> save, zip;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(project);
        save.push_back(Milliseconds([&] {
            if (!bench.projects.a_SaveAsExecute())
                qFatal("the project was not saved");
        }));
        QFile::remove(zipped);
        zip.push_back(Milliseconds([&] {
            RunTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-0"), zipped} + members,
                    bench.work);
        }));
    }
    std::printf("| what (median of %d rounds, bench_sshfs) | time | reference | time | ratio |\n|---|---|---|---|---|\n", rounds);
    std::printf("| Save As of the project (209 MiB of media) onto sshfs | %.0f ms | `zip -r -0` of its files onto the same mount | %.0f ms | %.2f |\n",
                Median(save), Median(zip), Median(save) / Median(zip));
    return 0;
}
