/*
 * Tests the page writers against the fixture's templates. Each writer gets a TPageContext from
 * context(), and its output is read back from disk as UTF-8 after a byte order mark. The menu page
 * tests fix how placeholders are filled, how titles and the movie name are escaped, and the width
 * and height rules for preview and published pages. The frameset, the page without frames and the
 * content-body reader are checked the same way. The last tests fix the failures: an Exception for
 * a missing folder, a missing content body or a full disk, with no page written and an old page
 * kept whole.
 */
#include "PageFixture.h"
#include "uPageWriters.h"

#include "Errors.h"

class PageWriters : public PageTemplates {
protected:
    void SetUp() override
    {
        PageTemplates::SetUp();
        // The writers are given the prefix "MenuPreview\\", so this folder must exist before any
        // test writes flashmenu.htm.
        QDir(prog.path()).mkpath(QStringLiteral("MenuPreview"));
    }

    // The 900x800 background is larger than the 700x500 pane on both sides, so each size rule
    // shows which of the two it took. The quotes in the menu file name show where it is escaped as
    // &quot;.
    TPageContext context(bool horizontal) const
    {
        TPageContext c;
        c.Env = env();
        c.Horizontal = horizontal;
        c.PaneWidth = 700;
        c.PaneHeight = 500;
        c.BackgroundWidth = 900;
        c.BackgroundHeight = 800;
        c.MenuFileName = QStringLiteral("menu \"2\".swf");
        c.PageOptions = RichOptions;
        return c;
    }

    // Only sizes, movie and scroll: the size rules read more easily on a one-line template.
    void useSizeTemplate()
    {
        for (bool h : {true, false})
            put(h, QStringLiteral("Template.htm"),
                QStringLiteral("%HTML_WIDTH_FOR_FLASH_MENU%x%HTML_HEIGHT_FOR_FLASH_MENU% %HTML_FLASH_FILE_NAME% [%SCROLL%]"));
    }

    // Also checks that the page starts with the three BOM bytes, and strips them before decoding.
    QString menuPage(const TPageContext &c, bool forPublish)
    {
        WriteMenuHtml(c, QStringLiteral("MenuPreview\\"), forPublish);
        const QByteArray bytes = prog.read(QStringLiteral("MenuPreview/flashmenu.htm"));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(bytes.mid(3));
    }

    // Lists plain files only, so a test can see that a failing writer left no page behind.
    QStringList previewFiles() const { return QDir(prog.file("MenuPreview")).entryList(QDir::Files); }
};

TEST_F(PageWriters, PreviewMenuPageWholeFile)
{
    // Preview, horizontal: the width is the background's 900 and the height is the smaller of
    // background 800 and pane 500. The movie keeps its own name, escaped, and scroll="no" is
    // written. Unknown placeholders, and %HTML_TITLE% inside the description, stay as written.
    WriteMenuHtml(context(true), QStringLiteral("MenuPreview\\"), false);
    const QString expected = Lines({
        R"(<html scroll="no"><head><meta charset="UTF-8"><title>Tom &amp; Jerry&#39;s &lt;b&gt; 00FF00</title>)",
        R"(<meta name="description" content="Say &quot;hi&quot; &amp; %HTML_TITLE% alpha, gamma, &lt;omega&gt;"><meta name="keywords" content="alpha, gamma, &lt;omega&gt;">)",
        R"(<script>Run("menu &quot;2&quot;.swf", "900", "500", "Tom &amp; Jerry&#39;s &lt;b&gt; 00FF00", "%HTML_MENU_SCRIPT%", "scroll="no"");</script></head><body bgcolor="#00FF00">)",
        R"(<!--BODY--><noscript><embed src="menu &quot;2&quot;.swf" width="900" height="500"></noscript><!--/BODY-->)",
        R"(%UNKNOWN% %HTML_FILE_NAME%</body></html>)",
    });
    EXPECT_EQ(prog.read(QStringLiteral("MenuPreview/flashmenu.htm")), Utf8WithBom(expected));
}

