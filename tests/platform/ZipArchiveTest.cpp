// ZIP archives: what the writer stores, what the reader gives back, and what it refuses.
#include "Errors.h"
#include "TeamMate.h"
#include "TestSupport.h"
#include "ZipArchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

// Qt strings in failure messages as text, not bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Lists every entry below folder as a path relative to it, so a test can compare whole trees as
// one list. A folder shows as "name/" beside its contents, and a link to a folder shows as a plain
// name because it is not descended into.
QStringList FilesUnder(const QString &folder)
{
    // This runs at every level of the recursion, before that folder is read.
    AwaitNfsLeftoversGone(folder);
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                                 QDir::Name)) {
        // isDir follows links, so the isSymLink check keeps a linked folder, such as one leading
        // outside a target, from being listed as if its contents were inside.
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString &sub : FilesUnder(fi.filePath()))
                out << fi.fileName() + "/" + sub;
            out << fi.fileName() + "/";
        } else {
            out << fi.fileName();
        }
    }
    // The sort is by character code, not by locale. "HTMLOptions.xml" comes before "flashmenu.xml"
    // because capitals sort first, and "flashmenu.xml" comes before "flashmenu/" because '.' sorts
    // before '/'.
    out.sort();
    return out;
}

// Both headers of the archive's first member claim 16 unpacked bytes.
void ForgeFirstMemberSize(QByteArray &bytes)
{
    // Offsets follow the ZIP layout. In a local header the unpacked size is the four little-endian
    // bytes at offset 22, so the archive must begin with the first member's local header.
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    const char small[4] = {16, 0, 0, 0};
    bytes.replace(22, 4, small, 4);
    // The first central directory record is taken as the first member's, and its unpacked size
    // sits at offset 24. Both copies then read 16, so a reader trusting either one is fooled
    // alike.
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    bytes.replace(central + 24, 4, small, 4);
}

// Returns the permission bits, setuid, setgid and sticky included, of whatever the path leads to
// after links. It returns 0 when stat fails, which no test expects as a real mode.
unsigned Mode(const QString &file)
{
    struct stat st;
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

} // namespace

// A stored name becomes a member name with slashes for backslashes and with "." and empty segments
// dropped. A name that is absolute, has a drive letter, climbs with "..", or is nothing after
// cleaning gives an empty string.
TEST(ZipArchive, MemberNamesOfStoredNames)
{
    EXPECT_EQ(ZipMemberName("flashmenu\\logo.jpg"), "flashmenu/logo.jpg");
    EXPECT_EQ(ZipMemberName("./flashmenu//./x.mp3"), "flashmenu/x.mp3");
    EXPECT_EQ(ZipMemberName("HTMLOptions.xml"), "HTMLOptions.xml");
    for (const char *bad : {"", "/etc/passwd", "\\x", "C:\\x", "c:x", "..\\x", "a/../b", "."})
        EXPECT_EQ(ZipMemberName(QString::fromLatin1(bad)), QString()) << bad;
}

TEST(ZipArchive, RoundTripKeepsOrderPathsAndBytes)
{
    // root holds a file beside base, so "../outside.txt" names something that exists and is
    // refused for where it points, not for being absent.
    TempFolder root, out;
    root.write("outside.txt", "beside the base folder");
    const QString basePath = root.file("base/");
    // Stands in for a TempFolder on the subfolder base/, giving only path and write; basePath ends
    // in a slash, so relative names are simply appended.
    struct {
        QString p;
        QString path() const { return p; }
        void write(const QString &r, const QByteArray &b) const { WriteFileBytes(p + r, b); }
    } base{basePath};
    base.write("HTMLOptions.xml", "<options/>");
    base.write("flashmenu.xml", "<menu/>");
    base.write("flashmenu/logo.jpg", QByteArray("\xFF\xD8\x00\x01", 4));
    base.write("flashmenu/big.bin", QByteArray(300000, 'a'));
    base.write("leftover.txt", "not named");
    const QString archive = out.file("p.tvp");

    // Of the eight names, missing.swf does not exist, "" is no name, the second logo.jpg repeats
    // the first once backslashes become slashes, and ../outside.txt leaves the base. leftover.txt
    // exists but is never named. Four are written, in the order given, under their cleaned names.
    const QStringList written = WriteZipArchive(
        archive, base.path(),
        {"HTMLOptions.xml", "flashmenu.xml", "flashmenu\\logo.jpg", "missing.swf", "", "flashmenu/logo.jpg",
         "flashmenu\\big.bin", "../outside.txt"});
    EXPECT_EQ(written, QStringList({"HTMLOptions.xml", "flashmenu.xml", "flashmenu/logo.jpg", "flashmenu/big.bin"}));

    TZipReader reader(archive);
    QStringList names;
    for (const TZipMember &m : reader.Members())
        names << m.Name;
    EXPECT_EQ(names, written);
    // The query is cleaned like a stored name, so the backslash form finds member 2. Case counts
    // by default, hence -1, and only Qt::CaseInsensitive finds member 1.
    EXPECT_EQ(reader.FindMember("flashmenu\\logo.jpg"), 2);
    EXPECT_EQ(reader.FindMember("FLASHMENU.XML"), -1);
    EXPECT_EQ(reader.FindMember("FLASHMENU.XML", Qt::CaseInsensitive), 1);

    TempFolder target;
    // No member is a folder entry, yet "flashmenu/" appears, because parent folders are made for
    // the members inside them.
    reader.ExtractAll(target.path());
    EXPECT_EQ(FilesUnder(target.path()),
              QStringList({"HTMLOptions.xml", "flashmenu.xml", "flashmenu/", "flashmenu/big.bin", "flashmenu/logo.jpg"}));
    EXPECT_EQ(target.read("flashmenu/logo.jpg"), QByteArray("\xFF\xD8\x00\x01", 4));
    EXPECT_EQ(target.read("flashmenu/big.bin"), QByteArray(300000, 'a'));
}

