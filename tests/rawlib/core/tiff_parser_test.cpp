// The TIFF directory walk, the directory table, baseline tags and descents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/core/loader_id.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

Ifd plainIfd(uint32_t width, uint32_t height) {
  Ifd d;
  d.add(256, TiffBuilder::LONG, {width});
  d.add(257, TiffBuilder::LONG, {height});
  return d;
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// One tile's offset and byte count are the data's own; for more tiles the
// directory keeps where their tables stand (and the tile size); four tiles
// are the four shots of a multi-shot back.
TEST(TiffParser, TileTagsGiveTheDataOrTheirTables) {
  const auto le32at = [](const std::vector<uint8_t>& b, long long at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
  };
  for (int tiles : {1, 2, 4}) {
    SCOPED_TRACE(tiles);
    std::vector<int64_t> offsets, counts;
    for (int i = 0; i < tiles; i++) offsets.push_back(5000 + 1000 * i), counts.push_back(777 + i);
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d = plainIfd(512, 512);
    d.add(322, TiffBuilder::LONG, {256});
    d.add(323, TiffBuilder::LONG, {128});
    d.add(324, TiffBuilder::LONG, offsets);
    d.add(325, TiffBuilder::LONG, counts);
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    const tiff_ifd_t& f = p.ifd(0);
    if (tiles == 1) {
      EXPECT_EQ(f.offset, 5000);
      EXPECT_EQ(f.bytes, 777);
      EXPECT_EQ(f.tile_width, 0);
      EXPECT_EQ(f.tile_length, 0);
    } else {
      ASSERT_GT(f.offset, 0);
      ASSERT_GT(f.bytes, 0);
      EXPECT_EQ(le32at(p.bytes, f.offset), 5000u);
      EXPECT_EQ(le32at(p.bytes, f.offset + 4), 6000u);
      EXPECT_EQ(le32at(p.bytes, f.bytes), 777u);
      EXPECT_EQ(le32at(p.bytes, f.bytes + 4), 778u);
      EXPECT_EQ(f.tile_width, 256);
      EXPECT_EQ(f.tile_length, 128);
    }
    EXPECT_EQ(p->load_raw == &Corvid::sinar_4shot_load_raw, tiles == 4);
    EXPECT_EQ(p->imgdata.identity.raw_count, tiles == 4 ? 5u : 1u);
  }
}

// The strip tables a directory holds belong to the object: preparing it
// for the next file frees both, whether or not it was recycled first.
TEST(TiffParser, StripTablesAreFreedWhenTheObjectIsPreparedAgain) {
  TiffBuilder tb;
  Ifd& d = tb.addIfd();
  d = plainIfd(64, 64);
  d.add(273, TiffBuilder::LONG, {4000, 5000, 6000});
  d.add(279, TiffBuilder::LONG, {100, 200, 300});
  ParsedTiff p(tb.build());
  ASSERT_EQ(p.error, 0);
  ASSERT_NE(p.ifd(0).strip_offsets, nullptr);
  ASSERT_NE(p.ifd(0).strip_byte_counts, nullptr);
  EXPECT_EQ(p.ifd(0).strip_byte_counts[2], 300);
  const int held = p->tracked_allocation_count();
  p->initdata();
  EXPECT_EQ(p->tracked_allocation_count(), held - 2);
}

// A Leaf back's data entry names the make whatever the directory said
// before; Minolta's raw-data entry leaves the raw width to its own block.
TEST(TiffParser, LeafAndMinoltaDataEntriesSetTheirMakeAndWidth) {
  {
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d = plainIfd(64, 48);
    d.addText(271, "Mamiya");
    d.addBytes(0x8606, TiffBuilder::UNDEFINED, std::vector<uint8_t>(32, 0));
    ParsedTiff p(tb.build());
    EXPECT_EQ(p.error, 0);
    EXPECT_STREQ(p->imgdata.identity.make, "Leaf");
  }
  {
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d = plainIfd(64, 48);
    d.addText(271, "Mamiya");
    ParsedTiff p(tb.build());
    EXPECT_STREQ(p->imgdata.identity.make, "Mamiya");
  }
  {
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d = plainIfd(64, 48);
    d.addBytes(0x7250, TiffBuilder::UNDEFINED, std::vector<uint8_t>(32, 0));
    ParsedTiff p(tb.build(), [](Corvid& c) { c.imgdata.sizes.raw_width = 640; });
    EXPECT_EQ(p.error, 0);
    EXPECT_EQ(p->imgdata.sizes.raw_width, 0);
  }
}

// The Sony A100 keeps the rest of its first directory, 3872 pixels wide,
// after its SubIFDs entry, which holds the raw data's offset: the entries
// after it fill the next directory, unless the table has no room for one.
TEST(TiffParser, SonyA100SubIfdsEntryStartsTheNextDirectoryAtTheRawData) {
  struct Case {
    const char* name;
    const char* model;
    uint32_t width;
    int before;  // directories already in the table
    bool a100;
  } cases[] = {
      {"A100", "DSLR-A100", 3872, 0, true},
      {"A100 of another width", "DSLR-A100", 3871, 0, false},
      {"another body", "DSLR-A200", 3872, 0, false},
      {"A100 in the table's last directory", "DSLR-A100", 3872, 9, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TiffBuilder tb;
    tb.addIfd().add(256, TiffBuilder::LONG, {k.width}).addText(272, k.model).add(330, TiffBuilder::LONG, {5000}).add(
        339, TiffBuilder::SHORT, {3});
    corvid_clear_failure();
    ParsedTiff p(tb.build(), [&](Corvid& c) { c.unpacker_data.ifd_count = k.before; });
    const int at = k.before;
    if (k.a100 && k.before == 9) {
      EXPECT_EQ(p.error, CORVID_EXC_CORRUPT_DATA);
      EXPECT_STREQ(corvid_noted_failure().text, "TIFF: more than 10 directories");
      continue;
    }
    EXPECT_EQ(p.error, 0);
    EXPECT_EQ(p.ifd(at).width, (int)k.width);
    if (k.a100) {
      EXPECT_EQ(p->loader_id(), corvid_loader_id::sony_arw);
      EXPECT_EQ(p->unpacker_data.data_offset, 5000);
      EXPECT_EQ(p.ifd(at).sample_format, 0);
      EXPECT_EQ(p.ifd(at + 1).sample_format, 3);
    } else {
      EXPECT_NE(p->loader_id(), corvid_loader_id::sony_arw);
      EXPECT_EQ(p.ifd(at).sample_format, 3);
    }
  }
}

// A strip without a bit depth takes its frame from the lossless JPEG it
// holds: precision, lines, line width and components, a line of an even
// number of components holding that many columns, and a frame more than
// four times wider than high folded to half the width and twice the lines.
// Sony's own mosaic and three-sample YCbCr strips take only the depth.
TEST(TiffParser, JpegStripsWithoutABitDepthTakeTheirFrameFromTheJpeg) {
  struct Case {
    const char* name;
    const char* make;
    int photometric, compression, samples;
    bool bits_given;
    int groups, lines, components;
    int width, height, bits, samples_after, compression_after;
  } cases[] = {
      {"Sony mosaic", "SONY", 32803, 7, 3, false, 40, 30, 2, 100, 50, 14, 1, 6},
      {"Sony YCbCr", "SONY", 6, 7, 3, false, 40, 30, 2, 100, 50, 14, 3, 6},
      {"Sony YCbCr of one sample", "SONY", 6, 7, 1, false, 40, 30, 2, 80, 30, 14, 2, 6},
      {"two components", "Canon", 32803, 7, 1, false, 40, 30, 2, 80, 30, 14, 2, 6},
      {"two components, wide", "Canon", 32803, 7, 1, false, 100, 20, 2, 100, 40, 14, 2, 6},
      {"three components, wide", "Canon", 32803, 7, 1, false, 100, 20, 3, 100, 20, 14, 3, 6},
      {"bit depth given", "Canon", 32803, 7, 1, true, 40, 30, 2, 100, 50, 12, 1, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    kmo::test::LjpegParams jp;
    jp.width = k.groups;
    jp.height = k.lines;
    jp.components = k.components;
    jp.precision = 14;
    const std::vector<uint8_t> jpeg =
        kmo::test::encode_ljpeg(jp, std::vector<uint16_t>((size_t)k.groups * k.lines * k.components, 100));
    // The JPEG offset entry comes after the sample count; the JPEG follows
    // the directory.
    auto file = [&](int64_t at) {
      TiffBuilder tb;
      Ifd& d = tb.addIfd();
      d.add(256, TiffBuilder::LONG, {100}).add(257, TiffBuilder::LONG, {50}).addText(271, k.make);
      d.add(259, TiffBuilder::SHORT, {k.compression}).add(262, TiffBuilder::SHORT, {k.photometric});
      d.add(277, TiffBuilder::SHORT, {k.samples}).add(513, TiffBuilder::LONG, {at});
      if (k.bits_given) d.add(258, TiffBuilder::SHORT, {12});
      return tb.build();
    };
    std::vector<uint8_t> bytes = file(0);
    bytes = file((int64_t)bytes.size());
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    ParsedTiff p(bytes);
    EXPECT_EQ(p.error, 0);
    const tiff_ifd_t& f = p.ifd(0);
    EXPECT_EQ(f.width, k.width);
    EXPECT_EQ(f.height, k.height);
    EXPECT_EQ(f.bits, k.bits);
    EXPECT_EQ(f.samples, k.samples_after);
    EXPECT_EQ(f.compression, k.compression_after);
  }
}

TEST(TiffParser, ElevenChainedDirectoriesFillTheTableWithTheFirstTen) {
  TiffBuilder tb;
  for (int i = 0; i < 11; i++) tb.addIfd().add(256, TiffBuilder::LONG, {uint32_t(100 + i)});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.count(), 10);
  EXPECT_EQ(p.ifd(9).width, 109);
}

TEST(TiffParser, RefusesADirectoryOfMoreThan512EntriesButKeepsItsSlot) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  for (int i = 0; i < 513; i++) d.addRawEntry(uint16_t(0x9000 + i), 3, 1, 7);
  tb.addIfd().add(256, TiffBuilder::LONG, {64});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.count(), 1);  // the chain stops at the refused directory
}

