// The "Menu Structure" strip: one drop-down button per main entry with its popup (Create Sub Menu,
// Edit, Remove), the sub-entry items in those popups, and the dialogs that add and edit entries.
#include "AlignPanel.h"
#include "Conversions.h"
#include "FormControls.h"
#include "MainWindowParts.h"
#include "Messages.h"
#include "uMain.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Keeps the menu strip's widgets in step with the menu design held in FDesign. Each main entry
// gets a popup in FPopups and, if it is on the toolbar, a button in FButtons. Each sub-entry gets
// a sub-menu in FSubItems inside its parent's popup, and all three maps are keyed by entry id. The
// *Added, EntryEdited and EntryRemoved methods change those maps one entry at a time, while
// RebuildMenuToolbar makes every button again from the design's slots. Popup items carry their
// entry id as action data and a name built from one of these prefixes plus the id, which is how
// later look-ups and recaptioning find them.
const QString MainCreatePrefix = QStringLiteral("Msmi_Main_Create_");
const QString MainEditPrefix = QStringLiteral("Msmi_Main_Edit_");
const QString MainRemovePrefix = QStringLiteral("Msmi_Main_Remove_");
const QString SubEditPrefix = QStringLiteral("Msmi_Sub_Edit_");
const QString SubRemovePrefix = QStringLiteral("Msmi_Sub_Remove_");

// Gone at once for every look-up by name; the object itself goes when the event loop next runs, so
// that an item whose own click leads here is not pulled from under its menu.
void Retire(QObject *object)
{
    if (!object)
        return;
    object->setObjectName(QString());
    for (QObject *child : object->findChildren<QObject *>())
        child->setObjectName(QString());
    // Hidden now so a retired button or menu no longer shows while it waits for deletion.
    if (auto *w = qobject_cast<QWidget *>(object))
        w->hide();
    object->deleteLater();
}

// A caption as a button or menu shows it: without tags, any "&" as itself.
QString ShownCaption(const QString &caption)
{
    return PlainMenuText(StripHtmlTags(caption));
}

} // namespace

// ---- Popups --------------------------------------------------------------------------------

void TfrmMain::FreeComponentByName(const QString &name)
{
    if (name.isEmpty())
        return;
    // Every object with that name is retired, not just the first, so the name is free for whatever
    // takes it next.
    for (QObject *found : findChildren<QObject *>(name))
        Retire(found);
}

QAction *TfrmMain::CreatePopupItem(QMenu *menu, const QString &name, const QString &caption, int tag,
                                   void (TfrmMain::*handler)(QAction *))
{
    // Any earlier object under this name is retired first, so the name leads only to the item made
    // here, for example when a popup is rebuilt for an id that already had one.
    FreeComponentByName(name);
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // The tag is an entry id at every call in this file, and each handler reads it back from the
    // action to know which entry it acts on.
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    return item;
}

void TfrmMain::MainEntryAdded(int id)
{
    // Adding an id that already has a popup replaces that popup rather than keeping two.
    if (QMenu *old = FPopups.take(id))
        Retire(old);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pum%1").arg(id));
    // The popup ends in five fixed actions: separator, create, separator, edit, remove.
    // SubEntryAdded counts on exactly that tail when it places sub-entries.
    menu->addSeparator();
    CreatePopupItem(menu, MainCreatePrefix + QString::number(id), LangMsg(26), id, &TfrmMain::AddSubMenuEntryClick);
    menu->addSeparator();
    CreatePopupItem(menu, MainEditPrefix + QString::number(id), LangMsg(27), id, &TfrmMain::EditMenuEntryClick);
    CreatePopupItem(menu, MainRemovePrefix + QString::number(id), LangMsg(28), id, &TfrmMain::RemoveMenuEntryClick);
    // Opening the popup releases any toolbar button still drawn down for it; see PumOnPopup.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PumOnPopup(menu); });
    FPopups.insert(id, menu);
}

