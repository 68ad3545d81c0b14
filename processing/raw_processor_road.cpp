// The road of a decoded raw file through the processor: camera crop, copies
// of the file's records, black levels, slice layout and conversion, data
// range, automatic white balance, release of the cache slot and the first
// rendering.
#include <QDebug>
#include <cmath>
#include <cstring>

#include "processing/constant_oe.h"
#include "processing/kmo_data_generator.h"
#include "processing/named_mutex_locker.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "processing/road_clock.h"
#include "vocab/cpu_features.h"
#include "vocab/pref_keys.h"

namespace {

constexpr unsigned kWarnMakerCropSuggested = 1u << 25;
constexpr unsigned kDecoderFixedMaximum = 0x100;

bool hasAnyBuffer(const corvid_raw_buffers_t& b) {
  return b.raw_image || b.color4_image || b.color3_image || b.float_image || b.float3_image || b.float4_image;
}

// Mosaic codes whose fourth colour is a colour of its own.
bool fourColourMosaic(quint32 filters) {
  return filters == 0x1E1E1E1E || filters == 0x4B4B4B4B || filters == 0xB4B4B4B4 || filters == 0xE1E1E1E1;
}

// Mode 1 and modes from 2 up ask for a crop with different arguments. Otherwise the decoder's
// warning bit decides whether to crop at all.
void applyCameraCrop(CorvidData_wrapper* raw, int mode) {
  if (mode == 1)
    raw->adjust_to_raw_inset_crop(1, 0.55f);
  else if (mode >= 2)
    raw->adjust_to_raw_inset_crop(3, 0.55f);
  else if (raw->imgdata.process_warnings & kWarnMakerCropSuggested)
    raw->adjust_to_raw_inset_crop(1, 0.55f);
}

// A DNG version goes before the maker, so a DNG of a digital back counts as DNG. Only the start of
// the maker's name is compared, without regard to case.
int cameraKindOf(const corvid_identity_t& id) {
  if (id.dng_version) return KMO_RawProcessor::CAMERA_DNG;
  if (qstrnicmp(id.make, "Leaf", 4) == 0 || qstrnicmp(id.make, "Phase", 5) == 0)
    return KMO_RawProcessor::CAMERA_DIGITAL_BACK;
  return KMO_RawProcessor::CAMERA_OTHER;
}

// Gives all listed planes one generation number, which marks them as filled together.
void stamp(SubImage_sliced& sliced, std::initializer_list<int> planes) {
  const quint32 g = KMO_DataGenerator::dataGeneration();
  for (int p : planes) sliced.planes[p].generation = g;
}

}  // namespace

// The mosaic code alone is not enough, since identity may be filled without any raw image being
// held.
bool KMO_RawProcessor::isXTrans() const { return images[0].holdsData() && identity.filters == 9; }

