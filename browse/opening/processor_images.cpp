/*
 * Answers questions about the three images of one raw processor by reading its current state on
 * each call; nothing is cached here, so answers change as soon as the processor handles another
 * file. The image records come from a fixed set of three, while the metadata list may be shorter
 * and is checked for length before each read. Presence and metadata tests reject an index out of
 * range, whereas the value getters clamp it to the nearest image. Unpacking and the choice of the
 * starting image are left to the processor.
 */
#include "browse/opening/processor_images.h"

#include <algorithm>

#include "decode/corvid_data_wrapper.h"
#include "exif/exif_table.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"

namespace {

constexpr int kImageCount = 3;
// On the embedded preview: its stored orientation is used unchanged.
constexpr quint32 kPreviewStoredOrientation = 0x400;
// EXIF tag of the image orientation.
constexpr int kOrientationTag = 274;

// Maps an index to the nearest valid image: -1 becomes 0 and 5 becomes 2.
int clampIndex(int index) { return std::clamp(index, 0, kImageCount - 1); }

}  // namespace

bool KMO_ProcessorImages::imagePresent(int index) const {
  return index >= 0 && index < kImageCount && processor_.images[index].holdsData();
}

// Tells whether metadata was read for the image, which does not require its pixels: imagePresent()
// is a separate test.
bool KMO_ProcessorImages::orientationKnown(int index) const {
  return index >= 0 && index < kImageCount && (processor_.images[index].flags & SUBIMAGE_METADATA);
}

bool KMO_ProcessorImages::previewKeepsStoredOrientation() const {
  return processor_.images[1].flags & kPreviewStoredOrientation;
}

// Values below 1 become 1, the upright orientation. There is no upper limit here; orientScene()
// clamps to 8 itself.
int KMO_ProcessorImages::storedOrientation(int index) const {
  return std::max(1, processor_.images[clampIndex(index)].orientation);
}

// Gives 1 when the image has no metadata entry, no orientation tag or a value outside 1 to 8: a
// stored 6 is returned as 6, a stored 9 as 1.
int KMO_ProcessorImages::exifOrientation(int index) const {
  const int i = clampIndex(index);
  if (i >= processor_.imageMeta.size()) return 1;
  const int value = exif_item_int(processor_.imageMeta[i].exif.tags, kOrientationTag, 1);
  return value >= 1 && value <= 8 ? value : 1;
}

bool KMO_ProcessorImages::keptCompressed(int index) const {
  return processor_.images[clampIndex(index)].keptCompressed();
}

// The index goes to the processor unclamped, unlike in keptCompressed().
bool KMO_ProcessorImages::unpackOnDemandImage(int index) { return processor_.unpackOnDemandImage(index); }

int KMO_ProcessorImages::getStartingImageIndex(int requested, int viewChoice, bool preferExternal) const {
  return processor_.getStartingImageIndex(requested, viewChoice, preferExternal);
}

int KMO_ProcessorImages::flipCode(CorvidData_wrapper* wrapper) const {
  return wrapper ? wrapper->imgdata.sizes.flip : 0;
}

QSize KMO_ProcessorImages::displaySize(int index) const {
  const sliced_descr_t& d = processor_.images[clampIndex(index)].sliced.descr;
  return QSize(d.width, d.height);
}

float KMO_ProcessorImages::decodeScale(int index) const { return processor_.images[clampIndex(index)].scale; }

bool KMO_ProcessorImages::readerSetProfile(int index) const {
  return processor_.images[clampIndex(index)].flags & SUBIMAGE_JPEG_PROFILE;
}

QString KMO_ProcessorImages::profileName(int index) const {
  const int i = clampIndex(index);
  return i < processor_.imageMeta.size() ? processor_.imageMeta[i].text : QString();
}

QByteArray KMO_ProcessorImages::iccBytes(int index) const {
  const int i = clampIndex(index);
  return i < processor_.imageMeta.size() ? processor_.imageMeta[i].block : QByteArray();
}

// Clamped to the table entries 0 to 3, so 7 reads entry 3. This index numbers colour spaces, not
// images.
QString KMO_ProcessorImages::outputSpaceKey(int index) const {
  return outputColorSpaces[std::clamp(index, 0, 3)].key;
}

QString KMO_ProcessorImages::outputSpaceName(int index) const {
  return outputColorSpaces[std::clamp(index, 0, 3)].name;
}

QString KMO_ProcessorImages::rawOutputKey() const { return outputSpaceKey(processor_.outputColorSpace); }

int KMO_ProcessorImages::colorSpaceCode() const { return processor_.colorData.dng_levels.preview_color_space; }

bool KMO_ProcessorImages::holdsRawData() const { return processor_.images[0].holdsData(); }
