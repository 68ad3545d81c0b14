// The image views' and the thumbnail lists' mouse commands and navigation keys.
#include "mainwindow/view_input.h"

#include <QAction>
#include <QDebug>
#include <QKeyEvent>

#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "mainwindow/base/window_events.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

KMO_ViewInput::KMO_ViewInput(KMO_MainWindow& window) : QObject(&window), w(window) {}

void KMO_ViewInput::mouseCommand(const QString& actionId, const QPoint&) {
  const auto found = w.keyact().action_map.constFind(actionId);
  if (found != w.keyact().action_map.constEnd() && found.value() && found.value()->isEnabled())
    found.value()->activate(QAction::Trigger);
}

void KMO_ViewInput::navigationKey(int key) {
  if (w.services().fileList->gridShown() || !kmo_isNavigationKey(key)) return;
  // Home and End go to the first and the last file wherever the keyboard
  // focus rests in the image area, with the filmstrip shown or not: through
  // the paging operations, which wait their turn while a file is opening.
  if (key == Qt::Key_Home || key == Qt::Key_End) {
    KMO_PagingCommands& paging = w.openingController()->paging();
    key == Qt::Key_Home ? paging.firstFile() : paging.lastFile();
    return;
  }
  if (prefInt(w.prefs(), pref_key::NavigationKeysProcessing) <= 0) return;
  KMO_Filmstrip* strip = w.gui().filmstripWindow;
  KMO_ThumbView* view = w.thumbnailData() ? w.thumbnailData()->filmstripView : nullptr;
  if (!strip || !view || !strip->shownByUser() || !strip->isVisible()) return;
  if (strip->hasFocus() || strip->isAncestorOf(w.focusWidget())) return;
  // Straight to the view's handler: sent as an event, the key would first
  // trigger the window's shortcut for it.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  view->forwardedKeyPress(&press);
}

void KMO_ViewInput::filmstripResized(int) {
  w.openingController()->paging().filmstripViewChanged(true);
}

void KMO_ViewInput::scrollGridToCurrent() {
  if (w.prefs().ints.value(pref_key::GridScrollOnResize) <= 0) return;
  thumbnail_data_t* thumbnails = w.thumbnailData();
  if (!thumbnails || !thumbnails->gridView || !thumbnails->model) return;
  const QModelIndex current = thumbnails->gridView->currentIndex();
  if (!current.isValid() || current.row() >= thumbnails->model->rowCount()) return;
  thumbnails->gridView->scrollTo(current);
}

void KMO_ViewInput::thumbnailsCleanedUp() {
  qDebug() << "Re-fetching cleaned out thumbnail cache items";
  w.openingController()->paging().filmstripViewChanged(false);
}
