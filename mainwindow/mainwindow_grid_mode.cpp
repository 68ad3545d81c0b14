// The filmstrip's show-and-hide command: the menu entry and key of the
// panel's action, and the filmstrip button of the bottom bar.
#include <QAction>

#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/kmo_filmstrip.h"

void KMO_MainWindow::filmstripOnOff() {
  KMO_Filmstrip* strip = gui.filmstripWindow;
  if (!strip) return;
  // Sent by the panel's own action, whose triggering has already turned its
  // check mark to the user's wish; sent by the bottom bar's button, the
  // panel toggles. The action is never triggered from here: its triggering
  // sends this command again.
  const QAction* toggle = qobject_cast<const QAction*>(sender());
  const bool wanted = toggle && toggle == strip->toggleAction.data() ? toggle->isChecked() : !strip->isVisible();
  strip->setManualVisible(wanted);
}
