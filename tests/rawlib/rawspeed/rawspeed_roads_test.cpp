// The roads unpack takes through the rawspeed generations, on camera files
// rebuilt around known data: which decoder produced the frame, as its
// warning bits tell, every condition that lets a generation try or skips
// it, a cancel request while rawspeed decodes, and the old generation's
// leave to keep images with decoder errors.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

// The warning bits of the roads.
constexpr unsigned kOldFailed = 0x1000, kOldRefused = 0x2000, kOldProcessed = 0x4000;
constexpr unsigned kCurrentStatus = 0x2000, kCurrentRefused = 0x1000000, kCurrentException = 0x200000,
                   kCurrentDecoded = 0x800000;
constexpr unsigned kAnyRoadBit = kOldFailed | kOldProcessed | kCurrentStatus | kCurrentRefused |
                                 kCurrentException | kCurrentDecoded;
// The rawspeed word of the program's default preferences.
constexpr unsigned kDefaultWord = 0x1 | 0x2 | 0x100 | 0x200;

struct Rebuilt {
  std::string path;
  NpyArray frame;
};

const Rebuilt& cr2_350d() {
  static const Rebuilt r = [] {
    Rebuilt made;
    made.path = completeRaw("cr2_350d", "cr2");
    made.frame = readNpy(generatedDir() + "/cr2_350d.npy");
    return made;
  }();
  return r;
}

// Samples of the unpacked mosaic that differ from the rebuilt file's frame.
size_t differing(const Corvid& c, const NpyArray& want) {
  const unsigned short* raw = c.imgdata.raw.raw_image;
  if (!raw || want.shape.size() != 2) return want.values.size() + 1;
  const size_t height = want.shape[0], width = want.shape[1];
  const size_t pitch = c.imgdata.sizes.raw_pitch / 2;
  if (c.imgdata.sizes.raw_width < width || c.imgdata.sizes.raw_height < height) return want.values.size() + 1;
  size_t differ = 0;
  for (size_t row = 0; row < height; row++)
    for (size_t col = 0; col < width; col++) differ += raw[row * pitch + col] != want.values[row * width + col];
  return differ;
}

// A camera list that names no camera, in a file.
std::string empty_camera_list() {
  const std::string path = generatedDir() + "/no_cameras.xml";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "<Cameras></Cameras>";
  return path;
}

void set_model(Corvid& c, const char* model) {
  std::strncpy(c.imgdata.identity.model, model, sizeof c.imgdata.identity.model - 1);
}

#define KMO_OPEN_REBUILT(c, flags)                                 \
  KMO_NEED_GENERATORS();                                           \
  const Rebuilt& file = cr2_350d();                                \
  ASSERT_FALSE(file.path.empty());                                 \
  ASSERT_TRUE(file.frame.ok);                                      \
  Corvid c(2);                                                     \
  c.imgdata.options.rawspeed_flags = (flags);                      \
  ASSERT_EQ(c.open_file(file.path.c_str()), CORVID_SUCCESS)