TEST(TiffParser, ChainThatPointsBackStopsAtTheLoop) {
  TiffBuilder tb;
  tb.addIfd().add(256, TiffBuilder::LONG, {32});
  std::vector<uint8_t> file = tb.build();
  // Next-directory pointer of IFD0 (after its one entry) back to IFD0.
  put32(file, 8 + 2 + 12, 8);
  ParsedTiff p(file);
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.count(), 1);
}

TEST(TiffParser, SubIfdThatPointsToItsParentStopsAtTheLoop) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.add(256, TiffBuilder::LONG, {32});
  d.addRawEntry(330, 4, 1, 8);  // SubIFDs: IFD0 itself
  ParsedTiff p(tb.build());
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.count(), 1);
}

TEST(TiffParser, RejectsAHeaderWithoutByteOrder) {
  ParsedTiff p({'X', 'X', 42, 0, 8, 0, 0, 0});
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p->unpacker_data.byte_order, 0x5858);
}

TEST(TiffParser, OrientationValuesBecomeFlipCodes) {
  const int expected[9] = {5, 0, 1, 3, 2, 4, 6, 7, 5};
  for (int v = 0; v <= 8; v++) {
    TiffBuilder tb(v % 2 == 0);
    tb.addIfd().add(274, TiffBuilder::SHORT, {v});
    ParsedTiff p(tb.build());
    EXPECT_EQ(p.ifd(0).flip, expected[v]) << "orientation " << v;
  }
}

