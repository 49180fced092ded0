// The designer's main window driven the way a person would: menu entries through the popups, the
// change hook and its delayed refresh, the position sliders, the two layouts, the enabled state,
// the project files, publishing, closing and the command line. Every dialog is answered by the test.
#include "BrowserPane.h"
#include "MessageBox.h"
#include "Messages.h"
#include "TestSupport.h"
#include "ColorGrid.h"
#include "GalleryTile.h"
#include "MainWindowParts.h"
#include "fra_MenuButtonShortList.h"
#include "ZipArchive.h"
#include "fra_ColorEdit.h"
#include "fra_FileEdit.h"
#include "uBackgroundStyle.h"
#include "uMain.h"
#include "uMenuXml.h"
#include "uPresetDesign.h"
#include "uProgramStart.h"
#include "uSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Reads file bytes as UTF-8, so written XML and ini files can be searched as QString.
QString Text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Records what the dialogs were asked and answers from values set by the test.
struct TDialogScript {
    // A copy of each EditMenu request, taken before menuAnswer may change it, so tests can check
    // what the window offered.
    QList<TEditMenuValues> menuAsked;
    QStringList menuCaptions;
    // When unset, EditMenu answers false, as a cancelled dialog would.
    std::function<bool(TEditMenuValues &)> menuAnswer;
    QStringList itemCaptions;
    std::function<bool(TFlashMenuItem &)> itemAnswer;
    // publishAnswer stays at "-1", which the publish test treats as Cancel, until a test sets an
    // accepting answer.
    QString openFile, saveFile, publishAnswer = QStringLiteral("-1"), folder;
    // The index the window passes; IconLinks writes to Items[selected - 1], so a selection of 3
    // changes Items[2].
    QList<int> iconLinkSelected;
    bool iconLinkAnswer = true;
    QStringList textCaptions;
    int wizardCalls = 0;
    // Returned from every wizard run, so a test can steer what Start does after the wizard.
    int wizardAnswer = 0;
    int endCalls = 0;
    int settingsCalls = 0;

    // Starts from the default table, so any hook not replaced here stays real. The lambdas capture
    // this, so the script must outlive every window built with the table; as a fixture member it
    // does.
    TMainWindowDialogs Dialogs()
    {
        TMainWindowDialogs d = DefaultMainWindowDialogs();
        d.EditMenu = [this](TEditMenuValues &v, const QString &caption) {
            menuAsked << v;
            menuCaptions << caption;
            return menuAnswer ? menuAnswer(v) : false;
        };
        d.EditMenuItem = [this](TFlashMenuItem &e, const QString &caption) {
            itemCaptions << caption;
            return itemAnswer ? itemAnswer(e) : false;
        };
        d.ChooseOpenFile = [this](QWidget *, const TFileDialogSetup &) { return openFile; };
        d.ChooseSaveFile = [this](QWidget *, const TFileDialogSetup &) { return saveFile; };
        d.PublishSettings = [this](QWidget *, int, int, bool) { return publishAnswer; };
        d.BrowseFolder = [this](QWidget *, const QString &, const QString &) { return folder; };
        d.Wizard = [this](TfrmMain &, QString &) {
            ++wizardCalls;
            return wizardAnswer;
        };
        // SelectMenuType, About and PresetGallery are left null here; the program-folder test
        // supplies its own SelectMenuType.
        d.SelectMenuType = nullptr;
        d.EndApplication = [this] { ++endCalls; };
        // The user settings dialog answers OK with a custom menu width of 640.
        d.Settings = [this](TfrmMain &) {
            ++settingsCalls;
            // Writes into the global Options, as the real dialog would, so the window reads the
            // new width from there.
            Options.HorzMenuDynamic = 3;
            Options.HorzMenuCustomValue = 640;
            return true;
        };
        d.About = nullptr;
        d.PresetGallery = nullptr;
        d.IconLinks = [this](TfrmMain &, TXMLICONInfo &info, int selected) {
            iconLinkSelected << selected;
            // The window's selection is one-based: the third popup entry gives 3 and changes
            // Items[2].
            info.Items[size_t(selected - 1)].Text = "Changed";
            return iconLinkAnswer;
        };
        d.EditTextOptions = [this](TTextOptions &options, const QString &caption, const QColor &) {
            textCaptions << caption;
            options.Text = "From Dialog";
            // The colour 0x0000FF given here is expected back in the design as 0xFF0000, so the
            // stored font colour has its bytes swapped from this value.
            options.Font = TFontValue{"Arial", 20, 0x0000FF, true, false, true};
            return true;
        };
        d.EditButtonOptions = [this](const QString &caption, TButtonOptions &options) {
            textCaptions << caption;
            // Expected back as MainActiveColor 0x112233: the same byte swap as the font colour.
            options.BackColor = 0x332211;
            options.Alpha = 40;
            options.Font = TFontValue{"Verdana", 9, 0x00FF00, false, true, false};
            return true;
        };
        return d;
    }
};

// Sees every event the application delivers while it lives.
class TEventRecorder : public QObject {
public:
    // Filters from construction on only. Qt removes an event filter when the filter object is
    // destroyed, so recording ends with the recorder's scope.
    explicit TEventRecorder(std::function<void(QObject *, QEvent *)> see) : FSee(std::move(see))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        FSee(receiver, event);
        // Returning false lets every event go on to its receiver, so recording does not change
        // what the window does.
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> FSee;
};

// Fixture for driving the main window. Each test starts from default texts and options and a fresh
// program folder holding the shipped Templates and Lang plus empty work folders. Pages the program
// would open are only recorded.
class Designer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultTexts();
        // Options is global, so each test starts from defaults and no test's settings reach the
        // next.
        Options = TOptions();
        CopyTree(ShippedDataDir() + "Templates", prog.file("Templates"));
        CopyTree(ShippedDataDir() + "Lang", prog.file("Lang"));
        for (const char *folder : {"MenuPreview/flashmenu", "Templates/Preview/flashmenu", "Projects", "Publish"})
            QDir().mkpath(prog.file(folder));
        // Each page the program would open is only recorded and reported as opened. The old opener
        // is kept so TearDown can put it back.
        previousOpener = SetPageOpener([this](const QString &page) {
            openedPages << page;
            return true;
        });
    }
    void TearDown() override { SetPageOpener(previousOpener); }

    // A new window on the temp program folder with the scripted dialogs, and both timer intervals
    // set to 150, so waits for a refresh stay short.
    std::unique_ptr<TfrmMain> Window()
    {
        auto w = std::make_unique<TfrmMain>(prog.path(), nullptr, script.Dialogs());
        w->SetTimerIntervals(150, 150);
        return w;
    }
    // A project open with the default design, as after New.
    std::unique_ptr<TfrmMain> OpenWindow()
    {
        auto w = Window();
        w->Design().SetNoProject(false);
        // Writes the preview file at once, so tests can read it without waiting for the refresh
        // timer.
        w->RefreshPreview();
        return w;
    }
    // Orders the strip's direct buttons by their "Tag" property rather than child order, so the
    // result is the display order the window assigned.
    static QStringList ButtonCaptions(TfrmMain &w)
    {
        QStringList captions;
        QList<QToolButton *> buttons = w.tbrMenus->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
            return a->property("Tag").toInt() < b->property("Tag").toInt();
        });
        for (QToolButton *b : buttons)
            if (!b->isHidden())  // buttons of a rebuild leave hidden
                captions << b->text();
        return captions;
    }
    // The file the last refresh wrote; it is stale while a refresh is still pending.
    QString PreviewXml() const { return Text(prog.read("MenuPreview/flashmenu.xml")); }

    TempFolder prog;
    // Answers the program's message boxes from what box.answer set and lists what was shown, so no
    // dialog blocks a test.
    ScriptedMessageBox box;
    TDialogScript script;
    QStringList openedPages;
    PageOpener previousOpener;
};

} // namespace

// ---- Menu entries through the popups ---------------------------------------------------------

