#pragma once
// Names for screen readers of the controls that say nothing of themselves.
class QWidget;

// Every control of the form that a screen reader can focus and that has no name of its own (no
// text, a one-letter text such as "F", or only its group's title) is named after what stands
// beside it on screen: its label (for a check box or radio button without text, the label at its
// right), else its group's title or its page's tab, with the control's hint after it
// (a button without a hint may carry one in its property "tvReaderHint"). The names follow the
// texts shown: they are made again whenever the form is shown or translated.
void NameForReaders(QWidget *form);
