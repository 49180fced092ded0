// Publish, save, install and open on the drives users keep their work on, each a real file system mounted
// for the test: an exFAT stick (folds case, refuses some characters), an NTFS stick as a desktop
// mounts it (refuses what Windows cannot read) and an sshfs home (keeps every name).
#include "Drives.h"
#include "Errors.h"
#include "PublishFixture.h"
#include "QtPrinting.h"
#include "ZipArchive.h"
#include "uPackages.h"
#include "uProjects.h"

#include <QDirIterator>
#include <QMap>

namespace {

struct TDriveCase {
    Drive drive;
    QStringList folded;  // the names the drive takes for one
    QStringList refused; // the names it refuses
};

void PrintTo(const TDriveCase &c, std::ostream *os)
{
    *os << DriveName(c.drive).toStdString();
}

// Every file below folder with its bytes.
QMap<QString, QByteArray> FilesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadFileBytes(path));
    }
    return files;
}

class PackageHost : public IPackageHost {
public:
    QString ChooseOpenFile(const TFileDialogSetup &) override { return QString(); }
};

class SaveHost : public IProjectHost {
public:
    QString saveAnswer;
    QString ChooseOpenFile(const TFileDialogSetup &) override { return QString(); }
    QString ChooseSaveFile(const TFileDialogSetup &) override { return saveAnswer; }
    bool ShowSelectMenuType(const QString &, bool &) override { return false; }
    bool ShowMenuButtonsStyle(const QString &, const QString &) override { return false; }
};

// The media of the open project, by the fields that name them: two that differ only in case, and
// four with characters or an ending that some drive refuses.
const QStringList OddMedia{"flashmenu/Photo.JPG", "flashmenu/photo.jpg", "flashmenu/q?.jpg",
                           "flashmenu/x\"y.jpg", "flashmenu/end.", "flashmenu/a:b.jpg"};

class OnDrive : public Publish, public ::testing::WithParamInterface<TDriveCase> {
protected:
    MountedDrive drive{GetParam().drive};
    SaveHost saveHost;

    void SetUp() override
    {
        Publish::SetUp();
        if (!drive.Missing().isEmpty())
            GTEST_SKIP() << drive.Missing().toStdString();
    }

    void NameOddMedia()
    {
        design.Controls.BackgroundImage = "Photo.JPG";
        design.Controls.LogoImage = "photo.jpg";
        for (int i = 0; i < 4; ++i)
            design.FIconInfo.Items[i].Img = QString(OddMedia[2 + i]).replace('/', '\\');
        for (const QString &name : OddMedia)
            prog.write("MenuPreview/" + name, "bytes of " + name.toUtf8());
    }

    // What the drive says of the odd media, or "" where it keeps them all.
    QString Refusal(const QString &folder) const
    {
        if (GetParam().folded.isEmpty() && GetParam().refused.isEmpty())
            return QString();
        QStringList lines{LangMsg(134), folder};
        if (!GetParam().folded.isEmpty())
            lines << LangMsg(135) + " " + GetParam().folded.join(", ");
        if (!GetParam().refused.isEmpty())
            lines << LangMsg(136) + " " + GetParam().refused.join(", ");
        return lines.join("\r\n");
    }
};

} // namespace

TEST_P(OnDrive, APublishOfNamesTheDriveCannotStoreWritesNothingAndSaysWhich)
{
    const QString site = drive.file("site");
    publish("3=-1", site);
    const QMap<QString, QByteArray> earlier = FilesOf(site);
    ASSERT_TRUE(earlier.contains("flashmenu/bg.jpg"));

    NameOddMedia();
    box.answer(mrOK);
    const QString error = ExceptionText([&] { publish("3=-1", site); });
    EXPECT_EQ(error, Refusal(site + "/"));
    if (error.isEmpty()) {
        // Every file kept apart under its own name.
        for (const QString &name : OddMedia)
            EXPECT_EQ(ReadFileBytes(site + "/" + name), "bytes of " + name.toUtf8()) << name.toStdString();
    } else {
        // The earlier site stands whole, and nothing is said to be published.
        EXPECT_EQ(FilesOf(site), earlier);
        EXPECT_EQ(box.shown().size(), 1);
    }
}

