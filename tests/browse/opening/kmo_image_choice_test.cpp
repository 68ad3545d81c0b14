// Which image of a file is shown when it opens, and in which orientation.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_image_choice.h"
#include "tests/support/opening/fake_image_choice.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_xmp_raw.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// Drives the image choice over fakes to pin down which of a file's three images is shown and how
// it is turned. Index 0 is the raw image, 1 the embedded preview and 2 the external image. Each
// test builds a fresh Road, sets the preference, the images present and the state left by an
// earlier open, then calls the choice and checks the state, the window's recorded calls or the
// written orientation. The opening state is both input and output: a shown index, a requested
// index and a reopen path go in, and updated values come out.
struct Road {
  KMO_OpeningState state;
  FakeSettings settings;
  FakeImageChoiceProcessor processor;
  FakeImageChoiceWindow window;
  FakeLog log;
  // Stays after the members it is built from: members are constructed in declaration order, so the
  // state and fakes already exist when they are passed in.
  KMO_ImageChoice choice{state, settings, processor, window, log};

  // The slots use the same numbering as the image indices in the state, so an expected index of 2
  // refers to the image switched on by external.
  void withImages(bool raw, bool preview, bool external) {
    processor.images[0].present = raw;
    processor.images[1].present = preview;
    processor.images[2].present = external;
  }
};

TEST(ImageChoice, DefaultFileViewAndTheSameFileDecideTheImageShown) {
  struct Case {
    const char* what;
    // A defaultView of 1, 2 or 3 names image 0, 1 or 2, and 0 keeps the image shown before. The
    // named image is only a starting point: view 2 ends at 2 when an external image is present,
    // and view 3 without one ends at 1, or at 0 when the preview is missing too.
    int defaultView, current;
    bool raw, preview, external;
    bool sameFile;
    unsigned flags;
    int requested;  // requestedImageIndex
    int expected;
  };
  const Case cases[] = {
      {"internal JPEG wanted, only the paired one", 2, 0, true, false, true, false, 0, -1, 2},
      {"internal JPEG wanted, external preferred", 2, 0, true, true, true, false, 0, -1, 2},
      {"external wanted, none: the preview", 3, 0, true, true, false, false, 0, -1, 1},
      {"external wanted, nothing but raw", 3, 0, true, false, false, false, 0, -1, 0},
      {"RAW wanted", 1, 2, true, true, true, false, 0, -1, 0},
      {"same as previous, external before", 0, 2, true, true, true, false, 0, -1, 2},
      {"same as previous, external before, none now", 0, 2, true, true, false, false, 0, -1, 1},
      {"reopened file keeps the preview", 1, 1, true, true, false, true, 0, -1, 1},
      {"reload keeps the preview", 1, 1, true, true, false, false, 0x1000000, -1, 1},
      {"copied from a secondary window", 1, 0, true, true, true, false, 0x2000000, 2, 2},
      {"copy flag without an index", 1, 1, true, true, true, false, 0x2000000, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::DefaultFileView] = c.defaultView;
    road.withImages(c.raw, c.preview, c.external);
    road.state.currentImageIndex = c.current;
    road.state.requestedImageIndex = c.requested;
    // Differs from the opened path only in letter case, so the row with view 1 that ends at 1
    // rather than 0 also shows that the paths are matched without regard to case.
    if (c.sameFile) road.state.reopenPath = "/P/A.DNG";
    const int old = road.choice.chooseAndShow("/p/a.dng", c.flags, false);
    // The returned value is the index shown before the call, not the new one.
    EXPECT_EQ(old, c.current);
    EXPECT_EQ(road.state.currentImageIndex, c.expected);
    EXPECT_EQ(road.state.lastChosenImageIndex, c.expected);
    // The requested index and the reopen path serve one open only. Left in place, they would steer
    // the next file's choice as well.
    EXPECT_EQ(road.state.requestedImageIndex, -1);
    EXPECT_TRUE(road.state.reopenPath.isEmpty());
    EXPECT_TRUE(road.state.openingInProgress);
    EXPECT_TRUE(road.window.calls.contains("displayImage 1"));
    // The shown image's settings can be copied once it is displayed.
    EXPECT_GT(road.window.calls.indexOf("enableCopySettingsButtons"), road.window.calls.indexOf("displayImage 1"));
  }
}

