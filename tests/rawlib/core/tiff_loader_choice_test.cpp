// The loader a TIFF-based raw gets from its compression, sample bits,
// samples, photometric code and data size against its frame, maker by
// maker: one row a kind of file, with what the choice also sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "rawlib/core/loader_id.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/tiff_choice_state.h"

namespace rawlib_tiff_loader_choice_test {
namespace {

using L = corvid_loader_id;

// The type is long long so that byte counts made from these are too. kArea is 307200 pixels:
// 460800 bytes of packed 12-bit samples, 614400 at two bytes a sample.
constexpr long long kW = 640, kH = 480, kArea = kW * kH;

// The fields from make to bytes describe the file, loader is the expected answer. The two
// functions may be empty and are tested before they are called.
struct Row {
  const char* what;
  const char* make;
  const char* model;
  bool dng;
  int compression, bits, samples, photometric;
  long long bytes;
  L loader;
  std::function<void(Corvid&)> setup;  // more of the file's state
  std::function<void(const Corvid&)> check;  // what the choice also sets
};

// Holds what one choice needs. Members are built in the order declared and destroyed in reverse,
// so bytes must stay before stream, which is given its address, and c last, as it points at
// stream.
struct Chooser {
  // The stream was given this buffer's address and size, so a test may write into the bytes but
  // must not resize the vector.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(8192, 0);
  Corvid_buffer_datastream stream{bytes.data(), bytes.size()};
  Corvid c{2};
  Chooser() { c.internal_data.input = &stream; }
  // The stream is a member here and not the object's to release. This body runs before the members
  // are destroyed, so c is torn down without a pointer to it.
  ~Chooser() { c.internal_data.input = nullptr; }
  // The order matters: the common state goes in first, then the row's setup changes it, then the
  // choice reads it. A setup run earlier could be overwritten, such as the raw_width of 650 in the
  // padded Nikon row.
  void run(const Row& r) {
    kmo::test::setTiffChoiceState(
        c, {r.make, r.model, r.dng, r.compression, r.bits, r.samples, r.photometric, r.bytes, kW, kH});
    if (r.setup) r.setup(c);
    c.apply_tiff_loader(0);
  }
};

// A failure in this helper or the next is reported at the helper's line, so the trace set in the
// loop is what tells which row it was.
void flags(const Corvid& c, unsigned want) { EXPECT_EQ(c.unpacker_data.load_flags, want); }
void bits(const Corvid& c, int want) { EXPECT_EQ(c.unpacker_data.sample_bits, want); }

TEST(TiffLoaderChoice, EveryKindOfDataGetsItsLoaderAndSettings) {
  // Many rows differ only in bytes, as the size against the frame decides. Nikon's groups of ten
  // make (640 + 9) / 10 * 16 = 1024 bytes a row. The padded row has 650 pixels, 975 bytes at 12
  // bits, rounded up to the next multiple of 16, 976, which the flags then carry as the row
  // length.
  const Row rows[] = {
      {"uncompressed 8 bits", "Maker", "M", false, 1, 8, 1, 32803, kArea, L::eight_bit, {}, {}},
      {"uncompressed 12 bits, packed", "Maker", "M", false, 1, 12, 1, 32803, kArea * 3 / 2, L::packed, {},
       [](const Corvid& c) { flags(c, 0); }},
      {"uncompressed 12 bits of linear RGB", "Maker", "M", false, 1, 12, 3, 2, kArea * 9 / 2, L::packed, {},
       [](const Corvid& c) { flags(c, 6); }},
      {"a COOLPIX A1000 whose 12 bits fill two bytes", "NIKON", "COOLPIX A1000", false, 1, 12, 1, 32803, 0,
       L::unpacked, [](Corvid& c) { c.unpacker_data.data_size = kArea * 2; }, {}},
      {"uncompressed 14 bits", "Maker", "M", false, 1, 14, 1, 32803, kArea * 2, L::unpacked,
       [](Corvid& c) { c.unpacker_data.load_flags = 7; }, [](const Corvid& c) { flags(c, 0); }},
      {"uncompressed 16 bits", "Maker", "M", false, 1, 16, 1, 32803, kArea * 2, L::unpacked, {}, {}},
      {"Olympus 16 bits", "OLYMPUS", "E-M1", false, 1, 16, 1, 32803, kArea * 2, L::olympus, {}, {}},
      {"Olympus 16 bits in less than a seventh of the frame's bytes", "OLYMPUS", "E-M1", false, 1, 16, 1, 32803,
       kArea / 8, L::unpacked, {}, {}},
      {"Olympus 14-bit valid data", "OM Digital Solutions", "OM-1", false, 1, 16, 1, 32803, kArea * 2, L::olympus14,
       [](Corvid& c) { c.imgdata.makernotes.olympus.valid_bits = 14; }, {}},
      {"Olympus 12 bits in a byte and a half", "OLYMPUS", "E-M5", false, 1, 12, 1, 32803, kArea * 3 / 2,
       L::packed, {}, [](const Corvid& c) { flags(c, 24); }},
      {"10-bit data of eight fifths of the frame", "Maker", "M", false, 1, 16, 1, 32803, kArea * 8 / 5, L::packed,
       {}, [](const Corvid& c) {
         flags(c, 81);
         // The file says 16 bits, but 8/5 of a byte a pixel is 16 bytes for ten pixels. Ten 12-bit
         // samples fill 120 of those 128 bits, so the depth is lowered to 12.
         bits(c, 12);
       }},
      {"Sony's two bytes a sample", "SONY", "DSC-RX1", false, 1, 12, 1, 32803, kArea * 2, L::unpacked, {},
       [](const Corvid& c) { bits(c, 14); }},
      {"Sony's four-sample pixel-shift data", "Sony", "ILCE-7RM4", false, 1, 16, 4, 32803, kArea * 8, L::sony_arq,
       {}, [](const Corvid& c) {
         bits(c, 14);
         EXPECT_EQ(c.unpacker_data.raw_samples, 4);
         // Zero means no mosaic pattern: each pixel has its own four samples, which is why the
         // data is 8 bytes a pixel.
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
         EXPECT_STREQ(c.imgdata.identity.color_desc, "RGBG");
       }},
      {"floating-point DNG samples", "Maker", "M", true, 1, 32, 1, 32803, kArea * 4, L::uncompressed_fp_dng,
       [](Corvid& c) { c.unpacker_data.raw_sample_format = 3; }, {}},
      {"Nikon scanner files", "Nikon", "LS-5000", false, 1, 16, 3, 2, kArea * 6, L::nikon_coolscan,
       [](Corvid& c) { snprintf(c.imgdata.identity.software, sizeof c.imgdata.identity.software, "Nikon Scan 4"); },
       [](const Corvid& c) {
         // This row carries the scanner's mark in the software string, the next one in the model
         // name; both must reach the same loader.
         EXPECT_EQ(c.internal_output_params.raw_color, 1);
         // The colours follow the samples: three here, one in the single-channel row below.
         EXPECT_EQ(c.imgdata.identity.colors, 3);
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
       }},
      {"a single-channel COOLSCAN file", "Nikon", "COOLSCAN V", false, 1, 16, 1, 1, kArea * 2, L::nikon_coolscan, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.colors, 1); }},
      {"deflated 12 bits", "Maker", "M", false, 32773, 12, 1, 32803, 1000, L::packed, {}, {}},
      {"compression 32769 adds one to the flags", "Maker", "M", false, 32769, 12, 1, 32803, 1000, L::packed,
       [](Corvid& c) { c.unpacker_data.load_flags = 2; }, [](const Corvid& c) { flags(c, 3); }},
      {"lossless JPEG", "Canon", "EOS", false, 7, 14, 1, 32803, 1000, L::lossless_jpeg, {}, {}},
      {"lossless JPEG in a DNG", "SONY", "ILCE-7M3", true, 7, 14, 1, 32803, 1000, L::lossless_jpeg, {}, {}},
      {"Sony's newer bodies' 14-bit lossless JPEG", "SONY", "ILCE-7M4", false, 7, 14, 1, 32803, 1000,
       L::sony_ljpeg, {}, {}},
      {"Sony's lossless JPEG of 12 bits", "SONY", "ILCE-7M4", false, 7, 12, 1, 32803, 1000, L::lossless_jpeg, {},
       {}},
      {"Sony's lossless JPEG on other bodies", "SONY", "ZV-E10", false, 7, 14, 1, 32803, 1000, L::lossless_jpeg, {},
       {}},
      {"Sony's YCbCr data", "SONY", "ILCE-7RM5", false, 6, 14, 3, 6, 1000, L::sony_ycbcr, {},
       [](const Corvid& c) {
         // Three samples with photometric 6 lead here. The next row has the same body and
         // compression but one mosaic sample, and gets the lossless JPEG loader instead.
         EXPECT_EQ(c.imgdata.identity.colors, 3);
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
       }},
      {"Sony's other compression 6", "SONY", "ILCE-7RM5", false, 6, 14, 1, 32803, 1000, L::sony_ljpeg, {}, {}},
      {"JPEG XL and VC-5 are not in TIFF", "Maker", "M", false, 52546, 14, 1, 32803, 1000, L::none, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.raw_count, 0u); }},
      {"a DNG of compression 9 keeps its frame", "Maker", "M", true, 9, 14, 1, 32803, 1000, L::none, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.raw_count, 1u); }},
      {"Kodak compression 262", "Kodak", "DCS", false, 262, 8, 1, 32803, 1000, L::kodak_262, {}, {}},
      {"Sony ARW2 of a byte a pixel", "SONY", "DSLR-A700", false, 32767, 12, 1, 32803, kArea, L::sony_arw2, {},
       [](const Corvid& c) { bits(c, 14); }},
      {"Sony 32767 of two bytes a pixel", "SONY", "DSLR-A700", false, 32767, 12, 1, 32803, kArea * 2, L::unpacked, {},
       [](const Corvid& c) { bits(c, 14); }},
      {"32767 with data of the frame's bits", "Maker", "M", false, 32767, 12, 1, 32803, kArea * 3 / 2, L::packed, {},
       [](const Corvid& c) { flags(c, 80); }},
      {"other 32767 data is the first ARW form, eight rows taller", "SONY", "DSLR-A100", false, 32767, 12, 1, 32803,
       1000, L::sony_arw, {}, [](const Corvid& c) { EXPECT_EQ(c.imgdata.sizes.raw_height, kH + 8); }},
      {"Kodak 65000 mosaic", "Kodak", "DCS", false, 65000, 12, 1, 32803, 1000, L::kodak_65000, {}, {}},
      {"Kodak 65000 YCbCr", "Kodak", "DCS", false, 65000, 12, 3, 6, 1000, L::kodak_ycbcr, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.filters, 0u); }},
      {"Kodak 65000 RGB", "Kodak", "DCS", false, 65000, 12, 3, 2, 1000, L::kodak_rgb, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.filters, 0u); }},
      {"Pentax compression 65535", "PENTAX", "K-5", false, 65535, 12, 1, 32803, 1000, L::pentax, {}, {}},
      {"an unknown compression has no frame", "Maker", "M", false, 12345, 12, 1, 32803, 1000, L::none, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.identity.raw_count, 0u); }},
      // Nikon's compression 34713 by data size.
      {"Nikon 12 bits in 16-byte groups of ten", "NIKON", "D1", false, 34713, 12, 1, 32803, (kW + 9) / 10 * 16 * kH,
       L::packed, {}, [](const Corvid& c) { flags(c, 1); }},
      {"Nikon packed 12 bits", "NIKON", "NIKON D3", false, 34713, 12, 1, 32803, kArea * 3 / 2, L::packed, {},
       [](const Corvid& c) { flags(c, 80); }},
      {"Nikon packed 12 bits of a model not starting with N", "NIKON", "E5700", false, 34713, 12, 1, 32803,
       kArea * 3 / 2, L::packed, {}, [](const Corvid& c) { flags(c, 0); }},
      {"Nikon YUV data", "NIKON", "COOLPIX", false, 34713, 12, 1, 32803, kArea * 3, L::nikon_yuv,
       [](Corvid& c) { c.imgdata.color.black_table[0] = 5; },
       [](const Corvid& c) {
         EXPECT_EQ(c.imgdata.identity.filters, 0u);
         // Setup put 5 here first, so a zero shows that the choice cleared the entry.
         EXPECT_EQ(c.imgdata.color.black_table[0], 0u);
         // A straight one-to-one curve would hold 100 at this place, so this fails if such a curve
         // is left in force for YUV data.
         EXPECT_NE(c.imgdata.color.curve[100], 100);
         EXPECT_EQ(c.imgdata.color.curve[0], 0);
       }},
      {"Nikon two bytes a sample, big-endian", "NIKON", "NIKON D100", false, 34713, 12, 1, 32803, kArea * 2,
       L::unpacked, {}, [](const Corvid& c) {
         flags(c, 4);
         // 0x4D4D is "MM", the mark a big-endian TIFF file starts with.
         EXPECT_EQ(c.unpacker_data.byte_order, 0x4D4D);
       }},
      {"Nikon packed rows padded to 16 bytes", "NIKON", "NIKON D5", false, 34713, 12, 1, 32803, 976 * kH,
       L::nikon_padded_packed, [](Corvid& c) { c.imgdata.sizes.raw_width = 650; },
       [](const Corvid& c) { flags(c, 976); }},
      {"Nikon compressed data", "NIKON", "NIKON D850", false, 34713, 14, 1, 32803, 12345, L::nikon, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new object for each row, so that flags, depth or pattern set by one choice cannot help the
    // next row pass.
    Chooser ch;
    ch.run(r);
    // The cast lets a mismatch print as two plain numbers.
    EXPECT_EQ((int)ch.c.loader_id(), (int)r.loader);
    if (r.check) r.check(ch.c);
  }
}

