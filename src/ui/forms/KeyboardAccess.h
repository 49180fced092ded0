#pragma once
// What makes a window usable from the keyboard alone, whatever controls it is built of.
class QWidget;

// The control the Tab key (forward) or Shift+Tab leads to from `from`, as if nothing inside `from`
// could take the focus: shown, enabled, taking the focus by Tab, in the same window. nullptr when
// there is none.
QWidget *TabNeighbour(QWidget *from, bool forward);

// Alt and a letter that several controls of the window underline acts on one of them instead of
// only moving the focus among them: the menu bar's menu first, then a page tab, then the first
// button that carries the letter (each only while it is shown and enabled).
void ActOnSharedMnemonics(QWidget *window);
