/*
 * Handles Alt shortcuts whose letter several controls of one window share, and finds a control's
 * Tab neighbour. ActOnSharedMnemonics attaches an arbiter to a window, and the arbiter filters the
 * whole application's key events. On a ShortcutOverride for Alt plus a letter or digit, it gathers
 * the menu-bar items, tab titles and buttons bearing that mnemonic. It claims the key only when
 * more than one of them matches. The following KeyPress of that key then acts on the first enabled
 * target, menus before tabs before buttons.
 */
#include "KeyboardAccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

// Walks the focus chain from from in the chosen direction. It returns the first enabled widget
// that takes Tab focus, is visible within the window and has no focus proxy. It returns null when
// the walk comes back to from or the chain ends.
QWidget *TabNeighbour(QWidget *from, bool forward)
{
    QWidget *window = from->window();
    for (QWidget *w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        // Widgets inside from are skipped, so a composite control's own parts never count as its
        // neighbour.
        if (from->isAncestorOf(w) || w->window() != window || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled())
            return w;
    }
}

namespace {

QKeySequence AltKey(int key)
{
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
}

// Everything in the window that Alt and key would act on, in the order of precedence.
struct TMnemonicTargets {
    QList<QPair<QMenuBar *, QAction *>> Menus;
    QList<QPair<QTabBar *, int>> Tabs;
    QList<QAbstractButton *> Buttons;
    int Count() const { return int(Menus.size() + Tabs.size() + Buttons.size()); }
};

// The targets are collected afresh on each call, so a press acts on what the window shows at that
// moment.
TMnemonicTargets TargetsOf(QWidget *window, int key)
{
    const QKeySequence seq = AltKey(key);
    TMnemonicTargets t;
    const auto shown = [window](QWidget *w) { return w->isVisibleTo(window) && w->window() == window; };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (shown(bar))
            for (QAction *a : bar->actions())
                if (a->isVisible() && QKeySequence::mnemonic(a->text()) == seq)
                    t.Menus << qMakePair(bar, a);
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        if (shown(bar))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && QKeySequence::mnemonic(bar->tabText(i)) == seq)
                    t.Tabs << qMakePair(bar, i);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (shown(b) && b->shortcut() == seq)
            t.Buttons << b;
    return t;
}

class TMnemonicArbiter : public QObject {
public:
    // The arbiter is parented to the window, so it is deleted with the window, and its destructor
    // removes the application-wide filter.
    explicit TMnemonicArbiter(QWidget *window) : QObject(window), FWindow(window)
    {
        qApp->installEventFilter(this);
    }
    ~TMnemonicArbiter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (!w || w->window() != FWindow || key->modifiers() != Qt::AltModifier || key->isAutoRepeat())
            return false;
        const int k = key->key();
        if (!((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Only a letter that stands more than once is taken from the toolkit, which would
            // merely move the focus among its bearers.
            FClaimed = TargetsOf(FWindow, k).Count() > 1 ? k : 0;
            if (!FClaimed)
                return false;
            // Accepting the override keeps the toolkit's shortcut handling off the key, so the
            // KeyPress arrives here.
            key->accept();
            return true;
        }
        // A press not claimed by the override just before it, such as Alt+S with a single bearer,
        // goes on to the toolkit as usual.
        if (k != FClaimed)
            return false;
        // The claim is cleared once used, so a later press without a claiming override is left
        // alone.
        FClaimed = 0;
        Act(TargetsOf(FWindow, k));
        return true;
    }

private:
    static void Act(const TMnemonicTargets &t)
    {
        for (const auto &[bar, action] : t.Menus)
            if (action->isEnabled()) {
                bar->setActiveAction(action);
                return;
            }
        for (const auto &[bar, index] : t.Tabs)
            if (bar->isEnabled() && bar->isTabEnabled(index)) {
                bar->setCurrentIndex(index);
                return;
            }
        for (QAbstractButton *b : t.Buttons)
            if (b->isEnabled()) {
                // Setting focus can run code that deletes the button; the guard shows whether it
                // still exists before the click.
                const QPointer<QAbstractButton> guard(b);
                if (b->focusPolicy() & Qt::TabFocus)
                    b->setFocus(Qt::ShortcutFocusReason);
                if (guard)
                    b->click();
                return;
            }
    }

    QWidget *FWindow;
    int FClaimed = 0;
};

} // namespace

void ActOnSharedMnemonics(QWidget *window)
{
    // The window becomes the arbiter's parent and owner, so the pointer need not be kept.
    new TMnemonicArbiter(window);
}