TEST(TiffParser, StripOffsetsKeepATableOnlyFor2To16383Values) {
  struct Case {
    uint32_t strips;
    int table;
  } cases[] = {{1, 0}, {2, 2}, {3, 3}, {16383, 16383}, {16384, 0}};
  for (const auto& k : cases) {
    TiffBuilder tb;
    auto& d = tb.addIfd();
    std::vector<int64_t> offsets(k.strips), counts(k.strips, 2);
    for (uint32_t i = 0; i < k.strips; i++) offsets[i] = 1000 + 2 * i;
    d.add(258, TiffBuilder::SHORT, {12});  // bits known: no JPEG test
    d.add(273, TiffBuilder::LONG, offsets);
    d.add(279, TiffBuilder::LONG, counts);
    ParsedTiff p(tb.build());
    EXPECT_EQ(p.ifd(0).offset, 1000) << k.strips;
    ASSERT_EQ(p.ifd(0).strip_offsets_count, k.table) << k.strips;
    ASSERT_EQ(p.ifd(0).strip_byte_counts_count, k.table) << k.strips;
    EXPECT_EQ(p.ifd(0).bytes, 2) << k.strips;
    if (k.table) {
      EXPECT_EQ(p.ifd(0).strip_offsets[k.table - 1], 1000 + 2 * (k.table - 1)) << k.strips;
      EXPECT_EQ(p.ifd(0).strip_byte_counts[k.table - 1], 2) << k.strips;
    }
  }
}

