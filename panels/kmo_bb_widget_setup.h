#pragma once
// What every bottom-bar widget sets at construction: the arrow cursor, no
// keyboard focus, and the object name and tool tip unless they are empty.
#include <QString>

class QWidget;

void kmo_bb_setup(QWidget* widget, const QString& objectName, const QString& toolTip);