TEST_F(PageWriters, PublishedMenuPageWholeFile)
{
    // Published: the movie becomes flashmenu.swf, the size is the whole background, 900x800, and
    // the scroll value is empty, which leaves "<html >".
    WriteMenuHtml(context(true), QStringLiteral("MenuPreview\\"), true);
    const QString expected = Lines({
        R"(<html ><head><meta charset="UTF-8"><title>Tom &amp; Jerry&#39;s &lt;b&gt; 00FF00</title>)",
        R"(<meta name="description" content="Say &quot;hi&quot; &amp; %HTML_TITLE% alpha, gamma, &lt;omega&gt;"><meta name="keywords" content="alpha, gamma, &lt;omega&gt;">)",
        R"(<script>Run("flashmenu.swf", "900", "800", "Tom &amp; Jerry&#39;s &lt;b&gt; 00FF00", "%HTML_MENU_SCRIPT%", "");</script></head><body bgcolor="#00FF00">)",
        R"(<!--BODY--><noscript><embed src="flashmenu.swf" width="900" height="800"></noscript><!--/BODY-->)",
        R"(%UNKNOWN% %HTML_FILE_NAME%</body></html>)",
    });
    EXPECT_EQ(prog.read(QStringLiteral("MenuPreview/flashmenu.htm")), Utf8WithBom(expected));
}

// Menu-page sizes: the preview takes the smaller of background and pane on the free side, the
// published vertical page the pane's width; the fit flag of the orientation makes "100%".
TEST_F(PageWriters, MenuPageSizeRules)
{
    useSizeTemplate();
    struct Row { bool horizontal; int paneW, paneH, bgW, bgH; bool fitW, fitH, publish; const char *size; };
    const Row rows[] = {
        {true, 700, 500, 900, 800, false, false, false, "900x500"},
        {true, 700, 900, 900, 800, false, false, false, "900x800"},
        {true, 700, 500, 900, 800, false, false, true, "900x800"},
        {true, 100, 900, 900, 800, false, false, false, "900x800"},   // pane width plays no part
        {true, 700, 500, 900, 800, true, false, false, "100%x500"},
        {true, 700, 500, 900, 800, true, false, true, "100%x800"},
        {true, 700, 500, 900, 800, false, true, true, "900x800"},     // not the horizontal flag
        {false, 150, 500, 180, 800, false, false, false, "150x800"},
        {false, 1000, 500, 180, 800, false, false, false, "180x800"},
        {false, 150, 500, 180, 800, false, false, true, "150x800"},
        {false, 1000, 10, 180, 800, false, false, true, "1000x800"},  // published: the pane, even wider
        {false, 700, 500, 900, 800, false, true, false, "700x100%"},
        {false, 700, 500, 900, 800, false, true, true, "700x100%"},
        {false, 700, 500, 900, 800, true, false, true, "700x800"},    // not the vertical flag
    };
    for (const Row &r : rows) {
        TPageContext c = context(r.horizontal);
        c.PaneWidth = r.paneW;
        c.PaneHeight = r.paneH;
        c.BackgroundWidth = r.bgW;
        c.BackgroundHeight = r.bgH;
        c.FitPageWidth = r.fitW;
        c.FitPageHeight = r.fitH;
        // The tail after the size shows which movie name and scroll value the page carried,
        // preview or published.
        const QString tail = r.publish ? QStringLiteral(" flashmenu.swf []")
                                       : QStringLiteral(R"( menu &quot;2&quot;.swf [scroll="no"])");
        // The row's index is streamed on failure so the failing row can be found.
        EXPECT_EQ(menuPage(c, r.publish), QString::fromLatin1(r.size) + tail) << (&r - rows);
    }
}
TEST_F(PageWriters, MenuBodySizesForThePageWithoutFrames)
{
    // Only the horizontal template has the BODY markers; the vertical one is taken whole, so both
    // ways of building the body are exercised.
    put(true, QStringLiteral("Template.htm"), QStringLiteral("head<!--BODY-->%HTML_WIDTH_FOR_FLASH_MENU%x%HTML_HEIGHT_FOR_FLASH_MENU% %HTML_FLASH_FILE_NAME% [%SCROLL%]<!--/BODY-->tail"));
    put(false, QStringLiteral("Template.htm"), QStringLiteral("%HTML_WIDTH_FOR_FLASH_MENU%x%HTML_HEIGHT_FOR_FLASH_MENU% [%SCROLL%]"));
    TPageContext h = context(true);
    h.FitPageWidth = true;
    // In the body the horizontal height is the background's 800 even for the preview, not the 500
    // of the whole preview page. Only the movie name differs between preview and publish, and
    // scroll="no" stays in both.
    EXPECT_EQ(BuildMenuHtmlBody(h, false), R"(100%x800 menu &quot;2&quot;.swf [scroll="no"])");
    EXPECT_EQ(BuildMenuHtmlBody(h, true), R"(100%x800 flashmenu.swf [scroll="no"])");
    h.FitPageWidth = false;
    EXPECT_EQ(BuildMenuHtmlBody(h, true), R"(900x800 flashmenu.swf [scroll="no"])");

    // A vertical menu fitted to the page height keeps its height as a number here.
    TPageContext v = context(false);
    v.FitPageHeight = true;
    v.BackgroundWidth = 180;
    // The vertical body width is the pane's 700, not the smaller 180 of the background. The whole
    // preview page below takes 180 and writes the fitted height as 100%.
    EXPECT_EQ(BuildMenuHtmlBody(v, false), R"(700x800 [scroll="no"])");
    WriteMenuHtml(v, QStringLiteral("MenuPreview\\"), false);
    EXPECT_EQ(prog.read(QStringLiteral("MenuPreview/flashmenu.htm")), Utf8WithBom(R"(180x100% [scroll="no"])"));
}

