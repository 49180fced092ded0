/*
 * Paints a four-row grid from a design's stored colours and fonts, and lets a thin bar resize
 * another widget by dragging. The grid holds the design by reference and reads it again on every
 * paint, so a caller only needs update() to show changed values. Row titles arrive through
 * SetRowTitle. The splitter keeps the press position and starting width, computes a new width on
 * each move, lets CanResize filter it, and calls Moved once a drag ends.
 */
#include "MainWindowParts.h"

#include "AlignPanel.h"
#include "Dialogs.h"
#include "Trans.h"
#include "uDesign.h"
#include "uGlobal.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// ---- TMenuStateGrid --------------------------------------------------------------------------

TMenuStateGrid::TMenuStateGrid(const TMenuDesign &design, QWidget *parent) : QFrame(parent), FDesign(design)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::NoFocus);
    // Four rows of RowHeight (84 pixels), plus one pixel of the plain box frame at the top and one
    // at the bottom.
    setFixedHeight(4 * RowHeight + 2);
}

void TMenuStateGrid::SetRowTitle(int row, const QString &text)
{
    if (row < 0 || row > 3)
        return;
    FTitles[size_t(row)] = text;
    // Only a button already registered with SetRowButton is named, so buttons must be registered
    // before titles arrive; title "Normal" with tooltip "Change" gives "Normal: Change".
    if (QWidget *b = FButtons[size_t(row)])
        b->setAccessibleName(text + QStringLiteral(": ") + b->toolTip());
    update();
}

void TMenuStateGrid::SetRowButton(int row, QWidget *button)
{
    if (row >= 0 && row <= 3)
        FButtons[size_t(row)] = button;
}

int32_t TMenuStateGrid::RowColor(int row) const
{
    const TXMLStoreOptions &o = FDesign.FStoreOptions;
    const int32_t colors[4] = {o.MainNormalColor, o.MainActiveColor, o.SubNormalColor, o.SubActiveColor};
    // A row outside 0..3 gets 0 instead of an index past the array.
    return row >= 0 && row < 4 ? colors[row] : 0;
}

QFont TMenuStateGrid::RowFont(int row) const
{
    TFontValue value;
    // Out-of-range rows are clamped, so row -1 reads font 0 and row 7 reads font 3.
    TFontInfo info = FDesign.FStoreOptions.Fonts[size_t(std::clamp(row, 0, 3))];
    // The one system whose Japanese interface font cannot show the state fonts gets a fixed one.
    if (WindowsVersionName == QLatin1String("Windows 2000") && LanguageName == QLatin1String("Japanese")) {
        info.Name = QStringLiteral("MS UI Gothic");
        info.Size = row < 2 ? 12 : 10;
    }
    ApplyFontRecord(value, info);
    return FontValueToQFont(value);
}

QFont TMenuStateGrid::DrawnRowFont(int row) const
{
    QFont font = RowFont(row);
    const QString &title = FTitles[size_t(std::clamp(row, 0, 3))];
    // Leaves room for the 2-pixel text inset used in paintEvent.
    const int room = contentsRect().width() - 4;
    // Each pass shrinks the font by a tenth and stops once both width and height fit; the 40-pass
    // cap ends the loop for a title that never fits. With integer division a 20-pixel font goes
    // 18, 16, 14; point sizes shrink the same way but never below 1.
    for (int step = 0; step < 40; ++step) {
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(title) <= room && fm.height() <= RowHeight - 2)
            break;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, font.pixelSize() * 9 / 10));
        else
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.9));
    }
    return font;
}

void TMenuStateGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect();
    // Disabled (no project open), the grid shows no design's colours.
    const bool shown = isEnabled();
    for (int row = 0; row < 4; ++row) {
        const QRect cell(inner.left(), inner.top() + row * RowHeight, inner.width(), RowHeight);
        const int32_t rgb = RowColor(row);
        // The stored value is split into bytes as 0xRRGGBB, so 0x336699 paints red 0x33, green
        // 0x66, blue 0x99.
        p.fillRect(cell, shown ? QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) : palette().color(QPalette::Button));
        TFontValue value;
        // The text colour is read from the stored font record, because the QFont from DrawnRowFont
        // carries no colour.
        ApplyFontRecord(value, FDesign.FStoreOptions.Fonts[size_t(row)]);
        p.setFont(shown ? DrawnRowFont(row) : font());
        p.setPen(shown ? PlatformColorToQColor(value.Color) : palette().color(QPalette::Disabled, QPalette::WindowText));
        const QFontMetrics fm(p.font());
        // The baseline sits 3 pixels below the cell's top plus the font's ascent.
        p.drawText(cell.left() + 2, cell.top() + 3 + fm.ascent(), FTitles[size_t(row)]);
        if (row > 0) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.topLeft(), cell.topRight());
        }
    }
}

// ---- TSplitterBar ----------------------------------------------------------------------------

TSplitterBar::TSplitterBar(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::SplitHCursor);
    resize(4, height());
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !Target)
        return;
    FDragging = true;
    FStartX = int(event->globalPosition().x());
    FStartWidth = Target->width();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging || !Target)
        return;
    // The new width follows the pointer's movement since the press: a start width of 200 pressed
    // at x 500 and moved to x 530 gives 230.
    const int size = FStartWidth + int(event->globalPosition().x()) - FStartX;
    // An unset CanResize accepts every size.
    if (!CanResize || CanResize(size))
        SetAlignExtent(Target, size);
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FDragging = false;
    if (Moved)
        Moved();
}