void TfrmMain::SubEntryAdded(int parentId, int id)
{
    QMenu *parent = FPopups.value(parentId);
    const int slot = FDesign.FindEntrySlot(id);
    // Without the parent's popup or a design slot for the id, nothing is added.
    if (!parent || slot < 0)
        return;
    if (QMenu *old = FSubItems.take(id))
        Retire(old);
    // The sub-menu is a child of the parent popup, and EntryRemoved uses that parent link to find
    // the popup it belongs to.
    auto *item = new QMenu(ShownCaption(FDesign.Entry(slot).Caption), parent);
    item->menuAction()->setData(id);
    CreatePopupItem(item, SubEditPrefix + QString::number(id), LangMsg(6), id, &TfrmMain::EditMenuEntryClick);
    CreatePopupItem(item, SubRemovePrefix + QString::number(id), LangMsg(5), id, &TfrmMain::RemoveMenuEntryClick);
    // Just above the five fixed items, so sub-entries stand in the order they were made.
    const QList<QAction *> items = parent->actions();
    // With two sub-entries already there the popup has seven actions, so index 2, the first
    // separator, is the one the new sub-menu goes before; with none it is index 0.
    parent->insertMenu(items.value(std::max(0, int(items.size()) - 5)), item);
    FSubItems.insert(id, item);
}

void TfrmMain::EntryEdited(int id)
{
    const int slot = FDesign.FindEntrySlot(id);
    // Only sub-entries are retitled here; an id with no sub-menu or no slot is left alone.
    if (QMenu *item = FSubItems.value(id); item && slot >= 0)
        item->setTitle(ShownCaption(FDesign.Entry(slot).Caption));
}

void TfrmMain::EntryRemoved(int id)
{
    if (QMenu *item = FSubItems.take(id)) {
        // The sub-menu's action is taken off its parent popup at once, so it is not listed there
        // while the deferred deletion waits.
        if (auto *parent = qobject_cast<QMenu *>(item->parent()))
            parent->removeAction(item->menuAction());
        Retire(item);
    }
    if (QToolButton *button = FButtons.take(id))
        Retire(button);
    if (QMenu *popup = FPopups.take(id)) {
        // Its sub-entries leave with it: nothing reaches them any more.
        for (auto it = FSubItems.begin(); it != FSubItems.end();)
            it.value() && it.value()->parent() == popup ? it = FSubItems.erase(it) : ++it;
        Retire(popup);
    }
    // The panel is laid out again because a button may have gone.
    LayoutVerticalMenuPanel();
}

void TfrmMain::ClearMainMenuButtons()
{
    // Sub-menus get no Retire call of their own: they are children of the popups. Null guarded
    // pointers are passed over inside Retire.
    for (const QPointer<QToolButton> &b : FButtons)
        Retire(b.data());
    for (const QPointer<QMenu> &m : FPopups)
        Retire(m.data());
    FButtons.clear();
    FPopups.clear();
    FSubItems.clear();
}

QToolButton *TfrmMain::MenuButtonOfEntry(int id) const
{
    // Null when the id has no button or the button has been deleted, as the map holds guarded
    // pointers; PopupOfEntry works the same way.
    return FButtons.value(id);
}

QMenu *TfrmMain::PopupOfEntry(int id) const
{
    return FPopups.value(id);
}

void TfrmMain::RecaptionMenuPopupItems()
{
    // Each popup item's text is reapplied from the language messages, matched by name prefix.
    // Retired items have had their names cleared, so they match no rule.
    const std::pair<const QString *, int> rules[] = {{&MainEditPrefix, 27}, {&MainRemovePrefix, 28},
                                                     {&MainCreatePrefix, 26}, {&SubEditPrefix, 6},
                                                     {&SubRemovePrefix, 5}};
    for (QAction *item : findChildren<QAction *>())
        for (const auto &[prefix, message] : rules)
            if (item->objectName().contains(*prefix))
                item->setText(LangMsg(message));
}

// ---- The toolbar -----------------------------------------------------------------------------

QToolButton *TfrmMain::CreateMenuButton(int slot)
{
    const TFlashMenuItem &e = FDesign.Entry(slot);
    auto *button = new QToolButton(tbrMenus);
    button->setText(ShownCaption(e.Caption));
    // The Tag property holds the design slot, not the entry id that keys FButtons.
    button->setProperty("Tag", slot);
    // The popup is the one made for this entry's id; if there is none, the button has no menu and
    // opens nothing.
    button->setMenu(FPopups.value(e.Id));
    // In this mode the arrow opens the menu itself, and the main part only emits clicked, which
    // the connection below turns into the same popup.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(76, 21);
    // Every button is painted on the same light blue before its caption and arrow.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { background-color: #BBD7FF; color: black; border: 1px solid #7A9CC8; border-radius: 2px;"
        " padding: 2px 18px 2px 6px; }"
        "QToolButton:hover { border-color: #2F64B0; }"
        "QToolButton:focus { border: 2px solid #1A1A1A; padding: 1px 17px 1px 5px; }"
        "QToolButton::menu-button { border-left: 1px solid #7A9CC8; width: 14px; }"));
    connect(button, &QToolButton::clicked, this, [this, button] { PopupButtonDropdown(button); });
    return button;
}

