// The galleries by keys alone, pressed through the window as a user presses them: arrows walk the
// tiles and turn the pages, Enter takes the chosen one, Tab reaches every button and never circles
// between two controls, a letter that two buttons carry presses one of them.
#include "GalleryFixture.h"
#include "Messages.h"
#include "uMenuStyle.h"
#include "uPackages.h"
#include "uPresetDesign.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A key pressed where the keyboard is: at the control that has the focus (the window when none).
void Press(QWidget *window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), Qt::Key(key), mods);
}

// The controls the focus visits on count presses of Tab, in order.
QStringList TabWalk(QWidget *window, int count)
{
    QStringList visited;
    for (int i = 0; i < count; ++i) {
        Press(window, Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        visited << (w ? w->objectName() + ":" + w->metaObject()->className() : QStringLiteral("-"));
    }
    return visited;
}

// A dialog that Enter left open fails the test instead of waiting for a person.
void CloseIfOpen(QDialog *d)
{
    if (d->isVisible()) {
        ADD_FAILURE() << "Enter left the dialog open";
        d->reject();
    }
}

class GalleryKeys : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        SetDefaultTexts();
        InitPackages();
    }
};

} // namespace

TEST_F(GalleryKeys, EveryPresetDesignIsChosenByArrowsAndTakenByEnter)
{
    const QString templates = prog.file("Templates/");
    bool back = true;
    QStringList chosen, names;
    QStringList tabbed;
    int pageAfterAltN = -1;
    const auto keys = [&](TfrmPresetDesign *d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        names = d->FDesignNames;
        ASSERT_GE(names.size(), 13);
        ASSERT_TRUE(WaitUntil([&] { return !d->FSelectedDesign.isEmpty(); }));
        chosen << d->FSelectedDesign;
        // Right walks the row and runs on over the page's end onto the next page.
        for (int i = 1; i < names.size(); ++i) {
            Press(d, Qt::Key_Right);
            chosen << d->FSelectedDesign;
        }
        // Left at a page's first tile goes back to the last tile of the page before.
        d->btnPrev->click();
        ASSERT_EQ(d->FSelectedDesign.toStdString(), (names[6] + ".xml").toStdString());
        Press(d, Qt::Key_Left);
        EXPECT_EQ(d->FSelectedDesign, names[5] + ".xml");
        // Down and Up move by a row of two.
        Press(d, Qt::Key_Up);
        EXPECT_EQ(d->FSelectedDesign, names[3] + ".xml");
        Press(d, Qt::Key_Down);
        EXPECT_EQ(d->FSelectedDesign, names[5] + ".xml");
        // The letter of Next that both button rows carry turns the page.
        Press(d, Qt::Key_N, Qt::AltModifier);
        pageAfterAltN = d->FPager.FPageOffset;
        EXPECT_EQ(d->FSelectedDesign, names[6] + ".xml");
        Press(d, Qt::Key_Right);
        tabbed = TabWalk(d, 30);
        // Tab comes back into the tile area with the choice kept; Enter takes it.
        for (int i = 0; i < 30 && !d->ScrollBox->isAncestorOf(QApplication::focusWidget()); ++i)
            Press(d, Qt::Key_Tab);
        Press(d, Qt::Key_Return);
    };
    WhenShown<TfrmPresetDesign>([&](TfrmPresetDesign *d) {
        keys(d);
        CloseIfOpen(d);
    });
    ASSERT_TRUE(ShowPresetDesign(templates, true, back));
    EXPECT_FALSE(back);

    QStringList every;
    for (const QString &n : names)
        every << n + ".xml";
    EXPECT_EQ(chosen, every);
    EXPECT_EQ(pageAfterAltN, 12);
    for (const char *button : {"btnBack", "btnCreate", "btnCancel", "btnNext", "btnPrev", "cbTemplateID"})
        EXPECT_TRUE(tabbed.join(' ').contains(QString(button) + ':'))
            << button << " is never reached by Tab: " << tabbed.join(' ').toStdString();
}

TEST_F(GalleryKeys, AButtonSetIsChosenByArrowsAndTakenByEnterAndTabVisitsEveryControl)
{
    MakeLibrary("Templates/Horizontal/Menus", 14, "swf");
    QStringList tabbed;
    const auto keys = [&](TfrmMenuStyle *d) {
        ASSERT_EQ(d->ChosenFile(), "b02.swf");
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        Press(d, Qt::Key_Down);
        EXPECT_EQ(d->ChosenFile(), "b04.swf");
        Press(d, Qt::Key_Right);
        EXPECT_EQ(d->ChosenFile(), "b05.swf");
        Press(d, Qt::Key_Left);
        Press(d, Qt::Key_Left);
        EXPECT_EQ(d->ChosenFile(), "b03.swf");
        for (int i = 0; i < 6; ++i)
            Press(d, Qt::Key_Right);
        EXPECT_EQ(d->ChosenFile(), "b09.swf");
        EXPECT_EQ(Highlighted(d->Tiles()), "b09.swf");
        tabbed = TabWalk(d, 12);
        for (int i = 0; i < 12 && !d->ScrollBox->isAncestorOf(QApplication::focusWidget()); ++i)
            Press(d, Qt::Key_Tab);
        EXPECT_EQ(d->ChosenFile(), "b09.swf");
        Press(d, Qt::Key_Enter);
    };
    WhenShown<TfrmMenuStyle>([&](TfrmMenuStyle *d) {
        keys(d);
        CloseIfOpen(d);
    });
    EXPECT_TRUE(ShowMenuButtonsStyle(Setup(), Description("flashmenu\\bg.jpg", "Menus\\b02.swf", "1")));
    EXPECT_EQ(prog.read("Templates/Preview/b09.swf"), "file 9");
    for (const char *control : {"rgrMenuType_0", "btnNext", "btnPrev", "btnCreate", "btnCancel"})
        EXPECT_TRUE(tabbed.join(' ').contains(QString(control) + ':'))
            << control << " is never reached by Tab: " << tabbed.join(' ').toStdString();
}
