// Published sites as their visitors meet them in real browsers: the program publishes a few designs
// in every output type, and the scripts beside this file serve them on the loopback address and try
// them in Chromium (touch, phone and tablet sizes, zoom, a long sub-menu in a frameset), Firefox and
// WebKitGTK (a right-to-left caption), the Nu HTML checker and axe.
#include "PublishFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// What a script's exit status says: passed, failed, or skipped (a browser is missing).
constexpr int kSkipped = 77;

class BrowserVisitors : public PublishBanner {
protected:
    QJsonArray sites;

    void Start(bool horizontal)
    {
        // A vertical menu is published as wide as the designer's pane, here wider than the design.
        if (horizontal)
            Banner(true, QSize(1004, 150), QPoint(300, 100), QSize(1000, 150));
        else
            Banner(false, QSize(180, 460), QPoint(20, 120), QSize(240, 460));
    }

    // The road of a touch visitor: a parent that links into its own window, one without a link and
    // a plain button, each main button with its own address.
    void TouchDesign(bool horizontal)
    {
        Start(horizontal);
        design.AddMainMenuEntry(QString(), "Home", true, "_self", "home.htm");
        const int products = design.AddMainMenuEntry(QString(), "Products", true, "_self", "products.htm");
        for (int n = 1; n <= 3; ++n)
            design.AddSubMenuEntry(products, QStringLiteral("Product %1").arg(n), "_self", QStringLiteral("product-%1.htm").arg(n));
        const int about = design.AddMainMenuEntry(QString(), "About", true, "", "");
        design.AddSubMenuEntry(about, "Team", "_self", "team.htm");
        design.AddSubMenuEntry(about, "History", "_self", "history.htm");
    }

    // Real-world content: markup, right-to-left and CJK captions, a font face in other letters,
    // texts pasted with controls no page may hold, links a site's author writes (blanks, fragments,
    // queries, dropped schemes, a window name that begins with "_") and an icon link without a label.
    void WorldDesign(bool horizontal)
    {
        Start(horizontal);
        page.Title = "Caf\u00e9\u0085 & Co";
        design.FTitleOptions.Text = "Caf\u00e9 & <Co>\u0085";
        design.FStoreOptions.TitleX = 10;
        design.FStoreOptions.TitleY = 5;
        design.FStoreOptions.Fonts[fsMainNormal].Name = "IPA\u30b4\u30b7\u30c3\u30af";
        design.FStoreOptions.Fonts[fsSubNormal].Name = "DejaVu\u0085 Sans";
        design.AddMainMenuEntry(QString(), "<b>Home</b> & Garden", true, "", "my page.htm");
        design.AddMainMenuEntry(QString(), "\u05e6\u05d5\u05e8 \u05e7\u05e9\u05e8!", true, "_self", "contact us.htm#form 2");
        const int world = design.AddMainMenuEntry(QString(), "\u65e5\u672c\u8a9e", true, "_blank", "\u00fcber.htm?a=1&b=2");
        design.AddSubMenuEntry(world, "\u0627\u062a\u0635\u0644 \u0628\u0646\u0627", "mainFrame", "javascript:alert(1)");
        design.AddSubMenuEntry(world, "Data", "", "data:text/html,<p>x</p>");
        design.AddSubMenuEntry(world, "Mail \U0001F600", "", "mailto:info@example.com");
        const int more = design.AddSubMenuEntry(world, "More", "", "");
        design.AddSubMenuEntry(more, "Archive", "_self", "archive.htm");
        design.AddSubMenuEntry(world, "Shop", "_shop", "shop.htm");
        design.AddSubMenuEntry(world, "<i>Sale\u0085</i> \ufdd0now&#133;", "_self", "sale\ufdd0.htm");
        design.FIconInfo.Items[0] = TIconLinkItem{1, "IconLink\\mail.jpg", "contact us.htm", "_self", "", 100, 1};
        const int plain = design.AddMainMenuEntry(QString(), "Links", true, "", "");
        design.AddSubMenuEntry(plain, "Percent 100%", "_self", "100% sure.htm");
        design.AddSubMenuEntry(plain, "Terms and conditions of delivery, payment and returns for customers in the European "
                                      "Union and Switzerland (2026 edition)", "_self", "terms.htm");
    }

