// Opening's corrections one maker rule at a time: each case sets up the
// state identification leaves for a kind of file, runs the corrections and
// checks the fields the rule sets, beside a twin the rule must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "rawlib/corvid.h"

namespace rawlib_open_corrections_test {
namespace {

// Marks the left and top of a crop that holds nothing. Opened writes it into the crops before a
// case runs, and the aspect test reads it back to tell that no second crop was made.
constexpr unsigned short kUnset = 0xFFFF;

// The object under test with a readable input behind it, without opening a file. The order of the
// members matters: stream takes the address and length of bytes while it is constructed, so bytes
// has to come first, and it must not be resized or reassigned to a larger size afterwards, or the
// stream would point at freed memory. Its 4096 bytes also stand for the length of the file in the
// X-H2S cases.
struct Opened {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 0);
  Corvid_buffer_datastream stream{bytes.data(), bytes.size()};
  Corvid c{2};
  Opened() {
    c.internal_data.input = &stream;
    for (corvid_raw_inset_crop_t& crop : c.imgdata.sizes.raw_inset_crops) crop.left = crop.top = kUnset;
  }
  // This body runs before the members are destroyed, and c, declared last, goes first. Clearing
  // the pointer here means that Corvid's destructor does not find a stream that belongs to this
  // struct.
  ~Opened() { c.internal_data.input = nullptr; }
  // Sets the raw frame and the visible one, the latter in both pairs of fields, and leaves the
  // margins alone; a case that needs margins sets them itself. Values are cut to 16 bits, so a
  // size must stay below 65536.
  void sizes(unsigned rw, unsigned rh, unsigned w, unsigned h) {
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = (unsigned short)rw, S.raw_height = (unsigned short)rh;
    S.width = S.image_width = (unsigned short)w, S.height = S.image_height = (unsigned short)h;
  }
  // Without a third argument the normalized name equals the model, which suits rules that look at
  // either one. The DNG frame test passes both, since a body such as "LEICA SL3" has "SL3" as its
  // normalized name. snprintf cuts a name that is too long and still ends it with a zero.
  void names(unsigned maker, const char* model, const char* normalized = nullptr) {
    corvid_identity_t& I = c.imgdata.identity;
    I.maker_index = maker;
    snprintf(I.model, sizeof I.model, "%s", model);
    snprintf(I.normalized_model, sizeof I.normalized_model, "%s", normalized ? normalized : model);
  }
};

// An 8-bit lossy DNG of `samples` samples a pixel with black levels.
void lossyDng(Opened& o, int samples) {
  // Both callers share these levels, so the sample count is the sole difference between the case
  // that clears them and the one that keeps them. Nonzero values sit in table entries 0, 4, 5 and
  // 6, which the clearing case covers with its loop over entries 0 to 9.
  o.names(0, "Lossy");
  o.sizes(200, 100, 200, 100);
  o.c.imgdata.identity.dng_version = 0x01040000;
  o.c.imgdata.identity.colors = 3;
  o.c.unpacker_data.compression = 34892;
  o.c.unpacker_data.sample_bits = 8;
  o.c.unpacker_data.raw_samples = samples;
  o.c.load_raw = &Corvid::lossy_dng_load_raw;
  o.c.imgdata.color.black = 64;
  o.c.imgdata.color.black_table[0] = 5;
  o.c.imgdata.color.black_table[4] = o.c.imgdata.color.black_table[5] = 1;
  o.c.imgdata.color.black_table[6] = 7;
}

// One row of the table: setup fills a fresh Opened, the corrections run, and check sees the result
// as const. Because the members are std::function, a plain function such as pentaxK1FourShots can
// stand in for a lambda.
struct Case {
  const char* what;
  std::function<void(Opened&)> setup;
  std::function<void(const Corvid&)> check;
};

// A 5D Mark III sRAW of 5000 x 2500 on a 5200 x 3500 sensor whose first
// area ends at `bottom`.
void sraw5D3(Opened& o, short bottom) {
  // The area reads top, left, bottom, right with both ends included. With bottom 2749 it is 4099 -
  // 100 + 1 = 4000 wide and 2749 - 50 + 1 = 2700 high, which fits the sensor. With 3500 the last
  // row lies one past row 3499, the sensor's last, so the rule must refuse it. The sRAW's aspect
  // is 5000 / 2500 = 2 against about 1.49 for the sensor, and that difference brings the rule into
  // play.
  o.names(8, "EOS 5D Mark III");
  o.c.load_raw = &Corvid::canon_sraw_load_raw;
  o.sizes(5000, 2500, 5000, 2500);
  corvid_canon_makernotes_t& k = o.c.imgdata.makernotes.canon;
  k.sensor_width = 5200, k.sensor_height = 3500;
  k.sensor_areas[0] = {50, 100, bottom, 4099};
}

// An EOS R6 of 6100 x 4100 (6000 x 4000 shown) whose first crop is
// 5000 x 3000 at (11, 13), with the first sensor area `area` and the crop's
// aspect `aspect`.
void r6WithSensorArea(Opened& o, corvid_sensor_area_t area, int aspect = 0) {
  // The area {30, 70, 3929, 5969} starts at left 70 and top 30 and measures 5900 x 3900. With
  // aspect 0 it replaces the crop outright. With a nonzero aspect of 1 the crop keeps its 5000 x
  // 3000 and moves by the area's corner: 11 + 70 = 81 and 13 + 30 = 43.
  o.names(8, "EOS R6");
  o.sizes(6100, 4100, 6000, 4000);
  o.c.imgdata.makernotes.canon.sensor_areas[0] = area;
  o.c.imgdata.sizes.raw_inset_crops[0] = {11, 13, 5000, 3000};
  o.c.imgdata.sizes.raw_aspect = aspect;
}

// Takes left before top, the reverse of the order in a sensor area, so {30, 70, ...} there is
// expected as 70, 30 here.
void expectFirstCrop(const Corvid& c, int left, int top, int width, int height) {
  const corvid_raw_inset_crop_t& c0 = c.imgdata.sizes.raw_inset_crops[0];
  EXPECT_EQ(c0.left, left);
  EXPECT_EQ(c0.top, top);
  EXPECT_EQ(c0.width, width);
  EXPECT_EQ(c0.height, height);
}

// A Nikon file of 640 x 40 mosaic rows, read with the packed loader, whose
// data holds `dataSize` bytes.
void nikonPackedRows(Opened& o, const char* model, long long dataSize) {
  // The size is a declared one; the stream behind it still holds 4096 bytes, so these cases test
  // the choice of loader and do not decode. A 14-bit row of 640 samples is 7 * 640 / 4 = 1120
  // bytes, or 70 blocks of 16, and 40 rows make 44800. Three samples a pixel give 3360 bytes a row
  // and 134400 in all.
  o.names(43, model);
  o.sizes(640, 40, 640, 40);
  o.c.load_raw = &Corvid::packed_load_raw;
  o.c.imgdata.identity.filters = 0x94949494;
  o.c.unpacker_data.data_size = dataSize;
}

// A K-1 file holding four shots, read with the plain loader.
void pentaxK1FourShots(Opened& o) {
  // Leaves the options untouched, so that it serves as it is for the case where the shots stay.
  // The case that merges them adds option bit 1 along with a mosaic and margins.
  o.names(49, "PENTAX K-1");
  o.c.imgdata.identity.raw_count = 4;
  o.c.load_raw = &Corvid::unpacked_load_raw;
  o.sizes(7392, 4950, 7376, 4934);
}

// An X-T1 frame of unpacked data of `bytes`.
void xt1Unpacked(Opened& o, long long bytes) {
  // The frame has 4992 * 3296 = 16453632 samples. At 14 bits each they fill 28793856 bytes and at
  // two bytes 32907264, so the data size alone separates the two Fujifilm cases.
  o.names(18, "X-T1");
  o.c.load_raw = &Corvid::unpacked_load_raw;
  o.sizes(4992, 3296, 4992, 3296);
  o.c.unpacker_data.data_size = bytes;
}

// An X-H2S frame of side x side samples of two bytes, data at the start
// of the file (4096 bytes), which begins with a compressed-data header.
void xh2sUnpacked(Opened& o, unsigned side) {
  // The side decides whether the declared data fits the 4096-byte file: 64 asks for 2 * 64 * 64 =
  // 8192 bytes and is cut short, while 32 asks for 2048 and is held whole. The header is present
  // in both, so a header alone must not switch the loader.
  o.names(18, "X-H2S");
  o.c.load_raw = &Corvid::unpacked_load_raw;
  o.sizes(side, side, side, side);
  o.c.unpacker_data.data_offset = 0;
  o.c.unpacker_data.data_size = 2LL * side * side;
  const uint8_t header[16] = {0x49, 0x53, 0, 0, 14, 0, 6, 3, 0, 3, 0, 3, 0, 1, 0, 1};
  // Copying over the existing bytes keeps the vector's storage, which the stream already points
  // to. The header goes at the front because data_offset is 0.
  std::copy(header, header + 16, o.bytes.begin());
}

using S_t = corvid_image_sizes_t;

// Runs each row on an Opened of its own, so nothing carries over between rows and their order does
// not matter. A new rule belongs here as a row that triggers it and a near twin that just misses
// it. The EXPECT checks let the remaining rows run after a failure, and the trace names the row
// that failed.
TEST(OpenCorrections, EachMakerRuleSetsItsFieldsAndLeavesItsTwinAlone) {
  const Case cases[] = {
      {"Kodak-made EOS D2000 in lossless JPEG loses its black and masked areas",
       [](Opened& o) {
         o.names(29, "EOS D2000C");
         o.c.load_raw = &Corvid::lossless_jpeg_load_raw;
         o.c.imgdata.makernotes.canon.record_mode = 1;
         o.c.imgdata.color.black = 128;
         o.c.imgdata.color.black_table[2] = 9;
         o.c.imgdata.color.maximum = 4095;
         // A nonzero entry, so that the check can see it cleared. The masked areas are not simply
         // zeroed as a whole: the check also wants entry [0][3] to be 1 afterwards.
         o.c.imgdata.sizes.masked_areas[1][2] = 7;
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.color.black, 0u);
         EXPECT_EQ(c.imgdata.color.black_table[2], 0u);
         EXPECT_EQ(c.imgdata.color.maximum, 4501u);
         EXPECT_EQ(c.imgdata.sizes.masked_areas[1][2], 0u);
         EXPECT_EQ(c.imgdata.sizes.masked_areas[0][3], 1u);
         EXPECT_EQ(c.unpacker_data.load_flags & 0x200u, 0x200u);
       }},
      {"the same body without a record mode keeps its levels",
       [](Opened& o) {
         // Maker and loader match the case above, but record_mode is not set here, so black 128
         // and maximum 4095 must come through and load flag 0x200 must stay clear.
         o.names(29, "EOS D6000");
         o.c.load_raw = &Corvid::lossless_jpeg_load_raw;
         o.c.imgdata.color.black = 128;
         o.c.imgdata.color.maximum = 4095;
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.color.black, 128u);
         EXPECT_EQ(c.imgdata.color.maximum, 4095u);
         EXPECT_EQ(c.unpacker_data.load_flags & 0x200u, 0u);
       }},
      {"a Canon sRAW of another aspect takes the sensor's size and its crop",
       [](Opened& o) { sraw5D3(o, 2749); },
       [](const Corvid& c) {
         const S_t& S = c.imgdata.sizes;
         EXPECT_EQ(S.raw_width, 5200);
         EXPECT_EQ(S.raw_height, 3500);
         EXPECT_EQ(S.left_margin, 100);
         EXPECT_EQ(S.top_margin, 50);
         EXPECT_EQ(S.width, 4000);
         EXPECT_EQ(S.image_width, 4000);
         EXPECT_EQ(S.height, 2700);
         EXPECT_EQ(S.image_height, 2700);
         // The row pitch follows the new raw width at eight bytes a pixel: 5200 * 8 = 41600. The
         // EOS 80D case obeys the same relation, 4536 * 8 = 36288. A change to the raw width that
         // left the pitch behind would put rows at the wrong offsets.
         EXPECT_EQ(S.raw_pitch, 5200u * 8);
         EXPECT_EQ(c.unpacker_data.load_flags & 0x100u, 0x100u);
         EXPECT_EQ(S.raw_inset_crops[0].left, 100);
         EXPECT_EQ(S.raw_inset_crops[0].width, 4000);
         EXPECT_EQ(S.raw_inset_crops[0].height, 2700);
       }},
      {"a Nikon Z file of 14-bit packed mosaic rows takes the 14-bit loader",
       [](Opened& o) { nikonPackedRows(o, "Z 7", (((7 * 640 >> 2) + 15) / 16) * 40 * 16); },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::nikon_14bit_load_raw);
         EXPECT_EQ(c.imgdata.identity.filters, 0x94949494u);
       }},
      {"and the D6's of three-channel rows takes it without a mosaic",
       [](Opened& o) { nikonPackedRows(o, "D6", 40 * (((21 * 640 >> 2) + 15) / 16) * 16); },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::nikon_14bit_load_raw);
         // The three-channel layout has all its colours at each pixel, so the mosaic pattern set
         // by the helper has to go. The Z 7 case, with one sample a pixel, keeps it.
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
       }},
      {"a Nikon Z file of another data size, or another Nikon, keeps its loader",
       [](Opened& o) { nikonPackedRows(o, "Z 7", (((7 * 640 >> 2) + 15) / 16) * 40 * 16 + 16); },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::packed_load_raw);
         EXPECT_EQ(c.imgdata.identity.filters, 0x94949494u);
       }},
      {"a Nikon D5's 14-bit rows keep their loader",
       [](Opened& o) {
         o.names(43, "D5");
         o.sizes(640, 40, 640, 40);
         o.c.load_raw = &Corvid::packed_load_raw;
         // The same 44800 bytes that switch the Z 7, so the size by itself is not enough and the
         // model has to match as well.
         o.c.unpacker_data.data_size = (((7 * 640 >> 2) + 15) / 16) * 40 * 16;
       },
       [](const Corvid& c) { EXPECT_TRUE(c.load_raw == &Corvid::packed_load_raw); }},
      {"a Sony linear maximum up to four times the white level is brought to its scale",
       [](Opened& o) {
         o.names(63, "ILCE-7M3");
         o.c.imgdata.color.maximum = 4000;
         // Channel 0 sits exactly on the limit, 4 * 4000 = 16000, which still counts as in range
         // and becomes 4000. The others are slightly lower: channel 3 holds 15997, and the shift
         // by two drops the fraction of 3999.25 to give 3999.
         for (int c = 0; c < 4; c++) o.c.imgdata.color.linear_maximum[c] = 16000 - c;
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.color.linear_maximum[0], 4000u);
         EXPECT_EQ(c.imgdata.color.linear_maximum[3], 15997u >> 2);
       }},
      {"and one past four times, or not above the white level, stays",
       [](Opened& o) {
         o.names(63, "ILCE-7M3");
         o.c.imgdata.color.maximum = 4000;
         // One above 4 * 4000, the first value that the rule leaves as it is.
         o.c.imgdata.color.linear_maximum[0] = 16001;
         o.c.imgdata.color.linear_maximum[1] = 16000;
       },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.color.linear_maximum[0], 16001u); }},
      {"a Sony linear maximum at the white level stays",
       [](Opened& o) {
         o.names(63, "ILCE-7M3");
         o.c.imgdata.color.maximum = 4000;
         // The lower bound is exclusive: a maximum equal to the white level is already on its
         // scale, and dividing it by four would give 1000.
         o.c.imgdata.color.linear_maximum[0] = 4000;
       },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.color.linear_maximum[0], 4000u); }},
      {"an X-Trans file's margins rise to the pattern's period of six, its sizes shrink by as much",
       [](Opened& o) {
         o.names(18, "X-T3");
         o.sizes(6200, 4200, 6000, 4000);
         o.c.imgdata.identity.filters = 9;
         // Each margin rises to the next multiple of six and the visible size loses the same
         // amount, which keeps the far edge in place: top 4 becomes 6 and height 4000 - 2 = 3998,
         // left 7 becomes 12 and width 6000 - 5 = 5995.
         o.c.imgdata.sizes.top_margin = 4, o.c.imgdata.sizes.left_margin = 7;
         // Fills the pattern as it lies on the whole sensor. Once both margins are multiples of
         // six, the pattern of the visible area starts in the same phase, so its corner [5][5]
         // must equal entry 35 here, 35 % 3 = 2.
         for (int i = 0; i < 36; i++) o.c.imgdata.identity.xtrans_absolute[i / 6][i % 6] = (char)(i % 3);
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.sizes.top_margin, 6);
         EXPECT_EQ(c.imgdata.sizes.height, 3998);
         EXPECT_EQ(c.imgdata.sizes.left_margin, 12);
         EXPECT_EQ(c.imgdata.sizes.width, 5995);
         EXPECT_EQ(c.imgdata.identity.xtrans[5][5], 35 % 3);
       }},
      {"and margins on the period keep the sizes and the pattern as placed",
       [](Opened& o) {
         o.names(18, "X-T3");
         o.sizes(6200, 4200, 6000, 4000);
         o.c.imgdata.identity.filters = 9;
         o.c.imgdata.sizes.top_margin = 6, o.c.imgdata.sizes.left_margin = 12;
         // Written straight into the placed pattern, while the absolute one is not filled. The
         // value shows that a file with aligned margins does not have its pattern rebuilt.
         o.c.imgdata.identity.xtrans[5][5] = 2;
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.sizes.top_margin, 6);
         EXPECT_EQ(c.imgdata.sizes.height, 4000);
         EXPECT_EQ(c.imgdata.sizes.left_margin, 12);
         EXPECT_EQ(c.imgdata.sizes.width, 6000);
         EXPECT_EQ(c.imgdata.identity.xtrans[5][5], 2);
       }},
      {"a Canon file's first sensor area is its crop, moved by it where the crop is of another aspect",
       [](Opened& o) { r6WithSensorArea(o, {30, 70, 3929, 5969}, 1); },
       [](const Corvid& c) { expectFirstCrop(c, 81, 43, 5000, 3000); }},
      {"and without an aspect the area sets the whole crop",
       [](Opened& o) { r6WithSensorArea(o, {30, 70, 3929, 5969}); },
       [](const Corvid& c) { expectFirstCrop(c, 70, 30, 5900, 3900); }},
      {"an area of one pixel is a crop of one pixel",
       [](Opened& o) { r6WithSensorArea(o, {30, 70, 30, 70}); },
       [](const Corvid& c) { expectFirstCrop(c, 70, 30, 1, 1); }},
      {"an area that ends before it starts leaves the crop",
       [](Opened& o) { r6WithSensorArea(o, {30, 70, 29, 5969}); },
       [](const Corvid& c) { expectFirstCrop(c, 11, 13, 5000, 3000); }},
      {"a crop past the sensor leaves the sRAW's sizes",
       [](Opened& o) { sraw5D3(o, 3500); },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.sizes.raw_width, 5000);
         EXPECT_EQ(c.imgdata.sizes.width, 5000);
         EXPECT_EQ(c.unpacker_data.load_flags & 0x100u, 0u);
       }},
      {"the EOS 80D's sRAW of 4032 x 3402 is laid out anew",
       [](Opened& o) {
         o.names(8, "EOS 80D");
         o.c.load_raw = &Corvid::canon_sraw_load_raw;
         o.sizes(4032, 3402, 4032, 3402);
         // No usable sensor area, so the layout checked below comes from the 80D's own size rule.
         // That rule regroups the same samples, 4032 * 3402 = 4536 * 3024 = 13716864, and the
         // visible size is what the margins leave: 3024 - 8 = 3016 and 4536 - 28 = 4508.
         o.c.imgdata.makernotes.canon.sensor_areas[0] = {-1, -1, -1, -1};
       },
       [](const Corvid& c) {
         const S_t& S = c.imgdata.sizes;
         EXPECT_EQ(S.raw_height, 3024);
         EXPECT_EQ(S.raw_width, 4536);
         EXPECT_EQ(S.height, 3016);
         EXPECT_EQ(S.image_height, 3016);
         EXPECT_EQ(S.width, 4508);
         EXPECT_EQ(S.image_width, 4508);
         EXPECT_EQ(S.top_margin, 8);
         EXPECT_EQ(S.left_margin, 28);
         EXPECT_EQ(S.raw_pitch, 36288u);
         EXPECT_EQ(c.unpacker_data.load_flags & 0x100u, 0x100u);
       }},
      {"a Pentax four-shot file read as one becomes a four-colour image",
       [](Opened& o) {
         pentaxK1FourShots(o);
         o.c.imgdata.identity.colors = 3;
         o.c.imgdata.identity.filters = 0x94949494;
         o.c.imgdata.options.options |= 1;
         // Two pixels go from each side: the margins rise by 2, to 8 and 10, and the sizes fall by
         // 4, from 7376 x 4934 to 7372 x 4930.
         o.c.imgdata.sizes.top_margin = 6, o.c.imgdata.sizes.left_margin = 8;
       },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.identity.raw_count, 1u);
         EXPECT_EQ(c.imgdata.identity.colors, 4);
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
         EXPECT_EQ(c.imgdata.sizes.top_margin, 8);
         EXPECT_EQ(c.imgdata.sizes.left_margin, 10);
         EXPECT_EQ(c.imgdata.sizes.width, 7372);
         EXPECT_EQ(c.imgdata.sizes.height, 4930);
         EXPECT_EQ(c.internal_output_params.mix_green, 1u);
         // The loader chosen for the file is kept in shot_loader when load_raw is replaced.
         // Setting load_raw first would lose it.
         EXPECT_TRUE(c.shot_loader == &Corvid::unpacked_load_raw);
         EXPECT_TRUE(c.load_raw == &Corvid::pentax_4shot_load_raw);
       }},
      {"without the option the four shots stay",
       pentaxK1FourShots,
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.identity.raw_count, 4u);
         EXPECT_TRUE(c.load_raw == &Corvid::unpacked_load_raw);
       }},
      {"the Leaf Credo 50 gets its fixed pre-multipliers",
       [](Opened& o) {
         o.names(31, "Credo 50");
         // The two greens are expected to be 1 with or without the rule, so the first and third
         // values are the ones that prove it ran.
         for (float& p : o.c.imgdata.color.pre_multipliers) p = 1.f;
       },
       [](const Corvid& c) {
         const float* p = c.imgdata.color.pre_multipliers;
         EXPECT_FLOAT_EQ(p[0], 2.51004f);
         EXPECT_FLOAT_EQ(p[1], 1.f);
         EXPECT_FLOAT_EQ(p[2], 1.3044612f);
         EXPECT_FLOAT_EQ(p[3], 1.f);
       }},
      {"Nikon's YUV files become three-sample images with a fixed tone curve",
       [](Opened& o) {
         o.names(43, "COOLPIX P7700");
         o.c.load_raw = &Corvid::nikon_yuv_load_raw;
         o.c.imgdata.identity.filters = 0x94949494;
         o.c.imgdata.color.black = 200;
         o.c.imgdata.color.black_table[1] = 3;
         // An off-diagonal value, so that the identity matrix expected below cannot be one that
         // was there already. The fourth column has to be zero as well.
         o.c.imgdata.color.rgb_from_camera[0][1] = 0.5f;
       },
       [](const Corvid& c) {
         const corvid_colordata_t& C = c.imgdata.color;
         EXPECT_TRUE(c.load_raw == &Corvid::nikon_load_sraw);
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
         EXPECT_EQ(c.imgdata.identity.colors, 3);
         EXPECT_EQ(c.unpacker_data.raw_samples, 3);
         EXPECT_EQ(C.black, 0u);
         EXPECT_EQ(C.black_table[1], 0u);
         for (int i = 0; i < 3; i++)
           for (int j = 0; j < 4; j++) EXPECT_EQ(C.rgb_from_camera[i][j], i == j ? 1.f : 0.f) << i << j;
         EXPECT_EQ(C.curve[0], 0);
         // The last point of the curve is cut to a whole number, not rounded: the formula gives
         // about 16287.6 at x = 1.
         EXPECT_EQ(C.curve[3072], 16287);
         for (int i : {1, 100, 768, 1536, 2304, 3071}) {
           const double x = i / 3072.0;
           // For very small x the first term outweighs the others and p is slightly positive, so 1
           // - exp(p) falls below zero. At index 1 the clamp to zero is therefore needed; without
           // it a negative value would be wanted from an unsigned curve.
           const double p = 0.0579342238397656 * x - 3.28163551282665 * x * x + 8.43136004842678 * x * x * x -
                            10.3533181861023 * x * x * x * x;
           // A tolerance of one allows for the curve's whole numbers, which can lie almost a full
           // step below the exact value.
           EXPECT_NEAR(C.curve[i], 16383 * std::max(0.0, 1 - std::exp(p)), 1.0) << i;
         }
         // The curve must not fall anywhere, which the six sampled points cannot show. ASSERT
         // leaves this check at the first drop instead of reporting thousands of them, and the
         // cases after it still run.
         for (int i = 1; i <= 3072; i++) ASSERT_GE(C.curve[i], C.curve[i - 1]) << i;
       }},
      {"Pentax body 77012 scales its stored balance presets",
       [](Opened& o) {
         o.names(49, "PENTAX K-3");
         o.c.imgdata.lens.makernotes.cam_id = 77012;
         corvid_colordata_t& C = o.c.imgdata.color;
         // Red is scaled by 1.0503 and blue by 2.2867 while green stays, and the integer results
         // are cut: 1000 becomes 1050 and 2286, and in the next preset 3000 becomes 6860.
         C.wb_presets[0][0] = 1000, C.wb_presets[0][1] = 1000, C.wb_presets[0][2] = 1000;
         C.wb_presets[1][0] = 2000, C.wb_presets[1][1] = 1024, C.wb_presets[1][2] = 3000,
         C.wb_presets[1][3] = 1024;
         C.wb_presets[2][0] = 500;  // no green: not a preset
         // The first column is the temperature, followed by the multipliers. These are floats, so
         // the scaled values keep their fractions, unlike the integer presets.
         C.wb_cct_presets[0][0] = 5000, C.wb_cct_presets[0][1] = 2, C.wb_cct_presets[0][3] = 3;
         C.wb_cct_presets[1][1] = 2;  // no temperature: not a preset
       },
       [](const Corvid& c) {
         const corvid_colordata_t& C = c.imgdata.color;
         EXPECT_EQ(C.wb_presets[0][0], 1050);
         EXPECT_EQ(C.wb_presets[0][1], 1000);
         EXPECT_EQ(C.wb_presets[0][2], 2286);
         EXPECT_EQ(C.wb_presets[1][0], 2100);
         EXPECT_EQ(C.wb_presets[1][2], 6860);
         EXPECT_EQ(C.wb_presets[2][0], 500);
         EXPECT_FLOAT_EQ(C.wb_cct_presets[0][1], 2 * 1.0503f);
         EXPECT_FLOAT_EQ(C.wb_cct_presets[0][3], 3 * 2.2867f);
         EXPECT_FLOAT_EQ(C.wb_cct_presets[1][1], 2.f);
         // The pre-multipliers are taken from preset 1 after it is scaled. Copying them before
         // that would give 2000 and 3000 for red and blue.
         const float want[4] = {2100, 1024, 6860, 1024};
         for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(C.pre_multipliers[i], want[i]) << i;
       }},
      // An 8-bit lossy DNG of three samples a pixel holds finished
      // values: its black levels go; one of one sample keeps them.
      {"an 8-bit three-sample lossy DNG loses its black levels",
       [](Opened& o) { lossyDng(o, 3); },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.color.black, 0u);
         for (int i = 0; i < 10; i++) EXPECT_EQ(c.imgdata.color.black_table[i], 0u) << i;
       }},
      {"and one of one sample keeps them",
       [](Opened& o) { lossyDng(o, 1); },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.color.black, 64u);
         EXPECT_EQ(c.imgdata.color.black_table[0], 5u);
         EXPECT_EQ(c.imgdata.color.black_table[6], 7u);
       }},
      {"a Fujifilm file whose data is 14-bit packed gets that loader",
       [](Opened& o) { xt1Unpacked(o, 4992LL * 3296 * 7 / 4); },
       [](const Corvid& c) { EXPECT_TRUE(c.load_raw == &Corvid::fuji_14bit_load_raw); }},
      {"and one of two bytes a sample keeps the plain loader",
       [](Opened& o) { xt1Unpacked(o, 4992LL * 3296 * 2); },
       [](const Corvid& c) { EXPECT_TRUE(c.load_raw == &Corvid::unpacked_load_raw); }},
      // An X-H2S file of two bytes a sample that the file cuts short holds
      // compressed data: its header gives the loader and the frame; one the
      // file holds whole is plain.
      {"an X-H2S frame cut short by the file is read by its compressed header",
       [](Opened& o) { xh2sUnpacked(o, 64); },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::fuji_compressed_load_raw);
         EXPECT_EQ(c.imgdata.sizes.raw_width, 768);
         // The offset moves past the 16 header bytes, so the compressed loader starts on the data
         // behind them.
         EXPECT_EQ(c.unpacker_data.data_offset, 16);
       }},
      {"and one the file holds whole keeps the plain loader",
       [](Opened& o) { xh2sUnpacked(o, 32); },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::unpacked_load_raw);
         EXPECT_EQ(c.imgdata.sizes.raw_width, 32);
       }},
      {"and one ending exactly at the file's end keeps the plain loader",
       [](Opened& o) {
         xh2sUnpacked(o, 32);
         // No square frame of two-byte samples fills 4096 bytes, so the frame is made 64 x 32,
         // which does: 64 * 32 * 2. Data that ends on the file's last byte is whole, so the
         // comparison with the file's end must not count equality as cut short.
         o.sizes(64, 32, 64, 32);
         o.c.unpacker_data.data_size = (long long)o.bytes.size();
       },
       [](const Corvid& c) {
         EXPECT_TRUE(c.load_raw == &Corvid::unpacked_load_raw);
         EXPECT_EQ(c.imgdata.sizes.raw_width, 64);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Opened o;
    k.setup(o);
    o.c.open_corrections();
    k.check(o.c);
  }
}

