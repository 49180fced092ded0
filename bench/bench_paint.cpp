// The menu's first paint in Chromium against the same links as a plain HTML page, both served over
// http from the loopback address with the browser's cache off (median of 15 views each, one after
// the other), and the fetches of the description per view. A third page has a small script write
// the same links after the description script: the floor of any menu that a script draws. The
// program publishes the menu page into a temporary folder; tests/web/paint.js drives the browser
// (npm packages in build/web, installed by scripts/setup-deps).
#include "BenchDesign.h"
#include "BenchHost.h"
#include "MessageBox.h"
#include "Messages.h"
#include "uHtmlOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString views = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("15");
    SetDefaultTexts();
    SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrNo); });

    QTemporaryDir dir;
    dir.setAutoRemove(!qEnvironmentVariableIsSet("TVNR_KEEP"));
    CopyBenchTemplates(dir.path());
    QDir().mkpath(dir.filePath(QStringLiteral("MenuPreview")));
    QFile movie(dir.filePath(QStringLiteral("MenuPreview/tvmbiz001.swf")));
    if (!movie.open(QIODevice::WriteOnly) || movie.write("movie") != 5)
        qFatal("cannot write the movie");
    movie.close();

    // A site's banner: six main entries with four sub-entries each.
    TMenuDesign design(dir.path() + QLatin1Char('/'));
    design.ResetDesign(true);
    for (int id = 1; id <= 3; ++id)
        design.RemoveMenuEntry(id);
    design.SetNoProject(false);
    design.CurrentMenuFileName = QStringLiteral("tvmbiz001.swf");
    design.FStoreOptions.BackgroundWidth = 1004;
    design.FStoreOptions.BackgroundHeight = 150;
    design.FMenuX = 20;
    design.FMenuY = 100;
    QString plain;
    for (int m = 0; m < 6; ++m) {
        const QString caption = QStringLiteral("Main %1").arg(m), href = QStringLiteral("page%1.htm").arg(m);
        const int id = design.AddMainMenuEntry(QString(), caption, true, QStringLiteral("_self"), href);
        plain += QStringLiteral("<li><a href=\"%1\">%2</a><ul>").arg(href, caption);
        for (int s = 0; s < 4; ++s) {
            const QString sub = QStringLiteral("Sub %1.%2").arg(m).arg(s), subHref = QStringLiteral("sub%1_%2.htm").arg(m).arg(s);
            design.AddSubMenuEntry(id, sub, QStringLiteral("_self"), subHref);
            plain += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(subHref, sub);
        }
        plain += QStringLiteral("</ul></li>");
    }

    Host host;
    host.publishAnswer = QStringLiteral("0=-1"); // the menu page alone
    host.publishTo = dir.filePath(QStringLiteral("site"));
    QDir().mkpath(host.publishTo);
    THtmlPageOptions page;
    TPreviewSet preview(design, page, host);
    TPublishPathSetting paths;
    if (a_PublishExecute(design, page, preview, host, paths).isEmpty())
        qFatal("nothing was published");
    const auto writeBeside = [&](const QString &name, const QString &text) {
        QFile file(host.publishTo + QLatin1Char('/') + name);
        const QByteArray bytes = text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            qFatal("cannot write %s", qPrintable(name));
    };
    const QString head = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                        "<title>Links</title>\n</head>\n<body>\n");
    const QString nav = QStringLiteral("<nav><ul>%1</ul></nav>").arg(plain);
    writeBeside(QStringLiteral("plain.htm"), head + nav + QStringLiteral("\n</body>\n</html>\n"));
    // The least a page whose links a script writes can take: the same links, written by a one-line
    // script that the page loads after the description script, as the menu page loads the player.
    writeBeside(QStringLiteral("scripted.htm"), head + QStringLiteral("<script src=\"flashmenu.xml.js\"></script>\n"
                                                                      "<script src=\"scripted.js\"></script>\n</body>\n</html>\n"));
    writeBeside(QStringLiteral("scripted.js"),
                QStringLiteral("document.currentScript.insertAdjacentHTML('afterend', '%1');\n").arg(nav));

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        qFatal("node is not installed");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(TOLVANAR_WEB_MODULES));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(node, {QStringLiteral(TOLVANAR_WEB_DIR "/paint.js"), host.publishTo, views});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 1;
}
