// The preferences controller's keyboard shortcuts: the editor run over the
// window's registry, actions, views and settings, and the keys given to the
// actions.
#include <QGuiApplication>
#include <QScreen>

#include "prefs/control/prefs_controller.h"
#include "shortcuts/shortcut_editing.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_texts.h"
#include "widgets/main_actions.h"
#include "window/kmo_window.h"

namespace {

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

void KMO_PrefsController::resetShortcuts() {
  main_actions::resetShortcuts(w.keyact(), w.featureSet());
}

void KMO_PrefsController::showKeyboardEditor() {
  KMO_Settings lastUsed("LastUsed");
  KMO_Settings store;
  shortcut_editing_ports_t ports;
  ports.keyact = &w.keyact();
  ports.features = w.featureSet();
  ports.xmpRejectEnabled = prefInt(w.prefs(), pref_key::ShowXMPRejectButton) > 0;
  ports.styleSheet = w.style().dialogStyle;
  ports.fontSize = realDialogFont();
  ports.parent = &w;
  ports.lastUsed = &lastUsed;
  ports.store = &store;
  ports.screens = availableScreenAreas;
  ports.resetShortcuts = [this] { resetShortcuts(); };
  ports.specialKeys = [this](QMap<QString, QAction*>& actions, bool rightClickMenu) {
    KMO_ViewGrid* grid = w.gui().viewGrid;
    for (int window = -1; window < 3; ++window) {
      if (!grid || !grid->view(window)) continue;
      grid->view(window)->rightClickContextMenu = rightClickMenu;
      grid->view(window)->setSpecialKeys(actions);
    }
    if (!w.thumbnailData()) return;
    for (KMO_ThumbView* view : {w.thumbnailData()->gridView, w.thumbnailData()->filmstripView})
      if (view) view->setSpecialKeys(actions);
  };
  ports.patchTexts = [this] {
    main_actions::patchMenus(w.keyact(), w.prefs());
    main_actions::updateLabels(w.keyact(), w.prefs());
  };
  useDefaultShortcutEditingDialogs(ports);
  runShortcutEditing(ports);
}
