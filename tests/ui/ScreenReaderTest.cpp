// What a screen reader meets in the main window and the dialogs: every control it can focus has a
// name of its own, the gallery tiles say which template they show, whether they are chosen and how
// to take them, and the colour grid tells its cells apart.
#include "ColorGrid.h"
#include "GalleryFixture.h"
#include "Messages.h"
#include "Trans.h"
#include "uIconLinkOptions.h"
#include "uMain.h"
#include "uMenuStyle.h"
#include "uOptions.h"
#include "uPresetDesign.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every control of the tree the reader can focus, each as "role name" (its object's name after
// it); those without a name, and those that share their name with another control of their kind.
struct TReaderWalk {
    // Each focusable control whose trimmed accessible name has fewer than two characters, written
    // as the role in hex, its object's name, "in" and its parent object's name, then the name in
    // quotes.
    QStringList Unnamed;
    // The key is the role in decimal, a colon and the name. Only edit fields and radio buttons are
    // entered, so a key holding more than one control marks two controls of one kind reading the
    // same.
    QMultiMap<QString, QString> ByName;

    // Goes depth-first down the accessibility tree. A null child is skipped, and so is an
    // invisible one together with everything below it, so controls on a hidden page are neither
    // listed nor compared.
    void Walk(QAccessibleInterface *iface)
    {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (!child || child->state().invisible)
                continue;
            const QString name = child->text(QAccessible::Name).trimmed();
            QObject *o = child->object();
            const QString who = QString::number(child->role(), 16) + " " + (o ? o->objectName() : QString()) + " in " +
                                (o && o->parent() ? o->parent()->objectName() : QString());
            if (child->state().focusable) {
                // A name of zero or one character counts as unnamed. For example, "F" is recorded
                // as unnamed, but "OK" is not.
                if (name.size() < 2)  // nothing, or a letter such as "F"
                    Unnamed << who + " \"" + name + "\"";
                const QAccessible::Role role = child->role();
                // Duplicate names are sought only among these two roles. For example, two radio
                // buttons both named "Left" share one key and both land under it.
                if (role == QAccessible::EditableText || role == QAccessible::RadioButton)
                    ByName.insert(QString::number(role) + ":" + name, who);
            }
            Walk(child);
        }
    }
    // One line per key with more than one control, in the form "key <- who, who".
    QStringList Shared() const
    {
        QStringList out;
        for (const QString &key : ByName.uniqueKeys())
            if (ByName.count(key) > 1)
                out << key + " <- " + QStringList(ByName.values(key)).join(", ");
        return out;
    }
};

void ExpectEveryControlNamed(QWidget *window)
{
    // The window is shown first so the invisible state matches what is on screen. Controls that
    // the window's own state hides stay out of both checks.
    window->show();
    TReaderWalk walk;
    walk.Walk(QAccessible::queryAccessibleInterface(window));
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << window->objectName().toStdString() << " unnamed:\n"
                                        << walk.Unnamed.join("\n").toStdString();
    EXPECT_TRUE(walk.Shared().isEmpty()) << window->objectName().toStdString() << " shared names:\n"
                                         << walk.Shared().join("\n").toStdString();
    window->hide();
}

class ScreenReader : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        CopyTree(ShippedDataDir() + "Lang", prog.file("Lang"));
        SetDefaultTexts();
    }
};

} // namespace

TEST_F(ScreenReader, EveryFocusableControlOfTheMainWindowAndItsDialogsHasANameOfItsOwn)
{
    {
        // The braces end the main window before the dialogs are built.
        TfrmMain w(prog.path());
        w.Design().SetNoProject(false);
        ExpectEveryControlNamed(&w);
    }
    TfrmIconLinkOptions links(prog.path());
    ExpectEveryControlNamed(&links);
    TfrmOptions settings(prog.path(), "English");
    ExpectEveryControlNamed(&settings);
    TfrmPresetDesign presets(prog.file("Templates/"), true);
    presets.LoadDesigns();
    ExpectEveryControlNamed(&presets);
}

TEST_F(ScreenReader, GalleryTilesTellTheirTemplateAndChoiceAndTheColourGridItsCells)
{
    TfrmPresetDesign presets(prog.file("Templates/"), true);
    presets.LoadDesigns();
    presets.show();
    // The gallery chooses its first design only some time after it is shown, so this waits up to
    // 10 s for the choice to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presets.FSelectedDesign.isEmpty(); }, 10000));
    const QList<TGalleryTile *> tiles = presets.Tiles();
    // Two tiles are needed: one chosen and one not, so that the selection can be seen to move.
    ASSERT_GE(tiles.size(), 2);
    QAccessibleInterface *first = QAccessible::queryAccessibleInterface(tiles[0]);
    QAccessibleInterface *second = QAccessible::queryAccessibleInterface(tiles[1]);
    EXPECT_EQ(first->text(QAccessible::Name), presets.FDesignNames[0]);
    EXPECT_EQ(second->text(QAccessible::Name), presets.FDesignNames[1]);
    EXPECT_TRUE(first->state().selectable);
    EXPECT_TRUE(first->state().selected);
    EXPECT_FALSE(second->state().selected);
    ASSERT_TRUE(second->actionInterface());
    // Pressing the tile through its action, as a reader would, must choose it. The chosen name
    // gains ".xml", and the two tiles' selected states swap.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presets.FSelectedDesign, presets.FDesignNames[1] + ".xml");
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(first->state().selected);
    presets.WaitForRefresh();

    TfrmIconLinkOptions links(prog.path());
    links.show();
    TColorGrid *grid = links.cgNormalLinkColorPalette;
    // Cell 0 is made the foreground before the interface is read, so the selected check on child 0
    // starts from a known cell.
    grid->SetForegroundIndex(0);
    QAccessibleInterface *palette = QAccessible::queryAccessibleInterface(grid);
    ASSERT_EQ(palette->childCount(), 16);
    EXPECT_EQ(palette->child(0)->text(QAccessible::Name), "#000000");
    EXPECT_EQ(palette->child(15)->text(QAccessible::Name), "#FFFFFF");
    EXPECT_TRUE(palette->child(0)->state().selected);
    // Fetching a child and asking its index must give back the same 9.
    EXPECT_EQ(palette->indexOfChild(palette->child(9)), 9);
    // The spy counts Change signals. One press on cell 9 must emit exactly once and move the
    // foreground index there.
    QSignalSpy picked(grid, &TColorGrid::Change);
    palette->child(9)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(grid->ForegroundIndex(), 9);
    EXPECT_EQ(picked.count(), 1);
    EXPECT_TRUE(palette->child(9)->state().selected);
    EXPECT_FALSE(palette->child(0)->state().selected);
}
