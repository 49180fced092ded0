/*
 * Measures how well two colours read against each other by their relative luminance. ContrastRatio
 * is the shared measure. ReadableOn moves a text colour just far enough toward black or white to
 * reach ReadableContrast on every background given, and serves SetLinkColour. SetPanelColour
 * derives a fill from the palette's window colour instead.
 */
#include "ReadableColours.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

double Luminance(const QColor &c)
{
    // Undoes the screen's gamma curve for one channel in 0..1; the weights then count green most.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double LeastContrast(const QColor &text, std::initializer_list<QColor> backgrounds)
{
    // 21 is the highest ratio there is, so with no backgrounds any colour passes.
    double least = 21;
    for (const QColor &b : backgrounds)
        least = std::min(least, ContrastRatio(text, b));
    return least;
}

QColor Mix(const QColor &from, const QColor &to, double share)
{
    // Each channel is blended in a straight line: share 0 gives from and 1 gives to, and the
    // result is opaque.
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// The lightness of the light window the panels' own colours were chosen against.
constexpr int LightWindow = 0xEF;

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and swapping a and b does not change the
    // result.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &wanted, std::initializer_list<QColor> backgrounds)
{
    if (LeastContrast(wanted, backgrounds) >= ReadableContrast)
        return wanted;
    const QColor black(Qt::black), white(Qt::white);
    const QColor toward = LeastContrast(black, backgrounds) >= LeastContrast(white, backgrounds) ? black : white;
    // The loop works in steps of 5%, and step 20 is the full mix, so the closing return is reached
    // only when even black or white falls short on some background.
    for (int step = 1; step <= 20; ++step) {
        const QColor mixed = Mix(wanted, toward, step / 20.0);
        if (LeastContrast(mixed, backgrounds) >= ReadableContrast)
            return mixed;
    }
    return toward;
}

void SetPanelColour(QWidget *panel, const QColor &colour)
{
    QPalette pal = panel->palette();
    QColor fill = colour;
    if (ContrastRatio(pal.color(QPalette::WindowText), colour) < ReadableContrast) {
        const QColor window = pal.color(QPalette::Window);
        const int step = colour.lightness() - LightWindow;
        // A lightness of 255 against 0xEF gives step 16 and window.lighter(116); a lightness of
        // 200 gives step -39 and window.darker(139).
        fill = step >= 0 ? window.lighter(100 + step) : window.darker(100 - step);
    }
    pal.setColor(QPalette::Window, fill);
    panel->setAutoFillBackground(true);
    panel->setPalette(pal);
}

void SetLinkColour(QLabel *label)
{
    QPalette pal = label->palette();
    // A label in a page of tabs stands on the page's frame, which styles draw in the button colour,
    // in a dark one up to a quarter lighter.
    const QColor button = pal.color(QPalette::Button);
    const QColor link = ReadableOn(pal.color(QPalette::Link), {pal.color(QPalette::Window), button, button.lighter(125)});
    // Only the active and inactive groups change; a disabled label keeps the palette's own text
    // colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::WindowText, link);
    label->setPalette(pal);
}
