/*
 * Finds the per-channel clipping levels for a shot by walking a constant table in order. Maker,
 * model prefix and white level select an entry, then the ISO speed selects a row inside it. The
 * returned pointer refers to the static table, so callers never free it.
 */
#include "vocab/constant_oe.h"

#include <cstring>
#include <strings.h>

#include "rawlib/core/camera_makers.h"
#include "rawlib/core/corvid_types.h"

namespace {
constexpr int kNikon = static_cast<int>(corvid_maker::Nikon);
constexpr int kRowsPerCamera = 32;
}  // namespace

// The Df's sensor clips its green channels below the white level up to
// ISO 12800; above 16000 every channel reaches it.
const oedata_camera_t kConstantOeCameras[] = {
    {kNikon, "Df", 16383, {{50, 12800, {16383, 15500, 16383, 15500}}, {16000, 204800, {16383, 16383, 16383, 16383}}}},
    {kNikon, "Df", 4095, {{50, 12800, {4095, 3870, 4095, 3870}}, {16000, 204800, {4095, 4095, 4095, 4095}}}},
};
const int kConstantOeCameraCount = int(sizeof(kConstantOeCameras) / sizeof(kConstantOeCameras[0]));

const oedata_item_t* findConstantOE(const corvid_data_t& data) {
  const float iso = data.exposure.iso_speed;
  const corvid_identity_t& id = data.identity;
  // Written as a negated comparison so that a NaN speed is refused too.
  if (!(iso >= 1.0f) || id.make[0] == 0 || id.normalized_model[0] == 0) return nullptr;
  for (int e = 0; e < kConstantOeCameraCount; ++e) {
    const oedata_camera_t& camera = kConstantOeCameras[e];
    if (camera.makerIndex != static_cast<int>(id.maker_index)) continue;
    if (strncasecmp(id.normalized_model, camera.modelPrefix, std::strlen(camera.modelPrefix)) != 0) continue;
    // Tells the two Df entries apart: a maximum of 15000 gives about 0.92 against 16383 but 3.66
    // against 4095.
    const float ratio = (static_cast<float>(data.color.maximum) + 1.0f) / (static_cast<float>(camera.whiteLevel) + 1.0f);
    if (ratio < 0.7f || ratio > 1.4f) continue;
    for (int r = 0; r < kRowsPerCamera && camera.items[r].isoMin != 0; ++r) {
      const oedata_item_t& row = camera.items[r];
      // ISO 14000 falls between the Df rows and matches neither.
      if (static_cast<float>(row.isoMin) <= iso && iso <= static_cast<float>(row.isoMax)) return &row;
    }
  }
  return nullptr;
}
