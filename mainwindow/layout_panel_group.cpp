// The side panels as a group: hiding and showing them all, putting them
// back into the default layout, and the filmstrip button's icon.
#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QIcon>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>

#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "widgets/kmo_gui.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "render/kmo_scene.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// The favourites keep at least this height when the panels are reset.
constexpr int kThinnestFavourites = 9;

// Stores the file name beside the icon, so the button's record of its picture agrees with what it
// draws. A null button is skipped.
void setButtonIcon(KMO_BB_SVGIconButton* button, const QString& file) {
  if (!button) return;
  button->iconFile = file;
  button->setIcon(QIcon(file));
}

}  // namespace

// The "HideAll" action's check mark holds the state, and this method brings the panels, the bar
// and the button's icon into line with it. Without the action the panels are shown.
void KMO_LayoutController::hideAllWindows() {
  kmo_gui_t& gui = *s_.gui;
  QMainWindow* window = s_.window;
  QAction* hideAll = action("HideAll");
  // The bottom-bar button is no toggle of its own: it turns the action.
  if (hideAll && qobject_cast<QAbstractButton*>(sender())) hideAll->setChecked(!hideAll->isChecked());
  if (hideAll && hideAll->isChecked()) {
    // Qt gives a top-level window's geometry in screen coordinates without its frame; this is the
    // area that floating panels are compared with.
    s_.hideAllPanels(window->geometry(), prefClamped(*s_.prefs, pref_key::DoNotHideOutsideWindows));
    if (prefInt(*s_.prefs, pref_key::HideStatusBarWithWindows) > 0) window->statusBar()->hide();
    setButtonIcon(gui.bottomBar.hidePanels, QStringLiteral(":/svg/dock-show.svg"));
  } else {
    s_.restoreAllPanels();
    // Shown whatever the preference says, so a bar hidden earlier comes back even if the
    // preference has been turned off since.
    window->statusBar()->show();
    setButtonIcon(gui.bottomBar.hidePanels, QStringLiteral(":/svg/dock-hide.svg"));
  }
  // Only what fills the central area is redrawn: the grid when it is visible, otherwise the
  // primary image scene.
  if (gui.gridContainer && gui.gridContainer->isVisible()) {
    if (s_.thumbnails && s_.thumbnails->gridView) s_.thumbnails->gridView->viewport()->repaint();
  } else if (gui.viewGrid && gui.viewGrid->scene(-1)) {
    gui.viewGrid->scene(-1)->invalidate();
  }
}

// Works in a fixed order: end the hide-all state, take every panel out, dock them again, then
// apply the favourites and XMP rules, which correct what the docking has just shown.
void KMO_LayoutController::resetDockPositions() {
  kmo_gui_t& gui = *s_.gui;
  QMainWindow* window = s_.window;
  // The mark is cleared first because hideAllWindows() reads it to choose between hiding and
  // restoring.
  if (QAction* hideAll = action("HideAll")) hideAll->setChecked(false);
  hideAllWindows();
  // All panels leave the layout before the first is added, so the new places depend on the order
  // of adding alone. Qt hides a removed dock widget but does not delete it, which is why each must
  // be shown again below.
  for (KMO_DockWidget* panel : s_.panels())
    if (panel) window->removeDockWidget(panel);

  // The order of rows matters: panels sharing an area are laid out in the order they are added, so
  // the histogram comes before the statistics and the folders before the EXIF panel.
  const struct {
    KMO_DockWidget* panel;
    Qt::DockWidgetArea area;
  } layout[] = {{gui.histogramWindow, Qt::RightDockWidgetArea}, {gui.statsWindow, Qt::RightDockWidgetArea},
                {gui.xmpWindow, Qt::RightDockWidgetArea},       {gui.filmstripWindow, Qt::BottomDockWidgetArea},
                {gui.foldersWindow, Qt::LeftDockWidgetArea},    {gui.exifWindow, Qt::LeftDockWidgetArea}};
  // Ends with setFloating(false), so a panel that was floating before the reset is docked too.
  // Null panels are skipped.
  const auto dock = [window](KMO_DockWidget* panel, Qt::DockWidgetArea area) {
    if (!panel) return;
    window->addDockWidget(area, panel);
    panel->setManualVisible(true);
    panel->setFloating(false);
  };
  for (const auto& place : layout) dock(place.panel, place.area);

  // The panel, the stored flag and the action's check mark are set together, so the next toggle
  // starts from the state on screen.
  if (KMO_Folders* folders = gui.foldersWindow) {
    folders->favoritePanel->show();
    folders->favouritesVisible = true;
    if (folders->favouritesAction) folders->favouritesAction->setChecked(true);
    QList<int> sizes = folders->splitter->sizes();
    // A favourites part of 9 pixels or less takes a third of the first part, and the total stays
    // the same: 300 and 0 become 200 and 100. At 10 pixels the user's sizes are kept.
    if (sizes.size() > 1 && sizes.last() <= kThinnestFavourites) {
      const int moved = sizes.first() / 3;
      sizes.first() -= moved;
      sizes.last() += moved;
      folders->splitter->setSizes(sizes);
    }
  }
  // Has to follow the docking loop, which shows every panel it places. With XMP off the panel is
  // hidden again but keeps its docked place for later.
  QAction* xmpToggle = action("Window_XMP");
  const bool useXmp = prefInt(*s_.prefs, pref_key::UseXMP) > 0;
  if (xmpToggle) xmpToggle->setEnabled(useXmp);
  if (!useXmp && gui.xmpWindow) gui.xmpWindow->setManualVisible(false);
  // Added last so that it comes after the XMP panel in the right area.
  dock(gui.sortFilterWindow, Qt::RightDockWidgetArea);
}

// The icon stands for what a click will do and not for the present state, so a visible filmstrip
// gets the hide icon.
void KMO_LayoutController::filmstripVisibilityChanged(bool visible) {
  qDebug() << "Filmstrip panel" << (visible ? "shown" : "hidden");
  setButtonIcon(s_.gui->bottomBar.filmstrip,
                visible ? QStringLiteral(":/svg/filmstrip-hide.svg") : QStringLiteral(":/svg/filmstrip-show.svg"));
}
