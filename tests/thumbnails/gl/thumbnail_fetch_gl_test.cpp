// "Fetch thumbnails for current folder" in a real shown window: the
// progress dialog stays while thumbnails are still to come and goes once
// the queues are empty; every file of the folder gets its thumbnail.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnail_fetch_command.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_thumbnail_fetch_gl_test {

namespace {

using kmo::test::waitFor;

// Metadata bits of a thumbnail outcome, good or bad.
constexpr unsigned kOutcome = 0x3c80;

// Rows the fetch still counts as waiting for their thumbnail.
int withoutThumbnail(const KMO_ThumbModel& model) {
  int missing = 0;
  for (const fileInfoData& row : model.displayedList)
    if (row.metadata.isNull() || (row.metadata->flags & kOutcome) == 0) ++missing;
  return missing;
}

QProgressDialog* fetchDialog(QWidget& window) {
  for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>())
    if (dialog->labelText() == QLatin1String("Fetching thumbnails")) return dialog;
  return nullptr;
}

// Pauses the fetcher and forgets what the window fetched on its own:
// neither the rows nor the cache hold anything of the folder's files.
void forgetFetchedThumbnails(KMO_ThumbModel& model, KMO_MetadataDecoder& decoder) {
  decoder.fetchPaused = 1;
  for (fileInfoData& row : model.displayedList) row.metadata.reset();
  for (fileInfoData& row : model.fullList) row.metadata.reset();
  for (const QString& key : decoder.metadataCache().cacheKeys()) decoder.metadataCache().removeEntry(key);
}

// A shown window over a folder of twelve files whose own thumbnail work
// has ended.
class ThumbnailFetchGL : public testing::Test {
 protected:
  static constexpr int kFiles = 12;
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), kFiles));
    ASSERT_EQ(model.rowCount(), kFiles);
    waitFor([&] { return decoder.pendingThumbnailJobs() == 0; }, 30000);
  }

  QTemporaryDir folder;
  KMO_MainWindow window;
  KMO_ThumbModel& model = *window.thumbnailData()->model;
  KMO_MetadataDecoder& decoder = *window.thumbnailData()->decoder;
};

TEST_F(ThumbnailFetchGL, TheDialogStaysWhileThumbnailsAreToComeAndEveryFileGetsOne) {
  forgetFetchedThumbnails(model, decoder);
  ASSERT_EQ(withoutThumbnail(model), kFiles);

  // The fetcher stays paused for the first progress steps: the dialog must
  // still be there, at nothing fetched yet, when the fetcher resumes.
  bool seen = false, visible = false, resumed = false, helpButton = true;
  int maximum = -1, value = -1, minimum = -1, width = -1, fortyW = 0;
  QTimer::singleShot(2500, &window, [&] {
    QProgressDialog* dialog = fetchDialog(window);
    seen = dialog != nullptr;
    if (dialog) {
      visible = dialog->isVisible();
      maximum = dialog->maximum();
      minimum = dialog->minimum();
      value = dialog->value();
      width = dialog->minimumWidth();
      fortyW = 40 * QFontMetrics(dialog->font()).horizontalAdvance(QLatin1Char('w'));
      helpButton = dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
    }
    window.thumbnailData()->startThumbQueue();
    resumed = true;
  });
  // Never a hang: the dialog is cancelled after a long time.
  QTimer::singleShot(90000, &window, [&] {
    if (QProgressDialog* dialog = fetchDialog(window)) dialog->cancel();
  });
  window.thumbnailsController()->fetch().fetchAllThumbnails();
  EXPECT_TRUE(resumed) << "the fetch ended while thumbnails were still to come";
  EXPECT_TRUE(seen);
  EXPECT_TRUE(visible);
  EXPECT_EQ(maximum, kFiles);
  EXPECT_EQ(minimum, 1);
  EXPECT_LT(value, kFiles) << "the fetcher was paused";
  // The dialog is wide enough for forty letters and has no help button.
  EXPECT_EQ(width, fortyW);
  EXPECT_FALSE(helpButton);
  EXPECT_EQ(fetchDialog(window), nullptr);
  // The dialog goes once nothing waits in the queues; the thumbnails the
  // workers decode then still come, every file's.
  const auto fetched = [&] {
    int n = 0;
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("*.dng")})) {
      const SharedMetadataCacheItem item =
          decoder.metadataCache().getNoLock(QDir(folder.path()).filePath(name), 0);
      if (item && (item->flags & kOutcome)) ++n;
    }
    return n;
  };
  EXPECT_TRUE(waitFor([&] { return fetched() == kFiles; }, 60000)) << fetched() << " thumbnails came";
  window.close();
}

// Without the thumbnail database the fetch asks only for what the memory
// cache holds: (size * 70 % of a MiB / 10) / (4 bytes * both thumbnails'
// pixels) + 2 files, starting two fifths of that before the active file
// and cut at the end of the list; with the database, every listed file.
TEST_F(ThumbnailFetchGL, WithoutTheDatabaseTheFetchAsksForWhatTheCacheHoldsAroundTheActiveFile) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  const struct {
    int database, cacheSize, active;
    int asked;
    int thumbSide = 1000;
  } cases[] = {
      // 27 * 7340032 / 10 / 4000000 = 4 files, + 2: six, from two before the active one.
      {0, 27, 6, 6},
      {0, 27, 11, 3},
      {0, 27, 0, 6},
      {0, 0, 6, 2},
      {1, 0, 6, kFiles},
      // Thumbnails of no size take at least a byte each: the whole list fits.
      {0, 27, 6, kFiles, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "database " << c.database << " cache " << c.cacheSize << " active "
                                    << c.active);
    forgetFetchedThumbnails(model, decoder);
    decoder.cancelThumbnailJobs();
    prefs.ints[pref_key::p_ThumbnailDatabaseUse] = c.database;
    prefs.ints[pref_key::ThumbnailCacheSize2] = c.cacheSize;
    decoder.thumbSize = QSize(c.thumbSide, c.thumbSide);
    decoder.secondSize = QSize(0, 0);
    window.thumbnailData()->setFileActivationState(kmo::test::barsFile(folder.path(), c.active + 1), 2, false);
    int maximum = -1;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      if (QProgressDialog* dialog = fetchDialog(window)) {
        maximum = dialog->maximum();
        dialog->cancel();
      }
    });
    poll.start();
    window.thumbnailsController()->fetch().fetchAllThumbnails();
    poll.stop();
    EXPECT_EQ(maximum, c.asked);
  }
  decoder.cancelThumbnailJobs();
  window.close();
}

}  // namespace
}  // namespace gl_thumbnail_fetch_gl_test
