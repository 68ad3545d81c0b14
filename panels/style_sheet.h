#pragma once
// Style sheets set on widgets that are restyled again and again (on every
// show, hide and move of the window, and on every interface change).
#include <QString>

class QWidget;

// Gives `widget` the style sheet `sheet` unless it has it already: Qt
// polishes a widget and all its children again on every set, also of an
// equal sheet.
void kmo_setStyleSheet(QWidget* widget, const QString& sheet);
