#pragma once
// Colours of our own that text stands on, or that text is drawn in, kept readable whatever palette
// the desktop's theme gives: light or dark.
#include <QColor>
#include <initializer_list>

class QLabel;
class QWidget;

// How far apart two colours read, from 1 (the same) to 21 (black on white): the ratio of their
// relative luminances, each plus 0.05.
double ContrastRatio(const QColor &a, const QColor &b);

// The least a text's colour and what is behind it must stand apart.
constexpr double ReadableContrast = 4.5;

// wanted where it reads on every one of the backgrounds; else wanted moved toward black or white,
// whichever reads better there, just far enough.
QColor ReadableOn(const QColor &wanted, std::initializer_list<QColor> backgrounds);

// Fills the panel with its own colour where the palette's text reads on it; else (a dark theme) with
// the palette's window colour, lighter or darker by as much as the panel's colour stands from a light
// window, so the texts on it follow the theme and still read.
void SetPanelColour(QWidget *panel, const QColor &colour);

// A label drawn as a link: in the palette's link colour, made to read on the window behind it.
void SetLinkColour(QLabel *label);
