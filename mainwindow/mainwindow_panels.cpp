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
#include "mainwindow/window_construction.h"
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
#include "window/kmo_window_p.h"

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

void KMO_WindowConstruction::createSubWindows() {
  KMO_Settings lastUsed("LastUsed");
  const auto action = [d = d](const char* name) { return d->keyact.action_map.value(QLatin1String(name)); };

  d->gui.histogramWindow =
      dock(q,
           new KMO_HistogramWindow(d->style.infoStyleTable, d->fonts, action("Window_Histogram"),
                                   d->style.histogramColors, q),
           "Window_Histogram", Qt::RightDockWidgetArea);
  d->gui.statsWindow = dock(
      q,
      new KMO_StatsWindow(d->style.infoStyleTable, d->fonts, action("Window_Stats"), d->style.statsColors, q),
      "Window_Stats", Qt::RightDockWidgetArea);
  d->gui.filmstripWindow =
      dock(q,
           new KMO_Filmstrip(d->style.styleTable, prefClamped(d->prefs, pref_key::ScrollBarsHeight), d->fonts,
                             d->thumbnailData->filmstripView, action("Window_Filmstrip"), q),
           "Window_Filmstrip", Qt::BottomDockWidgetArea);
  extendFilmstripMenu(d->gui.filmstripWindow, d->thumbnailData->filmstripParams);
  d->gui.xmpWindow = dock(
      q,
      new KMO_GI_XMPWindow(d->style.infoStyleTable, d->fonts, action("Window_XMP"), d->xmpConfig.xmpLabels(),
                           prefInt(d->prefs, pref_key::ShowXMPRejectButton) > 0,
                           prefInt(d->prefs, pref_key::XMPReadonly) > 0, 1, 3, q),
      "Window_XMP", Qt::RightDockWidgetArea);
  d->gui.sortFilterWindow =
      dock(q, new KMO_SortFilterPanel(d->style.infoStyleTable, d->fonts, action("Window_SortFilter"), q),
           "Window_SortFilter", Qt::RightDockWidgetArea);
  createFoldersPanel(lastUsed);
  d->gui.exifWindow = dock(q, new KMO_ExifWindow(d->style.infoStyleTable, d->fonts, action("Window_EXIF"), q),
                           "Window_EXIF", Qt::LeftDockWidgetArea);
  d->gui.exifWindow->alwaysShowOptions = true;
  d->gui.exifWindow->optionsMenu->addSeparator();
  d->gui.exifWindow->optionsMenu->addAction(QStringLiteral("EXIF Display Preferences"),
                                            d->controllers.prefsController,
                                            &KMO_PrefsController::editExifPrefs);

  d->gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  const QVector<KMO_DockWidget*> panels = d->gui.persistencePanels();
  for (KMO_DockWidget* panel : panels) panel->dockedAtCreation = !panel->isFloating();
  const bool outside = prefInt(d->prefs, pref_key::NoTransparencyOutsideWindows) < 1;
  // The sort and filter panel is styled once more after the others.
  const QVector<KMO_DockWidget*> styleOrder = {
      d->gui.xmpWindow,   d->gui.sortFilterWindow, d->gui.exifWindow,    d->gui.histogramWindow,
      d->gui.statsWindow, d->gui.filmstripWindow,  d->gui.foldersWindow, d->gui.sortFilterWindow};
  for (KMO_DockWidget* panel : styleOrder) {
    panel->opacityOutsideParent = outside;
    panel->dockMayChanged();
  }
  restoreFavorites(lastUsed);

  d->gui.manualWBDialog = new KMO_SetManualWB(d->style.styleTable, q);
  d->gui.manualWBDialog->setEditMode(std::min(prefClamped(d->prefs, pref_key::ManualWBEditMode), 1));
  d->gui.xmpFeedback = new KMO_XMP_Feedback(q);
  d->gui.dateRangeEdit = new KMO_DateRangeEdit(q);
  q->startupLog("STARTUP: Subwindows created");
  d->gui.tips = new KMO_Tips(prefInt(d->prefs, pref_key::TipsShowAtStartup) > 0,
                             lastUsed.value(QStringLiteral("LastTip"), 0).toInt(),
                             prefClamped(d->prefs, pref_key::DialogsFont), d->style.dialogStyle, q);
  d->gui.tips->documentFolder = PDFsAndScriptsDir().path();
  q->connect(d->gui.tips, &KMO_Tips::closing, d->controllers.helpController, &KMO_HelpController::tipsClosed);
  q->startupLog("STARTUP: Tips created and loaded");
}

void KMO_WindowConstruction::createFoldersPanel(KMO_Settings& lastUsed) {
  Q_UNUSED(lastUsed);
  d->gui.foldersWindow = dock(q,
                              new KMO_Folders(d->style.infoStyleTable, d->fonts, d->foldersData->view,
                                              d->keyact.action_map.value(QStringLiteral("Window_Folders")),
                                              prefInt(d->prefs, pref_key::SimpleFoldersHandling) > 0, q),
                              "Window_Folders", Qt::LeftDockWidgetArea);
  d->gui.foldersWindow->favouritesAction =
      d->keyact.action_map.value(QStringLiteral("Window_FavoriteFolders"));
  d->gui.foldersWindow->favoritePanel->setHomeFolder(homeFolder());
  // Icon size and indentation follow the panel font from the start.
  d->gui.foldersWindow->applyStyle(d->style.infoStyleTable, d->style.menuStyle, d->fonts, 0);
}

void KMO_WindowConstruction::restoreFavorites(KMO_Settings& lastUsed) {
  KMO_Folders* folders = d->gui.foldersWindow;
  const bool visible = lastUsed.value(QStringLiteral("favoriteFoldersVisible"), true).toBool();
  folders->favoritePanel->setVisible(visible);
  folders->favouritesVisible = visible;
  if (folders->favouritesAction) folders->favouritesAction->setChecked(visible);
  const QString listKey = QStringLiteral("favoriteFoldersList");
  folders->favoritePanel->setFolderlist(lastUsed.contains(listKey) ? lastUsed.value(listKey).toStringList()
                                                                   : QStringList{homeFolder()});
}