TEST(ZipArchive, SingleMembersAndFolderEntries)
{
    TempFolder dir;
    // Each pair is a name and its bytes. "Blue/" with no bytes is a folder entry, and
    // "Win\\style.css" is stored with its backslash as it stands.
    MakeZipArchive(dir.file("pkg.tvm"), {{"Blue/", ""}, {"Blue/Menus/blue.swf", "movie"}, {"Package.XML", "<p/>"},
                                      {"Win\\style.css", "css"}});
    TZipReader reader(dir.file("pkg.tvm"));
    ASSERT_EQ(reader.Members().size(), 4);
    EXPECT_TRUE(reader.Members()[0].IsFolder);
    EXPECT_FALSE(reader.Members()[1].IsFolder);
    // The reader gives the backslash name back cleaned, the same as ZipMemberName would.
    EXPECT_EQ(reader.Members()[3].Name, "Win/style.css");
    // Size is the unpacked byte count: "movie" holds 5.
    EXPECT_EQ(reader.Members()[1].Size, 5u);

    TempFolder tmp;
    // ExtractMember returns the full path it wrote, making Blue/Menus on the way.
    EXPECT_EQ(reader.ExtractMember(reader.FindMember("Blue/Menus/blue.swf"), tmp.path()),
              tmp.path() + "Blue/Menus/blue.swf");
    // A case-insensitive find still extracts under the stored spelling, Package.XML.
    EXPECT_EQ(reader.ExtractMember(reader.FindMember("package.xml", Qt::CaseInsensitive), tmp.path()),
              tmp.path() + "Package.XML");
    EXPECT_EQ(reader.ExtractMember(3, tmp.path()), tmp.path() + "Win/style.css");
    // Blue/ is listed though member 0 was never extracted, because it is made as a parent of
    // blue.swf.
    EXPECT_EQ(FilesUnder(tmp.path()),
              QStringList({"Blue/", "Blue/Menus/", "Blue/Menus/blue.swf", "Package.XML", "Win/", "Win/style.css"}));
    EXPECT_EQ(tmp.read("Blue/Menus/blue.swf"), "movie");
    // An index past the last member throws rather than writing anything.
    EXPECT_FALSE(ExceptionText([&] { reader.ExtractMember(9, tmp.path()); }).isEmpty());
}

TEST(ZipArchive, ExtractionReplacesFilesAndLinksInTheWay)
{
    TempFolder dir, target, outside;
    target.write("a.txt", "old");
    target.write("c.txt", "keep c");
    // b.txt is a link to a file inside the target. Extraction must replace the link itself and
    // leave c.txt as it was.
    ASSERT_TRUE(QFile::link(target.file("c.txt"), target.file("b.txt")));
    MakeZipArchive(dir.file("x.zip"), {{"a.txt", "new a"}, {"b.txt", "new b"}});
    TZipReader(dir.file("x.zip")).ExtractAll(target.path());
    EXPECT_EQ(target.read("a.txt"), "new a");
    EXPECT_FALSE(QFileInfo(target.file("b.txt")).isSymLink());
    EXPECT_EQ(target.read("b.txt"), "new b");
    EXPECT_EQ(target.read("c.txt"), "keep c");

    // A link that leads out is never written through.
    outside.write("victim.txt", "keep me");
    QFile::remove(target.file("b.txt"));
    // Now b.txt leads into another folder, so writing through it would change victim.txt. The
    // reader throws instead.
    ASSERT_TRUE(QFile::link(outside.file("victim.txt"), target.file("b.txt")));
    EXPECT_TRUE(ExceptionText([&] { TZipReader(dir.file("x.zip")).ExtractAll(target.path()); }).contains("leads outside"));
    EXPECT_EQ(outside.read("victim.txt"), "keep me");
}

