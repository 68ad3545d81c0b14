#include "thumbnails/base/thumbnail_size_pair.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(ThumbnailSizePair, RequestedBoxFollowsWidthShapeAndShownPictures) {
  EXPECT_EQ(kmo_requestedThumbBox(300, false, true), QSize(300, 200));
  EXPECT_EQ(kmo_requestedThumbBox(125, false, true), QSize(125, 83));
  EXPECT_EQ(kmo_requestedThumbBox(150, true, true), QSize(150, 150));
  EXPECT_EQ(kmo_requestedThumbBox(300, true, false), QSize(30, 20));
}

TEST(ThumbnailSizePair, NarrowerViewPaintsTheSecondThumbnail) {
  struct Case {
    QSize grid, strip;
    QSize larger, smaller;
    bool gridSmaller, stripSmaller;
  };
  const Case cases[] = {
      // The usual layout: a wide grid over a narrow filmstrip.
      {{300, 200}, {150, 100}, {300, 200}, {150, 100}, false, true},
      // A filmstrip wider than the grid.
      {{100, 66}, {200, 133}, {200, 133}, {100, 66}, true, false},
      // Equal widths, both views showing names only included: the grid
      // paints the smaller one.
      {{150, 150}, {150, 100}, {150, 100}, {150, 150}, true, false},
      {{30, 20}, {30, 20}, {30, 20}, {30, 20}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid.width() << " strip " << c.strip.width());
    const kmo_thumb_size_pair_t pair = kmo_thumbSizePair(c.grid, c.strip);
    EXPECT_EQ(pair.larger, c.larger);
    EXPECT_EQ(pair.smaller, c.smaller);
    EXPECT_EQ(pair.gridUsesSmaller, c.gridSmaller);
    EXPECT_EQ(pair.filmstripUsesSmaller, c.stripSmaller);
  }
}

}  // namespace

namespace {

TEST(ThumbnailSizePair, OnlyAGrowingLargeThumbnailAsksAboutTheDatabase) {
  // From 100 to 200 on a running interface: asked.
  EXPECT_TRUE(kmo_thumbDbQuestionWanted({100, 66}, {200, 133}, true));
  // Taller at the same width counts too.
  EXPECT_TRUE(kmo_thumbDbQuestionWanted({150, 100}, {150, 150}, true));
  // The larger size was below 100 before: nothing asked.
  EXPECT_FALSE(kmo_thumbDbQuestionWanted({80, 53}, {200, 133}, true));
  // Smaller, unchanged, or before the interface is ready.
  EXPECT_FALSE(kmo_thumbDbQuestionWanted({200, 133}, {150, 100}, true));
  EXPECT_FALSE(kmo_thumbDbQuestionWanted({200, 133}, {200, 133}, true));
  EXPECT_FALSE(kmo_thumbDbQuestionWanted({100, 66}, {200, 133}, false));
}

}  // namespace