TEST_F(Designer, AddingAMainEntryAfterTheFirstPutsItsButtonSecondAndRebuildsThePreview)
{
    auto w = OpenWindow();
    script.menuAnswer = [](TEditMenuValues &v) {
        v.Name = "<b>News</b>";
        v.Url = "news.htm";
        v.Position = 2;  // the item after the first entry
        return true;
    };
    // Triggering the action runs the EditMenu hook once, with an empty caption for a new entry.
    w->a_AddMenuButton->trigger();

    ASSERT_EQ(script.menuAsked.size(), 1);
    const TEditMenuValues &asked = script.menuAsked[0];
    // A new entry starts with target "mainFrame" and no name.
    EXPECT_EQ(asked.Target, "mainFrame");
    EXPECT_TRUE(asked.Name.isEmpty());
    QStringList texts;
    for (const TMenuPositionItem &item : asked.Positions)
        texts << QStringLiteral("%1=%2").arg(item.Text).arg(item.Number);
    // Position is an index into this list: 0 keeps the place, 1 is the start and 2 is after Menu1.
    // Number is a separate value each item carries, and both are pinned here.
    EXPECT_EQ(texts, QStringList({"Change Position=0", "At the Beginning=0", "After [Menu1]=2", "After [Menu2]=3",
                                  "After [Menu3]=4"}));
    EXPECT_EQ(script.menuCaptions, QStringList({""}));

    // The new button lands second; since ButtonCaptions sorts by Tag, the tags follow display
    // order, not creation order.
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Menu1", "News", "Menu2", "Menu3"}));
    EXPECT_TRUE(w->Design().IsModified());
    // Captions enter the XML through EscapeCdataCaption inside CDATA, so markup in a name stays
    // text.
    EXPECT_TRUE(PreviewXml().contains("<![CDATA[" + EscapeCdataCaption("<b>News</b>") + "]]>"))
        << PreviewXml().toStdString();
    // The popup of the new entry carries its id in names and tags; the older entries keep theirs.
    for (const char *name : {"Msmi_Main_Create_4", "Msmi_Main_Edit_4", "Msmi_Main_Remove_4", "Msmi_Main_Edit_1"})
        EXPECT_NE(w->findChild<QAction *>(name), nullptr) << name;
    // The action's data holds the entry id 4, the fourth entry made, although its button stands
    // second.
    EXPECT_EQ(w->findChild<QAction *>("Msmi_Main_Edit_4")->data().toInt(), 4);
    // The button's drop-down is the same popup object that the lookup by id returns.
    EXPECT_EQ(w->MenuButtonOfEntry(4)->menu(), w->PopupOfEntry(4));
}

TEST_F(Designer, CancelledOrBlankAddChangesNothing)
{
    auto w = OpenWindow();
    // Cleared first, so the check below shows that the cancelled add set nothing.
    w->Design().SetModified(false);
    script.menuAnswer = [](TEditMenuValues &) { return false; };
    w->a_AddMenuButton->trigger();
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Menu1", "Menu2", "Menu3"}));
}

TEST_F(Designer, SubEntriesStandAboveTheFixedItemsInTheOrderMade)
{
    auto w = OpenWindow();
    int n = 0;
    // Each create opens the item dialog on a fresh item; n numbers the answers, so the captions
    // are Sub 1 and Sub 2.
    script.itemAnswer = [&n](TFlashMenuItem &e) {
        EXPECT_EQ(e.Target, "mainFrame");
        EXPECT_TRUE(e.Caption.isEmpty());
        e.Caption = QStringLiteral("Sub <i>%1</i>").arg(++n);
        e.Href = "s.htm";
        return true;
    };
    // The create action of entry 2 is found by its object name, which carries the entry id.
    QAction *create = w->findChild<QAction *>("Msmi_Main_Create_2");
    ASSERT_NE(create, nullptr);
    create->trigger();
    create->trigger();

    QMenu *popup = w->PopupOfEntry(2);
    QStringList items;
    for (QAction *a : popup->actions())
        items << (a->isSeparator() ? QString("-") : a->text());
    // New items stand above the separator and the fixed create, Edit and Remove items, in creation
    // order, and the <i> markup does not show in the popup text.
    EXPECT_EQ(items, QStringList({"Sub 1", "Sub 2", "-", "Create Sub Menu", "-", "Edit", "Remove"}));
    // Sub-entries draw ids from the same counter as main entries: after entries 1 to 3 they get 4
    // and 5.
    EXPECT_NE(w->findChild<QAction *>("Msmi_Sub_Edit_4"), nullptr);
    EXPECT_NE(w->findChild<QAction *>("Msmi_Sub_Remove_5"), nullptr);
    EXPECT_TRUE(PreviewXml().contains("<![CDATA[" + EscapeCdataCaption("Sub <i>2</i>") + "]]>"));
    EXPECT_EQ(script.itemCaptions, QStringList({"", ""}));

    // Editing a sub-entry renames its item and rebuilds the preview.
    script.itemAnswer = [](TFlashMenuItem &e) {
        e.Caption = "Renamed";
        return true;
    };
    w->findChild<QAction *>("Msmi_Sub_Edit_4")->trigger();
    // Editing reuses the item dialog, with the caption "Edit Menu Item".
    EXPECT_EQ(script.itemCaptions.last(), "Edit Menu Item");
    EXPECT_EQ(popup->actions()[0]->text(), "Renamed");
    EXPECT_TRUE(PreviewXml().contains("<![CDATA[Renamed]]>"));
}

TEST_F(Designer, AnAmpersandInACaptionShowsAsItselfOnTheButtonAndInThePopup)
{
    auto w = OpenWindow();
    script.menuAnswer = [](TEditMenuValues &v) {
        v.Name = "News & <b>Events</b>";
        return true;
    };
    w->a_AddMenuButton->trigger();
    script.itemAnswer = [](TFlashMenuItem &e) {
        e.Caption = "Products & Prices";
        return true;
    };
    // Creates a sub-entry of entry 1. It gets id 5 because the main entry just added took 4.
    w->findChild<QAction *>("Msmi_Main_Create_1")->trigger();

    // A single "&" would be taken for a shortcut marker and vanish from the shown text.
    QToolButton *button = w->MenuButtonOfEntry(4);
    ASSERT_NE(button, nullptr);
    // The markup is dropped and the ampersand doubled: "News & <b>Events</b>" shows as "News &&
    // Events".
    EXPECT_EQ(button->text(), "News && Events");
    EXPECT_EQ(w->PopupOfEntry(1)->actions()[0]->text(), "Products && Prices");
    script.itemAnswer = [](TFlashMenuItem &e) {
        e.Caption = "R&D";
        return true;
    };
    w->findChild<QAction *>("Msmi_Sub_Edit_5")->trigger();
    EXPECT_EQ(w->PopupOfEntry(1)->actions()[0]->text(), "R&&D");
    // The stored caption keeps the single "&".
    EXPECT_EQ(w->Design().Entry(w->Design().FindEntrySlot(5)).Caption, "R&D");
}

TEST_F(Designer, EditingMovesAnEntryAndItsListLeavesOutEntriesOfTheSameName)
{
    auto w = OpenWindow();
    script.menuAnswer = [](TEditMenuValues &v) {
        v.Position = 1;  // At the Beginning
        return true;
    };
    // Edits entry 3, Menu3.
    w->findChild<QAction *>("Msmi_Main_Edit_3")->trigger();
    EXPECT_EQ(script.menuCaptions.last(), "Edit Menu");
    QStringList texts;
    for (const TMenuPositionItem &item : script.menuAsked.last().Positions)
        texts << item.Text;
    // The list offered for Menu3 has no "After [Menu3]", because entries with the edited entry's
    // name are left out.
    EXPECT_EQ(texts, QStringList({"Change Position", "At the Beginning", "After [Menu1]", "After [Menu2]"}));
    // Position 1, At the Beginning, moved Menu3 in front.
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Menu3", "Menu1", "Menu2"}));
    // The moved entry's popup still finds it by its id.
    script.menuAnswer = [](TEditMenuValues &v) {
        v.Name = "Third";
        // Position 0 keeps the place, so only the name changes.
        v.Position = 0;
        return true;
    };
    // Id 3 still reaches the moved entry, although it now stands first.
    w->findChild<QAction *>("Msmi_Main_Edit_3")->trigger();
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Third", "Menu1", "Menu2"}));
}

TEST_F(Designer, RemovingAsksAndTakesTheButtonAndTheEntryOutOfThePreview)
{
    auto w = OpenWindow();
    // Cancel on the removal question keeps all three entries.
    box.answer(mrCancel);
    w->findChild<QAction *>("Msmi_Main_Remove_2")->trigger();
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Menu1", "Menu2", "Menu3"}));

    box.answer(mrOK);
    w->findChild<QAction *>("Msmi_Main_Remove_2")->trigger();
    EXPECT_EQ(ButtonCaptions(*w), QStringList({"Menu1", "Menu3"}));
    EXPECT_FALSE(PreviewXml().contains("Menu2"));
    // The popup and its actions are no longer found right after removal.
    EXPECT_EQ(w->PopupOfEntry(2), nullptr);
    EXPECT_EQ(w->findChild<QAction *>("Msmi_Main_Remove_2"), nullptr);
    // Runs pending deferred deletions, so objects only scheduled to go are really gone before the
    // reset below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An entry made after a reset takes an id used before: its items replace the stale ones.
    w->Design().ResetDesign(true);
    // The reset builds the default entries again and reuses id 2; exactly one action of that name
    // must exist, with nothing left of the removed entry.
    EXPECT_EQ(w->findChildren<QAction *>("Msmi_Main_Edit_2").size(), 1);
}

