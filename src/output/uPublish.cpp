/*
 * Runs one publish of the open project into a folder the user picks. a_PublishExecute rewrites the
 * working folder's description and page options, asks the host for output type, side and folder,
 * and refuses folders inside the working folder. WriteOutput then opens the output folder once,
 * builds the publishing description, checks every name the chosen type will write, and writes the
 * files. Copies run on threads of their own through InBackground, and FinishBackgroundWrites
 * collects them. FWritten keeps each output path this publish wrote, so media never land on a page
 * or template file, and the preview is refreshed afterwards.
 */
#include "uPublish.h"

#include "BrowserPane.h"
#include "Conversions.h"
#include "Errors.h"
#include "MessageBox.h"
#include "Messages.h"
#include "OutputFolder.h"
#include "OwnThread.h"
#include "Paths.h"
#include "ShellOpen.h"
#include "StorableNames.h"
#include "uDesign.h"
#include "uGlobal.h"
#include "uHtmlOptions.h"
#include "uPageWriters.h"
#include "uPreview.h"
#include "uXMLUtils.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sys/stat.h>

namespace {

const QString MenuXmlName = QStringLiteral("flashmenu.xml");
const QString IndexPageName = QStringLiteral("index.htm");
const QString MediaFolderName = QStringLiteral("flashmenu");
const QString ScriptFileName = QStringLiteral("AC_RunActiveContent.js");
// What the two page types take from the template folder beside their pages, in this order.
const QStringList PageSiteFiles{QStringLiteral("style.css"), ScriptFileName, QStringLiteral("tvnr.gif")};

// Makes a path absolute and folds "." and ".." by text without resolving links. FWritten's entries
// and lookups both pass through here, so two spellings of one file match.
QString CleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void MakeFolder(const QString &folder)
{
    if (QDir().mkpath(folder))
        return;
    // The system's reason, from the first missing part, which is the one that could not be made.
    QString missing = CleanPath(folder);
    // For /a/b/c where only /a exists, the walk climbs to /a/b and stops because /a exists. It
    // stops at the root when the parent equals the path.
    for (QString parent = QFileInfo(missing).path(); parent != missing && !QFileInfo::exists(parent);
         parent = QFileInfo(missing).path())
        missing = parent;
    // Making that first missing part directly gives the errno that mkpath hides. If it succeeds
    // after all, mkpath gets one more try before the throw.
    const int error = ::mkdir(QFile::encodeName(missing).constData(), 0777) == 0 ? 0 : errno;
    if (error == 0 && QDir().mkpath(folder))
        return;
    throw Exception(QStringLiteral("Cannot create folder \"%1\". %2").arg(folder, qt_error_string(error)));
}

} // namespace

TPublisher::TPublisher(TMenuDesign &design, const THtmlPageOptions &pageOptions, TPreviewSet &preview,
                       IPublishHost &host)
    : FDesign(design), FPageOptions(pageOptions), FPreview(preview), FHost(host)
{
}

TPublisher::~TPublisher() = default;

QString TPublisher::a_PublishExecute(TPublishPathSetting &paths)
{
    // Per-publish state is reset so that nothing from an earlier publish by this object is counted
    // as written or published.
    FWritten.clear();
    FPublishedXml.clear();
    FPublished.LoadXml(QString());
    FMenuPagePublished = false;
    FPreview.SaveMenuXml(FDesign.BuildMenuXml(false, false, false));
    const QString optionsFile = FPreview.WorkFolder() + QStringLiteral("HTMLOptions.xml");
    WriteHtmlOptions(optionsFile, FPageOptions, FileSync::Unsynced);
    // Read back so the pages carry exactly the options text just written, not a fresh rendering.
    FOptionsText = ReadUtf8File(optionsFile);

    const QString answer = FHost.ShowPublishSettings(FDesign.FPublishOutputType, FDesign.FPublishMenuSide);
    if (answer == QLatin1String("-1"))
        return QString();
    // For "3=-1", the kind is 3 and the side is -1. section(…, 1) takes everything after the first
    // "=".
    const int kind = StrToInt(answer.section(QLatin1Char('='), 0, 0));
    const int side = StrToInt(answer.section(QLatin1Char('='), 1));
    FDesign.FPublishOutputType = kind;
    FDesign.FPublishMenuSide = side;
    // The answer is stored on the design first. A kind outside 0..3 then ends the publish with ""
    // and writes nothing.
    if (kind < pkMenuOnly || kind > pkCdRom)
        return QString();

    const QString chosen = AskPublishFolder(paths.PublishPath);
    if (chosen.isEmpty())
        return QString();
    const QString outFolder = WithSlash(chosen);
    // Publishing over the working folder would mix the published files into the project.
    if (IsInWorkFolder(outFolder)) {
        ShowMsgBox(LangMsg(13) + QStringLiteral("\r\n") + outFolder, mtWarning, mbOK);
        return QString();
    }

    try {
        WriteOutput(kind, outFolder, paths);
    } catch (...) {
        // Nothing was published; the preview must not keep the published page form.
        if (FMenuPagePublished) {
            // A refresh failure is dropped so that the publish's own exception is the one
            // rethrown.
            try {
                FPreview.RefreshPreview();
            } catch (...) {
            }
        }
        throw;
    }

    if (kind == pkCdRom) {
        FPreview.RefreshPreview();
        ReportCdRom(outFolder);
    } else {
        // Menu-only output has no index page, so its menu page is the one offered.
        AskOpenPublishedPage(outFolder + (kind == pkMenuOnly ? MenuPageFileName : IndexPageName));
        FPreview.RefreshPreview();
    }
    return outFolder;
}