// Each road leaves its own bits: the current generation's "decoded" bit,
// the old generation's "processed" bit without its failure bit, and, when
// both refuse the camera, their refusals beside the library's own frame.
// Whichever decoder produced it, the frame is the one the file was built
// from; a rawspeed image is rawspeed's memory, not a raw allocation.
TEST(RawspeedRoads, TheWarningBitsTellWhichDecoderProducedTheFrame) {
  const struct {
    const char* road;
    unsigned flags;
    bool refuse_camera;
    unsigned set, clear;
    bool rawspeed_memory;
  } cases[] = {
      {"current generation", kDefaultWord, false, kCurrentDecoded, kAnyRoadBit & ~kCurrentDecoded, true},
      {"old generation", 0x1 | 0x2, false, kOldProcessed, kAnyRoadBit & ~kOldProcessed, true},
      {"own loader after both refused the camera", kDefaultWord, true,
       kCurrentStatus | kCurrentRefused | kOldRefused | kOldFailed, kOldProcessed | kCurrentDecoded, false},
      {"own loader, rawspeed not asked", 0, false, 0, kAnyRoadBit, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.road);
    KMO_OPEN_REBUILT(c, k.flags);
    if (k.refuse_camera) {
      c.rawspeed3_handle = rawspeed3_init("<Cameras></Cameras>", 0);
      std::string list = empty_camera_list();
      ASSERT_EQ(c.set_rawspeed_camerafile(list.data()), 0);
    }
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    const unsigned w = c.imgdata.process_warnings;
    EXPECT_EQ(w & k.set, k.set) << std::hex << w;
    EXPECT_EQ(w & k.clear, 0u) << std::hex << w;
    EXPECT_EQ(c.imgdata.raw.raw_alloc == nullptr, k.rawspeed_memory);
    EXPECT_EQ(differing(c, file.frame), 0u);
    EXPECT_EQ(c.imgdata.raw.sizes.raw_width, file.frame.shape[1]);
  }
}

// A current-generation image two pixels narrower than identification's raw
// width is refused with the exception bit, and the file still decodes
// through the next decoder.
TEST(RawspeedRoads, ACurrentImageOfAnotherWidthFallsThroughToTheOldGeneration) {
  KMO_OPEN_REBUILT(c, 0x1 | 0x100);
  c.imgdata.sizes.raw_width += 2;
  ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
  const unsigned w = c.imgdata.process_warnings;
  EXPECT_EQ(w & (kCurrentException | kCurrentDecoded | kOldProcessed | kOldFailed),
            kCurrentException | kOldProcessed)
      << std::hex << w;
  EXPECT_EQ(c.imgdata.sizes.raw_width, file.frame.shape[1]);
  EXPECT_EQ(differing(c, file.frame), 0u);
}

// rawspeed looks at no cancel request while it decodes: one made meanwhile
// (here: before) is taken up as soon as it returns, as the cancelled error,
// never as a fall back to the next decoder.
TEST(RawspeedRoads, ACancelRequestDuringARawspeedDecodeEndsTheUnpack) {
  for (const unsigned flags : {0x100u, 0x1u}) {
    SCOPED_TRACE(flags);
    KMO_OPEN_REBUILT(c, flags);
    c.setCancelFlag();
    EXPECT_EQ(c.unpack(), CORVID_CANCELLED_BY_CALLBACK);
    EXPECT_NE(c.imgdata.process_warnings & (kCurrentDecoded | kOldProcessed), 0u);
    EXPECT_EQ(c.imgdata.raw.raw_image, nullptr);  // recycled
  }
}