TEST_F(Designer, TheHintPictureAndTheEmptyStripAddAnEntry)
{
    auto w = OpenWindow();
    w->show();
    // Both the hint picture's click and the empty strip's double click open the add dialog, so it
    // is asked twice.
    QTest::mouseClick(w->imgMenuBarHint, Qt::LeftButton);
    QTest::mouseDClick(w->panMenuSpace, Qt::LeftButton);
    EXPECT_EQ(script.menuAsked.size(), 2);

    // Without a project the strip is off.
    w->Design().SetNoProject(true);
    QTest::mouseClick(w->imgMenuBarHint, Qt::LeftButton);
    // With no project, the click on the hint picture asks nothing more.
    EXPECT_EQ(script.menuAsked.size(), 2);
}

// ---- Change hook and delayed refresh ---------------------------------------------------------

TEST_F(Designer, EditsMarkTheProjectAndRefreshOnceAfterThePause)
{
    auto w = OpenWindow();
    w->show();
    w->Design().SetModified(false);
    // Each edit starts the pause again; the refresh comes once, after the last.
    for (int v : {10, 20, 30, 40})
        w->tbMenuSpacing->setValue(v);
    // Every value change marks the project at once, even while the refresh waits.
    EXPECT_TRUE(w->Design().IsModified());
    EXPECT_EQ(w->lblMenuSpacing->text(), "Value (Pixels) = 40");
    // An active timer is a pending refresh, and the preview still holds the old spacing.
    EXPECT_TRUE(w->timerRefresh->isActive());
    EXPECT_FALSE(PreviewXml().contains("space=\"40\""));
    // qWaitFor keeps processing events until the timer stops; the new spacing in the file shows
    // the refresh ran then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->timerRefresh->isActive(); }));
    EXPECT_TRUE(PreviewXml().contains("space=\"40\"")) << PreviewXml().toStdString();
}

TEST_F(Designer, ValuesLoadedIntoTheControlsNeitherMarkNorSchedule)
{
    auto w = OpenWindow();
    w->show();
    w->timerRefresh->stop();  // the first sizing of the preview asked for one
    w->Design().SetModified(false);
    w->Design().Controls.MenuSpacing = 25;
    w->Design().Controls.Title = "Loaded";
    // Copies Controls into the widgets. This must neither mark the project nor start the timer, so
    // loading a project does not look like an edit.
    w->ShowDesignValues();
    EXPECT_EQ(w->tbMenuSpacing->value(), 25);
    EXPECT_EQ(w->edtTitle->text(), "Loaded");
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_FALSE(w->timerRefresh->isActive());
}

TEST_F(Designer, ControlEditsReachTheDesign)
{
    auto w = OpenWindow();
    w->show();
    w->edtTitle->setText("My Site");
    // The third radio button gives MenuTypeIndex 2, which the XML writes as buttontype="3", the
    // index plus one.
    w->rgrMenuType->findChildren<QRadioButton *>()[2]->click();
    // A single click must leave mute off, so the box starts checked.
    w->chbMuteDuringDesign->click();
    const TDesignControls &c = w->Design().Controls;
    // The title edit updates both the title options and Controls.Title.
    EXPECT_EQ(w->Design().FTitleOptions.Text, "My Site");
    EXPECT_EQ(c.Title, "My Site");
    EXPECT_EQ(c.MenuTypeIndex, 2);
    EXPECT_FALSE(c.MuteDuringDesign);
    w->RefreshPreview();
    EXPECT_TRUE(PreviewXml().contains("buttontype=\"3\""));
    EXPECT_TRUE(PreviewXml().contains("<![CDATA[My Site]]>"));
}

TEST_F(Designer, PageTextsOnlyMarkTheProject)
{
    auto w = OpenWindow();
    w->show();
    w->pcMain->setCurrentWidget(w->tabHTMLSettings);
    // Emptied first, so the description checks below start from nothing.
    w->memoDescription->clear();
    // Stops the refresh asked for by the first sizing, so the check below sees only what the text
    // edits start.
    w->timerRefresh->stop();
    w->Design().SetModified(false);
    w->editTitle->selectAll();
    // keyClicks over the selection replaces the old text.
    QTest::keyClicks(w->editTitle, "Shop");
    w->editKeys[2]->selectAll();
    QTest::keyClicks(w->editKeys[2], "shoes");
    EXPECT_EQ(w->editTitle->text(), "Shop");
    EXPECT_TRUE(w->Design().IsModified());
    EXPECT_FALSE(w->timerRefresh->isActive());
    EXPECT_EQ(w->PageOptions().Title, "Shop");
    EXPECT_EQ(w->PageOptions().Keys[2], "shoes");
    // The description is one line of at most 255 characters.
    w->memoDescription->setFocus();
    QTest::keyClicks(w->memoDescription, "one");
    // The Return key is dropped: "one", Return and "two" give "onetwo".
    QTest::keyClick(w->memoDescription, Qt::Key_Return);
    QTest::keyClicks(w->memoDescription, "two");
    EXPECT_EQ(w->PageOptions().Description, "onetwo");
    // 300 characters, a line break and more text come out as 255 characters with no line break.
    w->memoDescription->setPlainText(QString(300, 'x') + "\nmore");
    EXPECT_EQ(w->PageOptions().Description.size(), 255);
    EXPECT_FALSE(w->PageOptions().Description.contains('\n'));
}

TEST_F(Designer, APaletteColourNotAmongTheCellsHidesTheMarker)
{
    auto w = OpenWindow();
    w->fraHTMLBackgroundColor->SetColor(0x0000FF);  // red, a palette cell
    // A colour among the palette's cells shows the palette's marker.
    EXPECT_TRUE(w->cgHTMLColorPalette->ForegroundEnabled());
    // The page options hold the colour with its bytes swapped: 0x0000FF becomes 0xFF0000.
    EXPECT_EQ(w->PageOptions().BackgroundColor, 0xFF0000);
    w->fraHTMLBackgroundColor->SetColor(0x123456);
    EXPECT_FALSE(w->cgHTMLColorPalette->ForegroundEnabled());
    // A colour outside the cells hides the marker and is stored with the same swap, 0x123456 as
    // 0x563412.
    EXPECT_EQ(w->PageOptions().BackgroundColor, 0x563412);
}

// ---- Position editor -------------------------------------------------------------------------

TEST_F(Designer, ChoosingAnElementLoadsItsPositionWithoutMarking)
{
    auto w = OpenWindow();
    w->show();
    w->Design().SetModified(false);
    // Set directly in the design, which neither marks nor refreshes.
    w->Design().FLogoX = 70;
    w->Design().FLogoY = 12;
    // Choosing the logo loads its stored position into both sliders and shows both guide lines.
    w->rbLogo->click();
    EXPECT_EQ(w->trbTrackX->value(), 70);
    EXPECT_EQ(w->trbTrackY->value(), 12);
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_FALSE(w->timerRefresh->isActive());
    EXPECT_TRUE(w->pnlVerticalDotline->isVisible());
    EXPECT_TRUE(w->pnlHorizontalDotline->isVisible());
    EXPECT_EQ(w->pnlXYShows->text(), "Logo Position (70, 12)");

    // Moving the X slider stores the value at once and marks the project; the menu x is expected
    // at 190, 100 past the logo's new x.
    w->trbTrackX->setValue(90);
    EXPECT_EQ(w->Design().FLogoX, 90);
    EXPECT_EQ(w->Design().FMenuX, 190);
    EXPECT_TRUE(w->Design().IsModified());
    EXPECT_TRUE(w->pnlVerticalDotline->isVisible());
    // After a move only the guide along the moved axis stays shown.
    EXPECT_FALSE(w->pnlHorizontalDotline->isVisible());
    EXPECT_EQ(w->trbTrackX->toolTip(), "Logo X-Position: 90 Pixels");
    // In this layout the guide stands 2 px right of the slider value.
    EXPECT_EQ(w->pnlVerticalDotline->x(), 92);
    // The slider's timer takes the guide away; a loaded machine may be late, never early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->pnlVerticalDotline->isVisible(); }));
}

TEST_F(Designer, ChoosingAnElementDropsAPendingRefresh)
{
    auto w = OpenWindow();
    w->show();
    // A spacing edit leaves a refresh pending.
    w->tbMenuSpacing->setValue(30);
    ASSERT_TRUE(w->timerRefresh->isActive());
    w->Design().FStoreOptions.TitleX = 5;
    // Choosing another element stops the pending refresh, while the modified mark from the spacing
    // edit stays.
    w->rbTitle->click();
    EXPECT_FALSE(w->timerRefresh->isActive());
    EXPECT_TRUE(w->Design().IsModified());
}