TEST_P(OnDrive, WithTheProgramFolderThereASaveAnInstallAndAnOpenKeepEveryFileOrSayWhy)
{
    // Saved from a program folder on a local disk, opened into one on the drive.
    NameOddMedia();
    for (TIconLinkItem &item : design.FIconInfo.Items)
        item.Img.clear();
    TProjects local(design, preview, page, saveHost, prog.file("tolvanar.ini"));
    saveHost.saveAnswer = drive.file("q?.tvp");
    const QString refusedSave = ExceptionText([&] { local.a_SaveAsExecute(); });
    if (!GetParam().refused.isEmpty()) {
        EXPECT_EQ(refusedSave, LangMsg(134) + "\r\n" + drive.path().chopped(1) + "\r\n" + LangMsg(136) + " q?.tvp");
    }
    saveHost.saveAnswer = drive.file("both.tvp");
    ASSERT_TRUE(local.a_SaveAsExecute());

    const QString there = drive.file("program/");
    CopyTree(ShippedDataDir() + "Templates", there + "Templates");
    QDir().mkpath(there + "MenuPreview/flashmenu");
    TMenuDesign remoteDesign{there};
    TPreviewSet remotePreview{remoteDesign, page, window};

    // A package of two templates whose names differ only in case.
    QFile::copy(ShippedDataDir() + "tolvanar.ini", there + "tolvanar.ini");
    QList<RawMember> members;
    for (const QByteArray id : {"tvmflt001", "TVMFLT001"}) {
        members << RawMember{id + "/", ""};
        for (const char *file : {"menu.swf", "menu.jpg", "menu_narrow.jpg", "template.xml", "template.jpg",
                                 "background.jpg", "background_thumb.jpg"})
            members << RawMember{id + "/" + file, id + " " + file};
    }
    MakeZipArchive(prog.file("two.tvm"), members);
    PackageHost packageHost;
    const QString refusedInstall =
        ExceptionText([&] { TPackages(remoteDesign, packageHost).InstallPackage(prog.file("two.tvm")); });
    const QString menus = "Templates/Horizontal/Menus/";
    if (!GetParam().folded.isEmpty()) {
        EXPECT_TRUE(refusedInstall.startsWith(LangMsg(134) + "\r\n" + there + "\r\n" + LangMsg(135) + " " + menus
                                              + "tvmflt001.swf, " + menus + "TVMFLT001.swf\r\n"))
            << refusedInstall.toStdString();
        EXPECT_FALSE(QFileInfo::exists(there + menus + "tvmflt001.swf"));
    } else {
        EXPECT_EQ(refusedInstall, "");
        for (const char *id : {"tvmflt001", "TVMFLT001"})
            EXPECT_EQ(ReadFileBytes(there + menus + id + ".swf"), QByteArray(id) + " menu.swf");
    }

    TProjects remote(remoteDesign, remotePreview, page, saveHost, there + "tolvanar.ini");
    remote.WizardProjectFile = drive.file("both.tvp");
    const QString refusedOpen = ExceptionText([&] { remote.OpenProject(); });
    if (!GetParam().folded.isEmpty()) {
        EXPECT_EQ(refusedOpen, LangMsg(134) + "\r\n" + there + "MenuPreview/\r\n" + LangMsg(135) + " "
                                   + GetParam().folded.join(", "));
        EXPECT_EQ(remote.ProjectFileName(), "");
        EXPECT_TRUE(FilesOf(there + "MenuPreview").isEmpty());
        return;
    }
    ASSERT_EQ(refusedOpen, "");
    saveHost.saveAnswer = drive.file("again.tvp");
    ASSERT_TRUE(remote.a_SaveAsExecute());
    TempFolder unpacked;
    TZipReader(drive.file("again.tvp")).ExtractAll(unpacked.path());
    for (const QString &name : OddMedia.mid(0, 2))
        EXPECT_EQ(unpacked.read(name), "bytes of " + name.toUtf8()) << name.toStdString();
}

// A disc, or a stick with its lock switch on.
class OnReadOnlyMedia : public Publish {};

TEST_F(OnReadOnlyMedia, ASaveSaysSoBeforeAnyQuestionAndAPublishGivesTheSystemsReason)
{
    ReadOnlyMedia disc;
    SaveHost saveHost;
    TProjects projects(design, preview, page, saveHost, prog.file("tolvanar.ini"));
    saveHost.saveAnswer = disc.file("p.tvp");
    ASSERT_TRUE(projects.a_SaveAsExecute());
    if (const QString missing = disc.Freeze(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QByteArray saved = ReadFileBytes(disc.file("p.tvp"));

    EXPECT_EQ(ExceptionText([&] { projects.a_SaveExecute(); }), LangMsg(137) + "\r\n" + disc.path().chopped(1));
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_EQ(ReadFileBytes(disc.file("p.tvp")), saved);

    EXPECT_EQ(ExceptionText([&] { publish("3=-1", disc.file("site")); }),
              "Cannot create folder \"" + disc.file("site/") + "\". " + qt_error_string(EROFS));
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, OnDrive,
    ::testing::Values(
        TDriveCase{Drive::ExFat, {"flashmenu/Photo.JPG", "flashmenu/photo.jpg"},
                   {"flashmenu/q?.jpg", "flashmenu/x\"y.jpg", "flashmenu/a:b.jpg"}},
        TDriveCase{Drive::Ntfs, {}, {"flashmenu/q?.jpg", "flashmenu/x\"y.jpg", "flashmenu/end.", "flashmenu/a:b.jpg"}},
        TDriveCase{Drive::Sshfs, {}, {}}),
    [](const ::testing::TestParamInfo<TDriveCase> &info) { return DriveName(info.param.drive).toStdString(); });

// The kernel's own drives, each mounted in Debian's kernel under qemu by under-kernel.sh (ctest -R
// KernelDrive): FAT32 folds case, refuses the same characters as exFAT and drops a trailing dot; NFS
// keeps every name; SMB folds case and keeps the characters Windows refuses (the client maps them).
INSTANTIATE_TEST_SUITE_P(
    Kernel, OnDrive,
    ::testing::Values(TDriveCase{Drive::Fat32, {"flashmenu/Photo.JPG", "flashmenu/photo.jpg"},
                                 {"flashmenu/q?.jpg", "flashmenu/x\"y.jpg", "flashmenu/end.", "flashmenu/a:b.jpg"}},
                      TDriveCase{Drive::Nfs, {}, {}},
                      TDriveCase{Drive::Smb, {"flashmenu/Photo.JPG", "flashmenu/photo.jpg"}, {}}),
    [](const ::testing::TestParamInfo<TDriveCase> &info) { return DriveName(info.param.drive).toStdString(); });
