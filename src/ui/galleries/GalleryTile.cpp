/*
 * Implements the gallery tile, the free helpers that find, highlight, step between and lay out
 * tiles, thumbnail lookup and loading, a screen-reader interface for tiles, and TFocusTracker.
 * Tiles are direct children of a tile area's content widget, and their order there drives TilesOf
 * and the Left and Right keys. A click on a label, Space or the accessible press action calls
 * OnClick; arrows move the focus to a neighbour, or call OnEdge past the ends. TFocusTracker hears
 * the application's focus changes, remembers the last control entered under its root and calls
 * OnExit and OnEnter for the parent chains that differ.
 */
#include "GalleryTile.h"

#include "Conversions.h"
#include "KeyboardAccess.h"
#include "Paths.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace {

// A template file of the folder, without case, that really lies under it and is a regular file.
QString TemplateFileUnder(const QString &folder, const QString &name)
{
    // A found file is kept only if it is a regular file whose path starts with the folder plus a
    // slash and whose remainder SafePathUnder accepts: folder "/t" and found "/t/sub/a.jpg" pass
    // "sub/a.jpg"; anything else gives "".
    const QString found = FindTemplateFile(folder, name);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return QString();
    const QString base = WithSlash(folder);
    if (!found.startsWith(base) || SafePathUnder(base, found.mid(base.size())).isEmpty())
        return QString();
    return found;
}

// What a screen reader meets in a tile: an item of the list named after its template, chosen or
// not, taken by its press action as by a click.
class TTileAccessible : public QAccessibleWidget {
public:
    explicit TTileAccessible(TGalleryTile *tile) : QAccessibleWidget(tile, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        // Only the Name text is replaced, and only when no accessible name was set: first the
        // caption's text, else the loaded picture's base name ("bg" for "bg.jpg"), "" when nothing
        // loaded.
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        if (QLabel *caption = Tile()->Caption())
            return caption->text();
        return QFileInfo(Tile()->PictureFile()).completeBaseName();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;  // the arrow keys bring the focus to it
        s.selectable = true;
        s.selected = Tile()->IsHighlighted();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        TGalleryTile *tile = Tile();
        // Runs under the same conditions as Space in keyPressEvent, through a copy of the handler,
        // since the click may free the tile.
        if (name == pressAction() && tile->isEnabled() && tile->OnClick && (tile->PictureClickable() || tile->Caption())) {
            const auto handler = tile->OnClick;
            handler(tile);
        }
    }

private:
    TGalleryTile *Tile() const { return static_cast<TGalleryTile *>(widget()); }
};

QAccessibleInterface *TileAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TGalleryTile") && object && object->isWidgetType())
        return new TTileAccessible(static_cast<TGalleryTile *>(object));
    return nullptr;
}

} // namespace

QString GalleryThumbnailFile(const QString &folder, const QString &name)
{
    // Only a name that SplitNameParts yields as one part is tried, first with .jpg, then .bmp:
    // "Blue" tries "Blue.jpg" and "Blue.bmp". An empty name goes straight to NoImage.jpg.
    if (!name.isEmpty() && SplitNameParts(name).size() == 1) {
        for (const char *ext : {".jpg", ".bmp"}) {
            const QString f = TemplateFileUnder(folder, ChangeFileExt(name, QString::fromLatin1(ext)));
            if (!f.isEmpty())
                return f;
        }
    }
    return TemplateFileUnder(folder, QStringLiteral("NoImage.jpg"));
}

QImage LoadThumbnailImage(const QString &file, const QSize &size)
{
    if (file.isEmpty())
        return QImage();
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    // The tile stretches the picture anyway: decoding at tile size keeps large files cheap. The size
    // counts the screen's pixels, so the picture is as sharp as the screen on a scaled one.
    const bool scaled = size.isValid() && reader.size().isValid();
    const qreal ratio = qApp->devicePixelRatio();
    if (scaled)
        reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    if (scaled)
        image.setDevicePixelRatio(ratio);
    return image;
}

TGalleryTile::TGalleryTile(QWidget *parent, int tag, const QRect &rect, const QString &picture,
                           const QString &fallback, const QString &caption, bool withCaption, bool stretch)
    : QFrame(parent), FTag(tag)
{
    // The function-local static runs its initialiser once, so the screen-reader factory is
    // installed when the first tile is built and never again.
    static const bool readerInterface = (QAccessible::installFactory(TileAccessible), true);
    Q_UNUSED(readerInterface);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setGeometry(rect);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);

    FPicture = new QLabel(this);
    FPicture->setScaledContents(stretch);
    FPicture->setAlignment(Qt::AlignCenter);
    FPicture->setCursor(Qt::PointingHandCursor);
    FPicture->setMinimumSize(1, 1);
    FPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // A picture that is not stretched keeps its own size.
    const QSize inner = stretch ? rect.size() - QSize(6, 6) : QSize();
    // The first of picture and fallback that loads wins and is recorded. If neither loads, the
    // tile shows no picture and PictureFile stays "".
    for (const QString &file : {picture, fallback}) {
        const QImage image = LoadThumbnailImage(file, inner);
        if (!image.isNull()) {
            FPicture->setPixmap(QPixmap::fromImage(image));
            FPictureFile = file;
            break;
        }
    }
    FPicture->installEventFilter(this);
    layout->addWidget(FPicture, 1);

    if (withCaption) {
        FCaption = new QLabel(caption, this);
        FCaption->setTextFormat(Qt::PlainText);
        FCaption->setCursor(Qt::PointingHandCursor);
        FCaption->installEventFilter(this);
        layout->addWidget(FCaption, 0);
    }
    SetHighlighted(false);
}