// When the current generation may try: single-shot files (a Canon file's
// first of two shots too) of the loaders it may stand in for, before any
// three-component or float buffer, without a rotated Fujifilm layout, when
// the options ask for it.
TEST(RawspeedRoads, TheCurrentGenerationTriesOnlyWhereItsConditionsHold) {
  const struct {
    const char* what;
    void (*change)(Corvid&);
    unsigned decoder_flags;
    bool tries;
  } cases[] = {
      {"as opened", [](Corvid&) {}, CORVID_DECODER_TRYRAWSPEED3, true},
      {"a Canon file's first of two shots", [](Corvid& c) { c.imgdata.identity.raw_count = 2; },
       CORVID_DECODER_TRYRAWSPEED3, true},
      {"a Canon file's second shot",
       [](Corvid& c) {
         c.imgdata.identity.raw_count = 2;
         c.imgdata.options.shot_select = 1;
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"two shots of another maker",
       [](Corvid& c) {
         c.imgdata.identity.raw_count = 2;
         c.imgdata.identity.maker_index = (unsigned)corvid_maker::Nikon;
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a rotated Fujifilm layout", [](Corvid& c) { c.internal_output_params.fuji_width = 1; },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"options without the current generation", [](Corvid& c) { c.imgdata.options.rawspeed_flags = 0x1; },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a loader it may not stand in for", [](Corvid&) {}, CORVID_DECODER_TRYRAWSPEED, false},
      {"a three-component buffer already there",
       [](Corvid& c) {
         static unsigned short pixel[3];
         c.imgdata.raw.color3_image = reinterpret_cast<unsigned short(*)[3]>(pixel);
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a float buffer already there",
       [](Corvid& c) {
         static float pixel[1];
         c.imgdata.raw.float_image = pixel;
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a three-component float buffer already there",
       [](Corvid& c) {
         static float pixel[3];
         c.imgdata.raw.float3_image = reinterpret_cast<float(*)[3]>(pixel);
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a four-component float buffer already there",
       [](Corvid& c) {
         static float pixel[4];
         c.imgdata.raw.float4_image = reinterpret_cast<float(*)[4]>(pixel);
       },
       CORVID_DECODER_TRYRAWSPEED3, false},
      {"a Canon file of three shots", [](Corvid& c) { c.imgdata.identity.raw_count = 3; },
       CORVID_DECODER_TRYRAWSPEED3, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    KMO_OPEN_REBUILT(c, kDefaultWord);
    k.change(c);
    EXPECT_EQ(c.rawspeed3_allowed(k.decoder_flags), k.tries);
    c.imgdata.raw.color3_image = nullptr;
    c.imgdata.raw.float_image = nullptr;
    c.imgdata.raw.float3_image = nullptr;
    c.imgdata.raw.float4_image = nullptr;
  }
}

// Every rule that keeps a file from the old generation, each on its own on
// a file it would otherwise take.
TEST(RawspeedRoads, EveryRuleThatSkipsTheOldGenerationSkipsIt) {
  struct Rule {
    const char* what;
    void (*change)(Corvid&);
  };
  const Rule rules[] = {
      {"a DNG of two samples per pixel",
       [](Corvid& c) {
         c.imgdata.identity.dng_version = 0x1040000;
         c.unpacker_data.raw_samples = 2;
       }},
      {"a DNG of two shots",
       [](Corvid& c) {
         c.imgdata.identity.dng_version = 0x1040000;
         c.imgdata.identity.raw_count = 2;
       }},
      {"a Nikon Transfer file", [](Corvid& c) { c.unpacker_data.nikon_transfer = 1; }},
      {"more than one shot", [](Corvid& c) { c.imgdata.identity.raw_count = 3; }},
      {"Panasonic encoding 5", [](Corvid& c) { c.unpacker_data.pana_encoding = 5; }},
      {"software named Magic...", [](Corvid& c) { std::strcpy(c.imgdata.identity.software, "mAgIc Lantern"); }},
      {"the Canon 6D Mark II", [](Corvid& c) { c.unpacker_data.camera_model_id = 0x80000406ULL; }},
      {"an Olympus frame above 6000 wide",
       [](Corvid& c) {
         c.imgdata.identity.maker_index = (unsigned)corvid_maker::Olympus;
         c.imgdata.sizes.raw_width = 6001;
       }},
      {"an 8-bit DNG without a colour pattern",
       [](Corvid& c) {
         c.imgdata.identity.dng_version = 0x1040000;
         c.imgdata.identity.filters = 0;
         c.unpacker_data.sample_bits = 8;
       }},
      {"the Panasonic loader above encoding 4",
       [](Corvid& c) {
         c.load_raw = &Corvid::panasonic_load_raw;
         c.unpacker_data.pana_encoding = 6;
       }},
      {"a small raw the options keep from it",
       [](Corvid& c) {
         c.load_raw = &Corvid::canon_sraw_load_raw;
         c.imgdata.options.specials = 0x40;
       }},
      {"options without the old generation", [](Corvid& c) { c.imgdata.options.rawspeed_flags = 0x100; }},
      {"no camera descriptions",
       [](Corvid& c) {
         clear_camera_metadata(c.rawspeed_camerameta);
         c.rawspeed_camerameta = nullptr;
       }},
  };
  // The bodies some loaders' data are kept from it for, by maker and model
  // (the Kodak ones with a Canon record mode).
  const struct {
    Corvid::loader_fn loader;
    corvid_maker maker;
    const char* model;
  } bodies[] = {
      {&Corvid::packed_load_raw, corvid_maker::Nikon, "E5700"},
      {&Corvid::packed_load_raw, corvid_maker::Nikon, "COOLPIX B700"},
      {&Corvid::packed_load_raw, corvid_maker::Nikon, "COOLPIX P950"},
      {&Corvid::packed_load_raw, corvid_maker::Nikon, "COOLPIX P1000"},
      {&Corvid::nikon_load_raw, corvid_maker::Nikon, "Z 6_2"},
      {&Corvid::nikon_load_raw, corvid_maker::Nikon, "D780"},
      {&Corvid::nikon_load_raw, corvid_maker::Nikon, "D6"},
      {&Corvid::lossless_jpeg_load_raw, corvid_maker::Kodak, "EOS D2000C"},
      {&Corvid::lossless_jpeg_load_raw, corvid_maker::Kodak, "EOS D6000"},
      {&Corvid::lossless_jpeg_load_raw, corvid_maker::Olympus, "SH-2"},
      {&Corvid::lossless_jpeg_load_raw, corvid_maker::Olympus, "TG-6"},
  };
  for (const auto& body : bodies) {
    SCOPED_TRACE(body.model);
    KMO_OPEN_REBUILT(c, 0x1);
    c.load_raw = body.loader;
    c.imgdata.identity.maker_index = (unsigned)body.maker;
    c.imgdata.makernotes.canon.record_mode = 1;
    set_model(c, body.model);
    EXPECT_FALSE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED));
  }
  {
    KMO_OPEN_REBUILT(c, 0x1);
    EXPECT_TRUE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED)) << "as opened";
    EXPECT_FALSE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED3)) << "a loader it may not stand in for";
    // Names near the rules' own are let through.
    for (const char* near : {"D60", "D7500", "D6s"}) {
      c.load_raw = &Corvid::nikon_load_raw;
      c.imgdata.identity.maker_index = (unsigned)corvid_maker::Nikon;
      set_model(c, near);
      EXPECT_TRUE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED)) << near;
    }
    c.load_raw = &Corvid::lossless_jpeg_load_raw;
    c.imgdata.identity.maker_index = (unsigned)corvid_maker::Kodak;
    c.imgdata.makernotes.canon.record_mode = 0;
    set_model(c, "EOS D2000C");
    EXPECT_TRUE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED)) << "a Kodak body without a Canon record mode";
  }
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.what);
    KMO_OPEN_REBUILT(c, 0x1);
    rule.change(c);
    EXPECT_FALSE(c.old_rawspeed_allowed(CORVID_DECODER_TRYRAWSPEED));
  }
}

