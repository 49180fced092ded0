// Publishing into an output folder: the files of each output type, the published description, the
// pages, the media, the dialogs' cancel, the closing messages and the failures on the way.
#include "Errors.h"
#include "PublishFixture.h"
#include "TeamMate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Lists every regular file below folder, hidden ones too, as paths relative to folder, sorted so
// that it compares directly with the sorted lists of OutputTypes. Folders are not listed, so a
// folder holding only an empty media folder yields an empty list.
QStringList FilesUnder(const QString &folder)
{
    QStringList out;
    // QDir::Hidden matters: temporaries and leftovers whose names begin with a dot are counted, so
    // a publish that leaves one behind changes the list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator's order follows the file system, so the list is sorted before any comparison.
    out.sort();
    return out;
}

// Takes the list by value and returns it sorted, so that expected lists can be written in any
// order.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Everyone may enter, read and write: the unprivileged user of a test reaches the program folder.
void OpenToAll(const QString &path)
{
    // Read and write for owner, group and others. The execute bits in enter go only to folders,
    // where they allow entering, so files do not become executable.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The start folder itself is changed first, because QDirIterator never returns the folder it
    // starts in.
    QFile::setPermissions(path, all | enter);
    // NoDotAndDotDot keeps the parent folder unchanged. Hidden reaches dot entries too.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile::setPermissions(p, QFileInfo(p).isDir() ? all | enter : all);
    }
}

// The publish settings answer of each output type, with the files it writes.
std::vector<std::pair<QString, QStringList>> OutputTypes()
{
    // Every output type writes these four files, next to the media of MediaFiles.
    const QStringList common{"AC_RunActiveContent.js", "flashmenu.swf", "flashmenu.xml", "flashmenu.xml.js"};
    // Each answer is "type=side". Side -1 is the left default. Type 0 writes only the menu page.
    // Type 1 adds the frameset index.htm with mainbody.htm and the style files. Type 2 writes a
    // single index.htm and no separate menu or content page. Type 3 adds autorun.inf and is
    // reported as CD-ROM output.
    return {
        {"0=-1", Sorted(common + QStringList{"flashmenu.htm"} + MediaFiles)},
        {"1=-1", Sorted(common + QStringList{"flashmenu.htm", "index.htm", "mainbody.htm", "style.css", "tvnr.gif"} + MediaFiles)},
        {"2=-1", Sorted(common + QStringList{"index.htm", "style.css", "tvnr.gif"} + MediaFiles)},
        {"3=-1", Sorted(common + QStringList{"autorun.inf", "flashmenu.htm"} + MediaFiles)},
    };
}

