// Project files and the project commands: New from the gallery's preview set, Save and Save As,
// Open, the Button Style hand-over, the save question, the caption and the recent-projects list.
#include "QtPrinting.h"
#include "Drives.h"
#include "Errors.h"
#include "IniFile.h"
#include "Messages.h"
#include "SingleInstance.h"
#include "Temporaries.h"
#include "TestSupport.h"
#include "ZipArchive.h"
#include "FileWrite.h"
#include "uPackages.h"
#include "uDesign.h"
#include "uHtmlOptions.h"
#include "uPreview.h"
#include "uProjects.h"
#include "uRecentProjects.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <QSet>
#include <QScopeGuard>
#include <optional>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Gives the preview no browser pane: every call to Browser returns null.
class PreviewHost : public IPreviewHost {
public:
    BrowserPane *Browser() override { return nullptr; }
};

// The window as the design sees it: the caption follows the modified flag, the blank project's
// page options are read, the preview is rebuilt after a reset.
class DesignHost : public IDesignHost {
public:
    // These three pointers stay null until the fixture's SetUp fills them in. Until then,
    // ModifiedChanged, ClearProjectFileName and RefreshPreview do nothing, because each checks its
    // pointer first.
    TProjects *projects = nullptr;
    TPreviewSet *preview = nullptr;
    THtmlPageOptions *page = nullptr;
    // Each change of the design's modified flag reaches UpdateCaption on the projects. This is why
    // a modified project's caption ends in "*" without the tests asking for it.
    void ModifiedChanged() override
    {
        if (projects)
            projects->UpdateCaption();
    }
    // Reads the page options from the given file straight into the fixture's page, so page.Title
    // and page.Description show what the design last read.
    void ReadHtmlOptions(const QString &file) override { ::ReadHtmlOptions(file, *page); }
    void ClearProjectFileName() override
    {
        if (projects)
            projects->ClearProjectFileName();
    }
    void RefreshPreview() override
    {
        if (preview)
            preview->RefreshPreview();
    }
};

// A scripted window. Dialogs take their answers from queues filled by each test, every dialog
// setup is recorded, and captions, layouts and the recent list are kept for the checks.
class ProjectHost : public IProjectHost {
public:
    // The queues are consumed front first, one answer per dialog. An empty queue yields an empty
    // name, and the tests use that for a cancelled dialog.
    std::deque<QString> openAnswers, saveAnswers;
    QList<TFileDialogSetup> openSetups, saveSetups;
    // By default the gallery is left without a choice. SetUp replaces this with a choice that
    // writes the gallery set and accepts.
    std::function<bool(bool &)> selectMenuType = [](bool &) { return false; };
    // By default the Button Style window is cancelled. The Button Style test swaps in a function
    // that edits the hand-over and accepts.
    std::function<bool(const QString &)> buttonsStyle = [](const QString &) { return false; };
    QString lastStyleXml;
    QStringList captions;
    QStringList recent;
    // Each mode passed to UpdateInterfaceCore is kept in order. After a New or an Open, the tests
    // expect exactly one entry.
    QList<int> layouts;
    QString openFolder;
    QString projectPath;
    bool useLastProjectPath = false;

    std::deque<int> wizardAnswers;
    QString wizardProject;
    bool fromWizard = false;
    // With no queued answer, this returns 0 and leaves projectFile as it was. Otherwise it writes
    // wizardProject into projectFile and returns the front answer.
    int ShowWizard(QString &projectFile) override
    {
        if (wizardAnswers.empty())
            return 0;
        projectFile = wizardProject;
        const int a = wizardAnswers.front();
        wizardAnswers.pop_front();
        return a;
    }
    bool FromWizard() const override { return fromWizard; }
    // The setup is recorded before the answer is taken, so even a cancelled dialog leaves its
    // filter and folder to be checked.
    QString ChooseOpenFile(const TFileDialogSetup &s) override
    {
        openSetups << s;
        return take(openAnswers);
    }
    QString ChooseSaveFile(const TFileDialogSetup &s) override
    {
        saveSetups << s;
        return take(saveAnswers);
    }
    void SetOpenDialogFolder(const QString &f) override { openFolder = f; }
    // The first argument is ignored. The back flag is passed by reference, so the scripted
    // function can read what the caller set.
    bool ShowSelectMenuType(const QString &, bool &back) override { return selectMenuType(back); }
    // The XML handed over is kept before the scripted function runs, so a cancelled Button Style
    // can still be checked for what it was given.
    bool ShowMenuButtonsStyle(const QString &, const QString &xml) override
    {
        lastStyleXml = xml;
        return buttonsStyle(xml);
    }
    void UpdateInterfaceCore(int mode) override { layouts << mode; }
    void SetCaption(const QString &c) override { captions << c; }
    void RecentProjectsChanged(const QStringList &entries) override { recent = entries; }
    QString ProjectPath() const override { return projectPath; }
    void SetProjectPath(const QString &p) override { projectPath = p; }
    bool UseLastProjectPath() const override { return useLastProjectPath; }

private:
    // Empty answers give an empty QString rather than failing, so a dialog asked more often than
    // scripted behaves as cancelled.
    static QString take(std::deque<QString> &answers)
    {
        if (answers.empty())
            return QString();
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Lists every file under the folder as a path relative to it, with "/" between folder names.
// Folders themselves are not listed, so an empty folder adds nothing. Each folder is passed to
// AwaitNfsLeftoversGone before it is listed.
QStringList FilesUnder(const QString &folder, const QString &prefix = QString())
{
    AwaitNfsLeftoversGone(folder);
    QStringList out;
    // Hidden entries are included, so dot-named temporaries and leftovers show up in the lists the
    // tests compare.
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (fi.isDir())
            out << FilesUnder(fi.filePath(), prefix + fi.fileName() + "/");
        else
            out << prefix + fi.fileName();
    }
    // The sort is case-sensitive, so "flashmenu/Home.jpg" comes before "flashmenu/bg.jpg": 'H' is
    // 0x48, which is below 'b' at 0x62.
    out.sort();
    return out;
}

// The member names are given in the order the archive stores them, unsorted, so tests can check
// the order in which a save wrote them.
QStringList ArchiveMembers(const QString &file)
{
    QStringList out;
    const TZipReader reader(file);
    for (const TZipMember &m : reader.Members())
        out << m.Name;
    return out;
}

// The seven files of one template inside a package, each under the template's id as folder. The
// package helper writes every one of them for each template it is given.
const char *const TemplateMemberNames[] = {"menu.swf",     "menu.jpg",       "menu_narrow.jpg",     "template.xml",
                                           "template.jpg", "background.jpg", "background_thumb.jpg"};

// Members are constructed in declaration order. prog must exist before design takes its path, and
// design, page and the hosts must exist before preview and projects take references to them.
// Reordering these lines would hand those constructors objects that are not yet built.
class Projects : public ::testing::Test {
protected:
    TempFolder prog;
    THtmlPageOptions page;
    PreviewHost previewHost;
    DesignHost designHost;
    ProjectHost host;
    TMenuDesign design{prog.path(), &designHost};
    TPreviewSet preview{design, page, previewHost};
    TProjects projects{design, preview, page, host, prog.file("tolvanar.ini")};
    // Tests queue replies with answer() and read every box shown through shown() and texts().
    ScriptedMessageBox box;

    void SetUp() override
    {
        // The order matters here. The templates and working folders are made first, then
        // designHost is wired, and only then is the design reset. Any host call made by
        // ResetToBlankProject therefore reaches the real projects and preview.
        SetDefaultTexts();
        CopyTree(ShippedDataDir() + "Templates", prog.file("Templates"));
        QDir().mkpath(prog.file("MenuPreview/flashmenu"));
        QDir().mkpath(prog.file("Projects"));
        designHost.projects = &projects;
        designHost.preview = &preview;
        designHost.page = &page;
        design.ResetToBlankProject();
        // The default menu-type choice makes the design vertical, leaves the gallery set in the
        // exchange folder, and accepts. New then takes that set.
        host.selectMenuType = [this](bool &) {
            // The menu-type choice sets the orientation; the gallery leaves its set.
            design.SetOrientation(false);
            WriteGallerySet();
            return true;
        };
    }

    // What the preset gallery leaves in the exchange folder: a vertical design with a background,
    // a logo and one icon-link picture, its page options, its movie and its media.
    void WriteGallerySet()
    {
        // A second design with no host builds the set, so writing it does not touch the fixture's
        // design or its caption.
        TMenuDesign gallery{prog.path()};
        gallery.SetOrientation(false);
        gallery.ResetDesign(true);
        gallery.CurrentMenuFileName = "buttons07.swf";
        gallery.Controls.BackgroundImage = "bg.jpg";
        gallery.Controls.LogoImage = "logo.jpg";
        // Items 0 and 1 differ only in the case of "home", and item 2 reuses the background
        // picture. A save must store both home files and store bg.jpg only once.
        gallery.FIconInfo.Items[0].Img = "flashmenu\\home.jpg";
        gallery.FIconInfo.Items[1].Img = "flashmenu\\Home.jpg";
        gallery.FIconInfo.Items[2].Img = "flashmenu\\bg.jpg";
        const QString ex = prog.file("Templates/Preview/");
        SaveMenuXmlFile(ex, gallery.BuildMenuXml(false, false, false), QString());
        THtmlPageOptions options;
        options.Title = "Gallery site";
        options.Keys[0] = "menus";
        WriteHtmlOptions(ex + "HTMLOptions.xml", options);
        prog.write("Templates/Preview/buttons07.swf", "movie 07");
        prog.write("Templates/Preview/flashmenu/bg.jpg", "background");
        prog.write("Templates/Preview/flashmenu/logo.jpg", "logo");
        prog.write("Templates/Preview/flashmenu/home.jpg", "home lower");
        prog.write("Templates/Preview/flashmenu/Home.jpg", "home upper");
        // No part of the description names unused.jpg, so New and Save leave it behind.
        prog.write("Templates/Preview/flashmenu/unused.jpg", "not named");
    }

    // A new project from the gallery, with one entry added.
    void MakeNewProject()
    {
        // The ASSERT only ends this helper. A caller that must stop on failure checks the outcome
        // itself.
        projects.a_NewExecute();
        ASSERT_FALSE(design.FNoProject);
        // Adds one entry, so the design no longer equals the gallery's and a save has something of
        // its own to write.
        design.AddMainMenuEntry(QString(), "Contact", false, "main", "contact.htm");
    }