TEST_F(PageWriters, FramesetFile)
{
    WriteFramePage(context(false), QString(), 1);
    EXPECT_EQ(previewFiles(), QStringList());

    const QString file = prog.file(QStringLiteral("MenuPreview/index.htm"));
    // Vertical frameset: the menu column is the pane's 700 wide. The placeholders in the script
    // and after the frameset stay unfilled, and only the colour is filled in.
    WriteFramePage(context(false), file, 1);
    const QString expected = RichTitleLine + QLatin1Char('\n') + RichMetaLine + QLatin1Char('\n') + Lines({
        R"(<script>Run("%HTML_FLASH_FILE_NAME%", "*", "%HTML_HEIGHT_FOR_FLASH_MENU%", "%HTML_TITLE%", "%HTML_MENU_SCRIPT%", "%SCROLL%");</script></head>)",
        R"(<frameset cols="*,700" >)",
        R"(<frame name="mainFrame" title="Content" src="mainbody.htm">)",
        R"(<frame name="main" title="Menu" scrolling="NO" noresize src="flashmenu.htm">)",
        R"(</frameset><noscript>x</noscript> %HTML_FLASH_FILE_NAME% %HTML_HEIGHT_FOR_FLASH_MENU% #00FF00</html>)",
    });
    EXPECT_EQ(ReadFileBytes(file), Utf8WithBom(expected));
}

TEST_F(PageWriters, PageWithoutFramesFile)
{
    put(false, QStringLiteral("Template.htm"),
        QStringLiteral("<html><!--BODY--><embed src=\"%HTML_FLASH_FILE_NAME%\" width=\"%HTML_WIDTH_FOR_FLASH_MENU%\" height=\"%HTML_HEIGHT_FOR_FLASH_MENU%\"><!--/BODY--></html>"));
    TPageContext c = context(false);
    c.FitPageHeight = true;

    // An empty file name writes no page and raises no error.
    WriteNonFramePage(c, QString(), 1, true);
    EXPECT_EQ(previewFiles(), QStringList());

    const QString file = prog.file(QStringLiteral("MenuPreview/index.htm"));
    // Position 1 puts the content body before the menu cell, and true gives the published movie
    // name. The width is the pane's 700, and the height stays 800 although FitPageHeight is set.
    WriteNonFramePage(c, file, 1, true);
    const QString expected = RichTitleLine + QLatin1Char('\n') + RichMetaLine + QLatin1Char('\n') + Lines({
        R"(%HTML_MENU_SCRIPT%</head><body bgcolor="#00FF00" >)",
        "<td><p>Café – 日本語</p></td><td><embed src=\"flashmenu.swf\" width=\"700\" height=\"800\"></td>",
        R"(%HTML_NOSCRIPT_OPEN%%HTML_NOSCRIPT_CLOSE%</body></html>)",
    });
    EXPECT_EQ(ReadFileBytes(file), Utf8WithBom(expected));

    // Position -1 moves the menu cell first, and false keeps the preview movie name, escaped.
    WriteNonFramePage(c, file, -1, false);
    const QString left = RichTitleLine + QLatin1Char('\n') + RichMetaLine + QLatin1Char('\n') + Lines({
        R"(%HTML_MENU_SCRIPT%</head><body bgcolor="#00FF00" >)",
        "<td><embed src=\"menu &quot;2&quot;.swf\" width=\"700\" height=\"800\"></td><td><p>Café – 日本語</p></td>",
        R"(%HTML_NOSCRIPT_OPEN%%HTML_NOSCRIPT_CLOSE%</body></html>)",
    });
    EXPECT_EQ(ReadFileBytes(file), Utf8WithBom(left));
}

