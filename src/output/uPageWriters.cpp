/*
 * Builds the menu page, the frameset and the page without frames from a TPageContext, then writes
 * each one through WritePageFile as UTF-8 with a byte-order mark. Each size comes from the
 * design's background, the browser pane and the fit setting of the orientation. The page without
 * frames joins two bodies: one cut from a freshly built menu page, and one from the orientation's
 * MainBody.htm template. Preview and publishing differ in the movie name, the sizes and the scroll
 * flag.
 */
#include "uPageWriters.h"

#include "Errors.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QFile>
#include <algorithm>

namespace {

// Publishing always names the fixed PublishedMovieName; the preview names ctx.MenuFileName.
QString MovieName(const TPageContext &ctx, bool forPublish)
{
    return forPublish ? PublishedMovieName : ctx.MenuFileName;
}

} // namespace

void WritePageFile(const QString &path, const QString &text, FileSync sync)
{
    WriteFileWhole(path, Utf8WithBom(text), sync);
}

void WriteMenuHtml(const TPageContext &ctx, const QString &subFolder, bool forPublish)
{
    int width = ctx.BackgroundWidth;
    int height = ctx.BackgroundHeight;
    // Publishing keeps the background size, except that a vertical menu's width becomes the pane
    // width. The preview clamps the cross side to the pane instead: a horizontal 800x120
    // background in a pane 100 high gives height 100.
    if (forPublish) {
        // A vertical menu on the published page is as wide as the pane the user designed it in.
        if (!ctx.Horizontal)
            width = ctx.PaneWidth;
    } else if (ctx.Horizontal) {
        height = std::min(ctx.BackgroundHeight, ctx.PaneHeight);
    } else {
        width = std::min(ctx.BackgroundWidth, ctx.PaneWidth);
    }
    // Fit applies to the orientation's free side: the width for a horizontal menu, the height for
    // a vertical one.
    const bool fit = ctx.Horizontal ? ctx.FitPageWidth : ctx.FitPageHeight;
    const QString page = BuildTemplatePage(ctx.Env, ctx.PageOptions, MovieName(ctx, forPublish), width, height,
                                           forPublish, ctx.Horizontal, fit);
    // The working folder's menu page is made again at every refresh; publishing copies it out.
    WritePageFile(NativePath(ctx.Env.ProgramFolder, subFolder + MenuPageFileName), page, FileSync::Unsynced);
}

QString FramePageText(const TPageContext &ctx, int menuSide)
{
    // The scroll flag is always true here, and the pane width sets the menu frame's size.
    return BuildFramePage(ctx.Env, ctx.PageOptions, true, ctx.Horizontal, ctx.PaneWidth, menuSide);
}

void WriteFramePage(const TPageContext &ctx, const QString &fileName, int menuSide)
{
    if (!fileName.isEmpty())
        WritePageFile(fileName, FramePageText(ctx, menuSide));
}

QString BuildMenuHtmlBody(const TPageContext &ctx, bool forPublish)
{
    // The width is the background width for a horizontal menu and the pane width for a vertical
    // one. Fit only counts for a horizontal menu, and scroll is false whatever forPublish says.
    const int width = ctx.Horizontal ? ctx.BackgroundWidth : ctx.PaneWidth;
    const bool fit = ctx.Horizontal && ctx.FitPageWidth;
    const QString page = BuildTemplatePage(ctx.Env, ctx.PageOptions, MovieName(ctx, forPublish), width,
                                           ctx.BackgroundHeight, false, ctx.Horizontal, fit);
    // Only the part between the BODY markers is kept, since it goes inside the page without
    // frames.
    return CutPageBody(page);
}

QString ReadTemplateMainBody(const QString &programFolder, bool horizontal)
{
    const QString name = QStringLiteral("MainBody.htm");
    QString path = FindPageTemplate(programFolder, horizontal, name);
    if (path.isEmpty()) // reported with the path it was looked for under
        path = NativePath(programFolder, QStringLiteral("Templates\\") + OrientationFolder(horizontal, QStringLiteral("HTML\\")) + name);
    return CutPageBody(ReadUtf8File(path));
}

QString NonFramePageText(const TPageContext &ctx, int menuSide, bool forPublish)
{
    const QString menuBody = BuildMenuHtmlBody(ctx, forPublish);
    const QString contentBody = ReadTemplateMainBody(ctx.Env.ProgramFolder, ctx.Horizontal);
    return BuildNonFramePage(ctx.Env, ctx.PageOptions, menuBody, contentBody, menuSide, ctx.Horizontal, true);
}

void WriteNonFramePage(const TPageContext &ctx, const QString &fileName, int menuSide, bool forPublish)
{
    if (!fileName.isEmpty())
        WritePageFile(fileName, NonFramePageText(ctx, menuSide, forPublish));
}

bool CopyContentPage(const QString &programFolder, bool horizontal, const QString &folder)
{
    const QString source = FindPageTemplate(programFolder, horizontal, QStringLiteral("MainBody.htm"));
    if (source.isEmpty())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The template's bytes are copied unchanged: unlike WritePageFile, nothing is decoded and no
    // byte-order mark is added.
    const QByteArray bytes = in.readAll();
    WriteFileWhole(WithSlash(folder) + ContentPageFileName, bytes);
    return true;
}