bool TGalleryTile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QWidget *>(watched);
        const bool clickable = watched == FCaption || FPictureClickable;
        // A click is a left release that ends inside the label, so releasing after dragging out
        // clicks nothing. The picture counts only while it is clickable.
        if (me->button() == Qt::LeftButton && clickable && label->rect().contains(me->position().toPoint()) &&
            OnClick) {
            // The handler may free this tile (a page turn); keep a copy of what is called.
            const auto handler = OnClick;
            handler(this);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TGalleryTile::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // With Ctrl, Alt or Meta held, the key goes to QFrame, so shortcuts and mnemonics still reach
    // the window; other non-arrow keys, Enter among them, go the same way below.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Space) {
        if (OnClick && (FPictureClickable || FCaption)) {
            const auto handler = OnClick;
            handler(this);
        }
        return;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (TGalleryTile *next = TileBeside(this, key))
        next->setFocus(Qt::OtherFocusReason);
    else if (OnEdge) {
        const auto handler = OnEdge;
        // Right and Down past the last tile ask for the next page, Left and Up past the first for
        // the previous one.
        handler(this, key == Qt::Key_Right || key == Qt::Key_Down);
    }
}

bool TGalleryTile::focusNextPrevChild(bool next)
{
    QWidget *area = parentWidget();
    // Tab is measured from the nearest scroll area enclosing the tile, so the tiles leave in the
    // area's place in the tab order; with none found, the parent is used.
    for (QWidget *p = area; p; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(p)) {
            area = p;
            break;
        }
    if (QWidget *to = area ? TabNeighbour(area, next) : nullptr) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QFrame::focusNextPrevChild(next);
}