TEST(TiffParser, ConverterSoftwareMarksTheFileAsNotRaw) {
  struct Case {
    const char* software;
    unsigned raw_count;
  } cases[] = {{"Adobe Photoshop Lightroom", 0},
               {"UFRaw 0.22", 0},
               {"Bibble 5", 0},
               {"Digital Photo Professional", 0},
               {"Digital Photo Professional 4.0", 1},
               {"Ver.1.00", 1}};
  for (const auto& k : cases) {
    TiffBuilder tb;
    tb.addIfd().addText(305, k.software);
    ParsedTiff p(tb.build());
    EXPECT_EQ(p->imgdata.identity.raw_count, k.raw_count) << k.software;
    EXPECT_STREQ(p->imgdata.identity.software, k.software);
  }
}

TEST(TiffParser, SubIfdsStopWhenTheTableIsFull) {
  TiffBuilder tb;
  std::vector<Ifd> subs;
  for (int i = 0; i < 1500; i++) subs.push_back(plainIfd(uint32_t(10 + i), 8));
  tb.addIfd().addChildren(330, std::move(subs));
  ParsedTiff p(tb.build());
  EXPECT_EQ(p.count(), 10);
  EXPECT_EQ(p.ifd(1).width, 10);
  EXPECT_EQ(p.ifd(9).width, 18);
}

TEST(TiffParser, TextsAreTerminatedWithinTheirLimits) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.addText(271, std::string(100, 'M'));
  d.addText(315, std::string(100, 'A'));
  Ifd exif;
  exif.addText(0xA434, "----");
  exif.addText(0xA433, std::string(300, 'L'));
  exif.addText(0xA431, "SN 42");
  d.addChildren(0x8769, {exif});
  ParsedTiff p(tb.build());
  const auto& id = p->imgdata.identity;
  EXPECT_EQ(strlen(id.make), 63u);
  EXPECT_EQ(strlen(p->imgdata.exposure.artist), 63u);
  EXPECT_STREQ(p->imgdata.lens.lens, "");
  EXPECT_EQ(strlen(p->imgdata.lens.lens_make), 127u);
  EXPECT_STREQ(p->imgdata.shooting.body_serial, "SN 42");
}

TEST(TiffParser, XmpPacketIsKeptTerminated) {
  TiffBuilder tb;
  const std::string xmp = "<x:xmpmeta>rating</x:xmpmeta>";
  tb.addIfd().addBytes(700, TiffBuilder::BYTE, std::vector<uint8_t>(xmp.begin(), xmp.end()));
  ParsedTiff p(tb.build());
  const auto& id = p->imgdata.identity;
  ASSERT_NE(id.xmp_data, nullptr);
  EXPECT_EQ(id.xmp_length, xmp.size() + 1);
  EXPECT_EQ(std::string(id.xmp_data), xmp);
}

struct TagLog {
  std::vector<int> tags;
  static void record(void* ctx, int tag, int, int, unsigned, void*, long long) {
    static_cast<TagLog*>(ctx)->tags.push_back(tag);
  }
};

TEST(TiffParser, ReportsEveryTagWithWhereItWasFound) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.add(256, TiffBuilder::LONG, {8});
  Ifd exif;
  exif.add(0x8827, TiffBuilder::SHORT, {400});
  Ifd gps;
  gps.addBytes(1, TiffBuilder::ASCII, {'N', 0});
  d.addChildren(0x8769, {exif});
  d.addChildren(0x8825, {gps});
  TagLog log;
  ParsedTiff p(tb.build(), [&](Corvid& c) { c.set_exifparser_handler(&TagLog::record, &log); });
  const std::vector<int> expected = {0x100000 | 256, 0x100000 | 0x8769, 0x8827,
                                     0x100000 | 0x8825, 0x50001};
  EXPECT_EQ(log.tags, expected);
  EXPECT_EQ(p->imgdata.exposure.iso_speed, 400);
}

