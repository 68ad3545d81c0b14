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
#include <QWidget>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "app/base/kmo_fontinfo.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "prefs/base/kmo_interface_style.h"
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
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filmstrip.h"

namespace {

// The check-box indicator of the application style, which the thumbnail
// views size their check-mark hot spot by.
QSize checkIndicatorSize() {
  // The default option and the null widget ask the style for its general indicator, independent of
  // the state or size of a particular check box.
  const QStyleOptionButton option;
  const QRect r = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, nullptr);
  // QRect's right() and bottom() are the last pixels inside the rectangle, hence the + 1: left 0
  // and width 13 give right 12, and 12 - 0 + 1 = 13.
  return QSize(r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

}  // namespace

// Fills p.style, which applyInterface and applySubWindowsStyle only read, so it has to run before
// them when a preference has changed.
void KMO_PrefsController::runStyleFactory() {
  // Tests dialog_ directly instead of calling dialog(), which would build the whole dialog just to
  // learn its font. Until it exists the application font gives the metrics.
  const QFont dialogFont = dialog_ ? dialog_->font() : QApplication::font();
  // The leading :: picks the free function; inside this class the plain name finds the member,
  // which takes no arguments.
  p.style =
      ::runStyleFactory(p.prefs, p.fonts, QFontMetrics(dialogFont), QFontInfo(dialogFont).pointSize());
  // The frame around the image follows the background at once; before the
  // deferred start-up and while closing the scenes are left alone.
  if (p.initialised != 1 || !p.gui.viewGrid || !p.gui.viewGrid->scene(-1)) return;
  // The scenes share this block, so the values are written once, and before the loop below updates
  // the frame pens.
  KMO_Scene_SharedBlock& block = p.gui.viewGrid->sharedBlock;
  block.backgroundGrey = prefClamped(p.prefs, pref_key::BackgroundTone);
  block.edgeColorIndex = prefClamped(p.prefs, pref_key::FP_EdgeColor);
  block.detailColorIndex = prefClamped(p.prefs, pref_key::FP_DetailColor);
  // A preference that was never stored counts as 1.0, fully opaque.
  block.exposureMarkOpacity = p.prefs.floats.value(pref_key::OeUeOpacity, 1.0f);
  // Visits the indices -1, 0, 1 and 2, and skips those that have no scene.
  for (int window = -1; window < 3; ++window)
    if (KMO_Scene* scene = p.gui.viewGrid->scene(window)) scene->updateFramePen();
}

void KMO_PrefsController::applyInterface(bool refitExif) {
  Q_UNUSED(refitExif);
  // Negative means the window is closing. Zero is let through, so the style can also be applied
  // during construction, when many of the parts tested below may still be null.
  if (p.initialised < 0) return;
  const QHash<QString, QString>& t = p.style.styleTable;
  kmo_setStyleSheet(&p.window, t.value(QStringLiteral("mainWindowStyle")));
  if (p.gui.viewGrid) p.gui.viewGrid->applyInterface(t, p.style.infoStyleTable, p.fonts);
  if (p.gui.gridContainer) {
    // A key missing from the table yields an empty string, which clears the widget's style sheet
    // instead of failing.
    p.gui.gridContainer->setStyleSheet(t.value(QStringLiteral("gridContainerStyle")));
    if (p.gui.gridMessageLabel)
      p.gui.gridMessageLabel->setStyleSheet(t.value(QStringLiteral("gridMessageStyle")));
    if (p.gui.gridHeader) p.gui.gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitleStyle")));
    if (p.gui.gridParamsButton) {
      p.gui.gridParamsButton->setStyleSheet(t.value(QStringLiteral("gridButtonStyle")));
      // The suffix selects the icon variant: "-x" would give ":/svg/settings-x.svg", and an empty
      // suffix gives ":/svg/settings.svg".
      p.gui.gridParamsButton->setIcon(
          QIcon(QStringLiteral("%1%2.svg")
                    .arg(QStringLiteral(":/svg/settings"), t.value(QStringLiteral("DockSuffix")))));
    }
  }
  applySubWindowsStyle();
  if (p.gui.viewGrid && p.gui.viewGrid->scene(-1))
    p.gui.viewGrid->scene(-1)->setBackground(prefClamped(p.prefs, pref_key::BackgroundTone));
  // barLayout() returns a reference, so unlike the panels around it the bottom bar needs no null
  // test.
  p.late.barLayout().restyleStatusBar();
  if (prefInt(p.prefs, pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() from apply interface";
  p.late.barLayout().setStatusBarVisibility();
  if (p.gui.statsWindow) p.gui.statsWindow->outputStats();
  if (p.gui.manualWBDialog)
    p.gui.manualWBDialog->applyStyles(p.style.infoStyleTable, p.fonts.bottomBarFontSize, 0);
  if (p.gui.xmpFeedback) p.gui.xmpFeedback->applyStyles(t, p.fonts.largePanelFontSize);
  if (p.gui.dateRangeEdit)
    p.gui.dateRangeEdit->applyStyles(p.style.infoStyleTable, p.fonts.panelFontSize);
  // A missing folder tree or favourites panel is passed on as null, so the provider still reaches
  // whichever of the two exists.
  applyFolderIcons(folderIconProvider(p.prefs, p.icons, p.whiteIcons),
                   p.foldersData ? p.foldersData->tree : nullptr,
                   p.gui.foldersWindow ? p.gui.foldersWindow->favoritePanel : nullptr);
}

// Restyles the parts in a fixed order: information panels first, then the filmstrip and grid
// between remembering and restoring the strip's position, and the folders panel last. Each part is
// tested, as it may not be made yet.
void KMO_PrefsController::applySubWindowsStyle() {
  const QHash<QString, QString>& t = p.style.styleTable;
  const QHash<QString, QString>& info = p.style.infoStyleTable;
  const QString& menu = p.style.menuStyle;
  // One tone, worked out from the interface colour, is handed to all the dock panels so that they
  // match.
  const int grey = interfaceTone(prefClamped(p.prefs, pref_key::InterfaceColor));
  const QSize indicator = checkIndicatorSize();

  if (p.gui.histogramWindow)
    p.gui.histogramWindow->applyStyle(info, menu, p.fonts, p.style.histogramColors, grey);
  if (p.gui.statsWindow) {
    // Set ahead of the style and template calls, so that they and dockMayChanged already find the
    // new height.
    p.gui.statsWindow->extraHeight = prefClamped(p.prefs, pref_key::StatsPanelExtraHeight);
    // The cast makes the call resolve to the applyStyle declared by KMO_DockWidget; the panel's
    // own content is styled by setTemplate afterwards.
    static_cast<KMO_DockWidget*>(p.gui.statsWindow)->applyStyle(info, menu, p.fonts, grey);
    p.gui.statsWindow->setTemplate(info, p.fonts, p.style.statsColors);
    p.gui.statsWindow->dockMayChanged();
  }
  if (p.gui.xmpWindow) {
    static_cast<KMO_DockWidget*>(p.gui.xmpWindow)->applyStyle(info, menu, p.fonts, grey);
    p.gui.xmpWindow->setTemplate(info, p.fonts, grey);
    p.gui.xmpWindow->updateLabels();
    p.gui.xmpWindow->dockMayChanged();
  }
  if (p.gui.exifWindow) p.gui.exifWindow->applyStyle(info, menu, p.fonts, grey);

  KMO_ThumbModel* model = p.context.listModel();
  // Taken before anything below changes fonts or thumbnail sizes, since those can shift the strip;
  // the matching restore comes after the model has announced its changes.
  if (p.late.filmstripParts()) p.late.filmstripParts()->memory().rememberCurrentFilmstripPosition();
  applyFilmstripStyle(p.gui.filmstripWindow, t, menu, p.fonts,
                      prefClamped(p.prefs, pref_key::BackgroundTone));
  if (p.late.thumbnailData()) {
    if (p.late.thumbnailData()->filmstripView) p.late.thumbnailData()->filmstripView->checkIndicatorSize = indicator;
    p.late.thumbnailData()->filmstripParams.applyStyle(t, menu, p.fonts, p.prefs.filmstripFont(), false);
  }
  if (p.gui.sortFilterWindow) {
    p.gui.sortFilterWindow->applyStyle(info, menu, p.fonts, grey);
    // The folder statistics live in the thumbnail data but take their font size and calendar icon
    // from this panel's style, so both objects must exist.
    if (p.late.thumbnailData())
      setFolderStatsStyle(
          &p.late.thumbnailData()->folderStats, p.fonts.panelFontSize,
          QStringLiteral(":/svg/calendar-edit%1.svg").arg(info.value(QStringLiteral("FilterIconSuffix"))));
    p.gui.sortFilterWindow->restoreExpanded();
  }
  if (p.late.thumbnailData()) {
    if (p.late.thumbnailData()->gridView) {
      p.late.thumbnailData()->gridView->setStyleSheet(t.value(QStringLiteral("filmgridStyle")));
      p.late.thumbnailData()->gridView->checkIndicatorSize = indicator;
    }
    // Once thumbnail data exist this replaces the sheet that applyInterface gave the header just
    // before; the later call decides what is seen.
    if (p.gui.gridHeader)
      p.gui.gridHeader->setStyleSheet(t.value(QStringLiteral("gridTitileWidgetStyle")));
    for (QLabel* label : {p.gui.gridHeaderLabel1, p.gui.gridHeaderLabel2})
      if (label) label->setStyleSheet(t.value(QStringLiteral("gridFolderStyle")));
    // The same call as for the filmstrip's parameters, but with the grid's own font and true as
    // the last argument.
    p.late.thumbnailData()->gridParams.applyStyle(t, menu, p.fonts, p.prefs.gridviewFont(), true);
  }
  // Sent after both parameter sets are restyled and before the rows are announced as changed. With
  // direct connections the receivers finish first, so the views redraw at the new sizes.
  emit wantThumbnailSizesFollowed();
  if (model) model->signalAllChanged();
  // An empty list has no position to return to, so the restore is left out for it.
  if (model && model->rowCount() > 0 && p.late.filmstripParts())
    p.late.filmstripParts()->memory().restoreCurrentFilmstripPosition(true);
  if (p.gui.foldersWindow) p.gui.foldersWindow->applyStyle(info, menu, p.fonts, grey);
}

void KMO_PrefsController::changeInterface(const QList<int>& values) {
  // The callback must rebuild the tables before applying them; in the other order the screen would
  // show the style of the previous choice.
  previewInterface(p.prefs, values, [this] {
    runStyleFactory();
    applyInterface(false);
  });
}