    // An install asks nothing of the window here.
    class NoWindow : public IPackageHost {
        // Every file dialog an install might ask for comes back empty.
        QString ChooseOpenFile(const TFileDialogSetup &) override { return QString(); }
    } packageHost;
    // A new project saved as Projects/p.tvp, beside the shipped settings whose maps installs take.
    void SaveProjectBesideTheSettings()
    {
        // The shipped settings are copied to the path that projects already uses for its ini file,
        // so installs find their maps there.
        QFile::copy(ShippedDataDir() + "tolvanar.ini", prog.file("tolvanar.ini"));
        MakeNewProject();
        host.saveAnswers.push_back(prog.file("Projects/p.tvp"));
        ASSERT_TRUE(projects.a_SaveAsExecute());
    }

    // A package in the program folder of the given versions of templates, each file of a template
    // beginning with its version and large enough that its copy takes a while.
    QString package(const QString &name, const QList<std::pair<QByteArray, QByteArray>> &templates, int size = 1 << 20)
    {
        QList<RawMember> members;
        for (const auto &[id, version] : templates) {
            members << RawMember{id + "/", ""};
            for (const char *file : TemplateMemberNames)
                members << RawMember{id + "/" + file, version + " " + file + QByteArray(size, ' '), S_IFREG | 0644, false,
                                     ZIP_CM_STORE};
        }
        MakeZipArchive(prog.file(name), members);
        return prog.file(name);
    }
    void install(const QString &file) { TPackages(design, packageHost).InstallPackage(file); }
    // The versions that a template's installed files begin with, each once.
    QSet<QByteArray> Versions(const QString &id)
    {
        // Only the first two bytes of each installed file are kept, which is the version written
        // by the package helper. A set of size 1 means a whole template; size 2, such as {"v1",
        // "v2"}, means an install stopped half-way.
        QSet<QByteArray> found;
        for (const char *file : {"Menus/%1.swf", "Menus/Thumbnail/%1.jpg", "Menus/Thumbnail_Narrow/%1.jpg",
                                 "Template/%1.xml", "Template/Thumbnail/%1.jpg", "BGround/%1.jpg", "BGround/Thumbnail/%1.jpg"})
            found.insert(prog.read("Templates/Horizontal/" + QString::fromLatin1(file).arg(id)).left(2));
        return found;
    }
    // Installs v2 over v1 and back, over and over in a child, and kills it half-way through either;
    // the version of "tvmflt001" that install replaced (its menu is copied first), "" when none was
    // caught.
    QByteArray KillAnInstallHalfWay(const QString &v1, const QString &v2)
    {
        // The probe runs in this process, because it writes to replaced, which is read after
        // KillMidway returns. It holds out until the template is mixed and its menu reads v1 or
        // v2.
        QByteArray replaced;
        const bool killed = KillMidway([&] { install(v2), install(v1); }, [&] {
            const QByteArray first = prog.read("Templates/Horizontal/Menus/tvmflt001.swf").left(2);
            if (Versions("tvmflt001").size() != 2 || (first != "v1" && first != "v2"))
                return false;
            // Since the menu is copied first, its version is the incoming one, so the other one is
            // what was being replaced. For example, a menu reading "v2" gives "v1".
            replaced = first == "v2" ? "v1" : "v2";
            return true;
        });
        return killed ? replaced : QByteArray();
    }
    void open()
    {
        // The assert checks that the answer was consumed, which shows the open dialog was really
        // asked.
        host.openAnswers.push_back(prog.file("Projects/p.tvp"));
        projects.a_LoadSWFExecute();
        ASSERT_TRUE(host.openAnswers.empty());
    }

    // Designs are compared by the XML they build, without the three optional parts.
    QString DesignText() { return design.BuildMenuXml(false, false, false); }
    // The last caption set, or empty when none has been set yet.
    QString Caption() const { return host.captions.isEmpty() ? QString() : host.captions.last(); }
};

} // namespace

TEST_F(Projects, NewTakesTheGallerysSetAndIsUntitledAndModified)
{
    // A file left in the exchange folder by an earlier project, which must not be among the files
    // after New.
    prog.write("MenuPreview/flashmenu/earlier.jpg", "from an earlier project");
    MakeNewProject();
    EXPECT_FALSE(design.IsHorizontal());
    EXPECT_EQ(design.CurrentMenuFileName, "buttons07.swf");
    EXPECT_EQ(page.Title, "Gallery site");
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(Caption(), "Tolvanar - New*");
    EXPECT_EQ(projects.ProjectFileName(), QString());
    // New lays out the window once.
    EXPECT_EQ(host.layouts, QList<int>{50});
    EXPECT_EQ(host.openFolder, prog.file("MenuPreview/"));
    // Only what the description names came over; the exchange folder is emptied, its folders stay.
    EXPECT_EQ(FilesUnder(prog.file("MenuPreview")),
              QStringList({"AC_RunActiveContent.js", "HTMLOptions.xml", "buttons07.swf", "flashmenu.htm",
                           "flashmenu.xml", "flashmenu.xml.js", "flashmenu/Home.jpg", "flashmenu/bg.jpg",
                           "flashmenu/home.jpg",
                           "flashmenu/logo.jpg"}));
    // The exchange folder is emptied. The check below shows that its flashmenu folder is kept.
    EXPECT_EQ(FilesUnder(prog.file("Templates/Preview")), QStringList());
    EXPECT_TRUE(QFileInfo(prog.file("Templates/Preview/flashmenu")).isDir());
}

TEST_F(Projects, NewCancelledOrBackLeavesTheBlankProjectAndTheExchangeFolder)
{
    // The set is written but the choice is refused, so New must leave both the blank project and
    // the set untouched.
    host.selectMenuType = [this](bool &) {
        WriteGallerySet();
        return false;
    };
    projects.a_NewExecute();
    EXPECT_TRUE(design.FNoProject);
    EXPECT_FALSE(design.IsModified());
    // Nothing set a caption during the cancelled New, so it is asked for here.
    projects.UpdateCaption();
    EXPECT_EQ(Caption(), "Tolvanar");
    EXPECT_TRUE(prog.exists("Templates/Preview/flashmenu.xml"));
    EXPECT_EQ(host.recent, QStringList());
}

TEST_F(Projects, SaveAsWritesTheProjectArchive)
{
    // The chosen name ends in .xml, but the archive must be written as a.tvp.
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/a.xml"));
    EXPECT_TRUE(projects.a_SaveAsExecute());
    const TFileDialogSetup &s = host.saveSetups.last();
    EXPECT_EQ(s.Filter, "Tolvanar Projects (*.tvp)|*.tvp");
    EXPECT_EQ(s.InitialFolder, prog.file("Projects/"));
    EXPECT_EQ(s.DefaultExt, "tvp");
    EXPECT_TRUE(box.shown().isEmpty());

    // The archive takes the project extension; the caption keeps the name as chosen.
    EXPECT_FALSE(prog.exists("Projects/a.xml"));
    EXPECT_EQ(Caption(), "Tolvanar - a.xml");
    EXPECT_FALSE(design.IsModified());
    // Four page-set files, then the named media sorted without case, each once; the unnamed
    // leftover is not stored.
    EXPECT_EQ(ArchiveMembers(prog.file("Projects/a.tvp")),
              QStringList({"HTMLOptions.xml", "flashmenu.xml", "flashmenu.htm", "buttons07.swf", "flashmenu/bg.jpg",
                           "flashmenu/Home.jpg", "flashmenu/home.jpg", "flashmenu/logo.jpg"}));
    // Only the .tvp name goes into the recent list, not the a.xml that was chosen.
    EXPECT_EQ(host.recent, QStringList{prog.file("Projects/a.tvp")});
}

