#pragma once
// The large project of the file benchmarks: a program folder in a temporary folder with the
// shipped templates, the 5,000-entry design and 209 MiB of media (random bytes, as pictures and
// sounds do not compress) in its working folder, a window that answers every dialog, and the
// helpers that time a step and run the system tool it is measured against.
#include "BenchDesign.h"
#include "BenchHost.h"
#include "MessageBox.h"
#include "Messages.h"
#include "ShellOpen.h"
#include "uHtmlOptions.h"
#include "uPreview.h"
#include "uProjects.h"
#include "uPublish.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <unistd.h>
#include <vector>

inline void WriteRandomFile(const QString &path, qint64 mib)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    std::vector<quint32> block(1 << 18); // 1 MiB
    for (qint64 i = 0; i < mib; ++i) {
        QRandomGenerator::global()->fillRange(block.data(), block.size());
        out.write(reinterpret_cast<const char *>(block.data()), qint64(block.size() * sizeof(quint32)));
    }
}

// Each step starts with nothing left to write back from the one before.
inline double Milliseconds(const std::function<void()> &work)
{
    ::sync();
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline void RunTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program folder with the large project open in it; every box answers OK.
struct TBenchProject {
    QTemporaryDir dir;
    QString prog = dir.path() + QLatin1Char('/');
    QString work = prog + QStringLiteral("MenuPreview/");
    bool prepared = Prepare(prog, work); // before the design reads the program folder
    Host host;
    THtmlPageOptions page;
    TMenuDesign design{prog};
    TPreviewSet preview{design, page, host};
    TProjects projects{design, preview, page, host, prog + QStringLiteral("tolvanar.ini")};

    TBenchProject()
    {
        FillBenchDesign(design);
        design.SetNoProject(false);
        design.CurrentMenuFileName = QStringLiteral("tvmbiz001.swf");
        design.Controls.BackgroundImage = QStringLiteral("bg.jpg");
        design.Controls.LogoImage = QStringLiteral("logo.jpg");
        design.Controls.BackgroundSound = QStringLiteral("music.mp3");
        design.FIconInfo.Items[0].Img = QStringLiteral("flashmenu\\home.jpg");
        design.FIconInfo.Items[2].Img = QStringLiteral("flashmenu\\mail.jpg");
        preview.RefreshPreview();
    }

    static bool Prepare(const QString &prog, const QString &work)
    {
        SetDefaultTexts();
        SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrOK); });
        SetFolderOpener([](const QString &) { return true; });
        CopyBenchTemplates(prog);
        QDir().mkpath(work + QStringLiteral("flashmenu"));
        const QList<std::pair<QString, int>> media{
            {QStringLiteral("tvmbiz001.swf"), 9},        {QStringLiteral("flashmenu/bg.jpg"), 60},
            {QStringLiteral("flashmenu/logo.jpg"), 40},  {QStringLiteral("flashmenu/music.mp3"), 60},
            {QStringLiteral("flashmenu/home.jpg"), 20},  {QStringLiteral("flashmenu/mail.jpg"), 20}};
        for (const auto &[name, mib] : media)
            WriteRandomFile(work + name, mib);
        return true;
    }

    // The files a save stores, by their paths under the working folder, as zip takes them.
    QStringList Members()
    {
        QStringList members = ProjectMemberNames(design.BuildMenuXml(false, false, false), design.CurrentMenuFileName);
        members.replaceInStrings(QStringLiteral("\\"), QStringLiteral("/"));
        return members;
    }
};