TEST(TiffParser, EntryPastTheEndOfTheFileRaisesEndOfData) {
  TiffBuilder tb;
  tb.addIfd().add(256, TiffBuilder::LONG, {8});
  std::vector<uint8_t> file = tb.build();
  file[8] = 5;  // five entries announced, one present
  ParsedTiff p(file);
  EXPECT_EQ(p.error, CORVID_EXC_END_OF_DATA);
  EXPECT_EQ(p.ifd(0).width, 8);
}

// A cut file still names directories that lay behind its cut: each such
// descent is skipped and everything before the cut is kept.
TEST(TiffParser, DirectoriesNamedPastTheEndOfTheDataAreSkipped) {
  constexpr uint32_t kPastTheEnd = 0x00FFFFF0;
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.add(256, TiffBuilder::LONG, {8});
  d.addRawEntry(0x8769, 4, 1, kPastTheEnd);  // EXIF
  d.addRawEntry(0x8825, 4, 1, kPastTheEnd);  // GPS
  d.addChildren(330, {plainIfd(16, 8), plainIfd(32, 8)});
  std::vector<uint8_t> file = tb.build();
  // The first of the two SubIFDs offsets now points past the end.
  const size_t entries = file[8] | file[9] << 8;
  for (size_t i = 0; i < entries; i++) {
    const size_t at = 10 + 12 * i;
    if ((file[at] | file[at + 1] << 8) != 330) continue;
    const size_t list = file[at + 8] | file[at + 9] << 8 | file[at + 10] << 16;
    put32(file, list, kPastTheEnd);
  }
  ParsedTiff p(file);
  EXPECT_EQ(p.error, 0);
  EXPECT_EQ(p.result, 1);
  ASSERT_EQ(p.count(), 2);  // IFD0 and the second sub-directory
  EXPECT_EQ(p.ifd(0).width, 8);
  EXPECT_EQ(p.ifd(1).width, 32);
}

TEST(TiffParser, OversizedEntryIsSkipped) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.addRawEntry(0x010F, 2, 0x7FFFFFFF, 8);  // make: a value far past the file
  d.add(256, TiffBuilder::LONG, {8});
  ParsedTiff p(tb.build());
  EXPECT_STREQ(p->imgdata.identity.make, "");
  EXPECT_EQ(p.ifd(0).width, 8);
}

TEST(TiffParser, SecondHasselbladDirectoryTagReadsAsDngVersion) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  // First 0xC51B: an embedded block "II", 42, offset 8 to a one-entry
  // directory (width 77).
  std::vector<uint8_t> block = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0, 1, 4, 0, 1, 0,
                                0, 0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  d.addBytes(0xC51B, TiffBuilder::UNDEFINED, block);
  tb.addIfd().addBytes(0xC51B, TiffBuilder::BYTE, {1, 4, 0, 0});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p->imgdata.identity.dng_version, 0x01040000u);
  EXPECT_EQ(p->imgdata.color.maximum, 0xFFFFu);
  EXPECT_EQ(p.count(), 2);  // the Hasselblad directory gave its record back
  EXPECT_EQ(p.ifd(1).width, 0);
}