TEST_F(Projects, ADesignNamingNoMediaSavesFourMembers)
{
    MakeNewProject();
    // With no background, logo, sound or icon picture named, only the page set and the movie
    // remain to be stored.
    design.Controls.BackgroundImage.clear();
    design.Controls.LogoImage.clear();
    design.Controls.BackgroundSound.clear();
    for (TIconLinkItem &item : design.FIconInfo.Items)
        item.Img.clear();
    host.saveAnswers.push_back(prog.file("Projects/plain.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    EXPECT_EQ(ArchiveMembers(prog.file("Projects/plain.tvp")),
              QStringList({"HTMLOptions.xml", "flashmenu.xml", "flashmenu.htm", "buttons07.swf"}));
}

TEST_F(Projects, RoundTripGivesBackTheSameDesignAndFiles)
{
    MakeNewProject();
    // A page option changed after New, which must come back from the archive.
    page.Description = "About us";
    host.saveAnswers.push_back(prog.file("Projects/round.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QString saved = DesignText();
    const QStringList files = FilesUnder(prog.file("MenuPreview"));
    const QByteArray logo = prog.read("MenuPreview/flashmenu/logo.jpg");

    // Something else is made meanwhile, horizontal, with a file of its own.
    host.selectMenuType = [](bool &) { return false; };
    // The project was just saved and is not modified, so New asks nothing. The refused gallery
    // leaves the working folder as it was for the changes below.
    projects.a_NewExecute();
    design.SetOrientation(true);
    page = THtmlPageOptions();
    prog.write("MenuPreview/flashmenu/other.jpg", "other project");
    // Cleared so that the open's own layout call is the only one counted.
    host.layouts.clear();

    host.openAnswers.push_back(prog.file("Projects/round.tvp"));
    projects.a_LoadSWFExecute();
    EXPECT_EQ(host.openSetups.last().Filter, "Tolvanar Projects (*.tvp) |*.tvp");
    EXPECT_EQ(host.openSetups.last().InitialFolder, prog.file("Projects/"));
    EXPECT_FALSE(design.IsHorizontal());
    EXPECT_EQ(host.layouts, QList<int>{50});
    EXPECT_EQ(DesignText(), saved);
    EXPECT_EQ(page.Description, "About us");
    EXPECT_EQ(page.Title, "Gallery site");
    // other.jpg is gone and every saved file is back.
    EXPECT_EQ(FilesUnder(prog.file("MenuPreview")), files);
    EXPECT_EQ(prog.read("MenuPreview/flashmenu/logo.jpg"), logo);
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/round.tvp"));
    EXPECT_EQ(Caption(), "Tolvanar - round.tvp");
    EXPECT_FALSE(design.IsModified());
    EXPECT_EQ(host.openFolder, prog.file("Projects/"));
}

TEST_F(Projects, AWorkingCopyIsNoMoreReadableThanItsProjectFile)
{
    // OtherUser needs root to act as another user.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    MakeNewProject();
    const QString file = prog.file("Projects/private.tvp");
    host.saveAnswers.push_back(file);
    ASSERT_TRUE(projects.a_SaveAsExecute());
    // The program folder is open to everyone, the project only to its owner.
    for (const QString &folder : {prog.path(), prog.file("MenuPreview"), prog.file("MenuPreview/flashmenu")})
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // The working folder and its subfolders are left open to everyone here, so only the modes
    // given to the unpacked files can keep them from the other user.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0600), 0);
    host.openAnswers.push_back(file);
    projects.a_LoadSWFExecute();
    ASSERT_EQ(projects.ProjectFileName(), file);
    QStringList unpacked;
    // The full path of every unpacked file is collected for the other user to try.
    for (const QString &name : FilesUnder(prog.file("MenuPreview")))
        unpacked << prog.file("MenuPreview/" + name);
    // Without at least one file, none_of would be true over an empty list and the check would
    // prove nothing.
    ASSERT_TRUE(unpacked.contains(prog.file("MenuPreview/flashmenu.xml")));
    const OtherUser reader([&] {
        // O_NONBLOCK keeps an open of a FIFO from blocking the other user's process. Ready is true
        // only if no file could be opened.
        return std::none_of(unpacked.begin(), unpacked.end(), [](const QString &name) {
            return ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK) >= 0;
        });
    });
    EXPECT_TRUE(reader.Ready()) << "another user reads the working copy of a project only its owner may read";
}

TEST_F(Projects, SavingOverAnExistingFileAsksFirst)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/p.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    // The first archive is kept, so the replaced one can be told apart from it.
    const QByteArray first = prog.read("Projects/p.tvp");

    // Yes replaces.
    design.AddMainMenuEntry(QString(), "More", false, "main", "more.htm");
    // Save on a named project asks before replacing. The queued Yes answers that question.
    box.answer(mrYes);
    EXPECT_TRUE(projects.a_SaveExecute());
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, "Project file p.tvp already exists, replace file?");
    EXPECT_EQ(box.shown()[0].buttons, QList<int>({mrYes, mrNo}));
    EXPECT_NE(prog.read("Projects/p.tvp"), first);

    // No opens Save As with no name; cancelling it saves nothing and leaves the project untitled.
    const QByteArray second = prog.read("Projects/p.tvp");
    // Marked as modified again, so the caption below must still carry the star.
    design.SetModified(true);
    box.answer(mrNo);
    // No opens Save As with no file name. With no queued answer, that dialog is cancelled, so Save
    // returns false.
    EXPECT_FALSE(projects.a_SaveExecute());
    EXPECT_EQ(host.saveSetups.last().FileName, QString());
    EXPECT_EQ(prog.read("Projects/p.tvp"), second);
    EXPECT_EQ(projects.ProjectFileName(), QString());
    EXPECT_EQ(Caption(), "Tolvanar - New*");
}

TEST_F(Projects, AFailedSaveKeepsTheOldFileAndIsNotShownAsSaved)
{
    MakeNewProject();
    // The disk fills while the archive is written: the pages before it are small, the archive is not.
    prog.write("MenuPreview/flashmenu/bg.jpg", QByteArray(300000, 'b'));
    const QString name = prog.file("Projects/p.tvp");
    // An earlier project under the same name, which a failed save must leave byte for byte.
    WriteFileBytes(name, "the earlier project");
    host.saveAnswers.push_back(name);
    // Answers the replace question asked because p.tvp already exists.
    box.answer(mrYes);
    QString error;
    {
        // The limit holds only inside this block and is lifted when the block ends.
        FileSizeLimit limit(100000);
        error = ExceptionText([&] { projects.a_SaveAsExecute(); });
    }
    EXPECT_TRUE(error.startsWith("Cannot write the archive \"" + name + "\": ")) << error.toStdString();
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
    // The message joins its parts with single spaces, with no double space left where a part would
    // be empty.
    EXPECT_FALSE(error.contains("  ")) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(name), "the earlier project");
    EXPECT_TRUE(design.IsModified());
    EXPECT_TRUE(Caption().endsWith("*"));
    EXPECT_EQ(ReadRecentList(prog.file("tolvanar.ini")), QStringList());
    // Only the old file stands in Projects. No temporary of the failed save is left behind.
    EXPECT_EQ(FilesUnder(prog.file("Projects")), QStringList{QFileInfo(name).fileName()});
}