// Answers 0 on success, 1 for an unsupported file or one without samples, 2 when memory or the
// rendering fails, and 3 for an empty image size. The early exits for unusable data or lack of
// memory call unlockProcessing, so that the cache slot is not left locked.
int KMO_RawProcessor::processRAWFile(const QString& fileName, CorvidData_wrapper* raw,
                                     const xmp_whitebalance_t& wb, bool noRender) {
  skipCameraProfile = false;
  roadTimes = road_times_t();
  if (raw->checkImageSupported(QStringLiteral("from ProcessRAWfile")) != 0) {
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: unsupported file"));
    return 1;
  }
  if (!hasAnyBuffer(raw->imgdata.raw)) {
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: no raw data"));
    return 1;
  }
  qDebug() << "KMO_RawProcessor::processFile: starting";
  named_mutex_locker lock(processingMutex, "processFile");

  // Must come before sizes is copied: a crop made later would not reach the copy.
  applyCameraCrop(raw, kmo_prefInt(prefs, pref_key::UseCameraCrop));

  const corvid_raw_buffers_t& buffers = raw->imgdata.raw;
  // Copies that outlast the cache slot. The colour description of identity is changed below
  // without touching the decoder's record.
  colorData = buffers.color;
  sizes = buffers.sizes;
  identity = buffers.identity;
  isoSpeed = static_cast<qint32>(raw->imgdata.exposure.iso_speed);
  fujiWidth = buffers.output_internals.fuji_width;
  cameraKind = cameraKindOf(raw->imgdata.identity);
  setColorProfile(fileName);

  // Removes the tags and pseudo tags of earlier steps; processFile fills in the pseudo tags again
  // after a successful return.
  imageMeta[0].exif.clear();
  imageMeta[0].exif.tags = raw->exifTags;

  const corvid_identity_t& live = raw->imgdata.identity;
  const QString key = colorspaceOverrideKey(QString::number(live.maker_index),
                                            QString::fromLatin1(live.normalized_model));
  // An entry for this camera wins; -1 makes setRenderMatrix and applyCameraICCProfile use the
  // general output space.
  procData.outputSpace = (!key.isEmpty() && colorspaceOverride.contains(key)) ? colorspaceOverride[key] : -1;
  // A copy: the decoder's buffer is reused once the cache slot is released.
  if (live.xmp_length && live.xmp_data)
    xmpPacket = QByteArray(live.xmp_data, static_cast<int>(live.xmp_length));

  adjustBL(raw);
  // Given back before either road below allocates planes of its own.
  images[0].sliced.release(sliceMemory);

  const bool anyMono = buffers.raw_image || buffers.float_image;
  // One colour with a plain sample buffer takes the monochrome road, which skips white balance and
  // interpolation altogether.
  if (identity.colors == 1 && anyMono) {
    identity.color_desc[0] = 'W';
    return processBWImage(raw, noRender);
  }

  // Looked up while the raw data is still locked; calcOELevels uses it after the unlock.
  const oedata_item_t* constantOE = getContstantOE(raw);
  readWbcalcData(raw);

  QSize shown, data;
  getImageSize(raw, shown, data, kmo_prefInt(prefs, pref_key::HighSpeedXTrans) > 0);
  if (data.width() < 1 || data.height() < 1) {
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: unsupported file"));
    return 3;
  }

  const road_clock_t slicing;
  const float dataMax = allocateSlicedData(raw);
  // allocateSlicedData answers -1 on failure and at least 1 on success, so this threshold
  // separates the two. A NaN would fail the comparison and needs its own test.
  if (std::isnan(dataMax) || dataMax <= -0.9f) {
    qDebug() << "Slices not allocated in" << slicing.ms();
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: unable to allocate data"));
    return 2;
  }
  roadTimes.sliced = slicing.ms();
  qDebug() << "Slices allocated/converted to float in" << roadTimes.sliced;

  if ((procData.flags & PROC_FLAG_HALF_FLOAT) && (procData.flags & PROC_FLAG_HALF_ON_CPU) && kmo_isFC16()) {
    const road_clock_t half;
    allocateAndCopyHalfFloatData(images[0].sliced, dataMax);
    roadTimes.halfFloat = half.ms();
    qDebug() << "Half float data allocated/copied in" << roadTimes.halfFloat;
  }

  corvid_decoder_info_t info;
  // Cleared first, so that the flags read as 0 if the call fills in nothing.
  std::memset(&info, 0, sizeof info);
  raw->get_decoder_info(&info);
  const bool fixedMax = info.decoder_flags & kDecoderFixedMaximum;
  const quint32 black = calcDataMaxAndBlack(dataMax, fixedMax);

  const road_clock_t autoWB;
  // Has to run before the monochrome check below, which compares the multipliers of entry 2 in the
  // white-balance table.
  calcAutoWB(wb);
  roadTimes.autoWB = autoWB.ms();
  qDebug() << "AutoWB calculated in=" << roadTimes.autoWB;

  // With preference value 2, a colour file whose multipliers are nearly equal is converted a
  // second time as monochrome. The colour slices are given back first. The raw data is still
  // locked at this point, because the samples are read again.
  if (kmo_prefInt(prefs, pref_key::ForceBayerBW) == 2 && canSwitchToMonochrome() &&
      images[0].sliced.descr.tileCount() >= 1) {
    images[0].sliced.release(sliceMemory);
    adjustMonochromeBL();
    identity.color_desc[0] = 'W';
    return processBWImage(raw, noRender);
  }

  // The samples are now in the slices, so the cache slot is released before the rendering and does
  // not stay locked during it.
  raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: converted to float, source raw not needed"));

  const road_clock_t processed;
  calcOELevels(fixedMax, constantOE, black);
  int result = 0;
  // With noRender the slices and levels are ready but no picture is made; reprocessFile can do
  // that later.
  if (!noRender && reprocessFile_internal() != 0) result = 2;
  roadTimes.processed = processed.ms();
  qDebug() << "Processed0 in=" << roadTimes.processed;
  return result;
}