TEST(ZipArchive, HostileArchivesAreRefusedBeforeAnythingIsWritten)
{
    // Zeros deflate about a thousandfold (a plain picture does the same), words some threefold; both
    // are past the default ratio floor and both are what real deflate gives. Only another method, or
    // a forged stream, packs beyond deflate's most.
    const QByteArray zeros(6 << 20, '\0');
    // Ordinary text for the third case, grown word by word until it is at least as long as the
    // zeros; the fixed seed gives the same text on every run.
    QByteArray words;
    QRandomGenerator rng(9);
    const QList<QByteArray> vocabulary{"menu ", "button ", "link ", "page ", "caption ", "logo ", "home\n", "sound "};
    while (words.size() < zeros.size())
        words += vocabulary[int(rng.bounded(vocabulary.size()))] + QByteArray::number(rng.bounded(1000));
    // The refusal that both bzip2 bombs must end with.
    const QString dense = "the member \"zeros.bin\" unpacks to more than 1032 times its packed size.";
    // One archive to try: the members to pack, the end of the expected refusal, the files
    // extraction must leave under work, and an optional change to the packed bytes before reading.
    struct Case {
        QByteArray what;
        QList<RawMember> members;
        QString error;  // the end of the refusal; empty when the archive is read
        QStringList files = {};
        std::function<void(QByteArray &)> forge = {};
    };
    QList<Case> cases;
    // Each way out of the target (relative, backslashed, absolute or with a drive letter) sits
    // second, behind good.txt. files stays empty, so even good.txt must not be written before the
    // bad name is seen.
    for (const char *name : {"../evil.txt", "..\\evil.txt", "a/../../evil.txt", "a\\..\\..\\evil.txt",
                             "/tmp/evil.txt", "\\evil.txt", "C:\\evil.txt", "c:evil.txt"})
        cases << Case{name, {{"good.txt", "fine"}, {name, "evil"}}, "leads outside the target folder."};
    // "./" and "." name the target itself. They are skipped, not refused, and Members() leaves
    // them out, so its size equals the one file extracted.
    cases << Case{"deflated zeros", {{"good.txt", "fine"}, {"zeros.bin", zeros}}, "", {"good.txt", "zeros.bin"}}
          << Case{"the folder itself", {{"./", ""}, {".", ""}, {"good.txt", "fine"}}, "", {"good.txt"}}
          << Case{"ordinary text", {{"words.txt", words}}, "", {"words.txt"}};
    // These cases run only where libzip can write bzip2, which packs the zeros far tighter than
    // deflate can.
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1)) {
        // The fields are, in order: name, bytes, a regular file's mode 0644, not encrypted, and
        // the bzip2 method.
        const RawMember bomb{"zeros.bin", zeros, S_IFREG | 0644, false, ZIP_CM_BZIP2};
        cases << Case{"bomb", {{"good.txt", "fine"}, bomb}, dense}
              << Case{"bomb whose headers lie", {bomb, {"good.txt", "fine"}}, dense, {}, ForgeFirstMemberSize};
    }

    for (const Case &c : cases) {
        // Each case gets fresh folders. Extraction goes into sandbox/work, so a member that climbs
        // one level out lands in sandbox and shows in the listing.
        TempFolder dir, sandbox;
        QDir().mkpath(sandbox.file("work"));
        MakeZipArchive(dir.file("bad.zip"), c.members);
        if (c.forge) {
            QByteArray bytes = dir.read("bad.zip");
            c.forge(bytes);
            dir.write("bad.zip", bytes);
        }
        TZipReader reader(dir.file("bad.zip"));
        const QString error = ExceptionText([&] { reader.ExtractAll(sandbox.file("work")); });
        // work itself always remains, since it was made above.
        QStringList expected{"work/"};
        for (const QString &f : c.files)
            expected << "work/" + f;
        expected.sort();
        EXPECT_EQ(FilesUnder(sandbox.path()), expected) << c.what.constData();
        if (c.error.isEmpty()) {
            EXPECT_EQ(error, QString()) << c.what.constData();
            EXPECT_EQ(reader.Members().size(), c.files.size()) << c.what.constData();
            continue;
        }
        EXPECT_TRUE(error.endsWith(c.error)) << c.what.constData() << " " << error.toStdString();
        // The refused member is 0 for the forged case, where the bomb leads, and 1 otherwise,
        // behind good.txt.
        const int refused = c.forge ? 0 : 1;
        // Extracting the refused member alone must fail with the same reason and also write
        // nothing.
        EXPECT_TRUE(ExceptionText([&] { reader.ExtractMember(refused, sandbox.file("work")); }).endsWith(c.error))
            << c.what.constData();
        EXPECT_EQ(FilesUnder(sandbox.path()), QStringList{"work/"}) << c.what.constData();
    }
}

TEST(ZipArchive, TheWriterKeepsToTheReadersCaps)
{
    TempFolder base, out;
    // a.txt and b.txt hold 600 bytes each, 1200 together, and big.bmp is one byte over the
    // 1000-byte member cap.
    base.write("a.txt", QByteArray(600, 'a'));
    base.write("b.txt", QByteArray(600, 'b'));
    base.write("flashmenu/big.bmp", QByteArray(1001, 'x'));
    base.write("flat.bin", QByteArray(100000, '\0'));
    TZipLimits limits;
    limits.MaxMemberSize = 1000;
    limits.MaxTotalSize = 1100;
    const QString archive = out.file("p.tvp");
    // Named before anything is written.
    EXPECT_EQ(ExceptionText([&] { WriteZipArchive(archive, base.path(), {"a.txt", "flashmenu\\big.bmp"}, limits); }),
              "Cannot save \"" + archive + "\": the file \"flashmenu/big.bmp\" holds 1001 bytes, more than the 1000 bytes "
              "one file may hold in it.");
    // Each file is under 1000 bytes, but 600 + 600 = 1200 exceeds the 1100 total.
    EXPECT_EQ(ExceptionText([&] { WriteZipArchive(archive, base.path(), {"a.txt", "b.txt"}, limits); }),
              "Cannot save \"" + archive + "\": its files hold 1200 bytes altogether, more than the 1100 bytes it may hold.");
    // Neither refusal left an archive or a temporary in out.
    EXPECT_TRUE(FilesUnder(out.path()).isEmpty());

    // What would pack beyond the ratio cap is stored, and reads back under the same caps.
    limits = TZipLimits();
    // Against a cap of 100 to one, 100000 zeros would deflate far past it. They are stored as they
    // are, and a reader under the same limits accepts the result.
    limits.RatioFloor = 1000;
    limits.MaxRatio = 100;
    WriteZipArchive(archive, base.path(), {"a.txt", "flat.bin"}, limits);
    TempFolder target;
    TZipReader(archive, limits).ExtractAll(target.path());
    EXPECT_EQ(target.read("flat.bin"), QByteArray(100000, '\0'));
}