// Hasselblad files: the model of the first directory that names one is
// kept (unless the file is an Imacon one), and once the Hasselblad
// directory was read, of a list of sub-directories only the second is read
// (other makers' files read each).
TEST(TiffParser, HasselbladKeepsItsFirstModelAndReadsTheSecondSubDirectory) {
  struct Case {
    const char* name;
    const char* make;
    int format;  // of the Hasselblad maker record
    size_t children;
    const char* model;
    std::vector<uint32_t> widths;  // of the sub-directories read
  } cases[] = {
      {"Hasselblad", "Hasselblad", 0, 2, "H6D-100c", {32}},
      {"Hasselblad of one sub-directory", "Hasselblad", 0, 1, "H6D-100c", {}},
      {"Imacon data", "Hasselblad", 3, 2, "CFV-50c", {32}},
      {"another maker", "Other", 0, 2, "CFV-50c", {16, 32}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TiffBuilder tb;
    auto& first = tb.addIfd();
    first.addText(0x010F, k.make).addText(0x0110, "H6D-100c");
    // The Hasselblad directory: "II", 42, offset 8 to an empty directory.
    first.addBytes(0xC51B, TiffBuilder::UNDEFINED, {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<Ifd> children = {plainIfd(16, 8), plainIfd(32, 8)};
    children.resize(k.children);
    tb.addIfd().addText(0x0110, "CFV-50c").addChildren(330, children);
    ParsedTiff p(tb.build(), [&](Corvid& c) { c.imgdata.makernotes.hasselblad.format = k.format; });
    ASSERT_EQ(p.error, 0);
    EXPECT_STREQ(p->imgdata.identity.model, k.model);
    std::vector<uint32_t> widths;
    for (int i = 2; i < p.count(); i++) widths.push_back((uint32_t)p.ifd(i).width);
    EXPECT_EQ(widths, k.widths);
  }
}

// An embedded colour profile, under either of its tags, is read from
// where its entry's value lies, its length from the entry's count.
TEST(TiffParser, ColourProfileIsReadFromItsEntry) {
  std::vector<uint8_t> profile(40);
  for (size_t i = 0; i < profile.size(); i++) profile[i] = uint8_t(0xA0 + i);
  for (uint16_t tag : {uint16_t(0x8773), uint16_t(0xC68F)}) {
    SCOPED_TRACE(tag);
    TiffBuilder tb;
    tb.addIfd().addText(0x010F, "Kelmora").addBytes(tag, TiffBuilder::UNDEFINED, profile);
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    ASSERT_EQ(p->imgdata.color.profile_length, 40u);
    p->open_read_profile();
    ASSERT_NE(p->imgdata.color.profile, nullptr);
    EXPECT_EQ(memcmp(p->imgdata.color.profile, profile.data(), profile.size()), 0);
  }
}

// A directory of 512 entries is walked to its last entry, and the chain
// goes on after it.
TEST(TiffParser, ADirectoryOf512EntriesIsWalkedToTheLast) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  for (int i = 0; i < 511; i++) d.addRawEntry(uint16_t(0x9000 + i), 3, 1, 7);
  d.addText(0xC68B, "LAST.RAW");  // after the fillers: the last entry
  tb.addIfd().add(256, TiffBuilder::LONG, {64});
  ParsedTiff p(tb.build());
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.count(), 2);
  EXPECT_STREQ(p->imgdata.color.original_raw_file_name, "LAST.RAW");
  EXPECT_EQ(p.ifd(1).width, 64);
}

// XMP packets of 2 to 5099999 bytes in a byte or text type are kept; a
// single byte, a longer packet or another type are not.
TEST(TiffParser, XmpPacketsWithinTheirLengthsAndTypes) {
  const struct {
    const char* what;
    uint16_t type;
    size_t length;
    bool kept;
  } cases[] = {
      {"one byte", 1, 1, false},       {"two bytes", 1, 2, true},         {"text", 2, 40, true},
      {"signed bytes", 6, 40, true},   {"undefined", 7, 40, true},        {"shorts", 3, 40, false},
      {"longs", 4, 40, false},         {"the largest", 7, 5099999, true}, {"one byte more", 7, 5100000, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const size_t unit = k.type == 3 ? 2 : k.type == 4 ? 4 : 1;
    std::vector<uint8_t> bytes(k.length * unit, 'x');
    bytes[0] = '<';
    TiffBuilder tb;
    tb.addIfd().addBytes(700, TiffBuilder::Type(k.type), bytes).add(256, TiffBuilder::LONG, {20});
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    const auto& id = p->imgdata.identity;
    EXPECT_EQ(p.ifd(0).width, 20);
    if (k.kept) {
      ASSERT_NE(id.xmp_data, nullptr);
      EXPECT_EQ(id.xmp_length, k.length + 1);
      EXPECT_EQ(id.xmp_data[0], '<');
      EXPECT_EQ(id.xmp_data[k.length], 0);
    } else {
      EXPECT_EQ(id.xmp_data, nullptr);
      EXPECT_EQ(id.xmp_length, 0u);
    }
  }
}

}  // namespace
