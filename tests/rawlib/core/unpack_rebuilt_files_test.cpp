// Camera files rebuilt around exactly known raw data, one for every recipe
// of the shared rebuild tool: each opens, takes its loader and unpacks to
// the frame it was built from, sample for sample, without a data error.
// The files are made once per build folder; one frame is held at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

struct Recipe {
  const char* name;
  const char* extension;
  const char* decoder;   // the loader identification chooses
  const char* expected;  // the frame file beside the rebuilt one
};

// DNGs with a linearisation table deliver table[stored code]: their frame
// is the tool's linearised one.
const Recipe kRecipes[] = {
    {"nikon_d1", "nef", "packed_load_raw()", "npy"},
    {"minolta_a2", "mrw", "packed_load_raw()", "npy"},
    {"dng_350d", "dng", "lossless_dng_load_raw()", "npy"},
    {"leica_m10", "dng", "lossless_dng_load_raw()", "npy"},
    {"iphone12pro", "dng", "lossless_dng_load_raw()", "linearized.npy"},
    {"cr2_350d", "cr2", "lossless_jpeg_load_raw()", "npy"},
    {"cr2_s90", "cr2", "lossless_jpeg_load_raw()", "npy"},
    {"cr2_1ds3", "cr2", "lossless_jpeg_load_raw()", "npy"},
    {"arw1_a330", "arw", "sony_arw_load_raw()", "npy"},
    {"arw2_a55v", "arw", "sony_arw2_load_raw()", "npy"},
    {"rw2_lx3", "rw2", "panasonic_load_raw()", "npy"},
    {"raf_s5pro", "raf", "unpacked_load_raw()", "npy"},
    {"nef_d70", "nef", "nikon_load_raw()", "npy"},
    {"crw_300d", "crw", "canon_load_raw()", "npy"},
    {"crw_s40", "crw", "canon_load_raw()", "npy"},
    {"cr3_m50", "cr3", "crxLoadRaw()", "npy"},
    {"cr3_r6", "cr3", "crxLoadRaw()", "npy"},
};

// Samples of the unpacked frame that differ from the expected array (rows,
// columns and, for full-colour frames, samples a pixel).
size_t differingSamples(const Corvid& c, const NpyArray& want) {
  const corvid_raw_buffers_t& raw = c.imgdata.raw;
  const size_t height = want.shape[0], width = want.shape[1];
  const size_t samples = want.shape.size() > 2 ? want.shape[2] : 1;
  const unsigned short* base = raw.raw_image;
  size_t step = 1;
  if (samples > 1) {
    step = raw.color3_image ? 3 : 4;
    base = raw.color3_image ? &raw.color3_image[0][0] : raw.color4_image ? &raw.color4_image[0][0] : nullptr;
  }
  if (!base) return want.values.size();
  const size_t pitch = c.imgdata.sizes.raw_pitch ? c.imgdata.sizes.raw_pitch / (2 * step) : width;
  size_t differ = 0;
  for (size_t row = 0; row < height; row++)
    for (size_t col = 0; col < width; col++)
      for (size_t s = 0; s < samples; s++)
        differ += base[(row * pitch + col) * step + s] != want.values[(row * width + col) * samples + s];
  return differ;
}

TEST(UnpackRebuiltFiles, EveryRecipeOfTheToolIsChecked) {
  KMO_NEED_GENERATORS();
  const std::vector<std::string> names = completeRawRecipes();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const bool listed = std::any_of(std::begin(kRecipes), std::end(kRecipes),
                                    [&](const Recipe& r) { return name == r.name; });
    EXPECT_TRUE(listed) << "recipe " << name << " has no row here";
  }
}

// Opens and unpacks one rebuilt file; a failed step ends this recipe only.
void expectExactFrame(const Recipe& r) {
  const std::string path = completeRaw(r.name, r.extension);
  ASSERT_FALSE(path.empty());
  const NpyArray want = readNpy(generatedDir() + "/" + r.name + "." + r.expected);
  ASSERT_TRUE(want.ok);
  ASSERT_GE(want.shape.size(), 2u);
  Corvid c;
  c.imgdata.options.rawspeed_flags = 0;  // the library's own loader
  ASSERT_EQ(c.open_file(path.c_str()), CORVID_SUCCESS);
  corvid_decoder_info_t info;
  ASSERT_EQ(c.get_decoder_info(&info), CORVID_SUCCESS);
  EXPECT_STREQ(info.decoder_name, r.decoder);
  ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
  ASSERT_EQ(c.imgdata.sizes.raw_height, want.shape[0]);
  ASSERT_EQ(c.imgdata.sizes.raw_width, want.shape[1]);
  EXPECT_EQ(differingSamples(c, want), 0u);
  EXPECT_EQ(c.unpacker_data.data_error_count, 0);
}

TEST(UnpackRebuiltFiles, EveryRecipeDecodesToItsExactFrame) {
  KMO_NEED_GENERATORS();
  for (const Recipe& r : kRecipes) {
    SCOPED_TRACE(r.name);
    expectExactFrame(r);
  }
}

// A damaged lossless-JPEG scan decodes alike from a file and from memory:
// the file's scan is read into memory to decode, and goes back to the
// stream's reader on the same data errors as a scan held in memory. The
// scan is cut short once (the end of the data stops the decode) and has
// its middle overwritten once (the decode ends, with data errors).
TEST(UnpackRebuiltFiles, ADamagedScanDecodesAlikeFromAFileAndFromMemory) {
  KMO_NEED_GENERATORS();
  const std::string path = completeRaw("cr2_350d", "cr2");
  ASSERT_FALSE(path.empty());
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 1000000u);
  for (const bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "cut short" : "overwritten");
    std::vector<char> bytes = whole;
    if (cut_short) {
      bytes.resize(bytes.size() * 3 / 5);
    } else {
      unsigned x = 5;
      for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4000; i++) {
        x = x * 1103515245u + 12345u;
        bytes[i] = (char)(x >> 24);
      }
    }
    const std::string damaged = generatedDir() + "/cr2_350d.damaged.cr2";
    std::ofstream(damaged, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), (std::streamsize)bytes.size());

    Corvid from_file, from_memory;
    from_file.imgdata.options.rawspeed_flags = from_memory.imgdata.options.rawspeed_flags = 0;
    ASSERT_EQ(from_file.open_file(damaged.c_str()), CORVID_SUCCESS);
    ASSERT_EQ(from_memory.open_buffer(bytes.data(), bytes.size()), CORVID_SUCCESS);
    const int file_rc = from_file.unpack(), memory_rc = from_memory.unpack();
    EXPECT_EQ(file_rc, memory_rc);
    EXPECT_EQ(from_file.unpacker_data.data_error_count, from_memory.unpacker_data.data_error_count);
    EXPECT_EQ(file_rc != CORVID_SUCCESS, cut_short);
    if (file_rc != CORVID_SUCCESS || memory_rc != CORVID_SUCCESS) continue;
    EXPECT_GT(from_file.unpacker_data.data_error_count, 0);
    const auto& S = from_file.imgdata.sizes;
    const size_t samples = (size_t)S.raw_width * S.raw_height;
    EXPECT_TRUE(std::equal(from_file.imgdata.raw.raw_image, from_file.imgdata.raw.raw_image + samples,
                           from_memory.imgdata.raw.raw_image));
  }
}

}  // namespace
