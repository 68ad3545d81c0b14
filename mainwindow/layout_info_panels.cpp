// The information panels: the histogram and exposure statistics fed from
// the raw processor, dimming while the next file opens, and the folder
// panel's filter strip.
#include <QAction>
#include <algorithm>

#include "folders/kmo_folders.h"
#include "widgets/kmo_gui.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_view.h"
#include "panels/kmo_stats_window.h"
#include "processing/raw_processor.h"

namespace {

// Colour-filter codes above this are repeating patterns of a sensor mosaic.
constexpr quint32 kMosaicFilters = 1000;

// White level minus black level, -1 when the file names no white level.
int nominalRangeOf(const KMO_RawProcessor& p) {
  // A maximum of zero means the level is unknown; -1 lets the panels tell that from a real range.
  if (p.colorData.maximum == 0) return -1;
  // Both levels are widened to signed 64 bits before subtracting, so a black level above the
  // maximum gives a negative number and not an unsigned wrap. A maximum of 16383 and a black level
  // of 512 give 15871.
  return static_cast<int>(static_cast<qint64>(p.colorData.maximum) - static_cast<qint64>(p.colorData.black));
}

}  // namespace

// Feeds the panel from the image on screen, or from the first image holding data when that one is
// empty. Without a panel or a processor nothing changes; with a processor but no image data the
// histogram is disabled.
void KMO_LayoutController::updateHistogram() {
  KMO_HistogramWindow* panel = s_.gui->histogramWindow;
  KMO_RawProcessor* p = s_.rawProcessor ? s_.rawProcessor() : nullptr;
  if (!panel || !p) return;
  const bool any = p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData();
  if (!any) {
    QAction* gridRawRead = action("GridRawRead");
    // Tells the panel whether the data is absent because the grid runs with raw reading switched
    // off. A missing action counts as not switched off.
    const bool gridWithoutRawRead = s_.displayGridMode() && gridRawRead && !gridRawRead->isChecked();
    panel->disableHistogram(gridWithoutRawRead);
    return;
  }
  const int shown = s_.shownImageIndex();
  // Falls back in the order 0, 1, 2: if image 2 is shown but empty and only image 1 holds data, 1
  // is used. The last choice needs no test, since the check above has already found data in at
  // least one image.
  const int index = p->images[shown].holdsData() ? shown : (p->images[0].holdsData() ? 0 : (p->images[1].holdsData() ? 1 : 2));
  // Copies no more than the first 256 entries; the minimum keeps the end iterator inside a shorter
  // table.
  const QVector<int> levels(p->valueOfCode.constBegin(),
                            p->valueOfCode.constBegin() + std::min(256, int(p->valueOfCode.size())));
  QVector<int> codeLevels = levels;
  // The panel gets 256 entries whatever the table's length. Qt fills the added ones with zeros, so
  // a table of 200 gains 56 zeros and an empty one becomes all zeros.
  codeLevels.resize(256);
  panel->updateHistogram(index != 0, p->images[index].histogram.bins.constData(), p->identity.colors,
                         p->identity.filters > kMosaicFilters, p->identity.color_desc, nominalRangeOf(*p),
                         static_cast<int>(p->procData.whiteLevel), s_.channelMask(), codeLevels,
                         s_.effectiveExposure(), p->getUEShift3());
}

// Unlike the histogram, the statistics come from image 0 whichever image is shown, and are left as
// they were when it holds no data.
void KMO_LayoutController::updateStatsWindow() {
  KMO_StatsWindow* panel = s_.gui->statsWindow;
  KMO_RawProcessor* p = s_.rawProcessor ? s_.rawProcessor() : nullptr;
  // The code table is passed on as a bare pointer without a length, so its size is checked here:
  // 65536 entries cover every 16-bit value, 0 to 65535.
  if (!panel || !p || !p->images[0].holdsData() || p->codeOfValue.size() < 65536) return;
  panel->updateStats(p->images[0].histogram.bins.constData(), nominalRangeOf(*p), p->procData.whiteLevel,
                     p->identity.filters > kMosaicFilters, p->identity.colors, p->identity.color_desc,
                     QVector<int>(p->oeLimits.constBegin(), p->oeLimits.constEnd()),
                     static_cast<int>(p->getUELevel3()), p->codeOfValue.constData(), s_.effectiveExposure());
}

void KMO_LayoutController::dimInformationPanels() {
  if (s_.gui->histogramWindow) s_.gui->histogramWindow->dimHistogram();
  // The statistics are dimmed in two places, the view's sheet and the model's own flag, which have
  // to change together.
  if (KMO_StatsWindow* stats = s_.gui->statsWindow) {
    stats->statsView->setSheetState(1);
    stats->statsModel.setDimmed(true);
  }
  if (s_.gui->exifWindow) s_.gui->exifWindow->dimExif();
}

// The bar gets the path even when filtering is turned off, and the two commands follow the switch
// even if the folders panel has no filter bar.
void KMO_LayoutController::foldersFilteringChanged(bool on, const QString& path) {
  if (s_.gui->foldersWindow && s_.gui->foldersWindow->folderFilter) {
    KMO_FolderFilter* bar = s_.gui->foldersWindow->folderFilter;
    bar->setVisible(on);
    bar->setFilterFolder(path);
  }
  for (const char* name : {"FilterGoLevelUp", "FilterCancel"})
    if (QAction* a = action(name)) a->setEnabled(on);
}
