// The loader table: every loader's id, member, reported name and decoder
// flags (layout in loader_table.h). The phase_one_c row's flags hold for
// every Phase One data format but 5, for which get_decoder_info reports 0.
// The lookups from a loader member to its row and id sit beside the table.
#include "rawlib/core/loader_table.h"

#include <iterator>

namespace {
using L = corvid_loader_id;
// Short names of the decoder flags (Corvid_decoder_flags) for the rows.
constexpr unsigned kCurve = CORVID_DECODER_HASCURVE;
// Carried by the sony_arw2 row alone.
constexpr unsigned kArw2 = CORVID_DECODER_SONYARW2;
// A separate bit from kRawspeed3: the lossy_dng row has this one without the other, while
// phase_one_c and hasselblad have only the other. A change to one must not be assumed to cover
// both.
constexpr unsigned kRawspeed = CORVID_DECODER_TRYRAWSPEED;
constexpr unsigned kOwnAlloc = CORVID_DECODER_OWNALLOC;
constexpr unsigned kFixedMax = CORVID_DECODER_FIXEDMAXC;
// Set on the lossless_dng and packed_dng rows only; the other DNG rows go without it.
constexpr unsigned kCopyPixel = CORVID_DECODER_ADOBECOPYPIXEL;
constexpr unsigned kMargins = CORVID_DECODER_LEGACY_WITH_MARGINS;
constexpr unsigned kFourShot = CORVID_DECODER_SINAR4SHOT;
// Shared by the unpacked and sony_arq rows; sony_arq adds kBg2Swapped and kMargins to it.
constexpr unsigned kFlat = CORVID_DECODER_FLATDATA;
constexpr unsigned kBg2Swapped = CORVID_DECODER_FLAT_BG2_SWAPPED;
constexpr unsigned kRawspeed3 = CORVID_DECODER_TRYRAWSPEED3;
}  // namespace

