// The limits the loaders hold their setup to before they read a pixel: a
// value just past each limit is refused with its own reason, and the value
// at the limit passes that check (whatever the loader then makes of the
// data behind it).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "tests/support/rawlib/loader_fixture.h"

// Helpers in a namespace of their own: test files are compiled together in
// a unity build.
namespace decoders_loader_limits_test {

namespace {

using kmo::test::LoaderFixture;
using Loader = LoaderFixture::Loader;

// Sets one setup value just past a loader's limit, then at the limit, and compares the reasons the
// loader gives. A table entry pairs a loader with a setter, the two values and the expected
// refusal. Each value runs on a fresh fixture that starts as an 8x8 frame over 4096 zero bytes;
// the setter runs last, so it can replace any of that. Two further tests use tables of their own,
// for loaders without a usable output buffer and for a raw size of 0. They read the noted failure,
// which lives outside the fixture and so is cleared before each run.
struct Limit {
  const char* name;
  Loader loader;
  // Sets the value under test on a fixture of a small mosaic image.
  std::function<void(LoaderFixture&, int)> set;
  // The refused value lies outside the limit, which may be a lower one: for the RD175 width 1533
  // is refused and 1534 accepted. The two need not be neighbours, as with the RAF colour pattern,
  // where 1 is refused and 16 accepted.
  int refused, accepted;
  // The exception kind expected for the refused value. The kind that the accepted value ends with
  // is not checked.
  int kind;
  const char* reason;  // the whole reason given for the refused value
};

// A filter pattern of 0 means no mosaic, so with three colours the loader sees a full-colour
// image. Setters call this for loaders that would otherwise stop at a different check than the one
// under test.
void full_colour(LoaderFixture& fx) {
  fx.pattern(0, 3);
}

// Writes all three coding fields on each call, so an entry that tests one passes 0, a valid value,
// for the other two. The refusal lists them in the same order: a tail of 17 gives "17, 0, 0".
void olympus_fields(LoaderFixture& fx, int tail, int diff, int k) {
  corvid_olympus_makernotes_t& o = fx.corvid().imgdata.makernotes.olympus;
  o.tail_bits = tail;
  o.diff_mode = diff;
  o.k_max = k;
}

// Prepares a DNG with one sample a pixel and square tiles. Setters that test the tile width or the
// sample count must change that field after this call, because it writes both.
void dng(LoaderFixture& fx, int tile, int bits) {
  Corvid& c = fx.corvid();
  c.imgdata.identity.dng_version = 0x01040000;
  c.unpacker_data.raw_samples = 1;
  // A tile size of INT_MAX selects data in strips; 8 makes one tile cover the 8x8 frame. The bit
  // limits are tested both ways, as tiles and strips are separate cases of the same loader.
  c.unpacker_data.tile_width = c.unpacker_data.tile_length = tile;
  fx.sample_bits(bits);
}

// A compressed RAF's strip geometry, each field valid unless changed.
struct FujiStrips {
  // One strip of 768 pixels spans the raw width that set() gives the frame, so widths of 767 and
  // 769 are the nearest ones that do not fit.
  int strips = 1, lines = 1, width = 768, bits = 14, cfa = 0;
  // Copies the fields to the fixture, so a field has to be changed before this is called. The
  // frame size is fixed here and does not follow the changed field.
  void set(LoaderFixture& fx) const {
    unpacker_data_t& u = fx.corvid().unpacker_data;
    // Replaces the 8x8 frame from reason_after, which is too narrow for a strip of 768 pixels.
    fx.geometry(768, 6);
    u.fuji_strip_count = strips;
    u.fuji_line_count = lines;
    u.fuji_strip_width = width;
    u.fuji_sample_bits = bits;
    u.fuji_cfa_kind = cfa;
  }
};

// A striped NEF of one directory at the data, 12-bit samples in strips of
// two rows, each field valid unless changed.
struct NefStrips {
  // Four strips of two rows cover the eight rows of the frame that reason_after sets, which is why
  // set() leaves the geometry alone.
  int rows_per_strip = 2, strips = 4, bits = 12;
  void set(LoaderFixture& fx) const {
    Corvid& c = fx.corvid();
    c.unpacker_data.ifd_count = 1;
    tiff_ifd_t& ifd = c.ifds[0];
    ifd.offset = 0;
    ifd.rows_per_strip = rows_per_strip;
    ifd.strip_offsets_count = strips;
    // The table has room for four offsets whatever the strip count says, so a count tested here
    // must stay within 4. The zeroed entries place each strip at the start of the data.
    ifd.strip_offsets = static_cast<long long*>(c.calloc(4, sizeof(long long)));
    fx.sample_bits(bits);
  }
};

// A limit on one field of a layout: the layout with only that field changed
// is set on the fixture.
template <typename Layout>
Limit field_limit(const char* name, Loader loader, int Layout::*field, int refused, int accepted,
                  const char* reason) {
  // The setter captures the member pointer by value, so it stays usable after this function
  // returns and the entry is stored in the table.
  return {name,
          loader,
          [field](LoaderFixture& fx, int v) {
            // A new layout for each call brings back the valid defaults. With FujiStrips::bits and
            // 13, for example, the fixture gets one strip, one line, a width of 768 and colour
            // pattern 0, and only the sample size is wrong.
            Layout l;
            l.*field = v;
            l.set(fx);
          },
          refused,
          accepted,
          CORVID_EXC_CORRUPT_DATA,
          reason};
}

// The RAF entries share one reason, so the text alone does not tell which field was refused. Only
// the single change to an otherwise valid layout ties a refusal to its field.
Limit fuji(const char* name, int FujiStrips::*field, int refused, int accepted) {
  return field_limit(name, &Corvid::fuji_compressed_load_raw, field, refused, accepted,
                     "compressed RAF: strip geometry not valid at 0x0");
}

// As with the RAF entries, one reason serves each field of the layout, so the other fields must
// stay valid for an entry to mean anything.
Limit nef(const char* name, int NefStrips::*field, int refused, int accepted) {
  return field_limit(name, &Corvid::nikon_load_striped_packed_raw, field, refused, accepted,
                     "NEF: strip layout not valid");
}

// Raw size and tile size are set apart, so an entry can make a tile larger than the image (9 on 8)
// or cut it into many tiles: a raw width of 1025 with tiles 1 wide and 2 long over 2 rows makes
// 1025 tiles.
void sony_tiles(LoaderFixture& fx, int raw_width, int raw_height, int tile_width, int tile_length) {
  fx.geometry(raw_width, raw_height);
  full_colour(fx);
  fx.corvid().unpacker_data.tile_width = tile_width;
  fx.corvid().unpacker_data.tile_length = tile_length;
}

const std::vector<Limit>& limits() {
  // Built once, on the first call. Many reasons quote the refused value or the frame size, so
  // changing a number in an entry or in a helper's geometry means changing its text too.
  static const std::vector<Limit> table = {
      {"QuickTake width", &Corvid::quicktake_100_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(v, 8); }, 641, 640, CORVID_EXC_CORRUPT_DATA,
       "QuickTake: size 641x8 above 640x480"},
      {"QuickTake height", &Corvid::quicktake_100_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(8, v); }, 481, 480, CORVID_EXC_CORRUPT_DATA,
       "QuickTake: size 8x481 above 640x480"},
      {"Rollei width", &Corvid::rollei_load_raw, [](LoaderFixture& fx, int v) { fx.geometry(v, 2); }, 32768,
       32767, CORVID_EXC_BAD_FILE, "Rollei: size 32768x2 above the largest"},
      {"Rollei height", &Corvid::rollei_load_raw, [](LoaderFixture& fx, int v) { fx.geometry(2, v); }, 32768,
       32767, CORVID_EXC_BAD_FILE, "Rollei: size 2x32768 above the largest"},
      {"RD175 width", &Corvid::minolta_rd175_load_raw, [](LoaderFixture& fx, int v) { fx.geometry(v, 986); },
       1533, 1534, CORVID_EXC_BAD_FILE, "RD175: raw size 1533x986 below the sensor's"},
      {"RD175 height", &Corvid::minolta_rd175_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(1534, v); }, 985, 986, CORVID_EXC_BAD_FILE,
       "RD175: raw size 1534x985 below the sensor's"},
      {"ORF tail bits", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, v, 0, 0); }, 17, 16, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields 17, 0, 0 outside 0 to 16"},
      {"ORF negative tail bits", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, v, 0, 0); }, -1, 0, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields -1, 0, 0 outside 0 to 16"},
      {"ORF difference mode", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, 0, v, 0); }, 17, 16, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields 0, 17, 0 outside 0 to 16"},
      {"ORF negative difference mode", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, 0, v, 0); }, -1, 0, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields 0, -1, 0 outside 0 to 16"},
      {"ORF largest k", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, 0, 0, v); }, 17, 16, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields 0, 0, 17 outside 0 to 16"},
      {"ORF negative largest k", &Corvid::olympus14_load_raw,
       [](LoaderFixture& fx, int v) { olympus_fields(fx, 0, 0, v); }, -1, 0, CORVID_EXC_CORRUPT_DATA,
       "ORF: coding fields 0, 0, -1 outside 0 to 16"},
      {"NEF short padded row", &Corvid::nikon_load_padded_packed_raw,
       [](LoaderFixture& fx, int v) { fx.flags(v); }, 1999, 2000, CORVID_EXC_CORRUPT_DATA,
       "NEF: padded row of 1999 bytes"},
      {"NEF long padded row", &Corvid::nikon_load_padded_packed_raw,
       [](LoaderFixture& fx, int v) { fx.flags(v); }, 64001, 64000, CORVID_EXC_CORRUPT_DATA,
       "NEF: padded row of 64001 bytes"},
      {"Kodak RADC width", &Corvid::kodak_radc_load_raw, [](LoaderFixture& fx, int v) { fx.geometry(v, 8); },
       769, 768, CORVID_EXC_CORRUPT_DATA, "Kodak RADC: size 769x8 above the largest"},
      {"Kodak RADC visible width", &Corvid::kodak_radc_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(768, 8, v, 8); }, 769, 768, CORVID_EXC_CORRUPT_DATA,
       "Kodak RADC: size 768x8 above the largest"},
      {"Kodak RADC height", &Corvid::kodak_radc_load_raw, [](LoaderFixture& fx, int v) { fx.geometry(8, v); },
       513, 512, CORVID_EXC_CORRUPT_DATA, "Kodak RADC: size 8x513 above the largest"},
      {"Kodak RADC visible height", &Corvid::kodak_radc_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(8, 512, 8, v); }, 513, 512, CORVID_EXC_CORRUPT_DATA,
       "Kodak RADC: size 8x512 above the largest"},
      {"Kodak RADC narrowest", &Corvid::kodak_radc_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(8, 8, v, 8); }, 1, 2, CORVID_EXC_CORRUPT_DATA,
       "Kodak RADC: width 1 of 8 stored"},
      {"Kodak RADC wider than stored", &Corvid::kodak_radc_load_raw,
       [](LoaderFixture& fx, int v) { fx.geometry(8, 8, v, 8); }, 9, 8, CORVID_EXC_CORRUPT_DATA,
       "Kodak RADC: width 9 of 8 stored"},
      {"Kodak preview no channel", &Corvid::kodak_thumb_load_raw,
       [](LoaderFixture& fx, int v) {
         full_colour(fx);
         // The channel count sits above the low five bits of the format word: 1 is stored as 32,
         // and a refused 0 leaves the whole word 0.
         fx.corvid().unpacker_data.thumb_sample_format = v << 5;
       },
       0, 1, CORVID_EXC_CORRUPT_DATA, "Kodak preview: 0 channels"},
      {"Kodak preview five channels", &Corvid::kodak_thumb_load_raw,
       [](LoaderFixture& fx, int v) {
         full_colour(fx);
         // Five channels are stored as 5 << 5 = 160, and the expected reason names the count 5,
         // not the stored word.
         fx.corvid().unpacker_data.thumb_sample_format = v << 5;
       },
       5, 4, CORVID_EXC_CORRUPT_DATA, "Kodak preview: 5 channels"},
      {"Hasselblad samples", &Corvid::hasselblad_load_raw,
       [](LoaderFixture& fx, int v) { fx.corvid().unpacker_data.raw_samples = v; }, 7, 6,
       CORVID_EXC_CORRUPT_DATA, "Hasselblad: 7 samples a pixel"},
      {"DNG strips of no bits", &Corvid::packed_dng_load_raw,
       [](LoaderFixture& fx, int v) { dng(fx, INT_MAX, v); }, 0, 1, CORVID_EXC_CORRUPT_DATA,
       "DNG: 0 bits a sample"},
      {"DNG strips of 17 bits", &Corvid::packed_dng_load_raw,
       [](LoaderFixture& fx, int v) { dng(fx, INT_MAX, v); }, 17, 16, CORVID_EXC_CORRUPT_DATA,
       "DNG: 17 bits a sample"},
      {"DNG tiles of no bits", &Corvid::packed_dng_load_raw, [](LoaderFixture& fx, int v) { dng(fx, 8, v); },
       0, 1, CORVID_EXC_CORRUPT_DATA, "DNG: 0 bits a sample"},
      {"DNG tiles of 17 bits", &Corvid::packed_dng_load_raw, [](LoaderFixture& fx, int v) { dng(fx, 8, v); },
       17, 16, CORVID_EXC_CORRUPT_DATA, "DNG: 17 bits a sample"},
      // A row of tiles reaches at most twice the raw width of 8.
      {"DNG tile width", &Corvid::packed_dng_load_raw,
       [](LoaderFixture& fx, int v) {
         dng(fx, 8, 16);
         // Only the width changes; the tile length stays 8 and the samples stay at a valid 16
         // bits, so neither of them can cause the refusal.
         fx.corvid().unpacker_data.tile_width = v;
       },
       17, 16, CORVID_EXC_OUT_OF_MEMORY, "DNG: tile width 17 over twice the raw width"},
      {"DNG no samples a pixel", &Corvid::packed_dng_load_raw,
       [](LoaderFixture& fx, int v) {
         // This entry takes the strip layout and the five-sample entry takes tiles, so the lower
         // and upper limit of the sample count are each tried on a different layout.
         dng(fx, INT_MAX, 16);
         fx.corvid().unpacker_data.raw_samples = v;
       },
       0, 1, CORVID_EXC_CORRUPT_DATA, "DNG: 0 samples a pixel"},
      {"DNG five samples a pixel", &Corvid::packed_dng_load_raw,
       [](LoaderFixture& fx, int v) {
         dng(fx, 8, 16);
         fx.corvid().unpacker_data.raw_samples = v;
       },
       5, 4, CORVID_EXC_CORRUPT_DATA, "DNG: 5 samples a pixel"},
      // Ten-bit samples, four in five bytes: eight pixels need ten bytes.
      {"Sensor row bytes", &Corvid::broadcom_load_raw,
       [](LoaderFixture& fx, int v) { fx.corvid().unpacker_data.stored_row_bytes = (unsigned short)v; }, 9, 10,
       CORVID_EXC_CORRUPT_DATA, "sensor rows: 9 bytes too few for 8 pixels"},
      {"Sony lossless JPEG tile of no width", &Corvid::sony_ljpeg_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, v, 8); }, 0, 1, CORVID_EXC_CORRUPT_DATA,
       "Sony lossless JPEG: tile size 0x8"},
      {"Sony lossless JPEG tile of no length", &Corvid::sony_ljpeg_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, 8, v); }, 0, 1, CORVID_EXC_CORRUPT_DATA,
       "Sony lossless JPEG: tile size 8x0"},
      {"DNG lossy colours", &Corvid::lossy_dng_load_raw,
       [](LoaderFixture& fx, int v) {
         dng(fx, 8, 8);
         // The pattern stays 0, so the image remains full colour and only the number of colours is
         // under test.
         fx.pattern(0, v);
       },
       5, 4, CORVID_EXC_CORRUPT_DATA, "DNG lossy: 5 colours"},
      {"Sony YCbCr tile width", &Corvid::sony_ycbcr_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, v, 8); }, 9, 8, CORVID_EXC_CORRUPT_DATA,
       "Sony YCbCr: tile size 9x8 for a 8x8 image"},
      {"Sony YCbCr tile length", &Corvid::sony_ycbcr_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, 8, v); }, 9, 8, CORVID_EXC_CORRUPT_DATA,
       "Sony YCbCr: tile size 8x9 for a 8x8 image"},
      {"Sony YCbCr tile of no width", &Corvid::sony_ycbcr_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, v, 8); }, 0, 1, CORVID_EXC_CORRUPT_DATA,
       "Sony YCbCr: tile size 0x8 for a 8x8 image"},
      {"Sony YCbCr tile of no length", &Corvid::sony_ycbcr_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, 8, 8, 8, v); }, 0, 1, CORVID_EXC_CORRUPT_DATA,
       "Sony YCbCr: tile size 8x0 for a 8x8 image"},
      {"Sony YCbCr tile count", &Corvid::sony_ycbcr_load_raw,
       [](LoaderFixture& fx, int v) { sony_tiles(fx, v, 2, 1, 2); }, 1025, 1024, CORVID_EXC_CORRUPT_DATA,
       "Sony YCbCr: 1025 tiles"},
      fuji("RAF no strips", &FujiStrips::strips, 0, 1),
      fuji("RAF 17 strips", &FujiStrips::strips, 17, 16),
      fuji("RAF no lines", &FujiStrips::lines, 0, 1),
      fuji("RAF 2732 lines", &FujiStrips::lines, 2732, 2731),
      fuji("RAF narrower strip", &FujiStrips::width, 767, 768),
      fuji("RAF wider strip", &FujiStrips::width, 769, 768),
      fuji("RAF 13-bit samples", &FujiStrips::bits, 13, 12),
      fuji("RAF 15-bit samples", &FujiStrips::bits, 15, 14),
      fuji("RAF 17-bit samples", &FujiStrips::bits, 17, 16),
      fuji("RAF other colour pattern", &FujiStrips::cfa, 1, 16),
      nef("NEF no rows a strip", &NefStrips::rows_per_strip, 0, 1),
      nef("NEF no strips", &NefStrips::strips, 0, 1),
      nef("NEF samples of no bits", &NefStrips::bits, 0, 1),
      nef("NEF 17-bit samples", &NefStrips::bits, 17, 16),
      {"Panasonic block split", &Corvid::panasonic_load_raw, [](LoaderFixture& fx, int v) { fx.flags(v); },
       0x4000, 0x3FFF, CORVID_EXC_CORRUPT_DATA, "Panasonic: block split at 16384, past the block"},
      // A strip table of 8 rows, 4 bytes each, in a file of 4096 bytes.
      {"IIQ strip table", &Corvid::phase_one_load_raw_c,
       [](LoaderFixture& fx, int v) { fx.corvid().unpacker_data.strip_table_offset = v; }, 4065, 4064,
       CORVID_EXC_CORRUPT_DATA, "IIQ: strip table outside the file at 0xFE1"},
      {"IIQ strip table before the file", &Corvid::phase_one_load_raw_c,
       [](LoaderFixture& fx, int v) { fx.corvid().unpacker_data.strip_table_offset = v; }, -1, 0,
       CORVID_EXC_CORRUPT_DATA, "IIQ: strip table outside the file"},
      {"IIQ S strip table", &Corvid::phase_one_load_raw_s,
       [](LoaderFixture& fx, int v) {
         // Replaces the file from reason_after with one of the same 4096 bytes, so the limit
         // matches the other IIQ entry: 4064 + 8 rows of 4 bytes ends exactly at 4096, and 4065
         // runs one byte past.
         fx.file(std::vector<uint8_t>(4096, 0), 16);
         fx.corvid().unpacker_data.strip_table_offset = v;
       },
       4065, 4064, CORVID_EXC_CORRUPT_DATA, "IIQ S: strip table outside the file at 0xFE1"},
      {"Sony ARQ colours", &Corvid::sony_arq_load_raw, [](LoaderFixture& fx, int v) { fx.pattern(0, v); }, 2,
       3, CORVID_EXC_CORRUPT_DATA, "Sony ARQ: not a full-colour image"},
      {"Sony ARQ mosaic", &Corvid::sony_arq_load_raw,
       [](LoaderFixture& fx, int v) { fx.pattern((unsigned)v, 3); }, static_cast<int>(0x94949494u), 0,
       CORVID_EXC_CORRUPT_DATA, "Sony ARQ: not a full-colour image"},
  };
  return table;
}

