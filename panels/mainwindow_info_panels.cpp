// The main window's information panels: the histogram and exposure
// statistics fed from the raw processor, the EXIF panel's rows of the shown
// file, dimming while the next file opens, and the folder-filter strip.
#include <QAction>
#include <algorithm>

#include "mainwindow/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "exif/exif_panel_rows.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_view.h"
#include "panels/kmo_stats_window.h"
#include "processing/raw_processor.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_display_controls_host.h"
#include "vocab/dual_file_info.h"
#include "views/display_controller.h"

namespace {

// Colour-filter codes above this are repeating patterns of a sensor mosaic.
constexpr quint32 kMosaicFilters = 1000;

// White level minus black level, -1 when the file names no white level.
int nominalRangeOf(const KMO_RawProcessor& p) {
  if (p.colorData.maximum == 0) return -1;
  // For a maximum of 16383 and a black level of 512 this gives 15871. The signed 64-bit
  // subtraction lets a black level above the maximum come out negative instead of wrapping round.
  return static_cast<int>(static_cast<qint64>(p.colorData.maximum) - static_cast<qint64>(p.colorData.black));
}

}  // namespace

void KMO_MainWindow::updateHistogram() {
  KMO_HistogramWindow* panel = gui.histogramWindow;
  KMO_RawProcessor* p = rawProcessor.get();
  if (!panel || !p) return;
  const bool any = p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData();
  if (!any) {
    // True only in grid mode with the action present and unchecked; a missing action counts as if
    // raw files were read.
    const bool gridWithoutRawRead = displayController_->displayHost()->gridMode() && keyact.action_map.value(QStringLiteral("GridRawRead")) &&
                                    !keyact.action_map.value(QStringLiteral("GridRawRead"))->isChecked();
    panel->disableHistogram(gridWithoutRawRead);
    return;
  }
  // The clamp keeps the index within the three image slots, and without an opening road the first
  // is used.
  const int shown = openingRoad ? std::clamp(openingRoad->state().currentImageIndex, 0, 2) : 0;
  // Prefers the shown image, then the first slot that holds data. The last fallback needs no test,
  // because the check above found data in at least one slot.
  const int index = p->images[shown].holdsData() ? shown : (p->images[0].holdsData() ? 0 : (p->images[1].holdsData() ? 1 : 2));
  // Copies at most 256 entries, so a shorter table is not read past its end.
  const QVector<int> levels(p->valueOfCode.constBegin(),
                            p->valueOfCode.constBegin() + std::min(256, int(p->valueOfCode.size())));
  QVector<int> codeLevels = levels;
  // Pads a short table with zeros, so the panel is given 256 levels: 100 entries get 156 zeros
  // after them.
  codeLevels.resize(256);
  const int mask = displayController_->displayHost()->channel(-1);
  // The first argument tells slot 0 from the other two.
  panel->updateHistogram(index != 0, p->images[index].histogram.bins.constData(), p->identity.colors,
                         p->identity.filters > kMosaicFilters, p->identity.color_desc, nominalRangeOf(*p),
                         static_cast<int>(p->procData.whiteLevel), mask, codeLevels,
                         displayController_->displayControls().effectiveExposure(), p->getUEShift3());
}

void KMO_MainWindow::updateStatsWindow() {
  KMO_StatsWindow* panel = gui.statsWindow;
  KMO_RawProcessor* p = rawProcessor.get();
  // Statistics come from slot 0 alone, with no fallback to another image. The table is handed over
  // as a bare pointer without a length, so it must cover the indexes 0 to 65535 beforehand. On an
  // early return the panel keeps what it showed.
  if (!panel || !p || !p->images[0].holdsData() || p->codeOfValue.size() < 65536) return;
  panel->updateStats(p->images[0].histogram.bins.constData(), nominalRangeOf(*p), p->procData.whiteLevel,
                     p->identity.filters > kMosaicFilters, p->identity.colors, p->identity.color_desc,
                     QVector<int>(p->oeLimits.constBegin(), p->oeLimits.constEnd()),
                     static_cast<int>(p->getUELevel3()), p->codeOfValue.constData(),
                     displayController_->displayControls().effectiveExposure());
}

void KMO_MainWindow::dimInformationPanels() {
  if (gui.histogramWindow) gui.histogramWindow->dimHistogram();
  if (KMO_StatsWindow* stats = gui.statsWindow) {
    // The view and its model are dimmed separately, so both calls are needed.
    stats->statsView->setSheetState(1);
    stats->statsModel.setDimmed(true);
  }
  if (gui.exifWindow) gui.exifWindow->dimExif();
}

void KMO_MainWindow::foldersFilteringChanged(bool on, const QString& path) {
  if (gui.foldersWindow && gui.foldersWindow->folderFilter) {
    KMO_FolderFilter* bar = gui.foldersWindow->folderFilter;
    bar->setVisible(on);
    // The folder is set even when the strip is being hidden.
    bar->setFilterFolder(path);
  }
  // The two actions follow the filter even when there is no folder panel; an id that is not in the
  // map is skipped.
  for (const char* name : {"FilterGoLevelUp", "FilterCancel"})
    if (QAction* a = keyact.action_map.value(QLatin1String(name))) a->setEnabled(on);
}
