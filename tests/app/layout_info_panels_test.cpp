// The information panels of a window: which of the processor's images the
// histogram shows, when the exposure statistics are counted, the dimming
// while the next file opens and the folder panel's filter strip.
#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "exif/widgets/kmo_exif_data_view.h"
#include "folders/folders_data.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_view.h"
#include "panels/kmo_stats_window.h"
#include "processing/raw_processor.h"
#include "services/layout_ports.h"

namespace app_layout_info_panels_test {

namespace {

void holdData(KMO_RawProcessor& p, unsigned mask) {
  for (int k = 0; k < 3; ++k) {
    if (mask & (1u << k))
      p.images[k].flags |= SUBIMAGE_DECODED;
    else
      p.images[k].flags &= ~SUBIMAGE_DECODED;
  }
}

// The shown image when it holds data, else the first of the three that
// does; an index out of range counts as the nearest image. The first image
// is raw data, the other two rendered ones.
TEST(InfoPanels, TheHistogramShowsTheShownImageOrTheFirstThatHoldsData) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_HistogramWindow* panel = window.gui().histogramWindow;
  KMO_RawProcessor* p = window.root().rawProcessor;
  ASSERT_TRUE(panel && p && window.openingRoad());
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(p->images[k].histogram.bins.size(), 256);
    p->images[k].histogram.bins[10].c[0] = 100 + k;
    p->images[k].histogram.bins[10].c[1] = 7;
  }
  const struct {
    int shown;
    unsigned holding;  // bit k: image k holds data
    int expected;
  } cases[] = {
      {0, 0b001, 0}, {1, 0b010, 1}, {2, 0b100, 2}, {0, 0b100, 2}, {0, 0b110, 1}, {2, 0b110, 2},
      {1, 0b101, 0}, {2, 0b011, 0}, {1, 0b100, 2}, {2, 0b010, 1}, {0, 0b111, 0}, {1, 0b111, 1},
      {5, 0b101, 2}, {3, 0b011, 0}, {-1, 0b110, 1}, {-4, 0b101, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown " << c.shown << " holding " << c.holding);
    holdData(*p, c.holding);
    window.openingRoad()->state().currentImageIndex = c.shown;
    panel->bins.clear();
    panel->rawMode = c.expected != 0;
    panel->disabled = true;
    window.layoutController()->updateHistogram();
    EXPECT_FALSE(panel->disabled);
    EXPECT_EQ(panel->rawMode, c.expected == 0);
    if (c.expected != 0) {
      ASSERT_EQ(panel->bins.size(), 256);
      EXPECT_EQ(panel->bins[10].c[0], quint32(100 + c.expected));
      EXPECT_EQ(panel->bins[10].c[1], 7u);
    } else {
      EXPECT_FALSE(panel->bins.isEmpty());
    }
  }

  // No image holds data: the empty picture, without the hint outside the
  // grid.
  holdData(*p, 0);
  panel->showHint = true;
  window.layoutController()->updateHistogram();
  EXPECT_TRUE(panel->disabled);
  EXPECT_FALSE(panel->showHint);
}

// The statistics count the raw image only, and only with a code for every
// 16-bit value.
TEST(InfoPanels, TheStatisticsAreCountedFromRawDataWithAFullCodeTable) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_StatsWindow* panel = window.gui().statsWindow;
  KMO_RawProcessor* p = window.root().rawProcessor;
  ASSERT_TRUE(panel && p);
  p->images[0].histogram.bins[40].c[0] = 500;
  const struct {
    unsigned holding;
    int codes;
    bool counted;
  } cases[] = {
      {0b001, 65536, true}, {0b001, 65535, false}, {0b001, 70000, true}, {0b110, 65536, false}, {0b111, 65536, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "holding " << c.holding << " codes " << c.codes);
    holdData(*p, c.holding);
    p->codeOfValue = QVector<qint32>(c.codes, 40);
    panel->channelCount = -7;
    panel->totalCounts.clear();
    window.layoutController()->updateStatsWindow();
    EXPECT_EQ(panel->channelCount != -7, c.counted);
    EXPECT_EQ(!panel->totalCounts.isEmpty(), c.counted);
  }
}

// While the next file opens, the histogram, the statistics and the EXIF
// table are drawn dimmed.
TEST(InfoPanels, TheNextFileDimsTheHistogramTheStatisticsAndTheExifTable) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_HistogramWindow* histogram = window.gui().histogramWindow;
  KMO_StatsWindow* stats = window.gui().statsWindow;
  KMO_ExifWindow* exif = window.gui().exifWindow;
  ASSERT_TRUE(histogram && stats && exif && exif->view);
  histogram->opacity = 1.0f;
  stats->statsView->setSheetState(0);
  stats->statsModel.setDimmed(false);
  exif->view->undim();
  window.layoutController()->dimInformationPanels();
  EXPECT_FLOAT_EQ(histogram->opacity, 0.5f);
  EXPECT_EQ(stats->statsView->sheetState, 1);
  EXPECT_TRUE(stats->statsModel.dimmed);
  EXPECT_EQ(exif->view->dimState, 1);
}

// A folder tree limited to one folder shows the strip naming it and enables
// the commands that move or lift the limit; lifted, both go.
TEST(InfoPanels, AFilteredFolderTreeShowsItsStripAndEnablesItsCommands) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.root().foldersData && window.gui().foldersWindow &&
              window.gui().foldersWindow->folderFilter);
  KMO_FolderFilter* strip = window.gui().foldersWindow->folderFilter;
  QAction* up = window.keyact().action_map.value(QStringLiteral("FilterGoLevelUp"));
  QAction* cancel = window.keyact().action_map.value(QStringLiteral("FilterCancel"));
  ASSERT_TRUE(up && cancel);
  // The folder model speaks once the start-up has run.
  window.root().foldersData->blockSignals(false);
  const struct {
    bool on;
    const char* folder;
  } steps[] = {{true, "/photos/shoot"}, {false, "/photos"}, {true, "/photos/other"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.folder);
    emit window.root().foldersData->foldersFilteringChanged(s.on, QString::fromLatin1(s.folder));
    EXPECT_EQ(strip->isVisibleTo(window.gui().foldersWindow), s.on);
    EXPECT_EQ(strip->messageLabel->text(), QDir::toNativeSeparators(QString::fromLatin1(s.folder)));
    EXPECT_EQ(up->isEnabled(), s.on);
    EXPECT_EQ(cancel->isEnabled(), s.on);
  }
}

}  // namespace

}  // namespace app_layout_info_panels_test
