// The preferences controller's keyboard shortcuts: the editor run over the
// window's registry, actions, views and settings, and the keys given to the
// actions.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "prefs/control/prefs_controller.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "shortcuts/shortcut_editing.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_texts.h"
#include "widgets/kmo_gui.h"
#include "widgets/main_actions.h"

namespace {

// Gives one rectangle for each screen, without the space that the system reserves for task bars or
// docks.
QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

// The window's side of the editing road: the controller's keys, the views
// of the view grid and the thumbnail list, and the menu texts.
class ShortcutEditingWindow : public KMO_ShortcutEditingWindow {
 public:
  // Keeps references to the controller and its parts, so it must not outlive them;
  // showKeyboardEditor makes it on the stack for a single run.
  ShortcutEditingWindow(KMO_PrefsController& controller, const kmo_prefs_parts_t& parts)
      : controller_(controller), p(parts) {}

  QList<QRect> screens() const override { return availableScreenAreas(); }
  void resetShortcuts() override { controller_.resetShortcuts(); }
  void specialKeys(QMap<QString, QAction*>& actions, bool rightClickMenu) override {
    KMO_ViewGrid* grid = p.gui.viewGrid;
    // Goes through the view indices -1 to 2. A view that has not been made is skipped and gets
    // neither the menu setting nor the keys.
    for (int window = -1; window < 3; ++window) {
      if (!grid || !grid->view(window)) continue;
      grid->view(window)->rightClickContextMenu = rightClickMenu;
      grid->view(window)->setSpecialKeys(actions);
    }
    // Before the thumbnail data exist there are no lists to give keys to, and the views above have
    // already been served.
    if (!p.late.thumbnailData()) return;
    for (KMO_ThumbView* view : {p.late.thumbnailData()->gridView, p.late.thumbnailData()->filmstripView})
      if (view) view->setSpecialKeys(actions);
  }
  void patchTexts() override {
    main_actions::patchMenus(p.keyact, p.prefs);
    main_actions::updateLabels(p.keyact, p.prefs);
  }

 private:
  KMO_PrefsController& controller_;
  const kmo_prefs_parts_t& p;
};

}  // namespace

// Reads the feature set anew at each call, so after the set changes this has to be called again
// for the actions' keys to follow.
void KMO_PrefsController::resetShortcuts() {
  main_actions::resetShortcuts(p.keyact, p.late.featureSet());
}

void KMO_PrefsController::showKeyboardEditor() {
  KMO_Settings lastUsed("LastUsed");
  KMO_Settings store;
  // Holds pointers to locals of this method: both settings objects, the window side and the
  // dialogs. They stay valid because the editing runs to its end inside runShortcutEditing; the
  // ports must not be kept beyond that call.
  shortcut_editing_ports_t ports;
  ports.keyact = &p.keyact;
  ports.features = p.late.featureSet();
  // Zero and negative values both count as switched off.
  ports.xmpRejectEnabled = prefInt(p.prefs, pref_key::ShowXMPRejectButton) > 0;
  ports.styleSheet = p.style.dialogStyle;
  ports.fontSize = realDialogFont();
  ports.parent = &p.window;
  ports.lastUsed = &lastUsed;
  ports.store = &store;
  ShortcutEditingWindow window(*this, p);
  KMO_ShortcutEditingScreenDialogs dialogs;
  ports.window = &window;
  ports.dialogs = &dialogs;
  runShortcutEditing(ports);
}
