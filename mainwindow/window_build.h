#pragma once
// What the window's construction builds the central area, the side panels,
// their connections and the state of the last run on: the window with its
// accessors, the state the controllers change, the window's input and menu
// objects, and the few parts of the window's own state these fill. The
// construction's steps make the record and call the builders in their order.
#include "window/kmo_window_state.h"

class KMO_FileContextMenus;
class KMO_MainWindow;
class KMO_Settings;
class KMO_ViewInput;
class QRect;
struct filterSettings;

struct kmo_window_build_t {
  KMO_MainWindow& window;
  kmo_window_state_t state;
  // The views' mouse commands and navigation keys, and the file context menus.
  KMO_ViewInput& viewInput;
  KMO_FileContextMenus& fileMenus;
  // The file filter restored from the last run.
  filterSettings& filesFilter;
  // The normal geometry of the last run, when the window was placed at it.
  QRect& startGeometry;
};

namespace window_build {

// The central stack with the view grid and the thumbnail-grid area
// (mainwindow_layout.cpp).
void createMainWindow(const kmo_window_build_t& b);
// The bottom bar's white-balance list from the raw processor's table.
void initWBControls(const kmo_window_build_t& b);

// The seven side panels and the dialogs kept for the run (mainwindow_panels.cpp).
void createSubWindows(const kmo_window_build_t& b);

// Panels, views, models and folder controller to the window, and the
// bottom-bar buttons, its settings-menu entries and the manual white-balance
// dialog (mainwindow_wiring.cpp).
void connectInterfaceSignals(const kmo_window_build_t& b);
void connectBottomBarSignals(const kmo_window_build_t& b);

// Recent lists, the panels' remembered choices and the dialogs of the run;
// the grid's and the filmstrip's thumbnail display parameters; the folders
// panel's options, folder icons, histogram height and the XMP panel's text
// lines (mainwindow_interface_state.cpp).
void initInterfaceState(const kmo_window_build_t& b, KMO_Settings& lastUsed);
void initThumbnailDisplay(const kmo_window_build_t& b, KMO_Settings& lastUsed);
void initFolderPanelState(const kmo_window_build_t& b, KMO_Settings& lastUsed);

// Places the window on the desktop (mainwindow_geometry.cpp).
void placeWindow(const kmo_window_build_t& b, KMO_Settings& lastUsed);

}  // namespace window_build