void TfrmMain::RebuildMenuToolbar()
{
    if (!tbrMenus)
        return;
    const bool horizontal = FDesign.IsHorizontal();
    auto *layout = qobject_cast<QBoxLayout *>(tbrMenus->layout());
    if (!layout) {
        // A layout made here is kept for later rebuilds; only its direction and alignment change.
        layout = new QBoxLayout(QBoxLayout::LeftToRight, tbrMenus);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
    }
    // All old buttons are retired and forgotten before any new one is made, so FButtons ends up
    // holding only this rebuild's buttons.
    for (const QPointer<QToolButton> &b : FButtons)
        if (b) {
            layout->removeWidget(b);
            Retire(b.data());
        }
    FButtons.clear();
    layout->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout->setAlignment(horizontal ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignTop);
    for (int slot = 0; slot < FDesign.MenuEntryCount(); ++slot) {
        const TFlashMenuItem &e = FDesign.Entry(slot);
        // Empty slots (id -1) and entries kept off the toolbar get no button.
        if (e.Id == -1 || !e.OnToolbar)
            continue;
        QToolButton *button = CreateMenuButton(slot);
        // In the column every entry has a row of its own, as wide as the column is now and after
        // any later change of its width.
        if (!horizontal)
            button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
        layout->addWidget(button);
        button->show();
        FButtons.insert(e.Id, button);
    }
    const QSize needed = layout->sizeHint();
    const int extent = horizontal ? needed.width() : needed.height();
    SetAlignExtent(tbrMenus, extent);
    // The strip scrolls rather than squeezing the buttons and the hint picture out of sight.
    const QSize picture = imgMenuBarHint->pixmap().deviceIndependentSize().toSize();
    // Example: a horizontal strip whose buttons need 300 pixels, with a hint picture 120 pixels
    // wide, is aligned to 300 and its client panel gets a minimum width of 420.
    if (horizontal)
        panMenuButtonsClient->setMinimumSize(extent + picture.width(), 0);
    else
        panMenuButtonsClient->setMinimumSize(0, extent + picture.height());
    LayoutVerticalMenuPanel();
}

QAction *TfrmMain::AddMainMenuButton(const QString &position, const QString &caption, bool noRebuild,
                                     const QString &target, const QString &href)
{
    const int id = FDesign.AddMainMenuEntry(position, caption, noRebuild, target, href);
    if (id < 0)
        return nullptr;
    // Looks up the new entry's create-sub-menu item by its prefixed name; the result is null when
    // the design refused the entry or no such item exists.
    return findChild<QAction *>(MainCreatePrefix + QString::number(id));
}

