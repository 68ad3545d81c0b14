#pragma once
// The interface style of one factory run: the style table the main window,
// the view grid, the bottom bar and the filmstrip take, the separate table
// of the information panels, the channel colours of the histogram and the
// statistics panels, and the dialog and menu style sheets. Replaced whole on
// every run.
#include <QChar>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QString>

struct kmo_interface_style_t {
  QHash<QString, QString> styleTable;
  QHash<QString, QString> infoStyleTable;
  QMap<QChar, QColor> histogramColors;
  QMap<QChar, QColor> statsColors;
  QString dialogStyle;
  QString menuStyle;
};
