// The start-up wizard, the player check and the question with a check box, answered the way a
// person would.
#include "ClickLabel.h"
#include "Messages.h"
#include "TestSupport.h"
#include "uBrowseFolderUtils.h"
#include "uMsgDlg_ChkBox.h"
#include "uWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The text the location box shows before a recent project or a typed path replaces it. Pressing
// Next with it is refused like any other bad location.
const QString Placeholder = QStringLiteral("--- Please select from below ---");

// Each test runs with the default texts and with the player probe and URL opener replaced. The
// probe counts its calls and answers playerInstalled, and the opener records each URL and reports
// success. TearDown restores the previous ones so later tests get them back.
struct Wizard : testing::Test {
    TempFolder app;
    ScriptedMessageBox boxes;
    FlashPlayerProbe previousProbe;
    int probes = 0;
    bool playerInstalled = true;
    QStringList opened;
    UrlOpener previousOpener;
    void SetUp() override
    {
        SetDefaultTexts();
        previousProbe = SetFlashPlayerProbe([this] {
            ++probes;
            return playerInstalled;
        });
        previousOpener = SetUrlOpener([this](const QString &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        SetFlashPlayerProbe(previousProbe);
        SetUrlOpener(previousOpener);
    }
    // The boxes shown, without the screen advice (which depends on the test screen's size).
    std::string warnings() const
    {
        QStringList texts = boxes.texts();
        texts.removeAll(LangMsg(56));
        return texts.join(QLatin1Char('|')).toStdString();
    }
    // Returns the ini's text, or an empty string when no ini has been written.
    std::string ini() const { return app.exists("tolvanar.ini") ? app.read("tolvanar.ini").toStdString() : std::string(); }
};

// Chooses "Load Existing Menu", types the location and presses Next.
void LoadWith(TfrmWizard *d, const QString &location)
{
    // With the Load choice, Next checks the trimmed location. A refused location raises a warning
    // and leaves the wizard open, so LoadWith can be called again on the same dialog.
    d->radLoad->click();
    d->cmbRecent->setEditText(location);
    d->bbtnNext->click();
}

} // namespace

TEST_F(Wizard, NewIsTheFirstChoiceAndExitAndCancelReportThemselves)
{
    // With no recent projects, New is preselected, the location controls are off and Next is on.
    // Pressing Next then ends with wrNew and an empty project file.
    WhenShown<TfrmWizard>([](TfrmWizard *d) {
        EXPECT_TRUE(d->radNew->isChecked());
        EXPECT_FALSE(d->cmbRecent->isEnabled());
        EXPECT_FALSE(d->sbtnOpen->isEnabled());
        EXPECT_TRUE(d->bbtnNext->isEnabled());
        d->bbtnNext->click();
    });
    TWizardChoice choice = ShowWizard(app.path(), "English", {});
    EXPECT_EQ(choice.Result, wrNew);
    EXPECT_EQ(choice.ProjectFile, "");

    // Close reports wrExit, while both Cancel and a plain reject report wrCancel.
    WhenShown<TfrmWizard>([](TfrmWizard *d) { d->bbtnClose->click(); });
    EXPECT_EQ(ShowWizard(app.path(), "English", {}).Result, wrExit);
    WhenShown<TfrmWizard>([](TfrmWizard *d) {
        d->radLoad->click();
        d->bbtnCancel->click();
    });
    EXPECT_EQ(ShowWizard(app.path(), "English", {}).Result, wrCancel);
    WhenShown<TfrmWizard>([](TfrmWizard *d) { d->reject(); });
    EXPECT_EQ(ShowWizard(app.path(), "English", {}).Result, wrCancel);
    EXPECT_EQ(warnings(), "");
}

TEST_F(Wizard, TheRecentProjectsStandUnderThePlaceholderAndLabelsPickTheirChoice)
{
    WhenShown<TfrmWizard>([](TfrmWizard *d) {
        // Two recent paths give two items, yet the edit text shows the placeholder over index 0.
        ASSERT_EQ(d->cmbRecent->count(), 2);
        EXPECT_EQ(d->cmbRecent->itemText(0), "/p/one.tvp");
        EXPECT_EQ(d->cmbRecent->currentIndex(), 0);
        EXPECT_EQ(d->cmbRecent->currentText(), Placeholder);

        // Clicking a choice's label checks its radio button and enables the location box and
        // Browse.
        QTest::mouseClick(d->lblLoad, Qt::LeftButton);
        EXPECT_TRUE(d->radLoad->isChecked());
        EXPECT_TRUE(d->cmbRecent->isEnabled());
        EXPECT_TRUE(d->sbtnOpen->isEnabled());
        EXPECT_TRUE(d->bbtnNext->isEnabled()); // the placeholder counts as text
        // Next needs the location to hold more than blanks. "   " disables it; choosing the second
        // recent path enables it again and puts the full path in the tooltip.
        d->cmbRecent->setEditText("   ");
        EXPECT_FALSE(d->bbtnNext->isEnabled());
        d->cmbRecent->setCurrentIndex(1);
        EXPECT_TRUE(d->bbtnNext->isEnabled());
        EXPECT_EQ(d->cmbRecent->toolTip(), "/p/two.tvp");

        // After the location is cleared, choosing New leaves Next on, because New needs no
        // location.
        d->cmbRecent->setEditText("");
        QTest::mouseClick(d->lblNew, Qt::LeftButton);
        EXPECT_TRUE(d->radNew->isChecked());
        EXPECT_FALSE(d->cmbRecent->isEnabled());
        EXPECT_TRUE(d->bbtnNext->isEnabled());
        d->bbtnNext->click();
    });
    EXPECT_EQ(ShowWizard(app.path(), "English", {"/p/one.tvp", "/p/two.tvp"}).Result, wrNew);
}

TEST_F(Wizard, ALocationIsRefusedWhenEmptyMissingOrNotATvpFileAndTheWizardStays)
{
    // Beside the good file are near misses: an upper-case extension, an extra .bak suffix, and a
    // folder whose name ends in .tvp.
    app.write("Projects/menu.TVP", "x");
    app.write("Projects/menu.tvp.bak", "x");
    app.write("Projects/folder.tvp/inside", "x");
    app.write("Projects/menu.tvp", "x");
    const QString good = app.file("Projects/menu.tvp");
    WhenShown<TfrmWizard>([&](TfrmWizard *d) {
        // Each refused try adds one warning, in order. The placeholder and the path with a leading
        // "---" give message 57, the missing file and the folder give 58, and the two wrong
        // extensions give 59. Blanks give no warning because Next stays disabled.
        LoadWith(d, Placeholder);
        LoadWith(d, "   "); // blanks only: Next cannot be pressed
        EXPECT_FALSE(d->bbtnNext->isEnabled());
        LoadWith(d, " ---" + good);
        LoadWith(d, app.file("Projects/missing.tvp"));
        LoadWith(d, app.file("Projects/folder.tvp"));
        LoadWith(d, app.file("Projects/menu.TVP"));
        LoadWith(d, app.file("Projects/menu.tvp.bak"));
        EXPECT_TRUE(d->isVisible());
        // Leading blanks and a trailing tab are trimmed: the location shows the good path, and it
        // is accepted.
        LoadWith(d, "  " + good + "\t");
        EXPECT_EQ(d->cmbRecent->currentText(), good);
    });
    const TWizardChoice choice = ShowWizard(app.path(), "English", {});
    EXPECT_EQ(choice.Result, wrLoad);
    EXPECT_EQ(choice.ProjectFile, good);
    EXPECT_EQ(warnings(), QStringList({LangMsg(57), LangMsg(57), LangMsg(58), LangMsg(58), LangMsg(59), LangMsg(59)})
                              .join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(LangMsg(59), "Invalid file format -- please select a Tolvanar project (.tvp) file");
    // Every warning is a box with a warning icon and only an OK button.
    for (const MessageBoxRequest &r : boxes.shown()) {
        EXPECT_EQ(r.icon, MsgIcon::Warning);
        EXPECT_EQ(r.buttons, QList<int>{mrOK});
    }
}

TEST_F(Wizard, BrowseOpensTheProjectsFolderAndPutsTheChoiceInTheLocation)
{
    QStringList calls;
    QString answer = "/chosen/menu.tvp";
    // Replaces the picker so that each call records its start folder and filter and returns
    // answer. An empty answer leaves the location as it was. Both calls start in the Projects
    // folder under the path given to ShowWizard, with the .tvp filter.
    OpenFilePicker previous = SetOpenFilePicker([&](QWidget *, const QString &, const QString &start, const QString &filter) {
        calls << start << filter;
        return answer;
    });
    WhenShown<TfrmWizard>([&](TfrmWizard *d) {
        d->radLoad->click();
        d->sbtnOpen->click();
        EXPECT_EQ(d->cmbRecent->currentText(), "/chosen/menu.tvp");
        answer = "";
        d->sbtnOpen->click();
        EXPECT_EQ(d->cmbRecent->currentText(), "/chosen/menu.tvp");
        d->bbtnCancel->click();
    });
    ShowWizard(app.path(), "English", {});
    SetOpenFilePicker(previous);
    const QStringList once = {app.file("Projects/"), "Tolvanar Projects (*.tvp)"};
    EXPECT_EQ(calls, once + once);
}

// The advice goes by the screen's resolution: a screen scaled to 200% shows fewer logical pixels,
// and a higher resolution is not what it lacks (the suite runs this again on one).
TEST_F(Wizard, ScreensBelow1024By768GetTheAdviceOnceWhenTheWizardShows)
{
    WhenShown<TfrmWizard>([](TfrmWizard *d) {
        // The advice comes once the wizard is on the screen.
        QTimer::singleShot(0, d, [d] { d->bbtnCancel->click(); });
    });
    ShowWizard(app.path(), "English", {});
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Physical pixels are the logical size times the device pixel ratio. For example, an 800x600
    // logical screen at 200% counts as 1600x1200 and gets no advice.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    const bool small = pixels.width() < 1024 || pixels.height() < 768;
    EXPECT_EQ(boxes.texts(), small ? QStringList{LangMsg(56)} : QStringList{});
    EXPECT_EQ(LangMsg(56), "For best user experience, please set your screen resolution to 1024x768 or higher.");

    // The limit is inclusive: 1024x768 passes, while being one pixel short in either dimension,
    // 1023 wide or 767 high, is too small.
    EXPECT_FALSE(TfrmWizard::ScreenTooSmall(QSize(1024, 768)));
    EXPECT_FALSE(TfrmWizard::ScreenTooSmall(QSize(1280, 1024)));
    EXPECT_TRUE(TfrmWizard::ScreenTooSmall(QSize(800, 600)));
    EXPECT_TRUE(TfrmWizard::ScreenTooSmall(QSize(1023, 1024)));
    EXPECT_TRUE(TfrmWizard::ScreenTooSmall(QSize(1280, 767)));
}

TEST_F(Wizard, TheRefusedLocationIsKeptAfterTheWarningCloses)
{
    WhenShown<TfrmWizard>([&](TfrmWizard *d) {
        // The location is trimmed to "nowhere.tvp" and refused as missing with message 58; the
        // trimmed text is what must survive.
        LoadWith(d, "  nowhere.tvp ");
        // The box closing over the wizard reactivates it; what the user typed stays.
        d->hide();
        d->show();
        EXPECT_EQ(d->cmbRecent->currentText(), "nowhere.tvp");
        d->bbtnCancel->click();
    });
    ShowWizard(app.path(), "English", {"/recent.tvp"});
    EXPECT_EQ(warnings(), LangMsg(58).toStdString());
}

TEST_F(Wizard, NotChkFlashOneSkipsTheProbeAndAnyOtherValueRunsIt)
{
    // Only the exact value "1" under [config] skips the probe. The values "", "yes", "01" and "
    // 1x", plus a folder with no ini, each run it: five probes in all. With the player installed,
    // no download page opens.
    app.write("tolvanar.ini", "[config]\nNotChkFlash=1\n");
    CheckFlashPlayer(app.path());
    EXPECT_EQ(probes, 0);
    for (const char *value : {"", "yes", "01", " 1x"}) {
        app.write("tolvanar.ini", QByteArray("[config]\nNotChkFlash=") + value + "\n");
        CheckFlashPlayer(app.path());
    }
    CheckFlashPlayer(TempFolder().path());
    EXPECT_EQ(probes, 5);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Wizard, WithoutAPlayerYesOpensTheDownloadAndTheBoxDecidesNotChkFlash)
{
    playerInstalled = false;
    app.write("tolvanar.ini", "[options]\nlanguage=English\n");
    // With no player installed, the check asks through the check-box question. Clicking the
    // option's label checks the box, and Yes opens the download URL once.
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) {
        EXPECT_EQ(d->windowTitle(), "Flash Player required");
        EXPECT_EQ(d->lblMessage->text(), "Flash Player not installed. Install now?");
        EXPECT_EQ(d->lblOption->text(), "Do not show this message again");
        QTest::mouseClick(d->lblOption, Qt::LeftButton);
        EXPECT_TRUE(d->chkOption->isChecked());
        d->btnYes->click();
    });
    CheckFlashPlayer(app.path());
    EXPECT_EQ(opened, QStringList({FlashPlayerDownloadUrl()}));
    // The ini's existing section is kept, and a [config] section with NotChkFlash=1 is appended
    // after it.
    EXPECT_EQ(ini(), "[options]\nlanguage=English\n[config]\nNotChkFlash=1\n");

