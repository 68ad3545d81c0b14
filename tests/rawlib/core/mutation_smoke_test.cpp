// Damaged files must never crash the library: seeded byte flips and cuts of
// small TIFF and DNG files go through the openers, unpack, the thumbnail
// entry and a directory walk with the byte-order readers. Bounded: a fixed
// number of variants, run in the sanitizer build too.
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/rawlib/mutator.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::Mutator;
using kmo::test::TiffBuilder;

std::vector<std::vector<uint8_t>> seedFiles() {
  std::vector<std::vector<uint8_t>> files;
  files.push_back(kmo::test::makeSmallDng(true, 16, 8));
  files.push_back(kmo::test::makeSmallDng(false, 8, 16));
  TiffBuilder tiled(false);
  auto& ifd = tiled.addIfd();
  ifd.add(256, TiffBuilder::LONG, {32});
  ifd.add(257, TiffBuilder::LONG, {16});
  ifd.add(258, TiffBuilder::SHORT, {8});
  ifd.add(282, TiffBuilder::RATIONAL, {300, 1});
  ifd.add(37386, TiffBuilder::SRATIONAL, {-1, 2});
  ifd.addReal(50730, TiffBuilder::DOUBLE, {0.5});
  ifd.addReal(50731, TiffBuilder::FLOAT, {1.5f, 2.5f});
  ifd.setTiles(16, 16, {std::vector<uint8_t>(256, 7), std::vector<uint8_t>(256, 9)});
  tiled.addIfd().setImage(4, 4, 8, 3, 2, std::vector<uint8_t>(48, 1));
  files.push_back(tiled.build());
  return files;
}

// Walks the directory chain the way the parsers will: header, entry
// counts, entries and values, each from the file's bytes.
void walkDirectories(Corvid& c, Corvid_abstract_datastream& s) {
  c.internal_data.input = &s;
  try {
    s.seek(0, SEEK_SET);
    c.unpacker_data.byte_order = (short)c.get2();
    c.get2();
    for (int dir = 0; dir < 16; dir++) {
      long long next = (int)c.get4();
      if (next <= 0 || next >= s.size()) break;
      s.seek(next, SEEK_SET);
      unsigned entries = c.get2();
      if (entries > 512) break;
      for (unsigned e = 0; e < entries; e++) {
        unsigned tag, type, len;
        long long save;
        c.tiff_get(0, &tag, &type, &len, &save);
        for (unsigned i = 0; i < len && i < 8; i++) (void)c.getreal((int)type);
        s.seek(save, SEEK_SET);
      }
      if (c.unpacker_data.ifd_count < 10) c.ifds[c.unpacker_data.ifd_count++].offset = next;
      c.find_ifd_by_offset(next);
    }
    unsigned short curve[64];
    s.seek(8, SEEK_SET);
    c.read_shorts(curve, 64);
  } catch (Corvid_exceptions) {
    // damage found: fine, as long as nothing crashed
  }
  c.internal_data.input = nullptr;
  c.recycle();
}

TEST(MutationSmoke, DamagedFilesNeverCrashTheCore) {
  const std::vector<std::vector<uint8_t>> files = seedFiles();
  Corvid c(2);
  Mutator m(0xC0471D);
  int variants = 0;
  for (int round = 0; round < 300; round++) {
    for (const auto& file : files) {
      std::vector<uint8_t> bad = m.mutate(file);
      variants++;
      if (bad.empty()) bad.push_back(0);
      int rc = c.open_buffer(bad.data(), bad.size());
      if (rc == CORVID_SUCCESS) {
        c.unpack();
        c.unpack_thumb();
      }
      EXPECT_EQ(c.tracked_allocation_count() == 0 || rc == CORVID_SUCCESS, true);
      c.recycle();
      Corvid_buffer_datastream s(bad.data(), bad.size());
      walkDirectories(c, s);
    }
  }
  EXPECT_EQ(variants, 900);
}

}  // namespace