// The place of a row is part of its meaning: a loader with id n must stand at index n - 1, so a
// new row goes where its id puts it, not simply at the end. The name is reported text and no key:
// kodak_c330 and kodak_c603 share one name, the nikon_yuv name differs from its member's, and the
// rpi names have no parentheses. Flags are joined with |, and 0 means none of them. The extern
// declaration in the header gives this const array external linkage, which a const at namespace
// scope lacks by default.
const corvid_loader_row_t corvid_loader_table[] = {
    {L::android_tight, &Corvid::android_tight_load_raw, "android_tight_load_raw()", kFixedMax},
    {L::android_loose, &Corvid::android_loose_load_raw, "android_loose_load_raw()", kFixedMax},
    {L::vc5_dng_placeholder, &Corvid::vc5_dng_load_raw_placeholder, "vc5_dng_load_raw_placeholder()", 0},
    {L::jxl_dng_placeholder, &Corvid::jxl_dng_load_raw_placeholder, "jxl_dng_load_raw_placeholder()", 0},
    {L::canon_600, &Corvid::canon_600_load_raw, "canon_600_load_raw()", kFixedMax},
    {L::fuji_compressed, &Corvid::fuji_compressed_load_raw, "fuji_compressed_load_raw()", 0},
    {L::fuji_14bit, &Corvid::fuji_14bit_load_raw, "fuji_14bit_load_raw()", 0},
    {L::canon_crw, &Corvid::canon_load_raw, "canon_load_raw()", 0},
    {L::lossless_jpeg, &Corvid::lossless_jpeg_load_raw, "lossless_jpeg_load_raw()",
     kRawspeed3 | kRawspeed | kCurve},
    {L::canon_sraw, &Corvid::canon_sraw_load_raw, "canon_sraw_load_raw()", 0},
    {L::crx, &Corvid::crxLoadRaw, "crxLoadRaw()", 0},
    {L::lossless_dng, &Corvid::lossless_dng_load_raw, "lossless_dng_load_raw()",
     kRawspeed3 | kCopyPixel | kRawspeed | kCurve},
    {L::packed_dng, &Corvid::packed_dng_load_raw, "packed_dng_load_raw()",
     kRawspeed3 | kCopyPixel | kRawspeed | kCurve},
    {L::pentax, &Corvid::pentax_load_raw, "pentax_load_raw()", kRawspeed3 | kRawspeed},
    {L::nikon, &Corvid::nikon_load_raw, "nikon_load_raw()", kRawspeed3 | kRawspeed | kCurve},
    {L::nikon_coolscan, &Corvid::nikon_coolscan_load_raw, "nikon_coolscan_load_raw()", kFixedMax},
    {L::nikon_he, &Corvid::nikon_he_load_raw, "nikon_he_load_raw()", kOwnAlloc},
    {L::nikon_sraw, &Corvid::nikon_load_sraw, "nikon_load_sraw()", kFixedMax | kCurve},
    {L::nikon_yuv, &Corvid::nikon_yuv_load_raw, "nikon_load_yuv_load_raw()", kFixedMax | kCurve},
    {L::rollei, &Corvid::rollei_load_raw, "rollei_load_raw()", kFixedMax},
    {L::phase_one, &Corvid::phase_one_load_raw, "phase_one_load_raw()", 0},
    {L::phase_one_c, &Corvid::phase_one_load_raw_c, "phase_one_load_raw_c()", kRawspeed3},
    {L::phase_one_s, &Corvid::phase_one_load_raw_s, "phase_one_load_raw_s()", 0},
    {L::hasselblad, &Corvid::hasselblad_load_raw, "hasselblad_load_raw()", kRawspeed3},
    {L::leaf_hdr, &Corvid::leaf_hdr_load_raw, "leaf_hdr_load_raw()", 0},
    {L::unpacked, &Corvid::unpacked_load_raw, "unpacked_load_raw()", kFlat},
    {L::unpacked_reversed, &Corvid::unpacked_load_raw_reversed, "unpacked_load_raw_reversed()", kFixedMax},
    {L::sinar_4shot, &Corvid::sinar_4shot_load_raw, "sinar_4shot_load_raw()", kFourShot},
    {L::imacon_full, &Corvid::imacon_full_load_raw, "imacon_full_load_raw()", 0},
    {L::hasselblad_full, &Corvid::hasselblad_full_load_raw, "hasselblad_full_load_raw()", 0},
    {L::packed, &Corvid::packed_load_raw, "packed_load_raw()", kRawspeed3 | kRawspeed},
    {L::broadcom, &Corvid::broadcom_load_raw, "broadcom_load_raw()", kFixedMax},
    {L::nokia, &Corvid::nokia_load_raw, "nokia_load_raw()", kFixedMax},
    {L::panasonic, &Corvid::panasonic_load_raw, "panasonic_load_raw()", kRawspeed3 | kRawspeed},
    {L::panasonic_c6, &Corvid::panasonicC6_load_raw, "panasonicC6_load_raw()", 0},
    {L::panasonic_c7, &Corvid::panasonicC7_load_raw, "panasonicC7_load_raw()", 0},
    {L::panasonic_c8, &Corvid::panasonicC8_load_raw, "panasonicC8_load_raw()", 0},
    {L::olympus14, &Corvid::olympus14_load_raw, "olympus14_load_raw()", 0},
    {L::olympus, &Corvid::olympus_load_raw, "olympus_load_raw()", kRawspeed3 | kRawspeed},
    {L::minolta_rd175, &Corvid::minolta_rd175_load_raw, "minolta_rd175_load_raw()", 0},
    {L::quicktake_100, &Corvid::quicktake_100_load_raw, "quicktake_100_load_raw()", 0},
    {L::kodak_radc, &Corvid::kodak_radc_load_raw, "kodak_radc_load_raw()", 0},
    {L::kodak_jpeg, &Corvid::kodak_jpeg_load_raw, "kodak_jpeg_load_raw()", 0},
    {L::lossy_dng, &Corvid::lossy_dng_load_raw, "lossy_dng_load_raw()", kRawspeed | kCurve},
    {L::kodak_dc120, &Corvid::kodak_dc120_load_raw, "kodak_dc120_load_raw()", 0},
    {L::eight_bit, &Corvid::eight_bit_load_raw, "eight_bit_load_raw()", kFixedMax | kCurve},
    {L::kodak_c330, &Corvid::kodak_c330_load_raw, "kodak_yrgb_load_raw()", kFixedMax | kCurve},
    {L::kodak_c603, &Corvid::kodak_c603_load_raw, "kodak_yrgb_load_raw()", kFixedMax | kCurve},
    {L::kodak_262, &Corvid::kodak_262_load_raw, "kodak_262_load_raw()", kFixedMax | kCurve},
    {L::kodak_65000, &Corvid::kodak_65000_load_raw, "kodak_65000_load_raw()", kCurve},
    {L::kodak_ycbcr, &Corvid::kodak_ycbcr_load_raw, "kodak_ycbcr_load_raw()", kFixedMax | kCurve},
    {L::kodak_rgb, &Corvid::kodak_rgb_load_raw, "kodak_rgb_load_raw()", kFixedMax},
    {L::sony, &Corvid::sony_load_raw, "sony_load_raw()", 0},
    {L::sony_ljpeg, &Corvid::sony_ljpeg_load_raw, "sony_ljpeg_load_raw()", 0},
    {L::sony_ycbcr, &Corvid::sony_ycbcr_load_raw, "sony_ycbcr_load_raw()", kMargins},
    {L::sony_arw, &Corvid::sony_arw_load_raw, "sony_arw_load_raw()", kRawspeed3 | kRawspeed},
    {L::sony_arw2, &Corvid::sony_arw2_load_raw, "sony_arw2_load_raw()",
     kRawspeed3 | kRawspeed | kArw2 | kCurve},
    {L::sony_arq, &Corvid::sony_arq_load_raw, "sony_arq_load_raw()", kBg2Swapped | kFlat | kMargins},
    {L::samsung, &Corvid::samsung_load_raw, "samsung_load_raw()", kRawspeed3 | kRawspeed},
    {L::samsung2, &Corvid::samsung2_load_raw, "samsung2_load_raw()", 0},
    {L::samsung3, &Corvid::samsung3_load_raw, "samsung3_load_raw()", 0},
    {L::smal_v6, &Corvid::smal_v6_load_raw, "smal_v6_load_raw()", kFixedMax},
    {L::smal_v9, &Corvid::smal_v9_load_raw, "smal_v9_load_raw()", kFixedMax},
    {L::x3f, &Corvid::x3f_load_raw, "x3f_load_raw()", kMargins | kFixedMax | kOwnAlloc},
    {L::pentax_4shot, &Corvid::pentax_4shot_load_raw, "pentax_4shot_load_raw()", kOwnAlloc},
    {L::deflate_dng, &Corvid::deflate_dng_load_raw, "deflate_dng_load_raw()", kOwnAlloc},
    {L::uncompressed_fp_dng, &Corvid::uncompressed_fp_dng_load_raw, "uncompressed_fp_dng_load_raw()",
     kOwnAlloc},
    {L::nikon_striped_packed, &Corvid::nikon_load_striped_packed_raw, "nikon_load_striped_packed_raw()", 0},
    {L::nikon_padded_packed, &Corvid::nikon_load_padded_packed_raw, "nikon_load_padded_packed_raw()", 0},
    {L::nikon_14bit, &Corvid::nikon_14bit_load_raw, "nikon_14bit_load_raw()", 0},
    {L::unpacked_fuji_f700s20, &Corvid::unpacked_load_raw_fuji_f700s20, "unpacked_load_raw_fuji_f700s20()",
     0},
    {L::unpacked_fuji_dbp, &Corvid::unpacked_load_raw_FujiDBP, "unpacked_load_raw_FujiDBP()", 0},
    {L::rpi8, &Corvid::rpi_load_raw8, "rpi_load_raw8", 0},
    {L::rpi12, &Corvid::rpi_load_raw12, "rpi_load_raw12", 0},
    {L::rpi14, &Corvid::rpi_load_raw14, "rpi_load_raw14", 0},
    {L::rpi16, &Corvid::rpi_load_raw16, "rpi_load_raw16", 0},
};
// Taken from the array itself, so it follows when rows are added or removed. Users of the header
// see an array of unknown bound and cannot work out the size, so they need this count to walk the
// table.
const size_t corvid_loader_table_count = std::size(corvid_loader_table);