void TPublisher::WriteOutput(int kind, const QString &outFolder, TPublishPathSetting &paths)
{
    // Every name is put to the folder's drive before anything is written: a publish that cannot
    // be whole leaves an earlier one as it was.
    const bool hadFolder = QFileInfo(outFolder).isDir();
    MakeFolder(outFolder);
    // Opened once, before the first write, as some writes run on threads of their own. What a
    // publish killed half-way left there goes as each of its folders is opened.
    FOut = std::make_unique<TOutputFolder>(outFolder);
    // Declared after FOut is set, so it resets FOut on every exit, after FinishBackgroundWrites
    // has waited for the threads that use it.
    const auto close = qScopeGuard([this] { FOut.reset(); });
    // Must come before the name check: PublishedNames reads the media from FPublished, which this
    // call fills.
    FPublishedXml = MenuXmlFileBytes(FDesign.BuildMenuXml(false, true, true), FDesign.FDemoBlock, &FPublished.Document());
    try {
        CheckNamesStorable(outFolder, PublishedNames(kind));
    } catch (...) {
        // No write has started yet, so the folder can close at once. A folder this publish made is
        // removed, and rmdir only takes it while it is empty.
        FOut.reset();
        if (!hadFolder)
            QDir().rmdir(outFolder);
        throw;
    }
    try {
        WriteOutputFiles(kind, outFolder, paths);
    } catch (...) {
        // A copy started earlier that failed is the failure to report, and the caller's clean-up
        // must not race with copies still reading the working folder.
        FinishBackgroundWrites();
        throw;
    }
    FinishBackgroundWrites();
}

void TPublisher::InBackground(const std::function<void()> &write)
{
    FBackgroundWrites.push_back(RunOnOwnThread(write));
}

