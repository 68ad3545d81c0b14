#pragma once
// Style sheets and icons set on widgets that are restyled again and again
// (on every show, hide and move of the window, and on every interface
// change).
#include <QIcon>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// Gives `widget` the style sheet `sheet` unless it has it already: Qt
// polishes a widget and all its children again on every set, also of an
// equal sheet.
void kmo_setStyleSheet(QWidget* widget, const QString& sheet);

// Gives `button` the icon `make` builds unless it still shows the icon this
// gave it for an equal `key` (what the icon is made of: its files, its size):
// every icon made reads and parses its files. An icon set by other code in
// between is replaced.
void kmo_setIcon(QAbstractButton* button, const QString& key, const std::function<QIcon()>& make);

// kmo_setIcon with the icon of the file `file`.
void kmo_setIconFile(QAbstractButton* button, const QString& file);