TEST(ZipArchive, SavingOverAnArchiveKeepsItsModeAndClearsOnlyWhatAKilledSaveLeft)
{
    TempFolder base, out;
    base.write("a.txt", "a");
    out.write("p.tvp", "old project");
    // The old project is 0600, owner read and write only, and the new archive must keep that mode.
    ASSERT_TRUE(QFile::setPermissions(out.file("p.tvp"), QFile::ReadOwner | QFile::WriteOwner));
    // The temporary files of a killed save, ours and libzip's beside it, go; the user's own files
    // beside the project stay, whatever they look like.
    out.write(".tolvanar-tmp-Ab12Cd9x", "killed save");
    out.write(".tolvanar-tmp-Ab12Cd9x.x9y8z7", "killed save");
    // These names resemble temporaries of other kinds but lack the program's prefix; every one
    // must survive the save.
    const QStringList users{".p.tvp.backup", ".p.tvp.2024v1", ".p.tvp.Ab12Cd", ".p.tvp.Ab12Cd.x9y8z7", "p.tvp.tmp1a2b3c"};
    for (const QString &name : users)
        out.write(name, "the user's");
    // The save itself clears the two .tolvanar-tmp- leftovers, after which only the user's files
    // and p.tvp remain.
    WriteZipArchive(out.file("p.tvp"), base.path(), {"a.txt"});
    EXPECT_EQ(Mode(out.file("p.tvp")), 0600u);
    QStringList kept = users + QStringList{"p.tvp"};
    kept.sort();
    EXPECT_EQ(FilesUnder(out.path()), kept);

    // A new archive takes 0666 reduced by the umask: 0666 with 027 cleared gives 0640. The old
    // umask is put back right after.
    const mode_t umaskBefore = umask(027);
    WriteZipArchive(out.file("new.tvp"), base.path(), {"a.txt"});
    umask(umaskBefore);
    EXPECT_EQ(Mode(out.file("new.tvp")), 0640u);
}

TEST(ZipArchive, ASaveThroughALinkWritesAtTheFileItLeadsTo)
{
    TempFolder base, out;
    base.write("a.txt", "new");
    out.write("real/p.tvp", "old project");
    // site.tvp -> links/p.tvp -> ../real/p.tvp: a chain of links, the last one relative.
    QDir().mkpath(out.file("links"));
    // The inner link is relative to links/, so it reaches real/p.tvp only when resolved from
    // there.
    ASSERT_TRUE(QFile::link("../real/p.tvp", out.file("links/p.tvp")));
    ASSERT_TRUE(QFile::link(out.file("links/p.tvp"), out.file("site.tvp")));
    // The save resolves the whole chain. Both links stay links, the new bytes land in real/p.tvp,
    // and no file is left beside either link.
    WriteZipArchive(out.file("site.tvp"), base.path(), {"a.txt"});
    EXPECT_TRUE(QFileInfo(out.file("site.tvp")).isSymLink());
    EXPECT_TRUE(QFileInfo(out.file("links/p.tvp")).isSymLink());
    TempFolder target;
    TZipReader(out.file("real/p.tvp")).ExtractAll(target.path());
    EXPECT_EQ(target.read("a.txt"), "new");
    EXPECT_EQ(FilesUnder(out.path()), QStringList({"links/", "links/p.tvp", "real/", "real/p.tvp", "site.tvp"}));
}

TEST(ZipArchive, ASaveFollowsLinksAsTheSystemDoesAndALinkLoopIsRefusedFirst)
{
    TempFolder base, out;
    base.write("a.txt", "new");
    out.write("x/b.tvp", "unrelated");
    out.write("elsewhere/b.tvp", "old project");
    QDir().mkpath(out.file("elsewhere/dir"));
    // x/a leads to elsewhere/dir, so x/a/.. is elsewhere: the link is followed before ".." applies.
    ASSERT_TRUE(QFile::link("../elsewhere/dir", out.file("x/a")));
    // Resolved as the system does, x/a becomes elsewhere/dir first and ".." then gives elsewhere,
    // so the link leads to elsewhere/b.tvp. Cutting "a/.." from the text would give x/b.tvp
    // instead.
    ASSERT_TRUE(QFile::link("a/../b.tvp", out.file("x/link.tvp")));
    // Shows the system reads the old project through this link, the path the save must follow too.
    ASSERT_EQ(ReadFileBytes(out.file("x/link.tvp")), "old project");
    WriteZipArchive(out.file("x/link.tvp"), base.path(), {"a.txt"});
    EXPECT_EQ(out.read("x/b.tvp"), "unrelated");
    TempFolder unpacked;
    TZipReader(out.file("elsewhere/b.tvp")).ExtractAll(unpacked.path());
    EXPECT_EQ(unpacked.read("a.txt"), "new");
    EXPECT_TRUE(QFileInfo(out.file("x/link.tvp")).isSymLink());

    // Links that go round: refused with their own reason before anything is cleaned anywhere, the
    // working folder included.
    ASSERT_TRUE(QFile::link("loop2.tvp", out.file("x/loop1.tvp")));
    ASSERT_TRUE(QFile::link("loop1.tvp", out.file("x/loop2.tvp")));
    TempFolder working;
    working.write(".tolvanar-tmp-left", "what a killed save left");
    // The working folder is current during the failing save, so a clean-up of the current folder
    // would remove its leftover. The old current folder is restored right after the call.
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString error = ExceptionText([&] { WriteZipArchive(out.file("x/loop1.tvp"), base.path(), {"a.txt"}); });
    QDir::setCurrent(was);
    // After the archive name comes the system's own text for ELOOP.
    EXPECT_EQ(error, "Cannot write the archive \"" + out.file("x/loop1.tvp") + "\": Too many levels of symbolic links");
    EXPECT_TRUE(working.exists(".tolvanar-tmp-left"));
}