TEST_F(Designer, TheXRangeFollowsTheMenuArea)
{
    auto w = OpenWindow();
    w->show();
    // b is the preview pane's width; the test needs room for a background 300 px narrower.
    const int b = w->WebBrowser->width();
    ASSERT_GT(b, 320);
    w->Design().FStoreOptions.BackgroundWidth = b - 300;
    w->UpdateTrackXRange();
    // A background of b - 300 gives a maximum of b - 301, and the slider is 23 px wider than its
    // maximum.
    EXPECT_EQ(w->trbTrackX->maximum(), b - 301);
    EXPECT_EQ(w->trbTrackX->width(), b - 301 + 23);
    w->Design().FStoreOptions.BackgroundWidth = b - 2;
    w->UpdateTrackXRange();
    // With the background 2 px short of the pane, the maximum is the pane width b, not b - 3, so
    // the rule above does not hold near the full width.
    EXPECT_EQ(w->trbTrackX->maximum(), b);

    // A stored x beyond the end stays until the slider moves.
    w->Design().FMenuX = b + 50;
    w->rbMenu->click();
    // The slider shows the stored x clamped to its maximum, while the design keeps b + 50.
    EXPECT_EQ(w->trbTrackX->value(), b);
    EXPECT_EQ(w->Design().FMenuX, b + 50);
}

TEST_F(Designer, ResizingTheWindowMovesNoStoredPosition)
{
    Options.HorzMenuDynamic = 1;  // the menu area follows the preview pane
    auto w = OpenWindow();
    w->resize(1200, 900);
    w->show();
    // QTRY_VERIFY waits while the resize and relayout are processed.
    QTRY_VERIFY(w->trbTrackX->maximum() > 1000);
    w->Design().FMenuX = 998;
    w->rbMenu->click();
    ASSERT_EQ(w->trbTrackX->value(), 998);
    w->Design().SetModified(false);

    // A narrower preview clamps the slider, not the stored x.
    w->resize(900, 900);
    QTRY_VERIFY(w->trbTrackX->maximum() < 998);
    EXPECT_EQ(w->trbTrackX->value(), w->trbTrackX->maximum());
    EXPECT_EQ(w->Design().FMenuX, 998);
    // The clamp on a narrower window is a display change only, so the project stays unmarked.
    EXPECT_FALSE(w->Design().IsModified());
    // Room again: the slider shows the stored place.
    w->resize(1200, 900);
    QTRY_COMPARE(w->trbTrackX->value(), 998);

    // The same for y in the vertical layout, where the preview's height follows the window.
    w->SetOrientation(false);
    w->Design().SetModified(false);
    QTRY_VERIFY(w->trbTrackY->maximum() > 600);
    // One below the maximum, so the stored y fits the slider before the window shrinks.
    const int y = w->trbTrackY->maximum() - 1;
    w->Design().FMenuY = y;
    w->cbAdjPos->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to pick the element.
    emit w->cbAdjPos->activated(0);
    ASSERT_EQ(w->trbTrackY->value(), y);
    w->resize(1200, 700);
    QTRY_VERIFY(w->trbTrackY->maximum() < y);
    EXPECT_EQ(w->Design().FMenuY, y);
    EXPECT_FALSE(w->Design().IsModified());
}

TEST_F(Designer, TheVerticalChooserNamesTheElementMoved)
{
    auto w = OpenWindow();
    w->show();
    w->SetOrientation(false);
    w->Design().FStoreOptions.TitleX = 3;
    w->cbAdjPos->setCurrentIndex(2);
    // Index 2 of the vertical chooser picks the title, as the tooltip below confirms.
    emit w->cbAdjPos->activated(2);
    w->trbTrackX->setValue(44);
    EXPECT_EQ(w->Design().FStoreOptions.TitleX, 44);
    EXPECT_EQ(w->trbTrackX->toolTip(), "Title X-Position: 44 Pixels");
    // In the vertical layout the guide stands 4 px right of the value: 44 places it at 48.
    EXPECT_EQ(w->pnlVerticalDotline->x(), 48);
}

// ---- Layouts and enabled state ---------------------------------------------------------------

TEST_F(Designer, WithNoProjectTheViewShowsNothingOfTheProjectClosed)
{
    auto w = Window();
    w->show();
    // A picture of the empty grid, the baseline for what a closed project must look like.
    const QImage blank = w->MenuStringGrid->grab().toImage();
    w->Design().SetNoProject(false);
    w->Design().FStoreOptions.MainNormalColor = 0xFF00FF;
    w->Design().FStoreOptions.SubActiveColor = 0x00FF00;
    w->RefreshTemplateShortList("tvnr007.swf");
    w->UpdateInterface(0);
    // The colours must show first, or the comparison after the reset would prove nothing.
    ASSERT_NE(w->MenuStringGrid->grab().toImage(), blank);

    // Back to no project, the grid must match the empty picture pixel for pixel and no short-list
    // tile may stay marked.
    w->Design().ResetToBlankProject();
    EXPECT_EQ(w->MenuStringGrid->grab().toImage(), blank);
    QStringList marked;
    for (TGalleryTile *t : w->fraMenuButtonShortList1->Tiles())
        if (t->IsHighlighted())
            marked << QString::number(t->Tag());
    EXPECT_TRUE(marked.isEmpty()) << marked.join(",").toStdString();
}

TEST_F(Designer, TheCompactStartsPlacesSurviveAResize)
{
    auto w = OpenWindow();
    w->resize(900, 640);
    w->show();
    // Lays out the horizontal arrangement directly, before the resize below.
    w->LayoutCompactMainWindow();
    const auto placed = [&] {
        // The XY readout ends right where the corner panel starts, and the edit panel sits flush
        // against the right edge of the menu panel.
        EXPECT_EQ(w->pnlXYShows->x(), w->pnlLineBottom->width() - w->pnlXYShows->width() - w->panCornerRB->width());
        EXPECT_EQ(w->panMenuEdit->x(), w->panMenus->width() - w->panMenuEdit->width());
    };
    placed();
    w->resize(960, 700);
    // Waits until the resize has reached the bottom line, so the second check sees the new layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->pnlLineBottom->width() > 900; }));
    placed();
}

TEST_F(Designer, TheLayoutChangesOnlyWithTheOrientation)
{
    auto w = OpenWindow();
    w->show();
    EXPECT_EQ(w->pnlBrowser->parentWidget(), w->centralWidget());
    // The horizontal layout gives the browser panel a height of 225.
    EXPECT_EQ(w->pnlBrowser->height(), 225);
    EXPECT_FALSE(w->gbPreview->isVisible());

    w->SetOrientation(true);  // same orientation: nothing to lay out
    // Nothing stays pending after either call, so each switch lays out at once.
    EXPECT_EQ(w->Design().FLayoutPending, 0);
    EXPECT_EQ(w->pnlBrowser->parentWidget(), w->centralWidget());

    w->SetOrientation(false);
    EXPECT_EQ(w->Design().FLayoutPending, 0);
    EXPECT_TRUE(w->gbPreview->isVisible());
    EXPECT_TRUE(w->cbAdjPos->isVisible());
    EXPECT_FALSE(w->pnlXYShows->isVisible());
    EXPECT_FALSE(w->rbLogo->isVisible());
    // The vertical layout reparents the browser into the left panel, with the web view inside a
    // bordered panel in the preview group.
    EXPECT_EQ(w->pnlBrowser->parentWidget(), w->pnlMainLeft);
    EXPECT_EQ(w->WebBrowser->parentWidget(), w->pnlWebBrowserBorder);
    EXPECT_EQ(w->pnlWebBrowserBorder->parentWidget(), w->gbPreview);
    EXPECT_FALSE(w->rgTextAlign->isHidden());
    EXPECT_EQ(w->rgrButtonSize->findChildren<QRadioButton *>()[0]->text(), "Fit Menu Width");
    EXPECT_EQ(w->cbAdjPos->count(), 6);
    EXPECT_EQ(w->edtTitle->width(), 129);
    EXPECT_EQ(w->btnLinkOptions->geometry(), QRect(3, 24, 170, 20));
    // Every main entry has a row of its own.
    QList<QToolButton *> buttons = w->tbrMenus->findChildren<QToolButton *>();
    // Drops buttons that have neither an object name nor text, which are not entry buttons.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](QToolButton *b) { return b->objectName().isNull() && b->text().isEmpty(); }),
                  buttons.end());
    QSet<int> rows;
    for (QToolButton *b : buttons)
        if (b->isVisible())
            rows.insert(b->y());
    // The three default entries give three distinct rows.
    EXPECT_EQ(rows.size(), 3);

    w->SetOrientation(true);
    EXPECT_EQ(w->pnlBrowser->parentWidget(), w->centralWidget());
    EXPECT_EQ(w->pnlBrowser->height(), 225);
    EXPECT_TRUE(w->rbLogo->isVisible());
    EXPECT_TRUE(w->pnlXYShows->isVisible());
    EXPECT_FALSE(w->gbPreview->isVisible());
    EXPECT_EQ(w->edtTitle->geometry(), QRect(16, 34, 185, 22));
    EXPECT_EQ(w->rgrButtonSize->findChildren<QRadioButton *>()[0]->text(), "Fixed");
}

