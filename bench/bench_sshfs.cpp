// Save As of the large project onto an sshfs mount, against `zip -r -0` of the same files onto the
// same mount in the same run (both read the working folder's files from the local disk). The mount
// is the drive tests' own: a throwaway key pair and an sshd on a loopback port, in a temporary
// folder, stopped and removed at the end. Without sshd, sshfs, zip or FUSE it says why it skips.
#include "BenchProject.h"
#include "Drives.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()) {
        std::printf("bench_sshfs skipped: zip is not installed (scripts/setup-deps installs it)\n");
        return 0;
    }
    MountedDrive mount(Drive::Sshfs);
    if (!mount.Missing().isEmpty()) {
        std::printf("bench_sshfs skipped: %s\n", qPrintable(mount.Missing()));
        return 0;
    }
    TBenchProject bench;
    const QString project = mount.file(QStringLiteral("big.tvp"));
    const QString zipped = mount.file(QStringLiteral("big.zip"));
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