// Runs action in a child process whose user may have at most `threads` processes and threads at
// once. Root passes any such limit, so root's child becomes the unprivileged user first. The child's
// exit status: 0 when action returned, 1 with the text on stderr when it raised, -1 when the child
// did not end normally.
int InChildWithThreads(rlim_t threads, const std::function<void()> &action)
{
    // After fork the child holds a copy of the fixture, so its changes to the design never reach
    // the parent. Only what it writes on disk can be checked afterwards.
    const pid_t child = fork();
    if (child == 0) {
        // Soft and hard limits are equal, so the child cannot raise its limit again.
        const rlimit limit{threads, threads};
        // The groups are dropped first, then the group, then the user. Once the user is changed,
        // the other two can no longer be changed. Exit status 2 marks a failed setup, apart from
        // the action's 0 and 1.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // RLIMIT_NPROC counts the processes and threads of the user. With a limit of 1, a publish
        // that tries to start another thread is refused one.
        if (setrlimit(RLIMIT_NPROC, &limit) != 0)
            _exit(2);
        // Every exception is caught so that none leaves the child by unwinding into the test code
        // it shares with the parent.
        try {
            action();
        } catch (const std::exception &e) {
            // The message goes to stderr with a plain write, so it appears in the test log next to
            // the failing status.
            const QByteArray text = QByteArray(e.what()) + '\n';
            (void)!write(STDERR_FILENO, text.constData(), size_t(text.size()));
            _exit(1);
        } catch (...) {
            _exit(1);
        }
        // _exit rather than a return or exit(): the child runs no destructors or exit handlers for
        // the objects it copied from the parent, such as the fixture's folders.
        _exit(0);
    }
    // status is read only when waitpid returned this child and the child exited normally.
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1. No exit code produces
    // that value.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The folder is emptied before each type, so each comparison sees that type's files only. The loop
// leaves type 3's files behind for the autorun.inf check after it.
TEST_F(Publish, EachOutputTypeWritesItsFilesAndNoMore)
{
    for (const auto &[answer, expected] : OutputTypes()) {
        SCOPED_TRACE(answer.toStdString());
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // The folder dialog answers outRoot/site without a slash, yet the result ends in one: the
        // published folder comes back with a trailing separator.
        EXPECT_EQ(publish(answer), out());
        EXPECT_EQ(FilesUnder(out()), expected);
        // The working movie tvmbiz001.swf, holding "movie", is published under the fixed name
        // flashmenu.swf.
        EXPECT_EQ(ReadFileBytes(out() + "flashmenu.swf"), "movie");
        for (const QString &name : MediaFiles)
            EXPECT_EQ(ReadFileBytes(out() + name), name.toUtf8());
        EXPECT_EQ(ReadFileBytes(out() + "AC_RunActiveContent.js"),
                  prog.read("Templates/Vertical/HTML/AC_RunActiveContent.js"));
        // mainbody.htm is skipped because it is a verbatim copy of the template. On every other
        // page, all %HTML_ and %CONTENT_ placeholders must be filled, and the title "Site & Co"
        // must appear with its ampersand escaped.
        for (const QString &name : expected)
            if (name.endsWith(".htm") && name != "mainbody.htm") {
                EXPECT_FALSE(outText(name).contains("%HTML_")) << name.toStdString();
                EXPECT_FALSE(outText(name).contains("%CONTENT_")) << name.toStdString();
                EXPECT_TRUE(outText(name).contains("Site &amp; Co")) << name.toStdString();
            }
    }
    // Left by the last type in the loop, type 3. The file must equal the template byte for byte.
    EXPECT_EQ(ReadFileBytes(outRoot.file("site/autorun.inf")), prog.read("Templates/autorun.inf"));
}

// Muting during design empties the sound only in the working description. The published one keeps
// it.
TEST_F(Publish, TheDescriptionIsPublishedWithSlashesTheFixedMovieNameAndEverySound)
{
    design.Controls.MuteDuringDesign = true;
    publish("0=-1");
    const QString published = outText("flashmenu.xml");
    // Stored names such as flashmenu\home.jpg reach the published description with forward slashes
    // only.
    EXPECT_FALSE(published.contains('\\'));
    // The movie is referenced under the fixed name, while the id keeps the base name of the
    // working movie.
    EXPECT_TRUE(published.contains(R"(<menufile src="flashmenu.swf" id="tvmbiz001" />)")) << published.toStdString();
    // The background is stored as a bare "bg.jpg" and is published under the media folder prefix.
    EXPECT_TRUE(published.contains(R"(<background src="flashmenu/bg.jpg")"));
    EXPECT_TRUE(published.contains(R"(<img id="logo" src="flashmenu/logo.jpg")"));
    EXPECT_TRUE(published.contains(R"(<sound id="background" src="flashmenu/music.mp3")"));
    EXPECT_TRUE(published.contains(R"(<item id="1" img="flashmenu/home.jpg")"));
    EXPECT_TRUE(published.contains(R"(<item id="3" img="flashmenu/mail.jpg")"));

    // The working folder keeps the design form: stored names, the working movie, the muted sound.
    const QString work = workText("flashmenu.xml");
    // The working description keeps the working movie name and the backslashed paths.
    EXPECT_TRUE(work.contains(R"(<menufile src="tvmbiz001.swf" id="tvmbiz001" />)"));
    EXPECT_TRUE(work.contains(R"(<background src="flashmenu\bg.jpg")"));
    EXPECT_TRUE(work.contains(R"(<sound id="background" src="")"));
}

TEST_F(Publish, ThePublishedMenuPageAndTheRebuiltPreviewPage)
{
    publish("0=-1");
    const QString published = outText("flashmenu.htm");
    // The published page refers to the fixed movie name. It lacks the scroll="no" attribute that
    // the preview form carries.
    EXPECT_TRUE(published.contains("flashmenu.swf"));
    EXPECT_FALSE(published.contains("tvmbiz001.swf"));
    EXPECT_FALSE(published.contains("\" scroll=\"no\">"));
    // The closing refresh puts the preview form back and shows it.
    const QString work = workText("flashmenu.htm");
    EXPECT_TRUE(work.contains("tvmbiz001.swf"));
    EXPECT_TRUE(work.contains("\" scroll=\"no\">"));
    // The preview page is rebuilt and navigated exactly once after the publish.
    EXPECT_EQ(window.pane.visited, QStringList{prog.file("MenuPreview/flashmenu.htm")});
}

TEST_F(Publish, TheFramesetPutsTheMenuOnTheRightOnlyForSideOne)
{
    const QString menuFrame = R"(src="flashmenu.htm")";
    const QString contentFrame = R"(<frame name="mainFrame" title="Content" src="mainbody.htm">)";
    // Only side 1 puts the menu on the right; side 0 and the default -1 both put it on the left.
    for (const auto &[answer, right] : {std::pair{"1=1", true}, std::pair{"1=0", false}, std::pair{"1=-1", false}}) {
        SCOPED_TRACE(answer);
        publish(answer);
        const QString index = outText("index.htm");
        ASSERT_TRUE(index.contains(menuFrame) && index.contains(contentFrame));
        // The menu frame comes after the content frame in the text exactly when the menu is on the
        // right.
        EXPECT_EQ(index.indexOf(menuFrame) > index.indexOf(contentFrame), right);
        // 240 is the width of the fake pane: the menu column takes the designer pane's width.
        EXPECT_TRUE(index.contains(right ? R"(<frameset cols="*,240")" : R"(<frameset cols="240,*")"));
    }
    // Copied verbatim from the template, whose name differs only in case.
    EXPECT_EQ(ReadFileBytes(out() + "mainbody.htm"), prog.read("Templates/Vertical/HTML/MainBody.htm"));

    // The whole frameset of the right side: the menu frame as wide as the pane.
    publish("1=1");
    // The whole page, byte for byte: the escaped title, empty description and keywords, the script
    // include, and a noframes fallback that links both frames.
    EXPECT_EQ(ReadFileBytes(out() + "index.htm"), QByteArray("\xEF\xBB\xBF"
        "<!DOCTYPE html>\n"
        "<html>\n"
        "<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Site &amp; Co</title>\n"
        "<meta name=\"description\" content=\"\">\n"
        "<meta name=\"keywords\" content=\"\">\n"
        "<script src=\"AC_RunActiveContent.js\"></script>\n"
        "</head>\n"
        "<frameset cols=\"*,240\" frameborder=\"0\" border=\"0\" framespacing=\"0\">\n"
        "<frame name=\"mainFrame\" title=\"Content\" src=\"mainbody.htm\">\n"
        "<frame name=\"main\" title=\"Menu\" scrolling=\"NO\" noresize src=\"flashmenu.htm\">\n"
        "<noframes>\n"
        "<body bgcolor=\"#FFFFFF\" >\n"
        "<p><a href=\"flashmenu.htm\">Menu</a> | <a href=\"mainbody.htm\">Content</a></p>\n"
        "</body>\n"
        "</noframes>\n"
        "</frameset>\n"
        "</html>\n"));
}

// Type 2 with side 1 places the content before the menu in the one page.
TEST_F(Publish, ThePageWithoutFramesSwapsItsBodiesForSideOneAndTheNextPublishPreselectsTheAnswer)
{
    const QString content = "<h1>Welcome</h1>";
    const QString menu = "flashmenu.swf";
    publish("2=1");
    QString index = outText("index.htm");
    EXPECT_GT(index.indexOf(menu), index.indexOf(content));
    // Type 2 writes no separate menu or content page.
    EXPECT_FALSE(QFileInfo::exists(out() + "flashmenu.htm"));
    EXPECT_FALSE(QFileInfo::exists(out() + "mainbody.htm"));
    // The chosen answer is stored in the design.
    EXPECT_EQ(design.FPublishOutputType, 2);
    EXPECT_EQ(design.FPublishMenuSide, 1);

    // Side -1 puts the menu back before the content.
    publish("2=-1");
    index = outText("index.htm");
    EXPECT_LT(index.indexOf(menu), index.indexOf(content));
    // The first dialog opens with the design's defaults, 0 and -1. The second opens preselected
    // with the previous answer, 2 and 1.
    EXPECT_EQ(window.settingsAsked, (QList<std::pair<int, int>>{{0, -1}, {2, 1}}));
}

// Removing the working description first proves that the publish writes it again even when it is
// cancelled.
TEST_F(Publish, CancelInEitherDialogWritesNothingOutsideTheWorkingFolder)
{
    QFile::remove(prog.file("MenuPreview/flashmenu.xml"));
    // "-1" cancels the settings dialog. The folder dialog is never shown and the design keeps its
    // defaults.
    EXPECT_EQ(publish("-1"), QString());
    EXPECT_TRUE(window.folderTitles.isEmpty());
    EXPECT_EQ(design.FPublishOutputType, 0);
    EXPECT_EQ(design.FPublishMenuSide, -1);
    // The description and the page options are rewritten before the question.
    EXPECT_TRUE(prog.exists("MenuPreview/flashmenu.xml"));
    EXPECT_TRUE(prog.exists("MenuPreview/HTMLOptions.xml"));

    // Settings answered, folder dialog cancelled. a_PublishExecute is called directly because
    // publish() would turn an empty folder answer into outRoot/site.
    window.settingsAnswer = "1=1";
    window.folderAnswer = QString();
    EXPECT_EQ(a_PublishExecute(design, page, preview, window, paths), QString());
    EXPECT_EQ(window.folderTitles, QStringList{"Publish Flash Menu To.."});
    // The answer is kept although the folder dialog was cancelled.
    EXPECT_EQ(design.FPublishOutputType, 1);
    EXPECT_EQ(design.FPublishMenuSide, 1);

    // After either cancel there is nothing in the output folder, no working menu page, no message,
    // no browser page and no navigation.
    EXPECT_TRUE(FilesUnder(out()).isEmpty());
    EXPECT_FALSE(prog.exists("MenuPreview/flashmenu.htm"));
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_TRUE(openedPages.isEmpty());
    EXPECT_TRUE(window.pane.visited.isEmpty());
}

TEST_F(Publish, TheOpenPageQuestionOpensThePageOnlyOnYes)
{
    publish("0=-1");
    ASSERT_EQ(box.shown().size(), 1);
    const MessageBoxRequest &asked = box.shown().first();
    // The question text contains two spaces before the bracket and a CR LF pair.
    EXPECT_EQ(asked.text, "Project published in  [ " + out() + " ]\r\nOpen HTML file in browser now?");
    EXPECT_EQ(asked.icon, MsgIcon::Question);
    EXPECT_EQ(asked.buttons, (QList<int>{mrYes, mrNo}));
    // The fixture answers No, so no page is opened.
    EXPECT_TRUE(openedPages.isEmpty());
    EXPECT_EQ(window.pane.visited.size(), 1); // the preview is rebuilt after No as well

    box.answer(mrYes);
    publish("1=-1");
    // Each type opens its own entry page: index.htm for type 1, flashmenu.htm for type 0.
    EXPECT_EQ(openedPages, QStringList{out() + "index.htm"});
    box.answer(mrYes);
    publish("0=-1");
    EXPECT_EQ(openedPages, (QStringList{out() + "index.htm", out() + "flashmenu.htm"}));
    // Page types never open a folder.
    EXPECT_TRUE(openedFolders.isEmpty());
}

TEST_F(Publish, TheCdRomIsReportedAndItsFolderOpened)
{
    publish("3=-1");
    // CD-ROM output reports with "\n\r" pairs and, instead of asking, offers only OK.
    ASSERT_EQ(box.texts(), QStringList{"Your project is published as CDROM format at\n\r" + out()
                                       + "\n\r\n\rClick OK to open file location"});
    EXPECT_EQ(box.shown().first().icon, MsgIcon::Information);
    EXPECT_EQ(box.shown().first().buttons, QList<int>{mrOK});
    // The output folder is opened instead of a page.
    EXPECT_EQ(openedFolders, QStringList{out()});
    EXPECT_TRUE(openedPages.isEmpty());
    // The preview is rebuilt here too.
    EXPECT_EQ(window.pane.visited.size(), 1);
}

TEST_F(Publish, MediaNamesThatClimbOutAreNeitherReadNorWritten)
{
    prog.write("secret.jpg", "program folder");
    outRoot.write("elsewhere.jpg", "outside");
    // Resolved under the media folder, this climbs two levels, to the program folder's secret.jpg.
    design.Controls.BackgroundImage = "..\\..\\secret.jpg";        // flashmenu\..\..\secret.jpg
    // Climbs out of the working folder and re-enters the program folder by its name.
    design.Controls.LogoImage = "../../../" + QFileInfo(prog.path()).fileName() + "/secret.jpg";
    design.Controls.BackgroundSound = "..\\x.mp3";
    // An absolute path to a file outside the program folder.
    design.FIconInfo.Items[0].Img = outRoot.file("elsewhere.jpg");  // absolute
    // A drive-letter path.
    design.FIconInfo.Items[1].Img = "C:\\flashmenu\\home.jpg";
    design.FIconInfo.Items[2].Img = "flashmenu\\..\\..\\secret.jpg";
    // A link inside the working folder to a file outside it.
    ASSERT_TRUE(QFile::link(prog.file("secret.jpg"), prog.file("MenuPreview/flashmenu/link.jpg")));
    design.FIconInfo.Items[3].Img = "flashmenu\\link.jpg";

    publish("0=-1");
    // None of the media is published.
    EXPECT_EQ(FilesUnder(out()),
              Sorted({"AC_RunActiveContent.js", "flashmenu.htm", "flashmenu.swf", "flashmenu.xml", "flashmenu.xml.js"}));
    // The media folder is still created, empty.
    EXPECT_TRUE(QFileInfo(out() + "flashmenu").isDir());
    // Nothing is written anywhere under outRoot but the site's own files, and elsewhere.jpg keeps
    // its text.
    EXPECT_EQ(FilesUnder(outRoot.path()), Sorted({"elsewhere.jpg", "site/AC_RunActiveContent.js", "site/flashmenu.htm",
                                                  "site/flashmenu.swf", "site/flashmenu.xml", "site/flashmenu.xml.js"}));
    EXPECT_EQ(outRoot.read("elsewhere.jpg"), "outside");
}

TEST_F(Publish, AMediaNameNeverReplacesAFileThePublishWrote)
{
    design.Controls.BackgroundImage.clear();
    // Each media name equals a file the publish writes itself, or the working movie.
    design.FIconInfo.Items[0].Img = "flashmenu.xml";
    design.FIconInfo.Items[1].Img = "index.htm";
    design.FIconInfo.Items[2].Img = "tvmbiz001.swf";
    design.FIconInfo.Items[3].Img = "flashmenu.xml.js";
    // Working copies at these names would differ from what the publish generates.
    prog.write("MenuPreview/index.htm", "working frameset");
    prog.write("MenuPreview/flashmenu.xml.js", "working script");
    publish("2=-1");
    // The published description is the generated one, not a copy of the working description named
    // as a medium.
    EXPECT_FALSE(outText("flashmenu.xml").contains('\\'));
    EXPECT_TRUE(outText("flashmenu.xml").contains(R"(<item id="1" img="flashmenu.xml")"));
    // index.htm is generated, not copied from the working folder.
    EXPECT_NE(ReadFileBytes(out() + "index.htm"), "working frameset");
    // The script is derived from the published description, not copied from the working script.
    EXPECT_EQ(ReadFileBytes(out() + "flashmenu.xml.js"), MenuXmlScript(ReadFileBytes(out() + "flashmenu.xml")));
    // A name inside the working folder that nothing else wrote is copied.
    EXPECT_EQ(ReadFileBytes(out() + "tvmbiz001.swf"), "movie");
}

// Files planted before publishing: two that the publish replaces and one it does not know.
TEST_F(Publish, ExistingFilesAreReplacedAndOthersStay)
{
    WriteFileBytes(out() + "flashmenu.xml", "old");
    WriteFileBytes(out() + "flashmenu/bg.jpg", "old picture");
    WriteFileBytes(out() + "keep.txt", "mine");
    // Type 2 and then type 0 into the same folder.
    publish("2=-1");
    publish("0=-1");
    EXPECT_EQ(ReadFileBytes(out() + "keep.txt"), "mine");
    // The old picture is replaced by the working copy.
    EXPECT_EQ(ReadFileBytes(out() + "flashmenu/bg.jpg"), "flashmenu/bg.jpg");
    // The old text is replaced by a generated description.
    EXPECT_TRUE(outText("flashmenu.xml").contains("<WebMenuOptions"));
    // Both publishes leave their files.
    EXPECT_EQ(FilesUnder(out()), Sorted(QStringList{"AC_RunActiveContent.js", "flashmenu.htm", "flashmenu.swf",
                                                    "flashmenu.xml", "flashmenu.xml.js", "index.htm", "keep.txt",
                                                    "style.css", "tvnr.gif"}
                                        + MediaFiles));
}

TEST_F(Publish, ADesignWithoutMediaPublishesAnEmptyMediaFolder)
{
    design.Controls.BackgroundImage.clear();
    design.Controls.LogoImage.clear();
    design.Controls.BackgroundSound.clear();
    for (auto &item : design.FIconInfo.Items)
        item.Img.clear();
    // Without any media, type 3 still creates the media folder.
    publish("3=-1");
    EXPECT_TRUE(QFileInfo(out() + "flashmenu").isDir());
    EXPECT_TRUE(FilesUnder(out() + "flashmenu").isEmpty());
}

TEST_F(Publish, MissingCopiedFilesAreSkippedSilently)
{
    // Template files that are only copied.
    for (const char *name : {"style.css", "tvnr.gif", "AC_RunActiveContent.js", "MainBody.htm"})
        QFile::remove(prog.file(QStringLiteral("Templates/Vertical/HTML/") + name));
    QFile::remove(prog.file("Templates/autorun.inf"));
    QFile::remove(prog.file("MenuPreview/tvmbiz001.swf"));
    QFile::remove(prog.file("MenuPreview/flashmenu/music.mp3"));
    publish("1=-1");
    // The missing copies are simply absent, while the generated pages and the remaining media are
    // written.
    EXPECT_EQ(FilesUnder(out()), Sorted({"flashmenu.htm", "flashmenu.xml", "flashmenu.xml.js", "index.htm", "flashmenu/bg.jpg",
                                         "flashmenu/home.jpg", "flashmenu/logo.jpg", "flashmenu/mail.jpg"}));
    publish("3=-1");
    EXPECT_FALSE(QFileInfo::exists(out() + "autorun.inf"));
    // Only the CD-ROM report is added to the earlier question; no error message appears.
    EXPECT_EQ(box.shown().size(), 2); // the question and the CD-ROM report, no error
}

TEST_F(Publish, TheWorkingFolderIsRefusedAsOutputFolder)
{
    const QByteArray before = prog.read("MenuPreview/flashmenu/bg.jpg");
    // The working folder, its media folder with a trailing slash, and the working folder reached
    // through "..". Each is refused and returns an empty result.
    for (const QString &folder : {prog.file("MenuPreview"), prog.file("MenuPreview/flashmenu/"),
                                  prog.file("MenuPreview/../MenuPreview")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(publish("1=-1", folder), QString());
    }
    ASSERT_EQ(box.shown().size(), 3);
    // The plain path is reported with a trailing slash.
    EXPECT_EQ(box.shown().first().text, "Menu can not be published.\r\n" + prog.file("MenuPreview/"));
    EXPECT_EQ(box.shown().first().icon, MsgIcon::Warning);
    // No published page was written into the working folder.
    EXPECT_EQ(Sorted(QDir(prog.file("MenuPreview")).entryList(QDir::Files)),
              Sorted({"HTMLOptions.xml", "flashmenu.xml", "flashmenu.xml.js", "tvmbiz001.swf"}));
    // The working description keeps its backslashed design form.
    EXPECT_TRUE(workText("flashmenu.xml").contains(R"(<background src="flashmenu\bg.jpg")"));
    // The media are left as they were.
    EXPECT_EQ(prog.read("MenuPreview/flashmenu/bg.jpg"), before);
    EXPECT_TRUE(openedPages.isEmpty());
}

TEST_F(Publish, TheRememberedFolderStartsTheDialogWhileItExists)
{
    publish("0=-1");
    // Without a remembered folder, the dialog starts in the program folder's Publish folder.
    EXPECT_EQ(window.startFolders.last(), prog.file("Publish/"));
    EXPECT_EQ(paths.PublishPath, QString()); // not remembered while the setting is off

    // Only with this setting on does a publish remember its folder.
    paths.UseLastPublishPath = true;
    publish("0=-1");
    EXPECT_EQ(paths.PublishPath, out());
    publish("0=-1");
    EXPECT_EQ(window.startFolders.last(), out());

    // Once the remembered folder is gone, the dialog starts at the default again. The empty folder
    // answer cancels, so no folder is created again.
    QDir(out()).removeRecursively();
    window.folderAnswer = QString();
    window.settingsAnswer = "0=-1";
    a_PublishExecute(design, page, preview, window, paths);
    EXPECT_EQ(window.startFolders.last(), prog.file("Publish/"));
}

TEST_F(Publish, WithFewOrNoThreadsEveryOutputTypeIsWrittenWholeIntoAFolderNotYetMade)
{
    // The child runs as user 65534, which must read the program folder and write under outRoot.
    OpenToAll(prog.path());
    OpenToAll(outRoot.path());
    for (const rlim_t threads : {rlim_t(1), rlim_t(3)}) {
        for (const auto &[answer, expected] : OutputTypes()) {
            // For example outRoot/1/0/ for one thread and type 0. No such folder exists yet, so
            // the publish must create it and its parent.
            const QString folder = outRoot.file(QStringLiteral("%1/%2/").arg(threads).arg(answer.left(1)));
            SCOPED_TRACE((answer + " with at most " + QString::number(threads) + " threads").toStdString());
            // Inside the child a publish that returns any other folder raises, which turns into
            // exit status 1 with the message on stderr.
            EXPECT_EQ(InChildWithThreads(threads, [&, answer = answer] {
                          if (publish(answer, folder) != folder)
                              throw Exception("not published");
                      }),
                      0);
            // The parent checks on disk what the child wrote. ASSERT stops at the first type whose
            // files differ.
            ASSERT_EQ(FilesUnder(folder), expected);
            for (const QString &name : MediaFiles)
                EXPECT_EQ(ReadFileBytes(folder + name), name.toUtf8());
        }
    }
}

TEST_F(Publish, AReadOnlyOutputFolderIsAnErrorNotASuccess)
{
    OpenToAll(prog.path());
    // Others may enter outRoot and list it, but not write in it.
    QFile::setPermissions(outRoot.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The output folder is read-only for everyone, owner included.
    QFile::setPermissions(out(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
    QString error;
    {
        Unprivileged scope;
        try {
            publish("0=-1");
        } catch (const Exception &e) {
            error = e.Message();
        }
    }
    // Gives the owner write back.
    QFile::setPermissions(out(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The error names the folder and adds the system text for EACCES.
    EXPECT_EQ(error, "Cannot write in the folder \"" + out() + "\". " + qt_error_string(EACCES));
    // Nothing is written, no message is shown and no page is opened.
    EXPECT_TRUE(FilesUnder(out()).isEmpty());
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_TRUE(openedPages.isEmpty());
}

TEST_F(Publish, AFailedCopySaysWhy)
{
    // The disk fills at the sound, the one large file.
    prog.write("MenuPreview/flashmenu/music.mp3", QByteArray(300000, 'm'));
    QString error;
    {
        // A limit of 100000 bytes per file lets the smaller files through and stops the copy of
        // the 300000-byte sound with EFBIG.
        FileSizeLimit limit(100000);
        error = ExceptionText([&] { publish("0=-1"); });
    }
    // The message names both the source and the target of the copy.
    EXPECT_EQ(error, "Cannot copy file \"" + prog.file("MenuPreview/flashmenu/music.mp3") + "\" to \"" + out()
                         + "flashmenu/music.mp3\". " + qt_error_string(EFBIG));
}

TEST_F(Publish, APublishKilledHalfWayLeavesNothingOnceDoneAgain)
{
    // A large sound, so that a copy is under way most of the time.
    prog.write("MenuPreview/flashmenu/music.mp3", QByteArray(32 << 20, 'm'));
    // A complete publish first, to learn which files belong in the folder.
    publish("3=-1");
    const QStringList published = FilesUnder(out());
    // Files beyond the complete publish's own, such as unfinished temporaries.
    const auto leftovers = [&] {
        QStringList extra = FilesUnder(out());
        for (const QString &name : published)
            extra.removeOne(name);
        return extra;
    };
    // Kills the second publish while leftovers exist, and asserts that one was seen.
    ASSERT_TRUE(KillMidway([&] { publish("3=-1"); }, [&] { return !leftovers().isEmpty(); }));
    ASSERT_FALSE(leftovers().isEmpty());

    // The next publish into the folder holds exactly its own files.
    publish("3=-1");
    EXPECT_EQ(FilesUnder(out()), published);
    EXPECT_EQ(ReadFileBytes(out() + "flashmenu/music.mp3"), QByteArray(32 << 20, 'm'));
}

TEST_F(Publish, APublishIntoAFolderWithPlantedLeftoversTakesNothingInAndKeepsTheUsersFiles)
{
    TempFolder outside;
    outside.write("private.txt", "the user's private key");
    const QStringList folders{out(), out() + "flashmenu/photos"};
    // Leftovers are planted in the output folder and in a nested folder below the media folder,
    // each pointing at a file outside.
    for (const QString &folder : folders)
        PlantCopyLeftovers(folder, outside.file("private.txt"));
    publish("3=-1");
    for (const QString &folder : folders)
        EXPECT_EQ(PlantedHarm(folder, outside.file("private.txt")), QStringList()) << folder.toStdString();
    // The real medium is still published.
    EXPECT_EQ(outText("flashmenu/bg.jpg"), "flashmenu/bg.jpg");
}

TEST_F(Publish, AnotherUserInASharedFolderNeitherStallsNorRedirectsNorCostsAPublish)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user and sets how the system follows links";
    // Returns the publish's time in milliseconds and expects it to raise nothing.
    const auto timedPublish = [&](const QString &folder) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(ExceptionText([&] { publish("3=-1", folder); }), QString()) << folder.toStdString();
        return timer.elapsed();
    };
    // The time of an undisturbed publish, as the baseline for the limit below.
    const qint64 alone = timedPublish(outRoot.file("alone"));

    // A folder everyone may write, without the sticky bit: the other user holds the locks of the
    // folders the publish writes, and renames the user's own folders to temporaries' names.
    ASSERT_EQ(chmod(QFile::encodeName(outRoot.path()).constData(), 0755), 0);
    const QString site = outRoot.file("site");
    WriteFileBytes(site + "/keep/b.txt", "the user's text");
    WriteFileBytes(site + "/flashmenu/photos/a.jpg", "the user's photo");
    // 0777 without the sticky bit lets the other user rename entries in both folders.
    for (const QString &folder : {site, site + "/flashmenu"})
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // A name shaped like the publish's temporaries, carrying the id of a process that has ended.
    // The user's folders are renamed to such names and must survive.
    const QString dead = ".tolvanar-tmp-" + QString::number(EndedProcessId()) + "-1-";
    const OtherUser holder([&] {
        bool done = true;
        for (const QString &folder : {site, site + "/flashmenu"}) {
            // The descriptors stay open, so the exclusive locks are held for as long as the other
            // user's process lives.
            const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
            done = done && fd >= 0 && flock(fd, LOCK_EX) == 0;
        }
        // True only if both locks and both renames succeeded.
        return done && rename(QFile::encodeName(site + "/keep").constData(), QFile::encodeName(site + "/" + dead + "x").constData()) == 0
               && rename(QFile::encodeName(site + "/flashmenu/photos").constData(),
                         QFile::encodeName(site + "/flashmenu/" + dead + "y").constData()) == 0;
    });
    ASSERT_TRUE(holder.Ready());
    // Held locks must not make the publish wait: it may take at most twice the baseline plus one
    // second.
    EXPECT_LT(timedPublish(site), 2 * alone + 1000);
    // The renamed user folders keep their contents.
    EXPECT_EQ(ReadFileBytes(site + "/" + dead + "x/b.txt"), "the user's text");
    EXPECT_EQ(ReadFileBytes(site + "/flashmenu/" + dead + "y/a.jpg"), "the user's photo");

    // A media folder that is a link, the user's own too, is not followed: what lies where it leads is
    // neither written nor taken for a leftover of this publish.
    TempFolder elsewhere;
    elsewhere.write(dead + "z", "the user's own");
    const QString linked = outRoot.file("linked");
    QDir().mkpath(linked);
    // The site's media folder is a link to another folder of the same user.
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked + "/flashmenu"));
    // The publish stops with an error instead of following the link.
    EXPECT_EQ(ExceptionText([&] { publish("3=-1", linked); }).toStdString(),
              ("Cannot create folder \"" + linked + "/flashmenu\". A link stands there, and no link is followed there.")
                  .toStdString());
    // The folder behind the link keeps only its own file.
    EXPECT_EQ(FilesUnder(elsewhere.path()), QStringList{dead + "z"});

    // In a sticky folder another user's links at the published names lead nowhere either: they are
    // replaced where the user may replace them (root may), never followed.
    TempFolder sticky, mine;
    // 01777: everyone may create entries, but only an entry's owner or root may remove or rename
    // it.
    ASSERT_EQ(chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    for (const char *name : {"flashmenu.xml", "flashmenu.xml.js"})
        mine.write(name, "the user's own");
    // The other user's links at two published names lead to the user's own files.
    const OtherUser planter([&] {
        return QFile::link(mine.file("flashmenu.xml"), sticky.file("flashmenu.xml"))
               && QFile::link(mine.file("flashmenu.xml.js"), sticky.file("flashmenu.xml.js"));
    });
    ASSERT_TRUE(planter.Ready());
    // Running as root, the publish may replace the links, so it succeeds.
    EXPECT_EQ(ExceptionText([&] { publish("3=-1", sticky.path()); }), QString());
    for (const char *name : {"flashmenu.xml", "flashmenu.xml.js"}) {
        // The files behind the links are unchanged, and the published names are no longer links.
        EXPECT_EQ(mine.read(name), "the user's own") << name;
        EXPECT_FALSE(QFileInfo(sticky.file(name)).isSymLink()) << name;
    }
}

TEST_F(Publish, ATeamMateSwappingTheFolderOrATemporaryReachesNothingOutsideNorHangsAPublish)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    // Large files, so that copies are under way when the mate swaps: the movie, and the page script,
    // which is synced.
    prog.write("MenuPreview/tvmbiz001.swf", QByteArray(8 << 20, 'v'));
    prog.write("Templates/Vertical/HTML/AC_RunActiveContent.js", QByteArray(8 << 20, 's'));
    TempFolder team, home;
    // 0777 lets the mate create, rename and replace entries in the team folder.
    ASSERT_EQ(chmod(QFile::encodeName(team.path()).constData(), 0777), 0);
    home.write("secret.txt", "the user's secret");
    // Owner-only permissions, checked again after each publish.
    ASSERT_EQ(chmod(QFile::encodeName(home.file("secret.txt")).constData(), 0600), 0);
    // The mate's folder leads each name a publish writes to a file of the user's, and its media
    // folder to the user's pictures.
    const QStringList cdRom = OutputTypes().back().second;
    // The media folder is sent to the user's media folder, and each top-level published name, one
    // without a slash, to a file of the user's.
    QMap<QString, QString> links{{"flashmenu", home.file("media")}};
    home.write("media/bg.jpg", "the user's picture");
    for (const QString &name : cdRom)
        if (!name.contains('/')) {
            home.write(name, "the user's " + name.toUtf8());
            links[name] = home.file(name);
        }
    // A snapshot of the user's files, compared after every attempt.
    const QStringList before = FilesUnder(home.path());
    // The same files with the same contents, and the secret still owner-only.
    const auto untouched = [&] {
        EXPECT_EQ(FilesUnder(home.path()), before);
        for (const QString &name : before)
            EXPECT_EQ(home.read(name), name == "secret.txt"          ? QByteArray("the user's secret")
                                       : name == "media/bg.jpg" ? QByteArray("the user's picture")
                                                                : "the user's " + name.toUtf8())
                << name.toStdString();
        EXPECT_EQ(QFile::permissions(home.file("secret.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ReadUser | QFileDevice::WriteUser);
    };

    using Swap = TeamMate::Swap;
    // A temporary swapped for a link, a temporary swapped for a pipe, and the whole folder
    // swapped.
    for (const Swap swap : {Swap::TemporaryForLink, Swap::TemporaryForFifo, Swap::Folder}) {
        // Again while a busy machine keeps the mate from swapping in time.
        int swaps = 0;
        // Up to ten attempts, each in a fresh folder, until the mate has swapped at least once.
        for (int attempt = 0; swaps == 0 && attempt < 10; ++attempt) {
            SCOPED_TRACE(QStringLiteral("swap %1, attempt %2").arg(int(swap)).arg(attempt).toStdString());
            const QString site = team.file(QStringLiteral("site-%1-%2").arg(int(swap)).arg(attempt));
            ASSERT_TRUE(QDir().mkpath(site));
            ASSERT_EQ(chmod(QFile::encodeName(site).constData(), 0777), 0);
            TeamMate mate(site, swap, home.file("secret.txt"), links);
            ASSERT_TRUE(mate.Ready());
            QElapsedTimer timer;
            timer.start();
            const QString error = ExceptionText([&] { publish("3=-1", site); });
            const qint64 took = timer.elapsed();
            // The report counts the mate's swaps and the publish files the mate managed to open.
            const TeamMate::TReport report = mate.Stop();
            swaps += report.Swaps;
            // 20 seconds bound the publish, so a pipe or lock the mate planted cannot hold it up.
            EXPECT_LT(took, 20000) << "the publish waited on what the mate put in its way";
            EXPECT_EQ(report.Opened, 0) << "the mate could write a file of the publish";
            untouched();
            // Published means published whole, in the user's folder wherever the mate moved it.
            if (error.isEmpty()) {
                // With a folder swap, a successful publish lies where the mate moved the site.
                const QString published = swap == Swap::Folder ? mate.MovedTo() : site;
                EXPECT_EQ(FilesUnder(published), cdRom);
                EXPECT_EQ(ReadFileBytes(published + "/flashmenu.swf"), QByteArray(8 << 20, 'v'));
            }
            // Nothing of the user's lands in the mate's folder.
            if (swap == Swap::Folder)
                for (const QString &name : FilesUnder(site)) {
                    struct stat st;
                    ASSERT_EQ(lstat(QFile::encodeName(site + "/" + name).constData(), &st), 0);
                    EXPECT_EQ(st.st_uid, OtherUser::Id) << name.toStdString();
                }
        }
        // Checked per swap kind over all attempts.
        EXPECT_GT(swaps, 0) << "the mate never swapped: " << int(swap);
    }
}

TEST_F(Publish, AFailureHalfWayRaisesAndPutsThePreviewPageBack)
{
    // The media folder's name is taken by a file.
    WriteFileBytes(out() + "flashmenu", "a file");
    EXPECT_THROW(
        {
            try {
                publish("0=-1");
            } catch (const Exception &e) {
                // The error names the media folder and adds the system text for ENOTDIR.
                EXPECT_EQ(e.Message(), "Cannot create folder \"" + out() + "flashmenu\". " + qt_error_string(ENOTDIR));
                throw;
            }
        },
        Exception);
    // A failure shows no message and opens nothing.
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_TRUE(openedPages.isEmpty());
    // The menu page was already published before the failure.
    EXPECT_TRUE(outText("flashmenu.htm").contains("flashmenu.swf"));
    // The preview form of the working page is restored.
    EXPECT_TRUE(workText("flashmenu.htm").contains("tvmbiz001.swf"));
    EXPECT_TRUE(workText("flashmenu.htm").contains("\" scroll=\"no\">"));

    // A medium whose place is taken by a folder.
    QFile::remove(out() + "flashmenu");
    // A folder stands at the logo's name, so copying that medium fails.
    QDir().mkpath(out() + "flashmenu/logo.jpg");
    EXPECT_THROW(publish("3=-1"), Exception);
    EXPECT_TRUE(box.shown().isEmpty());
    // The CD-ROM output's folder is not opened after the failure.
    EXPECT_TRUE(openedFolders.isEmpty());
}

TEST_F(Publish, AMissingPageTemplateEndsThePublish)
{
    // The frameset's page template is missing.
    QFile::remove(prog.file("Templates/Vertical/HTML/TemplateFrame.htm"));
    EXPECT_THROW(publish("1=-1"), Exception);
    // The publish ends before writing index.htm, and shows no message.
    EXPECT_FALSE(QFileInfo::exists(out() + "index.htm"));
    EXPECT_TRUE(box.shown().isEmpty());
}