// Runs one value of an entry on its own fixture and returns the reason, with the exception kind
// through the pointer. The loader's return code is not used.
std::string reason_after(const Limit& k, int value, int* kind) {
  LoaderFixture fx;
  fx.geometry(8, 8);
  fx.file(std::vector<uint8_t>(4096, 0));
  // Must come after the default geometry and file, which would otherwise overwrite what the setter
  // puts there.
  k.set(fx, value);
  fx.run(k.loader);
  *kind = fx.kind();
  const char* r = fx.corvid().error_reason();
  // A run that gives no reason returns an empty string, which differs from each expected reason
  // and so counts as passing the limit. The text is copied into the result before the fixture is
  // destroyed.
  return r ? r : "";
}

// A reason without its numbers.
std::string words(const std::string& reason) {
  // Makes refusals by one check compare equal whatever value they quote: "DNG: 17 bits a sample"
  // and the same text with 16 both become "DNG:  bits a sample". Without this, a limit set one too
  // low would go unnoticed, since the two full texts differ. Minus signs go as well, so -1 and 0
  // reduce alike. Hexadecimal letters stay: 0xFE1 and 0xFE0 both leave "xFE".
  std::string out;
  for (char ch : reason)
    if ((ch < '0' || ch > '9') && ch != '-') out += ch;
  return out;
}

