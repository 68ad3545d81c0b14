// Every camera the colour tables are made for, as its files name it, and
// every camera of the supported list, through the completion of
// identification and opening's corrections: the maker rules of fine-tuning
// (over the raw sizes, file sizes and model IDs those rules single out),
// normalisation of the names, body, format and mount, the bodies those rules
// name that neither list carries, frames whose two sides the rules compare,
// the colour rows, levels and sizes. Each camera's outcomes are digested
// against camera_sweep_snapshots.txt, so a change to one maker's rule shows
// as the cameras whose outcome moved.
//
// After an intended change, KMO_WRITE_CAMERA_SWEEP=<file> with every share
// run writes the new reference lines (sorted, they are the reference); the
// differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "rawlib/core/camera_tables.h"
#include "rawlib/core/fine_tune_tables.h"
#include "rawlib/corvid.h"
#include "tests/rawlib/core/table_cameras.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/state_digest.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace rawlib_camera_sweep_test {

namespace {

using kmo::test::kTableCameras;
using kmo::test::table_camera_t;

// Raw widths and heights the maker rules compare with, and a plain frame.
const unsigned kRawSides[] = {
    1316, 2064, 2116, 2304, 2568, 2624, 2944, 3014, 3072, 3136, 3171, 3264, 3279, 3328, 3344,
    3568, 3584, 3664, 3665, 3714, 3872, 3880, 3888, 3936, 3968, 3984, 4032, 4080, 4096, 4100,
    4288, 4600, 4608, 4704, 4736, 4816, 4864, 4928, 4992, 5120, 5204, 5504, 5600, 5632, 5664,
    6048, 6144, 6160, 6304, 6336, 6384, 6496, 6656, 6912, 7040, 7168, 7200, 7392, 7872, 8000,
    8180, 8200, 8472, 8672, 8704, 9216, 9280, 9600, 9696, 9728, 10400, 11808};
// Fujifilm's rules also go by the RAF data format and the crop mode.
const unsigned kFujiSides[] = {2304, 2944, 3328, 3664, 4096, 4992, 5120, 5504, 6048,
                               6160, 6336, 6384, 6912, 7872, 8472, 9216, 9696, 11808};
const unsigned kFujiFormatsAndCrops[][2] = {{0, 0}, {0x1000, 0}, {0x300, 0}, {0x300, 1}, {0x300, 2}, {0x300, 4}};
// Olympus bodies by the camera type of their maker notes.
const char* const kOlympusTypes[] = {"",      "277XS", "1404D", "4000S", "1234D", "2754D",
                                     "6854D", "3954D", "3064D", "5064D", "3000S"};
// Frames whose two sides the rules compare together, as width and height.
const unsigned kFramePairs[][2] = {{4864, 3136}, {3936, 2624}, {4096, 3014}, {7200, 3888}, {3344, 2224},
                                   {3872, 2592}, {2048, 2048}, {3072, 2132}, {2132, 3072}, {3171, 2140},
                                   {2336, 1711}, {2568, 1970}, {1316, 1040}};
// Bodies the maker rules name that neither list carries.
const char* const kRuleCameras[][2] = {
    {"Konica", "KD-400Z"},      {"Konica", "KD-510Z"},     {"Minolta", "DiMAGE G400"}, {"Minolta", "DiMAGE G500"},
    {"Minolta", "DiMAGE G600"}, {"Kodak", "DC40"},         {"Kodak", "DC50"},          {"Kodak", "DC25"},
    {"Kodak", "DC280"},         {"Kodak", "DC290"},        {"Kodak", "DCS660M"},       {"Kodak", "EOS D2000C"},
    {"Kodak", "NC2000"},        {"Kodak", "EasyShare Z980"}, {"Kodak", "C603"},        {"Kodak", "C330"},
    {"Kodak", "DCS420X"},       {"Logitech", "Fotoman Pixtura"}, {"Nokia", "N95"},     {"Generic", "640x480"},
    {"ST Micro", "STV680 VGA"}, {"Leaf", "Valeo 6"},       {"Leaf", ""},               {"Sinar", ""},
    {"Rollei", "d530flex"},     {"Canon", "PowerShot 600"}, {"Canon", "PowerShot S2 IS"}, {"Minolta", "DiMAGE Z2"}};
// File sizes the rules single out.
const long long kFileSizes[] = {1581060, 2940928, 4771840, 4775936, 5869568, 6291456};

struct Sweep {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 0);
  Corvid_buffer_datastream stream{bytes.data(), bytes.size()};
  std::unique_ptr<Corvid> c = std::make_unique<Corvid>(2);
  ~Sweep() { c->internal_data.input = nullptr; }

