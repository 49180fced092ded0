/*
 * Tests the program's start-up against real folders, files and processes. They cover which work
 * folders are created in a program folder, which start-up action the first command-line argument
 * selects, how the single-instance lock reports success, contention and failure, and how errors
 * escaping event handlers are shown. A final check launches the built program and confirms the
 * terminal stays quiet. Message boxes are caught by ScriptedMessageBox and compared by text,
 * caption, icon and buttons. StartOutput runs the program with a cleaned environment and polls
 * EngineStarted until a QtWebEngineProcess child appears, then ends it and returns its output
 * lines.
 */
#include "Drives.h"
#include "Errors.h"
#include "Messages.h"
#include "SingleInstance.h"
#include "TestSupport.h"
#include "Trans.h"
#include "uProgramStart.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Checks a fixed list of relative paths and returns, in that list's order, only those that are
// folders, so a file standing in a folder's place is left out and a test can compare against one
// exact list.
QStringList foldersUnder(const TempFolder &app)
{
    QStringList out;
    for (const char *f : {"MenuPreview", "MenuPreview/flashmenu", "Projects", "Publish", "Templates",
                             "Templates/Preview", "Templates/Preview/flashmenu"})
        if (QFileInfo(app.file(QString::fromLatin1(f))).isDir())
            out << QString::fromLatin1(f);
    return out;
}

QString claimOutput(SingleInstanceLock &lock, int &status)
{
    // ClaimSingleInstance writes to a FILE*, so a temporary file catches it, is rewound and is
    // read back; at most 1023 bytes are returned and the rest is cut off.
    std::FILE *err = std::tmpfile();
    // The tests below expect -1 for the instance that gets the lock, 0 when another holds it, and
    // 1 when the lock cannot be taken at all.
    status = ClaimSingleInstance(lock, err);
    std::rewind(err);
    char buffer[1024] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, err);
    std::fclose(err);
    return QString::fromLocal8Bit(buffer, qsizetype(n));
}

// Whether the browser engine has started its helper processes, which it does once it is set up.
// Threads and short-lived children may end between the listing and the read: what is gone is empty.
bool EngineStarted(qint64 pid)
{
    // A file that vanished or cannot be opened reads as empty, and splitting empty data gives a
    // single empty element that the isEmpty check passes over.
    const auto readIfThere = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Each thread has its own children file listing the processes that thread created, so every
    // thread is searched to find a helper started from any of them.
    const QString proc = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray &child : readIfThere(proc + QLatin1Char('/') + task + QStringLiteral("/children")).split(' '))
            if (!child.isEmpty()
                && readIfThere(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child.trimmed()))).contains("QtWebEngineProcess"))
                return true;
    return false;
}