TEST_F(Designer, TheHintPictureKeepsItsSizeThroughBothLayouts)
{
    auto w = OpenWindow();
    w->resize(955, 728);
    w->show();
    // The pixmap's own size, taken before any layout, is the size both layouts must keep.
    const QSize picture = w->imgMenuBarHint->pixmap().size();
    QWidget *hintPanel = w->imgMenuBarHint->parentWidget();
    const auto whole = [&] {
        return w->imgMenuBarHint->width() >= picture.width() && w->imgMenuBarHint->height() == picture.height()
            && w->imgMenuBarHint->isVisible();
    };
    const auto hintShownWhole = [&] {
        EXPECT_GE(w->imgMenuBarHint->width(), picture.width());
        EXPECT_EQ(w->imgMenuBarHint->height(), picture.height());
        EXPECT_TRUE(w->imgMenuBarHint->isVisible());
    };
    // Each layout settles through posted events: the checks wait for it, however busy the machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return whole() && hintPanel->width() == picture.width(); }));
    hintShownWhole();
    // In the horizontal strip the panel is as wide as the picture.
    EXPECT_EQ(hintPanel->width(), picture.width());

    w->SetOrientation(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return whole() && hintPanel->height() == picture.height(); }));
    hintShownWhole();
    // In the column the panel is as tall as the picture.
    EXPECT_EQ(hintPanel->height(), picture.height());

    // Back in the row of buttons, the picture stands right of the last one at its full width.
    w->SetOrientation(true);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // QRect::right() is left + width - 1, so right() + 1 is the first pixel after the strip.
        return whole() && hintPanel->width() == picture.width() && hintPanel->x() == w->tbrMenus->geometry().right() + 1;
    }));
    hintShownWhole();
    EXPECT_EQ(hintPanel->width(), picture.width());
    EXPECT_EQ(hintPanel->x(), w->tbrMenus->geometry().right() + 1);
    // Back in the horizontal layout the empty strip keeps no minimum height from the column.
    EXPECT_EQ(w->panMenuSpace->minimumHeight(), 0);
}

TEST_F(Designer, AStripTooShortForItsButtonsScrollsInsteadOfSqueezingThem)
{
    auto w = OpenWindow();
    w->resize(955, 728);
    w->show();
    int n = 0;
    script.menuAnswer = [&n](TEditMenuValues &v) {
        v.Name = QStringLiteral("Entry number %1").arg(++n);
        return true;
    };
    // Nine adds on top of the three default entries give the 12 buttons checked below.
    for (int i = 0; i < 9; ++i)
        w->a_AddMenuButton->trigger();
    QWidget *hintPanel = w->imgMenuBarHint->parentWidget();
    const int pictureWidth = w->imgMenuBarHint->pixmap().width(), pictureHeight = w->imgMenuBarHint->pixmap().height();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Waits until the layout has given the scroll bar a range.
        return hintPanel->width() == pictureWidth && w->panMenuButtons->horizontalScrollBar()->maximum() > 0;
    }));
    const QList<QToolButton *> buttons = w->tbrMenus->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    int shown = 0;
    for (QToolButton *b : buttons)
        if (b->isVisible()) {
            ++shown;
            // Each shown button is at least as wide as its size hint, so the strip scrolls instead
            // of squeezing it.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(hintPanel->width(), pictureWidth);
    EXPECT_GT(w->panMenuButtons->horizontalScrollBar()->maximum(), 0);

    // In the column every entry keeps its row and the picture stays below the last one.
    w->SetOrientation(false);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The picture's panel starts at or below the strip's last row, and the area scrolls
        // vertically.
        return hintPanel->height() == pictureHeight && hintPanel->y() >= w->tbrMenus->geometry().bottom()
            && w->panMenuButtons->verticalScrollBar()->maximum() > 0;
    }));
    EXPECT_EQ(hintPanel->height(), w->imgMenuBarHint->pixmap().height());
    EXPECT_GE(hintPanel->y(), w->tbrMenus->geometry().bottom());
    EXPECT_GT(w->panMenuButtons->verticalScrollBar()->maximum(), 0);
}

