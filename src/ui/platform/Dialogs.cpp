/*
 * Puts color, open-file and font choosing behind replaceable functions, each held in a
 * function-local static that starts as the Qt dialog. Each Set function swaps in a new function
 * and returns the old one so it can be put back; an empty function restores the Qt dialog.
 * ChooseFont builds the font dialog itself and lets the font function only run it, then keeps from
 * the initial value every field the user left unchanged. The rest converts a stored
 * "text|patterns" filter to Qt's format, colors to and from a packed integer, and a font value to
 * a QFont.
 */
#include "Dialogs.h"


#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QStringList>

namespace {

std::optional<QColor> platformColorDialog(const QColor &initial, QWidget *parent)
{
    // An invalid color means the dialog was cancelled, and it is returned as no value.
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> platformOpenDialog(const TOpenDialog &dialog, QWidget *parent)
{
    QString start = dialog.InitialDir;
    // A preset file name is joined to the start folder so the dialog opens on that file.
    if (!dialog.FileName.isEmpty())
        start = QDir(dialog.InitialDir).filePath(dialog.FileName);
    const QString chosen = QFileDialog::getOpenFileName(parent, dialog.Title, start, FileDialogFilter(dialog.Filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool platformFontDialog(QFontDialog &dialog) { return dialog.exec() == QDialog::Accepted; }

ColorChooser &colorChooser()
{
    static ColorChooser chooser = platformColorDialog;
    return chooser;
}

OpenFileChooser &openFileChooser()
{
    static OpenFileChooser chooser = platformOpenDialog;
    return chooser;
}

FontChooser &fontChooser()
{
    static FontChooser chooser = platformFontDialog;
    return chooser;
}

template <typename F>
F install(F &slot, F chooser, F fallback)
{
    // Returns the old function. An empty chooser installs the fallback, so the slot never stays
    // empty.
    F previous = std::move(slot);
    slot = chooser ? std::move(chooser) : std::move(fallback);
    return previous;
}

} // namespace

ColorChooser SetColorChooser(ColorChooser chooser)
{
    return install(colorChooser(), std::move(chooser), ColorChooser(platformColorDialog));
}

OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser)
{
    return install(openFileChooser(), std::move(chooser), OpenFileChooser(platformOpenDialog));
}

FontChooser SetFontChooser(FontChooser chooser)
{
    return install(fontChooser(), std::move(chooser), FontChooser(platformFontDialog));
}

std::optional<QColor> ChooseColor(const QColor &initial, QWidget *parent) { return colorChooser()(initial, parent); }

std::optional<QString> ChooseOpenFile(const TOpenDialog &dialog, QWidget *parent)
{
    return openFileChooser()(dialog, parent);
}

std::optional<TFontValue> ChooseFont(const TFontValue &initial, QWidget *parent)
{
    QFontDialog dialog(parent);
    // Qt's own dialog, so that the font it starts from is known as shown.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Started from the face the text is drawn in, with its style: told of a face the desktop lacks,
    // the dialog would show another one in its regular style.
    QFont start = FontValueToQFont(initial);
    const QFontInfo drawn(start);
    start.setFamily(drawn.family());
    start.setStyleName(drawn.styleName());
    dialog.setCurrentFont(start);
    // The font read back after setting is the baseline for the comparisons below, so a field the
    // user left alone keeps its value from initial even if the dialog adjusted it.
    const QFont shown = dialog.currentFont();
    if (!fontChooser()(dialog))
        return std::nullopt;
    const QFont chosen = dialog.currentFont();
    TFontValue font = initial;
    if (chosen.family() != shown.family())
        font.Name = chosen.family();
    // pointSize is -1 for a font sized in pixels, and in that case Size is left unchanged.
    if (chosen.pointSize() > 0 && chosen.pointSize() != shown.pointSize())
        font.Size = chosen.pointSize();
    if (chosen.bold() != shown.bold())
        font.Bold = chosen.bold();
    if (chosen.italic() != shown.italic())
        font.Italic = chosen.italic();
    if (chosen.underline() != shown.underline())
        font.Underline = chosen.underline();
    return font;
}

QString FileDialogFilter(const QString &storedFilter)
{
    const QStringList parts = storedFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts go in text/pattern pairs, and an odd last part has no patterns, so it is dropped.
    // Example: "Pictures (*.png)|*.png; *.jpg" becomes "Pictures (*.png *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        const QString bracketed = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
        // The text normally ends in its own bracketed patterns; those are replaced, not repeated.
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (text.endsWith(QLatin1Char(')')) && open >= 0)
            text = text.left(open) + bracketed;
        else
            text = text + QLatin1Char(' ') + bracketed;
        entries << text;
    }
    return entries.join(QStringLiteral(";;"));
}

QColor PlatformColorToQColor(int32_t color)
{
    // Red is the low byte, then green, then blue; the top byte is ignored. So 0x00332211 gives red
    // 0x11, green 0x22 and blue 0x33.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t QColorToPlatformColor(const QColor &color)
{
    // Alpha is dropped, so the top byte of the result is always zero.
    return int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QFont FontValueToQFont(const TFontValue &font)
{
    QFont f;
    // An empty name, or a size of zero or less, keeps QFont's default for that field.
    if (!font.Name.isEmpty())
        f.setFamily(font.Name);
    if (font.Size > 0)
        f.setPointSize(font.Size);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}