  // One file of the camera: its names, model ID and raw frame; the outcome
  // of identification's completion and opening's corrections goes into d.
  void run(const table_camera_t& cam, unsigned rw, unsigned rh, long long size_key, long long fsize,
           kmo::test::OutcomeDigest& d, const std::function<void(Corvid&)>& notes = {}) {
    Corvid& k = *c;
    k.recycle();
    k.internal_data.input = &stream;
    int error = 0;
    try {
      k.identify_reset();
      corvid_identity_t& I = k.imgdata.identity;
      snprintf(I.make, sizeof I.make, "%s", cam.make);
      snprintf(I.model, sizeof I.model, "%s", cam.model);
      k.imgdata.makernotes.unique_camera_id = cam.model_id;
      k.imgdata.makernotes.canon.model_id = (unsigned)cam.model_id;
      k.imgdata.sizes.raw_inset_crops[0] = {8, 4, (unsigned short)(rw - 16), (unsigned short)(rh - 8)};
      k.imgdata.sizes.raw_width = (unsigned short)rw;
      k.imgdata.sizes.raw_height = (unsigned short)rh;
      k.unpacker_data.sample_bits = 12;
      k.unpacker_data.raw_samples = 1;
      k.unpacker_data.data_offset = 512;
      k.unpacker_data.data_size = (unsigned)(fsize > 512 ? fsize - 512 : 0);
      k.load_raw = &Corvid::unpacked_load_raw;
      if (notes) notes(k);
      k.identify_names();
      char head[64] = {};
      k.identify_complete(head, size_key, fsize);
      d.of(I.raw_count);
      if (I.raw_count) {
        const bool placed = k.open_fixes_after_identify();
        d.of(placed);
        if (placed) k.open_corrections();
        if (placed && I.raw_count) k.open_finish();
      }
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
    d.of(error);
    const corvid_data_t& D = k.imgdata;
    const corvid_identity_t& I = D.identity;
    d.text(I.make, 64), d.text(I.model, 64), d.text(I.normalized_make, 64), d.text(I.normalized_model, 64);
    d.of(I.maker_index), d.of(I.colors), d.of(I.filters), d.of(I.raw_count), d.of(I.xtrans);
    d.add(I.color_desc, sizeof I.color_desc);
    const corvid_image_sizes_t& S = D.sizes;
    d.of(S.raw_height), d.of(S.raw_width), d.of(S.height), d.of(S.width), d.of(S.top_margin);
    d.of(S.left_margin), d.of(S.image_height), d.of(S.image_width), d.of(S.raw_pitch);
    d.of(S.pixel_aspect), d.of(S.flip), d.of(S.masked_areas), d.of(S.raw_aspect);
    for (const corvid_raw_inset_crop_t& crop : S.raw_inset_crops)
      d.of(crop.left), d.of(crop.top), d.of(crop.width), d.of(crop.height);
    const corvid_colordata_t& C = D.color;
    d.of(C.black), d.of(C.maximum), d.of(C.linear_maximum), d.of(C.black_table);
    d.of(C.camera_multipliers), d.of(C.pre_multipliers), d.of(C.camera_matrix);
    d.of(C.rgb_from_camera), d.of(C.camera_from_xyz), d.of(C.flash_used);
    for (size_t i = 0; i < 0x10000; i += 251) d.of(C.curve[i]);
    d.of(D.lens.makernotes.camera_format), d.of(D.lens.makernotes.camera_mount);
    d.of(D.lens.makernotes.lens_format), d.of(D.lens.makernotes.lens_mount);
    d.text(D.lens.makernotes.body, 64);
    const unpacker_data_t& U = k.unpacker_data;
    d.of(U.byte_order), d.of(U.data_offset), d.of(U.data_size), d.of(U.meta_offset), d.of(U.meta_length);
    d.of(U.thumb_offset), d.of(U.thumb_length), d.of(U.fuji_layout), d.of(U.raw_samples);
    d.of(U.sample_bits), d.of(U.compression), d.of(U.load_flags), d.of(U.tile_width), d.of(U.tile_length);
    d.of(U.pana_encoding), d.of(U.pana_bits);
    d.of(k.internal_output_params.fuji_width), d.of(k.internal_output_params.zero_is_bad);
    d.of(k.loader_id());
    // And the rest of the state the rules leave: every record, the
    // directories and the internals.
    kmo::test::digestCorvidState(d, k);
    kmo::test::digestCorvidInternals(d, k);
    d.of(k.shot_loader == nullptr);
  }
};

// The cameras in kParts shares, so that the shares run side by side; the
// Pentax model IDs go with the last.
constexpr size_t kParts = 6;

// The cameras of the colour tables as their files name them, then every
// camera of the supported list, its maker's name split from the model.
struct Camera {
  table_camera_t cam;
  std::string key;
  std::string make, model;  // the list's names, owned here
};

std::vector<Camera> cameras() {
  std::vector<Camera> out;
  for (const table_camera_t& cam : kTableCameras)
    out.push_back({cam, std::string(cam.make) + "|" + cam.model + "|" + std::to_string(cam.model_id), {}, {}});
  for (size_t i = 0; i < kCameraListCount && kCameraList[i]; ++i) {
    const std::string name = kCameraList[i];
    size_t split = name.find(' ');
    for (size_t m = 0; m < kMakerTableCount; ++m) {
      const size_t n = strlen(kMakerTable[m].name);
      if (n > 0 && name.size() > n && name[n] == ' ' && !strncasecmp(name.c_str(), kMakerTable[m].name, n) &&
          (split == std::string::npos || n > split))
        split = n;
    }
    if (split == std::string::npos) continue;
    out.push_back({{}, "list|" + name, name.substr(0, split), name.substr(split + 1)});
  }
  for (const auto& named : kRuleCameras)
    out.push_back({{}, std::string("rule|") + named[0] + "|" + named[1], named[0], named[1]});
  for (Camera& c : out)
    if (!c.make.empty()) c.cam = {c.make.c_str(), c.model.c_str(), 0, 0, nullptr, nullptr};
  return out;
}

std::map<std::string, std::string> sweep(size_t part) {
  std::map<std::string, std::string> out;
  Sweep s;
  const std::vector<Camera> all = cameras();
  const size_t n = all.size();
  for (size_t i = n * part / kParts; i < n * (part + 1) / kParts; ++i) {
    const table_camera_t& cam = all[i].cam;
    kmo::test::OutcomeDigest d;
    s.run(cam, 4000, 3000, 0, 2 << 20, d);
    for (unsigned side : kRawSides) {
      s.run(cam, side, 3000, 0, 2 << 20, d);
      s.run(cam, 4000, side, 0, 2 << 20, d);
    }
    for (long long fsize : kFileSizes) s.run(cam, 2048, 1536, fsize, fsize, d);
    if (!strcasecmp(cam.make, "FUJIFILM"))
      for (unsigned side : kFujiSides)
        for (const auto& fc : kFujiFormatsAndCrops)
          s.run(cam, side, 4000, 0, 2 << 20, d, [&fc](Corvid& k) {
            k.imgdata.makernotes.fuji.raf_data_format = fc[0];
            k.imgdata.makernotes.fuji.crop_mode = (unsigned short)fc[1];
          });
    // The largest sensors written with 16 bits a sample keep the whole range.
    if (!strcasecmp(cam.make, "FUJIFILM"))
      for (unsigned side : {9696u, 11808u})
        s.run(cam, side, 8000, 0, 2 << 20, d, [](Corvid& k) {
          k.imgdata.makernotes.fuji.raf_data_format = 0x300;
          k.unpacker_data.sample_bits = 16;
          k.imgdata.color.maximum = 0x3FFF;
        });
    if (!strncasecmp(cam.make, "OLYMPUS", 7) || !strncasecmp(cam.make, "OM Digital", 10))
      for (const char* type : kOlympusTypes)
        for (unsigned width : {4000u, 4080u, 4100u, 8180u, 8200u, 9280u, 10400u})
          for (int bits : {12, 14})
            s.run(cam, width, 3000, 0, 12 << 20, d, [type, bits](Corvid& k) {
              snprintf(k.imgdata.makernotes.olympus.camera_type2, sizeof k.imgdata.makernotes.olympus.camera_type2,
                       "%s", type);
              k.unpacker_data.sample_bits = bits;
              k.imgdata.color.black = 64;
              k.imgdata.color.black_table[0] = 16;
              k.imgdata.color.linear_maximum[0] = 1000;
            });
    if (!strcasecmp(cam.make, "Panasonic"))
      for (unsigned encoding : {6u, 7u, 8u})
        for (unsigned divisor : {9u, 10u, 11u, 14u})
          for (bool fits : {true, false})
            s.run(cam, 5544, 3692, 0, 40 << 20, d, [=](Corvid& k) {
              unpacker_data_t& U = k.unpacker_data;
              k.load_raw = &Corvid::panasonic_load_raw;
              U.pana_encoding = encoding;
              U.pana_bits = divisor == 9 ? 14 : 12;
              U.pana8_tags_read = fits ? 0x3F : 0;
              U.data_size = 3692LL * (5544 / divisor) * 16 + (fits ? 0 : 16);
              k.internal_data.pana_black[0] = 140, k.internal_data.pana_black[1] = 150;
              k.internal_data.pana_black[2] = 160;
              for (int c = 0; c < 4; ++c) k.imgdata.color.linear_maximum[c] = 4000u + 10u * c;
            });
    if (!strncasecmp(cam.make, "NIKON", 5))
      for (unsigned rw : {6048u, 8288u})
        for (int layout = 0; layout < 3; ++layout)
          s.run(cam, rw, 5520, 0, 90 << 20, d, [=](Corvid& k) {
            const long long rh = 5520;
            k.unpacker_data.data_size = layout == 0   ? ((((7LL * rw) >> 2) + 15) / 16) * rh * 16
                                        : layout == 1 ? rh * ((((21LL * rw) >> 2) + 15) / 16) * 16
                                                      : 1000;
          });
    if (!strcasecmp(cam.make, "Panasonic"))
      for (const auto& row : kPanasonicSizes)
        for (unsigned cfa = 0; cfa <= 4; ++cfa)
          s.run(cam, (unsigned)row[0], (unsigned)row[1], 0, 2 << 20, d, [cfa](Corvid& k) {
            k.imgdata.makernotes.panasonic.cfa = cfa;
            k.imgdata.makernotes.panasonic.bit_depth = 12 + cfa % 3;
          });
    s.run(cam, 2048, 1536, 0, 60000, d);
    std::string& slot = out[all[i].key];
    slot = slot.empty() ? d.hex() : slot + "," + d.hex();
    // The frames of both sides, one and three samples a pixel, on lines of
    // their own.
    kmo::test::OutcomeDigest pairs;
    for (const auto& wh : kFramePairs)
      for (int samples : {1, 3})
        s.run(cam, wh[0], wh[1], 0, 24 << 20, pairs, [samples](Corvid& k) { k.unpacker_data.raw_samples = samples; });
    // Canon's small raws are marked by 15 sample bits.
    if (!strncasecmp(cam.make, "Canon", 5))
      for (const auto& wh : kFramePairs)
        for (bool turned : {false, true})
          s.run(cam, turned ? wh[1] : wh[0], turned ? wh[0] : wh[1], 0, 24 << 20, pairs,
                [](Corvid& k) { k.unpacker_data.sample_bits = 15; });
    out[all[i].key + "|frames"] = pairs.hex();
  }
  if (part + 1 < kParts) return out;
  // Pentax bodies go by the model ID of their maker notes.
  std::vector<unsigned> ids = {76145, 76180, 76230, 76450, 77970, 78400};
  std::vector<unsigned> widths(std::begin(kRawSides), std::end(kRawSides));
  for (int i = 0; i < kPentaxCropCount; ++i) {
    ids.push_back(kPentaxCrops[i].model_id);
    const int w = kPentaxCrops[i].width;
    if (w) widths.push_back(w > 0 ? (unsigned)w : (unsigned)(-w + 1));
  }
  for (unsigned id : ids) {
    const table_camera_t cam{"PENTAX", "PENTAX K-5", id, 0, nullptr, nullptr};
    kmo::test::OutcomeDigest d;
    for (unsigned w : widths) s.run(cam, w, 4000, 0, 2 << 20, d);
    out["PENTAX|id " + std::to_string(id)] = d.hex();
  }
  return out;
}

std::string referencePath() { return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/camera_sweep_snapshots.txt"; }

class CameraSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(CameraSweep, TableCamerasCompleteAsTheReferenceSays) {
  const std::map<std::string, std::string> now = sweep(GetParam());
  ASSERT_FALSE(now.empty());
  if (kmo::test::writeShareIfAsked("KMO_WRITE_CAMERA_SWEEP", now, GetParam())) GTEST_SKIP() << "reference lines written";
  const std::map<std::string, std::string> ref = kmo::test::readOutcomeReference(referencePath());
  ASSERT_FALSE(ref.empty()) << "no reference at " << referencePath();
  kmo::test::expectOutcomesMatch(now, ref, 20);
}

INSTANTIATE_TEST_SUITE_P(Shares, CameraSweep, ::testing::Range<size_t>(0, kParts));

}  // namespace

}  // namespace rawlib_camera_sweep_test