TEST_F(PageWriters, MainBodyIsCutAndDecoded)
{
    // The horizontal body is the text between the markers, decoded as UTF-8.
    EXPECT_EQ(ReadTemplateMainBody(prog.path(), true), QString::fromUtf8("<p>Café – 日本語</p>"));
    // Without markers, the whole file after its BOM is the body.
    put(false, QStringLiteral("MainBody.htm"), QByteArray("\xEF\xBB\xBF<p>no markers</p>"));
    EXPECT_EQ(ReadTemplateMainBody(prog.path(), false), "<p>no markers</p>");
    remove(false, QStringLiteral("MainBody.htm"));
    try {
        ReadTemplateMainBody(prog.path(), false);
        ADD_FAILURE();
    } catch (const Exception &e) {
        // The message names the Vertical template folder, so false selects the vertical templates.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"%1Templates/Vertical/HTML/MainBody.htm\".").arg(prog.path())))
            << e.Message().toStdString();
    }
    // Without a content body there is no page without frames, and no file is written.
    EXPECT_THROW(WriteNonFramePage(context(false), prog.file("MenuPreview/index.htm"), 0, false), Exception);
    EXPECT_EQ(previewFiles(), QStringList());
}

TEST_F(PageWriters, FailedWritesAreRaised)
{
    // A missing folder.
    EXPECT_THROW(WriteMenuHtml(context(true), QStringLiteral("NoSuchFolder\\"), false), Exception);
    // The failed write creates no folder.
    EXPECT_FALSE(prog.exists(QStringLiteral("NoSuchFolder")));
    // A folder where the page should go.
    QDir(prog.path()).mkpath(QStringLiteral("MenuPreview/index.htm"));
    // A directory at the page's path makes the write fail, and the directory is left as it was.
    EXPECT_THROW(WriteFramePage(context(true), prog.file("MenuPreview/index.htm"), 0), Exception);
    EXPECT_TRUE(QFileInfo(prog.file("MenuPreview/index.htm")).isDir());
}

TEST_F(PageWriters, FailedWriteLeavesTheOldPageWhole)
{
    // The disk is full before the new page is whole: the old page must stay as it was.
    const QString file = prog.file(QStringLiteral("MenuPreview/page.htm"));
    WriteFileBytes(file, "old page");
    try {
        // The limit holds for this scope only; the eight bytes of "new page" exceed its four, so
        // the write fails partway.
        FileSizeLimit limit(4);
        WritePageFile(file, QStringLiteral("new page"));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\".").arg(file)));
    }
    EXPECT_EQ(ReadFileBytes(file), QByteArray("old page"));
    // Hidden files are listed too, so no partly written file may be left beside the page.
    EXPECT_EQ(QDir(prog.file("MenuPreview")).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
}

TEST_F(PageWriters, ContentPageIsCopiedUnderTheNameTheFramesetAsksFor)
{
    const QString out = prog.file(QStringLiteral("out"));
    QDir().mkpath(out);
    // The source, renamed in upper case, must still be found, and the copy lands as lower-case
    // mainbody.htm, the name the frameset's frame asks for.
    QFile::rename(prog.file("Templates/Horizontal/HTML/MainBody.htm"), prog.file("Templates/Horizontal/HTML/MAINBODY.HTM"));
    // A stale copy at the target is replaced, not kept.
    WriteFileBytes(out + QStringLiteral("/mainbody.htm"), "stale");
    EXPECT_TRUE(CopyContentPage(prog.path(), true, out));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("mainbody.htm")});
    EXPECT_EQ(ReadFileBytes(out + QStringLiteral("/mainbody.htm")), MainBodyText.toUtf8());

    remove(false, QStringLiteral("MainBody.htm"));
    const QString out2 = prog.file(QStringLiteral("out2"));
    QDir().mkpath(out2);
    // With no vertical content body the copy returns false, and the target folder stays empty.
    EXPECT_FALSE(CopyContentPage(prog.path(), false, out2));
    EXPECT_EQ(QDir(out2).entryList(QDir::Files), QStringList());
}
