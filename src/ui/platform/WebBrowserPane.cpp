#include "WebBrowserPane.h"

#include "KeyboardAccess.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

// The page is one stop of the window's Tab order, and Escape inside it is the window's: the keys
// are taken from the page before it sees them. (A preview page has links and nothing to type in.)
class TPaneKeys : public QObject {
public:
    explicit TPaneKeys(QWebEngineView *view) : QObject(view), FView(view) { Watch(view); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                Watch(w);
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        if (!tab && !escape)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key comes as a key press, to be handled below.
            event->accept();
            return true;
        }
        if (tab) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QWidget *to = TabNeighbour(FView, forward))
                to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        } else if (QWidget *parent = FView->parentWidget()) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(parent, &copy);
        }
        return true;
    }

private:
    void Watch(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *child : w->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    QWebEngineView *FView;
};

} // namespace

WebBrowserPane::WebBrowserPane(QWebEngineView *view) : m_view(view)
{
    new TPaneKeys(view);
    // The menu player reads flashmenu.xml beside the page; nothing in the preview needs the network.
    QWebEngineSettings *s = m_view->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

void WebBrowserPane::Navigate(const QString &target)
{
    if (m_held) {
        m_pending = target;
        return;
    }
    if (target.startsWith(QLatin1String("about:")))
        m_view->setUrl(QUrl(target));
    else
        m_view->setUrl(QUrl::fromLocalFile(target));
}

void WebBrowserPane::Release()
{
    m_held = false;
    if (!m_pending.isEmpty())
        Navigate(std::exchange(m_pending, QString()));
}

QSize WebBrowserPane::Size() const
{
    return m_view->size();
}