TEST_F(Projects, ASaveAsThatFailsLeavesTheProjectWithItsFile)
{
    MakeNewProject();
    // Untitled, it stays untitled.
    host.saveAnswers.push_back(prog.file("Missing/first.tvp"));
    // The Missing folder does not exist, so the archive cannot be written there and the save
    // throws.
    EXPECT_NE(ExceptionText([&] { projects.a_SaveAsExecute(); }), "");
    EXPECT_EQ(projects.ProjectFileName(), QString());
    EXPECT_EQ(Caption(), "Tolvanar - New*");

    host.saveAnswers.push_back(prog.file("Projects/p.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QByteArray saved = prog.read("Projects/p.tvp");
    design.AddMainMenuEntry(QString(), "More", false, "main", "more.htm");
    // The added entry changes the design, so a later Save writes bytes that differ from saved.
    design.SetModified(true);

    // Titled, it keeps its file: a name that cannot be written, and a name whose replacement is
    // refused with the second dialog cancelled.
    host.saveAnswers.push_back(prog.file("Missing/q.tvp"));
    // A failing Save As on a titled project must keep the old name and the modified star.
    EXPECT_NE(ExceptionText([&] { projects.a_SaveAsExecute(); }), "");
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/p.tvp"));
    EXPECT_EQ(Caption(), "Tolvanar - p.tvp*");
    // Another file already holds this name. No refuses to replace it, and the second Save As
    // dialog gets no answer, so it is cancelled.
    prog.write("Projects/taken.tvp", "someone else's");
    host.saveAnswers.push_back(prog.file("Projects/taken.tvp"));
    box.answer(mrNo);
    EXPECT_FALSE(projects.a_SaveAsExecute());
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/p.tvp"));
    EXPECT_EQ(Caption(), "Tolvanar - p.tvp*");
    EXPECT_EQ(prog.read("Projects/p.tvp"), saved);

    // Save writes the project's own file.
    box.answer(mrYes);
    // Save goes to p.tvp, not to the taken or missing names tried above, and asks before replacing
    // it.
    EXPECT_TRUE(projects.a_SaveExecute());
    EXPECT_EQ(box.texts().last(), "Project file p.tvp already exists, replace file?");
    EXPECT_NE(prog.read("Projects/p.tvp"), saved);
    EXPECT_EQ(prog.read("Projects/taken.tvp"), "someone else's");
    EXPECT_FALSE(prog.exists("Missing"));
    EXPECT_EQ(host.recent, QStringList{prog.file("Projects/p.tvp")});
}

TEST_F(Projects, ASaveThatLandsButWhoseFolderCannotBeSyncedKeepsItsFileAndSaysSo)
{
    MakeNewProject();
    const QString target = prog.file("Projects/landed.tvp");
    // Only the project's own folder refuses the sync, as a failing disk there would.
    const FolderSyncFunction system = SetFolderSync([&](int, const QString &folder) {
        // Paths are compared through QFileInfo, so only the Projects folder fails with EIO. Any
        // other folder syncs as normal.
        return QFileInfo(folder) == QFileInfo(prog.file("Projects")) ? EIO : 0;
    });
    host.saveAnswers.push_back(target);
    bool saved = false;
    const QString error = ExceptionText([&] { saved = projects.a_SaveAsExecute(); });
    // The earlier sync function is put back before any check that might stop the test.
    SetFolderSync(system);
    EXPECT_EQ(error, QString());
    EXPECT_TRUE(saved);
    EXPECT_EQ(projects.ProjectFileName(), target);
    EXPECT_EQ(Caption(), "Tolvanar - landed.tvp");
    EXPECT_FALSE(design.IsModified());
    // The save counts and the project takes its name, but the failed folder sync is reported once
    // in a box.
    EXPECT_EQ(box.texts(), QStringList({"The file \"" + target
                                        + "\" was written, but its folder could not be synced: Input/output error"}));
    EXPECT_EQ(ArchiveMembers(target).contains("flashmenu.xml"), true);
}

TEST_F(Projects, ASaveAsIntoAFolderWithPlantedLeftoversTakesNothingInAndKeepsTheUsersFiles)
{
    MakeNewProject();
    TempFolder shared, outside;
    outside.write("private.txt", "the user's private key");
    // Leftovers are planted in the shared folder, pointing at a private file outside it.
    PlantCopyLeftovers(shared.path(), outside.file("private.txt"));
    host.saveAnswers.push_back(shared.file("p.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    // An empty list means the save neither read the private file into the archive nor touched it.
    EXPECT_EQ(PlantedHarm(shared.path(), outside.file("private.txt")), QStringList());
    EXPECT_TRUE(ArchiveMembers(shared.file("p.tvp")).contains("flashmenu.xml"));
}

TEST_F(Projects, AnotherUserInASharedFolderNeitherStallsNorRedirectsNorCostsASaveAs)
{
    // Root is needed both to act as another user and to set protected_symlinks.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user and sets how the system follows links";
    MakeNewProject();
    // Answers any replace question during the timed saves, since p.tvp is written five times.
    box.answer(mrYes);
    // Returns how many milliseconds one Save As took. Any exception text must be empty.
    const auto timedSave = [&](const QString &file) {
        host.saveAnswers.push_back(file);
        QElapsedTimer timer;
        timer.start();
        const QString error = ExceptionText([&] { EXPECT_TRUE(projects.a_SaveAsExecute()); });
        EXPECT_EQ(error, QString()) << file.toStdString();
        return timer.elapsed();
    };
    // The baseline is one save into the program's own Projects folder, with nothing else running.
    const qint64 alone = timedSave(prog.file("Projects/alone.tvp"));

    // A folder everyone may write, without the sticky bit: the other user holds its lock and
    // renames the user's own sub-folder to a temporary's name, while a clean-up of the user's runs
    // there over and over.
    TempFolder shared;
    // The folder is writable by all, without the sticky bit, so the other user may rename entries
    // that belong to this user.
    ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    shared.write("photos/a.jpg", "the user's photo");
    // The user's photos folder gets a name shaped like a temporary of an ended process, which a
    // clean-up could take for its own.
    const QString renamed = ".tolvanar-tmp-" + QString::number(EndedProcessId()) + "-1-x";
    const OtherUser holder([&] {
        const int fd = ::open(QFile::encodeName(shared.path()).constData(), O_RDONLY | O_DIRECTORY);
        return fd >= 0 && flock(fd, LOCK_EX) == 0 && rename(QFile::encodeName(shared.file("photos")).constData(),
                                                              QFile::encodeName(shared.file(renamed)).constData()) == 0;
    });
    // Ready is true only when the other user holds the folder lock and the rename succeeded.
    ASSERT_TRUE(holder.Ready());
    const pid_t cleaner = fork();
    ASSERT_GE(cleaner, 0);
    // The child runs the clean-up forever and never reaches the test code. It is killed once the
    // saves are timed.
    if (cleaner == 0)
        for (;;)
            RemoveLeftoverTemporaries(shared.path());
    // Each save must finish within twice the baseline plus one second. For example, a baseline of
    // 300 ms allows 1600 ms per round.
    for (int round = 0; round < 5; ++round)
        EXPECT_LT(timedSave(shared.file("p.tvp")), 2 * alone + 1000) << round;
    kill(cleaner, SIGKILL);
    waitpid(cleaner, nullptr, 0);
    // The clean-up running in the child must not have removed the user's photo, even under its
    // temporary-like name.
    EXPECT_EQ(shared.read(renamed + "/a.jpg"), "the user's photo");
    EXPECT_TRUE(ArchiveMembers(shared.file("p.tvp")).contains("flashmenu.xml"));

    // In a sticky folder the system does not follow another user's link: nor does a save.
    TempFolder sticky, mine;
    // 01777 adds the sticky bit, under which protected_symlinks applies to links in the folder.
    ASSERT_EQ(chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    mine.write("mine.tvp", "the user's other project");
    const OtherUser planter([&] { return QFile::link(mine.file("mine.tvp"), sticky.file("p.tvp")); });
    ASSERT_TRUE(planter.Ready());
    const SystemSetting protection("/proc/sys/fs/protected_symlinks", "1");
    // The check is against EACCES, so the save must not write through the other user's link to
    // mine.tvp.
    ASSERT_TRUE(protection.Set());
    host.saveAnswers.push_back(sticky.file("p.tvp"));
    EXPECT_EQ(ExceptionText([&] { projects.a_SaveAsExecute(); }),
              "Cannot write the archive \"" + sticky.file("p.tvp") + "\": " + qt_error_string(EACCES));
    EXPECT_EQ(mine.read("mine.tvp"), "the user's other project");

    // A link of the user's own to a name that is no UTF-8 leads to that very name.
    const QByteArray odd = "\xff\xfe.tvp";
    // The user's own link, pointing to a name whose bytes are not valid UTF-8.
    ASSERT_EQ(symlink(odd.constData(), QFile::encodeName(mine.file("q.tvp")).constData()), 0);
    host.saveAnswers.push_back(mine.file("q.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    struct stat st;
    // lstat on the raw bytes shows a regular file made under that exact name, not a link.
    EXPECT_EQ(lstat((QFile::encodeName(mine.path()) + "/" + odd).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Not the name that the bytes read as.
    EXPECT_FALSE(QFileInfo::exists(mine.file(QString::fromUtf8(odd))));
}

TEST_F(Projects, WhatAnOpenFindsInTheProgramFolderIsBelievedOnlyAsFarAsAnInstallWroteIt)
{
    // The project is saved, and the settings are in place, before the leftovers are laid out.
    SaveProjectBesideTheSettings();
    prog.write("Projects/keep.tvp", "the user's other project");
    const QString movie = "Templates/Horizontal/Menus/tvnr001.swf";
    const QByteArray movieBytes = prog.read(movie);
    TempFolder outside;
    outside.write("private.txt", "the user's private key");
    // x/evil.jpg lies outside: x leads into a folder that is not there, and out of it by "..".
    ASSERT_TRUE(QFile::link(outside.path(), prog.file("escape")));
    // A relative link that resolves out through escape into the outside folder.
    ASSERT_TRUE(QFile::link("nothere/../escape", prog.file("x")));
    // The id of a process that has ended plus "-1-". Every leftover below carries it, so it looks
    // like the remains of a dead program.
    const QString dead = QString::number(EndedProcessId()) + "-1-";
    for (const QString &prefix : {".tolvanar-tmp-" + dead, ".tolvanar-backup-" + dead}) {
        // Journals that no copy writes: a FIFO, one far too large, a link to an endless device.
        ASSERT_TRUE(QDir().mkpath(prog.file(prefix + "fifo")));
        // A FIFO as the journal. Reading it could block forever.
        ASSERT_EQ(mkfifo(QFile::encodeName(prog.file(prefix + "fifo/journal")).constData(), 0600), 0);
        QFile huge(prog.file(prefix + "huge/journal"));
        // A sparse file of 3 << 30 bytes, which is 3 GiB.
        ASSERT_TRUE(QDir().mkpath(prog.file(prefix + "huge")) && huge.open(QIODevice::WriteOnly)
                    && huge.resize(qint64(3) << 30));
        huge.close();
        ASSERT_TRUE(QDir().mkpath(prog.file(prefix + "zero")));
        // A journal that is a link to /dev/zero, which never ends.
        ASSERT_TRUE(QFile::link("/dev/zero", prog.file(prefix + "zero/journal")));
        // One of the copy's own form whose every line reaches what no install writes, or brings in
        // what is not its own.
        prog.write(prefix + "lines/journal",
                   "0 new Projects%2Fkeep.tvp\n1 old Templates%2FHorizontal%2FMenus%2Ftvnr001.swf\n2 old x%2Fevil.jpg\n");
        // Entry 1 restores the movie from this file, which is a link to the private file outside.
        ASSERT_TRUE(QFile::link(outside.file("private.txt"), prog.file(prefix + "lines/1")));
        // Entry 2 restores x/evil.jpg from this planted file, through the link that leads outside.
        prog.write(prefix + "lines/2", "planted");
    }
    // A folder of the user's that only has the name of one.
    prog.write(".tolvanar-backup-" + dead + "mine/photo.jpg", "the user's photo");
    // An open that hangs over them ends here, as a failure.
    alarm(120);
    host.openAnswers.push_back(prog.file("Projects/p.tvp"));
    // If this open hangs, the SIGALRM set by alarm(120) ends the process by default, and the test
    // fails.
    projects.a_LoadSWFExecute();
    alarm(0);
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/p.tvp"));
    EXPECT_EQ(prog.read("Projects/keep.tvp"), "the user's other project");
    EXPECT_EQ(prog.read(movie), movieBytes);
    EXPECT_EQ(FilesUnder(outside.path()), QStringList{"private.txt"});
    // No entry named .tolvanar-* is left in the program folder.
    EXPECT_EQ(QDir(prog.path()).entryList({".tolvanar-*"}, QDir::AllEntries | QDir::Hidden | QDir::System), QStringList());
    // The copy's folders are set aside and each said once, in one box; the others went unread.
    const QStringList said = box.texts();
    // All the findings are reported together, in exactly one box.
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    EXPECT_EQ(said[0].count("set aside unread"), 3);
    EXPECT_EQ(said[0].count("could not be wholly undone"), 1);
    EXPECT_EQ(said[0].count("but no journal"), 1);
    QStringList photos;
    // The user's folder is kept under an interrupted-copy-* name rather than removed, with the
    // photo inside.
    for (const QString &kept : QDir(prog.path()).entryList({"interrupted-copy-*"}, QDir::Dirs))
        if (prog.exists(kept + "/photo.jpg"))
            photos << prog.read(kept + "/photo.jpg");
    EXPECT_EQ(photos, QStringList{"the user's photo"});
    host.openAnswers.push_back(prog.file("Projects/p.tvp"));
    projects.a_LoadSWFExecute();
    // A second open finds nothing left and adds no box.
    EXPECT_EQ(box.texts(), said);
}

TEST_F(Projects, AnOpenKilledHalfWayLeavesNothingThatTheNextOneTakesForAJournal)
{
    prog.write("Projects/keep.tvp", "the user's other project");
    MakeNewProject();
    // A project whose movie is named like a journal and reads as one, with a large background after
    // it, so that the open is killed while it stands unpacked.
    prog.write("MenuPreview/journal", "0 new Projects%2Fkeep.tvp\n");
    design.CurrentMenuFileName = "journal";
    // 32 << 20 is 32 MiB. Unpacking that takes long enough for the kill to land while the journal
    // stands unpacked.
    prog.write("MenuPreview/flashmenu/bg.jpg", QByteArray(32 << 20, 'b'));
    host.saveAnswers.push_back(prog.file("Projects/hostile.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    ASSERT_TRUE(ArchiveMembers(prog.file("Projects/hostile.tvp")).contains("journal"));
    // True while any .tolvanar-tmp-* folder in the program folder holds a file named journal.
    const auto unpackedJournal = [&] {
        for (const QFileInfo &fi : QDir(prog.path()).entryInfoList({".tolvanar-tmp-*"}, QDir::Dirs | QDir::Hidden))
            if (QFileInfo::exists(fi.filePath() + "/journal"))
                return true;
        return false;
    };
    const auto open = [&] {
        host.openAnswers.push_back(prog.file("Projects/hostile.tvp"));
        projects.a_LoadSWFExecute();
    };
    // The open is killed in the child while the project's journal-like file stands unpacked.
    ASSERT_TRUE(KillMidway(open, unpackedJournal));
    open();
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/hostile.tvp"));
    EXPECT_EQ(prog.read("Projects/keep.tvp"), "the user's other project");
    // The next open treats the unpacked file as leftover data and removes it, without running its
    // line against keep.tvp.
    EXPECT_FALSE(unpackedJournal());
}

TEST_F(Projects, AnUndoThatCannotFinishIsSaidOnceAndALaterInstallStays)
{
    SaveProjectBesideTheSettings();
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}, {"tvmflt002", "v2"}});
    const QString v3 = package("v3.tvm", {{"tvmflt001", "v3"}});
    // The second template's files in the order they are copied.
    const QStringList second{"Menus/tvmflt002.swf",           "Menus/Thumbnail/tvmflt002.jpg",
                             "Menus/Thumbnail_Narrow/tvmflt002.jpg", "Template/tvmflt002.xml",
                             "Template/Thumbnail/tvmflt002.jpg", "BGround/tvmflt002.jpg",
                             "BGround/Thumbnail/tvmflt002.jpg"};
    // The full path of the second template's i-th file, in the order given above.
    const auto secondFile = [&](int i) { return prog.file("Templates/Horizontal/" + second[i]); };
    install(v1);
    // Killed once the second template's first file was new.
    ASSERT_TRUE(KillMidway(
        [&] {
            // Clearing the second template's files before each install lets the probe catch the
            // moment its first file has just been made new.
            for (int i = 0; i < second.size(); ++i)
                QFile::remove(secondFile(i));
            install(v2);
        },
        [&] { return QFileInfo::exists(secondFile(0)) && !QFileInfo::exists(secondFile(6)); }));
    // The user makes that name a folder of their own, which no undo may remove.
    ASSERT_TRUE(QFile::remove(secondFile(0)));
    // WriteFileBytes puts a file of the user's under that path, so the first file's name is now a
    // folder.
    WriteFileBytes(secondFile(0) + "/mine.txt", "the user's");

    host.openAnswers.push_back(prog.file("Projects/p.tvp"));
    projects.a_LoadSWFExecute();
    // The open cannot remove the user's folder. It says so exactly once and names that path.
    ASSERT_EQ(box.texts().filter("could not be wholly undone").size(), 1) << box.texts().join("\n").toStdString();
    EXPECT_TRUE(box.texts().filter("could not be wholly undone")[0].contains(secondFile(0)));
    // A later install of v3 must go through and be kept by the next open, not undone.
    install(v3);
    host.openAnswers.push_back(prog.file("Projects/p.tvp"));
    projects.a_LoadSWFExecute();
    EXPECT_TRUE(prog.read("Templates/Horizontal/Menus/tvmflt001.swf").startsWith("v3 menu.swf"));
    EXPECT_EQ(ReadFileBytes(secondFile(0) + "/mine.txt"), "the user's");
    // Only one message containing "undone" appears across both opens and the install.
    EXPECT_EQ(box.texts().filter("undone").size(), 1);
}

TEST_F(Projects, AnUndoStillToBeDoneIsNeverSkippedNorOvertakenWhateverLocksAnotherUserHolds)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    SaveProjectBesideTheSettings();
    // 0755 lets the other user open the program folder and its files, so that it can lock them.
    ASSERT_EQ(chmod(QFile::encodeName(prog.path()).constData(), 0755), 0);
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}});
    const QString v3 = package("v3.tvm", {{"tvmflt001", "v3"}});
    install(v1);
    // The other user holds a lock on the program folder and on each of the user's files they can open.
    std::optional<OtherUser> holder(std::in_place, [&] {
        bool held = true;
        QDirIterator it(prog.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList paths{prog.path()};
        while (it.hasNext())
            paths << it.next();
        for (const QString &path : paths)
            if (const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK); fd >= 0)
                held = flock(fd, LOCK_SH) == 0 && held;
        return held;
    });
    ASSERT_TRUE(holder->Ready());
    const QByteArray replaced = KillAnInstallHalfWay(v1, v2);
    ASSERT_FALSE(replaced.isEmpty());
    open();
    // The undo ran in spite of the locks, bringing back the version that the killed install
    // replaced.
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{replaced});
    // With the undo done, a new install is not held back.
    EXPECT_EQ(ExceptionText([&] { install(v3); }), QString());
    holder.reset();
    open();
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{"v3"});
}

TEST_F(Projects, AnUndoThatCannotBeDoneNowIsToldOnceAndHoldsInstallsBackUntilDone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root mounts the backup folder read-only";
    SaveProjectBesideTheSettings();
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}});
    install(v1);
    const QByteArray replaced = KillAnInstallHalfWay(v1, v2);
    ASSERT_FALSE(replaced.isEmpty());
    const QStringList backups = QDir(prog.path()).entryList({".tolvanar-backup-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(backups.size(), 1);
    // Its journal cannot be written now.
    const QByteArray folder = QFile::encodeName(prog.file(backups[0]));
    // Bind-mounting the folder onto itself lets it be remounted read-only on its own.
    ASSERT_EQ(mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr), 0) << strerror(errno);
    // Detaches the mount if the test stops early. It is dismissed below once the folder is
    // unmounted on purpose.
    auto unmount = qScopeGuard([&] { umount2(folder.constData(), MNT_DETACH); });
    ASSERT_EQ(mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0) << strerror(errno);
    open();
    open();
    // Two opens, but the pending undo is reported once.
    EXPECT_EQ(box.texts().filter("is still to be undone from").size(), 1) << box.texts().join("\n").toStdString();
    EXPECT_TRUE(ExceptionText([&] { install(v2); }).contains("is still to be undone"));
    // The template stays mixed while the undo cannot be written.
    EXPECT_EQ(Versions("tvmflt001").size(), 2);
    unmount.dismiss();
    // Unmounting normally, not detached, so that the folder can be written again before the next
    // open.
    ASSERT_EQ(umount2(folder.constData(), 0), 0);
    open();
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{replaced});
    // Once the undo is done, the backup folder is removed.
    EXPECT_FALSE(prog.exists(backups[0]));
}

