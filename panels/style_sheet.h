#pragma once
// Style sheets and icons set on widgets that are restyled again and again
// (on every show, hide and move of the window, and on every interface
// change).
#include <QString>

class QAbstractButton;
class QWidget;

// Gives `widget` the style sheet `sheet` unless it has it already: Qt
// polishes a widget and all its children again on every set, also of an
// equal sheet.
void kmo_setStyleSheet(QWidget* widget, const QString& sheet);

// Gives `button` the icon of the file `file` unless it shows the icon this
// made from that file already: every icon made reads and parses its file.
void kmo_setIconFile(QAbstractButton* button, const QString& file);