// A DNG of full-colour pixels read through the DNG code whose channels have
// unequal ranges (white less black less the channel's own black) scales
// each channel's multipliers by the widest range over its own and takes
// that range as its white; ranges of 20 to 1 or more, a range of 1 or
// less, a colour filter, a channel count out of 2 to 4 or one of the
// options that keep the stored values leave it.
TEST(OpenCorrections, DngChannelsOfUnequalRangesAreBalancedToTheWidest) {
  // A channel's range here is its white less 10, from the common black of 6 and the pattern's 4.
  // Whites of 110 and 2000 give 1990 / 100 = 19.9, still scaled, while 2010 gives exactly 20 and
  // is not. Whites of 11 and 12 give ranges of 1 and 2, either side of the lower limit.
  const struct {
    const char* what;
    unsigned white[4];
    int colours;
    unsigned filters, options, sdk;
    bool scaled;
  } cases[] = {
      {"three ranges", {1010, 2010, 1510, 0}, 3, 0, 0, 1, true},
      {"four ranges", {1010, 2010, 1510, 510}, 4, 0, 0, 1, true},
      {"two ranges", {1010, 2010, 0, 0}, 2, 0, 0, 1, true},
      {"one channel", {1010, 2010, 0, 0}, 1, 0, 0, 1, false},
      {"widest just under 20 times the narrowest", {110, 2000, 1510, 0}, 3, 0, 0, 1, true},
      {"widest 20 times the narrowest", {110, 2010, 1510, 0}, 3, 0, 0, 1, false},
      {"narrowest of 1", {11, 20, 15, 0}, 3, 0, 0, 1, false},
      {"narrowest of 2", {12, 20, 15, 0}, 3, 0, 0, 1, true},
      {"a colour filter", {1010, 2010, 1510, 0}, 3, 0x94949494, 0, 1, false},
      {"not through the DNG code", {1010, 2010, 1510, 0}, 3, 0, 0, 0, false},
      {"option 0x1000", {1010, 2010, 1510, 0}, 3, 0, 0x1000, 1, false},
      {"option 0x2000", {1010, 2010, 1510, 0}, 3, 0, 0x2000, 1, false},
      {"option 0x8000", {1010, 2010, 1510, 0}, 3, 0, 0x8000, 1, false},
      {"options beside them", {1010, 2010, 1510, 0}, 3, 0, 0x4FFF & ~0x1000u, 1, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Opened o;
    o.sizes(64, 64, 64, 64);
    Corvid& c = o.c;
    c.imgdata.identity.dng_version = 0x01040000;
    c.imgdata.identity.colors = k.colours;
    c.imgdata.identity.filters = k.filters;
    c.imgdata.options.options = k.options;
    c.imgdata.options.dng_sdk_flags = k.sdk;
    c.imgdata.color.maximum = 4000;
    // This black is added back to the new white level: for the first case the widest range is 2000
    // and the maximum becomes 2003.
    c.imgdata.color.black_table[0] = 3;
    c.imgdata.color.dng_levels.black = 6;
    for (int i = 0; i < 4; i++) {
      c.imgdata.color.dng_levels.white[i] = k.white[i];
      c.imgdata.color.dng_levels.black_pattern[i] = 4;
      // The two sets start at different values, so the check can tell scaling from overwriting: a
      // factor of 2 must give 2 here and 4 in the pre-multipliers.
      c.imgdata.color.camera_multipliers[i] = 1.f;
      c.imgdata.color.pre_multipliers[i] = 2.f;
    }
    c.open_corrections();
    int widest = 0;
    for (int i = 1; i < k.colours; i++)
      if (k.white[i] > k.white[widest]) widest = i;
    const float hi = (float)k.white[widest] - 10;
    EXPECT_EQ(c.imgdata.color.maximum, k.scaled ? (unsigned)hi + 3 : 4000u);
    for (int i = 0; i < 4; i++) {
      // Channels past the colour count keep their multipliers. The test also guards the division
      // below, as an unused white of 0 would make its range -10. In the first case the factors are
      // 2000 / 1000 = 2, 1 and 2000 / 1500, about 1.33.
      const bool own = k.scaled && i < k.colours;
      const float f = own ? hi / ((float)k.white[i] - 10) : 1.f;
      EXPECT_FLOAT_EQ(c.imgdata.color.camera_multipliers[i], f) << i;
      EXPECT_FLOAT_EQ(c.imgdata.color.pre_multipliers[i], 2 * f) << i;
    }
  }
}

// A crop of another aspect than the one stored with the image gets a second
// crop of the stored aspect, centred across or down; one within 2 % of it,
// or an aspect outside the plausible range, gets none.
TEST(OpenCorrections, ACropOfAnotherAspectGetsASecondCropOfTheStoredOne) {
  // The aspect is width over height times 1000. For 1500, the crop of 4000 x 2000 narrows to 3000
  // and moves right by half the difference, 10 + 500 = 510. For 2000, the crop of 4000 x 3000
  // drops to 2000 rows and starts at 20 + 500 = 520. 1340 is about 0.5 % from 4000 / 3000, and in
  // the last row 200 + 4000 runs past the width of 4100.
  struct Aspect {
    unsigned raw_w, raw_h, aspect;
    corvid_raw_inset_crop_t c0, want;
  };
  const Aspect rows[] = {
      {4100, 2100, 1500, {10, 20, 4000, 2000}, {510, 20, 3000, 2000}},
      {4100, 3100, 2000, {10, 20, 4000, 3000}, {10, 520, 4000, 2000}},
      {4100, 3100, 1340, {10, 20, 4000, 3000}, {kUnset, kUnset, 0, 0}},
      {4100, 3100, 98, {10, 20, 4000, 3000}, {kUnset, kUnset, 0, 0}},
      {4100, 3100, 2000, {200, 20, 4000, 3000}, {kUnset, kUnset, 0, 0}},  // past the frame
  };
  for (const Aspect& k : rows) {
    Opened o;
    o.sizes(k.raw_w, k.raw_h, k.raw_w, k.raw_h);
    o.c.imgdata.sizes.raw_aspect = (unsigned short)k.aspect;
    o.c.imgdata.sizes.raw_inset_crops[0] = k.c0;
    o.c.open_corrections();
    const corvid_raw_inset_crop_t& c1 = o.c.imgdata.sizes.raw_inset_crops[1];
    EXPECT_EQ(c1.left, k.want.left) << k.aspect;
    EXPECT_EQ(c1.top, k.want.top) << k.aspect;
    // Where no crop is wanted, the marker left in place by Opened is the whole expectation, and
    // the size is not looked at.
    if (k.want.left != kUnset) {
      EXPECT_EQ(c1.width, k.want.width) << k.aspect;
      EXPECT_EQ(c1.height, k.want.height) << k.aspect;
    }
  }
}

// Panasonic's per-channel blacks become a common black and a table; those
// of encoding 4 are 15 higher, and encoding 5 takes zeros for no bad pixels.
TEST(OpenCorrections, PanasonicBlacksSplitIntoACommonBlackAndATable) {
  // The lowest channel becomes the common black and the table holds what each has above it, with
  // the fourth entry repeating the second. For encoding 4, 140, 130 and 150 first become 155, 145
  // and 165, giving 145 and a table of 10, 0, 20, 0.
  struct Blacks {
    unsigned encoding, in[3];
    unsigned black, table[4];
    int zero_is_bad;
  };
  const Blacks rows[] = {{4, {140, 130, 150}, 145, {10, 0, 20, 0}, 1},
                         {5, {140, 160, 150}, 140, {0, 20, 10, 20}, 0},
                         {6, {100, 100, 90}, 90, {10, 10, 0, 10}, 1}};
  for (const Blacks& k : rows) {
    Opened o;
    o.names(47, "DC-G9");
    o.c.load_raw = &Corvid::panasonic_load_raw;
    o.c.unpacker_data.pana_encoding = k.encoding;
    for (int c = 0; c < 3; c++) o.c.internal_data.pana_black[c] = k.in[c];
    // Starts switched on, so that encoding 5 has to clear it and the other two have to leave it.
    o.c.internal_output_params.zero_is_bad = 1;
    o.c.open_corrections();
    const corvid_colordata_t& C = o.c.imgdata.color;
    EXPECT_EQ(C.black, k.black) << k.encoding;
    for (int c = 0; c < 4; c++) EXPECT_EQ(C.black_table[c], k.table[c]) << k.encoding << " " << c;
    EXPECT_EQ(o.c.internal_output_params.zero_is_bad, k.zero_is_bad) << k.encoding;
  }
}

// DNG widths and heights by body: each rule's frame and the size it leaves.
TEST(OpenCorrections, DngFramesOfTheBodiesWithRulesLoseTheirEdges) {
  // There is no starting height because the test uses raw_height for it, so a wanted height below
  // raw_height means rows were cut, as with the SL2's 4000 to 3984. Some rows are twins that
  // differ in one number: the SLT-A55V narrows to 4920 at a height of 3279 and keeps 4928 at 3280,
  // and the SL3 keeps its width at a raw width of 6000.
  struct Frame {
    unsigned maker;
    const char* model;
    const char* normalized;
    unsigned raw_width, raw_height, width;
    unsigned want_width, want_height;
  };
  const Frame frames[] = {
      {32, "LEICA SL3", "SL3", 7424, 4000, 7400, 7386, 4000},
      {32, "LEICA SL3", "SL3", 9536, 4000, 9500, 9488, 4000},
      {32, "LEICA SL3", "SL3", 5312, 4000, 5300, 5282, 4000},
      {32, "LEICA SL3", "SL3", 6000, 4000, 6000, 6000, 4000},
      {32, "LEICA SL2", "SL2", 6000, 4000, 6000, 6000, 3984},
      {47, "DMC-LX100", "DMC-LX100", 4400, 3000, 4400, 4288, 3000},
      {63, "DSLR-A900", "DSLR-A900", 5504, 3700, 5504, 5496, 3700},
      {63, "DSLR-A850", "DSLR-A850", 5504, 3664, 5504, 5472, 3664},
      {63, "DSLR-A700", "DSLR-A700", 3984, 2600, 3984, 3925, 2600},
      {63, "DSLR-A700", "DSLR-A700", 4288, 2856, 4288, 4256, 2856},
      {63, "SLT-A55V", "SLT-A55V", 4928, 3279, 4928, 4920, 3279},
      {63, "SLT-A55V", "SLT-A55V", 4928, 3280, 4928, 4928, 3280},
  };
  for (const Frame& f : frames) {
    Opened o;
    o.names(f.maker, f.model, f.normalized);
    // The nonzero version makes the object count as a DNG, which these frame rules are about. It
    // has to be set before the corrections run.
    o.c.imgdata.identity.dng_version = 0x1040000;
    o.sizes(f.raw_width, f.raw_height, f.width, f.raw_height);
    o.c.open_corrections();
    EXPECT_EQ(o.c.imgdata.sizes.width, f.want_width) << f.model << " " << f.raw_width << "x" << f.raw_height;
    EXPECT_EQ(o.c.imgdata.sizes.height, f.want_height) << f.model << " " << f.raw_width << "x" << f.raw_height;
  }
}

}  // namespace
}  // namespace rawlib_open_corrections_test