void TGalleryTile::SetHighlighted(bool on)
{
    if (FHighlighted != on) {
        FHighlighted = on;
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    QPalette p = palette();
    const QPalette app = QApplication::palette();
    p.setColor(QPalette::Window, on ? app.color(QPalette::Highlight) : app.color(QPalette::Button));
    // The caption, and any text the tile writes, reads on the marked background.
    p.setColor(QPalette::WindowText, on ? app.color(QPalette::HighlightedText) : app.color(QPalette::WindowText));
    setPalette(p);
}

QList<TGalleryTile *> TilesOf(const QWidget *container)
{
    return container ? container->findChildren<TGalleryTile *>(QString(), Qt::FindDirectChildrenOnly)
                     : QList<TGalleryTile *>();
}

void HighlightTile(const QWidget *container, TGalleryTile *tile)
{
    for (TGalleryTile *t : TilesOf(container))
        t->SetHighlighted(false);
    if (tile)
        tile->SetHighlighted(true);
}

TGalleryTile *TileBeside(TGalleryTile *tile, int key)
{
    const QList<TGalleryTile *> tiles = TilesOf(tile->parentWidget());
    const qsizetype at = tiles.indexOf(tile);
    if (key == Qt::Key_Left)
        return at > 0 ? tiles[at - 1] : nullptr;
    if (key == Qt::Key_Right)
        return at >= 0 && at + 1 < tiles.size() ? tiles[at + 1] : nullptr;
    // Up and Down: the nearest row on that side, and in it the tile nearest in x.
    const bool down = key == Qt::Key_Down;
    const QRect from = tile->geometry();
    TGalleryTile *best = nullptr;
    for (TGalleryTile *t : tiles) {
        const QRect r = t->geometry();
        // Down keeps only tiles whose top lies below this tile's bottom, and Up only those whose
        // bottom lies above its top, so tiles in an overlapping row are skipped.
        if (down ? r.top() <= from.bottom() : r.bottom() >= from.top())
            continue;
        if (!best) {
            best = t;
            continue;
        }
        const QRect b = best->geometry();
        const int rowGain = down ? b.top() - r.top() : r.top() - b.top();
        // A nearer row always wins. In the same row, the tile whose centre is nearer in x wins,
        // and an equal distance keeps the earlier tile. From the right tile of a two-tile row,
        // Down lands on the right tile of the next row.
        if (rowGain > 0 ||
            (rowGain == 0 && std::abs(r.center().x() - from.center().x()) < std::abs(b.center().x() - from.center().x())))
            best = t;
    }
    return best;
}

void TurnPageByArrow(bool forward, QAbstractButton *next, QAbstractButton *prev, const QWidget *container)
{
    QAbstractButton *turn = forward ? next : prev;
    if (!turn->isEnabled())
        return;
    turn->click();
    const QList<TGalleryTile *> tiles = TilesOf(container);
    // The click has rebuilt the page, so the tiles are fetched anew. Going back lands on the last
    // tile, next to where the arrow left the following page.
    if (!forward && !tiles.isEmpty())
        tiles.last()->setFocus(Qt::OtherFocusReason);
}

TGalleryTile *TileWithTag(const QWidget *container, int tag)
{
    for (TGalleryTile *t : TilesOf(container))
        if (t->Tag() == tag)
            return t;
    return nullptr;
}

QScrollArea *MakeTileArea(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("ScrollBox"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::TabFocus);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollBoxContent"));
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    area->setWidget(content);
    return area;
}

QSize TilePageSize(const QSize &tile, int perRow, int count, const QPoint &first, const QSize &gap)
{
    // Columns are capped by the count and rows are rounded up, each at least 1: five tiles three
    // to a row give 3 columns and 2 rows, and zero tiles still give one cell.
    const int columns = std::max(1, std::min(perRow, count));
    const int rows = std::max(1, (count + perRow - 1) / std::max(1, perRow));
    return QSize(first.x() + columns * (tile.width() + gap.width()), first.y() + rows * (tile.height() + gap.height()));
}

void DispatchEnter(QWidget *w, QWidget *area, bool areaEnterOn, const std::function<void()> &areaEnter)
{
    if (w == area) {
        if (areaEnterOn)
            areaEnter();
    } else if (auto *tile = qobject_cast<TGalleryTile *>(w)) {
        // The handler may be swapped while it runs: a copy is called.
        if (const auto handler = tile->OnEnter)
            handler(tile);
    }
}

void FocusTileWith(TFocusTracker *tracker, TGalleryTile *tile, std::function<void(TGalleryTile *)> enter)
{
    // The old handler is swapped out before the focus moves. Restore's destructor puts it back on
    // any exit, exceptions included, unless the tile was freed meanwhile.
    struct Restore {
        QPointer<TGalleryTile> tile;
        std::function<void(TGalleryTile *)> handler;
        ~Restore()
        {
            if (tile)
                tile->OnEnter = std::move(handler);
        }
    } restore{tile, std::exchange(tile->OnEnter, std::move(enter))};
    tracker->Focus(tile);
}

bool CanFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

TFocusTracker::TFocusTracker(QWidget *root) : QObject(root), FRoot(root)
{
    connect(qApp, &QApplication::focusChanged, this, &TFocusTracker::FocusChanged);
}

bool TFocusTracker::Focus(QWidget *w)
{
    if (!CanFocus(w))
        return false;
    // The move counter tells whether setFocus produced a reported move; if not, Enter runs here.
    // Focusing the active control again also lands here, and Enter returns at once.
    const quint64 before = FFocusMoves;
    w->setFocus(Qt::OtherFocusReason);
    // An inactive window takes no focus now, and a focus coming from nowhere is not reported as a
    // move: the control still counts as entered.
    if (FFocusMoves == before)
        Enter(w);
    return true;
}

void TFocusTracker::Free(QWidget *w)
{
    const bool saved = FSuspended;
    // Focus changes caused while clearing and deleting are ignored. The previous flag is restored,
    // so nested calls keep their state.
    FSuspended = true;
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == w || w->isAncestorOf(focus)))
        focus->clearFocus();
    if (FActive && (FActive == w || w->isAncestorOf(FActive)))
        FActive = nullptr;
    delete w;
    FSuspended = saved;
}

void TFocusTracker::FocusChanged(QWidget *old, QWidget *now)
{
    // Only a move inside the window counts: the window getting the focus back (its activation)
    // enters nothing, whatever control the toolkit then focuses.
    if (FSuspended || !now || !old || FRoot->window() != now->window() || old->window() != now->window())
        return;
    ++FFocusMoves;
    Enter(now);
}

QList<QWidget *> TFocusTracker::Chain(QWidget *w) const
{
    QList<QWidget *> chain;
    for (QWidget *p = w; p && p != FRoot; p = p->parentWidget()) {
        if (p->isWindow())
            return {}; // not inside root
        chain << p;
    }
    return chain;
}

void TFocusTracker::Enter(QWidget *now)
{
    if (now == FActive)
        return;
    // From a button beside a tile area to a tile, the exits stop at the first shared ancestor.
    // Then the area, its viewport, its content and the tile are entered in that order. FActive is
    // set before any handler runs, so a handler that moves the focus again ends this pass.
    const QList<QWidget *> oldChain = Chain(FActive);
    const QList<QWidget *> newChain = Chain(now);
    FActive = now;
    // A handler may move the focus again; what it started then finishes the work.
    for (QWidget *w : oldChain) {
        if (newChain.contains(w))
            break;
        if (OnExit)
            OnExit(w);
        if (FActive != now)
            return;
    }
    for (int i = int(newChain.size()) - 1; i >= 0; --i) {
        if (oldChain.contains(newChain[i]))
            continue;
        if (OnEnter)
            OnEnter(newChain[i]);
        if (FActive != now)
            return;
    }
}