// Starts the built program in a program folder of its own until its browser engine is up, then ends
// it; what it wrote to the terminal, line by line.
QStringList StartOutput(const QByteArray &loggingRules)
{
    // The program folder gets the shipped data plus the built binary under the name "tolvanar",
    // and home is a separate empty folder.
    TempFolder app, home;
    CopyTree(ShippedDataDir(), app.path());
    EXPECT_TRUE(QFile::copy(QStringLiteral(TOLVANAR_PROGRAM), app.file(QStringLiteral("tolvanar"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Logging settings inherited from the shell are removed, so the output depends only on
    // loggingRules.
    for (const char *name : {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_MESSAGE_PATTERN"})
        env.remove(QString::fromLatin1(name));
    if (!loggingRules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(loggingRules));
    // Data, configuration and cache are pointed into the fresh home folder, so the run neither
    // reads nor writes the user's own.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(name), home.file(QString::fromLatin1(name)));
    QProcess program;
    program.setProcessEnvironment(env);
    // Standard output and standard error arrive in one stream, so readAll returns both in the
    // order written.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(app.file(QStringLiteral("tolvanar")), {});
    // Two limits of 60 s each apply: one for the process to start, then one for EngineStarted to
    // turn true. qWaitFor keeps processing events between polls and gives false on timeout.
    const bool started = program.waitForStarted(60000)
                         && QTest::qWaitFor([&] { return EngineStarted(program.processId()); }, 60000);
    // gtest evaluates the streamed message only when the check fails, so on success no output is
    // read here and all of it stays for the returned list.
    EXPECT_TRUE(started) << program.readAll().toStdString();
    program.terminate();
    program.waitForFinished(60000);
    // SkipEmptyParts drops blank lines and the empty piece after the final newline.
    return QString::fromLocal8Bit(program.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Two calls are expected to differ. Without "Templates", only MenuPreview, its flashmenu and
// Projects and Publish are made. Once "Templates" exists, the next call adds Preview and
// Preview/flashmenu under it and leaves existing files alone.
TEST(WorkFolders, MissingFoldersAreMadeOneLevelAtATime)
{
    TempFolder app;
    EnsureWorkFolders(app.path());
    // No "Templates\": the exchange folder is skipped, and "Templates" is not made here.
    EXPECT_EQ(foldersUnder(app), QStringList({"MenuPreview", "MenuPreview/flashmenu", "Projects", "Publish"}));

    ASSERT_TRUE(QDir().mkdir(app.file("Templates")));
    app.write("MenuPreview/flashmenu/keep.jpg", "kept");
    EnsureWorkFolders(app.path());
    EXPECT_EQ(foldersUnder(app), QStringList({"MenuPreview", "MenuPreview/flashmenu", "Projects", "Publish", "Templates",
                                              "Templates/Preview", "Templates/Preview/flashmenu"}));
    EXPECT_EQ(app.read("MenuPreview/flashmenu/keep.jpg"), "kept");
}

// A file named MenuPreview blocks both MenuPreview and its flashmenu child. The file keeps its
// content, and the folders that do not depend on it are still created.
TEST(WorkFolders, AFileInAFoldersPlaceStaysAndTheRestAreStillMade)
{
    TempFolder app;
    app.write("MenuPreview", "not a folder");
    EnsureWorkFolders(app.path());
    EXPECT_EQ(app.read("MenuPreview"), "not a folder");
    EXPECT_EQ(foldersUnder(app), QStringList({"Projects", "Publish"}));
}

// Extensions must match in full and in the same case. "c.TVP", "d.Tvm" and "f.tvp.bak" give
// Nothing, not a project or package, and the file name is still passed along.
TEST(CommandLine, TheFirstArgumentDecidesByItsExactExtension)
{
    TempFolder dir;
    for (const char *f : {"a.tvp", "b.tvm", "c.TVP", "d.Tvm", "e.txt", "f.tvp.bak", "g.tvp/plain", "noext"})
        dir.write(QString::fromLatin1(f), "x");
    // A folder whose name ends in ".tvp" must not count as a project; it falls into the wizard
    // case below.
    ASSERT_TRUE(QDir().mkdir(dir.file("folder.tvp")));

    const auto decide = [&](const QStringList &args) { return DecideStartupCommand(args); };
    const auto action = [&](const QString &file) { return decide({file}).action; };

    EXPECT_EQ(action(dir.file("a.tvp")), StartupAction::OpenProject);
    EXPECT_EQ(decide({dir.file("a.tvp")}).fileName, dir.file("a.tvp"));
    EXPECT_EQ(action(dir.file("b.tvm")), StartupAction::InstallPackage);
    EXPECT_EQ(decide({dir.file("b.tvm")}).fileName, dir.file("b.tvm"));
    // An existing file of another type: nothing at all, not even the wizard.
    for (const char *other : {"c.TVP", "d.Tvm", "e.txt", "f.tvp.bak", "g.tvp/plain", "noext"}) {
        const StartupCommand c = decide({dir.file(QString::fromLatin1(other))});
        EXPECT_EQ(c.action, StartupAction::Nothing) << other;
        EXPECT_EQ(c.fileName, dir.file(QString::fromLatin1(other))) << other;
    }
    // No argument, an empty one, a missing file or a folder: the wizard, and no start-up file.
    for (const QStringList &args : {QStringList{}, QStringList{""}, QStringList{dir.file("missing.tvp")},
                                    QStringList{dir.file("folder.tvp")}}) {
        const StartupCommand c = decide(args);
        EXPECT_EQ(c.action, StartupAction::RunWizard) << qPrintable(args.join(','));
        EXPECT_EQ(c.fileName, "");
    }
    // Only the first argument counts.
    EXPECT_EQ(decide({dir.file("missing.tvp"), dir.file("a.tvp")}).action, StartupAction::RunWizard);
    EXPECT_EQ(decide({dir.file("e.txt"), dir.file("a.tvp")}).action, StartupAction::Nothing);
}

TEST(CommandLine, ARelativeNameIsTakenFromTheStartFolderAsAFullPath)
{
    TempFolder dir;
    dir.write("sub/menu.tvp", "x");
    dir.write("pack.tvm", "x");
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is restored right after the three
    // calls and before any check that could stop the test.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const StartupCommand project = DecideStartupCommand({"sub/menu.tvp"});
    const StartupCommand package = DecideStartupCommand({"pack.tvm"});
    const StartupCommand dotted = DecideStartupCommand({"./sub/../pack.tvm"});
    QDir::setCurrent(before);
    EXPECT_EQ(project.action, StartupAction::OpenProject);
    EXPECT_EQ(project.fileName, QFileInfo(dir.file("sub/menu.tvp")).absoluteFilePath());
    EXPECT_EQ(package.action, StartupAction::InstallPackage);
    EXPECT_EQ(package.fileName, QFileInfo(dir.file("pack.tvm")).absoluteFilePath());
    // The dotted name is expected back with "." and ".." removed, the same as the absolute path of
    // pack.tvm.
    EXPECT_EQ(dotted.fileName, QDir::cleanPath(QFileInfo(dir.file("pack.tvm")).absoluteFilePath()));
}

// The first two locks share one program folder, and the third points at a folder that does not
// exist. Only the third failure writes to the stream and shows a box, so the second, refused
// instance is expected to stay silent.
TEST(ProgramStart, OnlyTheFirstInstanceGoesOnAndAFailureSaysWhy)
{
    ScriptedMessageBox box;
    TempFolder app;
    SingleInstanceLock first(app.path()), second(app.path()), broken(app.file("missing"));
    // The starting value 99 matches none of the expected results, so each call must set status
    // itself.
    int status = 99;
    EXPECT_EQ(claimOutput(first, status), "");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(claimOutput(second, status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(claimOutput(broken, status),
              "tolvanar: cannot open the lock file " + app.file("missing/tolvanar.lock") + ": No such file or directory\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(box.texts(), QStringList{"Cannot write in the folder \"" + app.file("missing")
                                       + "\". No such file or directory."});

    // A program folder on read-only media is said to be there, in a box.
    ReadOnlyMedia media;
    // Freeze returns a reason when read-only media cannot be made, which skips only this last
    // part; the checks above have already run.
    const QString missing = media.Freeze();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    SingleInstanceLock onMedia(media.path());
    claimOutput(onMedia, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(box.shown().size(), 2);
    // The expected text is LangMsg(137), then "\r\n", then the folder path with its trailing '/'
    // removed, then a period.
    EXPECT_EQ(box.shown()[1].text, LangMsg(137) + "\r\n" + media.path().chopped(1) + ".");
    EXPECT_EQ(box.shown()[1].icon, MsgIcon::Error);
}

// The title is saved and restored around the calls, so the changed caption does not leak into
// other tests.
TEST(ProgramStart, AnEventHandlersErrorIsShownWithItsMessage)
{
    ScriptedMessageBox box;
    const QString title = ApplicationTitle();
    SetApplicationTitle("Titel");
    ShowHandlerError(std::make_exception_ptr(Exception("Cannot open file")));
    ShowHandlerError(std::make_exception_ptr(std::runtime_error("Ends with a point.")));
    // A thrown value that is no exception type at all is expected to be shown as "Exception."; a
    // message that already ends in a period gets no second one.
    ShowHandlerError(std::make_exception_ptr(42));
    SetApplicationTitle(title);
    ASSERT_EQ(box.shown().size(), 3);
    EXPECT_EQ(box.texts(), QStringList({"Cannot open file.", "Ends with a point.", "Exception."}));
    EXPECT_EQ(box.shown()[0].caption, "Titel");
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(box.shown()[0].buttons, QList<int>{mrOK});
}

// GuardSlot must catch the exception: the statement after the throw never runs, yet the second
// handler still does, and only one box appears.
TEST(ProgramStart, AGuardedHandlerEndsAtItsErrorAndShowsIt)
{
    ScriptedMessageBox box;
    QStringList ran;
    GuardSlot([&] {
        ran << "first";
        throw Exception("Cannot write file");
        ran << "after the error";
    });
    GuardSlot([&] { ran << "second"; });
    EXPECT_EQ(ran, QStringList({"first", "second"}));
    EXPECT_EQ(box.texts(), QStringList{"Cannot write file."});
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Error);
}

// A normal start writes nothing to the terminal but what the surroundings make the engine say: the
// sandbox the tests turn off, and its error lines on a machine without a graphics card. A user's
// own logging rules still show the engine's report of its set-up.
TEST(ProgramStart, ANormalStartIsQuiet)
{
    // Anchored at both ends, so a line passes only if it is one of these whole messages or a
    // bracketed prefix of digits, colons, slashes and dots followed by ERROR, WARNING or FATAL.
    const QRegularExpression expected(QStringLiteral(
        "^(Sandboxing disabled by user\\.|No suitable graphics backend found"
        "|WebEngineContext used before QtWebEngineCore::initialize\\(\\) or OpenGL context creation failed\\."
        "|This plugin does not support propagateSizeHints\\(\\)" // the offscreen platform's
        "|\\[(\\d+:\\d+:)?[\\d/.]+:(ERROR|WARNING|FATAL):.*)$"));
    QStringList unexpected;
    for (const QString &line : StartOutput({}))
        if (!expected.match(line).hasMatch())
            unexpected << line;
    EXPECT_EQ(unexpected.size(), 0) << unexpected.join(QLatin1Char('\n')).toStdString();

    // A second start with the info rule for qt.webenginecontext turned on must show at least one
    // line of that category.
    EXPECT_TRUE(StartOutput("qt.webenginecontext.info=true").join(QLatin1Char('\n')).contains(QLatin1String("qt.webenginecontext:")));
}

TEST(ProgramStart, AProgramFolderInUseOnAnotherMachineIsToldOfAndThisStartEnds)
{
    int status = 99;
    TempFolder shared;
    // The lock file names another machine and host "desk-2", and its permissions are limited to
    // the owner's read and write.
    shared.write("tolvanar.lock", "tolvanar-lock machine=elsewhere boot=b pid=1 start=1 uid=0 host=desk-2\n");
    ASSERT_TRUE(QFile::setPermissions(shared.file("tolvanar.lock"), QFile::ReadOwner | QFile::WriteOwner));
    SingleInstanceLock onShare(shared.path());
    ScriptedMessageBox box;
    EXPECT_EQ(claimOutput(onShare, status), "");
    // A lock held from another machine gives status 0 and nothing on the stream, but exactly one
    // box that names the host from the lock file.
    EXPECT_EQ(status, 0);
    ASSERT_EQ(box.texts().size(), 1);
    EXPECT_TRUE(box.texts()[0].startsWith("Tolvanar is running on the machine \"desk-2\" with this program folder"))
        << box.texts()[0].toStdString();
}