TEST_F(Projects, AnInstallWhileAnotherProgramInstallsIsRefusedAndAnOpenLeavesThatOneAlone)
{
    SaveProjectBesideTheSettings();
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}});
    const QString v3 = package("v3.tvm", {{"tvmflt001", "v3"}});
    install(v1);
    // The other program stands half-way through its install while this one installs and opens.
    QString refused;
    QSet<QByteArray> afterOpen;
    ASSERT_TRUE(KillMidway([&] { install(v2), install(v1); },
                           [&] {
                               // The probe waits until the other program is half-way, then
                               // installs and opens while that program still runs.
                               if (Versions("tvmflt001").size() != 2)
                                   return false;
                               refused = ExceptionText([&] { install(v3); });
                               open();
                               afterOpen = Versions("tvmflt001");
                               return true;
                           }));
    EXPECT_TRUE(refused.startsWith("Another install or update is running")) << refused.toStdString();
    // The open must leave the running install's half-made template as it is.
    EXPECT_EQ(afterOpen.size(), 2);
    // Once it is gone, what it left is undone.
    open();
    // One version remains, and it is not v3, which was refused.
    EXPECT_EQ(Versions("tvmflt001").size(), 1);
    EXPECT_FALSE(Versions("tvmflt001").contains("v3"));
}

TEST_F(Projects, TemplatesOnAFileSystemOfTheirOwnComeBackWholeAfterAKillOrAFullDisk)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root mounts a file system for the templates";
    SaveProjectBesideTheSettings();
    const QByteArray templates = QFile::encodeName(prog.file("Templates"));
    // A tmpfs of 32 MiB mounted over Templates hides what was there, so the shipped templates are
    // copied in again.
    ASSERT_EQ(mount("tmpfs", templates.constData(), "tmpfs", 0, "size=32m"), 0) << strerror(errno);
    const auto unmount = qScopeGuard([&] { umount2(templates.constData(), MNT_DETACH); });
    CopyTree(ShippedDataDir() + "Templates", prog.file("Templates"));
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    // Larger, so that an install of it over the first can fill the disk.
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}}, 3 << 19);
    // True while the template's files begin with two different versions.
    const auto mixed = [&] { return Versions("tvmflt001").size() == 2; };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        install(v1);
        ASSERT_TRUE(KillMidway([&] { install(v2), install(v1); }, mixed));
        open();
        EXPECT_EQ(Versions("tvmflt001").size(), 1);
    }
    // Each undo was whole, so no box said half-way.
    EXPECT_EQ(box.texts().filter("half-way"), QStringList());

    // Room for the first new file and half the second: the second copy fails and the first goes back.
    install(v1);
    struct statvfs fs {};
    ASSERT_EQ(statvfs(templates.constData(), &fs), 0);
    // Free bytes minus 2 MiB and 64 KiB. For example, 20 MiB free gives a filler of about 17.9
    // MiB, leaving room for the first 1.5 MiB file and part of the second.
    const qint64 fill = qint64(fs.f_bavail) * qint64(fs.f_frsize) - (qint64(2) << 20) - (qint64(64) << 10);
    ASSERT_GT(fill, 0);
    const int filler = ::open((templates + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
    // posix_fallocate reserves the blocks, so that the room is really taken.
    ASSERT_EQ(posix_fallocate(filler, 0, fill), 0);
    close(filler);
    EXPECT_TRUE(ExceptionText([&] { install(v2); }).endsWith(qt_error_string(ENOSPC) + "."));
    // The failed copy undid the first new file, so every file reads v1 again.
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{"v1"});
}

TEST_F(Projects, AJournalOfTheLargestSizeIsUndoneAtOnce)
{
    SaveProjectBesideTheSettings();
    QElapsedTimer timer;
    timer.start();
    open();
    // The time an open takes with no journal, subtracted below.
    const qint64 alone = timer.elapsed();
    // New files that a killed install would have made, as many as a journal of the largest size holds.
    const QString backups = ".tolvanar-backup-" + QString::number(EndedProcessId()) + "-1-x";
    QByteArray journal;
    QStringList made;
    for (int step = 0;; ++step) {
        made << "Templates/Horizontal/Menus/made" + QString::number(step) + ".swf";
        // Each line reads "<step> new <path>", with "/" written as "%2F".
        const QByteArray line = QByteArray::number(step) + " new " + made.last().toUtf8().replace("/", "%2F") + "\n";
        // 4 << 20 is 4 MiB. The loop stops before a line that would pass it.
        if (journal.size() + line.size() > 4 << 20)
            break;
        journal += line;
    }
    // The last name was added before the size check failed, so it has no line and is dropped.
    made.removeLast();
    prog.write(backups + "/journal", journal);
    // The least an undo does: look at each file once.
    timer.restart();
    // Every named file is absent, and the time taken to check them all is the floor for an undo.
    for (const QString &file : made)
        ASSERT_FALSE(QFileInfo::exists(prog.file(file)));
    const qint64 looked = timer.elapsed();
    timer.restart();
    open();
    const qint64 undone = timer.elapsed() - alone;
    // The undo may take at most ten times that floor plus 200 ms. For example, 40 ms of looking
    // allows 600 ms.
    EXPECT_LT(undone, 10 * looked + 200) << looked;
    EXPECT_FALSE(prog.exists(backups));
    EXPECT_TRUE(box.texts().isEmpty()) << box.texts().join("\n").left(1000).toStdString();
}

