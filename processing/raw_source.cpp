/*
 * Gathers the raw library's margins, pitch and six buffer pointers into one raw_source_t; pixels
 * are not copied, so the buffers must outlive the result.
 */
#include "processing/raw_source.h"

raw_source_t kmo_rawSourceOf(const Corvid* raw, quint32 filters) {
  raw_source_t src;
  const corvid_data_t& d = raw->imgdata;
  src.filters = filters;
  src.topMargin = d.sizes.top_margin;
  src.leftMargin = d.sizes.left_margin;
  src.pitch = d.sizes.raw_pitch;
  src.mono16 = d.raw.raw_image;
  src.monoFloat = d.raw.float_image;
  src.float4 = d.raw.float4_image;
  src.float3 = d.raw.float3_image;
  src.ushort4 = d.raw.color4_image;
  src.ushort3 = d.raw.color3_image;
  return src;
}