    app.write("tolvanar.ini", "[config]\nNotChkFlash=0\n");
    // No with the box unchecked writes NotChkFlash as an empty value rather than 0.
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) { d->btnNo->click(); });
    CheckFlashPlayer(app.path());
    EXPECT_EQ(ini(), "[config]\nNotChkFlash=\n");

    // Closing the box opens no download, yet the checked box still writes NotChkFlash=1.
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) {
        d->chkOption->click();
        d->close();
    });
    CheckFlashPlayer(app.path());
    EXPECT_EQ(ini(), "[config]\nNotChkFlash=1\n");
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Wizard, ThePlayerCheckRunsBeforeTheWizardShows)
{
    playerInstalled = false;
    // The wizard's handler is registered only inside the player question's handler, so it is in
    // place only after the question has appeared; the probe must have run exactly once.
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) {
        d->btnNo->click();
        WhenShown<TfrmWizard>([](TfrmWizard *w) { w->bbtnClose->click(); });
    });
    EXPECT_EQ(ShowWizard(app.path(), "English", {}).Result, wrExit);
    EXPECT_EQ(probes, 1);
}

TEST(QuestionWithCheckBox, TheAnswerAndTheBoxComeBackSeparately)
{
    // checked is an out value. Two label clicks and No return false and set checked to false,
    // though it went in as true. Yes without touching the box returns true.
    bool checked = true;
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) {
        QTest::mouseClick(d->lblOption, Qt::LeftButton);
        QTest::mouseClick(d->lblOption, Qt::LeftButton);
        d->btnNo->click();
    });
    EXPECT_FALSE(MessageDlgWithCheckBox("c", "m", "o", checked));
    EXPECT_FALSE(checked);
    WhenShown<TfrmMsgDlg_ChkBox>([](TfrmMsgDlg_ChkBox *d) { d->btnYes->click(); });
    EXPECT_TRUE(MessageDlgWithCheckBox("c", "m", "o", checked));
}
