// Save, open and publish (CD-ROM) of a large project, each against the system tool that does the
// same work on the same files in the same run: zip -r, unzip -q and cp -r. The design has 5,000
// entries; the media (209 MiB of random bytes, as pictures and sounds do not compress) are made
// here in a temporary folder and removed at the end.
#include "BenchProject.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    TBenchProject bench;
    const QString &prog = bench.prog;
    const QString &work = bench.work;
    Host &host = bench.host;
    TMenuDesign &design = bench.design;
    TPreviewSet &preview = bench.preview;
    TProjects &projects = bench.projects;
    THtmlPageOptions &page = bench.page;

    const QString project = prog + QStringLiteral("big.tvp");
    const QString zipped = prog + QStringLiteral("big.zip");
    const QString unzipped = prog + QStringLiteral("unzipped");
    const QString published = prog + QStringLiteral("published");
    const QString copied = prog + QStringLiteral("copied");
    host.saveAs = project;
    host.publishTo = published;

    std::vector<double> save, zip, open, unzip, publish, cp;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(project);
        save.push_back(Milliseconds([&] {
            if (!projects.a_SaveAsExecute())
                qFatal("the project was not saved");
        }));
        QFile::remove(zipped);
        const QStringList members = bench.Members();
        zip.push_back(Milliseconds([&] {
            RunTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), zipped} + members, work);
        }));

        open.push_back(Milliseconds([&] {
            projects.WizardProjectFile = project;
            projects.OpenProject();
        }));
        QDir(unzipped).removeRecursively();
        unzip.push_back(Milliseconds([&] {
            RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), project, QStringLiteral("-d"), unzipped}, prog);
        }));

        // As the user does it: an edit, its preview refresh, then the publish.
        EditBenchDesign(design, round);
        preview.RefreshPreview();
        QDir(published).removeRecursively();
        QDir().mkpath(published);
        TPublishPathSetting paths;
        publish.push_back(Milliseconds([&] {
            if (a_PublishExecute(design, page, preview, host, paths).isEmpty())
                qFatal("nothing was published");
        }));
        QDir(copied).removeRecursively();
        cp.push_back(Milliseconds([&] { RunTool(QStringLiteral("cp"), {QStringLiteral("-r"), work, copied}, prog); }));
    }

    std::printf("| what (median of %d rounds, bench_files) | time | reference | time | ratio |\n|---|---|---|---|---|\n", rounds);
    const auto row = [](const char *what, const std::vector<double> &t, const char *ref, const std::vector<double> &r) {
        std::printf("| %s | %.0f ms | %s | %.0f ms | %.2f |\n", what, Median(t), ref, Median(r), Median(t) / Median(r));
    };
    row("save the project (209 MiB of media)", save, "`zip -r` of its files", zip);
    row("open the project", open, "`unzip -q` of it", unzip);
    row("publish for CD-ROM", publish, "`cp -r` of the working folder", cp);
    return 0;
}
