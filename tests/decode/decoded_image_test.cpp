/*
 * Checks the records that a decode fills: the pixel block with its geometry and capacity, the
 * colour and metadata records, and the cache slot that owns both a pixel block and a file buffer.
 * The tests set a geometry, let ensureCapacity take the block, then follow its address through
 * clear, release and moves to show who holds it. Helpers fill a slot or a colour record with
 * recognisable values, so that a field lost in a copy or move shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "decode/decoded_image.h"
#include "decode/jpeg_item.h"

#include <cstdlib>
#include <memory>

namespace {

// Sets only the three fields the needed size depends on. Nothing is allocated until ensureCapacity
// runs, so a test can set impossible sizes without harm.
void setGeometry(unaligned_data_t& b, qint32 width, qint32 height, qint32 pitch) {
  b.width = width;
  b.height = height;
  b.pitch = pitch;
}

TEST(UnalignedData, NeedIsPixelsPlusHeadroomAndTheBlockIsReusedUntilOutgrown) {
  decoded_image_t image;
  setGeometry(image.bitmap, 100, 100, 400);
  ASSERT_TRUE(image.bitmap.ensureCapacity());
  // The need is pitch times height plus a fixed headroom: 400 * 100 + 1047552 = 1087552.
  EXPECT_EQ(image.bitmap.capacity, 1087552u);
  EXPECT_EQ(image.bitmap.data, image.bitmap.memory);
  void* first = image.bitmap.memory;

  // clear resets the record but keeps the block, so that the next image can be decoded without a
  // new allocation.
  image.clear();
  EXPECT_EQ(image.bitmap.memory, first);
  // This need is 200 * 50 + 1047552 = 1057552, below the capacity already held. The same block
  // must serve, and capacity goes on telling the size of the block, not the size of the latest
  // need.
  setGeometry(image.bitmap, 50, 50, 200);
  ASSERT_TRUE(image.bitmap.ensureCapacity());
  EXPECT_EQ(image.bitmap.memory, first);
  EXPECT_EQ(image.bitmap.capacity, 1087552u);

  setGeometry(image.bitmap, 1000, 1000, 4000);
  ASSERT_TRUE(image.bitmap.ensureCapacity());
  EXPECT_EQ(image.bitmap.capacity, 4000u * 1000u + 1047552u);
  image.bitmap.data[image.bitmap.capacity - 1] = 1;  // the whole need is writable
}

TEST(UnalignedData, ANeedBeyondThirtyTwoBitsIsRefusedAndLeavesNoMemory) {
  unaligned_data_t b;
  setGeometry(b, 10, 10, 40);
  ASSERT_TRUE(b.ensureCapacity());
  // The pitch is 262140, and 262140 * 20000 = 5242800000 is more than 32 bits can hold. Cut to 32
  // bits it would look like a valid need of under 1 GB, and the decoder would write past such a
  // block.
  setGeometry(b, 65535, 20000, 65535 * 4);
  EXPECT_FALSE(b.ensureCapacity());
  // A refusal also gives up the block held from the 10 x 10 image, so pointer and capacity agree
  // that nothing is there.
  EXPECT_EQ(b.memory, nullptr);
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.capacity, 0u);
  // A negative height is refused before it can turn into a huge unsigned size.
  setGeometry(b, 10, -5, 40);
  EXPECT_FALSE(b.ensureCapacity());
}

TEST(DecodedImage, NewAndClearedRecordsAreEmptyWithUnitScaleAndInvalidSize) {
  decoded_image_t image;
  // The first pass looks at a newly built record, the second at one that was filled and then
  // cleared. Both must meet the same expectations.
  for (int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(image.bitmap.bytesPerPixel, 1);
    EXPECT_EQ(image.bitmap.scale, 1.0f);
    EXPECT_EQ(image.bitmap.width, 0);
    EXPECT_EQ(image.color.flags, 0u);
    // QSize(-1, -1) is what a default QSize holds; Qt calls it invalid, which keeps "size unknown"
    // apart from an empty 0 x 0 image.
    EXPECT_EQ(image.color.imageSize, QSize(-1, -1));
    EXPECT_TRUE(image.meta.xmp.isEmpty());
    EXPECT_EQ(image.decodeResult, 0);
    image.bitmap.bytesPerPixel = 4;
    image.bitmap.scale = 2;
    image.bitmap.sourceWidth = 9;
    image.color.flags = RGBCI_SIZE;
    image.color.imageSize = QSize(3, 4);
    image.color.iccProfile = "icc";
    image.meta.xmp = "<x/>";
    image.meta.exif.tags[1] = EXIF_Entry();
    image.decodeResult = 3;
    image.clear();
  }
  EXPECT_TRUE(image.meta.exif.tags.isEmpty());
  EXPECT_TRUE(image.color.iccProfile.isEmpty());
}

// Every field of a colour record with its own value: a copy or an
// assignment must carry each, and clearColor must empty each.
rgb_color_info_t filledColour() {
  rgb_color_info_t color;
  color.flags = RGBCI_ICC | RGBCI_SIZE;
  color.gamma = 0.45455f;
  color.whiteX = 0.3127f;
  color.whiteY = 0.329f;
  color.redX = 0.64f;
  color.redY = 0.33f;
  color.greenX = 0.3f;
  color.greenY = 0.6f;
  color.blueX = 0.15f;
  color.blueY = 0.06f;
  color.iccProfile = "profile";
  // The length is passed because the block has zero bytes inside; without it QByteArray would stop
  // after the first four characters.
  color.exifBlock = QByteArray("Exif\0\0II", 8);
  color.exif.tags[271] = EXIF_Entry();
  color.imageSize = QSize(30, 20);
  color.orientation = 6;
  return color;
}

// Compares the fields that a copy has to carry. The exif tags are left out on purpose, since
// copying drops them and clearColor keeps them; callers check those themselves.
void expectColourFields(const rgb_color_info_t& c, const rgb_color_info_t& want) {
  EXPECT_EQ(c.flags, want.flags);
  EXPECT_EQ(c.gamma, want.gamma);
  // Gathered in arrays so that one loop compares all eight; the index in the message follows this
  // order, so 2 means redX.
  const float got[] = {c.whiteX, c.whiteY, c.redX, c.redY, c.greenX, c.greenY, c.blueX, c.blueY};
  const float wanted[] = {want.whiteX, want.whiteY, want.redX,   want.redY,
                          want.greenX, want.greenY, want.blueX, want.blueY};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], wanted[i]) << "chromaticity " << i;
  EXPECT_EQ(c.iccProfile, want.iccProfile);
  EXPECT_EQ(c.exifBlock, want.exifBlock);
  EXPECT_EQ(c.imageSize, want.imageSize);
  EXPECT_EQ(c.orientation, want.orientation);
}

TEST(DecodedImage, CopiedColourRecordDropsItsExifButCopiedMetadataKeepsIt) {
  const rgb_color_info_t color = filledColour();
  const rgb_color_info_t colorCopy(color);
  expectColourFields(colorCopy, color);
  EXPECT_TRUE(colorCopy.exif.tags.isEmpty());
  rgb_color_info_t assigned;
  // The target starts with a tag of its own, so the assignment must empty the target's tags and
  // not merely leave the source's behind.
  assigned.exif.tags[1] = EXIF_Entry();
  assigned = color;
  expectColourFields(assigned, color);
  EXPECT_TRUE(assigned.exif.tags.isEmpty());
  rgb_color_info_t cleared = filledColour();
  cleared.clearColor();
  expectColourFields(cleared, rgb_color_info_t());
  EXPECT_TRUE(cleared.exif.tags.contains(271)) << "clearColor leaves the EXIF record alone";

  JPEG_Meta_data meta;
  meta.exif.tags[271] = EXIF_Entry();
  const JPEG_Meta_data metaCopy(meta);
  EXPECT_TRUE(metaCopy.exif.tags.contains(271));
}

TEST(DecodedImage, ColourTagRemovalDropsOnlyColourTagsAndEmptiesBlockAndText) {
  JPEG_Meta_data meta;
  // Eight keys go in and two must survive. The neighbours 0x10001 and 0x10002 have different
  // fates, so removal goes by exact key and not by range.
  for (qint32 key : {34675, 318, 319, 42240, 0x10001, 40961, 271, 0x10002}) meta.exif.tags[key] = EXIF_Entry();
  meta.block = "b";
  meta.text = "t";
  meta.xmp = "x";
  exif_remove_color_tags(meta);
  EXPECT_EQ(meta.exif.tags.keys().size(), 2);
  EXPECT_TRUE(meta.exif.tags.contains(271));
  EXPECT_TRUE(meta.exif.tags.contains(0x10002));
  // The raw block and the text are emptied together with the tags, while xmp stays as it was.
  EXPECT_TRUE(meta.block.isEmpty());
  EXPECT_TRUE(meta.text.isEmpty());
  EXPECT_EQ(meta.xmp, QByteArray("x"));
}

TEST(JpegItem, NewSlotsAndReportsStartEmpty) {
  const JpegItem item;
  EXPECT_EQ(item.stamp, 0u);
  EXPECT_TRUE(item.fileName.isEmpty());
  EXPECT_EQ(item.fileBytes + item.fileBufferSize, 0u);
  EXPECT_EQ(item.state, 0);
  EXPECT_EQ(item.fileBuffer, nullptr);
  EXPECT_EQ(item.progress, nullptr);
  EXPECT_FALSE(item.lentWhileDecoding);
  const jpeg_cache_memory_t held;
  EXPECT_EQ(held.usableSlots + held.holding, 0);
  EXPECT_EQ(held.pixelBytes + held.fileBytes + held.warmBytes, 0);
}

// A slot filled in every field, as a decode leaves it.
void fillSlot(JpegItem& item) {
  // The byte count (30) and the buffer size (32) differ, so a move that mixed them up would be
  // noticed. The file buffer comes from malloc and becomes the slot's: the tests do not free it
  // themselves.
  item.stamp = 77;
  item.fileName = "/p/A.jpg";
  item.fileBytes = 30;
  item.fileBuffer = static_cast<quint8*>(std::malloc(32));
  item.fileBufferSize = 32;
  item.state = 2;
  setGeometry(item.image.bitmap, 6, 5, 24);
  item.image.bitmap.bytesPerPixel = 4;
  item.image.bitmap.aux = 3;
  item.image.bitmap.sourceWidth = 12;
  item.image.bitmap.sourceHeight = 10;
  item.image.bitmap.scale = 2.0f;
  // Must follow the geometry, which gives 24 * 5 + 1047552 bytes. A failed ASSERT only leaves this
  // helper: the fields below keep their defaults and the calling test runs on.
  ASSERT_TRUE(item.image.bitmap.ensureCapacity());
  item.image.tiffOrientation = 6;
  item.image.decodeResult = 2;
  item.image.meta.xmp = "<x/>";
  item.progress = std::make_shared<KMO_DecodeProgress>();
  item.lentWhileDecoding = true;
}

TEST(JpegItem, ReleaseFreesPixelsAndFileButKeepsTheCapacityCount) {
  JpegItem item;
  fillSlot(item);
  // The argument becomes the slot's new state, checked below.
  item.release(-1);
  EXPECT_EQ(item.image.bitmap.memory, nullptr);
  EXPECT_EQ(item.image.bitmap.data, nullptr);
  // The capacity still reads 1047672 although the block is gone. Code that wants to know whether
  // pixels exist must therefore look at memory, not at capacity.
  EXPECT_EQ(item.image.bitmap.capacity, 120u + 1047552u);
  EXPECT_EQ(item.image.bitmap.bytesPerPixel, 1);
  EXPECT_EQ(item.fileBuffer, nullptr);
  EXPECT_EQ(item.fileBytes + item.fileBufferSize, 0u);
  EXPECT_EQ(item.state, -1);
  EXPECT_TRUE(item.fileName.isEmpty());
  EXPECT_EQ(item.stamp, 0u);
  EXPECT_EQ(item.progress, nullptr);
  EXPECT_FALSE(item.lentWhileDecoding);
  // The next decode takes a fresh block.
  ASSERT_TRUE(item.image.bitmap.ensureCapacity());
}

TEST(JpegItem, SlotsMoveWithTheirBlocksAndNeverShareOne) {
  std::vector<JpegItem> cache(1);
  setGeometry(cache[0].image.bitmap, 10, 10, 40);
  ASSERT_TRUE(cache[0].image.bitmap.ensureCapacity());
  cache[0].fileBuffer = static_cast<quint8*>(std::malloc(8));
  // Remembered as a plain address: if a later holder shows the same one, the block was handed over
  // and not copied.
  void* block = cache[0].image.bitmap.memory;
  // Growing the vector relocates its slot. The block keeps its address only if the slot is moved
  // there.
  cache.reserve(8);
  EXPECT_EQ(cache[0].image.bitmap.memory, block);
  JpegItem moved(std::move(cache[0]));
  EXPECT_EQ(moved.image.bitmap.memory, block);
  EXPECT_EQ(cache[0].image.bitmap.memory, nullptr);
  EXPECT_EQ(cache[0].fileBuffer, nullptr);
}

// Moving a slot, by construction or by assignment over one holding blocks
// of its own, carries every field over and leaves the source without the
// blocks, the lending and their counts.
TEST(JpegItem, AMovedSlotCarriesEveryFieldAndItsSourceKeepsNoBlock) {
  for (bool assign : {false, true}) {
    SCOPED_TRACE(assign ? "assigned" : "constructed");
    JpegItem from;
    fillSlot(from);
    // These addresses are taken before the move, since the source loses them.
    const void* block = from.image.bitmap.memory;
    const quint8* buffer = from.fileBuffer;
    const KMO_DecodeProgress* progress = from.progress.get();
    JpegItem target;
    if (assign) {
      // The target already owns blocks, which the assignment has to replace. Its stamp is changed
      // to 5 so that the 77 seen afterwards can only come from the source.
      fillSlot(target);
      target.stamp = 5;
    }
    // In the assigned case this builds an unused empty slot and leaves the source untouched until
    // the assignment two lines below.
    JpegItem built(assign ? JpegItem() : std::move(from));
    JpegItem& to = assign ? target : built;
    if (assign) to = std::move(from);
    EXPECT_EQ(to.stamp, 77u);
    EXPECT_EQ(to.fileName, "/p/A.jpg");
    EXPECT_EQ(to.fileBytes, 30u);
    EXPECT_EQ(to.fileBuffer, buffer);
    EXPECT_EQ(to.fileBufferSize, 32u);
    EXPECT_EQ(to.state, 2);
    EXPECT_EQ(to.image.bitmap.memory, block);
    EXPECT_EQ(to.image.bitmap.data, block);
    EXPECT_EQ(to.image.bitmap.capacity, 120u + 1047552u);
    EXPECT_EQ(to.image.bitmap.width, 6);
    EXPECT_EQ(to.image.bitmap.height, 5);
    EXPECT_EQ(to.image.bitmap.pitch, 24);
    EXPECT_EQ(to.image.bitmap.bytesPerPixel, 4);
    EXPECT_EQ(to.image.bitmap.aux, 3);
    EXPECT_EQ(to.image.bitmap.sourceWidth, 12);
    EXPECT_EQ(to.image.bitmap.sourceHeight, 10);
    EXPECT_EQ(to.image.bitmap.scale, 2.0f);
    EXPECT_EQ(to.image.tiffOrientation, 6);
    EXPECT_EQ(to.image.decodeResult, 2);
    EXPECT_EQ(to.image.meta.xmp, QByteArray("<x/>"));
    EXPECT_EQ(to.progress.get(), progress);
    EXPECT_TRUE(to.lentWhileDecoding);

    // Reading the source after the move is intended: its null pointers keep two slots from freeing
    // one block. Unlike release, a move also sets the source's capacity to 0.
    EXPECT_EQ(from.fileBuffer, nullptr);
    EXPECT_EQ(from.fileBufferSize, 0u);
    EXPECT_EQ(from.image.bitmap.memory, nullptr);
    EXPECT_EQ(from.image.bitmap.data, nullptr);
    EXPECT_EQ(from.image.bitmap.capacity, 0u);
    EXPECT_EQ(from.progress, nullptr);
    EXPECT_FALSE(from.lentWhileDecoding);
    // An assignment that freed the target's blocks first would destroy the very blocks it is about
    // to take over.
    to = std::move(to);
    EXPECT_EQ(to.fileBuffer, buffer) << "a slot moved onto itself keeps its blocks";
  }
}

}  // namespace