    // What a stranger who may write the published folder can put in the description: a caption of
    // markup nested 150,000 deep.
    void StrangerDesign()
    {
        Start(true);
        design.AddMainMenuEntry(QString(), QStringLiteral("<b>").repeated(150000) + "Deep", true, "_self", "deep.htm");
    }

    // Twelve main buttons, the fourth and the last with 25 sub-entries, the 24th of the last's with
    // three, the fifth with three.
    void LongDesign()
    {
        Start(true);
        design.FMenuX = 10;
        for (int m = 1; m <= 12; ++m) {
            const int id = design.AddMainMenuEntry(QString(), QStringLiteral("Main %1").arg(m), true, "mainFrame",
                                                   QStringLiteral("main-%1.htm").arg(m));
            for (int n = 1; n <= (m == 4 || m == 12 ? 25 : m == 5 ? 3 : 0); ++n) {
                const int entry = design.AddSubMenuEntry(id, QStringLiteral("Entry %1.%2").arg(m).arg(n), "mainFrame",
                                                         QStringLiteral("entry-%1-%2.htm").arg(m).arg(n));
                for (int k = 1; k <= (m == 12 && n == 24 ? 3 : 0); ++k)
                    design.AddSubMenuEntry(entry, QStringLiteral("Deep %1").arg(k), "mainFrame", QStringLiteral("deep-%1.htm").arg(k));
            }
        }
    }

    // A vertical menu with a list wider than the room its frame leaves beside the bar.
    void WideListsDesign()
    {
        Start(false);
        const int products = design.AddMainMenuEntry(QString(), "Products", true, "mainFrame", "products.htm");
        design.AddSubMenuEntry(products, "Kitchen and dining appliances", "mainFrame", "kitchen.htm");
        design.AddSubMenuEntry(products, "Garden", "mainFrame", "garden.htm");
        const int services = design.AddMainMenuEntry(QString(), "Services", true, "mainFrame", "services.htm");
        design.AddSubMenuEntry(services, "Repairs", "mainFrame", "repairs.htm");
    }

    // Publishes the design as the given output types into sites/<name>-<h|v>-<kind>/, the menu on
    // the given side (-1 as the settings start, 1 right or below).
    void PublishAs(const QString &name, const QList<int> &kinds, int side = -1)
    {
        for (int kind : kinds) {
            const QString folderName = QStringLiteral("%1-%2-%3").arg(name, design.IsHorizontal() ? "h" : "v").arg(kind);
            const QString folder = outRoot.file("sites/" + folderName);
            QDir().mkpath(folder);
            ASSERT_FALSE(publish(QStringLiteral("%1=%2").arg(kind).arg(side), folder).isEmpty()) << qPrintable(folderName);
            const bool index = kind == pkFramePages || kind == pkNonFramePages;
            sites.append(QJsonObject{{"name", folderName}, {"design", name}, {"horizontal", design.IsHorizontal()},
                                     {"kind", kind}, {"page", folderName + (index ? "/index.htm" : "/flashmenu.htm")}});
        }
    }

    // A copy of a published menu page as a site's author makes it part of a right-to-left site:
    // sites/<name>-rtl/, its page in the direction right to left.
    void RightToLeftCopy(const QString &name)
    {
        const QString folder = outRoot.file("sites/" + name + "-rtl");
        CopyTree(outRoot.file("sites/" + name), folder);
        QFile page(folder + "/flashmenu.htm");
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        QByteArray text = page.readAll();
        page.close();
        ASSERT_TRUE(text.contains("<html>"));
        text.replace("<html>", "<html dir=\"rtl\" lang=\"he\">");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
        page.write(text);
        page.close();
        sites.append(QJsonObject{{"name", name + "-rtl"}, {"design", "rtl"}, {"horizontal", true}, {"kind", pkMenuOnly},
                                 {"page", name + "-rtl/flashmenu.htm"}});
    }