TEST(LoaderLimits, ValuesPastEachLimitAreRefusedAndTheLimitItselfPasses) {
  for (const Limit& k : limits()) {
    SCOPED_TRACE(k.name);
    int kind = CORVID_EXC_NONE;
    // The refused value is held to the full text, numbers included, so a refusal by the right
    // check that quotes the wrong value still fails.
    EXPECT_EQ(reason_after(k, k.refused, &kind), k.reason);
    EXPECT_EQ(kind, k.kind);
    // At the limit the check passes: whatever the loader then reports, it
    // is not this reason for another value.
    const std::string at_limit = reason_after(k, k.accepted, &kind);
    EXPECT_NE(words(at_limit), words(k.reason)) << at_limit;
  }
}

// Loaders refuse to run without the buffer they write, before they read the
// data: those of a four-colour image when only a raw buffer is given (the
// image is full colour, so a mosaic buffer does not serve), the others when
// there is no buffer at all.
TEST(LoaderLimits, LoadersWithoutTheirOutputBufferAreRefused) {
  const struct {
    Loader loader;
    const char* reason;
    // When false, both the raw and the four-colour image pointers are null. The Leaf loader is
    // listed both ways, since it must refuse in either case.
    bool raw_given = true;
    // Most entries rely on this default; two of the NEF loaders report bad raw data and say so in
    // their entries.
    int kind = CORVID_EXC_CORRUPT_DATA;
  } cases[] = {
      {&Corvid::canon_sraw_load_raw, "CR2 sRAW: no output buffer"},
      {&Corvid::lossy_dng_load_raw, "DNG lossy: no output buffer"},
      {&Corvid::hasselblad_full_load_raw, "Hasselblad RGB: no output buffer"},
      {&Corvid::imacon_full_load_raw, "Hasselblad RGB: no output buffer"},
      {&Corvid::kodak_c330_load_raw, "Kodak C330: no output buffer"},
      {&Corvid::kodak_c603_load_raw, "Kodak C603: no output buffer"},
      {&Corvid::kodak_ycbcr_load_raw, "Kodak YCbCr: no output buffer"},
      {&Corvid::kodak_rgb_load_raw, "Kodak RGB: no output buffer"},
      {&Corvid::kodak_thumb_load_raw, "Kodak preview: no output buffer"},
      {&Corvid::leaf_hdr_load_raw, "Leaf: no output buffer"},
      {&Corvid::nikon_14bit_load_raw, "NEF: no output buffer", true, CORVID_EXC_BAD_RAW_DATA},
      {&Corvid::nikon_load_sraw, "NEF sRAW: no output buffer", true, CORVID_EXC_BAD_RAW_DATA},
      {&Corvid::nikon_yuv_load_raw, "NEF: no output buffer"},
      {&Corvid::nikon_coolscan_load_raw, "NEF: no output buffer"},
      {&Corvid::sony_ycbcr_load_raw, "Sony YCbCr: no output buffer"},
      {&Corvid::sinar_4shot_load_raw, "Sinar 4-shot: no output buffer", false},
      {&Corvid::leaf_hdr_load_raw, "Leaf: no output buffer", false},
      {&Corvid::unpacked_load_raw_FujiDBP, "Fujifilm DBP: no output buffer", false},
      {&Corvid::phase_one_load_raw, "IIQ: no output buffer", false},
      {&Corvid::phase_one_load_raw_c, "IIQ: no output buffer", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.reason << (k.raw_given ? "" : ", no buffer at all"));
    LoaderFixture fx;
    fx.geometry(8, 8);
    fx.pattern(0, 3);
    fx.file(std::vector<uint8_t>(4096, 0));
    // Neighbouring entries can expect the same text, such as the two Hasselblad RGB ones. A
    // failure left from the entry before would let a loader that notes nothing pass the text
    // check.
    corvid_clear_failure();
    int kind = CORVID_EXC_NONE;
    if (k.raw_given) {
      fx.run_over(k.loader, 8, 8, 0x7777);
      kind = fx.kind();
    } else {
      fx.attach();
      Corvid& c = fx.corvid();
      // Cleared after attach and directly before the call, so that no buffer set up earlier can
      // reach the loader.
      c.imgdata.raw.raw_image = nullptr;
      c.imgdata.image = nullptr;
      // The loader is called straight through its member pointer, so its exception arrives here
      // and not in the fixture. If it returns without throwing, kind stays at none and the check
      // below fails.
      try {
        (c.*k.loader)();
      } catch (Corvid_exceptions e) {
        kind = e;
      }
    }
    EXPECT_EQ(kind, k.kind);
    // Read from the noted failure and not from the fixture, because that serves both ways of
    // running the loader.
    EXPECT_STREQ(corvid_noted_failure().text, k.reason);
    // Refused before a byte is read: there is no position in the file to name.
    EXPECT_EQ(corvid_noted_failure().offset, -1);
  }
}

