#include "ReaderNames.h"

#include "ClickLabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

const char *const DerivedName = "tvReaderNameDerived";

QString Plain(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified().remove(QRegularExpression(QStringLiteral("[:\\s]+$")));
}

bool Shown(const QWidget *w)
{
    return !w->isHidden();
}

// The label standing for x among its siblings: at its right for a box without text, else at its
// left on the same row, else the nearest one above it.
QLabel *LabelBeside(const QWidget *x, bool rightFirst)
{
    const QWidget *parent = x->parentWidget();
    if (!parent)
        return nullptr;
    // The form's own pairing first: a label's buddy, a form row.
    for (QLabel *l : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == x)
            return l;
    if (auto *form = qobject_cast<QFormLayout *>(parent->layout()))
        if (auto *l = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(x))))
            return l;
    const QRect r = x->geometry();
    QLabel *right = nullptr, *left = nullptr, *above = nullptr;
    for (QLabel *l : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!Shown(l) || Plain(l->text()).isEmpty())
            continue;
        const QRect g = l->geometry();
        const bool sameRow = g.center().y() >= r.top() && g.center().y() <= r.bottom();
        if (sameRow && g.left() >= r.right() - 2 && (!right || g.left() < right->x()))
            right = l;
        else if (sameRow && g.right() <= r.left() + 2 && (!left || g.right() > left->geometry().right()))
            left = l;
        else if (g.bottom() <= r.top() + 2 && r.top() - g.bottom() < 40 && g.left() < r.right() &&
                 g.right() > r.left() - 20 && (!above || g.bottom() > above->geometry().bottom()))
            above = l;
    }
    if (rightFirst && right)
        return right;
    return left ? left : above;
}

// What stands for w on screen: a label beside it or beside a frame holding it, else the title of
// its group or the tab of its page.
QString ContextOf(const QWidget *w, bool rightFirst)
{
    for (const QWidget *x = w; x && !x->isWindow(); x = x->parentWidget()) {
        if (QLabel *l = LabelBeside(x, rightFirst && x == w))
            return Plain(l->text());
        const QWidget *p = x->parentWidget();
        if (auto *g = qobject_cast<const QGroupBox *>(p); g && !Plain(g->title()).isEmpty())
            return Plain(g->title());
        if (p && qobject_cast<const QStackedWidget *>(p) && p->parentWidget())
            if (auto *tabs = qobject_cast<const QTabWidget *>(p->parentWidget()))
                return Plain(tabs->tabText(tabs->indexOf(const_cast<QWidget *>(x))));
    }
    return QString();
}

// Whether a name is only the title of a group or window around w, which the toolkit hands a
// control without a label.
bool IsSurroundingTitle(const QWidget *w, const QString &name)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *g = qobject_cast<const QGroupBox *>(p); g && Plain(g->title()) == name)
            return true;
        if (p->isWindow())
            return Plain(p->windowTitle()) == name;
    }
    return false;
}

// The texts of the labels that act for a check box or radio button, in their order.
QString ClickLabelsOf(const QWidget *form, const QWidget *w)
{
    QStringList texts;
    for (TClickLabel *l : form->findChildren<TClickLabel *>())
        if (l->Control() == w && !Plain(l->text()).isEmpty())
            texts << Plain(l->text());
    return texts.join(QLatin1Char(' '));
}

void NameControls(QWidget *form)
{
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow())
            continue;
        if (!w->accessibleName().isEmpty() && !w->property(DerivedName).toBool())
            continue;  // named by the program itself
        w->setAccessibleName(QString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString own = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (own.size() >= 2 && !IsSurroundingTitle(w, own))
            continue;
        auto *button = qobject_cast<QAbstractButton *>(w);
        const bool box = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
        QString name = box ? ClickLabelsOf(form, w) : QString();
        if (name.isEmpty() && qobject_cast<QTabWidget *>(w)) {
            auto *tabs = static_cast<QTabWidget *>(w);
            QStringList pages;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    pages << Plain(tabs->tabText(i));
            name = pages.join(QStringLiteral(", "));
        }
        if (name.isEmpty())
            name = ContextOf(qobject_cast<QComboBox *>(w->parentWidget()) ? w->parentWidget() : w, box);
        // A button without a hint of its own may carry one for readers only.
        QString hint = Plain(w->toolTip());
        if (hint.isEmpty())
            hint = w->property("tvReaderHint").toString();
        if (button && !box && !hint.isEmpty())
            name = name.isEmpty() ? hint : name + QStringLiteral(": ") + hint;
        if (name.isEmpty())
            name = hint;
        if (name.isEmpty())
            continue;
        w->setAccessibleName(name);
        w->setProperty(DerivedName, true);
    }
}

class TReaderNamer : public QObject {
public:
    explicit TReaderNamer(QWidget *form) : QObject(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown: the controls stand where the user sees them, so the labels beside them are found.
        if (event->type() == QEvent::Show)
            NameControls(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void NameForReaders(QWidget *form)
{
    if (!form->findChild<TReaderNamer *>(QString(), Qt::FindDirectChildrenOnly))
        new TReaderNamer(form);
    NameControls(form);
}
