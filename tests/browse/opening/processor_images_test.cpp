// A raw file's preview colour space reaches the display hand-off through
// the main processor's images: an untagged preview beside a DNG that names
// Adobe RGB or ProPhoto RGB for its previews is shown in that space, and
// in the space for untagged images when the file names none.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "browse/opening/base/kmo_display_handoff.h"
#include "browse/opening/processor_images.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"
#include "tests/support/opening/fake_display.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/kmo_prefs.h"
#include "exif/exif_table.h"
#include "processing/sub_image_data.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace opening_processor_images_test {

namespace {

TEST(ProcessorImages, TheRawFilesPreviewColourSpaceReachesTheHandOff) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    int tag, code;
    const char* key;
  } cases[] = {{-1, 0, "srgb"}, {3, 3, "adobergb"}, {4, 4, "prophotorgb65"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    kmo::test::ColourBarLayout layout;
    layout.previewColorSpace = c.tag;
    const QString path = dir.filePath(QStringLiteral("bars%1.dng").arg(c.tag));
    ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), layout));
    KMO_Prefs prefs;
    KMO_RawProcessor processor(&prefs);
    CorvidData_wrapper raw(0, nullptr, 0, nullptr, 2.2f, nullptr);
    raw.corvidProcessFile(path, 64);
    xmp_whitebalance_t wb;
    ASSERT_EQ(processor.processFile(&raw, nullptr, 0, wb, false), 0);
    KMO_ProcessorImages images(processor);
    EXPECT_EQ(images.colorSpaceCode(), c.code);

    // The hand-off asked for the profile of an image without one (the
    // external image here, which carries no profile of its own).
    KMO_OpeningState state;
    state.currentImageIndex = 2;
    kmo::test::FakeSettings settings;
    kmo::test::FakeDisplayWindow window;
    KMO_DisplayHandoff handoff(state, settings, images, window);
    EXPECT_EQ(handoff.getColorName(images), QLatin1String(c.key));
  }
}

// The output spaces by index, an index past either end taking the end's;
// the raw output's key is that of the processor's own output space.
TEST(ProcessorImages, OutputSpacesByIndexAreClampedToTheTable) {
  KMO_Prefs prefs;
  KMO_RawProcessor processor(&prefs);
  KMO_ProcessorImages images(processor);
  const struct {
    int index, row;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {9, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(images.outputSpaceKey(c.index), QString(outputColorSpaces[c.row].key));
    EXPECT_EQ(images.outputSpaceName(c.index), QString(outputColorSpaces[c.row].name));
  }
  for (int space = 0; space < 4; ++space) {
    processor.outputColorSpace = space;
    EXPECT_EQ(images.rawOutputKey(), QString(outputColorSpaces[space].key));
  }
}

// The orientations the processor's three images answer: known only for an
// image with metadata, its EXIF orientation (tag 274) when it is one of
// the eight, its stored one at least 1; indexes past either end take the
// end's image. A preview marked to keep its stored orientation says so.
TEST(ProcessorImages, OrientationsComeFromEachImagesMetadataOrItsStoredValue) {
  KMO_Prefs prefs;
  KMO_RawProcessor processor(&prefs);
  KMO_ProcessorImages images(processor);
  for (int i = -1; i <= 3; ++i) {
    EXPECT_FALSE(images.orientationKnown(i)) << i;
    EXPECT_EQ(images.exifOrientation(i), 1) << i;
    EXPECT_EQ(images.storedOrientation(i), 1) << i;
  }
  EXPECT_FALSE(images.previewKeepsStoredOrientation());

  processor.images[2].flags = SUBIMAGE_METADATA;
  processor.images[2].orientation = 8;
  processor.images[0].orientation = 3;
  EXPECT_TRUE(images.orientationKnown(2));
  EXPECT_FALSE(images.orientationKnown(3)) << "there is no fourth image";
  EXPECT_EQ(images.storedOrientation(2), 8);
  EXPECT_EQ(images.storedOrientation(5), 8) << "past the end: the last image";
  EXPECT_EQ(images.storedOrientation(-2), 3) << "before the start: the first image";
  const struct {
    int tag, value, answer;
  } tags[] = {{274, 6, 6}, {274, 8, 8}, {274, 1, 1}, {274, 9, 1}, {274, 0, 1}, {275, 6, 1}};
  for (const auto& t : tags) {
    SCOPED_TRACE(testing::Message() << "tag " << t.tag << " = " << t.value);
    processor.imageMeta[2].exif.tags = EXIF_Table();
    exif_item_set_int(processor.imageMeta[2].exif.tags, t.tag, t.value);
    EXPECT_EQ(images.exifOrientation(2), t.answer);
    EXPECT_EQ(images.exifOrientation(7), t.answer);
    EXPECT_EQ(images.exifOrientation(1), 1);
  }
  processor.images[1].flags = SUBIMAGE_PRESENT | SUBIMAGE_NO_XMP;
  EXPECT_TRUE(images.previewKeepsStoredOrientation());
  EXPECT_FALSE(images.orientationKnown(1));
}

}  // namespace
}  // namespace opening_processor_images_test
