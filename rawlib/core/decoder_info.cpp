// Decoder information: the loader name and flag table.
#include "rawlib/core/corvid_class.h"

namespace {
struct loader_row {
  Corvid::loader_fn fn;
  const char* name;
  unsigned flags;
};

// Table order is the Part's. phase_one_load_raw_c's flags depend on the
// Phase One data format and are set in get_decoder_info.
const loader_row kLoaders[] = {
    {&Corvid::android_tight_load_raw, "android_tight_load_raw()", 0x100},
    {&Corvid::android_loose_load_raw, "android_loose_load_raw()", 0x100},
    {&Corvid::vc5_dng_load_raw_placeholder, "vc5_dng_load_raw_placeholder()", 0},
    {&Corvid::jxl_dng_load_raw_placeholder, "jxl_dng_load_raw_placeholder()", 0},
    {&Corvid::canon_600_load_raw, "canon_600_load_raw()", 0x100},
    {&Corvid::fuji_compressed_load_raw, "fuji_compressed_load_raw()", 0},
    {&Corvid::fuji_14bit_load_raw, "fuji_14bit_load_raw()", 0},
    {&Corvid::canon_load_raw, "canon_load_raw()", 0},
    {&Corvid::lossless_jpeg_load_raw, "lossless_jpeg_load_raw()", 0x10050},
    {&Corvid::canon_sraw_load_raw, "canon_sraw_load_raw()", 0},
    {&Corvid::crxLoadRaw, "crxLoadRaw()", 0},
    {&Corvid::lossless_dng_load_raw, "lossless_dng_load_raw()", 0x10250},
    {&Corvid::packed_dng_load_raw, "packed_dng_load_raw()", 0x10250},
    {&Corvid::pentax_load_raw, "pentax_load_raw()", 0x10040},
    {&Corvid::nikon_load_raw, "nikon_load_raw()", 0x10050},
    {&Corvid::nikon_coolscan_load_raw, "nikon_coolscan_load_raw()", 0x100},
    {&Corvid::nikon_he_load_raw, "nikon_he_load_raw()", 0x80},
    {&Corvid::nikon_load_sraw, "nikon_load_sraw()", 0x110},
    {&Corvid::nikon_yuv_load_raw, "nikon_load_yuv_load_raw()", 0x110},
    {&Corvid::rollei_load_raw, "rollei_load_raw()", 0x100},
    {&Corvid::phase_one_load_raw, "phase_one_load_raw()", 0},
    {&Corvid::phase_one_load_raw_c, "phase_one_load_raw_c()", 0x10000},
    {&Corvid::phase_one_load_raw_s, "phase_one_load_raw_s()", 0},
    {&Corvid::hasselblad_load_raw, "hasselblad_load_raw()", 0x10000},
    {&Corvid::leaf_hdr_load_raw, "leaf_hdr_load_raw()", 0},
    {&Corvid::unpacked_load_raw, "unpacked_load_raw()", 0x1000},
    {&Corvid::unpacked_load_raw_reversed, "unpacked_load_raw_reversed()", 0x100},
    {&Corvid::sinar_4shot_load_raw, "sinar_4shot_load_raw()", 0x800},
    {&Corvid::imacon_full_load_raw, "imacon_full_load_raw()", 0},
    {&Corvid::hasselblad_full_load_raw, "hasselblad_full_load_raw()", 0},
    {&Corvid::packed_load_raw, "packed_load_raw()", 0x10040},
    {&Corvid::broadcom_load_raw, "broadcom_load_raw()", 0x100},
    {&Corvid::nokia_load_raw, "nokia_load_raw()", 0x100},
    {&Corvid::panasonic_load_raw, "panasonic_load_raw()", 0x10040},
    {&Corvid::panasonicC6_load_raw, "panasonicC6_load_raw()", 0},
    {&Corvid::panasonicC7_load_raw, "panasonicC7_load_raw()", 0},
    {&Corvid::panasonicC8_load_raw, "panasonicC8_load_raw()", 0},
    {&Corvid::olympus14_load_raw, "olympus14_load_raw()", 0},
    {&Corvid::olympus_load_raw, "olympus_load_raw()", 0x10040},
    {&Corvid::minolta_rd175_load_raw, "minolta_rd175_load_raw()", 0},
    {&Corvid::quicktake_100_load_raw, "quicktake_100_load_raw()", 0},
    {&Corvid::kodak_radc_load_raw, "kodak_radc_load_raw()", 0},
    {&Corvid::kodak_jpeg_load_raw, "kodak_jpeg_load_raw()", 0},
    {&Corvid::lossy_dng_load_raw, "lossy_dng_load_raw()", 0x50},
    {&Corvid::kodak_dc120_load_raw, "kodak_dc120_load_raw()", 0},
    {&Corvid::eight_bit_load_raw, "eight_bit_load_raw()", 0x110},
    {&Corvid::kodak_c330_load_raw, "kodak_yrgb_load_raw()", 0x110},
    {&Corvid::kodak_c603_load_raw, "kodak_yrgb_load_raw()", 0x110},
    {&Corvid::kodak_262_load_raw, "kodak_262_load_raw()", 0x110},
    {&Corvid::kodak_65000_load_raw, "kodak_65000_load_raw()", 0x10},
    {&Corvid::kodak_ycbcr_load_raw, "kodak_ycbcr_load_raw()", 0x110},
    {&Corvid::kodak_rgb_load_raw, "kodak_rgb_load_raw()", 0x100},
    {&Corvid::sony_load_raw, "sony_load_raw()", 0},
    {&Corvid::sony_ljpeg_load_raw, "sony_ljpeg_load_raw()", 0},
    {&Corvid::sony_ycbcr_load_raw, "sony_ycbcr_load_raw()", 0x400},
    {&Corvid::sony_arw_load_raw, "sony_arw_load_raw()", 0x10040},
    {&Corvid::sony_arw2_load_raw, "sony_arw2_load_raw()", 0x10070},
    {&Corvid::sony_arq_load_raw, "sony_arq_load_raw()", 0x3400},
    {&Corvid::samsung_load_raw, "samsung_load_raw()", 0x10040},
    {&Corvid::samsung2_load_raw, "samsung2_load_raw()", 0},
    {&Corvid::samsung3_load_raw, "samsung3_load_raw()", 0},
    {&Corvid::smal_v6_load_raw, "smal_v6_load_raw()", 0x100},
    {&Corvid::smal_v9_load_raw, "smal_v9_load_raw()", 0x100},
    {&Corvid::x3f_load_raw, "x3f_load_raw()", 0x580},
    {&Corvid::pentax_4shot_load_raw, "pentax_4shot_load_raw()", 0x80},
    {&Corvid::deflate_dng_load_raw, "deflate_dng_load_raw()", 0x80},
    {&Corvid::uncompressed_fp_dng_load_raw, "uncompressed_fp_dng_load_raw()", 0x80},
    {&Corvid::nikon_load_striped_packed_raw, "nikon_load_striped_packed_raw()", 0},
    {&Corvid::nikon_load_padded_packed_raw, "nikon_load_padded_packed_raw()", 0},
    {&Corvid::nikon_14bit_load_raw, "nikon_14bit_load_raw()", 0},
    {&Corvid::unpacked_load_raw_fuji_f700s20, "unpacked_load_raw_fuji_f700s20()", 0},
    {&Corvid::unpacked_load_raw_FujiDBP, "unpacked_load_raw_FujiDBP()", 0},
    {&Corvid::rpi_load_raw8, "rpi_load_raw8", 0},
    {&Corvid::rpi_load_raw12, "rpi_load_raw12", 0},
    {&Corvid::rpi_load_raw14, "rpi_load_raw14", 0},
    {&Corvid::rpi_load_raw16, "rpi_load_raw16", 0},
};
}  // namespace

int Corvid::get_decoder_info(corvid_decoder_info_t* d_info) {
  if (!d_info) return CORVID_UNSPECIFIED_ERROR;
  d_info->decoder_name = nullptr;
  d_info->decoder_flags = 0;
  if (!load_raw) return CORVID_OUT_OF_ORDER_CALL;
  for (const loader_row& row : kLoaders) {
    if (row.fn == load_raw) {
      d_info->decoder_name = row.name;
      d_info->decoder_flags = row.flags;
      if (row.fn == &Corvid::phase_one_load_raw_c && imgdata.color.phase_one_data.format == 5)
        d_info->decoder_flags = 0;
      return CORVID_SUCCESS;
    }
  }
  d_info->decoder_name = "Unknown unpack function";
  d_info->decoder_flags = CORVID_DECODER_NOTSET;
  return CORVID_SUCCESS;
}

const char* Corvid::unpack_function_name() {
  corvid_decoder_info_t decoder_info;
  get_decoder_info(&decoder_info);
  return decoder_info.decoder_name;
}