// A first open (no image shown yet) of the same file takes the raw data
// while "DefaultFileView" names an image, the last choice when it keeps
// the previous one.
TEST(ImageChoice, FirstOpenOfTheSameFileTakesTheRawDataOrTheLastChoice) {
  struct Case {
    const char* what;
    // A lastChosen of -1 means nothing was chosen yet. With view 0 that falls back to the raw
    // image at 0, and 0 is also what gets stored.
    int defaultView, lastChosen;
    bool sameFile, external;
    int expected;
  };
  const Case cases[] = {
      {"reopened, a view named", 3, 2, true, true, 0},
      {"reopened, same as previous", 0, 2, true, true, 2},
      {"same as previous, the preview", 0, 1, false, false, 1},
      {"same as previous, never chosen", 0, -1, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::DefaultFileView] = c.defaultView;
    road.withImages(true, true, c.external);
    // With no image shown there is nothing to keep, so a reopened file with view 3 goes to 0 even
    // though an external image is present.
    road.state.currentImageIndex = -1;
    road.state.lastChosenImageIndex = c.lastChosen;
    if (c.sameFile) road.state.reopenPath = "/P/A.DNG";
    EXPECT_EQ(road.choice.chooseAndShow("/p/a.dng", 0, false), -1);
    EXPECT_EQ(road.state.currentImageIndex, c.expected);
    EXPECT_EQ(road.state.lastChosenImageIndex, c.expected);
  }
}

TEST(ImageChoice, RequestedIndexBeforeProcessing) {
  Road road;
  road.state.currentImageIndex = 2;
  road.settings.values[pref_key::DefaultFileView] = 2;
  // Before processing, view 2 maps plainly to index 1. The final choice may still differ, since it
  // depends on which images turn out to be present.
  EXPECT_EQ(road.choice.requestedIndex("/p/a.dng"), 1);
  road.state.reopenPath = "/p/A.dng";
  EXPECT_EQ(road.choice.requestedIndex("/p/a.dng"), 2);
  // Cleared so that the next answer, again 2, comes from view 0 keeping the shown image and not
  // from the matching reopen path.
  road.state.reopenPath.clear();
  road.settings.values[pref_key::DefaultFileView] = 0;
  EXPECT_EQ(road.choice.requestedIndex("/p/a.dng"), 2);
}

TEST(ImageChoice, APreviewThatCannotBeUnpackedIsReplaced) {
  Road road;
  road.settings.values[pref_key::DefaultFileView] = 2;
  road.withImages(true, true, false);
  road.processor.images[1].compressed = true;
  road.processor.images[1].unpacks = false;
  road.choice.chooseAndShow("/p/a.dng", 0, false);
  EXPECT_EQ(road.processor.unpacked, QStringList{"1"});
  EXPECT_EQ(road.state.currentImageIndex, 0);  // getStartingImageIndex(1, 2, ...) without the preview
  // The last choice stays at the preview that was wanted, while the shown index moves to the
  // replacement. A later first open that keeps the previous view therefore starts from 1, not from
  // 0.
  EXPECT_EQ(road.state.lastChosenImageIndex, 1);
  EXPECT_TRUE(road.log.contains("OpenAndDisplay: unpack on demand for image failed idx= 1"));
  EXPECT_TRUE(road.log.contains("OpenAndDisplay: new image index selected 0"));
}

