// The preferences controller's interface style, put on the main window's
// parts: the window itself, the view grid, the thumbnail grid's bar, the
// panels, the filmstrip and grid, the scenes, the bottom bar and the small
// dialogs.
#include <QApplication>
#include <QDebug>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "services/layout_ports.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "panels/style_sheet.h"
#include "prefs/base/interface_preview.h"
#include "prefs/base/style_factory.h"
#include "prefs/control/prefs_controller.h"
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
#include "window/kmo_window.h"
#include "window/kmo_window_filmstrip.h"

namespace {

// The check-box indicator of the application style, which the thumbnail
// views size their check-mark hot spot by.
QSize checkIndicatorSize() {
  const QStyleOptionButton option;
  const QRect r = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, nullptr);
  return QSize(r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

}  // namespace

void KMO_PrefsController::runStyleFactory() {
  const QFont dialogFont = dialog_ ? dialog_->font() : QApplication::font();
  w.style() =
      ::runStyleFactory(w.prefs(), w.fonts(), QFontMetrics(dialogFont), QFontInfo(dialogFont).pointSize());
  // The frame around the image follows the background at once; before the
  // deferred start-up and while closing the scenes are left alone.
  if (w.initialised() != 1 || !w.gui().viewGrid || !w.gui().viewGrid->scene(-1)) return;
  KMO_Scene_SharedBlock& block = w.gui().viewGrid->sharedBlock;
  block.backgroundGrey = prefClamped(w.prefs(), pref_key::BackgroundTone);
  block.edgeColorIndex = prefClamped(w.prefs(), pref_key::FP_EdgeColor);
  block.detailColorIndex = prefClamped(w.prefs(), pref_key::FP_DetailColor);
  block.exposureMarkOpacity = w.prefs().floats.value(pref_key::OeUeOpacity, 1.0f);
  for (int window = -1; window < 3; ++window)
    if (KMO_Scene* scene = w.gui().viewGrid->scene(window)) scene->updateFramePen();
}

void KMO_PrefsController::applyInterface(bool refitExif) {
  Q_UNUSED(refitExif);
  if (w.initialised() < 0) return;
  const QHash<QString, QString>& t = w.style().styleTable;
  kmo_setStyleSheet(&w, t.value(QStringLiteral("mainWindowStyle")));
  if (w.gui().viewGrid) w.gui().viewGrid->applyInterface(t, w.style().infoStyleTable, w.fonts());
  if (w.gui().gridContainer) {
    w.gui().gridContainer->setStyleSheet(t.value(QStringLiteral("gridContainerStyle")));
    if (w.gui().gridMessageLabel)
      w.gui().gridMessageLabel->setStyleSheet(t.value(QStringLiteral("gridMessageStyle")));
    if (w.gui().gridHeader) w.gui().gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitleStyle")));
    if (w.gui().gridParamsButton) {
      w.gui().gridParamsButton->setStyleSheet(t.value(QStringLiteral("gridButtonStyle")));
      w.gui().gridParamsButton->setIcon(
          QIcon(QStringLiteral("%1%2.svg")
                    .arg(QStringLiteral(":/svg/settings"), t.value(QStringLiteral("DockSuffix")))));
    }
  }
  applySubWindowsStyle();
  if (w.gui().viewGrid && w.gui().viewGrid->scene(-1))
    w.gui().viewGrid->scene(-1)->setBackground(prefClamped(w.prefs(), pref_key::BackgroundTone));
  w.barLayoutPort().restyleStatusBar();
  if (prefInt(w.prefs(), pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() from apply interface";
  w.barLayoutPort().setStatusBarVisibility();
  if (w.gui().statsWindow) w.gui().statsWindow->outputStats();
  if (w.gui().manualWBDialog)
    w.gui().manualWBDialog->applyStyles(w.style().infoStyleTable, w.fonts().bottomBarFontSize, 0);
  if (w.gui().xmpFeedback) w.gui().xmpFeedback->applyStyles(t, w.fonts().largePanelFontSize);
  if (w.gui().dateRangeEdit)
    w.gui().dateRangeEdit->applyStyles(w.style().infoStyleTable, w.fonts().panelFontSize);
  applyFolderIcons(folderIconProvider(w.prefs(), w.icons(), w.whiteIcons()),
                   w.foldersData() ? w.foldersData()->tree : nullptr,
                   w.gui().foldersWindow ? w.gui().foldersWindow->favoritePanel : nullptr);
}

void KMO_PrefsController::applySubWindowsStyle() {
  const QHash<QString, QString>& t = w.style().styleTable;
  const QHash<QString, QString>& info = w.style().infoStyleTable;
  const QString& menu = w.style().menuStyle;
  const int grey = interfaceTone(prefClamped(w.prefs(), pref_key::InterfaceColor));
  const QSize indicator = checkIndicatorSize();

  if (w.gui().histogramWindow)
    w.gui().histogramWindow->applyStyle(info, menu, w.fonts(), w.style().histogramColors, grey);
  if (w.gui().statsWindow) {
    w.gui().statsWindow->extraHeight = prefClamped(w.prefs(), pref_key::StatsPanelExtraHeight);
    static_cast<KMO_DockWidget*>(w.gui().statsWindow)->applyStyle(info, menu, w.fonts(), grey);
    w.gui().statsWindow->setTemplate(info, w.fonts(), w.style().statsColors);
    w.gui().statsWindow->dockMayChanged();
  }
  if (w.gui().xmpWindow) {
    static_cast<KMO_DockWidget*>(w.gui().xmpWindow)->applyStyle(info, menu, w.fonts(), grey);
    w.gui().xmpWindow->setTemplate(info, w.fonts(), grey);
    w.gui().xmpWindow->updateLabels();
    w.gui().xmpWindow->dockMayChanged();
  }
  if (w.gui().exifWindow) w.gui().exifWindow->applyStyle(info, menu, w.fonts(), grey);

  KMO_ThumbModel* model = w.context().listModel();
  if (w.filmstripParts()) w.filmstripParts()->memory().rememberCurrentFilmstripPosition();
  applyFilmstripStyle(w.gui().filmstripWindow, t, menu, w.fonts(),
                      prefClamped(w.prefs(), pref_key::BackgroundTone));
  if (w.thumbnailData()) {
    if (w.thumbnailData()->filmstripView) w.thumbnailData()->filmstripView->checkIndicatorSize = indicator;
    w.thumbnailData()->filmstripParams.applyStyle(t, menu, w.fonts(), w.prefs().filmstripFont(), false);
  }
  if (w.gui().sortFilterWindow) {
    w.gui().sortFilterWindow->applyStyle(info, menu, w.fonts(), grey);
    if (w.thumbnailData())
      setFolderStatsStyle(
          &w.thumbnailData()->folderStats, w.fonts().panelFontSize,
          QStringLiteral(":/svg/calendar-edit%1.svg").arg(info.value(QStringLiteral("FilterIconSuffix"))));
    w.gui().sortFilterWindow->restoreExpanded();
  }
  if (w.thumbnailData()) {
    if (w.thumbnailData()->gridView) {
      w.thumbnailData()->gridView->setStyleSheet(t.value(QStringLiteral("filmgridStyle")));
      w.thumbnailData()->gridView->checkIndicatorSize = indicator;
    }
    if (w.gui().gridHeader)
      w.gui().gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitileWidgetStyle")));
    for (QLabel* label : {w.gui().gridHeaderLabel1, w.gui().gridHeaderLabel2})
      if (label) label->setStyleSheet(t.value(QStringLiteral("gridFolderStyle")));
    w.thumbnailData()->gridParams.applyStyle(t, menu, w.fonts(), w.prefs().gridviewFont(), true);
  }
  services_.thumbnailSizesChanged();
  if (model) model->signalAllChanged();
  if (model && model->rowCount() > 0 && w.filmstripParts())
    w.filmstripParts()->memory().restoreCurrentFilmstripPosition(true);
  if (w.gui().foldersWindow) w.gui().foldersWindow->applyStyle(info, menu, w.fonts(), grey);
}

void KMO_PrefsController::changeInterface(const QList<int>& values) {
  previewInterface(w.prefs(), values, [this] {
    runStyleFactory();
    applyInterface(false);
  });
}