TEST_F(Designer, TheMenuColumnFitsItsButtonsAfterASwitchAndWhenAVerticalProjectIsOpened)
{
    // Every row fills the column and stays inside it, the arrow included; "" when they all do.
    const auto rowsOutOfTheColumn = [](TfrmMain &w) {
        const int column = w.panMenuButtons->viewport()->width();
        QStringList wrong;
        int rows = 0;
        for (QToolButton *b : w.tbrMenus->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (b->isVisible()) {
                ++rows;
                const QRect r = b->geometry();
                // A row is wrong if it starts left of the column, ends past its right edge, is
                // more than 4 px narrower than the column or ends below the strip.
                if (r.left() < 0 || r.right() > column - 1 || r.width() < column - 4 || r.bottom() > w.tbrMenus->height() - 1)
                    wrong << QStringLiteral("%1 at %2,%3 %4x%5 in a column %6 wide")
                                 .arg(b->text()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(column);
            }
        // The three default entries must give exactly three rows.
        if (rows != 3)
            wrong << QStringLiteral("%1 rows").arg(rows);
        return wrong.join('\n');
    };
    {
        // This window is destroyed at the end of its block, before the second one opens the saved
        // project.
        auto w = OpenWindow();
        w->show();
        w->SetOrientation(false);
        // Runs the pending layout requests, so the column has been laid out before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(rowsOutOfTheColumn(*w).toStdString(), "");
        // Saves the vertical project, which the second window opens.
        script.saveFile = prog.file("Projects/column.tvp");
        w->a_SaveAs->trigger();
        ASSERT_TRUE(QFileInfo::exists(script.saveFile));
    }
    // A new window starts horizontal; the project brings the vertical layout with it.
    auto w = Window();
    w->show();
    script.openFile = script.saveFile;
    w->a_LoadSWF->trigger();
    // The project brings the vertical layout, although the new window started horizontal.
    ASSERT_FALSE(w->IsHorizontal());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(rowsOutOfTheColumn(*w).toStdString(), "");
}

TEST_F(Designer, TheHtmlPageAsCreatedShowsTheKeyWordsBesideTheDescription)
{
    // The window starts in the horizontal arrangement without a layout run: the page must already
    // hold the key words and the description, not a group too small to show them.
    auto w = OpenWindow();
    w->resize(955, 728);
    w->show();
    w->pcMain->setCurrentWidget(w->tabHTMLSettings);
    const auto check = [&w] {
        const QRect group = w->grpMetaTags->geometry();
        const QRect keys = w->pnlMetaKeyWords->geometry();
        const QRect memo = w->memoDescription->geometry();
        // The group of meta tags and the key words panel sit at fixed offsets, with the group 40
        // px narrower than the tab.
        EXPECT_EQ(group.topLeft(), QPoint(8, 144));
        EXPECT_EQ(group.width(), w->tabHTMLSettings->width() - 40);
        EXPECT_EQ(keys.topLeft(), QPoint(8, 56));
        EXPECT_LE(keys.bottom(), group.height());
        // The description starts 20 px right of the key words panel's width, 3 px below the bottom
        // of its label.
        EXPECT_EQ(memo.topLeft(), QPoint(keys.width() + 20, w->lblMetaDescription->geometry().bottom() + 3));
        // The description ends 20 px before the group's right edge.
        EXPECT_EQ(memo.width(), group.width() - memo.x() - 20);
        EXPECT_LE(memo.bottom(), group.height());
        // The label lines up with the description's left edge.
        EXPECT_EQ(w->lblMetaDescription->x(), memo.x());
    };
    check();
    // Back from the vertical arrangement it is the same page.
    w->SetOrientation(false);
    w->SetOrientation(true);
    check();
}

TEST_F(Designer, WithoutAProjectEveryDesignControlIsOff)
{
    auto w = Window();
    w->show();
    for (QAction *a : {w->a_Save, w->a_SaveAs, w->a_Publish, w->a_Refresh, w->a_Preview})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction *a : {w->a_New, w->a_LoadSWF, w->a_About, w->a_Exit})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(w->trbTrackX->isEnabled());
    EXPECT_FALSE(w->btnAddMenu->isEnabled());
    EXPECT_FALSE(w->tbrMenus->isVisible());
    // Design fields become read-only rather than disabled.
    EXPECT_TRUE(w->edtTitle->isReadOnly());
    EXPECT_TRUE(w->editKeys[11]->isReadOnly());
    EXPECT_TRUE(w->fraLogoImage->ReadOnly());
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Tolvanar");

    w->Design().SetNoProject(false);
    EXPECT_TRUE(w->trbTrackX->isEnabled());
    EXPECT_TRUE(w->tbrMenus->isVisible());
    EXPECT_FALSE(w->edtTitle->isReadOnly());
    // A project that is just open has nothing to save until an edit marks it.
    EXPECT_FALSE(w->a_Save->isEnabled());
    EXPECT_TRUE(w->a_Publish->isEnabled());
    w->tbMenuSpacing->setValue(15);
    EXPECT_TRUE(w->a_Save->isEnabled());
    EXPECT_TRUE(w->btnSave->isEnabled());
    // The title shows the project's name with a star once it is modified.
    EXPECT_EQ(w->windowTitle(), "Tolvanar - New*");
}

// ---- Project files, publishing, closing -------------------------------------------------------

TEST_F(Designer, SaveAsThenOpenBringsTheDesignBack)
{
    auto w = OpenWindow();
    w->show();
    w->edtTitle->setText("Round Trip");
    script.saveFile = prog.file("Projects/trip.tvp");
    w->a_SaveAs->trigger();
    // On failure, the message box texts show what the save reported.
    ASSERT_TRUE(QFileInfo::exists(script.saveFile)) << box.texts().join("\n").toStdString();
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_EQ(w->windowTitle(), "Tolvanar - trip.tvp");
    // The project file is a zip archive that holds the menu XML as a member.
    EXPECT_GE(TZipReader(script.saveFile).FindMember("flashmenu.xml"), 0);

    w->edtTitle->setText("Changed");
    box.answer(mrNo);  // do not save the change
    script.openFile = script.saveFile;
    w->a_LoadSWF->trigger();
    // Answering No discards the change, and the design comes back from the file.
    EXPECT_EQ(w->edtTitle->text(), "Round Trip");
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_EQ(w->windowTitle(), "Tolvanar - trip.tvp");
    QStringList recent;
    for (QAction *a : w->miRecent->actions())
        recent << a->text();
    // The recent-files list holds only the full path of the opened project.
    EXPECT_EQ(recent, QStringList({script.saveFile}));
}

TEST_F(Designer, TheSaveDialogGivesANameWithoutExtensionTheProjectExtension)
{
    auto w = OpenWindow();
    w->show();
    // Puts back the real file dialog for this test only, so the name is typed as a user would type
    // it.
    w->Dialogs().ChooseSaveFile = DefaultMainWindowDialogs().ChooseSaveFile;
    const auto saveAs = [&w](const QString &typed) {
        WhenShown<QFileDialog>([typed](QFileDialog *dialog) {
            QLineEdit *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            // Rejecting when the field is missing lets the save return, and the test fails without
            // hanging.
            if (!name) {
                ADD_FAILURE() << "no file name field";
                dialog->reject();
                return;
            }
            name->clear();
            QTest::keyClicks(name, typed);
            // Return in the name field accepts the dialog.
            QTest::keyClick(name, Qt::Key_Return);
        });
        w->a_SaveAs->trigger();
    };
    saveAs("cafe");
    EXPECT_EQ(w->windowTitle(), "Tolvanar - cafe.tvp");
    // The project extension is added to a name typed without one.
    EXPECT_EQ(QDir(prog.file("Projects")).entryList(QDir::Files), QStringList{"cafe.tvp"});

    // A name with another extension is shown as typed and written as a project file.
    saveAs("menu.xml");
    EXPECT_EQ(w->windowTitle(), "Tolvanar - menu.xml");
    // A name with another extension keeps it in the title, but the file is written as menu.tvp.
    EXPECT_EQ(QDir(prog.file("Projects")).entryList(QDir::Files), QStringList({"cafe.tvp", "menu.tvp"}));
    // No message box was needed, neither for the extension nor for anything else.
    EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(Designer, APublishWritesTheOutputFolder)
{
    auto w = OpenWindow();
    const QString out = prog.file("Publish/site");
    QDir().mkpath(out);
    // An accepting answer from the settings dialog; the folder comes from BrowseFolder.
    script.publishAnswer = "0=-1";
    script.folder = out;
    box.answer(mrNo);  // do not open the page
    w->a_Publish->trigger();
    EXPECT_TRUE(QFileInfo::exists(out + "/flashmenu.xml")) << box.texts().join("\n").toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "/flashmenu.htm"));
    // Answering No means no page went to the opener.
    EXPECT_TRUE(openedPages.isEmpty());

    // Cancel in the settings dialog writes nothing.
    script.publishAnswer = "-1";
    script.folder = prog.file("Publish/other");
    QDir().mkpath(script.folder);
    w->a_Publish->trigger();
    EXPECT_FALSE(QFileInfo::exists(script.folder + "/flashmenu.xml"));
}

TEST_F(Designer, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow)
{
    auto w = OpenWindow();
    w->show();
    w->tbMenuSpacing->setValue(12);
    box.answer(mrCancel);
    // close() returns false when the close is refused, so the window stays shown.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(box.shown().isEmpty());
    EXPECT_EQ(box.shown().last().text, "Project has not saved. Save now?");
    // The settings were written all the same.
    EXPECT_TRUE(prog.exists("tolvanar.ini"));

    box.answer(mrNo);
    EXPECT_TRUE(w->close());
    // Answering No lets the window close and clears the modified mark.
    EXPECT_FALSE(w->Design().IsModified());
}

TEST_F(Designer, UserSettingsAreWrittenAtOnceAndMarkOnlyAnOpenProjectChanged)
{
    // No project: the settings reach the file, but there is nothing to save, so closing asks nothing.
    auto w = Window();
    w->show();
    // Runs the scripted settings dialog, which sets the custom width mode and 640.
    w->miSettingsClick();
    EXPECT_EQ(script.settingsCalls, 1);
    EXPECT_FALSE(w->Design().IsModified());
    EXPECT_FALSE(w->a_Save->isEnabled());
    // The settings are already in the ini file, without any close or save.
    const QString ini = Text(prog.read("tolvanar.ini"));
    EXPECT_TRUE(ini.contains("HorzMenuDynamic=3")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("HorzMenuCustomValue=640")) << ini.toStdString();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();
    // Destroys the first window before the second is made.
    w.reset();

    // An open project takes the new menu width and is marked changed.
    auto open = OpenWindow();
    open->show();
    open->Design().SetModified(false);
    open->miSettingsClick();
    EXPECT_TRUE(open->Design().IsModified());
    // The custom mode applies the width of 640 to the open design.
    EXPECT_EQ(open->Design().FStoreOptions.BackgroundWidth, 640);
    box.answer(mrNo);
    EXPECT_TRUE(open->close());
}

TEST_F(Designer, ExitWithCancelNeitherWritesNorEnds)
{
    auto w = OpenWindow();
    w->tbMenuSpacing->setValue(12);
    // Removing the file makes its presence afterwards prove that Exit wrote it.
    QFile::remove(prog.file("tolvanar.ini"));
    box.answer(mrCancel);
    w->a_Exit->trigger();
    // Cancel neither ends the program nor writes the settings.
    EXPECT_EQ(script.endCalls, 0);
    EXPECT_FALSE(prog.exists("tolvanar.ini"));

    box.answer(mrNo);
    w->a_Exit->trigger();
    // No ends the program once and writes the settings first.
    EXPECT_EQ(script.endCalls, 1);
    EXPECT_TRUE(prog.exists("tolvanar.ini"));
}