// An image asked for by its index that cannot be unpacked gives way to the
// image nearest to it, not to the default view's.
TEST(ImageChoice, ARequestedImageThatCannotBeUnpackedGivesWayToItsNeighbour) {
  Road road;
  road.withImages(true, true, true);
  road.processor.images[2].compressed = true;
  road.processor.images[2].unpacks = false;
  road.state.requestedImageIndex = 2;
  road.choice.chooseAndShow("/p/a.dng", open_flags::RequestedIndexRequest, false);
  // One unpack attempt is expected, for the requested image; the neighbour at 1 is shown without
  // another.
  EXPECT_EQ(road.processor.unpacked, QStringList{"2"});
  EXPECT_EQ(road.state.currentImageIndex, 1);
}

TEST(ImageChoice, GridWithoutRawHandlingShowsNothing) {
  Road road;
  road.withImages(true, false, false);
  // The last argument stands for the grid with raw handling off. With raw as the only image
  // present nothing is left to show, so the controls that depend on a shown image must not be
  // updated either.
  road.choice.chooseAndShow("/p/a.dng", 0, true);
  EXPECT_TRUE(road.window.noImage);
  EXPECT_FALSE(road.window.calls.contains("displayImage 1"));
  EXPECT_FALSE(road.window.calls.contains("updateWBControls"));
  EXPECT_FALSE(road.window.calls.contains("enableCopySettingsButtons"));
}

TEST(ImageChoice, OrientationFromFlipCodeAnglePreviewOrExternalImage) {
  struct Case {
    const char* what;
    bool wrapper, rawKnown;
    // Accepts either a flip code or an angle: 5 and 270 both give orientation 8, and a value that
    // fits neither, such as 45, gives 1.
    int flip;
    bool keepsStored, previewKnown, externalKnown;
    int expected;
  };
  const Case cases[] = {
      {"flip 6", true, true, 6, false, false, false, 6},
      {"flip 5", true, true, 5, false, false, false, 8},
      {"angle 270", true, true, 270, false, false, false, 8},
      {"angle 45 is a flip code out of range", true, true, 45, false, false, false, 1},
      {"raw orientation unknown: stored preview orientation", true, false, 6, true, true, false, 3},
      {"preview EXIF", true, false, 6, false, true, false, 5},
      {"external EXIF", false, true, 6, false, false, true, 7},
      {"nothing known", false, false, 6, false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.processor.flip = c.flip;
    road.processor.images[0].orientationKnown = c.rawKnown;
    road.processor.previewKeepsOrientation = c.keepsStored;
    // The stored preview, preview EXIF and external EXIF values are 3, 5 and 7, so the result
    // tells which source was used. The stored value wins over the preview's EXIF when both are
    // available.
    road.processor.images[1].storedOrientation = 3;
    road.processor.images[1].orientationKnown = c.previewKnown;
    road.processor.images[1].exifOrientation = 5;
    road.processor.images[2].orientationKnown = c.externalKnown;
    road.processor.images[2].exifOrientation = 7;
    KMO_OpenParams params;
    // A null wrapper rules out the flip code even when the raw orientation is marked as known: the
    // external row has flip 6 and still yields 7.
    road.choice.setOrientation(c.wrapper ? fakeWrapper() : nullptr, params);
    EXPECT_EQ(road.window.orientation, c.expected);
    EXPECT_EQ(params.xmp.orientation, c.expected);  // no XMP: the scene's is written back
  }
}

TEST(ImageChoice, XmpOrientationRotatesTheViewUnlessThePreviewKeepsItsOwn) {
  for (bool keeps : {false, true}) {
    SCOPED_TRACE(keeps);
    Road road;
    road.processor.images[0].orientationKnown = true;
    road.processor.flip = 6;
    road.processor.previewKeepsOrientation = keeps;
    KMO_OpenParams params;
    params.xmpOk = true;
    params.xmp.orientation = 8;
    road.choice.setOrientation(fakeWrapper(), params);
    // The file's own flip gives 6 and the XMP asks for 8. The view is rotated to 8 unless the
    // preview keeps its orientation; then no rotation is requested and the XMP value is
    // overwritten with the scene's.
    EXPECT_EQ(road.window.rotatedTo, keeps ? 0 : 8);
    EXPECT_EQ(params.xmp.orientation, keeps ? road.window.orientation : 8);
  }
}

}  // namespace