namespace {

// How the second of two programs saving into one folder runs beside the first.
enum class Beside {
    // Both programs run as the same user and see the same /proc.
    Plainly,
    HiddenFromIt, // as other users, the second seeing the first through a /proc that hides it
    InASandbox    // in a pid namespace of its own, with its own /proc
};

// Makes every mount in this namespace private so the new /proc does not spread to the parent's,
// then mounts a fresh proc with the given options. It is meant for a process that has just taken a
// mount namespace of its own.
bool MountOwnProc(const char *options)
{
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, options) == 0;
}

// In a child: becomes the given program of the two, waits for the start, saves ten times and ends
// with the number of failed saves (100 when it could not become that program).
[[noreturn]] void SaveTenTimes(Beside beside, int program, int go, const std::function<void()> &save)
{
    // Only in the hidden case does anything happen here. Program 0 just becomes another user.
    // Program 1 also takes its own mount namespace and a /proc with hidepid=2, which hides other
    // users' processes, before becoming a second user.
    bool ready = true;
    if (beside == Beside::HiddenFromIt)
        ready = program == 0 ? BecomeUser(65534)
                             : unshare(CLONE_NEWNS) == 0 && MountOwnProc("hidepid=2") && BecomeUser(65533);
    if (beside == Beside::InASandbox && program == 1) {
        // unshare with CLONE_NEWPID leaves this process in the old namespace; only its next child
        // enters the new one, as its process 1.
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            _exit(100);
        // The first process of the new namespace saves; this one hands on how it ended.
        if (const pid_t inside = fork(); inside != 0) {
            int status = 0;
            // The parent stays outside and exits with the child's status. It exits with 100 if the
            // wait fails or the child did not exit normally.
            _exit(inside > 0 && waitpid(inside, &status, 0) == inside && WIFEXITED(status) ? WEXITSTATUS(status) : 100);
        }
        // This runs inside the new pid namespace, and a /proc of its own shows only its processes.
        ready = MountOwnProc(nullptr);
    }
    if (!ready)
        _exit(100);
    char byte;
    (void)!read(go, &byte, 1);
    // At most 10 saves can fail, so the exit code never collides with 100.
    int failed = 0;
    for (int round = 0; round < 10; ++round)
        try {
            save();
        } catch (...) {
            ++failed;
        }
    _exit(failed);
}

} // namespace

TEST(ZipArchive, TwoProgramsSavingIntoOneFolderAtOnceLoseNoSave)
{
    TempFolder base, out;
    // Random bytes do not shrink, so each save takes a while and the two overlap.
    QByteArray media(6 << 20, Qt::Uninitialized);
    // fillRange fills size / 4 words of 32 bits, covering all 6 MiB, and the fixed seed keeps the
    // bytes the same on every run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(media.data()), media.size() / 4);
    base.write("flashmenu/media.jpg", media);
    base.write("flashmenu.xml", "<menu/>");
    // Other users read what is saved and save where it goes.
    for (const QString &folder : {base.path(), base.file("flashmenu")})
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // out is writable by all, so the other users of the hidden case can create their archives
    // there.
    ASSERT_EQ(chmod(QFile::encodeName(out.path()).constData(), 0777), 0);
    for (const Beside beside : {Beside::Plainly, Beside::HiddenFromIt, Beside::InASandbox}) {
        SCOPED_TRACE(int(beside));
        // Without root only the plain case runs, since the others need other users and namespaces.
        if (beside != Beside::Plainly && geteuid() != 0)
            continue;
        // Each mode starts with an empty out, so the final listing checks only what its own saves
        // left.
        for (const QString &name : FilesUnder(out.path()))
            QFile::remove(out.file(name));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        QList<pid_t> programs;
        for (const char *name : {"one.tvp", "two.tvp"}) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            // programs.size() is 0 for the first child and 1 for the second, so each knows its
            // role. The child never returns from SaveTenTimes.
            if (child == 0)
                SaveTenTimes(beside, int(programs.size()), go[0], [&] {
                    WriteZipArchive(out.file(name), base.path(), {"flashmenu.xml", "flashmenu\\media.jpg"});
                });
            programs << child;
        }
        (void)!write(go[1], "gg", 2);
        int failed = 0;
        for (pid_t child : programs) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            // 100 means setup failed, which would make the failure count meaningless.
            ASSERT_NE(WEXITSTATUS(status), 100) << "the program could not be set up";
            failed += WEXITSTATUS(status);
        }
        close(go[0]);
        close(go[1]);
        EXPECT_EQ(failed, 0);
        // Neither program left a temporary or removed the other's archive.
        EXPECT_EQ(FilesUnder(out.path()), QStringList({"one.tvp", "two.tvp"}));
        for (const char *name : {"one.tvp", "two.tvp"}) {
            TempFolder unpacked;
            TZipReader(out.file(name)).ExtractAll(unpacked.path());
            // Each archive must be whole despite the other program saving beside it.
            EXPECT_EQ(unpacked.read("flashmenu/media.jpg"), media) << name;
        }
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "only the plain case ran: only root acts as other users and makes a pid namespace";
}

