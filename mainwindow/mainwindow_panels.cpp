// The main window's side panels and the dialogs it keeps for the whole
// run: built once while the window is constructed, each panel added to its
// dock area as soon as it exists.
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QMenu>
#include <QStackedWidget>
#include <algorithm>

#include "app/base/documents_folder.h"
#include "folders/base/home_folder.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_build.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_tips.h"

namespace {

// Names the panel and docks it; the window becomes its parent.
template <typename Panel>
Panel* dock(QMainWindow* window, Panel* panel, const char* name, Qt::DockWidgetArea area) {
  // QMainWindow::saveState and restoreState find a dock by its object name, so each panel needs a
  // name of its own that stays the same from run to run.
  panel->setObjectName(QLatin1String(name));
  window->addDockWidget(area, panel);
  // The pointer comes back in the panel's own type, so the caller can dock a panel and store it in
  // its typed member in one statement.
  return panel;
}

// The filmstrip's options menu offers the filmstrip's display parameters.
void extendFilmstripMenu(KMO_DockWidget* panel, const thumb_params_t& params) {
  panel->alwaysShowOptions = true;
  // The menu is used unchecked, so the panel must have made it by the time its constructor
  // returns. Adding the submenus and the action below does not hand over their ownership.
  QMenu* menu = panel->optionsMenu;
  menu->addSeparator();
  for (QMenu* sub : {params.sizeMenu, params.filenamesMenu, params.ratingMenu, params.exifMenu})
    menu->addMenu(sub);
  menu->addAction(params.lockedAction);
  menu->addMenu(params.tooltipsMenu);
}

// The start-up log's line, when the preferences ask for it.
void startupLog(const kmo_window_state_t& s, const char* line) {
  if (s.prefs.ints.value(pref_key::StartupLogging) > 0) qDebug() << line;
}

// The folders panel with its favourites, and the favourites' folder list.
void createFoldersPanel(const kmo_window_build_t& b) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  // The panel is given the view that foldersData already holds, so foldersData must be in place
  // before the panels are built.
  s.gui.foldersWindow = dock(q,
                             new KMO_Folders(s.style.infoStyleTable, s.fonts, q->root().foldersData->view,
                                             s.keyact.action_map.value(QStringLiteral("Window_Folders")),
                                             prefInt(s.prefs, pref_key::SimpleFoldersHandling) > 0, q),
                             "Window_Folders", Qt::LeftDockWidgetArea);
  // An id missing from the action map gives a null pointer here, which restoreFavorites tests
  // before it sets the check mark.
  s.gui.foldersWindow->favouritesAction = s.keyact.action_map.value(QStringLiteral("Window_FavoriteFolders"));
  s.gui.foldersWindow->favoritePanel->setHomeFolder(homeFolder());
  // Icon size and indentation follow the panel font from the start.
  s.gui.foldersWindow->applyStyle(s.style.infoStyleTable, s.style.menuStyle, s.fonts, 0);
}

// Brings back the favourites' visibility and then their folders from the stored settings. It works
// on s.gui.foldersWindow, so createFoldersPanel must have run first.
void restoreFavorites(const kmo_window_state_t& s, KMO_Settings& lastUsed) {
  KMO_Folders* folders = s.gui.foldersWindow;
  const bool visible = lastUsed.value(QStringLiteral("favoriteFoldersVisible"), true).toBool();
  folders->favoritePanel->setVisible(visible);
  // The stored value goes to the widget, this flag and the menu action alike, so that the three
  // agree. The widget's isVisible() could not stand in for the flag, as it stays false while the
  // window itself is not shown.
  folders->favouritesVisible = visible;
  if (folders->favouritesAction) folders->favouritesAction->setChecked(visible);
  const QString listKey = QStringLiteral("favoriteFoldersList");
  // The test is for the key, not for an empty list: a stored list without entries stays empty, and
  // the home folder becomes the one favourite only when no list was stored.
  folders->favoritePanel->setFolderlist(lastUsed.contains(listKey) ? lastUsed.value(listKey).toStringList()
                                                                   : QStringList{homeFolder()});
}

}  // namespace