// Keys and clicks come through the window system as a user's keyboard and mouse send them. While a
// gallery is open the window behind it is blocked: what is addressed to it (a window manager that
// left the focus there) reaches none of its controls, and the gallery, which holds the focus, takes
// Escape as its own. The suite runs this once more on an X server.
TEST_F(Designer, KeysAndClicksWhileAGalleryIsOpenReachOnlyTheGallery)
{
    auto w = OpenWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->timerRefresh->stop();  // the first sizing of the preview asked for one
    QStringList keysBehind;
    // What the window system hands to the window behind.
    TEventRecorder recorder([&](QObject *receiver, QEvent *event) {
        // Records only key presses addressed to the main window's native window, that is, what the
        // window system delivered to it.
        if (receiver == w->windowHandle() && event->type() == QEvent::KeyPress)
            keysBehind << QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString();
    });
    bool closedByEscape = false;
    int result = -1;
    // The callback runs while the gallery is up; trigger() returns only after the gallery closes,
    // so the flags are read below it.
    WhenShown<TfrmMenuBackgoundStyle>([&](TfrmMenuBackgoundStyle *gallery) {
        // Written on the gallery's opening; a refresh would write it again.
        QFile::remove(prog.file("MenuPreview/flashmenu.xml"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F5})
            QTest::keyClick(w->windowHandle(), key);
        // The Close button's centre is mapped into the window's coordinates, so the click arrives
        // as the window system would send it.
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->btnClose->mapTo(w.get(), w->btnClose->rect().center()));
        EXPECT_TRUE(gallery->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(gallery));
        EXPECT_EQ(QGuiApplication::focusWindow(), gallery->windowHandle());
        QTest::keyClick(gallery->windowHandle(), Qt::Key_Escape);
        // Waits up to 5 s; a gallery still open is rejected, so the trigger can return and the
        // test reports the failure.
        closedByEscape = QTest::qWaitFor([gallery] { return !gallery->isVisible(); }, 5000);
        result = gallery->result();
        if (!closedByEscape)
            gallery->reject();
    });
    w->a_BackgoundStyle->trigger();
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(result, QDialog::Rejected);
    // Not one key press may have been delivered to the window behind.
    EXPECT_EQ(keysBehind.join(", ").toStdString(), "");
    EXPECT_EQ(script.endCalls, 0);
    EXPECT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();
    EXPECT_FALSE(prog.exists("MenuPreview/flashmenu.xml")) << "the preview behind was refreshed";

    // The same roads reach the window once nothing blocks it: Return refreshes the preview, and a
    // click on Exit leaves.
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    // Without the gallery, the same Return now reaches the main window.
    EXPECT_TRUE(keysBehind.contains("Return"));
    // The refresh that Return starts writes the preview file again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return prog.exists("MenuPreview/flashmenu.xml"); }, 5000));
    box.answer(mrNo);
    // With No to the save question, the click on Close ends the program once.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->btnClose->mapTo(w.get(), w->btnClose->rect().center()));
    EXPECT_EQ(script.endCalls, 1);
}

// ---- Command line ----------------------------------------------------------------------------

TEST_F(Designer, TheCommandLineOpensAProjectOrRunsTheWizard)
{
    {
        auto w = OpenWindow();
        script.saveFile = prog.file("Projects/start.tvp");
        w->a_SaveAs->trigger();
        ASSERT_TRUE(QFileInfo::exists(script.saveFile));
    }
    {
        auto w = Window();
        // A .tvp path on the command line opens the project without the wizard.
        w->Start({script.saveFile});
        EXPECT_EQ(script.wizardCalls, 0);
        EXPECT_EQ(w->Design().FNoProject, 0);
        EXPECT_EQ(w->windowTitle(), "Tolvanar - start.tvp");
    }
    {
        // Another type (capitals count) does nothing and shows no wizard.
        QFile::copy(script.saveFile, prog.file("Projects/upper.TVP"));
        auto w = Window();
        w->Start({prog.file("Projects/upper.TVP")});
        EXPECT_EQ(script.wizardCalls, 0);
        // The upper-case extension does not count as a project, so nothing opens and no wizard
        // runs.
        EXPECT_EQ(w->Design().FNoProject, 1);
    }
    {
        auto w = Window();
        w->Start({prog.file("Projects/missing.tvp")});
        // A missing project starts the wizard once; with its default answer, no project opens and
        // the window is not marked as coming from the wizard.
        EXPECT_EQ(script.wizardCalls, 1);
        EXPECT_EQ(w->Design().FNoProject, 1);
        EXPECT_FALSE(w->FromWizard());
    }
}

TEST_F(Designer, TheWizardsExitEndsTheProgram)
{
    // With the wizard answering 3, Start is expected to end the program once, having written the
    // settings file.
    script.wizardAnswer = 3;
    auto w = Window();
    w->Start({});
    EXPECT_EQ(script.endCalls, 1);
    EXPECT_TRUE(prog.exists("tolvanar.ini"));
}

// ---- The program folder ----------------------------------------------------------------------

// A program folder laid out from data/ as scripts/run lays it out, a project created there through
// the preset gallery and opened again: the shipped page options keep their bytes, so the next layout
// still takes every shipped file for the program's and brings it up to date.
TEST_F(Designer, CreatingAndOpeningAProjectLeavesEveryShippedFileTheProgramsOwn)
{
    TempFolder laid;
    // Runs CMake in script mode on the shipped data to lay out a program folder; the merged output
    // lets the checks search its messages.
    const auto layout = [&laid] {
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(TOLVANAR_CMAKE),
                    {QStringLiteral("-DDATA_DIR=" TOLVANAR_SOURCE_DIR "/data"), "-DPROGRAM_DIR=" + laid.path(),
                     QStringLiteral("-P"), QStringLiteral(TOLVANAR_SOURCE_DIR "/cmake/layout-program.cmake")});
        // Allows the layout two minutes.
        EXPECT_TRUE(cmake.waitForFinished(120000));
        EXPECT_EQ(cmake.exitCode(), 0);
        return QString::fromLocal8Bit(cmake.readAll());
    };
    const QString first = layout();
    EXPECT_FALSE(first.contains("the user's own")) << first.toStdString();
    // Keeps the shipped bytes of the page options, to compare after the project has been created
    // and opened.
    const QByteArray shipped = laid.read("Templates/HTMLOptions.xml");
    ASSERT_FALSE(shipped.isEmpty());
    EnsureWorkFolders(laid.path());

    TMainWindowDialogs dialogs = script.Dialogs();
    // Drives the real preset gallery: it waits up to 20 s for a design to be selected, then
    // presses Create, or fails and rejects so New returns.
    dialogs.SelectMenuType = [](TfrmMain &w, const QString &templates, bool &back) {
        WhenShown<TfrmPresetDesign>([](TfrmPresetDesign *d) {
            if (QTest::qWaitFor([d] { return !d->FSelectedDesign.isEmpty(); }, 20000)) {
                d->btnCreate->click();
            } else {
                ADD_FAILURE() << "no design selected";
                d->reject();
            }
        });
        return DefaultMainWindowDialogs().PresetGallery(w, templates, back);
    };
    script.saveFile = laid.file("Projects/site.tvp");
    {
        // Each window lives in its own block, so the second opens the project only after the first
        // is gone.
        TfrmMain w(laid.path(), nullptr, dialogs);
        w.a_New->trigger();
        ASSERT_EQ(w.Design().FNoProject, 0);
        w.a_SaveAs->trigger();
        ASSERT_TRUE(QFileInfo::exists(script.saveFile)) << box.texts().join("\n").toStdString();
    }
    {
        TfrmMain w(laid.path(), nullptr, dialogs);
        script.openFile = script.saveFile;
        w.a_LoadSWF->trigger();
        ASSERT_EQ(w.windowTitle(), "Tolvanar - site.tvp");
    }

    // Creating and opening the project must leave the shipped page options byte for byte as they
    // were.
    EXPECT_EQ(laid.read("Templates/HTMLOptions.xml").toStdString(), shipped.toStdString());
    const QString second = layout();
    // The second layout must again take every shipped file as the program's own.
    EXPECT_FALSE(second.contains("the user's own")) << second.toStdString();
}

// ---- Text, button-state and icon-link dialogs -------------------------------------------------

TEST_F(Designer, TheTextAndButtonDialogsStoreTheirValuesInTheDesign)
{
    auto w = OpenWindow();
    w->Design().SetModified(false);
    // The scripted text dialog fills the title's text and font.
    w->btnTitleOptions->click();
    EXPECT_EQ(w->edtTitle->text(), "From Dialog");
    EXPECT_EQ(w->Design().FTitleOptions.Text, "From Dialog");
    const TFontInfo &title = w->Design().FStoreOptions.Fonts[fsTitle];
    EXPECT_EQ(title.Name, "Arial");
    EXPECT_EQ(title.Size, 20);
    EXPECT_EQ(title.Color, 0xFF0000);  // red, held 0xRRGGBB
    EXPECT_EQ(title.Bold, 1);
    EXPECT_EQ(title.Underline, 1);
    EXPECT_TRUE(w->Design().IsModified());

    w->btnMainMenuActive->click();
    const TXMLStoreOptions &o = w->Design().FStoreOptions;
    EXPECT_EQ(o.MainActiveColor, 0x112233);
    EXPECT_EQ(o.MainActiveAlpha, 40);
    EXPECT_EQ(o.Fonts[fsMainActive].Name, "Verdana");
    EXPECT_EQ(o.Fonts[fsMainActive].Italic, 1);
    // Row 1 of the colour grid shows the main menu's active colour.
    EXPECT_EQ(w->MenuStringGrid->RowColor(1), 0x112233);
    // Each dialog was given the element's name as its caption.
    EXPECT_EQ(script.textCaptions, QStringList({"Title", "Main Menu Active"}));
}