// Chooses the layout and the conversion from the mosaic code and the buffers present. Answers the
// largest value found, at least 1, or -1 on any failure. The order of the branches counts: a Fuji
// file with a mosaic code from 1000 up would otherwise match the Bayer branch.
float KMO_RawProcessor::allocateSlicedData(CorvidData_wrapper* raw) {
  if (!raw) return -1.0f;
  float black[4] = {0, 0, 0, 0};
  float scale = 1.0f;
  const bool adjusted = tryAdjustBlack(raw, black, scale);

  const corvid_raw_buffers_t& b = raw->imgdata.raw;
  const quint32 filters = identity.filters;
  const int T = sliceMemory.sliceSize;
  SubImage_sliced& sliced = images[0].sliced;
  sliced_image_t* planes = sliced.planes;
  const int width = sizes.width, height = sizes.height;
  const float aspect = static_cast<float>(sizes.pixel_aspect);
  // Rotated data needs a third plane holding one float per sample.
  const bool rotatedPlane = procData.flags & (KIND_ROTATED3 | KIND_ROTATED4);

  // Sets the layout and returns the tile count; a CPU rendering's layout is
  // told before the planes are filled.
  auto layout = [&](int rotatedWidth, bool trim, int w, int h, float a) {
    sliced.descr = sliced_descr_t(rotatedWidth, trim, T, w, h, a);
    // Told only if the GPU cannot draw this kind of data and a listener is set.
    if (cpuLayoutKnown && !(procData.flags & static_cast<quint32>(currentImageGPURenderCaps())))
      cpuLayoutKnown(sliced.descr.tileCount(), rgbaSliceSide());
    return sliced.descr.tileCount();
  };
  // All planes in use must have as many slices as the layout has tiles.
  auto sameCounts = [&](int count, bool withRaw) {
    const int n1 = planes[PLANE_CODES].slices.size();
    return n1 == count && planes[PLANE_FLOAT].slices.size() == n1 &&
           (!withRaw || planes[PLANE_RAW].slices.size() == n1);
  };

  int converted;
  if (raw->internal_output_params.fuji_width && b.raw_image) {
    qDebug() << "Allocating SuperCCD data";
    const int count = layout(fujiWidth, false, sizes.image_width, sizes.image_height, 1.0f);
    int missing = planes[PLANE_CODES].allocate_std(sliceMemory, T, count, PIXEL_BYTE4);
    missing += planes[PLANE_FLOAT].allocate_std(sliceMemory, T, count, PIXEL_FLOAT4);
    if (rotatedPlane) missing += planes[PLANE_RAW].allocate_std(sliceMemory, T, count, PIXEL_FLOAT1);
    if (!sameCounts(count, rotatedPlane)) return -1.0f;
    if (missing > 0) {
      qWarning() << "Fuji/SCCD data alloc error, count=" << missing;
      return -1.0f;
    }
    converted = fr2slices(raw, black, rotatedPlane);
    if (converted) return -1.0f;
    if (adjusted) adjustWhite(black, scale);
    if (rotatedPlane)
      stamp(sliced, {PLANE_CODES, PLANE_FLOAT, PLANE_RAW});
    else
      stamp(sliced, {PLANE_CODES, PLANE_FLOAT});
  } else if (b.raw_image && filters == 9) {
    const int halfMode = kmo_prefOption(prefs, pref_key::HighSpeedXTrans);
    const bool half = halfMode > 0;
    qDebug() << (half ? "Allocating Half-size XTrans data" : "Allocating Full-size XTrans data");
    // The X-Trans pattern repeats every 6 samples, so incomplete repeats at the edge are cut off:
    // a width of 4003 becomes 4002.
    const int count = layout(0, false, width / 6 * 6, height / 6 * 6, 1.0f);
    // Half size keeps the number of tiles but halves their side, which takes a quarter of the
    // memory. It also does without the raw plane.
    const int side = half ? T / 2 : T;
    int missing = planes[PLANE_CODES].allocate_std(sliceMemory, side, count, PIXEL_BYTE4);
    missing += planes[PLANE_FLOAT].allocate_std(sliceMemory, side, count, PIXEL_FLOAT4);
    if (!half) missing += planes[PLANE_RAW].allocate_std(sliceMemory, T, count, PIXEL_FLOAT1);
    if (missing > 0) {
      qWarning() << "XTrans decode, half=" << halfMode << "slices allocation error count=" << missing;
      return -1.0f;
    }
    // Stamped once allocated and again once converted.
    const auto stampXTrans = [&] {
      if (half)
        stamp(sliced, {PLANE_CODES, PLANE_FLOAT});
      else
        stamp(sliced, {PLANE_CODES, PLANE_FLOAT, PLANE_RAW});
    };
    stampXTrans();
    if (fxt2slices(raw, black, half)) return -1.0f;
    stampXTrans();
  } else if ((filters >= 1000 && b.raw_image) || (!b.raw_image && b.float_image && filters >= 1000)) {
    qDebug() << "Allocating Bayer data";
    // Square pixels, within 2 percent, get even dimensions so that only whole 2 x 2 cells remain:
    // 4001 becomes 4000. Other aspects keep their size.
    const bool square = aspect > 0.98f && aspect < 1.02f;
    const int count = layout(0, true, square ? width & ~1 : width, square ? height & ~1 : height, aspect);
    // The codes have half the side, one pixel for each 2 x 2 cell.
    int missing = planes[PLANE_CODES].allocate_std(sliceMemory, T / 2, count, PIXEL_BYTE4);
    // Both forms take the same number of floats per slice. With T = 512 that is 512 x 512 single
    // values, or 256 x 256 pixels of four.
    missing += fourColourMosaic(filters) ? planes[PLANE_FLOAT].allocate_std(sliceMemory, T, count, PIXEL_FLOAT1)
                                         : planes[PLANE_FLOAT].allocate_std(sliceMemory, T / 2, count, PIXEL_FLOAT4);
    if (missing > 0) {
      qWarning() << "Common bayer data alloc error, count=" << missing;
      return -1.0f;
    }
    if (!sameCounts(count, false)) return -1.0f;
    if (bayer2slices(raw, black, scale)) return -1.0f;
    if (adjusted) adjustWhite(black, scale);
    stamp(sliced, {PLANE_CODES, PLANE_FLOAT});
  } else if (filters == 0 && (b.color3_image || b.color4_image || b.float3_image || b.float4_image)) {
    qDebug() << "Allocating Full-color data";
    // There is no mosaic to keep whole, so the size is taken over without trimming.
    const int count = layout(0, false, width, height, aspect);
    int missing = planes[PLANE_CODES].allocate_std(sliceMemory, T, count, PIXEL_BYTE4);
    missing += planes[PLANE_FLOAT].allocate_std(sliceMemory, T, count, PIXEL_FLOAT4);
    if (missing > 0) {
      qWarning() << "Linear RAW data alloc error, count=" << missing;
      return -1.0f;
    }
    if (!sameCounts(count, false)) return -1.0f;
    if (linear2slices(raw, black, scale)) return -1.0f;
    if (adjusted) adjustWhite(black, scale);
    stamp(sliced, {PLANE_CODES, PLANE_FLOAT});
  } else {
    qDebug() << "Unknown/unsupported file format, giving up";
    return -1.0f;
  }
  // The lower bound of 1 keeps an all-black image apart from the -1 that reports a failure.
  return std::max(histogram2max(), 1.0f);
}
