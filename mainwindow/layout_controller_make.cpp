// The layout controller made over the window's panels, bottom bar, return
// steps and the display and opening work it asks for.
#include <QSize>

#include <algorithm>
#include <utility>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "culling/control/culling_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/sharpening_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/zoom_control.h"
#include "window/kmo_window_road_host.h"
#include "window/shown_file.h"

// Fills the controller's services from the window and its state, then creates the controller with
// the window as parent, so Qt deletes it along with the window. Plain pointers such as the
// thumbnails and folders are read once here, and a null taken now stays null for the controller.
// The closures instead look up the road, the controllers and the processor at each call, so they
// see objects made or replaced later. The window and the objects pointed to must therefore outlive
// every call into the controller.
KMO_LayoutController* makeLayoutController(KMO_MainWindow& w, const kmo_window_state_t& state) {
  KMO_LayoutController::services_t s;
  s.window = &w;
  s.gui = &state.gui;
  s.prefs = &state.prefs;
  s.actions = &state.keyact.action_map;
  s.submenus = &state.keyact.submenus;
  s.thumbnails = w.thumbnailData();
  s.folders = w.root().foldersData;
  s.fonts = &state.fonts;
  s.style = &state.style;
  // The capture binds to the gui object itself and not to the state parameter, so the closure
  // stays usable after this function has returned.
  s.panels = [&gui = state.gui] { return gui.persistencePanels(); };
  s.hideAllPanels = [&gui = state.gui](const QRect& area, int mode) { gui.hideAll(area, mode); };
  s.restoreAllPanels = [&gui = state.gui] { gui.restoreAllVisibility(); };
  s.gridShown = [&w] { return w.services().fileList->gridShown(); };
  s.turnGrid = [&w] { w.thumbnailsController()->gridCommands().turnGrid(); };
  s.setReturnCommand = [&w](bool enabled, const QString& text) { w.setReturnCommand(enabled, text); };
  s.repaintImage = [&w] { w.updateAll(); };
  s.updateZoomTexts = [&w] { w.displayController()->zoom().updateSBzoomAndCursor(); };
  s.refitBarOnNextResize = [&w] { w.refitBarOnNextResize(); };
  s.cancelManualWB = [&w] { w.displayController()->whiteBalance().manualWBCancel(); };
  // The folder being browsed wins over the one last opened; with both empty, or before the opening
  // road exists, the tree stays where it is.
  s.showShownFolderInTree = [&w] {
    if (!w.openingRoad()) return;
    const KMO_OpeningState& state = w.openingRoad()->state();
    if (!state.currentFolder.isEmpty())
      w.shownFile().setCurrentFolder(state.currentFolder);
    else if (!state.openedFolder.isEmpty())
      w.shownFile().setCurrentFolder(state.openedFolder);
  };
  s.setupPrimarySharpener = [&w] { w.displayController()->sharpening().setupPrimarySharpener(); };
  s.showNoLabel = [&w] {
    w.cullingController()->bottomBar().setBottomBarLabel(0, true);
    w.cullingController()->bottomBar().setBottomLabelEditorColorAndTooltip();
  };
  // Read at each call, because the processor may still be null when the controller is made;
  // callers test the result.
  s.rawProcessor = [&w] { return w.root().rawProcessor; };
  // The clamp keeps the result usable as an index into the processor's three images: -1 becomes 0
  // and 5 becomes 2. updateHistogram() indexes with it unchecked.
  s.shownImageIndex = [&w] {
    return w.openingRoad() ? std::clamp(w.openingRoad()->state().currentImageIndex, 0, 2) : 0;
  };
  s.displayGridMode = [&w] { return w.displayController()->displayHost()->ports().window.gridMode(); };
  s.channelMask = [&w] { return w.displayController()->displayHost()->ports().scenes.channel(-1); };
  s.effectiveExposure = [&w] { return w.displayController()->controls().effectiveExposure(); };
  auto* layout = new KMO_LayoutController(std::move(s), &w);
  // The preferences' "Edit bottom bar items" runs the bar's editor.
  if (KMO_PrefsController* prefs = w.prefsController())
    QObject::connect(prefs, &KMO_PrefsController::bottomBarEditorWanted, layout,
                     &KMO_LayoutController::runStatusBarEdit);
  // If the window has no preferences controller at this point, the editor's signal is left
  // unconnected here and is not retried later.
  return layout;
}