TEST(ZipArchive, ATeamMateSwappingTheFolderOrATemporaryNeverPassesForASaveReachesNothingOutsideNorHangsIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root acts as another user";
    // Many members, so that libzip is still at work when the mate swaps.
    TempFolder base, team, home, mates;
    // Each of the 300 members is a number repeated 100 times, so the save runs long enough for the
    // mate to act midway.
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        names << QStringLiteral("flashmenu/%1.txt").arg(i);
        base.write(names.last(), QByteArray::number(i).repeated(100));
    }
    home.write("secret.txt", "the user's secret");
    ASSERT_EQ(chmod(QFile::encodeName(home.file("secret.txt")).constData(), 0600), 0);
    // A file of the mate's that anyone may write, where a swapped-in link leads.
    mates.write("open.txt", "the mate's");
    // open.txt belongs to the other user and anyone may write it, so a save that followed a link
    // there would change it without any permission error.
    ASSERT_EQ(chown(QFile::encodeName(mates.file("open.txt")).constData(), OtherUser::Id, OtherUser::Id), 0);
    ASSERT_EQ(chmod(QFile::encodeName(mates.file("open.txt")).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(team.path()).constData(), 0777), 0);
    // Gives true only if the file extracts and all 300 members are present with the bytes from
    // base. An archive that fails to read gives false.
    const auto wholeNewArchive = [&](const QString &file) {
        TempFolder unpacked;
        try {
            TZipReader(file).ExtractAll(unpacked.path());
        } catch (const Exception &) {
            return false;
        }
        return std::all_of(names.begin(), names.end(), [&](const QString &name) {
            return unpacked.exists(name) && unpacked.read(name) == base.read(name);
        });
    };

    using Swap = TeamMate::Swap;
    // The mate has three kinds of swap: a temporary replaced by a link, a temporary replaced by a
    // fifo, or the whole folder moved aside.
    for (const Swap swap : {Swap::TemporaryForLink, Swap::TemporaryForFifo, Swap::Folder}) {
        // A few rounds, more while a busy machine keeps the mate from swapping in time.
        int swaps = 0;
        // At least 4 rounds per kind, and up to 20 while the mate has not managed a single swap.
        for (int round = 0; round < 4 || (swaps == 0 && round < 20); ++round) {
            SCOPED_TRACE(QStringLiteral("swap %1, round %2").arg(int(swap)).arg(round).toStdString());
            const QString folder = team.file(QStringLiteral("%1-%2").arg(int(swap)).arg(round));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
            WriteFileBytes(folder + "/p.tvp", "the old project");
            // The mate also gets a link from p.tvp to the user's secret file.
            TeamMate mate(folder, swap, mates.file("open.txt"), {{"p.tvp", home.file("secret.txt")}});
            ASSERT_TRUE(mate.Ready());
            QElapsedTimer timer;
            timer.start();
            const QString error = ExceptionText([&] { WriteZipArchive(folder + "/p.tvp", base.path(), names); });
            const qint64 took = timer.elapsed();
            const TeamMate::TReport report = mate.Stop();
            swaps += report.Swaps;
            // A fifo in place of a temporary would block an open for writing, so the save must
            // finish within 20 seconds.
            EXPECT_LT(took, 20000) << "the save waited on what the mate put in its way";
            EXPECT_EQ(report.Opened, 0) << "the mate could write a file of the save";
            // The user's folder, wherever the mate moved it.
            const QString project = (swap == Swap::Folder && report.Swaps ? mate.MovedTo() : folder) + "/p.tvp";
            // The save either succeeded and the project is the whole new archive, or it failed and
            // the old bytes are untouched. Nothing in between is accepted.
            if (error.isEmpty())
                EXPECT_TRUE(wholeNewArchive(project)) << "a save passed for one: " << ReadFileBytes(project).size() << " bytes";
            else
                EXPECT_EQ(ReadFileBytes(project), "the old project") << error.toStdString();
            // Neither file a swapped link could reach changed in bytes or mode.
            EXPECT_EQ(home.read("secret.txt"), "the user's secret");
            EXPECT_EQ(Mode(home.file("secret.txt")), 0600u);
            EXPECT_EQ(mates.read("open.txt"), "the mate's");
            EXPECT_EQ(Mode(mates.file("open.txt")), 0666u);
            // Nothing of the user's lands in the mate's folder.
            if (swap == Swap::Folder && report.Swaps)
                for (const QString &name : FilesUnder(folder)) {
                    struct stat st;
                    ASSERT_EQ(lstat(QFile::encodeName(folder + "/" + name).constData(), &st), 0);
                    EXPECT_EQ(st.st_uid, OtherUser::Id) << name.toStdString();
                }
        }
        // A swap kind that never happened in any round would prove nothing.
        EXPECT_GT(swaps, 0) << "the mate never swapped: " << int(swap);
    }
}

TEST(ZipArchive, ASaveRenamesNothingItHoldsOpenAsAnSmbShareDemands)
{
    // The test ends here when InChildLike returns false.
    if (!InChildLike("smb"))
        return;
    TempFolder base, out;
    base.write("a.txt", "new");
    out.write("p.tvp", "old project");
    // A save over an existing archive and a save to a new name must both succeed.
    const QString error = ExceptionText([&] {
        WriteZipArchive(out.file("p.tvp"), base.path(), {"a.txt"});
        WriteZipArchive(out.file("new.tvp"), base.path(), {"a.txt"});
    });
    EXPECT_EQ(error, QString());
    for (const char *name : {"p.tvp", "new.tvp"}) {
        TempFolder unpacked;
        TZipReader(out.file(name)).ExtractAll(unpacked.path());
        EXPECT_EQ(unpacked.read("a.txt"), "new") << name;
    }
    // Exactly the two archives remain, with no temporaries.
    EXPECT_EQ(FilesUnder(out.path()), QStringList({"new.tvp", "p.tvp"}));
}