// Loaders reached straight, without the container's checks, refuse a raw
// width or height of 0 with their format's name before they read a byte.
TEST(LoaderLimits, ARawSizeOfZeroIsRefusedByEveryLoaderThatChecksIt) {
  const struct {
    Loader loader;
    const char* format;
    // What the loader needs before it looks at the size.
    std::function<void(LoaderFixture&)> ready = [](LoaderFixture&) {};
  } cases[] = {
      {&Corvid::pentax_4shot_load_raw, "Pentax pixel shift",
       [](LoaderFixture& fx) { fx.corvid().shot_loader = &Corvid::unpacked_load_raw; }},
      {&Corvid::hasselblad_load_raw, "Hasselblad"},
      {&Corvid::unpacked_load_raw, "unpacked data"},
      {&Corvid::unpacked_load_raw_reversed, "unpacked data"},
      {&Corvid::packed_load_raw, "packed data"},
      {&Corvid::eight_bit_load_raw, "8-bit data"},
      {&Corvid::phase_one_load_raw, "IIQ"},
      {&Corvid::phase_one_load_raw_c, "IIQ"},
      {&Corvid::phase_one_load_raw_s, "IIQ S",
       [](LoaderFixture& fx) {
         fx.file(std::vector<uint8_t>(4096, 0), 16);
         // A table at 64 with 8 rows of 4 bytes ends at 96, well inside the file, so the strip
         // table check cannot refuse the run before the raw size is looked at.
         fx.corvid().unpacker_data.strip_table_offset = 64;
       }},
      {&Corvid::leaf_hdr_load_raw, "Leaf"},
      {&Corvid::unpacked_load_raw_FujiDBP, "Fujifilm DBP"},
      {&Corvid::lossless_jpeg_load_raw, "lossless JPEG"},
      {&Corvid::broadcom_load_raw, "sensor rows"},
      {&Corvid::android_tight_load_raw, "sensor rows"},
      {&Corvid::android_loose_load_raw, "sensor rows"},
      {&Corvid::sony_load_raw, "Sony SRF"},
      {&Corvid::sony_arw_load_raw, "ARW"},
      {&Corvid::sony_arw2_load_raw, "ARW2"},
      {&Corvid::sony_ljpeg_load_raw, "Sony lossless JPEG"},
      {&Corvid::sony_arq_load_raw, "Sony ARQ"},
      {&Corvid::canon_load_raw, "CRW"},
  };
  // Each loader runs once with a width of 0 and once with a height of 0, so one that tests only a
  // single side fails.
  for (const auto& k : cases)
    for (const auto& size : {std::pair<int, int>{0, 8}, std::pair<int, int>{8, 0}}) {
      // Several loaders share a format name, three of them "sensor rows", so the loader's id is
      // added to tell which one failed.
      SCOPED_TRACE(testing::Message() << k.format << " " << (int)Corvid::loader_id_of(k.loader) << ": "
                                      << size.first << " x " << size.second);
      LoaderFixture fx;
      // The visible size stays 8x8, so the refusal has to come from the raw size.
      fx.geometry(size.first, size.second, 8, 8);
      // Sony ARQ refuses a mosaic image with a reason of its own, as the limits table shows, so it
      // gets a full-colour pattern here. The others get a mosaic one.
      fx.pattern(k.loader == &Corvid::sony_arq_load_raw ? 0 : 0x94949494, 3);
      fx.file(std::vector<uint8_t>(4096, 0));
      // Runs after the common setup because a step may replace part of it: the IIQ S entry swaps
      // in its own file.
      k.ready(fx);
      corvid_clear_failure();
      // The buffer is 8x8 in spite of the raw size of 0, so a missing output buffer cannot be what
      // stops the loader.
      fx.run_over(k.loader, 8, 8, 0x7777);
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      // The text is the same for a width and a height of 0, so only the trace above tells which
      // side was zero.
      EXPECT_EQ(std::string(corvid_noted_failure().text), std::string(k.format) + ": raw size of 0");
      EXPECT_EQ(corvid_noted_failure().offset, -1);
    }
}

}  // namespace

}  // namespace decoders_loader_limits_test