void TPublisher::FinishBackgroundWrites()
{
    std::exception_ptr first;
    // Every write is waited on even after one fails, so no thread outlives the call. Only the
    // earliest-started failure is kept.
    for (std::future<void> &write : FBackgroundWrites) {
        try {
            write.get();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    // Cleared before the rethrow, so a later call has no consumed futures to wait on.
    FBackgroundWrites.clear();
    if (first)
        std::rethrow_exception(first);
}

void TPublisher::WriteOutputFiles(int kind, const QString &outFolder, TPublishPathSetting &paths)
{
    WriteDescription(outFolder, paths);
    // The movie is copied unsynced, like media, under its published name.
    CopyIfPresent(SafePathUnder(FPreview.WorkFolder(), FDesign.CurrentMenuFileName), PublishedMovieName,
                  FileSync::Unsynced);
    switch (kind) {
    case pkMenuOnly:
        WriteMenuPage(outFolder);
        CopyTemplateFiles(outFolder, {ScriptFileName});
        CopyPublishExtras(outFolder, false, false);
        break;
    case pkFramePages:
        CopyTemplateFiles(outFolder, PageSiteFiles);
        WriteMenuPage(outFolder);
        WritePage(IndexPageName, FramePageText(PageContext(), FDesign.FPublishMenuSide));
        CopyPublishExtras(outFolder, true, false);
        break;
    case pkNonFramePages:
        CopyTemplateFiles(outFolder, PageSiteFiles);
        WritePage(IndexPageName, NonFramePageText(PageContext(), FDesign.FPublishMenuSide, true));
        CopyPublishExtras(outFolder, false, false);
        break;
    default: // pkCdRom
        CopyTemplateFiles(outFolder, {ScriptFileName});
        WriteMenuPage(outFolder);
        CopyPublishExtras(outFolder, false, true);
        break;
    }
}

void TPublisher::WriteDescription(const QString &outFolder, TPublishPathSetting &paths)
{
    if (paths.UseLastPublishPath)
        paths.PublishPath = outFolder;
    // Takes a raw FOut pointer, which lives until FinishBackgroundWrites has returned, and its own
    // copy of the bytes.
    InBackground([out = FOut.get(), xml = FPublishedXml] {
        out->WriteFile(MenuXmlName, xml, FileSync::Durable);
        out->WriteFile(MenuXmlScriptName, MenuXmlScript(xml), FileSync::Durable);
    });
    // Both names are noted as soon as they are queued. A media file of either name is then skipped
    // even while these writes still run.
    NoteWritten(MenuXmlName);
    NoteWritten(MenuXmlScriptName);
}

void TPublisher::WriteMenuPage(const QString &outFolder)
{
    // Set before WriteMenuHtml runs. From then on the working folder's menu page may hold the
    // published form, and a failure must refresh the preview.
    FMenuPagePublished = true;
    ::WriteMenuHtml(PageContext(), QStringLiteral("MenuPreview\\"), true);
    CopyIfPresent(FPreview.WorkFolder() + MenuPageFileName, MenuPageFileName);
}

void TPublisher::CopyTemplateFiles(const QString &outFolder, const QStringList &names)
{
    for (const QString &name : names)
        CopyIfPresent(FindPageTemplate(FDesign.ProgramFolder(), FDesign.IsHorizontal(), name), name);
}

QString TPublisher::AskPublishFolder(const QString &remembered)
{
    const QString start =
        ExistingFolderOrDefault(remembered, NativePath(FDesign.ProgramFolder(), QStringLiteral("Publish\\")));
    return FHost.BrowseForFolder(LangMsg(11), start);
}

void TPublisher::CopyPublishExtras(const QString &outFolder, bool mainBody, bool starter)
{
    if (starter) {
        // autorun.inf opens the menu page itself, so no starter program ships; one put in the
        // templates folder (autorun.exe) goes onto the CD-ROM beside it.
        const QString templates = NativePath(FDesign.ProgramFolder(), QStringLiteral("Templates\\"));
        for (const QString &name : {QStringLiteral("autorun.inf"), QStringLiteral("autorun.exe")})
            CopyIfPresent(FindTemplateFile(templates, name), name);
    }
    // The template's content page, under the name the frameset's content frame asks for.
    if (mainBody)
        CopyIfPresent(FindPageTemplate(FDesign.ProgramFolder(), FDesign.IsHorizontal(), QStringLiteral("MainBody.htm")),
                      ContentPageFileName);
    // Made even when the description names no media.
    FOut->MakeFolder(MediaFolderName);

    // The description this publish has just written there, as it was written.
    FDesign.NoteLoadedMenuXml(FPublished.Document(), FPublishedXml);
    // Empty names and names already written are skipped inside CopyPreviewFileTo.
    for (const QString &name : PublishedMedia())
        CopyPreviewFileTo(name);
}

QStringList TPublisher::PublishedMedia() const
{
    const TXMLUtils &description = FPublished;
    // Seven names: background, sound, main image, then icon images 1 to 4. Any of them may be
    // empty.
    QStringList names{description.GetBackgroundSrc(), description.GetSoundSrc(), description.GetMainImgSrc()};
    for (int number = 1; number <= 4; ++number)
        names << description.GetIconLinkImg(number);
    return names;
}

QStringList TPublisher::PublishedNames(int kind) const
{
    // The fixed names plus, for each kind, the same files WriteOutputFiles writes for it. The
    // check therefore covers the whole publish before anything is written.
    QStringList names{MenuXmlName, MenuXmlScriptName, PublishedMovieName, MediaFolderName};
    switch (kind) {
    case pkMenuOnly:
        names << MenuPageFileName << ScriptFileName;
        break;
    case pkFramePages:
        names << PageSiteFiles << MenuPageFileName << IndexPageName << ContentPageFileName;
        break;
    case pkNonFramePages:
        names << PageSiteFiles << IndexPageName;
        break;
    default: // pkCdRom
        names << ScriptFileName << MenuPageFileName << QStringLiteral("autorun.inf") << QStringLiteral("autorun.exe");
        break;
    }
    // The media as CopyPreviewFileTo copies them: those the working folder holds.
    for (const QString &name : PublishedMedia()) {
        // SafePathUnder gives "" for a name that climbs out of the working folder, and such a name
        // is left out as it would be at copy time.
        const QString source = name.isEmpty() ? QString() : SafePathUnder(FPreview.WorkFolder(), name);
        if (!source.isEmpty() && QFileInfo(source).isFile())
            names << SplitNameParts(name).join(QLatin1Char('/'));
    }
    return names;
}

void TPublisher::CopyPreviewFileTo(const QString &name)
{
    if (name.isEmpty())
        return;
    // The output folder's side is reached through its descriptors, which no link leads out of.
    const QString source = SafePathUnder(FPreview.WorkFolder(), name);
    const QString relative = ZipMemberName(name);
    // For example, a medium named "index.htm" in a non-frame publish would land on the page
    // WritePage wrote. FWritten holds that path, so nothing is copied.
    if (source.isEmpty() || relative.isEmpty() || !QFileInfo(source).isFile()
        || FWritten.contains(CleanPath(FOut->Path() + relative)))
        return;
    CopyIfPresent(source, relative, FileSync::Unsynced);
}

void TPublisher::AskOpenPublishedPage(const QString &page)
{
    // The message shows the page's folder, not the page itself.
    const QString text = LangMsg(45) + QStringLiteral(" [ ") + ExtractFilePath(page) + QStringLiteral(" ]\r\n") + LangMsg(46);
    if (ShowMsgBox(text, mtAlert, mbYesNo) == mrYes)
        OpenPageInBrowser(page);
}

void TPublisher::ReportCdRom(const QString &outFolder)
{
    const QString breakLine = QStringLiteral("\n\r");
    ShowMsgBox(LangMsg(14) + breakLine + outFolder + breakLine + breakLine + LangMsg(109), mtInformation, mbOK);
    OpenFolderInShell(outFolder);
}

void TPublisher::CopyIfPresent(const QString &source, const QString &name, FileSync sync)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    // Its folder is made here, before the copy's thread starts.
    QStringList folder = SplitNameParts(name);
    folder.removeLast();
    FOut->MakeFolder(folder.join(QLatin1Char('/')));
    // A failed copy throws from its thread. FinishBackgroundWrites rethrows it if no
    // earlier-started write failed.
    InBackground([out = FOut.get(), source, name, sync] {
        QString reason;
        if (!out->CopyFile(source, name, sync, &reason))
            throw Exception(QStringLiteral("Cannot copy file \"%1\" to \"%2\". %3").arg(source, out->Path() + name, reason));
    });
    // Noted when queued, not when finished, so later media cannot claim the name.
    NoteWritten(name);
}

void TPublisher::WritePage(const QString &name, const QString &text)
{
    // Written on the calling thread, synced, as UTF-8 with a byte-order mark.
    FOut->WriteFile(name, Utf8WithBom(text), FileSync::Durable);
    NoteWritten(name);
}

void TPublisher::NoteWritten(const QString &name)
{
    FWritten.insert(CleanPath(FOut->Path() + name));
}

TPageContext TPublisher::PageContext() const
{
    TPageContext ctx = FPreview.PageContext();
    // The preview's context, with the page options replaced by the text this publish wrote.
    ctx.PageOptions = FOptionsText;
    return ctx;
}

bool TPublisher::IsInWorkFolder(const QString &folder) const
{
    // Canonical paths resolve links and are empty for a folder that does not exist yet. Such a
    // folder counts as outside.
    const QString work = QFileInfo(FPreview.WorkFolder()).canonicalFilePath();
    const QString target = QFileInfo(folder).canonicalFilePath();
    // WithSlash keeps /work2 from matching /work. /work/x and /work itself both count as inside.
    return !work.isEmpty() && !target.isEmpty() && (target == work || target.startsWith(WithSlash(work)));
}

QString a_PublishExecute(TMenuDesign &design, const THtmlPageOptions &pageOptions, TPreviewSet &preview,
                         IPublishHost &host, TPublishPathSetting &paths)
{
    TPublisher publisher(design, pageOptions, preview, host);
    return publisher.a_PublishExecute(paths);
}