// Walks the rows from the top and returns the first whose member matches. Pointers to members can
// be compared for equality but have no order, so a binary search is not possible here. Each member
// should therefore stand in one row only: a second row with the same member would never be
// returned. The pointer returned is into the static table, so it stays valid and is not to be
// freed.
const corvid_loader_row_t* corvid_loader_row(Corvid::loader_fn fn) {
  // No row holds a null member, so a null loader is answered without a walk.
  if (!fn) return nullptr;
  for (const corvid_loader_row_t& row : corvid_loader_table)
    if (row.fn == fn) return &row;
  // Reached by a loader that is set but has no row; loader_id_of turns this null into the unknown
  // id.
  return nullptr;
}

// Keeps two kinds of failure apart: none means that no loader is set, unknown that one is set but
// has no row. For example, a null pointer gives none, &Corvid::nikon_he_load_raw gives nikon_he,
// and a member left out of the table gives unknown.
corvid_loader_id Corvid::loader_id_of(loader_fn fn) {
  if (!fn) return corvid_loader_id::none;
  // The null case has returned already, so a null row here can only mean a loader outside the
  // table.
  const corvid_loader_row_t* row = corvid_loader_row(fn);
  return row ? row->id : corvid_loader_id::unknown;
}

// Adds the external case to loader_id_of, which knows the table alone and is not told of the
// external_loader member.
corvid_loader_id Corvid::loader_id() const {
  // The external loader is tested before the table, since a loader without a row would otherwise
  // be reported as unknown. The check that load_raw is set matters when both pointers are null:
  // they would compare equal, and an object with no loader would report external instead of none.
  if (load_raw && load_raw == external_loader) return corvid_loader_id::external;
  return loader_id_of(load_raw);
}