// Nikon's striped packed data: strips of whole rows, or of rows of other
// lengths that only the compressed loader reads.
TEST(TiffLoaderChoice, NikonStripsChooseTheStripedOrTheCompressedLoader) {
  struct Strips {
    std::vector<long long> counts;
    L loader;
  };
  // 16 rows of 640 packed 12-bit samples: 960 bytes a row, 15360 a strip.
  const long long strip = kW * 16 * 3 / 2;
  // The last strip may have another length, so 77 at the end is accepted, and so is 99, because a
  // lone strip is also the last. A 77 before the last strip breaks the pattern and sends the file
  // to the compressed loader.
  for (const Strips& s : {Strips{{strip, strip, 77}, L::nikon_striped_packed}, Strips{{99}, L::nikon_striped_packed},
                          Strips{{strip, 77, 77}, L::nikon}}) {
    // Both vectors are declared before the Chooser and so outlive it; the directory only borrows
    // their storage. counts is a copy because s is const and the directory takes a pointer to
    // non-const values.
    std::vector<long long> offsets(s.counts.size(), 2048), counts = s.counts;
    // 12345 bytes is the size of the compressed row in the table above, so only the strip table
    // can lead to the striped loader. The L::none is a filler: run does not read it, and the
    // expectation below uses s.loader.
    const Row r{"", "NIKON", "NIKON D850", false, 34713, 12, 1, 32803, 12345, L::none,
                [&](Corvid& c) {
                  tiff_ifd_t& d = c.ifds[0];
                  // Must agree with the 16 rows that strip was computed from, or the full strips
                  // would no longer have the expected length.
                  d.rows_per_strip = 16;
                  d.strip_offsets = offsets.data();
                  d.strip_byte_counts = counts.data();
                  d.strip_offsets_count = d.strip_byte_counts_count = (int)counts.size();
                },
                {}};
    Chooser ch;
    ch.run(r);
    EXPECT_EQ((int)ch.c.loader_id(), (int)s.loader) << s.counts.size() << " strips, second " << s.counts[0];
    // The arrays belong to the vectors above, so the directory lets go of them before the object
    // is destroyed.
    ch.c.ifds[0].strip_offsets = ch.c.ifds[0].strip_byte_counts = nullptr;
    ch.c.ifds[0].strip_offsets_count = ch.c.ifds[0].strip_byte_counts_count = 0;
  }
}