// A rule seen through unpack: the file goes to the library's loader, with
// no bit of the old generation.
TEST(RawspeedRoads, AFileARuleKeepsFromTheOldGenerationDecodesThroughTheLoader) {
  KMO_OPEN_REBUILT(c, 0x1);
  std::strcpy(c.imgdata.identity.software, "Magic Lantern");
  ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
  EXPECT_EQ(c.imgdata.process_warnings & (kOldFailed | kOldRefused | kOldProcessed), 0u);
  EXPECT_NE(c.imgdata.raw.raw_alloc, nullptr);
  EXPECT_EQ(differing(c, file.frame), 0u);
}

// The rebuilt three-colour iPhone DNG with the JPEG header of one of its
// tiles overwritten: the old generation decodes the other tiles and
// reports the damage as a decoder error.
std::string damaged_tile_dng() {
  const std::string whole = completeRaw("iphone12pro", "dng");
  if (whole.empty()) return {};
  std::vector<uint8_t> bytes = readFile(whole);
  long long table = 0;
  {
    Corvid probe(2);
    if (probe.open_buffer(bytes.data(), bytes.size()) != CORVID_SUCCESS || probe.imgdata.identity.colors != 3)
      return {};
    table = probe.unpacker_data.data_offset;  // the tile-offset table, big-endian
  }
  const uint8_t* entry = bytes.data() + table + 4 * 5;
  const size_t tile = (size_t)entry[0] << 24 | (size_t)entry[1] << 16 | (size_t)entry[2] << 8 | entry[3];
  if (tile + 64 > bytes.size()) return {};
  std::memset(bytes.data() + tile, 0xFF, 64);
  const std::string damaged = generatedDir() + "/iphone12pro.damaged_tile.dng";
  std::ofstream(damaged, std::ios::binary | std::ios::trunc)
      .write((const char*)bytes.data(), (std::streamsize)bytes.size());
  return damaged;
}

