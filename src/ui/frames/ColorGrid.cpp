/*
 * Draws the sixteen basic colours as an 8 x 2 grid of 16-pixel cells and keeps one marked cell,
 * held as an index plus an on/off flag. A left click or a screen reader's press goes to PickCell,
 * which marks the cell and emits Change. The setters and SelectColor only repaint and never emit,
 * so a colour can be mirrored from elsewhere without a signal loop. For screen readers, a factory
 * installed by the first grid gives each grid a list interface with sixteen item interfaces, which
 * read the marked state and cell rectangles straight from the widget.
 */
#include "ColorGrid.h"

#include "Dialogs.h"
#include "uGlobal.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
// Declared ahead so the constructor can install it. It answers only for TColorGrid objects and
// returns nullptr for every other class, so other factories and Qt's defaults still apply.
QAccessibleInterface *ColorGridAccessible(const QString &className, QObject *object);
constexpr int Columns = 8;
constexpr int Rows = 2;
constexpr int CellSize = 16;
} // namespace

TColorGrid::TColorGrid(QWidget *parent) : QWidget(parent)
{
    // The comma expression in a function-local static runs installFactory once per program,
    // however many grids are built.
    static const bool readerInterface = (QAccessible::installFactory(ColorGridAccessible), true);
    Q_UNUSED(readerInterface);
    // The widget is fixed at 129 x 33, that is 8 x 16 plus 1 by 2 x 16 plus 1, so the right and
    // bottom outlines of the last cells fall inside it.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void TColorGrid::SetForegroundIndex(int index)
{
    // Out-of-range indexes are ignored, so FForegroundIndex always stays in 0..15; an unchanged
    // index skips the repaint.
    if (index < 0 || index >= CellCount || index == FForegroundIndex)
        return;
    FForegroundIndex = index;
    update();
}

void TColorGrid::SetForegroundEnabled(bool enabled)
{
    if (enabled == FForegroundEnabled)
        return;
    FForegroundEnabled = enabled;
    update();
}

int32_t TColorGrid::ForegroundColor() const { return CellColor(FForegroundIndex); }

// Static, so the accessible cells can read a colour without a grid instance. An index outside
// 0..15 yields 0 rather than reading past BasicColors.
int32_t TColorGrid::CellColor(int index)
{
    return index >= 0 && index < CellCount ? BasicColors[size_t(index)] : 0;
}

// The marker is switched on and moved through the cells in order until one matches, so it ends on
// the first cell with that colour. With no match it is switched off, left on cell 15.
bool TColorGrid::SelectColor(int32_t color)
{
    SetForegroundEnabled(true);
    for (int i = 0; i < CellCount; ++i) {
        SetForegroundIndex(i);
        if (CellColor(i) == color)
            return true;
    }
    SetForegroundEnabled(false);
    return false;
}

QSize TColorGrid::sizeHint() const { return QSize(Columns * CellSize + 1, Rows * CellSize + 1); }

QRect TColorGrid::cellRect(int index) const
{
    // Cells run row by row: index 9 gives column 1, row 1, so the rectangle (16, 16, 16, 16).
    return QRect((index % Columns) * CellSize, (index / Columns) * CellSize, CellSize, CellSize);
}

int TColorGrid::cellAt(const QPoint &pos) const
{
    // Negative coordinates are rejected before dividing, because integer division rounds toward
    // zero and x = -5 would otherwise land in column 0.
    if (pos.x() < 0 || pos.y() < 0)
        return -1;
    const int column = pos.x() / CellSize, row = pos.y() / CellSize;
    // The extra pixel of the fixed size maps outside the grid: x = 128 gives column 8, so -1.
    return column < Columns && row < Rows ? row * Columns + column : -1;
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < CellCount; ++i) {
        const QRect r = cellRect(i);
        p.fillRect(r, PlatformColorToQColor(CellColor(i)));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
    }
    if (FForegroundEnabled) {
        // The marker sits 2 pixels inside the cell and is 2 pixels wide. It is white on dark cells
        // (lightness below 128) and black on light ones.
        const QRect r = cellRect(FForegroundIndex).adjusted(2, 2, -2, -2);
        const QColor cell = PlatformColorToQColor(CellColor(FForegroundIndex));
        p.setPen(QPen(cell.lightness() < 128 ? Qt::white : Qt::black, 2));
        p.drawRect(r);
    }
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a cell picks one; other buttons and presses outside the cells get
    // QWidget's handling.
    const int cell = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : -1;
    if (cell < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    PickCell(cell);
}

// Unlike the setters, this emits Change even when the cell was already marked. Clicks and the
// accessible press action both come here.
void TColorGrid::PickCell(int index)
{
    if (index < 0 || index >= CellCount)
        return;
    SetForegroundEnabled(true);
    SetForegroundIndex(index);
    emit Change();
}

// ---- What a screen reader meets: the grid as a list of its sixteen cells ------------------------

namespace {

// A cell's accessible name is its colour as upper-case #RRGGBB.
QString CellName(int index)
{
    return PlatformColorToQColor(TColorGrid::CellColor(index)).name(QColor::HexRgb).toUpper();
}

// One list item of the grid for screen readers, with no QObject of its own. It holds the grid
// through a QPointer, so after the grid is destroyed it reports itself invalid, disabled and
// invisible.
class TColorCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TColorCellAccessible(TColorGrid *grid, int index) : FGrid(grid), FIndex(index) {}

    bool isValid() const override { return FGrid; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FGrid ? FGrid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FGrid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? CellName(FIndex) : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        return FGrid ? QRect(FGrid->mapToGlobal(FGrid->CellRect(FIndex).topLeft()), FGrid->CellRect(FIndex).size())
                     : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        // Selected only while the marker is on and on this cell, matching what paintEvent draws.
        s.selected = FGrid && FGrid->ForegroundEnabled() && FGrid->ForegroundIndex() == FIndex;
        s.disabled = !FGrid || !FGrid->isEnabled();
        s.invisible = !FGrid || !FGrid->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        // A screen reader's press emits Change just like a click, but does nothing while the grid
        // is disabled.
        if (name == pressAction() && FGrid && FGrid->isEnabled())
            FGrid->PickCell(FIndex);
    }

private:
    QPointer<TColorGrid> FGrid;
    int FIndex;
};

// The grid's list interface owns its sixteen cell interfaces. It registers them with QAccessible
// in index order when made and deletes them by id when destroyed, so child(i) is cell i.
class TColorGridAccessible : public QAccessibleWidget {
public:
    explicit TColorGridAccessible(TColorGrid *grid) : QAccessibleWidget(grid, QAccessible::List)
    {
        for (int i = 0; i < TColorGrid::CellCount; ++i)
            FCells << QAccessible::registerAccessibleInterface(new TColorCellAccessible(grid, i));
    }
    ~TColorGridAccessible() override
    {
        for (QAccessible::Id id : FCells)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(FCells.size()); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < FCells.size() ? QAccessible::accessibleInterface(FCells[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < FCells.size(); ++i)
            if (QAccessible::accessibleInterface(FCells[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Hit testing compares the screen point with each cell's screen rectangle; a point outside
        // every cell gives nullptr.
        for (int i = 0; i < FCells.size(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    QList<QAccessible::Id> FCells;
};

QAccessibleInterface *ColorGridAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TColorGrid") && object && object->isWidgetType())
        return new TColorGridAccessible(static_cast<TColorGrid *>(object));
    return nullptr;
}

} // namespace
