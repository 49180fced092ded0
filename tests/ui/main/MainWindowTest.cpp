// The main window end to end: the blank project at start, and a design shown by the menu player
// in the window's own browser pane after a refresh.
#include "Messages.h"
#include "ClickLabel.h"
#include "TestSupport.h"
#include "uAbout.h"
#include "uMain.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Fills the temporary program folder with the shipped Templates and Lang trees, then creates the
// two flashmenu folders under MenuPreview and Templates/Preview, which start out empty.
void CopyShippedTemplates(const TempFolder &prog)
{
    CopyTree(ShippedDataDir() + "Templates", prog.file("Templates"));
    CopyTree(ShippedDataDir() + "Lang", prog.file("Lang"));
    for (const char *folder : {"MenuPreview/flashmenu", "Templates/Preview/flashmenu"})
        QDir().mkpath(prog.file(folder));
}

// Runs a script in the view's page and spins the event loop in 10 ms steps until the result
// callback fires, for at most 10 seconds; on a timeout it returns an invalid QVariant, so
// toString() gives an empty string.
QVariant RunJs(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
        QTest::qWait(10);
    return result;
}

// Waits until the page at url has drawn its menu (or given up) and returns the player's state.
QString WaitForMenu(QWebEngineView *view, const QUrl &url)
{
    QElapsedTimer t;
    t.start();
    QString state;
    // Polls every 50 ms for up to 20 seconds. The page is only queried once the view shows the
    // expected url, so an earlier page is never read. The result is the last state seen: "none"
    // when no menu div exists, and empty when the page never arrived.
    while (t.elapsed() < 20000) {
        if (view->url() == url)
            state = RunJs(view, "(function(){var m=document.querySelector('div.tvnr-menu');"
                                "return m ? String(m.getAttribute('data-state')) : 'none';})()")
                        .toString();
        if (state == "ready" || state == "error")
            break;
        QTest::qWait(50);
    }
    return state;
}

// Each test gets a fresh program folder holding the shipped templates. The box member collects the
// message boxes the window asks for, so tests can check them instead of a dialog blocking.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultTexts();
        CopyShippedTemplates(prog);
    }
    TempFolder prog;
    ScriptedMessageBox box;
};

} // namespace

// With no project open, the constructor writes the Horizontal NoMenu template to the preview file,
// with both placeholders replaced by the default texts.
TEST_F(MainWindow, StartsWithTheBlankProject)
{
    TfrmMain w(prog.path());
    EXPECT_EQ(w.Design().FNoProject, 1);
    QByteArray page = prog.read("Templates/Horizontal/HTML/NoMenu.htm");
    page.replace("%NO_PROJECT%", "No project is open.");
    page.replace("%NO_PROJECT_HINT%", "Start a new project or open an existing one to see its menu here.");
    EXPECT_EQ(prog.read("MenuPreview/flashmenu.htm"), page);
    EXPECT_EQ(w.Browser()->Size(), w.findChild<QWebEngineView *>("WebBrowser")->size());
    EXPECT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();
}

// The view stays without a url until Start puts the window on screen.
TEST_F(MainWindow, TheBlankPageLoadsOnceTheWindowIsOnScreen)
{
    TfrmMain w(prog.path());
    auto *view = w.findChild<QWebEngineView *>("WebBrowser");
    EXPECT_TRUE(view->url().isEmpty());
    w.Start({prog.file("MenuPreview/flashmenu.htm")});  // a file of no known type: no wizard
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(prog.file("MenuPreview/flashmenu.htm")));
}

// The expected captions list Menu1 to Menu3 before the added entry, so the design already holds
// three main buttons when the test adds its own.
TEST_F(MainWindow, APreviewRefreshShowsTheDesignInTheBrowserPane)
{
    TfrmMain w(prog.path());
    w.resize(1000, 600);
    w.show();
    TMenuDesign &d = w.Design();
    d.SetNoProject(false);
    // The returned id is the parent that the sub-entry hangs under.
    const int id = d.AddMainMenuEntry(QString(), "News & Views", true, "mainFrame", "news.htm");
    d.AddSubMenuEntry(id, "Archive", "_blank", "archive.htm");
    w.RefreshPreview();
    ASSERT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();

    auto *view = w.findChild<QWebEngineView *>("WebBrowser");
    // Anything but "ready", such as "error", "none" or a timeout, stops the test before the page
    // is queried.
    ASSERT_EQ(WaitForMenu(view, QUrl::fromLocalFile(prog.file("MenuPreview/flashmenu.htm"))), "ready");
    const QString captions = RunJs(view, "Array.from(document.querySelectorAll('.tvnr-bar > .tvnr-item > a'))"
                                         ".map(function(a){return a.textContent.trim();}).join('|')")
                                 .toString();
    EXPECT_EQ(captions, "Menu1|Menu2|Menu3|News & Views");
    const QString sub = RunJs(view, "(function(){var a=document.querySelector('.tvnr-submenu a.tvnr-sub');"
                                    "return a.textContent.trim()+' '+a.getAttribute('href')+' '+a.getAttribute('target');})()")
                            .toString();
    EXPECT_EQ(sub, "Archive archive.htm _blank");
}

// The URL opener is swapped for one that records each address and reports success, so no message
// is expected.
TEST_F(MainWindow, HelpItemsOpenTheirAddresses)
{
    InitVersionInfo();
    QStringList opened;
    UrlOpener previous = SetUrlOpener([&](const QString &a) {
        opened << a;
        return true;
    });
    TfrmMain w(prog.path());
    for (const char *name : {"miUserGuide", "miSupport", "miH_MB1"})
        w.findChild<QAction *>(name)->trigger();
    // Restored before `opened` goes out of scope, because the recording lambda holds a reference
    // to it.
    SetUrlOpener(previous);
    EXPECT_EQ(opened, QStringList({WebLink(0), WebLink(1), WebLink(2)}));
}

// An opener that reports failure makes every link produce an error message, including the site
// label in the About dialog.
TEST_F(MainWindow, WebLinksTheDesktopCannotOpenAreReported)
{
    InitVersionInfo();
    QStringList opened;
    UrlOpener previous = SetUrlOpener([&](const QString &a) {
        opened << a;
        return false;
    });
    TfrmMain w(prog.path());
    for (const char *name : {"miUserGuide", "miSupport", "miH_MB1"})
        w.findChild<QAction *>(name)->trigger();
    // Registered before the action is triggered, so it runs when the dialog appears.
    WhenShown<TfrmAbout>([](TfrmAbout *d) {
        QTest::mouseClick(d->lblR_Site, Qt::LeftButton);
        d->btnOK->click();
    });
    w.findChild<QAction *>("a_About")->trigger();
    SetUrlOpener(previous);
    // Three help links in menu order, then the About dialog's site link.
    const QStringList links{WebLink(0), WebLink(1), WebLink(2), WebLink(26)};
    EXPECT_EQ(opened, links);
    QStringList said;
    for (const QString &link : links)
        said << QStringLiteral("The page \"%1\" cannot be opened in the browser.").arg(link);
    EXPECT_EQ(box.texts().join("\n").toStdString(), said.join("\n").toStdString());
    // Every reported message uses the error icon.
    for (const MessageBoxRequest &r : box.shown())
        EXPECT_EQ(r.icon, MsgIcon::Error);
}
