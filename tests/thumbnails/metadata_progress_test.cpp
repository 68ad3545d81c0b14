// The progress row's feed from the periodic timeline, what the row shows
// for the queue counts, and the decodings a folder rename waits for.
#include "thumbnails/base/metadata_progress.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// One object stands in for both ports, so the same fake can be handed to the progress feed and to
// the thread count. Its defaults describe a window that is ready to be fed, and each test changes
// only the fields it is about.
class FakeWindow : public KMO_MetadataProgressPort, public KMO_ProcessingThreadsPort {
 public:
  bool startupComplete() const override { return started; }
  bool progressReady() const override { return ready; }
  int fileCount() const override { return files; }
  int metadataPending() const override { return metadata; }
  int thumbnailsPending() const override { return thumbnails; }
  int thumbnailsRequested() const override { return requested; }
  // Keeps the four arguments as one list per call, so a test can check both how often the panel
  // was fed and in which order the numbers came.
  void setProgressData(int f, int m, int r, int t) override { fed << QList<int>{f, m, r, t}; }

  bool simplifiedFolderModel() const override { return simplified; }
  int rawDecodingsInProgress() const override { return 2; }
  int directDecodingsInProgress() const override { return 3; }

  bool started = true, ready = true, simplified = false;
  int files = 200, metadata = 50, thumbnails = 0, requested = 40;
  QList<QList<int>> fed;
};

TEST(MetadataProgress, FeedsThePanelOnEveryFifthFrameOnceReady) {
  FakeWindow window;
  struct Case {
    const char* what;
    int frame;
    bool started, ready;
    int files;
    bool fed;
  };
  const Case cases[] = {
      {"fifth frame", 10, true, true, 200, true},   {"other frame", 11, true, true, 200, false},
      {"before start-up", 5, false, true, 200, false}, {"no panel or decoder", 5, true, false, 200, false},
      {"empty list", 5, true, true, 0, false},
  };
  // The window is shared by all cases, so the record is cleared each time; otherwise the feed from
  // frame 10 would be counted again in the later cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.fed.clear();
    window.started = c.started;
    window.ready = c.ready;
    window.files = c.files;
    EXPECT_EQ(displayMDFetcherProgress(c.frame, window), c.fed);
    EXPECT_EQ(window.fed.size(), c.fed ? 1 : 0);
  }
  // The last case left the file count at 0, which blocks the feed, so the ready state is restored
  // first. Frame 0 counts as a fifth frame too.
  window.files = 200;
  window.started = window.ready = true;
  window.fed.clear();
  displayMDFetcherProgress(0, window);
  EXPECT_EQ(window.fed.first(), (QList<int>{200, 50, 40, 0}));
}

TEST(MetadataProgress, RowShowsMetadataOrThumbnailProgress) {
  struct Case {
    const char* what;
    int files, metadata, requested, thumbnails;
    bool visible, cancel;
    int maximum, value;
    const char* format;
  };
  // The value is the work done: 200 - 50 = 150 and 40 - 10 = 30. Requested thumbnails take the row
  // over from waiting metadata, but with no metadata pending the row stays hidden even if
  // thumbnails wait. In the last case 10 - 25 would be negative, so the value stops at 0.
  const Case cases[] = {
      {"metadata waiting", 200, 50, 0, 0, true, true, 200, 150, " Fetching metadata %p%"},
      {"thumbnails waiting", 200, 50, 40, 10, true, false, 40, 30, " Fetching thumbnails %p%"},
      {"no metadata job", 200, 0, 40, 10, false, false, 0, 0, ""},
      {"older thumbnail jobs than asked", 200, 5, 10, 25, true, false, 10, 0, " Fetching thumbnails %p%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KMO_ProgressRow row = metadataProgressRow(c.files, c.metadata, c.requested, c.thumbnails);
    EXPECT_EQ(row.visible, c.visible);
    EXPECT_EQ(row.cancelVisible, c.cancel);
    EXPECT_EQ(row.maximum, c.maximum);
    EXPECT_EQ(row.value, c.value);
    EXPECT_EQ(row.format, QString::fromLatin1(c.format));
  }
}

TEST(MetadataProgress, ProcessingThreadsAddBothCachesUnlessTheFolderModelIsSimplified) {
  FakeWindow window;
  // The sum of the fake's 2 raw and 3 direct decodings.
  EXPECT_EQ(currentProcessingThreads(window), 5);
  window.simplified = true;
  EXPECT_EQ(currentProcessingThreads(window), 0);
}

}  // namespace
