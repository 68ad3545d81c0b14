// The raw processor's construction, resets and image choice.
#include "processing/raw_processor.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <cstring>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The colour spaces built into the override map before the setting's own
// entries: (maker index, model, colour space).
struct colorspace_limit_t {
  quint32 makerIndex;
  const char* model;
  qint32 value;
};
constexpr colorspace_limit_t colorspace_limits_table[] = {
    {8, "EOS R3", 1},
};

}  // namespace

float KMO_RawProcessor::kmo_min_exposure_shift = KMO_RawProcessor::EC_MINIMAL_MANUAL;
float KMO_RawProcessor::kmo_max_exposure_shift = KMO_RawProcessor::EC_MAXIMUM_MANUAL;

KMO_RawProcessor::KMO_RawProcessor(KMO_Prefs* prefs_)
    : prefs(prefs_),
      labConversion(LAB2RGB_data_t::getLabAndFloatConversionData(0, true, false)),
      cameraProfiles(prefs_ ? prefs_string_value(*prefs_, pref_key::CustomCameraProfilesFolder) : QString()) {
  kmo_initIccResources();
  QFile pq(QStringLiteral(":/icc/ITUR_2100_PQ_FULL.ICC"));
  if (pq.open(QIODevice::ReadOnly)) pqProfile = pq.readAll();

  imageMeta.resize(3);
  // The order matters: defaultWbIndex is 2, which must be the WB_CODE_AUTO entry.
  for (qint32 code : {WB_CODE_AS_SHOT, WB_CODE_DAYLIGHT, WB_CODE_AUTO, WB_CODE_TUNGSTEN, WB_CODE_CUSTOM}) {
    wb_item_t entry;
    entry.code = code;
    wbTable.append(entry);
  }

  // The built-in row is stored under "8:eosr3" with value 1, before the setting's text is parsed
  // into the same map.
  for (const colorspace_limit_t& row : colorspace_limits_table)
    colorspaceOverride[colorspaceOverrideKey(QString::number(row.makerIndex),
                                             QString::fromLatin1(row.model))] = row.value;
  parseColorspaceOverride(prefs ? prefs_string_value(*prefs, pref_key::RawColorspaceOverride) : QString(),
                          colorspaceOverride);

  // The setting can only lower the process-wide limit.
  maxParallelJobs();
  if (prefs) adjustCPUCount(prefInt(pref_key::ProcessingMaxParallel));

  initCorvid();
  buildCodeTables();
  appendWbPresets(wbdata, wbdata_count, wbPresets);
}

CorvidData_wrapper& KMO_RawProcessor::tiffMetadataDecoder() {
  if (!tiffDecoder) tiffDecoder = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  return *tiffDecoder;
}

int KMO_RawProcessor::prefInt(const pref_key_t& key) const {
  return prefs ? std::clamp(prefs->ints.value(key, 0), 0, 999999) : 0;
}

// A side of 512 gives slices of 512, while 16384 still gives 1024, the kSliceSide limit.
// maxTileSide takes the new value even when a held image keeps the slice side as it was.
void KMO_RawProcessor::setMaxTileSide(int side) {
  maxTileSide = std::clamp(side, 128, 65536);
  const int slice = std::min<int>(kSliceSide, maxTileSide);
  if (slice == sliceMemory.sliceSize) return;
  if (holdsAnyImage()) {
    qWarning() << "setMaxTileSide: an image is held, the slice side stays" << sliceMemory.sliceSize;
    return;
  }
  // Pooled slices have the old side, so the pools are emptied before the side changes.
  for (int pool = 0; pool < sliced_memory_manager::poolCount; ++pool) sliceMemory.clear_q(pool);
  sliceMemory.sliceSize = slice;
}

void KMO_RawProcessor::initCorvid() {
  std::memset(&sizes, 0, sizeof sizes);
  std::memset(&colorData, 0, sizeof colorData);
  std::memset(&identity, 0, sizeof identity);
  identity.colors = 3;
  // Four bytes, so the terminating zero is copied too.
  std::memcpy(identity.color_desc, "RGB", 4);
  cameraKind = 0;
  fujiWidth = 0;
  isoSpeed = 0;
  xmpPacket.clear();
  calibMatrix1 = calibMatrix2 = glm::dmat3(1.0);
  calibTemp1 = calibTemp2 = 0;
}

// The planes keep their slices: a caller that wants them back in the pools must release them
// itself, as KMO_PreparedRaw::drop() does before this call.
void KMO_RawProcessor::clearData() {
  for (SubImage_data& image : images) {
    image.flags = 0;
    image.name.clear();
    image.scale = 1.0f;
    image.histogram.reset();
  }
  initCorvid();
  for (JPEG_Meta_data& meta : imageMeta) meta.clear();
}

int KMO_RawProcessor::getStartingImageIndex(int defaultIndex, int requested, bool preferExternal) const {
  // requested counts from 1, and 0 or less means the default: 2 picks index 1, 7 is clamped to
  // index 2.
  const int i = std::clamp(requested > 0 ? requested - 1 : defaultIndex, 0, 2);
  // preferExternal replaces only the embedded preview, not the raw image.
  if (images[i].holdsData()) return (i == 1 && preferExternal && images[2].holdsData()) ? 2 : i;
  // The chosen image is empty here. If all three are, an index still comes back (2 from case 0,
  // otherwise 0), so the caller must check holdsData().
  switch (i) {
    case 0:
      return images[1].holdsData() ? 1 : 2;
    case 1:
      return images[2].holdsData() ? 2 : 0;
    default:
      return images[1].holdsData() ? 1 : 0;
  }
}

// Steps 0, 1, 2 and round again, skipping empty images; when no other image holds data, the
// clamped current index is returned. With preferExternal and all three filled, the steps from 0
// are 2, then 0, so image 1 is passed over.
int KMO_RawProcessor::getNextImageIndex(int current, bool preferExternal) const {
  switch (std::clamp(current, 0, 2)) {
    case 0:
      if (preferExternal) return images[2].holdsData() ? 2 : images[1].holdsData() ? 1 : 0;
      return images[1].holdsData() ? 1 : images[2].holdsData() ? 2 : 0;
    case 1:
      return images[2].holdsData() ? 2 : images[0].holdsData() ? 0 : 1;
    default:
      return images[0].holdsData() ? 0 : images[1].holdsData() ? 1 : 2;
  }
}