// A Z 9, Z 8 or Z f frame of no size the other layouts take is read by the
// high-efficiency loader when its data starts (after six bytes) with the
// codec's name, whatever follows the name; otherwise by the compressed one.
TEST(TiffLoaderChoice, NikonHighEfficiencyDataIsKnownByTheNameAtItsStart) {
  const struct {
    const char* what;
    const char* model;
    const char* mark;
    long long offset;
    L loader;
  } rows[] = {
      {"the name and its end", "NIKON Z 8", "CONTACT_INTOPIX", 1024, L::nikon_he},
      {"the name and more", "NIKON Z 9", "CONTACT_INTOPIXEL", 1024, L::nikon_he},
      {"a name a letter short", "NIKON Z f", "CONTACT_INTOPI", 1024, L::nikon},
      {"another body", "NIKON Z 7", "CONTACT_INTOPIX", 1024, L::nikon},
      {"no data offset", "NIKON Z 8", "CONTACT_INTOPIX", 0, L::nikon},
  };
  for (const auto& k : rows) {
    SCOPED_TRACE(k.what);
    Chooser ch;
    // Written at the data offset of 1024 plus the six bytes before the name. strlen leaves out the
    // terminator, but the buffer is zeroed, so a zero follows the mark anyway.
    memcpy(ch.bytes.data() + 1024 + 6, k.mark, strlen(k.mark));
    // kArea + 7 is 307207 bytes, a size chosen to match none of the layouts known by size, so the
    // choice gets as far as looking at the data.
    kmo::test::setTiffChoiceState(ch.c, {"NIKON", k.model, false, 34713, 14, 1, 32803, kArea + 7, kW, kH});
    // In the last row this is 0 while the name still lies at 1030, so the missing offset alone
    // must keep the high-efficiency loader from being chosen.
    ch.c.unpacker_data.data_offset = k.offset;
    // A position away from both the start and the mark, so that a choice which moves the stream
    // and does not put it back is caught below.
    ch.stream.seek(100, SEEK_SET);
    // Calls the Nikon step directly, with the directory itself and not its index, so the general
    // choice by compression is not involved.
    ch.c.apply_tiff_nikon_loader(ch.c.ifds[0]);
    EXPECT_EQ(ch.c.loader_id(), k.loader);
    EXPECT_EQ(ch.stream.tell(), 100);  // the reading goes on where it was
  }
}