    // Runs tests/web/<script> on the published sites; fails with what it printed unless it passed,
    // skips when it says a browser is missing.
    void RunScript(const QStringList &arguments)
    {
        QFile manifest(outRoot.file("sites/sites.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(QJsonDocument(sites).toJson());
        manifest.close();
        const QString node = QStandardPaths::findExecutable("node");
        if (node.isEmpty())
            GTEST_SKIP() << "node is not installed";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NODE_PATH", TOLVANAR_WEB_MODULES);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(node, QStringList{QStringLiteral(TOLVANAR_WEB_DIR "/") + arguments.first(), outRoot.file("sites")}
                          + arguments.mid(1));
        ASSERT_TRUE(p.waitForStarted());
        const bool finished = p.waitForFinished(540000);
        const QString said = QString::fromUtf8(p.readAll());
        if (!finished)
            p.kill();
        ASSERT_TRUE(finished) << "no answer in time:\n" << qPrintable(said);
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == kSkipped)
            GTEST_SKIP() << qPrintable(said.trimmed());
        std::printf("%s", qPrintable(said));
        EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << "the findings are above";
    }
};

const QList<int> kEveryKind{pkMenuOnly, pkFramePages, pkNonFramePages, pkCdRom};

// On a 360x640 phone and a tablet, both ways round, with touch and a mobile viewport: every entry
// is reached by taps on a visitor's road, is large enough to hit and read, nothing scrolls sideways
// (at 200% page zoom with a list open neither); at 200% zoom the menu grows, at 300% the mouse
// reaches a list across the wrapped bar and a zoomed phone's list has room; touch, keyboard and
// mouse in turn open what the last of them asks; a Hebrew caption puts its "!" at its left end; a
// list with a caption wider than a phone stays inside the window, its captions whole; in a
// right-to-left page the lists open towards the left, and so do the arrow keys.
TEST_F(BrowserVisitors, PhonesAndTabletsByTouchZoomAndRightToLeftInChromium)
{
    for (bool horizontal : {true, false}) {
        TouchDesign(horizontal);
        PublishAs("touch", kEveryKind);
    }
    WorldDesign(true);
    PublishAs("world", kEveryKind);
    RightToLeftCopy("world-h-0");
    RunScript({"chromium.js", "visitors"});
}

// A 25-entry sub-menu in the frameset at 1280x800: the menu frame at rest holds the bar alone, the
// open list stays in the frame below its own button and over no other main button, and hovering
// another button opens that one's list; at 1024x600 a list opened from the last button's list shows
// whole. With a vertical menu's frame at the right, lists wider than it leave the menu where it is,
// under the pointer.
TEST_F(BrowserVisitors, LongSubMenuInAFramesetInChromium)
{
    LongDesign();
    PublishAs("long", {pkFramePages});
    WideListsDesign();
    PublishAs("wide", {pkFramePages}, 1);
    RunScript({"chromium.js", "frameset"});
}

// Firefox runs with a minimum font size of 24 px: the bar grows past the design's area, and no main
// button is cut off at its edge.
TEST_F(BrowserVisitors, RightToLeftCaptionInFirefox)
{
    WorldDesign(true);
    PublishAs("world", {pkMenuOnly});
    RunScript({"engines.js", "firefox"});
}

TEST_F(BrowserVisitors, RightToLeftCaptionInWebKit)
{
    WorldDesign(true);
    PublishAs("world", {pkMenuOnly});
    RunScript({"engines.js", "webkit"});
}

// A stranger's description draws at once: its deeply nested caption as its text.
TEST_F(BrowserVisitors, AStrangersDescriptionDrawsAtOnceInChromium)
{
    StrangerDesign();
    PublishAs("stranger", {pkMenuOnly});
    RunScript({"chromium.js", "strangers"});
}

// The Nu HTML checker on every output type, as published and as drawn by the page script, finds no
// error of what the program writes; axe finds nothing serious of the program's own tags.
TEST_F(BrowserVisitors, CheckersFindNothingOfOurs)
{
    for (bool horizontal : {true, false}) {
        WorldDesign(horizontal);
        PublishAs("world", kEveryKind);
    }
    RunScript({"checkers.js"});
}

} // namespace
