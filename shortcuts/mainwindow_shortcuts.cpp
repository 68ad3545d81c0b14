// The main window's shortcut editing: the editor run over the window's
// registry, actions, views and settings, and the keys given to the actions.
#include <QGuiApplication>
#include <QScreen>

#include "mainwindow/kmo_mainwindow.h"
#include "widgets/action_texts.h"
#include "widgets/main_actions.h"
#include "shortcuts/shortcut_editing.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// availableGeometry leaves out the areas the desktop reserves, such as task bars, so a rectangle
// fitted to these areas stays clear of them.
QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

void KMO_MainWindow::resetShortcuts() { main_actions::resetShortcuts(keyact, featureSet); }

void KMO_MainWindow::showKeyboardEditor() {
  // Both settings objects are locals whose addresses go into the ports. That holds because
  // runShortcutEditing returns only after the editing is over, so they outlive their use.
  KMO_Settings lastUsed("LastUsed");
  KMO_Settings store;
  shortcut_editing_ports_t ports;
  ports.keyact = &keyact;
  ports.features = featureSet;
  ports.xmpRejectEnabled = prefInt(prefs, pref_key::ShowXMPRejectButton) > 0;
  ports.styleSheet = style.dialogStyle;
  ports.fontSize = realDialogFont();
  ports.parent = this;
  ports.lastUsed = &lastUsed;
  ports.store = &store;
  ports.screens = availableScreenAreas;
  ports.resetShortcuts = [this] { resetShortcuts(); };
  ports.specialKeys = [this](QMap<QString, QAction*>& actions, bool rightClickMenu) {
    // The indices run through -1, 0, 1 and 2; one without a view is passed over.
    for (int window = -1; window < 3; ++window) {
      if (!gui.viewGrid || !gui.viewGrid->view(window)) continue;
      gui.viewGrid->view(window)->rightClickContextMenu = rightClickMenu;
      gui.viewGrid->view(window)->setSpecialKeys(actions);
    }
    // The thumbnail views get the action map but not rightClickMenu, and either of them may be
    // missing.
    if (!thumbnailData) return;
    for (KMO_ThumbView* view : {thumbnailData->gridView, thumbnailData->filmstripView})
      if (view) view->setSpecialKeys(actions);
  };
  ports.patchTexts = [this] {
    main_actions::patchMenus(keyact, prefs);
    main_actions::updateLabels(keyact, prefs);
  };
  useDefaultShortcutEditingDialogs(ports);
  runShortcutEditing(ports);
}