// Three samples a pixel are no raw frame, unless the data is deep enough:
// 14 bits, or for YCbCr JPEG data 12 bits and more of a Sony body (or 14).
TEST(TiffLoaderChoice, ThreeSampleFramesAreRawOnlyWhenDeepEnough) {
  // The rows work in pairs around a limit: Sony YCbCr passes at 12 bits and fails at 11, Canon
  // passes at 14 and fails at 12. The Sony rows 6/2 and 7/6 show that 12 bits suffice only when
  // compression and photometric code are both 6.
  const struct {
    const char* make;
    int compression, photometric, bits;
    bool raw;
  } rows[] = {
      {"SONY", 6, 6, 12, true},   {"SONY", 6, 6, 11, false}, {"Canon", 6, 6, 12, false},
      {"Canon", 6, 6, 14, true},  {"SONY", 6, 2, 12, false}, {"SONY", 7, 6, 12, false},
      {"Canon", 1, 2, 14, true},  {"Canon", 1, 2, 12, false},
  };
  for (const auto& k : rows) {
    // These rows have no name, so the trace is built from their values; the first reads "SONY 6/6
    // 12".
    SCOPED_TRACE(testing::Message() << k.make << " " << k.compression << "/" << k.photometric << " " << k.bits);
    Chooser ch;
    // Samples stay at 3 and the size at kArea * 6 for each row, so only maker, codes and depth can
    // change the verdict.
    kmo::test::setTiffChoiceState(ch.c, {k.make, "Body", false, k.compression, k.bits, 3, k.photometric, kArea * 6, kW, kH});
    // Runs the raw test alone, with no loader chosen first, so the verdict comes from the state
    // just set.
    ch.c.apply_tiff_raw_test(0);
    EXPECT_EQ(ch.c.imgdata.identity.raw_count, k.raw ? 1u : 0u);
  }
}

}  // namespace
}  // namespace rawlib_tiff_loader_choice_test