// The old generation's image with decoder errors is kept only from a file
// written by "Adobe Photoshop Lightroom 6.1.1 (Windows)" (whatever the case)
// or when the options ask to keep such images; else the library's loader
// decodes the file.
TEST(RawspeedRoads, AnOldImageWithDecoderErrorsIsKeptOnlyFromTheOneNamedWriterOrWhenAsked) {
  KMO_NEED_GENERATORS();
  const std::string damaged = damaged_tile_dng();
  ASSERT_FALSE(damaged.empty());
  const struct {
    const char* software;
    unsigned flags;
    bool kept;
  } cases[] = {
      {"Adobe Photoshop Lightroom 6.1.1 (Windows)", 0x1, true},
      {"adobe photoshop lightroom 6.1.1 (windows)", 0x1, true},
      {"Adobe Photoshop Lightroom 6.1 (Windows)", 0x1, false},
      {"Adobe Photoshop Lightroom 6.1 (Windows)", 0x1 | 0x4, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.software << " with options " << k.flags);
    Corvid c(2);
    c.imgdata.options.rawspeed_flags = k.flags;
    ASSERT_EQ(c.open_file(damaged.c_str()), CORVID_SUCCESS);
    std::strcpy(c.imgdata.identity.software, k.software);
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    const unsigned w = c.imgdata.process_warnings;
    EXPECT_EQ(w & (kOldProcessed | kOldFailed), k.kept ? kOldProcessed : kOldFailed) << std::hex << w;
    EXPECT_EQ(c.imgdata.raw.color3_image != nullptr, k.kept);
  }
}

// The old generation decodes strips cut short by the end of the file as if
// they were whole, leaving the rows it cannot read as whatever its memory
// held: a file whose raw strips run past its end is not handed to it, and
// ends as the library's loader alone ends it.
TEST(RawspeedRoads, AFileWhoseStripsRunPastItsEndIsNotHandedToTheOldGeneration) {
  KMO_NEED_GENERATORS();
  std::vector<uint8_t> bars = colourBarDng({});
  bars.resize(bars.size() / 3);
  std::vector<uint8_t> d1 = readFile(completeRaw("nikon_d1", "nef"));
  ASSERT_GT(d1.size(), 1000000u);
  d1.resize(d1.size() * 9 / 10);
  const struct {
    const char* what;
    const std::vector<uint8_t>& bytes;
  } cases[] = {{"a colour-bar DNG cut to a third", bars}, {"an uncompressed NEF cut to nine tenths", d1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid alone(2);
    alone.imgdata.options.rawspeed_flags = 0;
    ASSERT_EQ(alone.open_buffer(k.bytes.data(), k.bytes.size()), CORVID_SUCCESS);
    const int want = alone.unpack();
    Corvid c(2);
    c.imgdata.options.rawspeed_flags = 0x1;
    ASSERT_EQ(c.open_buffer(k.bytes.data(), k.bytes.size()), CORVID_SUCCESS);
    EXPECT_EQ(c.unpack(), want);
    EXPECT_EQ(c.imgdata.process_warnings & (kOldFailed | kOldProcessed), kOldFailed)
        << std::hex << c.imgdata.process_warnings;
  }
}

}  // namespace
