#include "FormControls.h"

#include "AlignPanel.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWindow>
#include <limits>

QPushButton *MakeNamedButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel *MakeNamedLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *WholeValues(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QString PlainMenuText(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void WidenToCaption(QWidget *control, int width)
{
    // A combo box's hint holds its widest item: it follows its items from now on, never below
    // width. Other controls' hints hold their caption.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setMinimumWidth(width);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    const int needed = control->sizeHint().width();
    control->resize(std::max(width, needed), control->height());
}

void WidenCaptions(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        auto *label = qobject_cast<QLabel *>(w);
        const bool caption = (label && !label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty())
                          || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
        QWidget *parent = w->parentWidget();
        if (!caption || w->objectName().startsWith(QLatin1String("qt_")) || GetAlign(w) != TAlign::None
            || (parent && parent->layout() && parent->layout()->indexOf(w) >= 0))
            continue;
        if (w->sizeHint().width() > w->width())
            w->resize(w->sizeHint().width(), w->height());
    }
}

int FlowCaptionRow(const QList<QWidget *> &controls, int width, int gap, int indent, int lineHeight)
{
    int lines = 1, right = -gap, top = controls.isEmpty() ? 0 : controls.first()->y();
    for (QWidget *w : controls) {
        const int wide = std::max(w->width(), w->sizeHint().width());
        // Own places hold on the first line only.
        int left = lines == 1 ? std::max(w->x(), right + gap) : right + gap;
        if (left + wide > width && right > 0) {
            ++lines;
            top += lineHeight;
            left = indent;
        }
        w->setGeometry(left, top, wide, w->height());
        right = left + wide;
    }
    return lines;
}

QMargins WindowFrameRoom(const QWidget *window)
{
    // A title bar of 30 and borders of 6 hold the usual window managers' frames.
    const QMargins usual(6, 30, 6, 6);
    const QWindow *handle = window->windowHandle();
    const QMargins drawn = handle ? handle->frameMargins() : QMargins();
    return QMargins(std::max(drawn.left(), usual.left()), std::max(drawn.top(), usual.top()),
                    std::max(drawn.right(), usual.right()), std::max(drawn.bottom(), usual.bottom()));
}

namespace {

// The page a scroll area holds whole where the screen has room, kept on the area.
const char *const WholePageProperty = "tolvanarWholePage";

QSize WholePageMinimum(const QAbstractScrollArea *area)
{
    const int frame = 2 * area->frameWidth();
    QSize page = area->property(WholePageProperty).toSize();
    // No page size given: the page is the area's widget at the least size its controls take.
    if (auto *scroll = qobject_cast<const QScrollArea *>(area); !page.isValid() && scroll && scroll->widget())
        page = scroll->widget()->minimumSizeHint();
    return page.expandedTo(QSize(0, 0)) + QSize(frame, frame);
}

} // namespace

QScrollArea *ScrollingBody(QWidget *body, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(body->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    HoldWholePage(area, QSize());
    return area;
}

void HoldWholePage(QAbstractScrollArea *area, const QSize &page)
{
    area->setProperty(WholePageProperty, page);
    area->setMinimumSize(WholePageMinimum(area));
}

void FitWindowToControls(QWidget *window, const QSize &designedMinimum, const QSize &extra)
{
    // The page areas start from their whole pages again: the room may have grown since.
    QList<QAbstractScrollArea *> pages;
    for (QAbstractScrollArea *area : window->findChildren<QAbstractScrollArea *>())
        if (area->property(WholePageProperty).isValid()) {
            area->setMinimumSize(WholePageMinimum(area));
            pages << area;
        }
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    auto needs = [&] {
        // Sizes kept from before the controls changed are forgotten, from the innermost up.
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            if ((*it)->layout())
                (*it)->layout()->invalidate();
            (*it)->updateGeometry();
        }
        QLayout *layout = window->layout();
        if (!layout)
            return QSize(0, 0);
        layout->invalidate();
        return layout->totalMinimumSize() + extra;
    };
    QSize needed = designedMinimum.expandedTo(needs());
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize().shrunkBy(WindowFrameRoom(window))
                              : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!pages.isEmpty()) {
        QAbstractScrollArea *area = pages.first();
        const QSize whole = area->minimumSize();
        QSize least = whole;
        // Each pass gives up what is still missing; a scroll bar, standing across the way the page
        // scrolls, takes room of its own once, so a third pass settles it. The extra room goes first.
        for (int pass = 0; pass < 3; ++pass) {
            const QSize missing = (needs() - extra - room).expandedTo(QSize(0, 0));
            if (missing.width() == 0 && missing.height() == 0)
                break;
            least = (least - missing).expandedTo(QSize(0, 0));
            const QSize bars(least.height() < whole.height() ? area->verticalScrollBar()->sizeHint().width() : 0,
                             least.width() < whole.width() ? area->horizontalScrollBar()->sizeHint().height() : 0);
            area->setMinimumSize(least + bars);
        }
        needed = designedMinimum.expandedTo(needs());
    }
    needed = needed.boundedTo(room);
    window->setMinimumSize(needed);
    window->resize(window->size().expandedTo(needed).boundedTo(room));
}
