// Processing ahead of the display: the inputs that decide what processFile
// makes, and the exchange of an open file's state between two processors,
// so that a file processed in a spare processor is shown by the display's
// processor without being processed again.
#include <QMutexLocker>
#include <cstring>
#include <utility>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

namespace {

// The arrays need memcmp, since == on them would compare addresses. Comparing member by member
// also keeps padding bytes of the struct out of the result.
bool sameLab(const LAB2RGB_data_t& a, const LAB2RGB_data_t& b) {
  return std::memcmp(a.white, b.white, sizeof a.white) == 0 && std::memcmp(a.matrix, b.matrix, sizeof a.matrix) == 0 &&
         a.gamma == b.gamma && a.useGammaTable == b.useGammaTable;
}

// Exchanges two image records member by member and allocates no slice memory. The slices still
// refer to memory held by their processor's pools, so swapSliceMemory has to run under the same
// locks, as swapOpenImage does.
void swapImage(SubImage_data& a, SubImage_data& b) {
  using std::swap;
  swap(a.name, b.name);
  swap(a.flags, b.flags);
  swap(a.onDemandCapacity, b.onDemandCapacity);
  swap(a.onDemandLength, b.onDemandLength);
  swap(a.onDemandMode, b.onDemandMode);
  swap(a.scaleNum, b.scaleNum);
  swap(a.scaleDenom, b.scaleDenom);
  swap(a.onDemandData, b.onDemandData);
  swap(a.onDemandBuffer, b.onDemandBuffer);
  swap(a.sliced.descr, b.sliced.descr);
  for (int k = 0; k < PLANE_COUNT; ++k) {
    swap(a.sliced.planes[k].slices, b.sliced.planes[k].slices);
    // The generation moves with its slices. Left behind, it would describe the contents of the
    // other processor's plane.
    swap(a.sliced.planes[k].generation, b.sliced.planes[k].generation);
  }
  swap(a.histogram, b.histogram);
  swap(a.scale, b.scale);
  swap(a.orientation, b.orientation);
}

// The slices go with the pools that hold their records.
void swapSliceMemory(sliced_memory_manager& a, sliced_memory_manager& b) {
  using std::swap;
  for (int pool = 0; pool < sliced_memory_manager::poolCount; ++pool) swap(a.pools[pool], b.pools[pool]);
  // The pools were filled for this slice size, so the two go together. processingInputs also
  // reports it as sliceSide.
  swap(a.sliceSize, b.sliceSize);
}

}  // namespace

// Two sets are equal when every input matches exactly, floats included, with no tolerance. A
// setting added to the struct must be added here, in processingInputs and, if it can be handed
// over, in takeSettings; otherwise a result made with another value would count as matching.
bool KMO_RawProcessor::processing_inputs_t::operator==(const processing_inputs_t& o) const {
  return wb.kind == o.wb.kind && wb.multipliers == o.wb.multipliers && showIndex == o.showIndex &&
         noRender == o.noRender && altMatrixMask == o.altMatrixMask && toneCurve == o.toneCurve &&
         aeMaxIso == o.aeMaxIso && outputColorSpace == o.outputColorSpace && maxTileSide == o.maxTileSide &&
         sliceSide == o.sliceSide && wbIndex == o.wbIndex && defaultWbIndex == o.defaultWbIndex &&
         exposureCorrection == o.exposureCorrection && useBaselineExposure == o.useBaselineExposure &&
         dngFromRgb == o.dngFromRgb && linearExposureReset == o.linearExposureReset && toneShift == o.toneShift &&
         exposureShift == o.exposureShift && manualExposure == o.manualExposure &&
         minExposureShift == o.minExposureShift && maxExposureShift == o.maxExposureShift &&
         maxJpegPixels == o.maxJpegPixels && maxPngPixels == o.maxPngPixels && maxTiffPixels == o.maxTiffPixels &&
         maxHeicPixels == o.maxHeicPixels && customMatrix == o.customMatrix && customToneCurve == o.customToneCurve &&
         pqProfile == o.pqProfile && colorspaceOverride == o.colorspaceOverride &&
         sameLab(labConversion, o.labConversion) && gpuFlags == o.gpuFlags && scene == o.scene &&
         prefStrings == o.prefStrings && prefInts == o.prefInts && prefFloats == o.prefFloats;
}

