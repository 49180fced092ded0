#include "ReaderNames.h"

#include "ClickLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

namespace {

// The name this routine gave a control last; a name the program sets itself differs from it.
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
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            const bool holds = field && (field->widget() == x || (field->layout() && field->layout()->indexOf(x) >= 0));
            if (holds && label && qobject_cast<QLabel *>(label->widget()))
                return static_cast<QLabel *>(label->widget());
        }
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

// The nearest control at the left of w on its row that is no label.
const QWidget *FieldLeftOf(const QWidget *w)
{
    const QRect r = w->geometry();
    const QWidget *best = nullptr;
    for (QWidget *s : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect g = s->geometry();
        if (s == w || qobject_cast<QLabel *>(s) || !Shown(s) || s->focusPolicy() == Qt::NoFocus)
            continue;
        if (g.center().y() >= r.top() && g.center().y() <= r.bottom() && g.right() <= r.left() + 2 &&
            (!best || g.right() > best->geometry().right()))
            best = s;
    }
    return best;
}

// What stands for w on screen: a label beside it or beside a frame holding it, else the title of
// its group or the tab of its page.
QString ContextOf(const QWidget *w, bool rightFirst)
{
    for (const QWidget *x = w; x && !x->isWindow(); x = x->parentWidget()) {
        if (QLabel *l = LabelBeside(x, rightFirst && x == w))
            return Plain(l->text());
        // A button beside a field (the font button of a text) goes by the field's label.
        if (x == w && qobject_cast<const QAbstractButton *>(w))
            if (const QWidget *field = FieldLeftOf(w))
                if (QLabel *l = LabelBeside(field, false))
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
    QList<QWidget *> named;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow())
            continue;
        if (!w->accessibleName().isEmpty() && w->accessibleName() != w->property(DerivedName).toString())
            continue;  // named by the program itself
        w->setAccessibleName(QString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString own = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        // A name of its own says something ("..." does not); a list's name is only its value.
        const bool says = own.size() >= 2 && own.contains(QRegularExpression(QStringLiteral("\\w")));
        if (says && !IsSurroundingTitle(w, own) && !qobject_cast<QComboBox *>(w))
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
        // A scrolling area with nothing beside it is the window's body.
        if (name.isEmpty() && qobject_cast<QAbstractScrollArea *>(w))
            name = Plain(w->window()->windowTitle());
        if (name.isEmpty())
            continue;
        w->setAccessibleName(name);
        named << w;
    }
    // Two controls named alike ("Current Color" of two colour groups) take their group's title.
    QList<QWidget *> shared;
    for (QWidget *w : named)
        if (std::any_of(named.begin(), named.end(), [w](QWidget *o) {
                return o != w && o->accessibleName() == w->accessibleName() && o->metaObject() == w->metaObject();
            }))
            shared << w;
    for (QWidget *w : shared) {
        for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto *g = qobject_cast<const QGroupBox *>(p); g && !Plain(g->title()).isEmpty()) {
                w->setAccessibleName(Plain(g->title()) + QStringLiteral(": ") + w->accessibleName());
                break;
            }
    }
    for (QWidget *w : named)
        w->setProperty(DerivedName, w->accessibleName());
}

class TReaderNamer : public QObject {
public:
    explicit TReaderNamer(QWidget *form) : QObject(form), FForm(form)
    {
        setObjectName(QStringLiteral("tvReaderNamer"));
        Watch();
    }
    void Watch()
    {
        FForm->installEventFilter(this);
        // A page comes on screen, and its controls into their places, when its tab is chosen.
        for (QTabWidget *tabs : FForm->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                tabs->widget(i)->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Shown: the controls stand where the user sees them, so the labels beside them are found.
        if (event->type() == QEvent::Show)
            NameControls(FForm);
        return false;
    }

private:
    QWidget *FForm;
};

} // namespace

void NameForReaders(QWidget *form)
{
    // The namer has no meta-object of its own: it is found by its name.
    if (auto *namer = form->findChild<QObject *>(QStringLiteral("tvReaderNamer"), Qt::FindDirectChildrenOnly))
        static_cast<TReaderNamer *>(namer)->Watch();
    else
        new TReaderNamer(form);
    NameControls(form);
}
