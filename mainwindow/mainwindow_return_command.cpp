// The return command ("ReturnFromSingleFullscreen"): its enabled state and
// text follow what it would undo, full screen or a single image opened
// from the grid.
#include <QAction>

#include "mainwindow/kmo_mainwindow.h"

void KMO_MainWindow::setReturnCommand(bool enabled, const QString& text) {
  QAction* back = keyact().action_map.value(QStringLiteral("ReturnFromSingleFullscreen"));
  if (!back) return;
  back->setEnabled(enabled);
  if (!text.isEmpty()) back->setText(text);
}