TEST_F(Projects, AnInstallKilledAnywhereIsUndoneByTheNextOpen)
{
    SaveProjectBesideTheSettings();

    // Two versions of one template, told apart by every file; the large ones, stored as they are,
    // make each copy take a while.
    const QString targets[] = {"Horizontal/BGround/tvmkill001.jpg",         "Horizontal/BGround/Thumbnail/tvmkill001.jpg",
                               "Horizontal/Menus/tvmkill001.swf",           "Horizontal/Menus/Thumbnail/tvmkill001.jpg",
                               "Horizontal/Menus/Thumbnail_Narrow/tvmkill001.jpg", "Horizontal/Template/tvmkill001.xml",
                               "Horizontal/Template/Thumbnail/tvmkill001.jpg"};
    // Five small members end in " v1" or " v2". The menu and background are filled with the
    // version byte, at 4 MiB for v1 and 6 MiB for v2, and stored uncompressed.
    const auto version = [&](char v) {
        QList<RawMember> members{{"tvmkill001/", ""}};
        for (const char *file : {"menu.jpg", "menu_narrow.jpg", "template.xml", "template.jpg", "background_thumb.jpg"})
            members << RawMember{QByteArray("tvmkill001/") + file, QByteArray(file) + " v" + v};
        for (const char *file : {"menu.swf", "background.jpg"})
            members << RawMember{QByteArray("tvmkill001/") + file, QByteArray(v == '1' ? 4 << 20 : 6 << 20, v),
                                 S_IFREG | 0644, false, ZIP_CM_STORE};
        const QString file = prog.file(QStringLiteral("v%1.tvm").arg(v));
        MakeZipArchive(file, members);
        return file;
    };
    const QString v1 = version('1'), v2 = version('2');
    // Shadows the fixture's install, with a new TPackages for each call.
    const auto install = [&](const QString &file) {
        TPackages packages(design, packageHost);
        packages.InstallPackage(file);
    };
    // How many of the seven files are the new version's (a large file by its size alone).
    const auto newFiles = [&] {
        int count = 0;
        for (const QString &t : targets) {
            const QFileInfo fi(prog.file("Templates/" + t));
            // The movie and the large background are judged by size alone, since v2's are 6 << 20
            // bytes. The others are judged by their ending.
            count += t.endsWith(".swf") || t.startsWith("Horizontal/BGround/tvm")
                         ? fi.size() == 6 << 20
                         : ReadFileBytes(fi.filePath()).endsWith("v2");
        }
        return count;
    };
    // Every .tolvanar-tmp-* entry anywhere under the program folder, hidden and system entries
    // included.
    const auto temporaries = [&] {
        QStringList found;
        QDirIterator it(prog.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString path = it.next(); QFileInfo(path).fileName().startsWith(".tolvanar-tmp-"))
                found << path;
        return found;
    };

    // Killed before any file was replaced, with one copied, with several, and with all but one.
    for (int moment : {0, 1, 3, 6}) {
        SCOPED_TRACE(moment);
        install(v1);
        ASSERT_EQ(newFiles(), 0);
        // Back and forth, so that every round of the child passes every moment.
        ASSERT_TRUE(KillMidway([&] { install(v2), install(v1); },
                               [&] { return newFiles() == moment && (moment > 0 || !temporaries().isEmpty()); }));
        host.openAnswers.push_back(prog.file("Projects/p.tvp"));
        projects.a_LoadSWFExecute();
        ASSERT_TRUE(host.openAnswers.empty());
        const int now = newFiles();
        // The open has made the template whole again, either all old files or all new.
        EXPECT_TRUE(now == 0 || now == 7) << now;
        EXPECT_EQ(temporaries(), QStringList());
    }
}

// A file system whose flock needs a writable descriptor (NFS), one that has no locks at all, and one
// that renames and removes no folder holding open files (SMB).
class ProjectsOnAFileSystemLike : public Projects, public ::testing::WithParamInterface<const char *> {
protected:
    // Every entry named like a temporary, a backup or a set-aside copy in that folder.
    QStringList Leftovers(const QString &folder) const
    {
        return QDir(folder).entryList({".tolvanar-*", "interrupted-copy-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }
};

TEST_P(ProjectsOnAFileSystemLike, SavesLeaveNothingAndWhatAKilledSaveOrInstallLeftGoesNextTime)
{
    if (!InChildLike(GetParam()))
        return;
    {
        // The second lock on the same folder must see the first as running. Both are released at
        // the end of this block.
        SingleInstanceLock first(prog.path()), second(prog.path());
        EXPECT_EQ(first.Acquire(), InstanceLock::Acquired) << first.ErrorText().toStdString();
        EXPECT_EQ(second.Acquire(), InstanceLock::AlreadyRunning);
    }
    SaveProjectBesideTheSettings();
    EXPECT_EQ(Leftovers(prog.file("Projects")), QStringList());
    // Large enough that a save is caught with its temporaries standing.
    prog.write("MenuPreview/flashmenu/bg.jpg", QByteArray(16 << 20, 'b'));
    // The Save is killed once at least two leftovers stand in Projects. The next Save must clear
    // them.
    ASSERT_TRUE(KillMidway([&] { projects.a_SaveExecute(); }, [&] { return Leftovers(prog.file("Projects")).size() >= 2; }));
    ASSERT_TRUE(projects.a_SaveExecute());
    EXPECT_EQ(Leftovers(prog.file("Projects")), QStringList());

    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}});
    install(v1);
    const QByteArray replaced = KillAnInstallHalfWay(v1, v2);
    ASSERT_FALSE(replaced.isEmpty());
    open();
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{replaced});
    EXPECT_EQ(Leftovers(prog.path()), QStringList());
    // The leftovers went without any box saying half-way or set aside.
    EXPECT_EQ(box.texts().filter("half-way") + box.texts().filter("set aside"), QStringList());
}

// One run for each file-system kind named in the comment above the class.
INSTANTIATE_TEST_SUITE_P(Locks, ProjectsOnAFileSystemLike, ::testing::Values("nfs", "none", "smb"));

TEST_F(Projects, OnAShareThatShowsEveryFileAsAnotherUsersTheProgramKnowsWhatItLeftAndLeavesNothing)
{
    MountedDrive share(Drive::Sshfs);
    SaveProjectBesideTheSettings();
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    const QString v2 = package("v2.tvm", {{"tvmflt001", "v2"}});
    // The program folder moves onto the share, every file of which shows as nobody's.
    if (share.Missing().isEmpty())
        CopyTree(prog.path(), share.path());
    const QString shown = share.Missing().isEmpty() ? share.MountAgain("uid=65534,cache=no") : QString();
    if (shown.isEmpty())
        GTEST_SKIP() << qPrintable(share.Missing());
    const QByteArray folder = QFile::encodeName(prog.path());
    // The share's view, remounted with the uid given in the mount options, is bind-mounted over
    // the program folder.
    ASSERT_EQ(mount(QFile::encodeName(shown).constData(), folder.constData(), nullptr, MS_BIND, nullptr), 0) << strerror(errno);
    const auto unmount = qScopeGuard([&] { umount2(folder.constData(), MNT_DETACH); });
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(prog.file("tolvanar.ini")).constData(), &st), 0);
    // Confirms that files now show as owned by the uid from the mount options.
    ASSERT_EQ(st.st_uid, 65534u);
    const auto leftovers = [&](const QString &in) {
        // .fuse_hidden entries are counted as well, alongside the program's own leftovers.
        return QDir(in).entryList({".tolvanar-*", ".fuse_hidden*", "interrupted-copy-*"},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
    };

    install(v1);
    EXPECT_EQ(leftovers(prog.path()), QStringList());
    const QByteArray replaced = KillAnInstallHalfWay(v1, v2);
    ASSERT_FALSE(replaced.isEmpty());
    open();
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{replaced});
    install(v2);
    EXPECT_EQ(Versions("tvmflt001"), QSet<QByteArray>{"v2"});
    EXPECT_EQ(leftovers(prog.path()), QStringList());

    // 8 << 20 is 8 MiB, large enough that the save is caught with its temporaries standing.
    prog.write("MenuPreview/flashmenu/bg.jpg", QByteArray(8 << 20, 'b'));
    ASSERT_TRUE(KillMidway([&] { projects.a_SaveExecute(); }, [&] { return leftovers(prog.file("Projects")).size() >= 2; }));
    ASSERT_TRUE(projects.a_SaveExecute());
    EXPECT_EQ(leftovers(prog.file("Projects")), QStringList());
    EXPECT_EQ(box.texts().filter("half-way") + box.texts().filter("set aside"), QStringList());
}

TEST_F(Projects, WhatAProgramOnAnotherMachineHoldsIsLeftAloneAndItsInstallHoldsInstallsBack)
{
    SaveProjectBesideTheSettings();
    const QString v1 = package("v1.tvm", {{"tvmflt001", "v1"}});
    install(v1);
    // A writer on another machine, whose lock this machine's flock does not reach.
    const QByteArray record = "tolvanar-lock machine=elsewhere boot=b pid=1 start=1 uid=" + QByteArray::number(geteuid())
                              + " host=desk-2\n";
    const QString writer = ".tolvanar-tmp-1-1-abcdefgh";
    prog.write("Projects/" + writer, record);
    // The other writer's temporary, beside its lock record.
    prog.write("Projects/" + writer + "-ijklmnop", "its temporary");
    const QString backups = ".tolvanar-backup-1-1-abcdefgh-qrstuvwx";
    prog.write(backups + "/lock", record);
    // A journal of the other machine's install, which would restore the menu.
    prog.write(backups + "/journal", "0 old Templates%2FHorizontal%2FMenus%2Ftvmflt001.swf 1\n");
    ASSERT_TRUE(projects.a_SaveExecute());
    open();
    EXPECT_EQ(prog.read("Projects/" + writer + "-ijklmnop"), "its temporary");
    // The journal is still in place, and the menu still reads v1, so nothing was undone.
    EXPECT_TRUE(prog.exists(backups + "/journal"));
    EXPECT_TRUE(prog.read("Templates/Horizontal/Menus/tvmflt001.swf").startsWith("v1"));
    EXPECT_TRUE(ExceptionText([&] { install(v1); }).startsWith("Another install or update is running"));
}

