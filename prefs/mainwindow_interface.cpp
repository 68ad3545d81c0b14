// The interface style put on the main window's parts: the window itself,
// the view grid, the thumbnail grid's bar, the panels, the filmstrip and
// grid, the scenes, the bottom bar and the small dialogs.
#include <QApplication>
#include <QDebug>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "prefs/base/interface_preview.h"
#include "prefs/base/style_factory.h"
#include "prefs/folder_icons.h"
#include "prefs/interface_styling.h"
#include "prefs/kmo_prefs_dialog.h"
#include "render/kmo_scene.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "mainwindow/base/layout_ports.h"

namespace {

// The check-box indicator of the application style, which the thumbnail
// views size their check-mark hot spot by.
QSize checkIndicatorSize() {
  // A default option with no widget gives the style's general indicator size, not that of a
  // particular check box.
  const QStyleOptionButton option;
  const QRect r = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, nullptr);
  // QRect's right and bottom edges are inclusive, hence the 1: edges 0 and 12 make a width of 13.
  return QSize(r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

}  // namespace

// Only recomputes `style` and refreshes the image frames; applyInterface() then hands the result
// to the widgets, so it has to run afterwards. Before the dialog exists, the application font is
// the base for the sizes.
void KMO_MainWindow::runStyleFactory() {
  const QFont dialogFont = prefsDialog ? prefsDialog->font() : QApplication::font();
  style = ::runStyleFactory(prefs, fonts, QFontMetrics(dialogFont), QFontInfo(dialogFont).pointSize());
  // The frame around the image follows the background at once; before the
  // deferred start-up and while closing the scenes are left alone.
  if (initialised != 1 || !gui.viewGrid || !gui.viewGrid->scene(-1)) return;
  // A reference to the block kept in the view grid, so the values written here are in place when
  // updateFramePen() is called on the scenes below.
  KMO_Scene_SharedBlock& block = gui.viewGrid->sharedBlock;
  block.backgroundGrey = prefClamped(prefs, pref_key::BackgroundTone);
  block.edgeColorIndex = prefClamped(prefs, pref_key::FP_EdgeColor);
  block.detailColorIndex = prefClamped(prefs, pref_key::FP_DetailColor);
  block.exposureMarkOpacity = prefs.floats.value(pref_key::OeUeOpacity, 1.0f);
  // Covers the indices -1, 0, 1 and 2, skipping those without a scene.
  for (int window = -1; window < 3; ++window)
    if (KMO_Scene* scene = gui.viewGrid->scene(window)) scene->updateFramePen();
}

// Puts the current `style` on whichever parts exist, hence the many null checks. It runs with
// `initialised` at 0 or above, while the frame update in runStyleFactory() waits for exactly 1.
void KMO_MainWindow::applyInterface(bool refitExif) {
  Q_UNUSED(refitExif);
  if (initialised < 0) return;
  const QHash<QString, QString>& t = style.styleTable;
  setStyleSheet(t.value(QStringLiteral("mainWindowStyle")));
  if (gui.viewGrid) gui.viewGrid->applyInterface(t, style.infoStyleTable, fonts);
  if (gui.gridContainer) {
    gui.gridContainer->setStyleSheet(t.value(QStringLiteral("gridContainerStyle")));
    if (gui.gridMessageLabel) gui.gridMessageLabel->setStyleSheet(t.value(QStringLiteral("gridMessageStyle")));
    if (gui.gridHeader) gui.gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitleStyle")));
    if (gui.gridParamsButton) {
      gui.gridParamsButton->setStyleSheet(t.value(QStringLiteral("gridButtonStyle")));
      // The suffix from the style table picks the icon file; an empty suffix gives
      // ":/svg/settings.svg".
      gui.gridParamsButton->setIcon(
          QIcon(QStringLiteral("%1%2.svg").arg(QStringLiteral(":/svg/settings"), t.value(QStringLiteral("DockSuffix")))));
    }
  }
  // Comes before outputStats() below, so the statistics are written again with the template and
  // colours already renewed.
  applySubWindowsStyle();
  if (gui.viewGrid && gui.viewGrid->scene(-1))
    gui.viewGrid->scene(-1)->setBackground(prefClamped(prefs, pref_key::BackgroundTone));
  if (gui.bottomBar.bar) {
    const kmo_bottom_bar_env_t env{prefs, style.styleTable, style.menuStyle, fonts, statusBarSettings};
    ::setStatusBarStyles(gui.bottomBar, env);
  }
  if (prefInt(prefs, pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() from apply interface";
  // Called after the bar has its new styles, whether or not the debug line above was printed.
  barLayoutPort().setStatusBarVisibility();
  if (gui.statsWindow) gui.statsWindow->outputStats();
  if (gui.manualWBDialog) gui.manualWBDialog->applyStyles(style.infoStyleTable, fonts.bottomBarFontSize, 0);
  if (gui.xmpFeedback) gui.xmpFeedback->applyStyles(t, fonts.largePanelFontSize);
  if (gui.dateRangeEdit) gui.dateRangeEdit->applyStyles(style.infoStyleTable, fonts.panelFontSize);
  // The tree and the favourites panel are passed as null when their owners do not exist.
  applyFolderIcons(folderIconProvider(prefs, icons.get(), whiteIcons.get()), foldersData ? foldersData->tree : nullptr,
                   gui.foldersWindow ? gui.foldersWindow->favoritePanel : nullptr);
}

// Restyles the panels, the filmstrip and the grid. Remembering the filmstrip position, restyling,
// announcing the new sizes and restoring the position must stay in this order.
void KMO_MainWindow::applySubWindowsStyle() {
  const QHash<QString, QString>& t = style.styleTable;
  const QHash<QString, QString>& info = style.infoStyleTable;
  const QString& menu = style.menuStyle;
  const int grey = interfaceTone(prefClamped(prefs, pref_key::InterfaceColor));
  const QSize indicator = checkIndicatorSize();

  if (gui.histogramWindow) gui.histogramWindow->applyStyle(info, menu, fonts, style.histogramColors, grey);
  if (gui.statsWindow) {
    // Set before the styling calls below, so the panel already has its new extra height when they
    // run.
    gui.statsWindow->extraHeight = prefClamped(prefs, pref_key::StatsPanelExtraHeight);
    static_cast<KMO_DockWidget*>(gui.statsWindow)->applyStyle(info, menu, fonts, grey);
    gui.statsWindow->setTemplate(info, fonts, style.statsColors);
    gui.statsWindow->dockMayChanged();
  }
  if (gui.xmpWindow) {
    static_cast<KMO_DockWidget*>(gui.xmpWindow)->applyStyle(info, menu, fonts, grey);
    gui.xmpWindow->setTemplate(info, fonts, grey);
    gui.xmpWindow->updateLabels();
    gui.xmpWindow->dockMayChanged();
  }
  if (gui.exifWindow) gui.exifWindow->applyStyle(info, menu, fonts, grey);

  KMO_ThumbModel* model = thumbModel();
  // Taken before the filmstrip's style and sizes change; the matching restore is near the end of
  // this method.
  if (filmstripParts) filmstripParts->memory().rememberCurrentFilmstripPosition();
  applyFilmstripStyle(gui.filmstripWindow, t, menu, fonts, prefClamped(prefs, pref_key::BackgroundTone));
  if (thumbnailData) {
    if (thumbnailData->filmstripView) thumbnailData->filmstripView->checkIndicatorSize = indicator;
    // The filmstrip and the grid keep separate parameter sets, each with its own font. The last
    // argument is false here and true for the grid.
    thumbnailData->filmstripParams.applyStyle(t, menu, fonts, prefs.filmstripFont(), false);
  }
  if (gui.sortFilterWindow) {
    gui.sortFilterWindow->applyStyle(info, menu, fonts, grey);
    if (thumbnailData)
      setFolderStatsStyle(&thumbnailData->folderStats, fonts.panelFontSize,
                          QStringLiteral(":/svg/calendar-edit%1.svg").arg(info.value(QStringLiteral("FilterIconSuffix"))));
    // Comes after the panel and the folder statistics have been restyled.
    gui.sortFilterWindow->restoreExpanded();
  }
  if (thumbnailData) {
    if (thumbnailData->gridView) {
      thumbnailData->gridView->setStyleSheet(t.value(QStringLiteral("filmgridStyle")));
      thumbnailData->gridView->checkIndicatorSize = indicator;
    }
    // A widget has one style sheet, so when thumbnailData exists this one replaces the
    // gridTitleStyle sheet that applyInterface() set on the same header just before.
    if (gui.gridHeader) gui.gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitileWidgetStyle")));
    for (QLabel* label : {gui.gridHeaderLabel1, gui.gridHeaderLabel2})
      if (label) label->setStyleSheet(t.value(QStringLiteral("gridFolderStyle")));
    thumbnailData->gridParams.applyStyle(t, menu, fonts, prefs.gridviewFont(), true);
  }
  // The size changes are announced only now, when both parameter sets hold their new fonts and
  // styles.
  if (KMO_ThumbnailsController* thumbs = thumbnailsController()) {
    thumbs->filmstripSizeChanged();
    thumbs->thumbnailSizeChanged();
  }
  // Reports every entry as changed, so that the views attached to the model draw them again in the
  // new style.
  if (model) model->signalAllChanged();
  // An empty model has no position to return to, so the restore is skipped.
  if (model && model->rowCount() > 0 && filmstripParts)
    filmstripParts->memory().restoreCurrentFilmstripPosition(true);
  if (gui.foldersWindow) gui.foldersWindow->applyStyle(info, menu, fonts, grey);
}

// The callback runs the factory first, because applyInterface() only distributes what `style`
// already holds; the other way round, the widgets would get the previous look.
void KMO_MainWindow::changeInterface(const QList<int>& values) {
  previewInterface(prefs, values, [this] {
    runStyleFactory();
    applyInterface(false);
  });
}