TEST(ZipArchive, AReadOnlyArchiveIsRefusedAndKept)
{
    TempFolder base, out;
    base.write("a.txt", "new");
    out.write("p.tvp", "old project");
    // A folder anyone may write in, and a file no one may: only root writes it all the same.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                     | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // out is writable by anyone, so the folder alone would let the archive be replaced. The
    // refusal must come from p.tvp being 0444.
    ASSERT_TRUE(QFile::setPermissions(out.path(), all));
    ASSERT_TRUE(QFile::setPermissions(base.path(), all));
    ASSERT_TRUE(QFile::setPermissions(base.file("a.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(out.file("p.tvp"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    {
        // Drops root for this block; the permissions set above let the ordinary user read base.
        Unprivileged scope;
        // Root writes any file: the check means something only as an ordinary user.
        ASSERT_NE(geteuid(), 0u) << "cannot act as an ordinary user";
        error = ExceptionText([&] { WriteZipArchive(out.file("p.tvp"), base.path(), {"a.txt"}); });
    }
    EXPECT_EQ(error, "Cannot write the archive \"" + out.file("p.tvp") + "\": Existing file " + out.file("p.tvp")
                         + " is not writable");
    EXPECT_EQ(out.read("p.tvp"), "old project");
    // The old archive keeps its mode 0444, and no temporary is left beside it.
    EXPECT_EQ(Mode(out.file("p.tvp")), 0444u);
    EXPECT_EQ(FilesUnder(out.path()), QStringList{"p.tvp"});
}

TEST(ZipArchive, AMemberThroughALinkedFolderCannotLeave)
{
    TempFolder dir, target, outside;
    // media in the target is a link to a folder outside it, so a member under media/ would land
    // outside.
    ASSERT_TRUE(QFile::link(outside.path(), target.file("media")));
    MakeZipArchive(dir.file("x.zip"), {{"media/evil.txt", "evil"}});
    EXPECT_TRUE(ExceptionText([&] { TZipReader(dir.file("x.zip")).ExtractAll(target.path()); })
                    .contains("leads outside the target folder"));
    EXPECT_TRUE(FilesUnder(outside.path()).isEmpty());
}

TEST(ZipArchive, LinkMembersAreRefused)
{
    TempFolder dir, target;
    // The third field is the member's mode: S_IFLNK marks a link member whose bytes are the link's
    // target text.
    MakeZipArchive(dir.file("link.zip"), {{"a.txt", "fine"}, {"passwd", "/etc/passwd", S_IFLNK | 0777}});
    TZipReader reader(dir.file("link.zip"));
    EXPECT_TRUE(reader.Members()[1].IsLink);
    // The whole extraction is refused, so even a.txt, ahead of the link, is not written.
    EXPECT_EQ(ExceptionText([&] { reader.ExtractAll(target.path()); }),
              "The archive \"" + dir.file("link.zip") + "\" cannot be extracted: the member \"passwd\" is a link.");
    EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
}

TEST(ZipArchive, ModesFromTheArchiveAreNotApplied)
{
    TempFolder dir, target;
    // 06777 asks for setuid, setgid and every permission bit.
    MakeZipArchive(dir.file("mode.zip"), {{"run.sh", "#!/bin/sh\n", S_IFREG | 06777}});
    TZipReader(dir.file("mode.zip")).ExtractAll(target.path());
    const QFileInfo fi(target.file("run.sh"));
    EXPECT_TRUE(fi.isFile());
    // The file gets ordinary permissions: no execute bit for anyone and no write for others.
    EXPECT_FALSE(fi.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::WriteOther));
}

TEST(ZipArchive, EncryptedMembersAreRefused)
{
    // The second argument 1 asks whether libzip can encrypt with AES-256, not just decrypt.
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        GTEST_SKIP() << "libzip cannot write encrypted members here";
    TempFolder dir, target;
    // The fourth field marks the member as encrypted.
    MakeZipArchive(dir.file("enc.zip"), {{"plain.txt", "fine"}, {"secret.txt", "hidden", S_IFREG | 0644, true}});
    TZipReader reader(dir.file("enc.zip"));
    EXPECT_TRUE(reader.Members()[1].IsEncrypted);
    EXPECT_TRUE(ExceptionText([&] { reader.ExtractAll(target.path()); }).endsWith("the member \"secret.txt\" is encrypted."));
    // Extracting the encrypted member alone is refused too.
    EXPECT_TRUE(ExceptionText([&] { reader.ExtractMember(1, target.path()); }).endsWith("is encrypted."));
    EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
}

TEST(ZipArchive, ArchiveBombIsStoppedAtTheDefaultMemberCap)
{
    TempFolder dir, target;
    {
        QFile zeros(dir.file("zeros.bin"));
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
        // One byte over the default member cap. resize makes a sparse file, so it takes no disk
        // space.
        ASSERT_TRUE(zeros.resize(TZipLimits().MaxMemberSize + 1)); // sparse: no disk space used
    }
    // Made by hand: the program's own writer refuses a member this large.
    MakeZipArchive(dir.file("bomb.zip"), {}, [&](zip_t *za) {
        zip_source_t *src = zip_source_file(za, QFile::encodeName(dir.file("zeros.bin")).constData(), 0, 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(za, "zeros.bin", src, 0), 0);
    });
    // The zeros deflate to under 2 MiB (2 << 20 bytes) while unpacking past the cap.
    EXPECT_LT(QFileInfo(dir.file("bomb.zip")).size(), 2 << 20);
    // The archive is written, so its source file is no longer needed.
    QFile::remove(dir.file("zeros.bin"));
    TZipReader reader(dir.file("bomb.zip"));
    // The stated size is over the cap, so the reader refuses before writing and target stays
    // empty.
    EXPECT_TRUE(ExceptionText([&] { reader.ExtractMember(0, target.path()); }).endsWith("the member \"zeros.bin\" is too large."));
    EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
}

TEST(ZipArchive, SizesAreCountedOnTheBytesReallyUnpacked)
{
    TempFolder dir, target;
    const QByteArray big(64 * 1024, 'z');
    MakeZipArchive(dir.file("liar.zip"), {{"liar.bin", big}});
    // Both headers claim 16 bytes for a member of 64 KiB.
    QByteArray bytes = dir.read("liar.zip");
    ForgeFirstMemberSize(bytes);
    dir.write("liar.zip", bytes);

    TZipLimits limits;
    limits.MaxMemberSize = 1024;
    TZipReader reader(dir.file("liar.zip"), limits);
    EXPECT_EQ(reader.Members()[0].Size, 16u);
    // Extraction counts bytes as they come, so the real 65536 pass the 1024 cap. It throws and
    // leaves no partial file.
    EXPECT_FALSE(ExceptionText([&] { reader.ExtractAll(target.path()); }).isEmpty());
    EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
}

TEST(ZipArchive, TotalAndEntryCapsHold)
{
    TempFolder dir;
    // The three members hold 600 + 600 + 1 = 1201 bytes, over the total cap of 1000.
    MakeZipArchive(dir.file("three.zip"), {{"a", QByteArray(600, 'a')}, {"b", QByteArray(600, 'b')}, {"c", "c"}});
    TZipLimits limits;
    limits.MaxTotalSize = 1000;
    {
        TempFolder target;
        TZipReader reader(dir.file("three.zip"), limits);
        EXPECT_TRUE(ExceptionText([&] { reader.ExtractAll(target.path()); }).endsWith("too large altogether."));
        EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
        // Single extractions add up too.
        reader.ExtractMember(0, target.path());
        // The reader keeps a count across calls. 600 bytes already out plus 600 more is 1200, so
        // member 1 is refused and only a stays.
        EXPECT_TRUE(ExceptionText([&] { reader.ExtractMember(1, target.path()); }).endsWith("too large altogether."));
        EXPECT_EQ(FilesUnder(target.path()), QStringList{"a"});
    }
    limits = TZipLimits();
    limits.MaxEntries = 2;
    // Three members against a cap of 2 make the constructor throw.
    EXPECT_EQ(ExceptionText([&] { TZipReader(dir.file("three.zip"), limits); }),
              "The archive \"" + dir.file("three.zip") + "\" holds too many members.");
}

TEST(ZipArchive, FilesThatAreNoArchive)
{
    TempFolder dir;
    dir.write("text.tvp", "this is not a zip archive at all");
    EXPECT_TRUE(ExceptionText([&] { TZipReader(dir.file("text.tvp")); }).startsWith("Cannot open the archive \""));
    // A file that does not exist fails with the same opening.
    EXPECT_TRUE(ExceptionText([&] { TZipReader(dir.file("none.tvp")); }).startsWith("Cannot open the archive \""));
    // A damaged member: the stored bytes changed after writing.
    MakeZipArchive(dir.file("crc.zip"), {{"a.txt", QByteArray(5000, 'q')}}, [](zip_t *za) {
        zip_set_file_compression(za, 0, ZIP_CM_STORE, 0);
    });
    QByteArray bytes = dir.read("crc.zip");
    // The local header and the name take well under 100 bytes, so byte 100 lies among the 5000
    // stored 'q's.
    bytes[100] = 'X';
    dir.write("crc.zip", bytes);
    TempFolder target;
    // The damage is found while extracting, and nothing is left in target.
    EXPECT_TRUE(ExceptionText([&] { TZipReader(dir.file("crc.zip")).ExtractAll(target.path()); }).contains("is damaged"));
    EXPECT_TRUE(FilesUnder(target.path()).isEmpty());
}

TEST(ZipArchive, AFailedWriteLeavesTheOldArchiveWhole)
{
    // The temporary names do not grow with the target's: a name as long as names may be saves.
    TempFolder base, out;
    base.write("a.txt", "a");
    base.write("big.jpg", QByteArray(300000, 'j'));
    // 251 + 4 = 255 characters.
    const QString name = QString(251, 'p') + ".tvp";
    out.write(name, "old project bytes");
    // A save under this name succeeds and replaces the old bytes.
    WriteZipArchive(out.file(name), base.path(), {"a.txt"});
    const QByteArray saved = out.read(name);
    EXPECT_NE(saved, "old project bytes");

    // A full disk: the archive cannot be written whole, the one before stays, and the reason is told
    // once, without a blank too many.
    QString error;
    {
        // Inside this block, writing past 100000 bytes fails with EFBIG.
        FileSizeLimit limit(100000);
        error = ExceptionText([&] { WriteZipArchive(out.file(name), base.path(), {"a.txt", "big.jpg"}); });
    }
    EXPECT_TRUE(error.startsWith("Cannot write the archive \"" + out.file(name) + "\": ")) << error.toStdString();
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
    // Two blanks in a row would show the reason joined with an extra space.
    EXPECT_FALSE(error.contains("  ")) << error.toStdString();
    // The archive from the first save is unchanged, and no temporary remains.
    EXPECT_EQ(out.read(name), saved);
    EXPECT_EQ(FilesUnder(out.path()), QStringList{name});
}

TEST(ZipArchive, AnArchiveOfNothingIsStillAnArchive)
{
    TempFolder dir;
    // The only named file does not exist, so the archive has no members, yet it is still written
    // and still opens.
    WriteZipArchive(dir.file("empty.zip"), dir.path(), {"missing.txt"});
    TZipReader reader(dir.file("empty.zip"));
    EXPECT_TRUE(reader.Members().isEmpty());
    // The archive sits in the folder it was made from, and nothing else is left there.
    EXPECT_EQ(FilesUnder(dir.path()), QStringList{"empty.zip"});
}