TEST_F(Projects, TheSaveQuestionBeforeDroppingAProject)
{
    // Not modified: nothing is asked.
    EXPECT_EQ(projects.AskSaveChanges(), 0);
    // AskSaveChanges returns 0 and shows nothing when the project is not modified.
    EXPECT_TRUE(box.shown().isEmpty());

    MakeNewProject();
    // Yes, then the Save As dialog cancelled: nothing was saved, so the caller stops.
    box.answer(mrYes);
    // A gallery call here would mean New went on after the save failed.
    host.selectMenuType = [](bool &) {
        ADD_FAILURE() << "New went on after a save that did not happen";
        return false;
    };
    projects.a_NewExecute();
    ASSERT_EQ(box.texts(), QStringList{"Project has not saved. Save now?"});
    // Yes, No and Cancel are offered, in that order.
    EXPECT_EQ(box.shown()[0].buttons, QList<int>({mrYes, mrNo, mrCancel}));
    EXPECT_FALSE(design.FNoProject);
    EXPECT_TRUE(design.IsModified());

    // Cancel keeps the window open.
    box.answer(mrCancel);
    // Cancel keeps the window, and the flag, as they were.
    EXPECT_FALSE(projects.FormCloseQuery());
    EXPECT_TRUE(design.IsModified());

    // No drops the changes and clears the flag.
    box.answer(mrNo);
    EXPECT_TRUE(projects.FormCloseQuery());
    EXPECT_FALSE(design.IsModified());

    // Yes with a name: saved, then the caller goes on.
    design.SetModified(true);
    box.answer(mrYes);
    host.saveAnswers.push_back(prog.file("Projects/q.tvp"));
    // With a file name answered, Yes saves and returns mrYes.
    EXPECT_EQ(projects.AskSaveChanges(), mrYes);
    EXPECT_TRUE(prog.exists("Projects/q.tvp"));
}

TEST_F(Projects, ArchivesThatCannotBeOpenedLeaveTheOpenProjectAlone)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/keep.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QString before = DesignText();
    const QStringList files = FilesUnder(prog.file("MenuPreview"));
    const QByteArray xml = prog.read("MenuPreview/flashmenu.xml");

    prog.write("Projects/text.tvp", "no archive");
    // The archive holds only the page options, with no description.
    WriteZipArchive(prog.file("Projects/nodesc.tvp"), prog.file("MenuPreview"), {"HTMLOptions.xml"});
    {
        // A member that climbs out of the working folder.
        TempFolder src;
        src.write("flashmenu.xml", xml);
        src.write("evil.txt", "evil");
        WriteZipArchive(prog.file("Projects/evil.tvp"), src.path(), {"flashmenu.xml", "evil.txt"});
        QByteArray bytes = prog.read("Projects/evil.tvp");
        // "evil.txt" and "../x.txt" are both 8 bytes long, so the name is swapped in place and
        // every offset in the archive stays valid.
        bytes.replace("evil.txt", "../x.txt");
        prog.write("Projects/evil.tvp", bytes);
    }
    for (const char *name : {"text.tvp", "nodesc.tvp", "evil.tvp", "missing.tvp"}) {
        // OpenProject opens WizardProjectFile without a dialog.
        projects.WizardProjectFile = prog.file("Projects/") + name;
        const QString error = ExceptionText([&] { projects.OpenProject(); });
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(DesignText(), before) << name;
        EXPECT_EQ(FilesUnder(prog.file("MenuPreview")), files) << name;
        EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/keep.tvp")) << name;
        EXPECT_EQ(Caption(), "Tolvanar - keep.tvp") << name;
        // The climbing member was never written beside the program folder.
        EXPECT_FALSE(QFileInfo::exists(prog.file("x.txt")));
    }
    // Only the project that was saved is listed. None of the four refused files is added.
    EXPECT_EQ(ReadRecentList(prog.file("tolvanar.ini")), QStringList{prog.file("Projects/keep.tvp")});
}

TEST_F(Projects, AProjectWithEveryMemberDeflatedOpensWhateverItDoesNotTake)
{
    // A plain-colour full-screen picture deflates about a thousandfold, as any ZIP tool and earlier
    // versions of this program packed it.
    MakeNewProject();
    // 1920 × 1080 × 3 bytes is about 6.2 MB of one colour, written out as BMP.
    QImage plain(1920, 1080, QImage::Format_RGB888);
    plain.fill(QColor(0x20, 0x40, 0x80));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(plain.save(&buffer, "BMP"));
    design.Controls.BackgroundImage = "plain.bmp";
    prog.write("MenuPreview/flashmenu/plain.bmp", bmp);
    host.saveAnswers.push_back(prog.file("Projects/saved.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    TempFolder members;
    // Every member is unpacked so that it can be packed again with RawMember's default method.
    TZipReader(prog.file("Projects/saved.tvp")).ExtractAll(members.path());
    const QStringList names = ArchiveMembers(prog.file("Projects/saved.tvp"));
    ASSERT_TRUE(names.contains("flashmenu/plain.bmp"));
    QList<RawMember> deflated;
    for (const QString &name : names)
        deflated << RawMember{name.toUtf8(), members.read(name)};
    // A member the project does not name is not taken, so it is not judged either: here one packed
    // beyond what deflate can reach, which would be refused if it were taken.
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        deflated << RawMember{"notes/zeros.bin", QByteArray(8 << 20, '\0'), S_IFREG | 0644, false, ZIP_CM_BZIP2};
    MakeZipArchive(prog.file("Projects/any.tvp"), deflated);

    const QString saved = DesignText();
    host.selectMenuType = [](bool &) { return false; };
    projects.a_NewExecute();
    projects.WizardProjectFile = prog.file("Projects/any.tvp");
    EXPECT_EQ(ExceptionText([&] { projects.OpenProject(); }), QString());
    EXPECT_EQ(DesignText(), saved);
    EXPECT_EQ(prog.read("MenuPreview/flashmenu/plain.bmp"), bmp);
    // The member the project does not name is not unpacked.
    EXPECT_FALSE(prog.exists("MenuPreview/notes"));
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/any.tvp"));
}

TEST_F(Projects, AnOpenedProjectBringsNoPageScriptOrStyleOfItsOwn)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/plain.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    // The same project with pages, scripts and a style sheet of its own, and a file it does not name.
    const QStringList planted{"AC_RunActiveContent.js", "flashmenu.xml.js", "style.css", "index.htm",
                              "MainBody.htm", "flashmenu.htm", "flashmenu/extra.txt"};
    // Each extra page, script, style sheet and unnamed file holds "planted".
    for (const QString &name : planted)
        prog.write("MenuPreview/" + name, "planted");
    WriteZipArchive(prog.file("Projects/planted.tvp"), prog.file("MenuPreview"),
                    ArchiveMembers(prog.file("Projects/plain.tvp")) + planted);

    projects.WizardProjectFile = prog.file("Projects/plain.tvp");
    projects.OpenProject();
    // The preview is rebuilt after each open, so the comparison covers what the refresh writes
    // too.
    preview.RefreshPreview();
    const QStringList files = FilesUnder(prog.file("MenuPreview"));
    projects.WizardProjectFile = prog.file("Projects/planted.tvp");
    projects.OpenProject();
    preview.RefreshPreview();
    // The second open brought no extra file and overwrote none with planted content.
    EXPECT_EQ(FilesUnder(prog.file("MenuPreview")), files);
    for (const QString &name : files)
        EXPECT_NE(prog.read("MenuPreview/" + name), "planted") << name.toStdString();
}

TEST_F(Projects, BackFromTheGalleryRunsTheWizardAgain)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/w.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QString saved = DesignText();
    host.selectMenuType = [](bool &) { return false; };
    // A New with the gallery refused ends in the blank project. The check below relies on that.
    projects.a_NewExecute();
    ASSERT_TRUE(design.FNoProject);

    // At start the gallery offers Back; the wizard then opens a project.
    host.fromWizard = true;
    // Coming from the wizard, the gallery is offered Back. Refusing then runs the wizard again.
    host.selectMenuType = [](bool &back) {
        EXPECT_TRUE(back);
        return false;
    };
    // The single scripted wizard answer, with the project file it hands back.
    host.wizardAnswers = {1};
    host.wizardProject = prog.file("Projects/w.tvp");
    projects.a_NewExecute();
    EXPECT_EQ(projects.WizardProjectFile, prog.file("Projects/w.tvp"));
    EXPECT_FALSE(design.FNoProject);
    EXPECT_EQ(DesignText(), saved);
    // The project was not modified, so no save question was shown.
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(Projects, ADescriptionThatDoesNotReadEndsInTheBlankProject)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/good.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    TempFolder src;
    // A description with the root element only, which the design cannot use.
    src.write("flashmenu.xml", "<WebMenuOptions version=\"1.00\" type=\"h\"/>");
    WriteZipArchive(prog.file("Projects/odd.tvp"), src.path(), {"flashmenu.xml"});
    projects.WizardProjectFile = prog.file("Projects/odd.tvp");
    EXPECT_FALSE(ExceptionText([&] { projects.OpenProject(); }).isEmpty());
    // The working folder no longer holds the earlier project: no title, nothing listed.
    EXPECT_TRUE(design.FNoProject);
    // A failed read clears the name, since the working folder was already replaced.
    EXPECT_EQ(projects.ProjectFileName(), QString());
    EXPECT_EQ(Caption(), "Tolvanar");
    EXPECT_EQ(ReadRecentList(prog.file("tolvanar.ini")), QStringList{prog.file("Projects/good.tvp")});
}

TEST_F(Projects, StartupFileIsOpenedWithoutADialogAndConsumed)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/start.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    // With this set, opening stores the project's folder as the project path.
    host.useLastProjectPath = true;
    projects.StartupFileName = prog.file("Projects/start.tvp");
    projects.a_LoadSWFExecute();
    // The startup file is opened without asking for a file.
    EXPECT_TRUE(host.openSetups.isEmpty());
    EXPECT_EQ(projects.StartupFileName, QString());
    EXPECT_EQ(host.projectPath, prog.file("Projects/"));
    EXPECT_EQ(projects.ProjectFileName(), prog.file("Projects/start.tvp"));
}