// Takes a snapshot of the call's three arguments and of this processor's settings, for comparison
// by operator==. It takes no lock itself.
KMO_RawProcessor::processing_inputs_t KMO_RawProcessor::processingInputs(const xmp_whitebalance_t& wb,
                                                                          int showIndex, bool noRender) const {
  processing_inputs_t in;
  in.wb = wb;
  in.showIndex = showIndex;
  in.noRender = noRender;
  in.altMatrixMask = altMatrixMask;
  in.toneCurve = toneCurve;
  in.aeMaxIso = aeMaxIso;
  in.outputColorSpace = outputColorSpace;
  in.maxTileSide = maxTileSide;
  // The slice size comes from the memory manager. takeSettings does not write it back, so two
  // processors with different sizes stay unequal even after settings are handed over.
  in.sliceSide = sliceMemory.sliceSize;
  in.wbIndex = wbIndex;
  in.defaultWbIndex = defaultWbIndex;
  in.exposureCorrection = exposureCorrection;
  in.useBaselineExposure = useBaselineExposure;
  in.dngFromRgb = dngFromRgb;
  in.linearExposureReset = linearExposureReset;
  in.toneShift = toneShift;
  in.exposureShift = exposureShift;
  in.manualExposure = manualExposure;
  in.minExposureShift = kmo_min_exposure_shift;
  in.maxExposureShift = kmo_max_exposure_shift;
  in.maxJpegPixels = maxJpegPixels;
  in.maxPngPixels = maxPngPixels;
  in.maxTiffPixels = maxTiffPixels;
  in.maxHeicPixels = maxHeicPixels;
  in.customMatrix = customMatrix;
  in.customToneCurve = customToneCurve;
  in.pqProfile = pqProfile;
  in.colorspaceOverride = colorspaceOverride;
  in.labConversion = labConversion;
  in.gpuFlags = procData.flags;
  in.scene = procData.scene;
  // Without prefs the three collections stay as constructed, so such a processor matches another
  // whose preferences are equally empty.
  if (prefs) {
    in.prefStrings = prefs->strings;
    in.prefInts = prefs->ints;
    in.prefFloats = prefs->floats;
  }
  return in;
}

// Writes a snapshot's settings into this processor. White balance, showIndex, noRender, slice
// side, the minimum and maximum exposure shift and the preference values are not applied: the
// first three are arguments of processingInputs, and the rest must already agree for a later
// snapshot to compare equal.
void KMO_RawProcessor::takeSettings(const processing_inputs_t& in) {
  altMatrixMask = in.altMatrixMask;
  toneCurve = in.toneCurve;
  aeMaxIso = in.aeMaxIso;
  outputColorSpace = in.outputColorSpace;
  // This setting goes through its setter, while the others are assigned directly.
  setMaxTileSide(in.maxTileSide);
  wbIndex = in.wbIndex;
  defaultWbIndex = in.defaultWbIndex;
  exposureCorrection = in.exposureCorrection;
  useBaselineExposure = in.useBaselineExposure;
  dngFromRgb = in.dngFromRgb;
  linearExposureReset = in.linearExposureReset;
  toneShift = in.toneShift;
  exposureShift = in.exposureShift;
  manualExposure = in.manualExposure;
  maxJpegPixels = in.maxJpegPixels;
  maxPngPixels = in.maxPngPixels;
  maxTiffPixels = in.maxTiffPixels;
  maxHeicPixels = in.maxHeicPixels;
  customMatrix = in.customMatrix;
  customToneCurve = in.customToneCurve;
  pqProfile = in.pqProfile;
  colorspaceOverride = in.colorspaceOverride;
  labConversion = in.labConversion;
  procData.flags = in.gpuFlags;
  // The snapshot keeps the scene as a const void pointer, enough for comparing identity. The casts
  // restore its type; the scene itself is shared and not copied.
  procData.scene = static_cast<KMO_ProcessingScene*>(const_cast<void*>(in.scene));
}