void TfrmMain::PopupButtonDropdown(QToolButton *button)
{
    // The popup opens at the button's bottom-left corner, mapped to global coordinates.
    if (QMenu *menu = button ? button->menu() : nullptr)
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void TfrmMain::PumOnPopup(QMenu *menu)
{
    // Each button that shows this menu and is drawn down is set back up as the menu opens.
    for (const QPointer<QToolButton> &b : FButtons)
        if (b && b->menu() == menu && b->isDown())
            b->setDown(false);
}

// ---- Adding and editing --------------------------------------------------------------------

bool TfrmMain::EditMenuDialog(QString &name, QString &url, const QString &caption, QString &position, QString &target)
{
    TEditMenuValues values;
    values.Name = name;
    values.Url = url;
    values.Target = target;
    // The first two choices both carry number 0 and are told apart later by their text. Every
    // later choice carries slot + 1, and the entry being edited, matched by caption against name,
    // is left out.
    values.Positions << TMenuPositionItem{LangMsg(29), 0} << TMenuPositionItem{LangMsg(30), 0};
    for (int slot = 0; slot < FDesign.MenuEntryCount(); ++slot) {
        const TFlashMenuItem &e = FDesign.Entry(slot);
        if (!e.OnToolbar || e.Caption == name)
            continue;
        values.Positions << TMenuPositionItem{
            TrimText(LangMsg(31) + QStringLiteral(" [") + e.Caption + QStringLiteral("] ") + LangMsg(101)), slot + 1};
    }
    // With no dialog hook, or a cancelled dialog, the method returns false and leaves every
    // argument unchanged.
    if (!FDialogs.EditMenu || !FDialogs.EditMenu(values, caption))
        return false;
    name = values.Name;
    url = values.Url;
    target = values.Target;
    // The first fixed choice clears position, the second makes it "0", and any other gives its
    // number, so picking the entry in slot 2 yields "3". An index outside the list leaves position
    // as it was passed in.
    if (values.Position >= 0 && values.Position < values.Positions.size()) {
        const TMenuPositionItem &chosen = values.Positions[values.Position];
        if (chosen.Text == LangMsg(29))
            position.clear();
        else if (chosen.Text == LangMsg(30))
            position = QStringLiteral("0");
        else
            position = QString::number(chosen.Number);
    }
    // The design is marked modified after every accepted dialog, whether or not a value changed.
    FDesign.SetModified(true);
    return true;
}

void TfrmMain::a_AddMenuButtonExecute()
{
    QString name, url, position;
    QString target = QStringLiteral("mainFrame");
    // New entries start with the target set above. An empty name after the dialog adds nothing.
    if (!EditMenuDialog(name, url, QString(), position, target) || name.isEmpty())
        return;
    AddMainMenuButton(position, name, false, target, url);
    LayoutVerticalMenuPanel();
}

void TfrmMain::imgMenuBarHintClick()
{
    // The hint picture and a double click on the empty space both act as the add button.
    btnAddMenu->click();
}

void TfrmMain::panMenuSpaceDblClick()
{
    btnAddMenu->click();
}

void TfrmMain::AddSubMenuEntryClick(QAction *item)
{
    // The action's data is the id of the main entry whose popup holds it, as set in
    // MainEntryAdded.
    const int parentId = item->data().toInt();
    if (!FDesign.PrepareSubEntrySlot())
        return;  // the table is full: nothing is added
    // After PrepareSubEntrySlot, the slot at index MenuEntryCount() is one past the counted
    // entries. The dialog fills in a copy of that slot.
    TFlashMenuItem prepared = FDesign.Entry(FDesign.MenuEntryCount());
    if (!FDialogs.EditMenuItem || !FDialogs.EditMenuItem(prepared, QString())
        || FDesign.AddSubMenuEntry(parentId, prepared.Caption, prepared.Target, prepared.Href) < 0)
        return;
    // Only a sub-entry the design accepted marks it modified and refreshes the preview.
    FDesign.SetModified(true);
    RefreshPreview();
}

void TfrmMain::EditMenuEntryClick(QAction *item)
{
    const int tag = item->data().toInt();
    // A negative tag is never looked up and ends the click just like an unknown id.
    const int slot = tag < 0 ? -1 : FDesign.FindEntrySlot(tag);
    if (slot < 0)
        return;
    const TFlashMenuItem entry = FDesign.Entry(slot);
    // A parent id below 1 marks a main entry, which gets the full dialog with position. Position
    // starts empty and stays empty unless a choice is made.
    if (entry.ParentId < 1) {
        QString name = entry.Caption, url = entry.Href, target = entry.Target, position;
        if (!EditMenuDialog(name, url, LangMsg(2), position, target))
            return;
        FDesign.EditMenuEntry(tag, name, url, target, position);
        return;
    }
    TFlashMenuItem edited = entry;
    // Sub-entries are edited on a copy in the item dialog, and their position is always passed
    // empty.
    if (FDialogs.EditMenuItem && FDialogs.EditMenuItem(edited, LangMsg(1)))
        FDesign.EditMenuEntry(tag, edited.Caption, edited.Href, edited.Target, QString());
}

void TfrmMain::RemoveMenuEntryClick(QAction *item)
{
    // Passes on the entry id kept in the action's data.
    FDesign.RemoveMenuEntryClick(item->data().toInt());
}