TEST_F(Projects, ButtonStyleHandsOverAndTakesBackOnlyTheMenu)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/style.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QString before = DesignText();

    // Cancel: nothing comes back, the exchange folder keeps the hand-over.
    projects.a_OpenPreviewExecute();
    // The hand-over holds the page options, the description, the movie and the named media, but no
    // page.
    EXPECT_EQ(FilesUnder(prog.file("Templates/Preview")),
              QStringList({"AC_RunActiveContent.js", "HTMLOptions.xml", "buttons07.swf", "flashmenu.xml",
                           "flashmenu/Home.jpg", "flashmenu/bg.jpg", "flashmenu/home.jpg", "flashmenu/logo.jpg"}));
    EXPECT_TRUE(host.lastStyleXml.contains("<menufile src=\"buttons07.swf\""));
    EXPECT_EQ(DesignText(), before);
    EXPECT_FALSE(design.IsModified());

    // OK: the gallery's description and movie come back, the folder part of the name dropped.
    host.buttonsStyle = [this](const QString &xml) {
        // The movie name is given with folder parts and backslashes. Only buttons09.swf must reach
        // the design.
        QString changed = xml;
        changed.replace("<menufile src=\"buttons07.swf\" id=\"buttons07\"",
                        "<menufile src=\"Templates\\Vertical\\Menus\\buttons09.swf\" id=\"buttons09\"");
        SaveMenuXmlFile(prog.file("Templates/Preview/"), changed, QString());
        prog.write("Templates/Preview/buttons09.swf", "movie 09");
        // A changed logo, which must not replace the project's own.
        prog.write("Templates/Preview/flashmenu/logo.jpg", "a logo the style must not bring back");
        return true;
    };
    projects.a_OpenPreviewExecute();
    EXPECT_EQ(design.CurrentMenuFileName, "buttons09.swf");
    EXPECT_EQ(prog.read("MenuPreview/buttons09.swf"), "movie 09");
    EXPECT_EQ(prog.read("MenuPreview/flashmenu/logo.jpg"), "logo");
    EXPECT_EQ(FilesUnder(prog.file("Templates/Preview")), QStringList());
    // The new movie makes the project modified, so the caption gets its star.
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(Caption(), "Tolvanar - style.tvp*");
}

TEST(RecentProjects, ListHelpers)
{
    EXPECT_TRUE(ListContains("a", {"b", "a"}));
    // The lookup is case-sensitive.
    EXPECT_FALSE(ListContains("A", {"b", "a"}));
    // Later duplicates are dropped and the first order is kept. "A" differs from "a", so it stays.
    EXPECT_EQ(DedupeList({"a", "b", "a", "A", "b"}), QStringList({"a", "b", "A"}));

    TempFolder dir;
    IniFile ini(dir.file("x.ini"));
    EXPECT_TRUE(WriteIniList({"one", "two", "three"}, ini, "list", 2, "k"));
    EXPECT_TRUE(WriteIniList({"one"}, ini, "list", 2, "k"));
    // After both calls the list section holds k2=two and k3=three. The one-item second call left
    // them.
    EXPECT_EQ(QString::fromUtf8(dir.read("x.ini")), "[list]\nk2=two\nk3=three\n");
}

TEST(RecentProjects, NewestFirstEachOnceNineWrittenEightRead)
{
    TempFolder dir;
    const QString ini = dir.file("tolvanar.ini");
    dir.write("tolvanar.ini", "[recent]\nproject1=/p/old.tvp\n[options]\nlanguage=English\n");
    // Each add puts its entry first, so /p/8.tvp ends up first.
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(AddRecentProject(ini, QString("/p/%1.tvp").arg(i)));
    // Nine entries are written; the ninth key is never read back.
    EXPECT_EQ(QString::fromUtf8(dir.read("tolvanar.ini")),
              "[options]\nlanguage=English\n[recent]\nproject1=/p/8.tvp\nproject2=/p/7.tvp\nproject3=/p/6.tvp\n"
              "project4=/p/5.tvp\nproject5=/p/4.tvp\nproject6=/p/3.tvp\nproject7=/p/2.tvp\nproject8=/p/1.tvp\n"
              "project9=/p/old.tvp\n");
    // Only eight are read back, so /p/old.tvp, in ninth place, drops out of the list.
    EXPECT_EQ(ReadRecentList(ini).size(), 8);
    EXPECT_FALSE(ReadRecentList(ini).contains("/p/old.tvp"));

    // An entry at position 3 moves to position 1 and stands nowhere else.
    ASSERT_TRUE(AddRecentProject(ini, "/p/6.tvp"));
    // /p/6.tvp moves from third place to first, and the entries ahead of it each move down one.
    EXPECT_EQ(ReadRecentList(ini), QStringList({"/p/6.tvp", "/p/8.tvp", "/p/7.tvp", "/p/5.tvp", "/p/4.tvp",
                                                "/p/3.tvp", "/p/2.tvp", "/p/1.tvp"}));

    // Gaps and empty values are skipped, not the end of the list.
    dir.write("tolvanar.ini", "[Recent]\nproject2=/b.tvp\nproject1=\nproject5=/e.tvp\n");
    // The section is found as "[Recent]" too. project1 is empty and is skipped; project3 and
    // project4 are missing.
    EXPECT_EQ(ReadRecentList(ini), QStringList({"/b.tvp", "/e.tvp"}));
}

TEST(RecentProjects, AWriteThatFailsPartWayLeavesTheOldListWhole)
{
    TempFolder dir;
    const QString ini = dir.file("tolvanar.ini");
    QStringList old;
    QByteArray text = "[recent]\n";
    for (int i = 1; i <= 8; ++i) {
        old << QString("/p/%1.tvp").arg(i);
        text += QString("project%1=/p/%1.tvp\n").arg(i).toUtf8();
    }
    text += "[options]\nlanguage=English\n";
    dir.write("tolvanar.ini", text);

    // Stands for a crash part-way: no file may grow beyond the old settings file, so the longer
    // list cannot reach the disk; what does must not be a part of it.
    {
        // The limit is the old file's own size, so a longer list cannot be written.
        FileSizeLimit limit(text.size());
        EXPECT_FALSE(AddRecentProject(ini, "/p/" + QString(100, 'n') + ".tvp"));
    }
    EXPECT_EQ(ReadRecentList(ini), old);
    // The settings file is left byte for byte.
    EXPECT_EQ(dir.read("tolvanar.ini"), text);
}

TEST_F(Projects, RecentEntriesThatCannotBeOpened)
{
    prog.write("Projects/upper.TVP", "x");
    ASSERT_TRUE(AddRecentProject(prog.file("tolvanar.ini"), prog.file("Projects/upper.TVP")));
    // The newest entry comes first, so entry 0 is gone.tvp and entry 1 is upper.TVP.
    ASSERT_TRUE(AddRecentProject(prog.file("tolvanar.ini"), prog.file("Projects/gone.tvp")));
    projects.Load_Recent();
    ASSERT_EQ(host.recent.size(), 2);

    // Entry 0 does not exist, entry 1 is refused for its name, and entry 7 lies past the list and
    // says nothing.
    projects.RecentList_Click(0);
    projects.RecentList_Click(1);
    projects.RecentList_Click(7);
    EXPECT_EQ(box.texts(), QStringList({"The project file you have choosen does not exist",
                                        "The selected file is not a Tolvanar project file"}));
    // Entries that cannot be opened stay in the list.
    EXPECT_EQ(ReadRecentList(prog.file("tolvanar.ini")).size(), 2);
    EXPECT_TRUE(design.FNoProject);
}

TEST_F(Projects, ARecentEntryOpensAfterTheSaveQuestion)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/first.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    const QString first = DesignText();
    design.AddMainMenuEntry(QString(), "Unsaved", false, "main", "u.htm");
    design.SetModified(true);
    projects.Load_Recent();

    box.answer(mrCancel);
    // Cancel stops the open and keeps the edits.
    projects.RecentList_Click(0);
    EXPECT_NE(DesignText(), first);
    EXPECT_TRUE(design.IsModified());

    box.answer(mrNo);
    // No drops the edits and opens first.tvp, the list's only entry.
    projects.RecentList_Click(0);
    EXPECT_EQ(DesignText(), first);
    EXPECT_EQ(projects.WizardProjectFile, prog.file("Projects/first.tvp"));
    EXPECT_EQ(box.texts(), QStringList({"Project has not saved. Save now?", "Project has not saved. Save now?"}));
}

TEST_F(Projects, NoToTheQuestionKeepsTheChangesWhenNothingIsOpenedInstead)
{
    MakeNewProject();
    host.saveAnswers.push_back(prog.file("Projects/mine.tvp"));
    ASSERT_TRUE(projects.a_SaveAsExecute());
    design.AddMainMenuEntry(QString(), "Unsaved", false, "main", "u.htm");
    design.SetModified(true);
    const QString edited = DesignText();
    prog.write("Projects/broken.tvp", "no archive");
    ASSERT_TRUE(AddRecentProject(prog.file("tolvanar.ini"), prog.file("Projects/broken.tvp")));
    projects.Load_Recent();

    // No, then the open dialog cancelled: the edits stand and closing must still ask.
    box.answer(mrNo);
    // The open dialog gets no answer, so it is cancelled.
    projects.a_LoadSWFExecute();
    EXPECT_EQ(DesignText(), edited);
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(Caption(), "Tolvanar - mine.tvp*");

    // No, then a file that is refused before anything was replaced: the same.
    box.answer(mrNo);
    // The file is not an archive, so the open throws before anything is replaced.
    host.openAnswers.push_back(prog.file("Projects/broken.tvp"));
    EXPECT_FALSE(ExceptionText([&] { projects.a_LoadSWFExecute(); }).isEmpty());
    EXPECT_TRUE(design.IsModified());
    box.answer(mrNo);
    // broken.tvp was added last, so it is entry 0. It is refused the same way.
    EXPECT_FALSE(ExceptionText([&] { projects.RecentList_Click(0); }).isEmpty());
    EXPECT_EQ(DesignText(), edited);
    EXPECT_TRUE(design.IsModified());

    // No, then another project really opened: the dropped changes are gone, nothing to save.
    box.answer(mrNo);
    host.openAnswers.push_back(prog.file("Projects/mine.tvp"));
    // A project that really opens replaces the edits and clears the modified flag.
    projects.a_LoadSWFExecute();
    EXPECT_NE(DesignText(), edited);
    EXPECT_FALSE(design.IsModified());
    EXPECT_EQ(Caption(), "Tolvanar - mine.tvp");
}