// Builds the docked panels first, then sets docking state and opacity over the whole set, restores
// the favourites and ends with the dialogs. The later loops read the s.gui members filled above
// them, so a panel has to be created before the loops that use it. The thumbnail data must exist
// already, because its filmstrip view is handed to a panel.
void window_build::createSubWindows(const kmo_window_build_t& b) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  KMO_Settings lastUsed("LastUsed");
  // The ids looked up are the same strings that serve as the panels' object names, such as
  // "Window_Histogram". An unknown id gives a null action.
  const auto action = [&s](const char* name) { return s.keyact.action_map.value(QLatin1String(name)); };

  // Docks of one area are placed one after another in the order of the calls: on the right
  // histogram, statistics, XMP, then sort and filter; on the left folders, then EXIF. Moving a
  // block changes the default layout.
  s.gui.histogramWindow =
      dock(q,
           new KMO_HistogramWindow(s.style.infoStyleTable, s.fonts, action("Window_Histogram"),
                                   s.style.histogramColors, q),
           "Window_Histogram", Qt::RightDockWidgetArea);
  s.gui.statsWindow = dock(
      q, new KMO_StatsWindow(s.style.infoStyleTable, s.fonts, action("Window_Stats"), s.style.statsColors, q),
      "Window_Stats", Qt::RightDockWidgetArea);
  s.gui.filmstripWindow =
      dock(q,
           new KMO_Filmstrip(s.style.styleTable, prefClamped(s.prefs, pref_key::ScrollBarsHeight), s.fonts,
                             q->thumbnailData()->filmstripView, action("Window_Filmstrip"), q),
           "Window_Filmstrip", Qt::BottomDockWidgetArea);
  extendFilmstripMenu(s.gui.filmstripWindow, q->thumbnailData()->filmstripParams);
  s.gui.xmpWindow =
      dock(q,
           new KMO_GI_XMPWindow(s.style.infoStyleTable, s.fonts, action("Window_XMP"),
                                s.xmpConfig.xmpLabels(), prefInt(s.prefs, pref_key::ShowXMPRejectButton) > 0,
                                prefInt(s.prefs, pref_key::XMPReadonly) > 0, 1, 3, q),
           "Window_XMP", Qt::RightDockWidgetArea);
  s.gui.sortFilterWindow =
      dock(q, new KMO_SortFilterPanel(s.style.infoStyleTable, s.fonts, action("Window_SortFilter"), q),
           "Window_SortFilter", Qt::RightDockWidgetArea);
  createFoldersPanel(b);
  s.gui.exifWindow = dock(q, new KMO_ExifWindow(s.style.infoStyleTable, s.fonts, action("Window_EXIF"), q),
                          "Window_EXIF", Qt::LeftDockWidgetArea);
  s.gui.exifWindow->alwaysShowOptions = true;
  s.gui.exifWindow->optionsMenu->addSeparator();
  // The menu entry calls the preferences controller directly, so prefsController() must already
  // return a live object.
  s.gui.exifWindow->optionsMenu->addAction(QStringLiteral("EXIF Display Preferences"), q->prefsController(),
                                           &KMO_PrefsController::editExifPrefs);

  s.gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  const QVector<KMO_DockWidget*> panels = s.gui.persistencePanels();
  // Records the docking state right after creation, before a later layout change can make a panel
  // float.
  for (KMO_DockWidget* panel : panels) panel->dockedAtCreation = !panel->isFloating();
  // The preference forbids and the panels' flag allows, so the test is inverted: 0 gives true, 1
  // gives false.
  const bool outside = prefInt(s.prefs, pref_key::NoTransparencyOutsideWindows) < 1;
  // The sort and filter panel is styled once more after the others.
  const QVector<KMO_DockWidget*> styleOrder = {
      s.gui.xmpWindow,   s.gui.sortFilterWindow, s.gui.exifWindow,    s.gui.histogramWindow,
      s.gui.statsWindow, s.gui.filmstripWindow,  s.gui.foldersWindow, s.gui.sortFilterWindow};
  for (KMO_DockWidget* panel : styleOrder) {
    // The flag is set first so that dockMayChanged() runs with the new value already in place.
    panel->opacityOutsideParent = outside;
    panel->dockMayChanged();
  }
  restoreFavorites(s, lastUsed);

  s.gui.manualWBDialog = new KMO_SetManualWB(s.style.styleTable, q);
  // Values above 1 are taken as 1, so a preference of 2 puts the dialog in mode 1.
  s.gui.manualWBDialog->setEditMode(std::min(prefClamped(s.prefs, pref_key::ManualWBEditMode), 1));
  s.gui.xmpFeedback = new KMO_XMP_Feedback(q);
  s.gui.dateRangeEdit = new KMO_DateRangeEdit(q);
  startupLog(s, "STARTUP: Subwindows created");
  s.gui.tips = new KMO_Tips(prefInt(s.prefs, pref_key::TipsShowAtStartup) > 0,
                            lastUsed.value(QStringLiteral("LastTip"), 0).toInt(),
                            prefClamped(s.prefs, pref_key::DialogsFont), s.style.dialogStyle, q);
  s.gui.tips->documentFolder = PDFsAndScriptsDir().path();
  q->connect(s.gui.tips, &KMO_Tips::closing, &q->help(), &KMO_HelpController::tipsClosed);
  startupLog(s, "STARTUP: Tips created and loaded");
}