TEST_F(Designer, TheIconLinkPopupListsTheFourLinksAndOpensTheChosenOne)
{
    auto w = OpenWindow();
    w->show();
    for (int i = 0; i < 4; ++i)
        w->Design().FIconInfo.Items[size_t(i)].Text = QStringLiteral("Link%1").arg(i + 1);
    // Clicking fills the popup with one numbered entry per icon link.
    w->btnLinkOptions->click();
    QStringList items;
    for (QAction *a : w->pmLinkOptions->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"1 - Link1", "2 - Link2", "3 - Link3", "4 - Link4"}));
    // Hidden first, so the trigger below does not leave the popup open.
    w->pmLinkOptions->hide();
    w->Design().SetModified(false);
    // The third entry passes 3 to the dialog, which changes Items[2].
    w->pmLinkOptions->actions()[2]->trigger();
    EXPECT_EQ(script.iconLinkSelected, QList<int>({3}));
    EXPECT_EQ(w->Design().FIconInfo.Items[2].Text, "Changed");
    EXPECT_TRUE(w->Design().IsModified());

    // Cancel marks nothing; without a project nothing opens.
    script.iconLinkAnswer = false;
    w->Design().SetModified(false);
    // This menu entry opens the dialog on link 1; with Cancel, nothing is marked.
    w->miIconLinksOptions->trigger();
    EXPECT_FALSE(w->Design().IsModified());
    w->Design().SetNoProject(true);
    // Without a project no dialog opens, so the recorded selections stay at 3 and 1.
    w->acIconLinkoptionsExecute(2);
    EXPECT_EQ(script.iconLinkSelected, QList<int>({3, 1}));
}

// ---- Menu area -------------------------------------------------------------------------------

TEST_F(Designer, TheMenuAreaFollowsTheSizeSettings)
{
    auto w = OpenWindow();
    w->show();
    const int b = w->WebBrowser->width(), h = w->WebBrowser->height();
    const TXMLStoreOptions &o = w->Design().FStoreOptions;
    struct Case {
        int mode;
        int width;
        int fit;
    };
    // Each case pairs a width mode with the expected width and fit flag: mode 1 follows the pane,
    // mode 3 takes the custom 640, and mode 2 also fits the page width.
    for (const Case &c : {Case{0, 1004, 0}, Case{1, b, 0}, Case{2, 1004, 1}, Case{3, 640, 0}}) {
        Options.HorzMenuDynamic = c.mode;
        Options.HorzMenuCustomValue = 640;
        w->ComputeMenuAreaWidth();
        EXPECT_EQ(o.BackgroundWidth, c.width) << c.mode;
        EXPECT_EQ(o.FitPageWidth, c.fit) << c.mode;
    }
    Options.HorzMenuDynamic = 9;  // unknown: the width stays
    w->ComputeMenuAreaWidth();
    EXPECT_EQ(o.BackgroundWidth, 640);
    // For horizontal menus the height follows the pane.
    w->ComputeMenuAreaHeight();
    EXPECT_EQ(o.BackgroundHeight, h);

    // Vertical menus: the height by its own setting, the width by the pane.
    w->SetOrientation(false);
    Options.VertMenuDynamic = 0;
    w->ComputeMenuAreaHeight();
    w->ComputeMenuAreaWidth();
    // In the vertical layout the width follows the pane and the height follows VertMenuDynamic.
    EXPECT_EQ(o.BackgroundHeight, 1004);
    EXPECT_EQ(o.BackgroundWidth, w->WebBrowser->width());
}

// ---- Button short list -------------------------------------------------------------------------

TEST_F(Designer, APickInTheShortListAppliesTheButtonSetAndShowsItsValues)
{
    auto w = OpenWindow();
    w->show();
    w->Design().SetModified(false);
    // The names are indexed by tile tag.
    const QStringList names = w->fraMenuButtonShortList1->Names();
    ASSERT_TRUE(names.contains("tvmbiz001.swf")) << names.join(",").toStdString();
    for (TGalleryTile *tile : w->fraMenuButtonShortList1->Tiles())
        if (names.value(tile->Tag()) == "tvmbiz001.swf")
            w->fraMenuButtonShortList1->TileClick(tile);
    EXPECT_EQ(w->Design().CurrentMenuFileName, "tvmbiz001.swf");
    // Picking a set copies its file into the preview folder.
    EXPECT_TRUE(prog.exists("MenuPreview/tvmbiz001.swf"));
    EXPECT_TRUE(w->Design().IsModified());
    // The template's spacing and button type stand in the controls.
    EXPECT_EQ(w->tbMenuSpacing->value(), 3);
    EXPECT_TRUE(w->rgrMenuType->findChildren<QRadioButton *>()[1]->isChecked());
    // The preview refers to the picked set's file.
    EXPECT_TRUE(PreviewXml().contains("tvmbiz001.swf"));
}

// A project saved with a set far down the list, opened again in a new window through File > Open:
// the list marks the design's set and shows it, in the layout the window had (horizontal) and in
// the one the project brings (vertical).
TEST_F(Designer, AnOpenedProjectsButtonSetIsMarkedAndScrolledIntoView)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        script.saveFile = prog.file(horizontal ? "Projects/across.tvp" : "Projects/down.tvp");
        {
            auto w = OpenWindow();
            w->show();
            w->SetOrientation(horizontal);
            TfraMenuButtonShortList *list = w->fraMenuButtonShortList1;
            // A tile's tag is its set's index in Names, so the far tile is found by that index.
            TGalleryTile *far = TileWithTag(list->ScrollBox->widget(), int(list->Names().indexOf("tvnr001.swf")));
            ASSERT_TRUE(far);
            // Scrolled into view first, so the simulated click lands on the visible picture.
            list->ScrollBox->ensureWidgetVisible(far);
            QTest::mouseClick(far->Picture(), Qt::LeftButton);
            ASSERT_EQ(w->Design().CurrentMenuFileName, "tvnr001.swf");
            w->a_SaveAs->trigger();
            ASSERT_TRUE(QFileInfo::exists(script.saveFile)) << box.texts().join("\n").toStdString();
        }
        auto w = Window();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        script.openFile = script.saveFile;
        w->a_LoadSWF->trigger();
        ASSERT_EQ(w->IsHorizontal(), horizontal);
        ASSERT_EQ(w->Design().CurrentMenuFileName, "tvnr001.swf");
        TfraMenuButtonShortList *list = w->fraMenuButtonShortList1;
        // Returns the name of the marked tile, "the custom tile" for a tag outside the names, or
        // "none".
        const auto marked = [list] {
            for (TGalleryTile *t : list->Tiles())
                if (t->IsHighlighted())
                    return list->Names().value(t->Tag(), QStringLiteral("the custom tile")).toStdString();
            return std::string("none");
        };
        EXPECT_EQ(marked(), "tvnr001.swf");
        TGalleryTile *tile = list->CurrentTile();
        ASSERT_TRUE(tile);
        EXPECT_EQ(list->Names().value(tile->Tag()).toStdString(), "tvnr001.swf");
        // Seen once the window has settled.
        const auto inView = [list, tile] {
            // The content widget's negative position is the scroll offset, so this rectangle is
            // the part of the list currently visible.
            const QRect shown(-list->ScrollBox->widget()->pos(), list->ScrollBox->viewport()->size());
            return shown.contains(tile->geometry());
        };
        EXPECT_TRUE(QTest::qWaitFor(inView, 5000));
    }
}

TEST_F(Designer, EachMainCommandActsOnItsAltLetterAndAMenuLetterAlwaysOpensItsMenu)
{
    auto w = OpenWindow();
    Options.ShowSecureReminder = false;
    w->show();
    // Alt shortcuts reach only the active window, so the test waits until it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->tbMenuSpacing->setValue(12);  // a change, so that Save is on
    ASSERT_TRUE(w->a_Save->isEnabled());
    // The spies count each action's triggered signal, so every Alt letter must fire exactly its
    // own command.
    QSignalSpy saved(w->a_Save, &QAction::triggered), published(w->a_Publish, &QAction::triggered),
        previewed(w->a_Preview, &QAction::triggered), refreshed(w->a_Refresh, &QAction::triggered);
    const auto alt = [&](Qt::Key key) { QTest::keyClick(w->windowHandle(), key, Qt::AltModifier); };
    alt(Qt::Key_S);
    alt(Qt::Key_P);
    alt(Qt::Key_W);
    alt(Qt::Key_R);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(previewed.count(), 1);
    // The refresh is awaited, since it comes later than the other three commands.
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 1; }, 2000));

    // The same letter twice opens the same menu twice; the page shown stays.
    const int page = w->pcMain->currentIndex();
    // Each letter is pressed twice, checking that a second press opens its menu again.
    for (const auto &[key, menu] : {std::pair{Qt::Key_F, w->miFile}, std::pair{Qt::Key_F, w->miFile},
                                    std::pair{Qt::Key_H, w->miHelp}, std::pair{Qt::Key_H, w->miHelp},
                                    std::pair{Qt::Key_T, w->miOption}}) {
        alt(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << menu->title().toStdString();
        // Closed before the next letter, so every press starts with no menu open.
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    }
    // No Alt key may have switched the page shown.
    EXPECT_EQ(w->pcMain->currentIndex(), page);
}
