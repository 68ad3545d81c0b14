// The main window's side panels and the dialogs it keeps for the whole
// run: built once while the window is constructed, each panel added to its
// dock area as soon as it exists.
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QMenu>
#include <QStackedWidget>
#include <algorithm>

#include "prefs/prefs_controller.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "mainwindow/kmo_mainwindow.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "panels/kmo_exif_window.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "widgets/kmo_tips.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

namespace {

// Names the panel and docks it; the window becomes its parent.
template <typename Panel>
Panel* dock(QMainWindow* window, Panel* panel, const char* name, Qt::DockWidgetArea area) {
  panel->setObjectName(QLatin1String(name));
  window->addDockWidget(area, panel);
  return panel;
}

// The filmstrip's options menu offers the filmstrip's display parameters.
void extendFilmstripMenu(KMO_DockWidget* panel, const thumb_params_t& params) {
  panel->alwaysShowOptions = true;
  QMenu* menu = panel->optionsMenu;
  menu->addSeparator();
  for (QMenu* sub : {params.sizeMenu, params.filenamesMenu, params.ratingMenu, params.exifMenu})
    menu->addMenu(sub);
  menu->addAction(params.lockedAction);
  menu->addMenu(params.tooltipsMenu);
}

}  // namespace

void KMO_MainWindow::createSubWindows() {
  KMO_Settings lastUsed("LastUsed");
  const auto action = [this](const char* name) { return keyact.action_map.value(QLatin1String(name)); };

  gui.histogramWindow = dock(this,
                             new KMO_HistogramWindow(style.infoStyleTable, fonts, action("Window_Histogram"),
                                                     style.histogramColors, this),
                             "Window_Histogram", Qt::RightDockWidgetArea);
  gui.statsWindow = dock(this, new KMO_StatsWindow(style.infoStyleTable, fonts, action("Window_Stats"),
                                             style.statsColors, this),
                         "Window_Stats", Qt::RightDockWidgetArea);
  gui.filmstripWindow = dock(this,
                             new KMO_Filmstrip(style.styleTable, prefClamped(prefs, pref_key::ScrollBarsHeight), fonts,
                                               thumbnailData->filmstripView, action("Window_Filmstrip"), this),
                             "Window_Filmstrip", Qt::BottomDockWidgetArea);
  extendFilmstripMenu(gui.filmstripWindow, thumbnailData->filmstripParams);
  gui.xmpWindow = dock(this,
                       new KMO_GI_XMPWindow(style.infoStyleTable, fonts, action("Window_XMP"), xmpConfig.xmpLabels(),
                                            prefInt(prefs, pref_key::ShowXMPRejectButton) > 0,
                                            prefInt(prefs, pref_key::XMPReadonly) > 0, 1, 3, this),
                       "Window_XMP", Qt::RightDockWidgetArea);
  gui.sortFilterWindow = dock(this, new KMO_SortFilterPanel(style.infoStyleTable, fonts, action("Window_SortFilter"), this),
                              "Window_SortFilter", Qt::RightDockWidgetArea);
  createFoldersPanel(lastUsed);
  gui.exifWindow = dock(this, new KMO_ExifWindow(style.infoStyleTable, fonts, action("Window_EXIF"), this), "Window_EXIF",
                        Qt::LeftDockWidgetArea);
  gui.exifWindow->alwaysShowOptions = true;
  gui.exifWindow->optionsMenu->addSeparator();
  gui.exifWindow->optionsMenu->addAction(QStringLiteral("EXIF Display Preferences"), prefsController_,
                                         &KMO_PrefsController::editExifPrefs);

  gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  const QVector<KMO_DockWidget*> panels = gui.persistencePanels();
  for (KMO_DockWidget* panel : panels) panel->dockedAtCreation = !panel->isFloating();
  const bool outside = prefInt(prefs, pref_key::NoTransparencyOutsideWindows) < 1;
  // The sort and filter panel is styled once more after the others.
  const QVector<KMO_DockWidget*> styleOrder = {gui.xmpWindow,   gui.sortFilterWindow, gui.exifWindow,
                                               gui.histogramWindow, gui.statsWindow, gui.filmstripWindow,
                                               gui.foldersWindow, gui.sortFilterWindow};
  for (KMO_DockWidget* panel : styleOrder) {
    panel->opacityOutsideParent = outside;
    panel->dockMayChanged();
  }
  restoreFavorites(lastUsed);

  gui.manualWBDialog = new KMO_SetManualWB(style.styleTable, this);
  gui.manualWBDialog->setEditMode(std::min(prefClamped(prefs, pref_key::ManualWBEditMode), 1));
  gui.xmpFeedback = new KMO_XMP_Feedback(this);
  gui.dateRangeEdit = new KMO_DateRangeEdit(this);
  startupLog("STARTUP: Subwindows created");
  gui.tips = new KMO_Tips(prefInt(prefs, pref_key::TipsShowAtStartup) > 0, lastUsed.value(QStringLiteral("LastTip"), 0).toInt(),
                          prefClamped(prefs, pref_key::DialogsFont), style.dialogStyle, this);
  gui.tips->documentFolder = KMO_LifecycleController::PDFsAndScriptsDir().path();
  connect(gui.tips, &KMO_Tips::closing, helpController_, &KMO_HelpController::tipsClosed);
  startupLog("STARTUP: Tips created and loaded");
}

void KMO_MainWindow::createFoldersPanel(KMO_Settings& lastUsed) {
  Q_UNUSED(lastUsed);
  gui.foldersWindow =
      dock(this,
           new KMO_Folders(style.infoStyleTable, fonts, foldersData->view,
                           keyact.action_map.value(QStringLiteral("Window_Folders")),
                           prefInt(prefs, pref_key::SimpleFoldersHandling) > 0, this),
           "Window_Folders", Qt::LeftDockWidgetArea);
  gui.foldersWindow->favouritesAction = keyact.action_map.value(QStringLiteral("Window_FavoriteFolders"));
  gui.foldersWindow->favoritePanel->setHomeFolder(getHomeDir());
  // Icon size and indentation follow the panel font from the start.
  gui.foldersWindow->applyStyle(style.infoStyleTable, style.menuStyle, fonts, 0);
}

void KMO_MainWindow::restoreFavorites(KMO_Settings& lastUsed) {
  KMO_Folders* folders = gui.foldersWindow;
  const bool visible = lastUsed.value(QStringLiteral("favoriteFoldersVisible"), true).toBool();
  folders->favoritePanel->setVisible(visible);
  folders->favouritesVisible = visible;
  if (folders->favouritesAction) folders->favouritesAction->setChecked(visible);
  const QString listKey = QStringLiteral("favoriteFoldersList");
  folders->favoritePanel->setFolderlist(lastUsed.contains(listKey) ? lastUsed.value(listKey).toStringList()
                                                                   : QStringList{getHomeDir()});
}