// Exchanges what opening a file produced and leaves the settings and exposure results where they
// are. exchangeOpenFile moves those as well.
void KMO_RawProcessor::exchangeOpenImage(KMO_RawProcessor& other) {
  // With the same object on both sides, the second locker would wait for a mutex this thread
  // already holds.
  if (&other == this) return;
  QMutexLocker mine(&processingMutex);
  QMutexLocker theirs(&other.processingMutex);
  swapOpenImage(other);
}

// What an open of any file makes: the images with their slice memory, the
// records and the decoder records an open clears.
void KMO_RawProcessor::swapOpenImage(KMO_RawProcessor& other) {
  using std::swap;
  swap(xmpPacket, other.xmpPacket);
  swap(imageMeta, other.imageMeta);
  swap(cameraKind, other.cameraKind);
  swap(colorData, other.colorData);
  swap(identity, other.identity);
  swap(fujiWidth, other.fujiWidth);
  swap(isoSpeed, other.isoSpeed);
  swap(sizes, other.sizes);
  swap(calibTemp1, other.calibTemp1);
  swap(calibTemp2, other.calibTemp2);
  swap(calibMatrix1, other.calibMatrix1);
  swap(calibMatrix2, other.calibMatrix2);
  // Images and slice memory change sides in one step. If only one of them moved, slices would
  // point into pools that the other processor may reuse or free.
  for (int i = 0; i < 3; ++i) swapImage(images[i], other.images[i]);
  swapSliceMemory(sliceMemory, other.sliceMemory);
  swap(roadTimes, other.roadTimes);
}

// Exchanges the open image together with the settings and tables it was processed with, so each
// processor ends up with the other's complete state. The prefs pointer is not exchanged: each side
// keeps its own.
void KMO_RawProcessor::exchangeOpenFile(KMO_RawProcessor& other) {
  if (&other == this) return;
  QMutexLocker mine(&processingMutex);
  QMutexLocker theirs(&other.processingMutex);
  // The unlocked helper is used because both mutexes are already held; exchangeOpenImage would try
  // to lock them again.
  swapOpenImage(other);
  using std::swap;
  swap(wbCalibAuto, other.wbCalibAuto);
  swap(wbCalibTable, other.wbCalibTable);
  swap(wbCalibCCT, other.wbCalibCCT);
  swap(oeLimits, other.oeLimits);
  swap(wbIndex, other.wbIndex);
  // This carries the white level, code table, flags and scene along with the pixels they belong
  // to.
  swap(procData, other.procData);
  swap(altMatrixMask, other.altMatrixMask);
  swap(rgbCam, other.rgbCam);
  // The conversion tables must follow the image: its code planes, histogram and oeLimits are read
  // through codeOfValue and valueOfCode, and another file's tables would give wrong levels.
  swap(codeOfValue, other.codeOfValue);
  swap(greyOfValue, other.greyOfValue);
  swap(valueOfCode, other.valueOfCode);
  swap(wbTable, other.wbTable);
  swap(wbPresets, other.wbPresets);
  swap(wbTableMake, other.wbTableMake);
  swap(wbTableModel, other.wbTableModel);
  swap(defaultWbIndex, other.defaultWbIndex);
  swap(exposureCorrection, other.exposureCorrection);
  swap(toneShift, other.toneShift);
  swap(toneCurve, other.toneCurve);
  swap(exposureShift, other.exposureShift);
  swap(manualExposure, other.manualExposure);
  swap(aeMaxIso, other.aeMaxIso);
  swap(outputColorSpace, other.outputColorSpace);
  swap(baselineExposure, other.baselineExposure);
  swap(maxJpegPixels, other.maxJpegPixels);
  swap(maxPngPixels, other.maxPngPixels);
  swap(maxTiffPixels, other.maxTiffPixels);
  swap(maxHeicPixels, other.maxHeicPixels);
  swap(useBaselineExposure, other.useBaselineExposure);
  swap(dngFromRgb, other.dngFromRgb);
  swap(previewBitmap, other.previewBitmap);
  swap(maxTileSide, other.maxTileSide);
  swap(customMatrix, other.customMatrix);
  swap(customToneCurve, other.customToneCurve);
  swap(labConversion, other.labConversion);
  swap(skipCameraProfile, other.skipCameraProfile);
  swap(linearExposureReset, other.linearExposureReset);
  swap(pqProfile, other.pqProfile);
  swap(colorspaceOverride, other.colorspaceOverride);
}
